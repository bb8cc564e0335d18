// The output buffer's storage: lines as the bytes the host's file will hold.
#include "jwwgaibu/MemLines.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "platform/Memory.h"

namespace jwwgaibu {

namespace {

/// The first block of bytes; each further block is as large as all before
/// it together, up to kMaxBlock, so that a short output takes little memory
/// and a long one few blocks. Large blocks are advised as such
/// (platform::AdviseIfLarge).
constexpr std::size_t kFirstBlock = 16 * 1024;
constexpr std::size_t kMaxBlock = 16 * 1024 * 1024;

/// A line's end within its block is held in 31 bits.
constexpr std::size_t kMaxBlockOffset = (std::size_t{1} << 31) - 1;

constexpr std::string_view kLineEnd = "\r\n";

bool IsAscii(std::u16string_view line) {
  return std::all_of(line.begin(), line.end(),
                     [](char16_t c) { return c < 0x80; });
}

}  // namespace

MemLines::MemLines(std::initializer_list<std::u16string_view> lines) {
  *this = lines;
}

MemLines& MemLines::operator=(
    std::initializer_list<std::u16string_view> lines) {
  clear();
  length_ = lines.size();
  std::size_t i = 0;
  for (const std::u16string_view line : lines) Set(i++, line);
  return *this;
}

std::u16string MemLines::operator[](std::size_t i) const {
  const Stored s = StoredLine(i);
  std::u16string text;
  if (s.units) {
    AppendUnits(text, s.bytes);
  } else if (!s.bytes.empty()) {
    // A stored ASCII line has at least its line end, so only a line that was never stored has no
    // bytes; the test keeps the subtraction within the view.
    text.assign(s.bytes.begin(), s.bytes.end() - kLineEnd.size());
  }
  return text;
}

std::size_t MemLines::BlockOf(std::size_t i) const {
  return static_cast<std::size_t>(
      std::upper_bound(blockFirst_.begin(), blockFirst_.end(), i) -
      blockFirst_.begin() - 1);
}

MemLines::Stored MemLines::StoredLine(std::size_t i) const {
  if (i >= ends_.size()) return {};
  const std::size_t block = BlockOf(i);
  // A line begins where the one before it ends, or at 0 when it opens its block. Ends of 5 and 12
  // in one block give the second line bytes 5 to 11.
  const std::size_t begin =
      i > blockFirst_[block] ? (ends_[i - 1] & ~kUnits) : 0;
  const std::size_t end = ends_[i] & ~kUnits;
  return {std::string_view(blocks_[block]).substr(begin, end - begin),
          (ends_[i] & kUnits) != 0};
}

void MemLines::AppendUnits(std::u16string& out, std::string_view bytes) {
  const std::size_t at = out.size();
  out.resize(at + bytes.size() / sizeof(char16_t));
  std::memcpy(out.data() + at, bytes.data(), bytes.size());
}

void MemLines::clear() { resize(0); }

void MemLines::assign(std::size_t n, std::u16string_view line) {
  clear();
  length_ = n;
  for (std::size_t i = 0; i < n; ++i) Set(i, line);
}

void MemLines::resize(std::size_t n) {
  if (n == 0) {
    blocks_.clear();
    blockFirst_.clear();
    ends_.clear();
  } else if (n < ends_.size()) {
    const std::size_t block = BlockOf(n - 1);
    blocks_.resize(block + 1);
    blockFirst_.resize(block + 1);
    // The block is cut back to the end of the last kept line, because the next line is taken to
    // begin there; leftover bytes would become part of it.
    blocks_.back().resize(ends_[n - 1] & ~kUnits);
    ends_.resize(n);
  }
  // Growing changes only the length: lines past ends_ take no storage and read as empty.
  length_ = n;
}

void MemLines::Release() {
  // Swapping with empty vectors gives up their memory, the spares included, which clear() leaves
  // in place.
  std::vector<std::string>().swap(blocks_);
  std::vector<std::string>().swap(spare_);
  std::vector<std::size_t>().swap(blockFirst_);
  decltype(ends_)().swap(ends_);
  length_ = 0;
}

void MemLines::Recycle() {
  // The first block goes last onto the spares, before those still unused
  // from an earlier round: they are taken again in the order of filling.
  for (auto block = blocks_.rbegin(); block != blocks_.rend(); ++block) {
    // Clearing a string keeps its capacity, and that is what Room tests before it reuses a spare.
    block->clear();
    spare_.push_back(std::move(*block));
  }
  blocks_.clear();
  blockFirst_.clear();
  ends_.clear();
  length_ = 0;
}

char* MemLines::Room(std::size_t size) {
  if (blocks_.empty() ||
      blocks_.back().capacity() - blocks_.back().size() < size) {
    std::string block;
    if (!spare_.empty() && spare_.back().capacity() >= size) {
      block = std::move(spare_.back());
      spare_.pop_back();
    } else {
      // Without a fitting spare, the new block is sized by the bytes held: 5 MiB held gives 5 MiB,
      // 40 MiB gives 16 MiB, and a single line of 20 MiB gets a block of 20 MiB.
      std::size_t held = 0;
      for (const std::string& b : blocks_) held += b.size();
      const std::size_t capacity =
          std::max(size, std::clamp(held, kFirstBlock, kMaxBlock));
      if (capacity > kMaxBlockOffset) throw std::length_error("output line");
      block.reserve(capacity);
      platform::AdviseIfLarge(block.data(), block.capacity());
    }
    blocks_.push_back(std::move(block));
    // Room must run before EndLine: here ends_.size() is still the index of the line about to be
    // written.
    blockFirst_.push_back(ends_.size());
  }
  std::string& block = blocks_.back();
  const std::size_t at = block.size();
  block.resize(at + size);
  return block.data() + at;
}

void MemLines::EndLine(bool units) {
  ends_.push_back(static_cast<End>(blocks_.back().size()) |
                  (units ? kUnits : 0));
}

template <typename Append>
void MemLines::SetOutOfOrder(std::size_t i, Append&& append) {
  // resize lowers length_, so the old value is kept here and restored at the end.
  const std::size_t length = length_;
  std::vector<std::u16string> rest;
  for (std::size_t k = i + 1; k < ends_.size(); ++k) {
    rest.push_back((*this)[k]);
  }
  if (i < ends_.size()) resize(i);
  while (ends_.size() < i) SetAscii(ends_.size(), {});  // spare entries
  append();
  for (const std::u16string& line : rest) Set(ends_.size(), line);
  length_ = std::max(length, ends_.size());
}

void MemLines::Set(std::size_t i, std::u16string_view line) {
  if (i != ends_.size()) {
    SetOutOfOrder(i, [&] { Set(ends_.size(), line); });
    return;
  }
  if (!IsAscii(line)) {
    // Encoded when the file is saved, in the file's encoding.
    const std::size_t size = line.size() * sizeof(char16_t);
    std::memcpy(Room(size), line.data(), size);
    EndLine(true);
    return;
  }
  char* to = Room(line.size() + kLineEnd.size());
  for (const char16_t c : line) *to++ = static_cast<char>(c);
  std::memcpy(to, kLineEnd.data(), kLineEnd.size());
  EndLine(false);
}

// The bytes are taken as ASCII without a check; the caller must see to that.
void MemLines::SetAscii(std::size_t i, std::string_view line) {
  if (i != ends_.size()) {
    SetOutOfOrder(i, [&] { SetAscii(ends_.size(), line); });
    return;
  }
  char* to = Room(line.size() + kLineEnd.size());
  to = std::copy(line.begin(), line.end(), to);
  std::memcpy(to, kLineEnd.data(), kLineEnd.size());
  EndLine(false);
}

bool operator==(const MemLines& a, const MemLines& b) {
  if (a.size() != b.size()) return false;
  const std::size_t held = std::max(a.Held(), b.Held());
  // Lines that neither buffer holds are empty in both, so the comparison can stop at the larger
  // held count.
  for (std::size_t i = 0; i < held; ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

}  // namespace jwwgaibu
