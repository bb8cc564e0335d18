// Memory of large buffers.
#pragma once

#include <cstddef>

namespace platform {

/// Hints that [data, data + bytes) is a large buffer about to be filled:
/// where the system can, it backs the buffer with large pages, so that
/// filling it takes a page fault per large page rather than per small one
/// (on virtual machines a fault costs microseconds). A hint only: nothing
/// depends on it, and on Windows it does nothing.
void AdviseLargeBuffer(void* data, std::size_t bytes);

}  // namespace platform
