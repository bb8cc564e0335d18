// The command rules of the interchange file: one line's fields turned into
// settings, layer and pen state, indicated points and entities, family by
// family in the order the rules are tried.
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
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

/// Field 0 without its first k code units.
std::u16string_view RestAfter(std::u16string_view s, std::size_t k) {
  return k < s.size() ? s.substr(k) : std::u16string_view{};
}

/// Both coordinate differences of two solid corners at most kSolidCornerTol.
bool SameSolidCorner(double ax, double ay, double bx, double by) {
  return std::abs(ax - bx) <= kSolidCornerTol &&
         std::abs(ay - by) <= kSolidCornerTol;
}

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

// ---- Helpers of the rules ---------------------------------------------------

double CommandReader::R(std::size_t k) const { return ValReal(jg_.fields_[k]); }

std::int32_t CommandReader::I(std::size_t k) const {
  return ValInt(jg_.fields_[k]);
}

template <typename T>
T& CommandReader::Store(EntKind kind, std::vector<T>& table,
                        std::int32_t& count) {
  return jg_.AddEntity(kind, table, count);
}

void CommandReader::Done(bool endsCurve) {
  jg_.w_Attr = 0;
  jg_.w_IPNo = 0;
  if (endsCurve) {
    jg_.w_CrvFl = false;
    jg_.w_DimFl = false;
  }
}

void CommandReader::FillText(TJwwEntText& t, std::int32_t no) {
  t.no = no;
  jg_.GetCurTextStyle(t);
  t.x1 = R(1);
  t.y1 = R(2);
  t.x2 = R(3);
  t.y2 = R(4);
  t.st = jg_.fields_[5];
}

std::u16string CommandReader::JoinName() const {
  std::u16string name(RestAfter(f0_, 3));
  for (std::size_t k = 1; k < n_; ++k) {
    name.push_back(kBlank);
    name += jg_.fields_[k];
  }
  return name;
}

// ---- Settings
// -----------------------------------------------------------------

bool CommandReader::ReadFileName() {
  if (f0_.find(u"file="sv) == std::u16string_view::npos) return false;
  jg_.ZumenFile = TextFrom(f0_, 5);
  return true;
}

bool CommandReader::ReadSetting() {
  if (f0_ == u"bz"sv) {
    jg_.Zusun = true;
    return true;
  }
  if (f0_ == u"hk"sv && n_ >= 2) {
    jg_.Jikukaku = R(1);
    return true;
  }
  if (f0_ == u"hs"sv && n_ >= 17) {
    for (std::size_t k = 0; k < jg_.LGrpScale.size(); ++k) {
      jg_.LGrpScale[k] = R(k + 1);
    }
    return true;
  }
  if (f0_ == u"hzs"sv && n_ >= 3) {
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
    if (f0_ == u"hcw"sv) return kinds([&](auto& m, auto k) { m.W = R(k); });
    if (f0_ == u"hch"sv) return kinds([&](auto& m, auto k) { m.H = R(k); });
    if (f0_ == u"hcd"sv) return kinds([&](auto& m, auto k) { m.D = R(k); });
    if (f0_ == u"hcc"sv) return kinds([&](auto& m, auto k) { m.C = I(k); });
  }
  if (f0_ == u"hn"sv && n_ >= 5) {
    jg_.AreaX1 = R(1);
    jg_.AreaY1 = R(2);
    jg_.AreaX2 = R(3);
    jg_.AreaY2 = R(4);
    return true;
  }
  if (f0_ == u"hrgb"sv && n_ >= 9) {
    for (std::size_t k = 1; k < n_ && k <= kMaxRgbIndex; ++k) {
      jg_.RGB[k] = I(k);
    }
    return true;
  }
  return ReadIndicatedPoint();
}

bool CommandReader::ReadIndicatedPoint() {
  if (f0_.starts_with(u"hp"sv) && n_ >= 3) {
    // "hp" number, optionally followed by how the point was indicated.
    std::u16string s = TextFrom(f0_, 2);
    std::int32_t sta = 0;
    constexpr std::array<std::u16string_view, 4> kHow = {u"-", u"ln", u"ci",
                                                         u"ch"};
    for (std::size_t i = 0; i < kHow.size(); ++i) {
      const std::size_t p = f0_.find(kHow[i]);
      if (p == std::u16string_view::npos) continue;
      s = TextMid(f0_, 2, static_cast<std::int32_t>(p) - 2);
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
  if (f0_.starts_with(u"hhp"sv)) {
    std::int32_t c = TextLen(f0_);
    for (std::u16string_view how : {u"ln"sv, u"ci"sv, u"ch"sv}) {
      const std::size_t p = f0_.find(how);
      if (p != std::u16string_view::npos && p >= 3) {
        c = static_cast<std::int32_t>(p) - 3;
      }
    }
    jg_.w_IPNo = ValInt(TextMid(f0_, 3, c));
    return true;
  }
  return false;
}

// ---- Layers and pens
// ----------------------------------------------------------

bool CommandReader::ReadLayerOrPen() {
  if (f0_.starts_with(u"lgn"sv)) {
    if (std::u16string* name = EntryAt(jg_.LGrpName, jg_.w_LGrp)) {
      *name = JoinName();
    }
    return true;
  }
  if (f0_.starts_with(u"lyn"sv)) {
    if (std::u16string* name =
            EntryAt(jg_.LayName, LayerIndex(jg_.w_LGrp, jg_.w_Lay))) {
      *name = JoinName();
    }
    return true;
  }
  if (f0_.starts_with(u"lg"sv) || f0_.starts_with(u"ly"sv)) {
    // One hexadecimal digit after the word; anything else is 0.
    const char16_t hex[2] = {u'$', f0_.size() > 2 ? f0_[2] : u'\0'};
    std::int32_t g = ValInt(std::u16string_view(hex, f0_.size() > 2 ? 2 : 1));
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
  } else if (f0_.starts_with(u"lc"sv)) {
    const std::int32_t c = ValInt(RestAfter(f0_, 2));
    TakeFirst(jg_.w_FlgCol, jg_.CurCol, c);
    jg_.w_Col = c;
    // The solid colour number carries the RGB value of solids as its second
    // field.
    if (c == kSolidColour && n_ >= 2) jg_.w_SlCol = I(1);
  } else if (f0_.starts_with(u"lt"sv)) {
    const std::int32_t t = ValInt(RestAfter(f0_, 2));
    TakeFirst(jg_.w_FlgLtp, jg_.CurLtp, t);
    jg_.w_Ltp = t;
  } else if (f0_.starts_with(u"lw"sv)) {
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

bool CommandReader::ReadTextSetting() {
  if (f0_.starts_with(u"cn$"sv)) {
    std::u16string f = TextFrom(f0_, 3);
    if (jg_.CurFont.empty()) jg_.CurFont = f;
    jg_.w_Font = std::move(f);
  } else if (f0_.starts_with(u"cn"sv)) {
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
  } else if (f0_.starts_with(u"cc"sv)) {
    jg_.w_Mbs = ClampMbs(ValInt(f0_.substr(2, 1)));
  } else {
    return false;
  }
  // A text setting ends the open curve.
  jg_.w_CrvFl = false;
  return true;
}

bool CommandReader::ReadTextOrCircle() {
  // Centre and radius of a circle or arc.
  const auto circle = [this](auto& e) -> auto& {
    e.cx = R(1);
    e.cy = R(2);
    e.cr = R(3);
    return e;
  };
  if (f0_ == u"ci"sv && n_ == 4) {
    circle(Store(EntKind::Circle, jg_.EntCirc, jg_.EntCircN));
  } else if (f0_ == u"ci"sv && n_ >= 8) {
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

bool CommandReader::ReadPointOrMark() {
  // A point or a mark at (field 1, field 2) in the point colour.
  const auto place = [this](auto& e) -> auto& {
    e.px = R(1);
    e.py = R(2);
    e.att.Col = jg_.w_PtCol;
    return e;
  };
  if (f0_.starts_with(u"pn"sv)) {
    jg_.w_PtCol = ValInt(RestAfter(f0_, 2));
    jg_.w_CrvFl = false;
    return true;
  }
  if (f0_ == u"pl"sv) {
    ++jg_.w_CrvNo;
    jg_.w_CrvFl = true;
    jg_.w_DimFl = false;
    return true;
  }
  if (f0_ == u"pt"sv && n_ == 3) {
    place(Store(EntKind::Point, jg_.EntPnt, jg_.EntPntN));
  } else if (f0_ == u"pt"sv && n_ >= 6) {
    auto& e = place(Store(EntKind::Mark, jg_.EntMark, jg_.EntMarkN));
    e.bai = R(3);
    e.ang = R(4);
    e.cod = I(5);
  } else if (f0_ == u"BL"sv && n_ >= 4) {
    auto& e = Store(EntKind::Block, jg_.EntBlk, jg_.EntBlkN);
    e.px = R(1);
    e.py = R(2);
    e.nam = jg_.fields_[3];
  } else {
    return false;
  }
  Done(true);
  return true;
}

// ---- Flags, curves and dimensions
// ---------------------------------------------

bool CommandReader::ReadSwitch() {
  if (f0_.size() == 2 && f0_[0] == u'z' && f0_[1] >= u'1' && f0_[1] <= u'5') {
    jg_.w_Attr |= 1 << (f0_[1] - u'1');
    return true;
  }
  if (f0_ == u"msg"sv) {
    jg_.w_DimFl = true;
    jg_.w_CrvFl = false;
    return true;
  }
  if (f0_ == u"#"sv) {
    jg_.w_CrvFl = false;
    jg_.w_DimFl = false;
    return true;
  }
  return false;
}

// ---- Solids
// -------------------------------------------------------------------

bool CommandReader::ReadSolid() {
  if (f0_ == u"sl"sv && (n_ == 5 || n_ == 7 || n_ >= 9)) {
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
  if (f0_ == u"sc"sv) {
    fillRound(Store(EntKind::SolidC, jg_.EntSldC, jg_.EntSldCN)).fl = I(8);
  } else if (f0_ == u"se"sv) {
    fillRound(Store(EntKind::SolidE, jg_.EntSldE, jg_.EntSldEN)).fl = I(8);
  } else if (f0_ == u"so"sv) {
    fillRound(Store(EntKind::SolidO, jg_.EntSldO, jg_.EntSldON)).ri = R(8);
  } else if (f0_ == u"sg"sv) {
    fillRound(Store(EntKind::SolidG, jg_.EntSldG, jg_.EntSldGN)).ri = R(8);
  } else {
    return false;
  }
  Done(true);
  return true;
}

// ---- The plain line
// -----------------------------------------------------------

void CommandReader::ReadPlainLine() {
  // Field 0 is a number too.
  if (n_ != 4) return;
  TJwwEntLine* e = &jg_.EntSunLine;
  if (jg_.w_DimFl) {
    jg_.GetCurAttr(e->att);
    e->CrvNo = 0;
  } else {
    e = &Store(EntKind::Line, jg_.EntLine, jg_.EntLineN);
    e->CrvNo = jg_.w_CrvFl ? jg_.w_CrvNo : 0;
  }
  e->x1 = R(0);
  e->y1 = R(1);
  e->x2 = R(2);
  e->y2 = R(3);
  Done(false);
}

}  // namespace jwwgaibu
