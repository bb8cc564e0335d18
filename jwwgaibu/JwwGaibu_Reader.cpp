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

#include "jwwgaibu/HostCodes.h"
#include "jwwgaibu/JwwGaibu.h"
#include "jwwgaibu/ReaderCommands.h"
#include "jwwgaibu/TableGrowth.h"
#include "myfunc/MyFunc.h"
#include "platform/FileSystem.h"
#include "platform/TextCodec.h"

namespace {

/// The reader decodes the file in blocks of about this many bytes (each
/// ending at a line break), so that a large file's decoded text is never held
/// whole beside its bytes.
constexpr std::size_t kDecodeBlock = 64 * 1024;

/// CR, LF or NUL: a line ends there (the text, at a NUL). One comparison
/// passes over every printable character.
template <typename Char>
inline bool IsLineBreakOrNul(Char c) {
  return static_cast<std::make_unsigned_t<Char>>(c) <= u'\r' &&
         (c == '\r' || c == '\n' || c == '\0');
}

/// The first CR, LF or NUL among ASCII bytes, or end; eight bytes at a time
/// (a word holds one when one of its bytes is below 0x0E, which a word of
/// ASCII bytes shows in the high bit of that byte).
const char* FindLineBreakOrNul(const char* p, const char* end) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ull;
  constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
  while (end - p >= 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, p, sizeof word);
    if (((word - kOnes * 0x0E) & ~word & kHighBits) != 0) break;
    p += 8;
  }
  while (p < end && !IsLineBreakOrNul(*p)) ++p;
  return p;
}

/// The first CR, LF or NUL of decoded text, or end.
const char16_t* FindLineBreakOrNul(const char16_t* p, const char16_t* end) {
  while (p < end && !IsLineBreakOrNul(*p)) ++p;
  return p;
}

/// True when every byte is ASCII; eight bytes at a time.
bool IsAscii(std::string_view bytes) {
  constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
  std::size_t i = 0;
  std::uint64_t any = 0;
  for (; i + 8 <= bytes.size(); i += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes.data() + i, sizeof word);
    any |= word;
  }
  for (; i < bytes.size(); ++i) any |= static_cast<unsigned char>(bytes[i]);
  return (any & kHighBits) == 0;
}

/// Hands every non-empty line of text to parse, in the one line buffer
/// (ASCII bytes widened one to one). Lines end at CR LF, a lone CR or a lone
/// LF; the text ends at its first NUL. False once the NUL is reached.
template <typename Char, typename Parse>
bool ForEachLine(std::basic_string_view<Char> text, std::u16string& line,
                 Parse&& parse) {
  const Char* p = text.data();
  const Char* const end = p + text.size();
  while (p < end) {
    const Char* start = p;
    p = FindLineBreakOrNul(p, end);
    if (p != start) {
      line.resize(static_cast<std::size_t>(p - start));
      std::copy(start, p, line.begin());
      parse(line);
    }
    if (p == end) break;
    if (*p == Char{'\0'}) return false;
    if (*p == Char{'\r'} && p + 1 < end && p[1] == Char{'\n'}) ++p;
    ++p;
  }
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// Loading
// ---------------------------------------------------------------------------

void TJGdata::ReserveForLines(std::string_view bytes) {
  // A large pick is lines and arcs, one entity per line of the file: room
  // for as many as the file has lines lets those tables fill without being
  // copied as they grow (a copy touches the memory twice over). The block
  // growth of the counted tables is unchanged; room never filled costs no
  // memory.
  auto lines =
      static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
  if (lines == 0) {
    lines =
        static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\r'));
  }
  if (lines < static_cast<std::size_t>(jwwgaibu::kTableBlock)) return;
  const auto room = [lines](std::int32_t count) {
    return static_cast<std::size_t>(std::max(count, 0)) + lines;
  };
  EntNo.reserve(room(EntN));
  EntLine.reserve(room(EntLineN));
  EntArc.reserve(room(EntArcN));
}

bool TJGdata::OpenTempFile(const std::u16string& fn) {
  MojiCode = false;
  if (!ExistFile(fn)) return false;
  std::string bytes;
  if (!platform::ReadWholeFile(fn, bytes)) return false;
  std::size_t mark = 0;
  const platform::TextEncoding encoding = platform::DetectMark(bytes, mark);
  MojiCode = encoding == platform::TextEncoding::Utf8;
  const std::string_view body = std::string_view(bytes).substr(mark);
  ReserveForLines(body);

  std::u16string line;
  const auto parse = [this](const std::u16string& l) { ParseTempFile(l); };
  if (encoding == platform::TextEncoding::Utf16LE ||
      encoding == platform::TextEncoding::Utf16BE) {
    ForEachLine<char16_t>(
        platform::DecodeUtf16(body,
                              encoding == platform::TextEncoding::Utf16BE),
        line, parse);
    return true;
  }
  // In the ANSI code page and in UTF-8 the bytes CR, LF and NUL stand for
  // themselves only, never inside another character, and the decoders start
  // afresh after them; so the text is decoded a block of whole lines at a
  // time, each block ending before a line break, and the decoded text of a
  // large file is never held whole.
  std::size_t pos = 0;
  while (pos < body.size()) {
    std::size_t stop = std::min(body.size(), pos + kDecodeBlock);
    while (stop < body.size() && !IsLineBreakOrNul(body[stop])) ++stop;
    if (stop < body.size() && stop - 1 > pos && body[stop] == '\n' &&
        body[stop - 1] == '\r') {
      --stop;  // the block ends before the whole CR LF
    }
    const std::string_view block = body.substr(pos, stop - pos);
    bool more = true;
    if (IsAscii(block)) {
      // Both decoders give each ASCII byte as the same code unit: the lines
      // are cut from the bytes and widened one at a time.
      more = ForEachLine<char>(block, line, parse);
    } else {
      more = ForEachLine<char16_t>(encoding == platform::TextEncoding::Utf8
                                       ? platform::DecodeUtf8(block)
                                       : platform::DecodeAnsi(block),
                                   line, parse);
    }
    if (!more) break;
    pos = stop;
  }
  return true;
}

// ---------------------------------------------------------------------------
// One line
// ---------------------------------------------------------------------------

void TJGdata::ParseTempFile(const std::u16string& line) {
  const std::size_t n = jwwgaibu::CutFields(line, fields_);
  if (fields_[0].empty()) return;  // empty line, blanks only, a lone quote
  jwwgaibu::CommandReader cmd(*this, n);
  // The file-name rule may match any word; every other word begins with a
  // letter or "#", so the first character picks the rules to try, in their
  // order. A line that no rule takes may still be a plain line.
  if (cmd.ReadFileName()) return;
  bool taken = false;
  switch (cmd.Word()[0]) {
    case u'h':
    case u'b':
      taken = cmd.ReadSetting();
      break;
    case u'l':
      taken = cmd.ReadLayerOrPen();
      break;
    case u'c':
      taken = cmd.ReadTextSetting() || cmd.ReadTextOrCircle();
      break;
    case u'p':
    case u'B':
      taken = cmd.ReadPointOrMark();
      break;
    case u'z':
    case u'm':
    case u'#':
      taken = cmd.ReadSwitch();
      break;
    case u's':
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
}
