// The user's regional number separators, for texts shown to the user.
#pragma once

#include <optional>
#include <string>

namespace platform {

struct NumberSeparators {
  std::u16string decimal;    ///< decimal separator, "." in most settings
  std::u16string thousands;  ///< digit-group separator; may be empty
};

/// The separators of the user's regional settings (Windows: the user's
/// locale; POSIX: the locale named by LC_ALL, LC_NUMERIC or LANG).
NumberSeparators UserNumberSeparators();

/// Tests replace the user's separators with their own; std::nullopt goes back
/// to the real settings.
void OverrideNumberSeparators(std::optional<NumberSeparators> separators);

}  // namespace platform
