// The status texts of divchain's form, shared by every window that shows them
// (the Win32 dialog, the command line) and by the form's status line.
#pragma once

#include <string_view>

#include "app/window/CommonTexts.h"

namespace divchain_texts {

// The summary line: 全長 228.540mm　23点　間隔 10.000mm　残り 8.540mm
inline constexpr std::u16string_view kLength = u"全長 ";
inline constexpr std::u16string_view kPoints = u"点";
inline constexpr std::u16string_view kSpacing = u"間隔 ";
inline constexpr std::u16string_view kLeftover = u"残り ";
using common_texts::kMm;
/// Between the parts of a summary or report line (an ideographic space).
inline constexpr std::u16string_view kGap = u"　";

// The chain.
inline constexpr std::u16string_view kSearching = u"連続線を検索中です";
using common_texts::kNoEnds;
using common_texts::kNoStart;
inline constexpr std::u16string_view kStoppedShort = u"連続線が途切れました";
/// Report line: "連続線 12/14本".
inline constexpr std::u16string_view kChain = u"連続線 ";
inline constexpr std::u16string_view kSegments = u"本";
/// Report line: the distance from where the chain stopped to the nearest end.
inline constexpr std::u16string_view kStopGap = u"隙間 ";

// Refusals of OK: the first control holding a value OK cannot take.
inline constexpr std::u16string_view kBadDistance =
    u"分割距離には正の数を入力してください";
/// Around the highest number of parts: "分割数には1から…までの整数を…".
inline constexpr std::u16string_view kBadCountHead = u"分割数には1から";
inline constexpr std::u16string_view kBadCountTail =
    u"までの整数を入力してください";
inline constexpr std::u16string_view kBadTick =
    u"目盛りの長さには正の数を入力するか空欄にしてください";
inline constexpr std::u16string_view kBadTolerance =
    u"許容差には正の数を入力してください";
inline constexpr std::u16string_view kNoCsvFile =
    u"CSVファイル名を入力してください";
/// Around the highest number of points: "点が多すぎます（…点まで）".
inline constexpr std::u16string_view kTooManyHead = u"点が多すぎます（";
inline constexpr std::u16string_view kTooManyTail = u"点まで）";

// OK's output.
inline constexpr std::u16string_view kDividing =
    u"分割点を作図中です[ESC:中断]";
inline constexpr std::u16string_view kStopped = u"中断しました";
inline constexpr std::u16string_view kCsvFailed =
    u"CSVファイルに書き込めませんでした";
inline constexpr std::u16string_view kFailed =
    u"メモリが足りないため分割出来ませんでした";
inline constexpr std::u16string_view kSaveFailed =
    u"JWC_TEMP.TXTに書き込めませんでした";

}  // namespace divchain_texts
