// Large buffers on Windows: large pages need a privilege that users do not
// hold, so the hint is not acted on.
#include "platform/Memory.h"

namespace platform {

void AdviseLargeBuffer(void*, std::size_t) {}

}  // namespace platform
