// Appending to a counted table of TJGdata. Internal to the host interface.
#pragma once

#include <cstdint>
#include <vector>

namespace jwwgaibu {

/// Tables grow by this many entries at a time, so that reading or writing
/// many entities reallocates once per thousand; the host-visible array length
/// is always 0 or a multiple of it.
inline constexpr std::int32_t kTableBlock = 1000;

/// Raises count by one, growing the table to count + 999 entries when the new
/// count is one past a block boundary, and returns the new entry (index
/// count - 1), reset to its empty value. The only way a counted table grows.
template <typename T>
T& AppendEntry(std::vector<T>& table, std::int32_t& count) {
  ++count;
  if (count % kTableBlock == 1) {
    table.resize(static_cast<std::size_t>(count) + kTableBlock - 1);
  } else if (static_cast<std::size_t>(count) > table.size()) {
    // DataFree empties the arrays without touching the counts; an append
    // after it must still land inside the table.
    const auto blocks = (count + kTableBlock - 1) / kTableBlock;
    table.resize(static_cast<std::size_t>(blocks) * kTableBlock);
  }
  T& entry = table[static_cast<std::size_t>(count) - 1];
  entry = T{};
  return entry;
}

}  // namespace jwwgaibu
