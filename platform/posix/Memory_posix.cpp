// Large buffers on Linux: transparent huge pages where the system offers
// them on request (madvise mode).
#include <sys/mman.h>

#include <cstdint>

#include "platform/Memory.h"

namespace platform {

namespace {

/// The huge page of x86-64 and AArch64 with 4 KiB pages; only whole, aligned
/// ones of the buffer are advised.
constexpr std::uintptr_t kLargePage = std::uintptr_t{2} << 20;

}  // namespace

void AdviseLargeBuffer(void* data, std::size_t bytes) {
#if defined(MADV_HUGEPAGE)
  const auto begin = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t first = (begin + kLargePage - 1) & ~(kLargePage - 1);
  const std::uintptr_t last = (begin + bytes) & ~(kLargePage - 1);
  // A refusal (no huge pages in this kernel) changes nothing.
  if (last > first) {
    ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
  }
#else
  (void)data;
  (void)bytes;
#endif
}

}  // namespace platform
