// Where the running program lies.
#pragma once

#include <string>

namespace platform {

/// Full name of the running executable (folder, name and extension).
std::u16string ExecutableFullName();

/// The path delimiter of the platform: '\\' on Windows, '/' elsewhere.
char16_t PathDelimiter();

}  // namespace platform
