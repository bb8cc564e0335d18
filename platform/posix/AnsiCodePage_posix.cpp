// The ANSI code page on POSIX systems: code page 932, the code page of the
// host's Japanese texts, through the C library's iconv.
#include <iconv.h>

#include <bit>
#include <cerrno>
#include <cstring>

#include "platform/TextCodec.h"

namespace platform {
namespace {

constexpr const char* kAnsiCodePage = "CP932";
constexpr const char* kNativeUtf16 =
    std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";

/// An iconv conversion descriptor, closed when it goes out of scope.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(::iconv_open(to, from)) {}
  ~Converter() {
    if (ok()) ::iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  iconv_t get() const { return cd_; }

 private:
  iconv_t cd_;
};

// Single bytes that Windows' code page 932 maps but iconv's CP932 rejects:
// 0x80 to U+0080, 0xA0 to U+F8F0 and 0xFD..0xFF to U+F8F1..U+F8F3. Mapped
// here too, so that both builds read and write the same text.
char16_t WindowsOnlyByte(unsigned char b) {
  switch (b) {
    case 0x80:
      return 0x0080;
    case 0xA0:
      return 0xF8F0;
    case 0xFD:
      return 0xF8F1;
    case 0xFE:
      return 0xF8F2;
    case 0xFF:
      return 0xF8F3;
    default:
      return 0;
  }
}

char WindowsOnlyChar(char16_t c) {
  switch (c) {
    case 0x0080:
      return '\x80';
    case 0xF8F0:
      return '\xA0';
    case 0xF8F1:
      return '\xFD';
    case 0xF8F2:
      return '\xFE';
    case 0xF8F3:
      return '\xFF';
    default:
      return 0;
  }
}

bool AllAscii(const char* p, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    if (static_cast<unsigned char>(p[i]) >= 0x80) return false;
  }
  return true;
}

}  // namespace

std::u16string DecodeAnsi(std::string_view bytes) {
  std::u16string out;
  if (AllAscii(bytes.data(), bytes.size())) {
    out.assign(bytes.begin(), bytes.end());
    return out;
  }
  Converter conv(kNativeUtf16, kAnsiCodePage);
  if (!conv.ok()) {  // no converter: keep ASCII, replace the rest
    for (unsigned char b : bytes) out.push_back(b < 0x80 ? b : 0xFFFD);
    return out;
  }
  // Every byte gives at most one UTF-16 code unit in code page 932.
  out.resize(bytes.size());
  char* in = const_cast<char*>(bytes.data());
  std::size_t inLeft = bytes.size();
  char* dst = reinterpret_cast<char*>(out.data());
  std::size_t dstLeft = out.size() * sizeof(char16_t);
  while (inLeft > 0) {
    if (::iconv(conv.get(), &in, &inLeft, &dst, &dstLeft) !=
        static_cast<std::size_t>(-1)) {
      break;
    }
    if (errno == EILSEQ || errno == EINVAL) {
      // A byte that starts no valid character, or a lead byte cut off at the
      // end: one U+FFFD (unless Windows maps the single byte), and the rest
      // of the text goes on.
      const char16_t mapped = WindowsOnlyByte(static_cast<unsigned char>(*in));
      const char16_t replacement = mapped != 0 ? mapped : 0xFFFD;
      std::memcpy(dst, &replacement, sizeof replacement);
      dst += sizeof replacement;
      dstLeft -= sizeof replacement;
      ++in;
      --inLeft;
    } else {
      break;  // E2BIG cannot happen with one unit per byte
    }
  }
  out.resize(out.size() - dstLeft / sizeof(char16_t));
  return out;
}

std::string EncodeAnsi(std::u16string_view text) {
  std::string out;
  bool ascii = true;
  for (char16_t c : text) {
    if (c >= 0x80) {
      ascii = false;
      break;
    }
  }
  if (ascii) {
    out.assign(text.begin(), text.end());
    return out;
  }
  Converter conv(kAnsiCodePage, kNativeUtf16);
  if (!conv.ok()) {
    for (char16_t c : text)
      out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    return out;
  }
  // A UTF-16 code unit gives at most two bytes in code page 932.
  out.resize(text.size() * 2);
  char* in = reinterpret_cast<char*>(const_cast<char16_t*>(text.data()));
  std::size_t inLeft = text.size() * sizeof(char16_t);
  char* dst = out.data();
  std::size_t dstLeft = out.size();
  while (inLeft > 0) {
    if (::iconv(conv.get(), &in, &inLeft, &dst, &dstLeft) !=
        static_cast<std::size_t>(-1)) {
      break;
    }
    if (errno == EILSEQ || errno == EINVAL) {
      // A character the code page cannot represent (or a lone surrogate)
      // becomes '?', the converter's replacement on Windows too; a surrogate
      // pair is one character.
      char16_t unit;
      std::memcpy(&unit, in, sizeof unit);
      std::size_t skip = sizeof(char16_t);
      if (unit >= 0xD800 && unit <= 0xDBFF && inLeft >= 2 * sizeof(char16_t)) {
        char16_t next;
        std::memcpy(&next, in + sizeof unit, sizeof next);
        if (next >= 0xDC00 && next <= 0xDFFF) skip *= 2;
      }
      const char mapped = WindowsOnlyChar(unit);
      *dst++ = mapped != 0 ? mapped : '?';
      --dstLeft;
      in += skip;
      inLeft -= skip;
    } else {
      break;
    }
  }
  out.resize(out.size() - dstLeft);
  return out;
}

}  // namespace platform
