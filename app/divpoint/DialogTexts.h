// The texts of the division dialog, shared by every window that shows it
// (the terminal dialog, the Win32 window) and by TForm1's status line.
#pragma once

#include <string_view>

namespace dialog_texts {

/// The window title, also the application's title on the task bar.
inline constexpr std::u16string_view kTitle = u"Zelk - 分割点２";
/// Label1, before the distance box.
inline constexpr std::u16string_view kLabel1 = u"分割距離";
/// Label2, the distance's unit after the box.
inline constexpr std::u16string_view kLabel2 = u"mm";
/// Button1 and Button2, with their Alt mnemonics.
inline constexpr std::u16string_view kButton1 = u"ＯＫ (&Y)";
inline constexpr std::u16string_view kButton2 = u"キャンセル (&N)";

// The status line Label3 through the steps of OK and the output.
inline constexpr std::u16string_view kSearchingEnds = u"端点を検索中です";
inline constexpr std::u16string_view kNoEnds = u"端点が検索出来ませんでした";
inline constexpr std::u16string_view kSearchingStart =
    u"分割開始点を検索中です";
inline constexpr std::u16string_view kNoStart =
    u"分割開始点が検索出来ませんでした";
/// The distance would place more than chain::kMaxDivisionPoints points.
inline constexpr std::u16string_view kTooManyPoints = u"分割点が多すぎます";
inline constexpr std::u16string_view kDividing =
    u"連続線検索＆作図中です[ESC:中断]";

}  // namespace dialog_texts
