// The user's number separators on Windows: the decimal and digit-group
// separators of the user's locale in the regional settings.
#include <windows.h>

#include "platform/RegionalOs.h"
#include "platform/win32/Wide.h"

namespace platform {
namespace {

/// One locale text of the user's settings; std::nullopt when it cannot be read.
std::optional<std::u16string> UserLocaleText(LCTYPE type) {
  // The separators are at most three characters long plus the null; the
  // buffer is sized from the first call anyway.
  const int size =
      ::GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, type, nullptr, 0);
  if (size <= 0) return std::nullopt;
  std::wstring buffer(static_cast<std::size_t>(size), L'\0');
  const int got =
      ::GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, type, buffer.data(), size);
  if (got <= 0) return std::nullopt;
  buffer.resize(
      static_cast<std::size_t>(got - 1));  // drop the terminating null
  return win32::FromWide(buffer);
}

}  // namespace

NumberSeparators ReadUserNumberSeparators() {
  NumberSeparators seps{u".", u","};  // the conventions of most user settings
  if (auto decimal = UserLocaleText(LOCALE_SDECIMAL);
      decimal && !decimal->empty()) {
    seps.decimal = *decimal;
  }
  if (auto thousands = UserLocaleText(LOCALE_STHOUSAND))
    seps.thousands = *thousands;
  return seps;
}

}  // namespace platform
