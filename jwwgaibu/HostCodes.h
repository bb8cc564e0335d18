// The host's closed sets and fixed names, each named once: the interchange
// file, entity kinds, limits, keywords and defaults that the reader, the
// writer, the store and re-emission share.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace jwwgaibu {

/// The interchange file the host writes beside the program and reads back.
inline constexpr std::u16string_view kTempFileName = u"JWC_TEMP.TXT";

// ---- Entity kinds -----------------------------------------------------------

/// Kind codes of the entity order table (TJwwEntNo::yn), one per entity table.
enum class EntKind : std::int32_t {
  Line = 1,
  Circle = 2,
  Arc = 3,
  Text = 4,
  Point = 5,
  Mark = 6,
  Dim = 7,
  Block = 8,
  Solid2 = 9,
  Solid3 = 10,
  Solid4 = 11,
  SolidC = 12,
  SolidE = 13,
  SolidO = 14,
  SolidG = 15,
};

/// The highest kind code; codes run from 1 to this.
inline constexpr std::int32_t kMaxEntKind = 15;

/// The code of a kind as the order table holds it.
constexpr std::int32_t KindCode(EntKind kind) {
  return static_cast<std::int32_t>(kind);
}

// ---- Layers, indicated points, sheet ----------------------------------------

/// Layer groups and layers are numbered 0 to this (one hexadecimal digit).
inline constexpr std::int32_t kMaxLayer = 15;
/// Layers in each group; LayStat and LayName hold group x 16 + layer.
inline constexpr std::int32_t kLayersPerGroup = kMaxLayer + 1;
/// Lengths of the layer group tables and of the layer tables.
inline constexpr std::size_t kLGrpCount = kLayersPerGroup;
inline constexpr std::size_t kLayCount = kLGrpCount * kLayersPerGroup;

/// Indicated points are numbered 1 to this; IPoints has one more entry (0 is
/// unused).
inline constexpr std::int32_t kMaxIPointNo = 99;

/// The sheet size before the host sends "hzs": 1189 x 841.
inline constexpr double kDefaultSheetX = 1189.0;
inline constexpr double kDefaultSheetY = 841.0;

/// The one layer group or layer number the host accepts: 0 to 15.
constexpr bool IsLayerNumber(std::int64_t v) {
  return v >= 0 && v <= kMaxLayer;
}

// ---- Attribute limits -------------------------------------------------------

/// Widths the host accepts are 0 to this; anything else is width 0.
inline constexpr std::int32_t kMaxWidth = 30000;
/// The largest packed 24-bit RGB value; anything outside 0 to it is 0.
inline constexpr std::int32_t kMaxRGB = 16777215;
/// The largest value of one RGB channel; a channel outside 0 to it is 0.
inline constexpr std::int32_t kMaxChannel = 255;
/// "hrgb" fills at most RGB[1..356]; further values are ignored.
inline constexpr std::size_t kMaxRgbIndex = 356;
/// The largest value of the "cc" setting; anything outside 0 to it is 0.
inline constexpr std::int32_t kMaxMbs = 8;
/// The host's numbered text kinds are 1 to 10; 0 is the free size.
inline constexpr std::int32_t kMaxMjs = 10;
/// The colour number that carries a packed RGB solid colour ("lc10 rgb").
inline constexpr std::int32_t kSolidColour = 10;

constexpr std::int32_t ClampWidth(std::int32_t wid) {
  return wid < 0 || wid > kMaxWidth ? 0 : wid;
}
constexpr std::int32_t ClampRGB(std::int32_t col) {
  return col < 0 || col > kMaxRGB ? 0 : col;
}
constexpr std::int32_t ClampChannel(std::int32_t v) {
  return v < 0 || v > kMaxChannel ? 0 : v;
}
constexpr std::int32_t ClampMbs(std::int32_t mbs) {
  return mbs < 0 || mbs > kMaxMbs ? 0 : mbs;
}
/// A numbered text kind (its size and colour come from Mojisyu).
constexpr bool IsTextKind(std::int32_t mjs) {
  return mjs >= 1 && mjs <= kMaxMjs;
}

/// The font the host assumes when the interchange file names none.
inline constexpr std::u16string_view kDefaultFont = u"<ＭＳ ゴシック>";

// ---- Texts ------------------------------------------------------------------

/// The text commands in the order of their code (TJwwEntText::no).
inline constexpr std::array<std::u16string_view, 10> kTextWords = {
    u"ch", u"cv", u"cs", u"cr", u"co", u"cp", u"ct", u"ck", u"cz", u"c2"};
/// The highest text command code ("c2").
inline constexpr std::int32_t kMaxTextNo = 9;
/// A dimension's text is always a "cs" text.
inline constexpr std::int32_t kDimTextNo = 2;

// ---- Marks and circular solids ----------------------------------------------

/// The mark codes the host draws; any other code is taken as the default.
inline constexpr std::int32_t kMinMarkCode = -7;
inline constexpr std::int32_t kMaxMarkCode = 11;
inline constexpr std::int32_t kDefaultMarkCode = -3;

constexpr std::int32_t MarkCodeOrDefault(std::int32_t cod) {
  return cod < kMinMarkCode || cod > kMaxMarkCode ? kDefaultMarkCode : cod;
}

/// The fill codes of an "sc" solid; any other is refused.
constexpr bool IsSolidCCode(std::int32_t cod) {
  return cod == -1 || cod == 0 || cod == 5 || cod == 100;
}
/// The fill codes of an "se" solid; any other is refused.
constexpr bool IsSolidECode(std::int32_t cod) { return cod == 0 || cod == 100; }

}  // namespace jwwgaibu
