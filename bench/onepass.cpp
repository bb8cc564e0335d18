// The single-pass divider: the least a program must do to divide a picked
// chain of lines, the anchor of the whole-run table of scripts/bench. It does
// the job divpoint does on the generated chains, in the fewest passes over
// memory:
//
//   onepass FILE DISTANCE
//
// one read of the whole file into a buffer sized by the file; one pass over
// the bytes that takes indicated point 1 and every line of four numbers (the
// numbers straight from the bytes with std::from_chars); the two ends of
// every segment as keys of their exact coordinates, radix-sorted, partners
// linked in one pass over the sorted run; one linear walk from the end at
// indicated point 1 placing a point every DISTANCE mm of path, each written
// at once as its point command into a buffer reserved from the chain's
// length; one write of that buffer over FILE. Its large buffers are advised
// for large pages, as the programs' are.
//
// It matches ends exactly (the generator writes a shared end twice as the
// same text) and knows no arcs, layers or texts: it is a yardstick, not a
// second divpoint.
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/Memory.h"
#include "platform/TextCodec.h"

namespace {

/// The whole file in one buffer of its size, read by one read (more only
/// where the system hands out less at a time).
struct FileBuffer {
  std::unique_ptr<char[]> data;
  std::size_t size = 0;
};

bool ReadFile(const std::u16string& path, FileBuffer& out) {
  platform::FileReader file(path);
  if (!file.Ok()) return false;
  out.data = std::make_unique_for_overwrite<char[]>(file.Size());
  platform::AdviseLargeBuffer(out.data.get(), file.Size());
  const std::int64_t got = file.Read(out.data.get(), file.Size());
  if (got < 0) return false;
  out.size = static_cast<std::size_t>(got);
  return true;
}

/// Room for n elements of a large table, advised for large pages as the
/// programs' large buffers are (platform::AdviseLargeBuffer).
template <typename Table>
void Reserve(Table& table, std::size_t n) {
  table.reserve(n);
  platform::AdviseLargeBuffer(table.data(), n * sizeof(table[0]));
}

struct Point {
  double x = 0.0;
  double y = 0.0;
};

constexpr std::uint32_t kNoPartner = 0xFFFFFFFF;

/// A line of the chain: end 2k is (x1, y1), end 2k + 1 is (x2, y2). Beside
/// its ends the ends they meet (kNoPartner for none), so that a step of the
/// walk reads one record.
struct Line {
  Point a;
  Point b;
  std::uint32_t partner[2] = {kNoPartner, kNoPartner};
};

Point EndOf(const std::vector<Line>& lines, std::uint32_t end) {
  const Line& l = lines[end / 2];
  return (end & 1) == 0 ? l.a : l.b;
}

/// Reads up to `count` numbers separated by single blanks filling the rest
/// of [p, end); true when exactly `count` were there and nothing else.
bool ReadNumbers(const char* p, const char* end, double* v, int count) {
  for (int k = 0; k < count; ++k) {
    if (k > 0) {
      if (p == end || *p != ' ') return false;
      ++p;
    }
    const auto r = std::from_chars(p, end, v[k]);
    if (r.ec != std::errc()) return false;
    p = r.ptr;
  }
  return p == end;
}

/// The bytes of a file cut into lines: indicated point 1 and the lines of
/// four numbers; the sum of their lengths for reserving the output.
struct Parsed {
  std::vector<Line> lines;
  Point start;
  double length = 0.0;
};

Parsed Parse(std::string_view bytes) {
  Parsed parsed;
  // One line of the file per line of the chain, at most: a line of the
  // file holds at least eight bytes of a line entity.
  Reserve(parsed.lines, bytes.size() / 8 + 1);
  const char* p = bytes.data();
  const char* const end = p + bytes.size();
  while (p < end) {
    const char* eol = static_cast<const char*>(
        std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
    if (eol == nullptr) eol = end;
    const char* stop = eol > p && eol[-1] == '\r' ? eol - 1 : eol;
    double v[4];
    if (stop - p > 4 && std::string_view(p, 4) == "hp1 ") {
      if (ReadNumbers(p + 4, stop, v, 2)) parsed.start = {v[0], v[1]};
    } else if (ReadNumbers(p, stop, v, 4)) {
      Line& line = parsed.lines.emplace_back();
      line.a = {v[0], v[1]};
      line.b = {v[2], v[3]};
      parsed.length += std::hypot(v[2] - v[0], v[3] - v[1]);
    }
    p = eol + 1;
  }
  return parsed;
}

/// The key of an end: its exact coordinates hashed into 64 bits (a negative
/// zero as zero). Equal keys are compared by coordinates when linking.
std::uint64_t KeyOf(Point q) {
  const auto bits = [](double v) {
    return std::bit_cast<std::uint64_t>(v == 0.0 ? 0.0 : v);
  };
  std::uint64_t h = bits(q.x) * 0x9E3779B97F4A7C15ull;
  h ^= std::rotl(bits(q.y) * 0xC2B2AE3D27D4EB4Full, 31);
  h ^= h >> 29;
  h *= 0xBF58476D1CE4E5B9ull;
  return h ^ (h >> 32);
}

struct EndKey {
  std::uint64_t key;
  std::uint32_t end;
};

/// Ends are grouped by the low kKeyBits bits of their keys: a run of equal
/// low bits holds every end of one place (and, rarely, of another place
/// whose key shares them, told apart by the coordinates).
constexpr int kDigitBits = 11;
constexpr int kKeyBits = 3 * kDigitBits;
constexpr std::uint64_t kKeyMask = (std::uint64_t{1} << kKeyBits) - 1;

/// Least significant digit first, 11 bits a pass (few enough buckets for
/// the scattered writes to stay in the caches): three passes over the keys.
void RadixSort(std::vector<EndKey>& keys) {
  std::vector<EndKey> other;
  Reserve(other, keys.size());
  other.resize(keys.size());
  constexpr std::uint64_t kDigit = (1u << kDigitBits) - 1;
  std::vector<std::uint32_t> count(std::size_t{1} << kDigitBits);
  for (int shift = 0; shift < kKeyBits; shift += kDigitBits) {
    std::fill(count.begin(), count.end(), 0);
    for (const EndKey& k : keys) ++count[(k.key >> shift) & kDigit];
    std::uint32_t sum = 0;
    for (std::uint32_t& c : count) sum += std::exchange(c, sum);
    for (const EndKey& k : keys) other[count[(k.key >> shift) & kDigit]++] = k;
    keys.swap(other);
  }
}

/// Links every end of lines to the end it meets; returns the start of the
/// walk: the lowest end at `start`, or kNoPartner.
std::uint32_t Link(std::vector<Line>& lines, Point start) {
  std::vector<EndKey> keys;
  Reserve(keys, lines.size() * 2);
  keys.resize(lines.size() * 2);
  for (std::uint32_t e = 0; e < keys.size(); ++e) {
    keys[e] = {KeyOf(EndOf(lines, e)), e};
  }
  RadixSort(keys);
  const auto partner = [&](std::uint32_t e) -> std::uint32_t& {
    return lines[e / 2].partner[e & 1];
  };
  const auto same = [&](std::uint32_t e, std::uint32_t f) {
    const Point p = EndOf(lines, e);
    const Point q = EndOf(lines, f);
    return p.x == q.x && p.y == q.y;
  };
  // Within a run of equal keys, each end takes the first free end at the
  // same place after it.
  for (std::size_t i = 0; i < keys.size();) {
    std::size_t j = i + 1;
    while (j < keys.size() &&
           (keys[j].key & kKeyMask) == (keys[i].key & kKeyMask)) {
      ++j;
    }
    for (std::size_t a = i; a < j; ++a) {
      const std::uint32_t e = keys[a].end;
      if (partner(e) != kNoPartner) continue;
      for (std::size_t b = a + 1; b < j; ++b) {
        const std::uint32_t f = keys[b].end;
        if (partner(f) == kNoPartner && same(e, f)) {
          partner(e) = f;
          partner(f) = e;
          break;
        }
      }
    }
    i = j;
  }
  std::uint32_t first = kNoPartner;
  const std::uint64_t startKey = KeyOf(start);
  for (const EndKey& k : keys) {
    if (k.key != startKey) continue;
    const Point p = EndOf(lines, k.end);
    if (p.x == start.x && p.y == start.y && k.end < first) first = k.end;
  }
  return first;
}

/// The point command of (x, y): 15 significant digits, as the host reads
/// them.
void AppendPoint(std::string& out, double x, double y) {
  char buf[80];
  char* p = buf;
  std::memcpy(p, "pt ", 3);
  p += 3;
  p = std::to_chars(p, buf + sizeof buf, x, std::chars_format::general, 15).ptr;
  *p++ = ' ';
  p = std::to_chars(p, buf + sizeof buf, y, std::chars_format::general, 15).ptr;
  *p++ = '\r';
  *p++ = '\n';
  out.append(buf, p);
}

/// Walks the chain from end `first` and writes a point every d of path;
/// returns the length walked.
double Walk(const std::vector<Line>& lines, std::uint32_t first, double d,
            std::string& out) {
  double total = 0.0;
  double run = 0.0;  // path since the last point
  std::uint32_t e = first;
  std::vector<bool> walked(lines.size());
  while (e != kNoPartner && !walked[e / 2]) {
    walked[e / 2] = true;
    const Line& line = lines[e / 2];
    const Point from = (e & 1) == 0 ? line.a : line.b;
    const Point to = (e & 1) == 0 ? line.b : line.a;
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    const double len = std::sqrt(dx * dx + dy * dy);
    total += len;
    if (run + len >= d) {
      const double ux = dx / len;
      const double uy = dy / len;
      double at = d - run;  // from `from`
      while (at <= len) {
        AppendPoint(out, from.x + at * ux, from.y + at * uy);
        at += d;
      }
      run = len - (at - d);
    } else {
      run += len;
    }
    e = line.partner[(e ^ 1) & 1];
  }
  return total;
}

}  // namespace

int main(int argc, char** argv) {
  double d = 0.0;
  if (argc != 3 ||
      std::from_chars(argv[2], argv[2] + std::strlen(argv[2]), d).ec !=
          std::errc() ||
      !(d > 0.0)) {
    std::fputs("usage: onepass FILE DISTANCE\n", stderr);
    return 2;
  }
  const std::u16string path = platform::DecodeUtf8(argv[1]);
  Parsed parsed;
  {
    FileBuffer file;
    if (!ReadFile(path, file)) {
      std::fputs("onepass: the file could not be read\n", stderr);
      return 1;
    }
    parsed = Parse(std::string_view(file.data.get(), file.size));
  }  // the file's bytes are released before the keys are made
  const std::uint32_t first = Link(parsed.lines, parsed.start);
  if (first == kNoPartner) {
    std::fputs("onepass: no end at indicated point 1\n", stderr);
    return 1;
  }
  std::string out;
  // "pt " and two numbers of at most 23 characters each, a blank, CR LF.
  constexpr std::size_t kPointBytes = 3 + 23 + 1 + 23 + 2;
  Reserve(out,
          static_cast<std::size_t>(parsed.length / d + 2) * kPointBytes + 64);
  const double total = Walk(parsed.lines, first, d, out);
  char buf[64];
  const auto r =
      std::to_chars(buf, buf + sizeof buf, total, std::chars_format::fixed, 3);
  out += "h#total ";
  out.append(buf, r.ptr);
  out += "mm\r\n";
  if (!platform::WriteWholeFile(path, out)) {
    std::fputs("onepass: the file could not be written\n", stderr);
    return 1;
  }
  return 0;
}
