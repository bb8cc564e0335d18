// The texts of the division dialog, shared by every window that shows it
// (the terminal dialog, the Win32 window) and by TForm1's status line; the
// buttons and the refusals of the chain search are those of both programs.
#pragma once

#include <string_view>

#include "app/window/CommonTexts.h"

namespace dialog_texts {

/// The window title, also the application's title on the task bar.
inline constexpr std::u16string_view kTitle = u"Zelk - 分割点２";
/// Label1, before the distance box.
inline constexpr std::u16string_view kLabel1 = u"分割距離";
/// Label2, the distance's unit after the box.
inline constexpr std::u16string_view kLabel2 = common_texts::kMm;
using common_texts::kButton1;
using common_texts::kButton2;

// The status line Label3 through the steps of OK and the output.
inline constexpr std::u16string_view kSearchingEnds = u"端点を検索中です";
using common_texts::kNoEnds;
inline constexpr std::u16string_view kSearchingStart =
    u"分割開始点を検索中です";
using common_texts::kNoStart;
/// The distance would place more than chain::kMaxDivisionPoints points.
inline constexpr std::u16string_view kTooManyPoints = u"分割点が多すぎます";
inline constexpr std::u16string_view kDividing =
    u"連続線検索＆作図中です[ESC:中断]";

}  // namespace dialog_texts
