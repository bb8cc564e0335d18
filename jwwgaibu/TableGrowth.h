// Appending to a counted table of TJGdata. Internal to the host interface.
#pragma once

#include <cstdint>
#include <vector>

namespace jwwgaibu {

/// Tables grow by this many entries at a time, so that reading or writing
/// many entities reallocates once per thousand; the host-visible array length
/// is always 0 or a multiple of it.
inline constexpr std::int32_t kTableBlock = 1000;

/// The length of a table once its count has been raised to count: count +
/// 999 when count is one past a block boundary (a longer table is cut to
/// that), whole blocks enough for count when the table is shorter than
/// count (DataFree empties the arrays without touching the counts, and an
/// append after it must still land inside the table), else as it is.
inline std::size_t GrownLength(std::int32_t count, std::size_t length) {
  if (count % kTableBlock == 1) {
    return static_cast<std::size_t>(count) + kTableBlock - 1;
  }
  if (static_cast<std::size_t>(count) > length) {
    const auto blocks = (count + kTableBlock - 1) / kTableBlock;
    return static_cast<std::size_t>(blocks) * kTableBlock;
  }
  return length;
}

/// Raises count by one, growing the table to GrownLength, and returns the
/// new entry (index count - 1), reset to its empty value. The only way a
/// counted table grows.
template <typename T>
T& AppendEntry(std::vector<T>& table, std::int32_t& count) {
  ++count;
  const std::size_t length = GrownLength(count, table.size());
  if (length != table.size()) table.resize(length);
  T& entry = table[static_cast<std::size_t>(count) - 1];
  entry = T{};
  return entry;
}

}  // namespace jwwgaibu
