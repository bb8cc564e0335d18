// The output buffer of TJGdata (t_Mem): the command lines for the host, in
// order, kept as the bytes the file will hold. Internal storage of the host
// interface; callers see a table of lines (std::u16string by value).
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Memory.h"

namespace jwwgaibu {

/// A table of output lines, read as a std::vector<std::u16string> is read:
/// size() is the table's length (lines held and the spare entries after
/// them, which read as empty lines), [i] gives line i, begin() and end()
/// iterate over every entry.
///
/// Storage: a line of ASCII characters (every point, line and attribute
/// command) is kept as its bytes followed by CR LF, as the host's file holds
/// it, so that runs of such lines are written out as they stand; any other
/// line keeps its UTF-16 code units, to be encoded in the file's encoding
/// when it is saved. The bytes fill blocks of memory one after the other
/// (nothing is copied as the buffer grows); each line costs four bytes
/// besides its bytes, where it ends.
class MemLines {
 public:
  using value_type = std::u16string;
  using size_type = std::size_t;

  /// Iterates over the entries of the table, each read as its text.
  class const_iterator {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = std::u16string;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = std::u16string;

    const_iterator() = default;
    const_iterator(const MemLines* lines, std::size_t i)
        : lines_(lines), i_(i) {}
    std::u16string operator*() const { return (*lines_)[i_]; }
    std::u16string operator[](difference_type k) const { return *(*this + k); }
    const_iterator& operator++() {
      ++i_;
      return *this;
    }
    const_iterator operator++(int) { return {lines_, i_++}; }
    const_iterator& operator--() {
      --i_;
      return *this;
    }
    const_iterator operator--(int) { return {lines_, i_--}; }
    const_iterator& operator+=(difference_type k) {
      i_ = static_cast<std::size_t>(static_cast<difference_type>(i_) + k);
      return *this;
    }
    const_iterator& operator-=(difference_type k) { return *this += -k; }
    friend const_iterator operator+(const_iterator it, difference_type k) {
      return it += k;
    }
    friend const_iterator operator+(difference_type k, const_iterator it) {
      return it += k;
    }
    friend const_iterator operator-(const_iterator it, difference_type k) {
      return it -= k;
    }
    friend difference_type operator-(const_iterator a, const_iterator b) {
      return static_cast<difference_type>(a.i_) -
             static_cast<difference_type>(b.i_);
    }
    friend bool operator==(const_iterator a, const_iterator b) {
      return a.i_ == b.i_;
    }
    friend auto operator<=>(const_iterator a, const_iterator b) {
      return a.i_ <=> b.i_;
    }

   private:
    const MemLines* lines_ = nullptr;
    std::size_t i_ = 0;
  };
  using iterator = const_iterator;

  MemLines() = default;
  MemLines(std::initializer_list<std::u16string_view> lines);
  MemLines& operator=(std::initializer_list<std::u16string_view> lines);

  /// The table's length: 0 or, as TJGdata grows it, whole blocks.
  std::size_t size() const { return length_; }
  bool empty() const { return length_ == 0; }
  /// Entry i (i below size()): its line, empty for a spare entry.
  std::u16string operator[](std::size_t i) const;
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, length_}; }

  /// No entries; the memory is kept for the next lines.
  void clear();
  /// n entries, each the line `line`.
  void assign(std::size_t n, std::u16string_view line);
  /// n entries: the entries from n on are dropped, new ones are empty.
  void resize(std::size_t n);
  /// No entries and no memory.
  void Release();
  /// No entries; the blocks of bytes are kept and filled again in the order
  /// they were first filled, so that a buffer emptied and filled again and
  /// again (the output handed to the file in pieces) touches no fresh memory.
  void Recycle();

  /// Sets entry i (i below size()) to line. The entry after the last line
  /// held, as TJGdata appends, only adds the line's bytes; an entry further
  /// on is reached through empty lines; an entry before it is the slow way
  /// (the lines are stored anew).
  void Set(std::size_t i, std::u16string_view line);
  /// As Set, for a line known to be of ASCII characters only, given as its
  /// bytes.
  void SetAscii(std::size_t i, std::string_view line);

  /// Line i (i below size()) as it is stored: the bytes of an ASCII line
  /// with its CR LF, or the bytes of the code units of any other line (units
  /// set; AppendUnits reads them). A spare entry gives no bytes.
  struct Stored {
    std::string_view bytes;
    bool units = false;
  };
  Stored StoredLine(std::size_t i) const;
  /// Appends the code units stored as bytes (a Stored line with units set).
  static void AppendUnits(std::u16string& out, std::string_view bytes);
  /// Lines held: entries from here on are spare.
  std::size_t Held() const { return ends_.size(); }

  friend bool operator==(const MemLines& a, const MemLines& b);

 private:
  /// Where a line ends in its block (bytes), with kUnits set for a line of
  /// code units.
  using End = std::uint32_t;
  static constexpr End kUnits = End{1} << 31;
  /// The block of line i.
  std::size_t BlockOf(std::size_t i) const;
  /// Room for size more bytes at the end of the last block, a new block
  /// when they do not fit; returns where they go.
  char* Room(std::size_t size);
  /// The line just written into the last block ends there.
  void EndLine(bool units);
  /// Sets entry i out of the appending order (rare): the lines from i on
  /// are stored anew, append(), which appends line i, between them.
  template <typename Append>
  void SetOutOfOrder(std::size_t i, Append&& append);

  std::vector<std::string> blocks_;  ///< filled one after the other
  /// Emptied blocks kept by Recycle, the next to fill last.
  std::vector<std::string> spare_;
  /// The first line of each block.
  std::vector<std::size_t> blockFirst_;
  platform::LargeVector<End> ends_;  ///< one per line held (a large buffer)
  std::size_t length_ = 0;           ///< the table's length, >= ends_.size()
};

}  // namespace jwwgaibu
