// Text helpers with which the host interface cuts lines of the interchange
// file apart, and the two file helpers. Positions and lengths count UTF-16
// code units.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "myfunc/MyFunc.h"
#include "platform/FileSystem.h"

namespace {

constexpr char16_t kIdeographicSpace = 0x3000;
constexpr char16_t kBlank = 0x0020;

/// A position of the interface clamped to the text: negative counts as 0.
std::size_t ClampedStart(std::int32_t k) {
  return k < 0 ? 0 : static_cast<std::size_t>(k);
}

}  // namespace

std::int32_t TextLen(std::u16string_view s) {
  return static_cast<std::int32_t>(s.size());
}

std::u16string TextChar(std::u16string_view s, std::int32_t i) {
  // Callers keep i inside the text; outside it there is no character to give.
  if (i < 0 || static_cast<std::size_t>(i) >= s.size()) return {};
  return std::u16string(1, s[static_cast<std::size_t>(i)]);
}

std::int32_t TextPos(std::u16string_view sub, std::u16string_view s) {
  if (sub.empty() || s.empty()) return -1;
  const std::size_t at = s.find(sub);
  return at == std::u16string_view::npos ? -1 : static_cast<std::int32_t>(at);
}

std::u16string TextFrom(std::u16string_view s, std::int32_t k) {
  const std::size_t start = ClampedStart(k);
  if (start >= s.size()) return {};
  return std::u16string(s.substr(start));
}

std::u16string TextMid(std::u16string_view s, std::int32_t k, std::int32_t n) {
  const std::size_t start = ClampedStart(k);
  if (n <= 0 || start >= s.size()) return {};
  return std::u16string(s.substr(start, static_cast<std::size_t>(n)));
}

std::u16string StripSpaces(std::u16string_view s) {
  std::u16string out;
  out.reserve(s.size());
  for (char16_t c : s) {
    if (c != kIdeographicSpace && c != kBlank && c >= 0x20) out.push_back(c);
  }
  return out;
}

std::vector<std::u16string> SplitLines(std::u16string_view text) {
  std::vector<std::u16string> lines;
  std::size_t begin = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const char16_t c = text[i];
    if (c == u'\r' || c == u'\n') {
      lines.emplace_back(text.substr(begin, i - begin));
      i += (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ? 2 : 1;
      begin = i;
    } else {
      ++i;
    }
  }
  if (begin < text.size()) lines.emplace_back(text.substr(begin));
  return lines;
}

bool IsHalfWidth(std::u16string_view c) {
  if (c.empty()) return false;
  const char16_t code = c[0];
  if (code >= 0x0020 && code <= 0x007E) return true;  // printable ASCII
  return code >= 0xFF61 && code <= 0xFF9F;  // half-width katakana, punctuation
}

std::int32_t SurrogateKind(std::u16string_view c) {
  if (c.empty()) return 0;
  const char16_t code = c[0];
  if (code >= 0xD800 && code <= 0xDBFF) return 1;
  if (code >= 0xDC00 && code <= 0xDFFF) return 2;
  return 0;
}

bool ExistFile(const std::u16string& name) {
  return !name.empty() && platform::IsExistingFile(name);
}

bool RemoveFile(const std::u16string& name) {
  return !name.empty() && platform::DeleteFileAt(name);
}
