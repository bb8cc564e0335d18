// Reading the interchange file JWC_TEMP.TXT: decoding, cutting lines into
// fields, and the command table that turns each line into settings, indicated
// points and entities.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

#include "jwwgaibu/JwwGaibu.h"
#include "jwwgaibu/TableGrowth.h"
#include "myfunc/MyFunc.h"
#include "platform/FileSystem.h"
#include "platform/TextCodec.h"

namespace {

using namespace std::string_view_literals;

/// A line holds at most this many fields; the fields after them are dropped
/// (there is no place for them in the data model).
constexpr std::size_t kMaxFields = 400;

/// The reader decodes the file in blocks of about this many bytes (each
/// ending at a line break), so that a large file's decoded text is never held
/// whole beside its bytes.
constexpr std::size_t kDecodeBlock = 64 * 1024;

/// "hrgb" fills at most RGB[1..356]; further values are ignored.
constexpr std::size_t kMaxRgb = 356;

/// Two corners of a solid coincide when their x values and their y values
/// each differ by at most this (inclusive).
constexpr double kSolidCornerTol = 1e-12;

constexpr char16_t kBlank = u' ';
constexpr char16_t kTab = u'\t';
constexpr char16_t kQuote = u'"';
constexpr char16_t kEquals = u'=';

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

/// Characters that are neither separators nor switches while splitting:
/// everything at or above U+0020 but the blank, the double quote and the
/// equals sign (full-width forms, kana, kanji, surrogates included).
inline bool IsPlainSplitting(char16_t c) {
  // Below U+0040 a bit mask of the plain characters (digits, signs, the
  // decimal point) decides in one step.
  constexpr std::uint64_t kPlainBelow40 = [] {
    std::uint64_t mask = 0;
    for (char16_t k = kBlank + 1; k < 0x40; ++k) {
      if (k != kQuote && k != kEquals) mask |= std::uint64_t{1} << k;
    }
    return mask;
  }();
  return c >= 0x40 || ((kPlainBelow40 >> c) & 1u) != 0;
}

/// Cuts one line into fields, reusing the strings of fields (their capacity
/// survives from line to line). Returns N, the number of fields; only
/// fields[0] to fields[N - 1] belong to this line.
///
/// Splitting is on at the start: a blank or TAB ends a non-empty field, a
/// double quote switches splitting off and is dropped, an equals sign is kept
/// and switches splitting off. With splitting off the rest of the line goes
/// into the current field. TAB with splitting off and every other control
/// character are dropped.
std::size_t CutFields(std::u16string_view line,
                      std::vector<std::u16string>& fields) {
  if (fields.empty()) fields.emplace_back();
  fields[0].clear();
  std::size_t cur = 0;
  const char16_t* p = line.data();
  const char16_t* const end = p + line.size();
  // Splitting mode on.
  while (p < end) {
    const char16_t* run = p;
    while (p < end && IsPlainSplitting(*p)) ++p;
    if (p != run) fields[cur].append(run, static_cast<std::size_t>(p - run));
    if (p == end) return cur + 1;
    const char16_t c = *p++;
    if (c == kBlank || c == kTab) {
      if (fields[cur].empty()) continue;
      if (cur + 1 == kMaxFields) return kMaxFields;  // the rest is dropped
      ++cur;
      if (cur == fields.size()) {
        fields.emplace_back();
      } else {
        fields[cur].clear();
      }
    } else if (c == kQuote) {
      break;
    } else if (c == kEquals) {
      fields[cur].push_back(c);
      break;
    }
    // any other control character is dropped
  }
  // Splitting mode off, to the end of the line.
  std::u16string& field = fields[cur];
  while (p < end) {
    const char16_t* run = p;
    while (p < end && *p >= kBlank) ++p;
    if (p != run) field.append(run, static_cast<std::size_t>(p - run));
    if (p < end) ++p;  // a control character, TAB included
  }
  return cur + 1;
}

/// Field 0 without its first k code units.
std::u16string_view RestAfter(std::u16string_view s, std::size_t k) {
  return k < s.size() ? s.substr(k) : std::u16string_view{};
}

bool Coincide(double ax, double ay, double bx, double by) {
  return std::abs(ax - bx) <= kSolidCornerTol &&
         std::abs(ay - by) <= kSolidCornerTol;
}

/// The text commands in the order of their code (TJwwEntText::no).
constexpr std::array<std::u16string_view, 10> kTextWords = {
    u"ch", u"cv", u"cs", u"cr", u"co", u"cp", u"ct", u"ck", u"cz", u"c2"};

/// Code of a text command word, -1 for any other word.
int TextCode(std::u16string_view w) {
  for (std::size_t i = 0; i < kTextWords.size(); ++i) {
    if (w == kTextWords[i]) return static_cast<int>(i);
  }
  return -1;
}

/// Entry i of a fixed-length host table, or nullptr when i lies outside it
/// (the entity store may set layer groups and layers outside 0..15).
template <typename T>
T* EntryAt(std::vector<T>& table, std::int64_t i) {
  if (i < 0 || i >= static_cast<std::int64_t>(table.size())) return nullptr;
  return &table[static_cast<std::size_t>(i)];
}

/// The corners a solid keeps after corners that coincide are dropped.
/// xy holds x1, y1, x2, y2, ... of `count` corners (2 to 4); keep receives the
/// 0-based numbers of the corners kept, in order. Returns how many.
int ReduceSolid(const double* xy, int count, int keep[4]) {
  auto same = [xy](int a, int b) {
    return Coincide(xy[2 * a], xy[2 * a + 1], xy[2 * b], xy[2 * b + 1]);
  };
  auto set = [keep](int n, int a, int b, int c = 0, int d = 0) {
    keep[0] = a, keep[1] = b, keep[2] = c, keep[3] = d;
    return n;
  };
  if (count == 2) return set(2, 0, 1);
  if (count == 3) {
    if (same(0, 1)) return set(2, 0, 2);
    if (same(1, 2)) return set(2, 0, 1);
    return set(3, 0, 1, 2);
  }
  if (same(1, 0) && same(2, 0)) return set(2, 0, 3);
  if (same(2, 1) && same(3, 1)) return set(2, 0, 1);
  if (same(1, 0) && same(3, 2)) return set(2, 0, 2);
  if (same(3, 0) || same(3, 1) || same(3, 2)) return set(3, 0, 1, 2);
  if (same(2, 0) || same(2, 1)) return set(3, 0, 1, 3);
  if (same(1, 0)) return set(3, 0, 2, 3);
  return set(4, 0, 1, 2, 3);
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

  // Lines end at CR LF, a lone CR or a lone LF; the text ends at its first
  // NUL. One line buffer serves every line. False once the NUL is reached.
  std::u16string line;
  auto parseLines = [this, &line](std::u16string_view text) {
    const char16_t* p = text.data();
    const char16_t* const end = p + text.size();
    while (p < end) {
      const char16_t* start = p;
      while (p < end && !IsLineBreakOrNul(*p)) ++p;
      if (p != start) {
        line.assign(start, static_cast<std::size_t>(p - start));
        ParseTempFile(line);
      }
      if (p == end) break;
      if (*p == u'\0') return false;
      if (*p == u'\r' && p + 1 < end && p[1] == u'\n') ++p;
      ++p;
    }
    return true;
  };

  // The same for ASCII bytes, each line widened into the line buffer.
  auto parseAsciiLines = [this, &line](std::string_view bytes) {
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    while (p < end) {
      const char* start = p;
      p = FindLineBreakOrNul(p, end);
      if (p != start) {
        line.resize(static_cast<std::size_t>(p - start));
        std::copy(start, p, line.begin());
        ParseTempFile(line);
      }
      if (p == end) break;
      if (*p == '\0') return false;
      if (*p == '\r' && p + 1 < end && p[1] == '\n') ++p;
      ++p;
    }
    return true;
  };

  if (encoding == platform::TextEncoding::Utf16LE ||
      encoding == platform::TextEncoding::Utf16BE) {
    parseLines(platform::DecodeUtf16(
        body, encoding == platform::TextEncoding::Utf16BE));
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
      more = parseAsciiLines(block);
    } else {
      more = parseLines(encoding == platform::TextEncoding::Utf8
                            ? platform::DecodeUtf8(block)
                            : platform::DecodeAnsi(block));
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
  const std::size_t n = CutFields(line, fields_);
  const std::u16string_view f0 = fields_[0];
  if (f0.empty()) return;  // empty line, blanks only, a lone quote
  auto R = [this](std::size_t k) { return ValReal(fields_[k]); };
  auto I = [this](std::size_t k) { return ValInt(fields_[k]); };

  // Storing an entity: the order table, the kind's own table, the attributes
  // in force. The caller fills the rest and then calls `done`.
  auto store = [this](std::int32_t kind, auto& table,
                      std::int32_t& count) -> auto& {
    AddEntNo(kind, count);
    auto& e = jwwgaibu::AppendEntry(table, count);
    GetCurAttr(e.att);
    return e;
  };
  // The one-entity values are used up; every entity but a line also ends the
  // open curve and the dimension.
  auto done = [this](bool endsCurve) {
    w_Attr = 0;
    w_IPNo = 0;
    if (endsCurve) {
      w_CrvFl = false;
      w_DimFl = false;
    }
  };
  // Size, colour, position, font and text of a text or dimension text.
  auto fillText = [this, &R](TJwwEntText& t, std::int32_t no) {
    t.no = no;
    t.cc = w_Mbs;
    t.cn = w_Mjs;
    if (t.cn >= 1 && t.cn <= 10) {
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
    t.x1 = R(1);
    t.y1 = R(2);
    t.x2 = R(3);
    t.y2 = R(4);
    t.fo = w_Font;
    t.st = fields_[5];
  };
  // "lgn" and "lyn": the rest of field 0, then every further field after one
  // blank.
  auto joinName = [&]() {
    std::u16string name(RestAfter(f0, 3));
    for (std::size_t k = 1; k < n; ++k) {
      name.push_back(kBlank);
      name += fields_[k];
    }
    return name;
  };
  // The first value of a setting in the file becomes the host's current one.
  auto first = [](bool& flag, std::int32_t& cur, std::int32_t v) {
    if (flag) {
      cur = v;
      flag = false;
    }
  };

  // Rule 1 may match any word; every other word begins with a letter or "#",
  // so the first character picks the rules to try, in their order.
  if (f0.find(u"file="sv) != std::u16string_view::npos) {
    ZumenFile = TextFrom(f0, 5);
    return;
  }
  switch (f0[0]) {
    case u'h':
      if (f0 == u"hk"sv && n >= 2) {
        Jikukaku = R(1);
        return;
      }
      if (f0 == u"hs"sv && n >= 17) {
        for (std::size_t k = 0; k < LGrpScale.size(); ++k) {
          LGrpScale[k] = R(k + 1);
        }
        return;
      }
      if (f0 == u"hzs"sv && n >= 3) {
        ZumenXsize = R(1);
        ZumenYsize = R(2);
        return;
      }
      if (n >= 11) {
        if (f0 == u"hcw"sv) {
          for (std::size_t k = 1; k <= 10; ++k) Mojisyu[k].W = R(k);
          return;
        }
        if (f0 == u"hch"sv) {
          for (std::size_t k = 1; k <= 10; ++k) Mojisyu[k].H = R(k);
          return;
        }
        if (f0 == u"hcd"sv) {
          for (std::size_t k = 1; k <= 10; ++k) Mojisyu[k].D = R(k);
          return;
        }
        if (f0 == u"hcc"sv) {
          for (std::size_t k = 1; k <= 10; ++k) Mojisyu[k].C = I(k);
          return;
        }
      }
      if (f0 == u"hn"sv && n >= 5) {
        AreaX1 = R(1);
        AreaY1 = R(2);
        AreaX2 = R(3);
        AreaY2 = R(4);
        return;
      }
      if (f0 == u"hrgb"sv && n >= 9) {
        for (std::size_t k = 1; k < n && k <= kMaxRgb; ++k) RGB[k] = I(k);
        return;
      }
      if (f0.starts_with(u"hp"sv) && n >= 3) {
        // "hp" number, optionally followed by how the point was indicated.
        std::u16string s = TextFrom(f0, 2);
        std::int32_t sta = 0;
        constexpr std::array<std::u16string_view, 4> kHow = {u"-", u"ln", u"ci",
                                                             u"ch"};
        for (std::size_t i = 0; i < kHow.size(); ++i) {
          const std::size_t p = f0.find(kHow[i]);
          if (p == std::u16string_view::npos) continue;
          s = TextMid(f0, 2, static_cast<std::int32_t>(p) - 2);
          sta = static_cast<std::int32_t>(i) + 1;
        }
        const std::int32_t no = ValInt(s);
        if (no >= 1 && no <= 99) {
          if (TJwwIndPoint* ip = EntryAt(IPoints, no)) {
            *ip = TJwwIndPoint{true, R(1), R(2), sta};
            ++IPointN;
          }
        }
        return;
      }
      if (f0.starts_with(u"hhp"sv)) {
        std::int32_t c = TextLen(f0);
        for (std::u16string_view how : {u"ln"sv, u"ci"sv, u"ch"sv}) {
          const std::size_t p = f0.find(how);
          if (p != std::u16string_view::npos && p >= 3) {
            c = static_cast<std::int32_t>(p) - 3;
          }
        }
        w_IPNo = ValInt(TextMid(f0, 3, c));
        return;
      }
      break;

    case u'b':
      if (f0 == u"bz"sv) {
        Zusun = true;
        return;
      }
      break;

    case u'l':
      if (f0.starts_with(u"lgn"sv)) {
        if (std::u16string* name = EntryAt(LGrpName, w_LGrp)) {
          *name = joinName();
        }
        return;
      }
      if (f0.starts_with(u"lyn"sv)) {
        if (std::u16string* name =
                EntryAt(LayName, std::int64_t{w_LGrp} * 16 + w_Lay)) {
          *name = joinName();
        }
        return;
      }
      if (f0.starts_with(u"lg"sv) || f0.starts_with(u"ly"sv)) {
        // One hexadecimal digit after the word; anything else is 0.
        const char16_t hex[2] = {u'$', f0.size() > 2 ? f0[2] : u'\0'};
        std::int32_t g =
            ValInt(std::u16string_view(hex, f0.size() > 2 ? 2 : 1));
        if (g < 0 || g > 15) g = 0;
        std::int32_t* stat = nullptr;
        if (f0[1] == u'g') {
          first(w_FlgLGrp, CurLGrp, g);
          w_LGrp = g;
          stat = EntryAt(LGrpStat, w_LGrp);
        } else {
          first(w_FlgLay, CurLay, g);
          w_Lay = g;
          stat = EntryAt(LayStat, std::int64_t{w_LGrp} * 16 + w_Lay);
        }
        if (n >= 2 && stat != nullptr) *stat = I(1);
        w_CrvFl = false;
        return;
      }
      if (f0.starts_with(u"lc"sv)) {
        const std::int32_t c = ValInt(RestAfter(f0, 2));
        first(w_FlgCol, CurCol, c);
        w_Col = c;
        // Colour 10 carries the RGB value of solids as its second field.
        if (c == 10 && n >= 2) w_SlCol = I(1);
        w_CrvFl = false;
        return;
      }
      if (f0.starts_with(u"lt"sv)) {
        const std::int32_t t = ValInt(RestAfter(f0, 2));
        first(w_FlgLtp, CurLtp, t);
        w_Ltp = t;
        w_CrvFl = false;
        return;
      }
      if (f0.starts_with(u"lw"sv)) {
        const std::int32_t w = ValInt(RestAfter(f0, 2));
        first(w_FlgWid, CurWid, w);
        w_Wid = w;
        w_CrvFl = false;
        WidF = true;
        return;
      }
      break;

    case u'c':
      if (f0.starts_with(u"cn$"sv)) {
        std::u16string f = TextFrom(f0, 3);
        if (CurFont.empty()) CurFont = f;
        w_Font = std::move(f);
        w_CrvFl = false;
        return;
      }
      if (f0.starts_with(u"cn"sv)) {
        const std::int32_t m = ValInt(RestAfter(f0, 2));
        const bool freeSize = m == 0 && n >= 5;
        if (w_FlgMjs) {
          CurMjs = m;
          if (freeSize) {
            CurMjsW = R(1);
            CurMjsH = R(2);
            CurMjsD = R(3);
            CurMjsC = I(4);
          }
          w_FlgMjs = false;
        }
        w_Mjs = m;
        if (freeSize) {
          w_MjsW = R(1);
          w_MjsH = R(2);
          w_MjsD = R(3);
          w_MjsC = I(4);
        }
        w_CrvFl = false;
        return;
      }
      if (f0.starts_with(u"cc"sv)) {
        std::int32_t b = ValInt(f0.substr(2, 1));
        if (b < 0 || b > 8) b = 0;
        w_Mbs = b;
        w_CrvFl = false;
        return;
      }
      if (f0 == u"ci"sv && n == 4) {
        auto& e = store(2, EntCirc, EntCircN);
        e.cx = R(1);
        e.cy = R(2);
        e.cr = R(3);
        done(true);
        return;
      }
      if (f0 == u"ci"sv && n >= 8) {
        auto& e = store(3, EntArc, EntArcN);
        e.cx = R(1);
        e.cy = R(2);
        e.cr = R(3);
        e.sa = R(4);
        e.ea = R(5);
        e.he = R(6);
        e.ka = R(7);
        done(true);
        return;
      }
      if (n >= 6) {
        const int code = TextCode(f0);
        if (code < 0) break;
        if (w_DimFl && code == 2) {
          // "cs" while a dimension is open: the dimension, from the pending
          // dimension line and this text.
          auto& e = store(7, EntDim, EntDimN);
          e.lin = EntSunLine;
          e.lin.CrvNo = 0;
          GetCurAttr(e.txt.att);
          fillText(e.txt, 2);
        } else {
          fillText(store(4, EntText, EntTextN), code);
        }
        done(true);
        return;
      }
      break;

    case u'z':
      if (f0.size() == 2 && f0[1] >= u'1' && f0[1] <= u'5') {
        w_Attr |= 1 << (f0[1] - u'1');
        return;
      }
      break;

    case u'p':
      if (f0.starts_with(u"pn"sv)) {
        w_PtCol = ValInt(RestAfter(f0, 2));
        w_CrvFl = false;
        return;
      }
      if (f0 == u"pl"sv) {
        ++w_CrvNo;
        w_CrvFl = true;
        w_DimFl = false;
        return;
      }
      if (f0 == u"pt"sv && n == 3) {
        auto& e = store(5, EntPnt, EntPntN);
        e.px = R(1);
        e.py = R(2);
        e.att.Col = w_PtCol;
        done(true);
        return;
      }
      if (f0 == u"pt"sv && n >= 6) {
        auto& e = store(6, EntMark, EntMarkN);
        e.px = R(1);
        e.py = R(2);
        e.att.Col = w_PtCol;
        e.bai = R(3);
        e.ang = R(4);
        e.cod = I(5);
        done(true);
        return;
      }
      break;

    case u'm':
      if (f0 == u"msg"sv) {
        w_DimFl = true;
        w_CrvFl = false;
        return;
      }
      break;

    case u'#':
      if (f0 == u"#"sv) {
        w_CrvFl = false;
        w_DimFl = false;
        return;
      }
      break;

    case u'B':
      if (f0 == u"BL"sv && n >= 4) {
        auto& e = store(8, EntBlk, EntBlkN);
        e.px = R(1);
        e.py = R(2);
        e.nam = fields_[3];
        done(true);
        return;
      }
      break;

    case u's':
      if (f0 == u"sl"sv && (n == 5 || n == 7 || n >= 9)) {
        const int corners = n >= 9 ? 4 : (n == 7 ? 3 : 2);
        double xy[8] = {};
        for (int k = 0; k < 2 * corners; ++k) {
          xy[k] = R(static_cast<std::size_t>(k) + 1);
        }
        int keep[4] = {};
        const int kept = ReduceSolid(xy, corners, keep);
        auto x = [&](int i) { return xy[2 * keep[i]]; };
        auto y = [&](int i) { return xy[2 * keep[i] + 1]; };
        if (kept == 2) {
          auto& e = store(9, EntSld2, EntSld2N);
          e.Color = w_SlCol;
          e.x1 = x(0), e.y1 = y(0), e.x2 = x(1), e.y2 = y(1);
        } else if (kept == 3) {
          auto& e = store(10, EntSld3, EntSld3N);
          e.Color = w_SlCol;
          e.x1 = x(0), e.y1 = y(0), e.x2 = x(1), e.y2 = y(1);
          e.x3 = x(2), e.y3 = y(2);
        } else {
          auto& e = store(11, EntSld4, EntSld4N);
          e.Color = w_SlCol;
          e.x1 = x(0), e.y1 = y(0), e.x2 = x(1), e.y2 = y(1);
          e.x3 = x(2), e.y3 = y(2), e.x4 = x(3), e.y4 = y(3);
        }
        done(true);
        return;
      }
      if (n >= 9) {
        // Circular solids: values carried in the order of the command.
        auto fillRound = [&](auto& e) {
          e.Color = w_SlCol;
          e.cx = R(1);
          e.cy = R(2);
          e.cr = R(3);
          e.he = R(4);
          e.ka = R(5);
          e.sa = R(6);
          e.da = R(7);
        };
        if (f0 == u"sc"sv || f0 == u"se"sv) {
          auto& e = f0[1] == u'c' ? store(12, EntSldC, EntSldCN)
                                  : store(13, EntSldE, EntSldEN);
          fillRound(e);
          e.fl = I(8);
          done(true);
          return;
        }
        if (f0 == u"so"sv || f0 == u"sg"sv) {
          auto& e = f0[1] == u'o' ? store(14, EntSldO, EntSldON)
                                  : store(15, EntSldG, EntSldGN);
          fillRound(e);
          e.ri = R(8);
          done(true);
          return;
        }
      }
      break;

    default:
      break;
  }

  // Any line of four fields that no rule took: a line, or the pending
  // dimension line while a dimension is open. Field 0 is a number too.
  if (n != 4) return;
  if (w_DimFl) {
    GetCurAttr(EntSunLine.att);
    EntSunLine.CrvNo = 0;
    EntSunLine.x1 = R(0);
    EntSunLine.y1 = R(1);
    EntSunLine.x2 = R(2);
    EntSunLine.y2 = R(3);
  } else {
    auto& e = store(1, EntLine, EntLineN);
    e.CrvNo = w_CrvFl ? w_CrvNo : 0;
    e.x1 = R(0);
    e.y1 = R(1);
    e.x2 = R(2);
    e.y2 = R(3);
  }
  done(false);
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

void TJGdata::CopyEntAttr(TJwwEntAttr& a1, const TJwwEntAttr& a2) { a1 = a2; }

void TJGdata::StopJwwGaibu() {
  t_MemN = 0;
  t_Mem.clear();
  dimTextLines_.clear();
}
