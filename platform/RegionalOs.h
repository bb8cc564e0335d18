// Internal to the platform layer: how each OS reads the user's separators.
#pragma once

#include "platform/Regional.h"

namespace platform {

/// Reads the separators of the user's regional settings; called once, the
/// result is kept for the rest of the run.
NumberSeparators ReadUserNumberSeparators();

}  // namespace platform
