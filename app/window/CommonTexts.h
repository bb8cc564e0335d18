// The texts that both programs' dialogs show alike.
#pragma once

#include <string_view>

namespace common_texts {

/// Button1 and Button2 of both dialogs, with their Alt mnemonics.
inline constexpr std::u16string_view kButton1 = u"ＯＫ (&Y)";
inline constexpr std::u16string_view kButton2 = u"キャンセル (&N)";
/// The unit of lengths after their boxes and in the status texts.
inline constexpr std::u16string_view kMm = u"mm";

// The chain search's refusals on the status line.
inline constexpr std::u16string_view kNoEnds = u"端点が検索出来ませんでした";
inline constexpr std::u16string_view kNoStart =
    u"分割開始点が検索出来ませんでした";

}  // namespace common_texts
