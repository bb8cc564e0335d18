// Helpers shared by the fuzz targets.
#include "fuzz/FuzzSupport.h"

#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "jwwgaibu/EntityTables.h"
#include "jwwgaibu/HostCodes.h"
#include "jwwgaibu/TableGrowth.h"
#include "platform/FileSystem.h"
#include "platform/TextCodec.h"

namespace fuzz {

namespace {
// Empty until a target sets it. Fail tests it before the call, since calling an empty
// std::function throws.
std::function<std::string()> gNote;
}  // namespace

void SetFailureNote(std::function<std::string()> note) {
  // The note is kept until the next call replaces it, so whatever it captures by reference must
  // live that long.
  gNote = std::move(note);
}

void Fail(const char* what, const char* file, int line) {
  std::fprintf(stderr, "\n*** fuzz check failed: %s\n    at %s:%d\n", what,
               file, line);
  if (gNote) std::fprintf(stderr, "%s\n", gNote().c_str());
  // abort runs no atexit handlers, so after a failed check RemoveScratch is not called and the
  // scratch files stay on disk.
  std::abort();
}

namespace {

std::string gScratch;  // set once, removed at exit

// Called by nftw for each entry. The result of remove is ignored and 0 returned because any other
// value would end the walk and leave the remaining entries behind.
int RemoveEntry(const char* path, const struct stat*, int, struct FTW*) {
  ::remove(path);
  return 0;
}

// FTW_DEPTH visits a folder after its contents, as remove deletes only empty folders. FTW_PHYS
// does not follow symbolic links, so nothing they point to is deleted.
void RemoveScratch() {
  if (!gScratch.empty()) {
    ::nftw(gScratch.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
  }
}

bool IsWritableFolder(const char* path) {
  struct stat st {};
  return ::stat(path, &st) == 0 && S_ISDIR(st.st_mode) &&
         ::access(path, W_OK) == 0;
}

}  // namespace

const std::string& ScratchFolder() {
  // An empty gScratch means that no folder has been made yet; later calls skip the block, so one
  // folder is created and one handler registered.
  if (gScratch.empty()) {
    std::string base = "/tmp";
    if (IsWritableFolder("/dev/shm")) {
      base = "/dev/shm";  // memory: a file per execution costs little
    } else if (const char* tmp = std::getenv("TMPDIR");
               tmp != nullptr && IsWritableFolder(tmp)) {
      base = tmp;
    }
    // mkdtemp overwrites the six X in place with a unique ending, so the pattern must be a
    // writable string, and processes running side by side get separate folders.
    std::string pattern = base + "/divpoint-fuzz-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
      Fail("cannot create the scratch folder", __FILE__, __LINE__);
    }
    gScratch = pattern + "/";
    std::atexit(RemoveScratch);
  }
  return gScratch;
}

std::u16string ScratchPath(std::string_view name) {
  std::string path = ScratchFolder();
  path.append(name);
  return platform::DecodeUtf8(path);
}

void WriteBytes(const std::u16string& path, std::string_view bytes) {
  if (!platform::WriteWholeFile(path, bytes)) {
    Fail("cannot write a scratch file", __FILE__, __LINE__);
  }
}

bool ReadBytes(const std::u16string& path, std::string& bytes) {
  // When the file does not exist the read is not tried, and bytes keeps its former content.
  return platform::IsExistingFile(path) && platform::ReadWholeFile(path, bytes);
}

void RemovePath(const std::u16string& path) { platform::DeleteFileAt(path); }

std::string Narrow(std::u16string_view text) {
  return platform::EncodeUtf8(text);
}

namespace {

/// Writes values one after the other, separated by blanks.
class Dump {
 public:
  Dump& operator<<(std::int32_t v) {
    // The longest value, -2147483648, takes 11 characters, so to_chars cannot run out of room and
    // its error code is not tested.
    char buf[16];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out_.append(buf, r.ptr).push_back(' ');
    return *this;
  }
  // The conversion to int32_t selects the integer overload; passing v on as a bool would call this
  // operator again without end.
  Dump& operator<<(bool v) { return *this << std::int32_t{v ? 1 : 0}; }
  // Writes the 64 bits in hexadecimal, at most 16 digits: 1.0 gives 3ff0000000000000. Unlike a
  // comparison with ==, the text tells 0.0 from -0.0 and finds two NaNs of the same bits equal.
  Dump& operator<<(double v) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf,
                           std::bit_cast<std::uint64_t>(v), 16);
    out_.append(buf, r.ptr).push_back(' ');
    return *this;
  }
  Dump& operator<<(const std::u16string& s) {
    // The quotes make an empty string visible. Quotes inside the text are not escaped: the dump is
    // meant for comparison, not for parsing.
    out_.push_back('"');
    out_.append(Narrow(s));
    out_.append("\" ");
    return *this;
  }
  // Adds no blank, so a label runs into its value: "EntNo" and 5 give "EntNo5 ". Without this
  // overload a literal would convert to bool and be written as 1.
  Dump& operator<<(const char* s) {
    out_.append(s);
    return *this;
  }
  // A field counts in a comparison only if it is written here; one added to an entity's structure
  // must be added to its operator too.
  Dump& operator<<(const TJwwEntAttr& a) {
    return *this << a.IPNo << a.LGrp << a.Lay << a.Col << a.Ltp << a.Wid
                 << a.Attr;
  }
  Dump& operator<<(const TJwwEntLine& e) {
    return *this << e.att << e.CrvNo << e.x1 << e.y1 << e.x2 << e.y2;
  }
  Dump& operator<<(const TJwwEntCircle& e) {
    return *this << e.att << e.cx << e.cy << e.cr;
  }
  Dump& operator<<(const TJwwEntArc& e) {
    return *this << e.att << e.cx << e.cy << e.cr << e.sa << e.ea << e.he
                 << e.ka;
  }
  Dump& operator<<(const TJwwEntText& e) {
    return *this << e.att << e.no << e.cc << e.cn << e.mw << e.mh << e.md
                 << e.x1 << e.y1 << e.x2 << e.y2 << e.fo << e.st;
  }
  Dump& operator<<(const TJwwEntPnt& e) {
    return *this << e.att << e.px << e.py;
  }
  Dump& operator<<(const TJwwEntMark& e) {
    return *this << e.att << e.px << e.py << e.bai << e.ang << e.cod;
  }
  Dump& operator<<(const TJwwEntDim& e) {
    return *this << e.att << "lin " << e.lin << "txt " << e.txt;
  }
  Dump& operator<<(const TJwwEntBlk& e) {
    return *this << e.att << e.px << e.py << e.nam;
  }
  Dump& operator<<(const TJwwEntSld2& e) {
    return *this << e.att << e.Color << e.x1 << e.y1 << e.x2 << e.y2;
  }
  Dump& operator<<(const TJwwEntSld3& e) {
    return *this << e.att << e.Color << e.x1 << e.y1 << e.x2 << e.y2 << e.x3
                 << e.y3;
  }
  Dump& operator<<(const TJwwEntSld4& e) {
    return *this << e.att << e.Color << e.x1 << e.y1 << e.x2 << e.y2 << e.x3
                 << e.y3 << e.x4 << e.y4;
  }
  Dump& operator<<(const TJwwEntSldC& e) {
    return *this << e.att << e.Color << e.cx << e.cy << e.cr << e.he << e.ka
                 << e.sa << e.da << e.fl;
  }
  Dump& operator<<(const TJwwEntSldD& e) {
    return *this << e.att << e.Color << e.cx << e.cy << e.cr << e.he << e.ka
                 << e.sa << e.da << e.ri;
  }

  void NewLine() { out_.push_back('\n'); }
  std::string Take() { return std::move(out_); }

 private:
  std::string out_;
};

/// A counted table: the count is not negative, the length is at least the
/// count and a whole number of growth blocks.
template <typename Table>
void CheckTable(const Table& table, std::int32_t count) {
  // Tested before the cast below, which would turn -1 into the largest size_t.
  FUZZ_CHECK(count >= 0);
  FUZZ_CHECK(table.size() >= static_cast<std::size_t>(count));
  // With blocks of 1000, a count of 1001 needs a length of at least 2000. An empty table passes
  // with length 0.
  FUZZ_CHECK(table.size() % jwwgaibu::kTableBlock == 0);
}

/// Names of the entity tables in the dump, by kind code.
constexpr const char* kTableNames[jwwgaibu::kMaxEntKind + 1] = {
    "",    "Line", "Circ", "Arc",  "Text", "Pnt",  "Mark", "Dim",
    "Blk", "Sld2", "Sld3", "Sld4", "SldC", "SldE", "SldO", "SldG"};

}  // namespace

// Writes the settings first, then the order table, the entities by kind and the output buffer.
// Each check stands before the loop that relies on it, so a bad count or index stops the run
// instead of reading outside a table.
std::string DumpTables(const TJGdata& jg) {
  Dump d;
  d << "MojiCode" << jg.MojiCode << "Jikukaku" << jg.Jikukaku << "ZumenFile"
    << jg.ZumenFile << "Zusun" << jg.Zusun;
  d.NewLine();
  for (double s : jg.LGrpScale) d << s;
  d << jg.ZumenXsize << jg.ZumenYsize;
  d.NewLine();
  for (const auto& m : jg.Mojisyu) d << m.W << m.H << m.D << m.C;
  d.NewLine();
  for (std::int32_t v : jg.RGB) d << v;
  d.NewLine();
  d << jg.AreaX1 << jg.AreaY1 << jg.AreaX2 << jg.AreaY2;
  d << "Cur" << jg.CurLGrp << jg.CurLay << jg.CurCol << jg.CurLtp << jg.CurWid
    << jg.CurMjs << jg.CurMjsW << jg.CurMjsH << jg.CurMjsD << jg.CurMjsC
    << jg.CurFont << "WidF" << jg.WidF;
  d.NewLine();

  FUZZ_CHECK(jg.IPoints.size() == jwwgaibu::kMaxIPointNo + 1);
  FUZZ_CHECK(jg.LGrpStat.size() == jwwgaibu::kLGrpCount &&
             jg.LGrpName.size() == jwwgaibu::kLGrpCount);
  FUZZ_CHECK(jg.LayStat.size() == jwwgaibu::kLayCount &&
             jg.LayName.size() == jwwgaibu::kLayCount);
  d << "IPointN" << jg.IPointN;
  for (std::size_t i = 0; i < jg.IPoints.size(); ++i) {
    const TJwwIndPoint& p = jg.IPoints[i];
    // Points still at their defaults are left out to keep the dump short; the index written before
    // the others shows which ones they are.
    if (p.flg || p.x != 0.0 || p.y != 0.0 || p.sta != 0) {
      d << static_cast<std::int32_t>(i) << p.flg << p.x << p.y << p.sta;
    }
  }
  d.NewLine();
  for (std::size_t i = 0; i < jwwgaibu::kLGrpCount; ++i) {
    d << jg.LGrpStat[i] << jg.LGrpName[i];
  }
  d.NewLine();
  for (std::size_t i = 0; i < jwwgaibu::kLayCount; ++i) {
    d << jg.LayStat[i] << jg.LayName[i];
  }
  d.NewLine();

  // The order table names every entity once, each kind in its own order.
  CheckTable(jg.EntNo, jg.EntN);
  constexpr std::int32_t kKinds = jwwgaibu::kMaxEntKind + 1;
  // A kind that ForEachEntityTable does not visit keeps the count 0, so an order entry naming it
  // fails below.
  std::int32_t counts[kKinds] = {};
  jwwgaibu::ForEachEntityTable(
      jg, [&counts](jwwgaibu::EntKind kind, const auto&, std::int32_t count) {
        counts[jwwgaibu::KindCode(kind)] = count;
      });
  std::int32_t next[kKinds] = {};
  d << "EntNo" << jg.EntN;
  for (std::int32_t k = 0; k < jg.EntN; ++k) {
    const TJwwEntNo& e = jg.EntNo[static_cast<std::size_t>(k)];
    // Must come first: yn indexes counts and next in the checks that follow.
    FUZZ_CHECK(e.yn >= 1 && e.yn <= jwwgaibu::kMaxEntKind);
    FUZZ_CHECK(e.no >= 0 && e.no < counts[e.yn]);
    // Line, arc, line must read (1, 0), (3, 0), (1, 1). Requiring the next number of the kind
    // rules out duplicates, gaps and swapped entries.
    FUZZ_CHECK(e.no == next[e.yn]);
    ++next[e.yn];
    d << e.yn << e.no;
  }
  for (int kind = 1; kind < kKinds; ++kind) {
    // The loop above proves that the numbers run from 0 without gaps; equal totals add that no
    // entity at the end of a table is missing from the order.
    FUZZ_CHECK(next[kind] == counts[kind]);
  }
  d.NewLine();

  jwwgaibu::ForEachEntityTable(
      jg, [&d](jwwgaibu::EntKind kind, const auto& table, std::int32_t count) {
        CheckTable(table, count);
        d << kTableNames[jwwgaibu::KindCode(kind)] << count;
        d.NewLine();
        for (std::int32_t i = 0; i < count; ++i) {
          // The lambda is instantiated for each table type, and the element type picks the
          // operator of Dump.
          d << table[static_cast<std::size_t>(i)];
          d.NewLine();
        }
      });
  d << "SunLine" << jg.EntSunLine;
  d.NewLine();

  CheckTable(jg.t_Mem, jg.t_MemN);
  d << "Mem" << jg.t_MemN;
  d.NewLine();
  for (std::int32_t i = 0; i < jg.t_MemN; ++i) {
    d << jg.t_Mem[static_cast<std::size_t>(i)];
    d.NewLine();
  }
  return d.Take();
}

}  // namespace fuzz
