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
/// With chainage labels or round stations: "測点 No.0+15.00～No.4+15.00".
inline constexpr std::u16string_view kStations = u"測点 ";
inline constexpr std::u16string_view kStationsTo = u"～";
using common_texts::kMm;
/// Between the parts of a summary or report line (an ideographic space).
inline constexpr std::u16string_view kGap = u"　";

// The chain.
inline constexpr std::u16string_view kSearching = u"連続線を検索中です";
using common_texts::kNoEnds;
using common_texts::kNoStart;
inline constexpr std::u16string_view kStoppedShort = u"連続線が途切れました";
/// Report line: "連続線 12/14本"; of every chain of a selection, "連続線
/// 12本".
inline constexpr std::u16string_view kChain = u"連続線 ";
inline constexpr std::u16string_view kSegments = u"本";
/// Report line: the distance from where the chain stopped to the nearest end.
inline constexpr std::u16string_view kStopGap = u"隙間 ";
/// A closed chain with picked segments off it: "連続線外 12本".
inline constexpr std::u16string_view kOffChain = u"連続線外 ";
/// Joints where several free ends lay within the tolerance: "結合があいまい
/// 3か所".
inline constexpr std::u16string_view kAmbiguous = u"結合があいまい ";
inline constexpr std::u16string_view kPlaces = u"か所";
/// The largest gap the tolerance joined: "最大隙間 0.0004mm".
inline constexpr std::u16string_view kLargestGap = u"最大隙間 ";
/// Every chain of a selection: the points where three or more ends meet,
/// "分岐 3か所".
inline constexpr std::u16string_view kBranches = u"分岐 ";
/// Indicated point 1 is not in the host's file.
inline constexpr std::u16string_view kNoPoint1 = u"指示点1がありません";

// The host's file as read.
inline constexpr std::u16string_view kHostFileMissing =
    u"JWC_TEMP.TXTがありません";
inline constexpr std::u16string_view kHostFileNotFile =
    u"JWC_TEMP.TXTがファイルではありません";
inline constexpr std::u16string_view kHostFileUnreadable =
    u"JWC_TEMP.TXTを読み込めません";
inline constexpr std::u16string_view kHostFileEmpty = u"JWC_TEMP.TXTが空です";

// Refusals of OK: the first control holding a value OK cannot take.
inline constexpr std::u16string_view kBadDistance =
    u"分割距離には正の数を入力してください";
/// Around the highest number of parts: "分割数には1から…までの整数を…".
inline constexpr std::u16string_view kBadCountHead = u"分割数には1から";
inline constexpr std::u16string_view kBadCountTail =
    u"までの整数を入力してください";
inline constexpr std::u16string_view kBadTick =
    u"目盛りの長さには正の数を入力するか空欄にしてください";
inline constexpr std::u16string_view kBadStartStation =
    u"開始測点には数を入力してください";
inline constexpr std::u16string_view kBadPitch =
    u"ピッチには正の数を入力してください";
inline constexpr std::u16string_view kBadDecimals =
    u"桁数には0から6までの整数を入力するか空欄にしてください";
inline constexpr std::u16string_view kBadOffsets =
    u"オフセットには0以外の数をカンマで区切って入力してください";
inline constexpr std::u16string_view kBadTolerance =
    u"許容差には正の数を入力してください";
inline constexpr std::u16string_view kNoCsvFile =
    u"CSVファイル名を入力してください";
/// Around the highest number of points: "点が多すぎます（…点まで）".
inline constexpr std::u16string_view kTooManyHead = u"点が多すぎます（";
inline constexpr std::u16string_view kTooManyTail = u"点まで）";
/// The start station so far beyond the distance that its multiples have no
/// exact form.
inline constexpr std::u16string_view kStartStationTooFar =
    u"開始測点が間隔に比べて大きすぎます";

// OK's output.
inline constexpr std::u16string_view kDividing =
    u"分割点を作図中です[ESC:中断]";
inline constexpr std::u16string_view kStopped = u"中断しました";
inline constexpr std::u16string_view kFailed =
    u"メモリが足りないため分割出来ませんでした";
inline constexpr std::u16string_view kSaveFailed =
    u"JWC_TEMP.TXTに書き込めませんでした";
/// Someone else changed JWC_TEMP.TXT after it was read: neither file is
/// written.
inline constexpr std::u16string_view kHostFileChanged =
    u"JWC_TEMP.TXTが読み込み後に変更されたため、書き込みませんでした";
/// The point list is in place and could not be put back, JWC_TEMP.TXT as it
/// was.
inline constexpr std::u16string_view kCsvOnlyWritten =
    u"CSVファイルは書き込みましたが、JWC_TEMP.TXTに書き込めませんでした";
inline constexpr std::u16string_view kSaveNotWritable =
    u"JWC_TEMP.TXTは書き込みが許されていません";
inline constexpr std::u16string_view kSaveFolderLocked =
    u"JWC_TEMP.TXTのフォルダにファイルを作れません";

/// Linux: a name's bytes that are no UTF-8 have no place in the system's
/// texts; another file would be written than the one named.
inline constexpr std::u16string_view kNameNotUtf8 =
    u"UTF-8でない名前は扱えません";
// A point list's file: its name (PointListFormat::fileName), then what
// happened to it. Refusals come before anything is written.
inline constexpr std::u16string_view kCsvFile = u"CSVファイル";
inline constexpr std::u16string_view kListFailed = u"に書き込めませんでした";
inline constexpr std::u16string_view kListNotFile =
    u"にフォルダや装置は指定できません";
inline constexpr std::u16string_view kListNoFolder = u"のフォルダがありません";
inline constexpr std::u16string_view kListNotWritable =
    u"は書き込みが許されていません";
inline constexpr std::u16string_view kListFolderLocked =
    u"のフォルダにファイルを作れません";
/// Windows drops a blank or a dot at the end of a name's part: another file
/// would be written than the one named.
inline constexpr std::u16string_view kListNameChanged =
    u"名の区切りの前や末尾に空白やピリオドは使えません";
inline constexpr std::u16string_view kListReserved =
    u"にプログラム、JWC_TEMP.TXT、設定ファイルは指定できません";

}  // namespace divchain_texts
