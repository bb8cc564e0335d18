// Text to and from bytes: byte-order marks, UTF-8, UTF-16 and the system's
// ANSI code page. Malformed input is replaced (U+FFFD when decoding, the
// converter's replacement when encoding), never fatal.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

enum class TextEncoding { Ansi, Utf8, Utf16LE, Utf16BE };

/// The UTF-8 byte-order mark, which opens every UTF-8 file the programs write
/// (the settings files, the point list, a UTF-8 interchange file).
inline constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

/// The encoding named by a leading byte-order mark (EF BB BF UTF-8, FF FE
/// UTF-16 LE, FE FF UTF-16 BE), Ansi when there is none; markSize receives
/// the mark's length in bytes (0 without one).
TextEncoding DetectMark(std::string_view bytes, std::size_t& markSize);

/// Decodes a whole file's bytes. A leading byte-order mark picks the encoding
/// (EF BB BF UTF-8, FF FE UTF-16 LE, FE FF UTF-16 BE) and is dropped; without
/// one the bytes are in the ANSI code page. encoding tells which was used.
std::u16string DecodeText(std::string_view bytes, TextEncoding& encoding);

/// UTF-8 bytes to UTF-16; each malformed sequence becomes U+FFFD.
std::u16string DecodeUtf8(std::string_view bytes);

/// UTF-16 to UTF-8 bytes (no mark); a lone surrogate becomes U+FFFD.
std::string EncodeUtf8(std::u16string_view text);

/// UTF-16 code units from bytes in little- or big-endian order; an odd final
/// byte becomes U+FFFD.
std::u16string DecodeUtf16(std::string_view bytes, bool bigEndian);

/// The system's ANSI code page (Windows: CP_ACP; elsewhere code page 932) to
/// UTF-16; malformed bytes become U+FFFD and the rest is decoded.
std::u16string DecodeAnsi(std::string_view bytes);

/// UTF-16 to the ANSI code page; a character the code page cannot represent
/// becomes the converter's replacement character and the rest is encoded.
std::string EncodeAnsi(std::u16string_view text);

}  // namespace platform
