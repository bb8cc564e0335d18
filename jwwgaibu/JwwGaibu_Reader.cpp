// Reading the interchange file JWC_TEMP.TXT: decoding, cutting the text into
// lines, and the dispatcher that hands each line to the command rules of its
// family (jwwgaibu/JwwGaibu_ReaderCommands.cpp).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "jwwgaibu/EntityTables.h"
#include "jwwgaibu/HostCodes.h"
#include "jwwgaibu/JwwGaibu.h"
#include "jwwgaibu/ReaderCommands.h"
#include "jwwgaibu/TableGrowth.h"
#include "myfunc/MyFunc.h"
#include "platform/FileSystem.h"
#include "platform/Memory.h"
#include "platform/TextCodec.h"

namespace {

/// CR, LF or NUL: a line ends there (the text, at a NUL). One comparison
/// passes over every printable character.
template <typename Char>
inline bool IsLineBreakOrNul(Char c) {
  return static_cast<std::make_unsigned_t<Char>>(c) <= u'\r' &&
         (c == '\r' || c == '\n' || c == '\0');
}

/// The first CR, LF or NUL of decoded text, or end.
const char16_t* FindLineBreakOrNul(const char16_t* p, const char16_t* end) {
  while (p < end && !IsLineBreakOrNul(*p)) ++p;
  return p;
}

/// The first CR, LF or NUL of the bytes from p, or end; ascii is cleared
/// when a byte before it lies above 0x7F. Eight bytes at a time: a word holds
/// a break when one of its bytes is below 0x0E, which shows in the high bit
/// of that byte of (word - 0x0E0E...) & ~word.
const char* FindLineBreakOrNul(const char* p, const char* end, bool& ascii) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ull;
  constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
  std::uint64_t any = 0;
  while (end - p >= 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, p, sizeof word);
    if (((word - kOnes * 0x0E) & ~word & kHighBits) != 0) break;
    any |= word;
    p += 8;
  }
  while (p < end && !IsLineBreakOrNul(*p)) {
    any |= static_cast<unsigned char>(*p);
    ++p;
  }
  ascii = (any & kHighBits) == 0;
  return p;
}

/// Hands every non-empty line of decoded text to parse. Lines end at CR LF,
/// a lone CR or a lone LF; the text ends at its first NUL.
template <typename Parse>
void ForEachTextLine(std::u16string_view text, Parse&& parse) {
  const char16_t* p = text.data();
  const char16_t* const end = p + text.size();
  while (p < end) {
    const char16_t* start = p;
    p = FindLineBreakOrNul(p, end);
    if (p != start) {
      parse(std::u16string_view(start, static_cast<std::size_t>(p - start)));
    }
    if (p == end || *p == u'\0') return;
    if (*p == u'\r' && p + 1 < end && p[1] == u'\n') ++p;
    ++p;
  }
}

/// Hands every non-empty line of the bytes (ANSI code page or UTF-8) to
/// parse, with whether all its bytes are ASCII. Lines end as in
/// ForEachTextLine; the bytes end at their first NUL. In both encodings the
/// bytes CR, LF and NUL stand for themselves only, never inside another
/// character, so a line's bytes decode to that line's text. False when a
/// NUL ended the bytes.
template <typename Parse>
bool ForEachByteLine(std::string_view bytes, Parse&& parse) {
  const char* p = bytes.data();
  const char* const end = p + bytes.size();
  while (p < end) {
    const char* start = p;
    bool ascii = true;
    p = FindLineBreakOrNul(p, end, ascii);
    if (p != start) {
      parse(std::string_view(start, static_cast<std::size_t>(p - start)),
            ascii);
    }
    if (p == end) break;
    if (*p == '\0') return false;
    if (*p == '\r' && p + 1 < end && p[1] == '\n') ++p;
    ++p;
  }
  return true;
}

/// The numbers of a line of exactly four plain decimals (ReadPlainDecimal)
/// with one blank between them, or false. Such a line cut into fields is
/// those four fields, which the rules take for a plain line.
template <std::size_t N>
bool ReadPlainNumbers(std::string_view line, double (&v)[N]) {
  std::size_t start = 0;
  for (std::size_t k = 0; k < N; ++k) {
    const std::size_t blank = k + 1 < N ? line.find(' ', start) : line.size();
    if (blank == std::string_view::npos ||
        !ReadPlainDecimal(line.substr(start, blank - start), v[k])) {
      return false;
    }
    start = blank + 1;
  }
  return true;
}

/// A file's bytes, read in pieces of whole lines through one buffer.
class FilePieces {
 public:
  /// Reads the first piece; false when the file cannot be read.
  bool Start(platform::FileReader& file) {
    // A file smaller than a piece is read whole by the first read, which
    // comes back short and so tells that the file has ended.
    if (buffer_.empty()) {
      buffer_.resize(file.Size() > 0 && file.Size() < jwwgaibu::kReadPiece
                         ? file.Size() + 1
                         : jwwgaibu::kReadPiece);
    }
    return Fill(file, 0);
  }
  /// The bytes of the first piece.
  std::string_view First() const { return {buffer_.data(), have_}; }
  /// True when the first piece holds the whole file.
  bool Whole() const { return have_ < buffer_.size(); }

  /// Hands every line of the file from byte `skip` of the first piece on to
  /// parse, as ForEachByteLine does, reading piece after piece. False when a
  /// read failed.
  template <typename Parse>
  bool ForEachLine(platform::FileReader& file, std::size_t skip,
                   Parse&& parse) {
    std::size_t begin = skip;
    for (;;) {
      const bool end = Whole();
      // A piece goes up to its last line break; the line after it is not
      // complete yet. CR LF cut in two is harmless: the LF alone starts an
      // empty line, which is skipped.
      std::size_t cut = have_;
      if (!end) {
        while (cut > begin && !IsLineBreakOrNul(buffer_[cut - 1])) --cut;
      }
      const std::string_view piece(buffer_.data() + begin, cut - begin);
      if (!ForEachByteLine(piece, parse) || end) return true;
      const std::size_t rest = have_ - cut;
      std::memmove(buffer_.data(), buffer_.data() + cut, rest);
      if (rest == buffer_.size()) buffer_.resize(2 * buffer_.size());
      if (!Fill(file, rest)) return false;
      begin = 0;
    }
  }

 private:
  /// Fills the buffer after its first `kept` bytes.
  bool Fill(platform::FileReader& file, std::size_t kept) {
    const std::int64_t got =
        file.Read(buffer_.data() + kept, buffer_.size() - kept);
    if (got < 0) return false;
    have_ = kept + static_cast<std::size_t>(got);
    return true;
  }

  std::string buffer_;
  std::size_t have_ = 0;  ///< bytes of the file in buffer_
};

/// What a line may become, told by its first two characters after leading
/// blanks and TABs: an upper bound of each entity table's growth, for
/// reserving the tables before the lines are read. A line the guess misses
/// (a control character inside its word, say) only costs its table a copy
/// as it grows.
struct TableBounds {
  std::size_t lines = 0;  ///< every line: EntNo and EntLine (a plain line)
  std::size_t ci = 0;     ///< circles and arcs
  std::size_t text = 0;   ///< texts and dimensions
  std::size_t pt = 0;     ///< points and marks
  std::size_t blocks = 0;
  std::size_t sl = 0;  ///< two-, three- and four-corner solids
  std::size_t sc = 0, se = 0, so = 0, sg = 0;

  template <typename Char>
  void Count(std::basic_string_view<Char> line) {
    ++lines;
    std::size_t i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (line.size() - i < 2) return;
    const Char a = line[i];
    const Char b = line[i + 1];
    if (a == 'c') {
      ++(b == 'i' ? ci : text);
    } else if (a == 'p' && b == 't') {
      ++pt;
    } else if (a == 'B' && b == 'L') {
      ++blocks;
    } else if (a == 's') {
      if (b == 'l') ++sl;
      if (b == 'c') ++sc;
      if (b == 'e') ++se;
      if (b == 'o') ++so;
      if (b == 'g') ++sg;
    }
  }
};

/// Room in a table for `more` entries beyond its count, whole blocks, so
/// that neither an append nor its block growth copies the table. A small
/// growth is left to the blocks.
template <typename T>
void Reserve(std::vector<T>& table, std::int32_t count, std::size_t more) {
  if (more < static_cast<std::size_t>(jwwgaibu::kTableBlock)) return;
  const std::size_t block = jwwgaibu::kTableBlock;
  const std::size_t need = static_cast<std::size_t>(std::max(count, 0)) + more;
  table.reserve((need + block - 1) / block * block);
  platform::AdviseIfLarge(table.data(), table.capacity() * sizeof(T));
}

/// Gives the tables of jg their room for the entities the lines may become:
/// a large file's tables get it at once, since a table that grew by copying
/// would touch its memory twice over. The block growth of the counted tables
/// is unchanged; room never filled costs no memory.
void ReserveTables(TJGdata& jg, const TableBounds& b) {
  if (b.lines < static_cast<std::size_t>(jwwgaibu::kTableBlock)) return;
  Reserve(jg.EntNo, jg.EntN, b.lines);
  Reserve(jg.EntLine, jg.EntLineN, b.lines);
  Reserve(jg.EntCirc, jg.EntCircN, b.ci);
  Reserve(jg.EntArc, jg.EntArcN, b.ci);
  Reserve(jg.EntText, jg.EntTextN, b.text);
  Reserve(jg.EntDim, jg.EntDimN, b.text);
  Reserve(jg.EntPnt, jg.EntPntN, b.pt);
  Reserve(jg.EntMark, jg.EntMarkN, b.pt);
  Reserve(jg.EntBlk, jg.EntBlkN, b.blocks);
  Reserve(jg.EntSld2, jg.EntSld2N, b.sl);
  Reserve(jg.EntSld3, jg.EntSld3N, b.sl);
  Reserve(jg.EntSld4, jg.EntSld4N, b.sl);
  Reserve(jg.EntSldC, jg.EntSldCN, b.sc);
  Reserve(jg.EntSldE, jg.EntSldEN, b.se);
  Reserve(jg.EntSldO, jg.EntSldON, b.so);
  Reserve(jg.EntSldG, jg.EntSldGN, b.sg);
}

}  // namespace

// ---------------------------------------------------------------------------
// Loading
// ---------------------------------------------------------------------------

bool TJGdata::OpenTempFile(const std::u16string& fn) {
  MojiCode = false;
  if (!ExistFile(fn)) return false;
  platform::FileReader file(fn);
  FilePieces pieces;
  if (!file.Ok() || !pieces.Start(file)) return false;
  std::size_t mark = 0;
  const platform::TextEncoding encoding =
      platform::DetectMark(pieces.First(), mark);
  MojiCode = encoding == platform::TextEncoding::Utf8;

  if (encoding == platform::TextEncoding::Utf16LE ||
      encoding == platform::TextEncoding::Utf16BE) {
    // Decoded whole, as its code units come in pairs of bytes.
    std::string bytes;
    if (pieces.Whole()) {
      bytes = pieces.First();
    } else if (!platform::ReadWholeFile(fn, bytes)) {
      return false;
    }
    bytes.erase(0, mark);
    std::u16string text = platform::DecodeUtf16(
        bytes, encoding == platform::TextEncoding::Utf16BE);
    std::string().swap(bytes);  // the decoded text stands for the bytes
    TableBounds bounds;
    ForEachTextLine(text, [&](std::u16string_view l) { bounds.Count(l); });
    ReserveTables(*this, bounds);
    std::u16string line;
    ForEachTextLine(text, [&](std::u16string_view l) {
      line.assign(l);
      ParseTempFile(line);
    });
    return true;
  }

  // A first pass counts the lines by what they may become, so that the
  // tables get their room at once; a file larger than a piece is then read
  // again (from the system's cache) for the second pass.
  const bool whole = pieces.Whole();
  TableBounds bounds;
  if (!pieces.ForEachLine(file, mark,
                          [&](std::string_view l, bool) { bounds.Count(l); })) {
    return false;
  }
  ReserveTables(*this, bounds);
  if (!whole && !(file.Rewind() && pieces.Start(file))) return false;
  // Lines of ASCII bytes, nearly all of a host's file, are read from the
  // bytes as they stand; a line with any other byte is decoded alone.
  std::u16string decoded;
  return pieces.ForEachLine(file, mark, [&](std::string_view line, bool ascii) {
    if (ascii) {
      ParseAsciiLine(line);
      return;
    }
    decoded =
        MojiCode ? platform::DecodeUtf8(line) : platform::DecodeAnsi(line);
    ParseTempFile(decoded);
  });
}

// ---------------------------------------------------------------------------
// One line
// ---------------------------------------------------------------------------

void TJGdata::ParseTempFile(const std::u16string& line) {
  ParseFields(fields_, jwwgaibu::CutFields(std::u16string_view(line), fields_));
}

void TJGdata::ParseAsciiLine(std::string_view line) {
  // Nearly every line of a large file is a plain line as the host writes
  // it, four plain decimals with one blank between: read at once, without
  // cutting the line into fields first. Any other line (other blanks, other
  // forms of numbers, other words) takes the fields and the rules.
  double v[4];
  if (ReadPlainNumbers(line, v)) {
    AddPlainLine(v[0], v[1], v[2], v[3]);
    return;
  }
  ParseFields(byteFields_, jwwgaibu::CutFields(line, byteFields_));
}

void TJGdata::AddPlainLine(double x1, double y1, double x2, double y2) {
  TJwwEntLine* e = &EntSunLine;
  if (w_DimFl) {
    GetCurAttr(e->att);
    e->CrvNo = 0;
  } else {
    e = &AddEntity(jwwgaibu::EntKind::Line, EntLine, EntLineN);
    e->CrvNo = w_CrvFl ? w_CrvNo : 0;
  }
  e->x1 = x1;
  e->y1 = y1;
  e->x2 = x2;
  e->y2 = y2;
  w_Attr = 0;
  w_IPNo = 0;
}

template <typename Char>
void TJGdata::ParseFields(const std::vector<std::basic_string<Char>>& fields,
                          std::size_t n) {
  if (fields[0].empty()) return;  // empty line, blanks only, a lone quote
  jwwgaibu::CommandReader<Char> cmd(*this, fields, n);
  // The file-name rule may match any word; every other word begins with a
  // letter or "#", so the first character picks the rules to try, in their
  // order. A line that no rule takes may still be a plain line.
  if (cmd.ReadFileName()) return;
  bool taken = false;
  switch (cmd.Word()[0]) {
    case 'h':
    case 'b':
      taken = cmd.ReadSetting();
      break;
    case 'l':
      taken = cmd.ReadLayerOrPen();
      break;
    case 'c':
      taken = cmd.ReadTextSetting() || cmd.ReadTextOrCircle();
      break;
    case 'p':
    case 'B':
      taken = cmd.ReadPointOrMark();
      break;
    case 'z':
    case 'm':
    case '#':
      taken = cmd.ReadSwitch();
      break;
    case 's':
      taken = cmd.ReadSolid();
      break;
    default:
      break;
  }
  if (!taken) cmd.ReadPlainLine();
}

// ---------------------------------------------------------------------------
// Shared with the entity store
// ---------------------------------------------------------------------------

void TJGdata::AddEntNo(std::int32_t kind, std::int32_t index) {
  TJwwEntNo& e = jwwgaibu::AppendEntry(EntNo, EntN);
  e.yn = kind;
  e.no = index;
}

void TJGdata::GetCurAttr(TJwwEntAttr& a) {
  a.IPNo = w_IPNo;
  a.LGrp = w_LGrp;
  a.Lay = w_Lay;
  a.Col = w_Col;
  a.Ltp = w_Ltp;
  a.Wid = w_Wid;
  a.Attr = w_Attr;
}

void TJGdata::GetCurTextStyle(TJwwEntText& t) {
  t.cc = w_Mbs;
  t.cn = w_Mjs;
  if (jwwgaibu::IsTextKind(t.cn)) {
    const TJwwMojisyu& kind = Mojisyu[static_cast<std::size_t>(t.cn)];
    t.mw = kind.W;
    t.mh = kind.H;
    t.md = kind.D;
    t.att.Col = kind.C;
  } else {
    t.mw = w_MjsW;
    t.mh = w_MjsH;
    t.md = w_MjsD;
    t.att.Col = w_MjsC;
  }
  t.fo = w_Font;
}

void TJGdata::CopyEntAttr(TJwwEntAttr& a1, const TJwwEntAttr& a2) { a1 = a2; }

void TJGdata::StopJwwGaibu() {
  t_MemN = 0;
  t_Mem.clear();
  dimTextLines_.clear();
  fileBegun_ = false;
}
