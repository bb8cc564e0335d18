// The ANSI code page on Windows: the system's own converter for CP_ACP
// (code page 932 on a Japanese system, where the host's texts come from).
#include <windows.h>

#include <climits>

#include "platform/TextCodec.h"
#include "platform/win32/Wide.h"

namespace platform {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

bool AllAscii(std::string_view bytes) {
  for (unsigned char b : bytes) {
    if (b >= 0x80) return false;
  }
  return true;
}

bool AllAscii(std::u16string_view text) {
  for (char16_t c : text) {
    if (c >= 0x80) return false;
  }
  return true;
}

/// Strict conversion of bytes in the ANSI code page: false when any byte
/// sequence is malformed or has no character in the code page.
bool DecodeStrict(std::string_view bytes, std::wstring& wide) {
  if (bytes.size() > INT_MAX) return false;
  const int length = static_cast<int>(bytes.size());
  const int size = ::MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS,
                                         bytes.data(), length, nullptr, 0);
  if (size <= 0) return false;
  wide.resize(static_cast<std::size_t>(size));
  return ::MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, bytes.data(),
                               length, wide.data(), size) == size;
}

/// Bytes with malformed sequences: one character at a time, so that each
/// bad byte becomes one U+FFFD and the rest is decoded, the way the
/// converters of other systems do it. A lead byte whose trail byte does not
/// complete a character is replaced alone; the next byte starts afresh.
std::u16string DecodeByCharacter(std::string_view bytes) {
  std::u16string out;
  out.reserve(bytes.size());
  std::wstring one;
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80) {
      out.push_back(b);
      ++i;
      continue;
    }
    if (::IsDBCSLeadByteEx(CP_ACP, b) && i + 1 < bytes.size() &&
        DecodeStrict(bytes.substr(i, 2), one)) {
      out.append(one.begin(), one.end());
      i += 2;
      continue;
    }
    if (!::IsDBCSLeadByteEx(CP_ACP, b) &&
        DecodeStrict(bytes.substr(i, 1), one)) {
      out.append(one.begin(), one.end());
    } else {
      out.push_back(kReplacement);
    }
    ++i;
  }
  return out;
}

bool IsHighSurrogate(wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(wchar_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

/// UTF-16 to the ANSI code page. replaced, when given, tells whether a
/// character had to be replaced by the code page's default character.
std::string EncodeRun(std::wstring_view wide, bool* replaced) {
  if (wide.empty()) return {};
  const int length = static_cast<int>(wide.size());
  // No best-fit mapping: a character the code page lacks becomes the code
  // page's default character ('?') instead of a look-alike, as on other
  // systems.
  const DWORD flags = WC_NO_BEST_FIT_CHARS;
  BOOL usedDefault = FALSE;
  BOOL* used = replaced != nullptr ? &usedDefault : nullptr;
  const int size = ::WideCharToMultiByte(CP_ACP, flags, wide.data(), length,
                                         nullptr, 0, nullptr, used);
  if (size <= 0) return {};
  std::string out(static_cast<std::size_t>(size), '\0');
  const int got = ::WideCharToMultiByte(CP_ACP, flags, wide.data(), length,
                                        out.data(), size, nullptr, used);
  out.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  if (replaced != nullptr) *replaced = usedDefault != FALSE;
  return out;
}

/// The code page's default character, '?' in code page 932.
std::string DefaultCharacter() {
  CPINFO info{};
  if (!::GetCPInfo(CP_ACP, &info)) return "?";
  return std::string(reinterpret_cast<const char*>(info.DefaultChar));
}

}  // namespace

std::u16string DecodeAnsi(std::string_view bytes) {
  if (AllAscii(bytes)) return std::u16string(bytes.begin(), bytes.end());
  // A system whose ANSI code page is UTF-8 decodes by the same rules as a
  // file with the UTF-8 mark.
  if (::GetACP() == CP_UTF8) return DecodeUtf8(bytes);
  std::wstring wide;
  if (DecodeStrict(bytes, wide)) return win32::FromWide(wide);
  return DecodeByCharacter(bytes);
}

std::string EncodeAnsi(std::u16string_view text) {
  if (AllAscii(text)) return std::string(text.begin(), text.end());
  if (::GetACP() == CP_UTF8) return EncodeUtf8(text);
  if (text.size() > INT_MAX / 2) return {};
  const std::wstring wide = win32::ToWide(text);
  // The converter replaces each half of a surrogate pair that the code page
  // lacks, giving two replacement characters for one character: such pairs
  // are converted alone and replaced once.
  std::string out;
  std::size_t run = 0;
  for (std::size_t i = 0; i + 1 < wide.size(); ++i) {
    if (!IsHighSurrogate(wide[i]) || !IsLowSurrogate(wide[i + 1])) continue;
    bool replaced = false;
    EncodeRun(std::wstring_view(wide).substr(i, 2), &replaced);
    if (!replaced) continue;
    out += EncodeRun(std::wstring_view(wide).substr(run, i - run), nullptr);
    out += DefaultCharacter();
    run = i + 2;
    ++i;
  }
  out += EncodeRun(std::wstring_view(wide).substr(run), nullptr);
  return out;
}

}  // namespace platform
