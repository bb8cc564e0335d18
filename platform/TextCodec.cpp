// Byte-order marks and the Unicode encodings; the same on every OS.
#include "platform/TextCodec.h"

#include <cstdint>

namespace platform {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

// substr clamps to the length of bytes, so input shorter than the mark compares unequal without a
// separate length check.
bool StartsWith(std::string_view bytes, std::string_view mark) {
  return bytes.substr(0, mark.size()) == mark;
}

// Above U+FFFF the code point is split into a surrogate pair: U+1F600 less 0x10000 is 0xF600,
// whose upper bits (0x3D) give D83D and lower ten bits (0x200) give DE00. The caller must pass no
// surrogate and nothing above U+10FFFF, since neither is checked here.
void AppendCodePoint(std::u16string& out, std::uint32_t cp) {
  if (cp >= 0x10000) {
    cp -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
  } else {
    out.push_back(static_cast<char16_t>(cp));
  }
}

}  // namespace

TextEncoding DetectMark(std::string_view bytes, std::size_t& markSize) {
  if (StartsWith(bytes, kUtf8Mark)) {
    markSize = kUtf8Mark.size();
    return TextEncoding::Utf8;
  }
  if (StartsWith(bytes, "\xFF\xFE")) {
    markSize = 2;
    return TextEncoding::Utf16LE;
  }
  if (StartsWith(bytes, "\xFE\xFF")) {
    markSize = 2;
    return TextEncoding::Utf16BE;
  }
  markSize = 0;
  return TextEncoding::Ansi;
}

std::u16string DecodeText(std::string_view bytes, TextEncoding& encoding) {
  std::size_t mark = 0;
  encoding = DetectMark(bytes, mark);
  const std::string_view text = bytes.substr(mark);
  switch (encoding) {
    case TextEncoding::Utf8:
      return DecodeUtf8(text);
    case TextEncoding::Utf16LE:
      return DecodeUtf16(text, false);
    case TextEncoding::Utf16BE:
      return DecodeUtf16(text, true);
    case TextEncoding::Ansi:
      break;
  }
  return DecodeAnsi(text);
}

std::u16string DecodeUtf8(std::string_view bytes) {
  std::u16string out;
  // One unit per byte is enough: even a four-byte sequence yields only two units.
  out.reserve(bytes.size());
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  std::size_t i = 0;
  while (i < n) {
    const unsigned char b = p[i];
    if (b < 0x80) {  // ASCII runs dominate the host's files
      out.push_back(b);
      ++i;
      continue;
    }
    // Length and bounds of a well-formed sequence (Unicode table 3-7); any
    // other byte or a cut sequence becomes one U+FFFD per maximal prefix.
    std::size_t len = 0;
    std::uint32_t cp = 0;
    // These bounds apply to the second byte only. The narrowed ones reject overlong forms (E0,
    // F0), surrogates (ED) and values above U+10FFFF (F4).
    unsigned char lo = 0x80, hi = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
      len = 2, cp = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
      len = 3, cp = b & 0x0F;
      if (b == 0xE0) lo = 0xA0;
      if (b == 0xED) hi = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      len = 4, cp = b & 0x07;
      if (b == 0xF0) lo = 0x90;
      if (b == 0xF4) hi = 0x8F;
    } else {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    std::size_t k = 1;
    for (; k < len && i + k < n; ++k) {
      const unsigned char c = p[i + k];
      if (c < lo || c > hi) break;
      // From the third byte on, the full continuation range holds again.
      lo = 0x80, hi = 0xBF;
      cp = (cp << 6) | (c & 0x3F);
    }
    if (k == len) {
      AppendCodePoint(out, cp);
    } else {
      out.push_back(kReplacement);
    }
    // k counts the lead byte and the continuation bytes accepted, so the byte that broke the
    // sequence is read again as a possible start: E2 82 41 gives one U+FFFD and then 'A'. As k is
    // at least 1, the loop always advances.
    i += k;
  }
  return out;
}

std::string EncodeUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n; ++i) {
    std::uint32_t cp = text[i];
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
      continue;
    }
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < n && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      // Reverses the split in AppendCodePoint: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
      // The extra ++i then steps over the low half.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = kReplacement;  // a lone surrogate has no UTF-8 form
    }
    if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    }
    // Every multi-byte form ends with the low six bits; the branches above wrote only what
    // precedes them. U+20AC becomes E2 82 here plus AC.
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
  return out;
}

// Surrogates are not checked for pairing, so a lone one passes through unchanged.
std::u16string DecodeUtf16(std::string_view bytes, bool bigEndian) {
  std::u16string out;
  // The extra unit leaves room for the U+FFFD of an odd final byte.
  out.reserve(bytes.size() / 2 + 1);
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t pairs = bytes.size() / 2;
  for (std::size_t i = 0; i < pairs; ++i) {
    const unsigned a = p[2 * i], b = p[2 * i + 1];
    out.push_back(
        static_cast<char16_t>(bigEndian ? (a << 8) | b : (b << 8) | a));
  }
  if (bytes.size() % 2 != 0) out.push_back(kReplacement);
  return out;
}

}  // namespace platform
