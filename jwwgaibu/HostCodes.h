// The host's closed sets and fixed names, each named once: the interchange
// file, entity kinds, limits, keywords and defaults that the reader, the
// writer, the store and re-emission share.
#pragma once

#include <string_view>

namespace jwwgaibu {

/// The interchange file the host writes beside the program and reads back.
inline constexpr std::u16string_view kTempFileName = u"JWC_TEMP.TXT";

}  // namespace jwwgaibu
