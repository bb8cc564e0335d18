// Memory of large buffers.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace platform {

/// Hints that [data, data + bytes) is a large buffer about to be filled:
/// where the system can, it backs the buffer with large pages, so that
/// filling it takes a page fault per large page rather than per small one
/// (on virtual machines a fault costs microseconds). A hint only: nothing
/// depends on it, and on Windows it does nothing.
void AdviseLargeBuffer(void* data, std::size_t bytes);

/// Asks the processor to bring the memory at p into its caches ahead of a
/// read (a hint: nothing happens where the compiler offers no such request).
inline void PrefetchForRead(const void* p) {
#if defined(__GNUC__) || defined(__clang__)
  __builtin_prefetch(p);
#else
  (void)p;
#endif
}

/// A buffer of at least this many bytes is large: worth AdviseLargeBuffer.
inline constexpr std::size_t kLargeBufferBytes = std::size_t{4} << 20;

/// Advises [data, data + bytes) when it is a large buffer.
inline void AdviseIfLarge(void* data, std::size_t bytes) {
  if (bytes >= kLargeBufferBytes) AdviseLargeBuffer(data, bytes);
}

/// The standard allocator, advising every large buffer it hands out
/// (AdviseIfLarge) before anything is written to it: a table that grows to
/// millions of entries then takes a fault per large page as it fills.
template <class T>
struct LargeBufferAllocator {
  using value_type = T;

  LargeBufferAllocator() = default;
  template <class U>
  explicit LargeBufferAllocator(const LargeBufferAllocator<U>&) noexcept {}

  T* allocate(std::size_t n) {
    T* p = std::allocator<T>().allocate(n);
    AdviseIfLarge(p, n * sizeof(T));
    return p;
  }
  void deallocate(T* p, std::size_t n) noexcept {
    std::allocator<T>().deallocate(p, n);
  }

  friend bool operator==(const LargeBufferAllocator&,
                         const LargeBufferAllocator&) = default;
};

/// A vector whose large buffers are advised (LargeBufferAllocator).
template <class T>
using LargeVector = std::vector<T, LargeBufferAllocator<T>>;

}  // namespace platform
