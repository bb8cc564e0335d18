// UTF-16 texts of the system to and from the wide strings of the Win32 API.
// wchar_t is a UTF-16 code unit on Windows, so the code units are copied as
// they are. Used only by the Win32 sources; includes no Windows header.
#pragma once

#include <string>
#include <string_view>

namespace platform::win32 {

static_assert(sizeof(wchar_t) == sizeof(char16_t),
              "Windows wide characters are UTF-16 code units");

inline std::wstring ToWide(std::u16string_view text) {
  return std::wstring(text.begin(), text.end());
}

inline std::u16string FromWide(std::wstring_view text) {
  return std::u16string(text.begin(), text.end());
}

}  // namespace platform::win32
