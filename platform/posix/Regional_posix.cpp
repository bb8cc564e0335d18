// The user's number separators on POSIX systems: the numeric conventions of
// the locale that LC_ALL, LC_NUMERIC or LANG name.
#include <langinfo.h>
#include <locale.h>

#include "platform/RegionalOs.h"
#include "platform/TextCodec.h"

namespace platform {

NumberSeparators ReadUserNumberSeparators() {
  NumberSeparators seps{u".", u""};  // the C locale's conventions
  // newlocale with "" takes the user's settings from the environment without
  // changing the program's own C locale, on which nothing else depends.
  locale_t loc = ::newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
  if (loc == static_cast<locale_t>(0)) return seps;
  const char* decimal = ::nl_langinfo_l(RADIXCHAR, loc);
  const char* thousands = ::nl_langinfo_l(THOUSEP, loc);
  // The separators are UTF-8 in the UTF-8 locales the system is used with.
  if (decimal != nullptr && *decimal != '\0')
    seps.decimal = DecodeUtf8(decimal);
  if (thousands != nullptr) seps.thousands = DecodeUtf8(thousands);
  ::freelocale(loc);
  return seps;
}

}  // namespace platform
