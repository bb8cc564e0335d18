// The command rules of the interchange file: one line's fields turned into
// settings, layer and pen state, indicated points and entities, family by
// family in the order the rules are tried.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "jwwgaibu/EntityTables.h"
#include "jwwgaibu/HostCodes.h"
#include "jwwgaibu/JwwGaibu.h"
#include "jwwgaibu/ReaderCommands.h"
#include "myfunc/MyFunc.h"

namespace jwwgaibu {

namespace {

using namespace std::string_view_literals;

/// A line holds at most this many fields; the fields after them are dropped
/// (there is no place for them in the data model).
constexpr std::size_t kMaxLineFields = 400;

/// Two corners of a solid read from the file coincide when their x values
/// and their y values each differ by at most this (inclusive).
constexpr double kSolidCornerTol = 1e-12;

constexpr char16_t kBlank = u' ';
constexpr char16_t kTab = u'\t';
constexpr char16_t kQuote = u'"';
constexpr char16_t kEquals = u'=';

/// The code unit c as an unsigned value: a byte of the byte path is never
/// negative.
template <typename Char>
constexpr std::uint32_t Unit(Char c) {
  return static_cast<std::make_unsigned_t<Char>>(c);
}

/// Characters that are neither separators nor switches while splitting:
/// everything at or above U+0020 but the blank, the double quote and the
/// equals sign (full-width forms, kana, kanji, surrogates included).
template <typename Char>
inline bool IsPlainSplitting(Char c) {
  // Below U+0040 a bit mask of the plain characters (digits, signs, the
  // decimal point) decides in one step.
  constexpr std::uint64_t kPlainBelow40 = [] {
    std::uint64_t mask = 0;
    for (char16_t k = kBlank + 1; k < 0x40; ++k) {
      if (k != kQuote && k != kEquals) mask |= std::uint64_t{1} << k;
    }
    return mask;
  }();
  const std::uint32_t u = Unit(c);
  return u >= 0x40 || ((kPlainBelow40 >> u) & 1u) != 0;
}

/// Field 0 without its first k code units.
template <typename Char>
std::basic_string_view<Char> RestAfter(std::basic_string_view<Char> s,
                                       std::size_t k) {
  return k < s.size() ? s.substr(k) : std::basic_string_view<Char>{};
}

/// At most n code units of s from position k: TextMid on a field.
template <typename Char>
std::basic_string_view<Char> Mid(std::basic_string_view<Char> s, std::int32_t k,
                                 std::int32_t n) {
  const std::size_t start = k < 0 ? 0 : static_cast<std::size_t>(k);
  if (n <= 0 || start >= s.size()) return {};
  return s.substr(start, static_cast<std::size_t>(n));
}

/// A field as a text of the data model: the code units as they are, the
/// bytes of the byte path (ASCII) one to one.
template <typename Char>
std::u16string Text(std::basic_string_view<Char> s) {
  return std::u16string(s.begin(), s.end());
}

/// Words of the rules are ASCII; a field is compared with one code unit by
/// code unit, whichever form it has.
template <typename Char>
bool Is(std::basic_string_view<Char> s, std::u16string_view word) {
  return s.size() == word.size() &&
         std::equal(word.begin(), word.end(), s.begin(),
                    [](char16_t w, Char c) { return w == Unit(c); });
}

template <typename Char>
bool StartsWith(std::basic_string_view<Char> s, std::u16string_view word) {
  return s.size() >= word.size() && Is(s.substr(0, word.size()), word);
}

/// Position of the first occurrence of word in s, or npos.
template <typename Char>
std::size_t Find(std::basic_string_view<Char> s, std::u16string_view word) {
  if (word.size() > s.size()) return std::u16string_view::npos;
  for (std::size_t i = 0; i + word.size() <= s.size(); ++i) {
    if (Is(s.substr(i, word.size()), word)) return i;
  }
  return std::u16string_view::npos;
}

/// Both coordinate differences of two solid corners at most kSolidCornerTol.
bool SameSolidCorner(double ax, double ay, double bx, double by) {
  return std::abs(ax - bx) <= kSolidCornerTol &&
         std::abs(ay - by) <= kSolidCornerTol;
}

/// Code of a text command word, -1 for any other word.
template <typename Char>
int TextCode(std::basic_string_view<Char> w) {
  for (std::size_t i = 0; i < kTextWords.size(); ++i) {
    if (Is(w, kTextWords[i])) return static_cast<int>(i);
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

/// Index of a layer in LayStat and LayName.
std::int64_t LayerIndex(std::int32_t lgrp, std::int32_t lay) {
  return std::int64_t{lgrp} * kLayersPerGroup + lay;
}

/// The first value of a setting in the file becomes the host's current one.
void TakeFirst(bool& flag, std::int32_t& cur, std::int32_t v) {
  if (flag) {
    cur = v;
    flag = false;
  }
}

/// The corners a solid read from the file keeps after corners that coincide
/// are dropped. xy holds x1, y1, x2, y2, ... of `count` corners (2 to 4);
/// keep receives the 0-based numbers of the corners kept, in order. Returns
/// how many.
int ReduceSolid(const double* xy, int count, int keep[4]) {
  auto same = [xy](int a, int b) {
    return SameSolidCorner(xy[2 * a], xy[2 * a + 1], xy[2 * b], xy[2 * b + 1]);
  };
  auto set = [keep](int kept, int a, int b, int c = 0, int d = 0) {
    keep[0] = a, keep[1] = b, keep[2] = c, keep[3] = d;
    return kept;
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

template <typename Char>
std::size_t CutFields(std::basic_string_view<Char> line,
                      std::vector<std::basic_string<Char>>& fields) {
  if (fields.empty()) fields.emplace_back();
  fields[0].clear();
  std::size_t cur = 0;
  const Char* p = line.data();
  const Char* const end = p + line.size();
  // Splitting mode on.
  while (p < end) {
    const Char* run = p;
    while (p < end && IsPlainSplitting(*p)) ++p;
    if (p != run) fields[cur].append(run, static_cast<std::size_t>(p - run));
    if (p == end) return cur + 1;
    const char16_t c = static_cast<char16_t>(Unit(*p++));
    if (c == kBlank || c == kTab) {
      if (fields[cur].empty()) continue;
      if (cur + 1 == kMaxLineFields) return kMaxLineFields;  // rest dropped
      ++cur;
      if (cur == fields.size()) {
        fields.emplace_back();
      } else {
        fields[cur].clear();
      }
    } else if (c == kQuote) {
      break;
    } else if (c == kEquals) {
      fields[cur].push_back(static_cast<Char>(c));
      break;
    }
    // any other control character is dropped
  }
  // Splitting mode off, to the end of the line.
  std::basic_string<Char>& field = fields[cur];
  while (p < end) {
    const Char* run = p;
    while (p < end && Unit(*p) >= kBlank) ++p;
    if (p != run) field.append(run, static_cast<std::size_t>(p - run));
    if (p < end) ++p;  // a control character, TAB included
  }
  return cur + 1;
}

template std::size_t CutFields(std::u16string_view,
                               std::vector<std::u16string>&);
template std::size_t CutFields(std::string_view, std::vector<std::string>&);

// ---- Helpers of the rules ---------------------------------------------------

template <typename Char>
double CommandReader<Char>::R(std::size_t k) const {
  return ValReal(View(fields_[k]));
}

template <typename Char>
std::int32_t CommandReader<Char>::I(std::size_t k) const {
  return ValInt(View(fields_[k]));
}

template <typename Char>
template <typename T>
T& CommandReader<Char>::Store(EntKind kind, std::vector<T>& table,
                              std::int32_t& count) {
  return jg_.AddEntity(kind, table, count);
}

template <typename Char>
void CommandReader<Char>::Done(bool endsCurve) {
  jg_.w_Attr = 0;
  jg_.w_IPNo = 0;
  if (endsCurve) {
    jg_.w_CrvFl = false;
    jg_.w_DimFl = false;
  }
}

template <typename Char>
void CommandReader<Char>::FillText(TJwwEntText& t, std::int32_t no) {
  t.no = no;
  jg_.GetCurTextStyle(t);
  t.x1 = R(1);
  t.y1 = R(2);
  t.x2 = R(3);
  t.y2 = R(4);
  t.st = Text(View(fields_[5]));
}

template <typename Char>
std::u16string CommandReader<Char>::JoinName() const {
  std::u16string name = Text(RestAfter(f0_, 3));
  for (std::size_t k = 1; k < n_; ++k) {
    name.push_back(kBlank);
    name.append(fields_[k].begin(), fields_[k].end());
  }
  return name;
}

// ---- Settings
// -----------------------------------------------------------------

template <typename Char>
bool CommandReader<Char>::ReadFileName() {
  if (Find(f0_, u"file=") == std::u16string_view::npos) return false;
  jg_.ZumenFile = Text(RestAfter(f0_, 5));
  return true;
}

template <typename Char>
bool CommandReader<Char>::ReadSetting() {
  if (Is(f0_, u"bz")) {
    jg_.Zusun = true;
    return true;
  }
  if (Is(f0_, u"hk") && n_ >= 2) {
    jg_.Jikukaku = R(1);
    return true;
  }
  if (Is(f0_, u"hs") && n_ >= 17) {
    for (std::size_t k = 0; k < jg_.LGrpScale.size(); ++k) {
      jg_.LGrpScale[k] = R(k + 1);
    }
    return true;
  }
  if (Is(f0_, u"hzs") && n_ >= 3) {
    jg_.ZumenXsize = R(1);
    jg_.ZumenYsize = R(2);
    return true;
  }
  if (n_ >= 11) {
    // Size and colour of the numbered text kinds, one value per kind.
    const auto kinds = [this](auto set) {
      for (std::size_t k = 1; k <= std::size_t{kMaxMjs}; ++k) {
        set(jg_.Mojisyu[k], k);
      }
      return true;
    };
    if (Is(f0_, u"hcw")) return kinds([&](auto& m, auto k) { m.W = R(k); });
    if (Is(f0_, u"hch")) return kinds([&](auto& m, auto k) { m.H = R(k); });
    if (Is(f0_, u"hcd")) return kinds([&](auto& m, auto k) { m.D = R(k); });
    if (Is(f0_, u"hcc")) return kinds([&](auto& m, auto k) { m.C = I(k); });
  }
  if (Is(f0_, u"hn") && n_ >= 5) {
    jg_.AreaX1 = R(1);
    jg_.AreaY1 = R(2);
    jg_.AreaX2 = R(3);
    jg_.AreaY2 = R(4);
    return true;
  }
  if (Is(f0_, u"hrgb") && n_ >= 9) {
    for (std::size_t k = 1; k < n_ && k <= kMaxRgbIndex; ++k) {
      jg_.RGB[k] = I(k);
    }
    return true;
  }
  return ReadIndicatedPoint();
}

template <typename Char>
bool CommandReader<Char>::ReadIndicatedPoint() {
  if (StartsWith(f0_, u"hp") && n_ >= 3) {
    // "hp" number, optionally followed by how the point was indicated.
    View s = RestAfter(f0_, 2);
    std::int32_t sta = 0;
    constexpr std::array<std::u16string_view, 4> kHow = {u"-", u"ln", u"ci",
                                                         u"ch"};
    for (std::size_t i = 0; i < kHow.size(); ++i) {
      const std::size_t p = Find(f0_, kHow[i]);
      if (p == std::u16string_view::npos) continue;
      s = Mid(f0_, 2, static_cast<std::int32_t>(p) - 2);
      sta = static_cast<std::int32_t>(i) + 1;
    }
    const std::int32_t no = ValInt(s);
    if (no >= 1 && no <= kMaxIPointNo) {
      if (TJwwIndPoint* ip = EntryAt(jg_.IPoints, no)) {
        *ip = TJwwIndPoint{true, R(1), R(2), sta};
        ++jg_.IPointN;
      }
    }
    return true;
  }
  if (StartsWith(f0_, u"hhp")) {
    auto c = static_cast<std::int32_t>(f0_.size());
    for (std::u16string_view how : {u"ln"sv, u"ci"sv, u"ch"sv}) {
      const std::size_t p = Find(f0_, how);
      if (p != std::u16string_view::npos && p >= 3) {
        c = static_cast<std::int32_t>(p) - 3;
      }
    }
    jg_.w_IPNo = ValInt(Mid(f0_, 3, c));
    return true;
  }
  return false;
}

// ---- Layers and pens
// ----------------------------------------------------------

template <typename Char>
bool CommandReader<Char>::ReadLayerOrPen() {
  if (StartsWith(f0_, u"lgn")) {
    if (std::u16string* name = EntryAt(jg_.LGrpName, jg_.w_LGrp)) {
      *name = JoinName();
    }
    return true;
  }
  if (StartsWith(f0_, u"lyn")) {
    if (std::u16string* name =
            EntryAt(jg_.LayName, LayerIndex(jg_.w_LGrp, jg_.w_Lay))) {
      *name = JoinName();
    }
    return true;
  }
  if (StartsWith(f0_, u"lg") || StartsWith(f0_, u"ly")) {
    // One hexadecimal digit after the word; anything else is 0.
    const Char hex[2] = {Char{'$'}, f0_.size() > 2 ? f0_[2] : Char{}};
    std::int32_t g = ValInt(View(hex, f0_.size() > 2 ? 2 : 1));
    if (!IsLayerNumber(g)) g = 0;
    std::int32_t* stat = nullptr;
    if (f0_[1] == u'g') {
      TakeFirst(jg_.w_FlgLGrp, jg_.CurLGrp, g);
      jg_.w_LGrp = g;
      stat = EntryAt(jg_.LGrpStat, jg_.w_LGrp);
    } else {
      TakeFirst(jg_.w_FlgLay, jg_.CurLay, g);
      jg_.w_Lay = g;
      stat = EntryAt(jg_.LayStat, LayerIndex(jg_.w_LGrp, jg_.w_Lay));
    }
    if (n_ >= 2 && stat != nullptr) *stat = I(1);
  } else if (StartsWith(f0_, u"lc")) {
    const std::int32_t c = ValInt(RestAfter(f0_, 2));
    TakeFirst(jg_.w_FlgCol, jg_.CurCol, c);
    jg_.w_Col = c;
    // The solid colour number carries the RGB value of solids as its second
    // field.
    if (c == kSolidColour && n_ >= 2) jg_.w_SlCol = I(1);
  } else if (StartsWith(f0_, u"lt")) {
    const std::int32_t t = ValInt(RestAfter(f0_, 2));
    TakeFirst(jg_.w_FlgLtp, jg_.CurLtp, t);
    jg_.w_Ltp = t;
  } else if (StartsWith(f0_, u"lw")) {
    const std::int32_t w = ValInt(RestAfter(f0_, 2));
    TakeFirst(jg_.w_FlgWid, jg_.CurWid, w);
    jg_.w_Wid = w;
    jg_.WidF = true;
  } else {
    return false;
  }
  // A layer or pen setting ends the open curve.
  jg_.w_CrvFl = false;
  return true;
}

// ---- Texts and circles
// --------------------------------------------------------

template <typename Char>
bool CommandReader<Char>::ReadTextSetting() {
  if (StartsWith(f0_, u"cn$")) {
    std::u16string f = Text(RestAfter(f0_, 3));
    if (jg_.CurFont.empty()) jg_.CurFont = f;
    jg_.w_Font = std::move(f);
  } else if (StartsWith(f0_, u"cn")) {
    const std::int32_t m = ValInt(RestAfter(f0_, 2));
    const bool freeSize = m == 0 && n_ >= 5;
    if (jg_.w_FlgMjs) {
      jg_.CurMjs = m;
      if (freeSize) {
        jg_.CurMjsW = R(1);
        jg_.CurMjsH = R(2);
        jg_.CurMjsD = R(3);
        jg_.CurMjsC = I(4);
      }
      jg_.w_FlgMjs = false;
    }
    jg_.w_Mjs = m;
    if (freeSize) {
      jg_.w_MjsW = R(1);
      jg_.w_MjsH = R(2);
      jg_.w_MjsD = R(3);
      jg_.w_MjsC = I(4);
    }
  } else if (StartsWith(f0_, u"cc")) {
    jg_.w_Mbs = ClampMbs(ValInt(f0_.substr(2, 1)));
  } else {
    return false;
  }
  // A text setting ends the open curve.
  jg_.w_CrvFl = false;
  return true;
}

template <typename Char>
bool CommandReader<Char>::ReadTextOrCircle() {
  // Centre and radius of a circle or arc.
  const auto circle = [this](auto& e) -> auto& {
    e.cx = R(1);
    e.cy = R(2);
    e.cr = R(3);
    return e;
  };
  if (Is(f0_, u"ci") && n_ == 4) {
    circle(Store(EntKind::Circle, jg_.EntCirc, jg_.EntCircN));
  } else if (Is(f0_, u"ci") && n_ >= 8) {
    auto& e = circle(Store(EntKind::Arc, jg_.EntArc, jg_.EntArcN));
    e.sa = R(4);
    e.ea = R(5);
    e.he = R(6);
    e.ka = R(7);
  } else if (n_ >= 6) {
    const int code = TextCode(f0_);
    if (code < 0) return false;
    if (jg_.w_DimFl && code == kDimTextNo) {
      // "cs" while a dimension is open: the dimension, from the pending
      // dimension line and this text.
      auto& e = Store(EntKind::Dim, jg_.EntDim, jg_.EntDimN);
      e.lin = jg_.EntSunLine;
      e.lin.CrvNo = 0;
      jg_.GetCurAttr(e.txt.att);
      FillText(e.txt, kDimTextNo);
    } else {
      FillText(Store(EntKind::Text, jg_.EntText, jg_.EntTextN), code);
    }
  } else {
    return false;
  }
  Done(true);
  return true;
}

// ---- Points, marks, blocks
// ----------------------------------------------------

template <typename Char>
bool CommandReader<Char>::ReadPointOrMark() {
  // A point or a mark at (field 1, field 2) in the point colour.
  const auto place = [this](auto& e) -> auto& {
    e.px = R(1);
    e.py = R(2);
    e.att.Col = jg_.w_PtCol;
    return e;
  };
  if (StartsWith(f0_, u"pn")) {
    jg_.w_PtCol = ValInt(RestAfter(f0_, 2));
    jg_.w_CrvFl = false;
    return true;
  }
  if (Is(f0_, u"pl")) {
    ++jg_.w_CrvNo;
    jg_.w_CrvFl = true;
    jg_.w_DimFl = false;
    return true;
  }
  if (Is(f0_, u"pt") && n_ == 3) {
    place(Store(EntKind::Point, jg_.EntPnt, jg_.EntPntN));
  } else if (Is(f0_, u"pt") && n_ >= 6) {
    auto& e = place(Store(EntKind::Mark, jg_.EntMark, jg_.EntMarkN));
    e.bai = R(3);
    e.ang = R(4);
    e.cod = I(5);
  } else if (Is(f0_, u"BL") && n_ >= 4) {
    auto& e = Store(EntKind::Block, jg_.EntBlk, jg_.EntBlkN);
    e.px = R(1);
    e.py = R(2);
    e.nam = Text(View(fields_[3]));
  } else {
    return false;
  }
  Done(true);
  return true;
}

// ---- Flags, curves and dimensions
// ---------------------------------------------

template <typename Char>
bool CommandReader<Char>::ReadSwitch() {
  if (f0_.size() == 2 && f0_[0] == Char{'z'} && f0_[1] >= Char{'1'} &&
      f0_[1] <= Char{'5'}) {
    jg_.w_Attr |= 1 << (f0_[1] - Char{'1'});
    return true;
  }
  if (Is(f0_, u"msg")) {
    jg_.w_DimFl = true;
    jg_.w_CrvFl = false;
    return true;
  }
  if (Is(f0_, u"#")) {
    jg_.w_CrvFl = false;
    jg_.w_DimFl = false;
    return true;
  }
  return false;
}

// ---- Solids
// -------------------------------------------------------------------

template <typename Char>
bool CommandReader<Char>::ReadSolid() {
  if (Is(f0_, u"sl") && (n_ == 5 || n_ == 7 || n_ >= 9)) {
    const int corners = n_ >= 9 ? 4 : (n_ == 7 ? 3 : 2);
    double xy[8] = {};
    for (int k = 0; k < 2 * corners; ++k) {
      xy[k] = R(static_cast<std::size_t>(k) + 1);
    }
    int keep[4] = {};
    const int kept = ReduceSolid(xy, corners, keep);
    auto x = [&](int i) { return xy[2 * keep[i]]; };
    auto y = [&](int i) { return xy[2 * keep[i] + 1]; };
    if (kept == 2) {
      auto& e = Store(EntKind::Solid2, jg_.EntSld2, jg_.EntSld2N);
      e.Color = jg_.w_SlCol;
      e.x1 = x(0), e.y1 = y(0), e.x2 = x(1), e.y2 = y(1);
    } else if (kept == 3) {
      auto& e = Store(EntKind::Solid3, jg_.EntSld3, jg_.EntSld3N);
      e.Color = jg_.w_SlCol;
      e.x1 = x(0), e.y1 = y(0), e.x2 = x(1), e.y2 = y(1);
      e.x3 = x(2), e.y3 = y(2);
    } else {
      auto& e = Store(EntKind::Solid4, jg_.EntSld4, jg_.EntSld4N);
      e.Color = jg_.w_SlCol;
      e.x1 = x(0), e.y1 = y(0), e.x2 = x(1), e.y2 = y(1);
      e.x3 = x(2), e.y3 = y(2), e.x4 = x(3), e.y4 = y(3);
    }
    Done(true);
    return true;
  }
  if (n_ < 9) return false;
  // Circular solids: values carried in the order of the command.
  const auto fillRound = [this](auto& e) -> auto& {
    SetRoundSolid(e, jg_.w_SlCol, R(1), R(2), R(3), R(4), R(5), R(6), R(7));
    return e;
  };
  if (Is(f0_, u"sc")) {
    fillRound(Store(EntKind::SolidC, jg_.EntSldC, jg_.EntSldCN)).fl = I(8);
  } else if (Is(f0_, u"se")) {
    fillRound(Store(EntKind::SolidE, jg_.EntSldE, jg_.EntSldEN)).fl = I(8);
  } else if (Is(f0_, u"so")) {
    fillRound(Store(EntKind::SolidO, jg_.EntSldO, jg_.EntSldON)).ri = R(8);
  } else if (Is(f0_, u"sg")) {
    fillRound(Store(EntKind::SolidG, jg_.EntSldG, jg_.EntSldGN)).ri = R(8);
  } else {
    return false;
  }
  Done(true);
  return true;
}

// ---- The plain line
// -----------------------------------------------------------

template <typename Char>
void CommandReader<Char>::ReadPlainLine() {
  // Field 0 is a number too.
  if (n_ != 4) return;
  jg_.AddPlainLine(R(0), R(1), R(2), R(3));
}

template class CommandReader<char16_t>;
template class CommandReader<char>;

}  // namespace jwwgaibu
