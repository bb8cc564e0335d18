// The entity store: setters of the working attribute set and the adders of
// every entity kind, with their refusals and their explicit attribute sets.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "jwwgaibu/JwwGaibu.h"

// Exercises the entity store of TJGdata without a drawing: setters fill a working attribute set,
// and the adders either append a record carrying that set or refuse the geometry. Each stored
// entity takes a row in its kind's table and a row in EntNo, where yn is the kind code and no the
// index in that table. Adders can also take an explicit attribute set that replaces the working
// one. Setter calls must come before the adder they should affect, since records keep the values
// current when they were added. The struct opens the private working values to the tests.
struct TJGdataTestAccess {
  /// The working values the setters write, in a comparable form.
  static auto Working(const TJGdata& g) {
    // The order matters to the tests below, which pick fields by position: 4 is the width, 5 to 9
    // the text kind with its size, spacing and colour, 11 the font, 12 the point colour. A field
    // inserted in the middle would shift every std::get after it.
    return std::tuple(g.w_LGrp, g.w_Lay, g.w_Col, g.w_Ltp, g.w_Wid, g.w_Mjs,
                      g.w_MjsW, g.w_MjsH, g.w_MjsD, g.w_MjsC, g.w_Mbs, g.w_Font,
                      g.w_PtCol, g.w_SlCol, g.w_Attr);
  }
  static std::int32_t Attr(const TJGdata& g) { return g.w_Attr; }
  static std::int32_t SlCol(const TJGdata& g) { return g.w_SlCol; }
};

namespace {

using Access = TJGdataTestAccess;

// Turns an attribute set into a tuple of copies, so that EXPECT_EQ can compare two sets field by
// field in one check.
auto Tie(const TJwwEntAttr& a) {
  return std::tuple(a.IPNo, a.LGrp, a.Lay, a.Col, a.Ltp, a.Wid, a.Attr);
}

/// The counts of every table and of EntNo.
std::vector<std::int32_t> Counts(const TJGdata& g) {
  // The position of each count equals the kind code stored in EntNo.yn: lines at 1, circles at 2,
  // up to EntSldG at 15, with the total at 0. EveryKindStoresOrRefuses indexes the vector by that
  // code, so this order must not change.
  return {g.EntN,     g.EntLineN, g.EntCircN, g.EntArcN,
          g.EntTextN, g.EntPntN,  g.EntMarkN, g.EntDimN,
          g.EntBlkN,  g.EntSld2N, g.EntSld3N, g.EntSld4N,
          g.EntSldCN, g.EntSldEN, g.EntSldON, g.EntSldGN};
}

TEST(StoreSetters, WriteTheWorkingSetAndLeaveTheForceFlags) {
  TJGdata g;
  g.S_Init();
  // Host values that the width -1 and the font "<>" below are replaced by.
  g.CurWid = 7;
  g.CurFont = u"<Font A>";
  g.A_LGrp(17);  // no range test
  g.A_Lay(-2);
  // With 1 as the last argument the number is in the caller's numbering and is converted: colour
  // 12 becomes 103 here, and line type 19 becomes 31 on the next line.
  g.A_Col(12, 1);
  g.A_Ltp(19, 1);
  g.A_Wid(-1);
  g.A_Mjs(4, 1.5, 2.5, 0.5, 3, 0);
  // 9 is not accepted as it stands: the working value becomes 0, as the tuple below expects.
  g.A_Mbs(9);
  g.A_Font(u"<>");
  g.A_PCol(6, 0);
  g.A_SCol(123);
  // 31 is 16 + 8 + 4 + 2 + 1. When 16 is set the 8 is dropped, which leaves 23.
  g.A_Attr(31);
  EXPECT_EQ(Access::Working(g),
            std::tuple(17, -2, 103, 31, 7, 4, 1.5, 2.5, 0.5, 3, 0,
                       std::u16string(u"<Font A>"), 6, 123, 23));
  // Point, text and general colour setters share aCol, so it shows the last one called, here
  // A_PCol(6, 0). The solid colour has aSCol to itself.
  EXPECT_EQ(g.aCol, 255 * 65536);  // colour 6 is blue
  EXPECT_EQ(g.aSCol, 123);
  // The force flags are still set: every command goes out once.
  g.S_Col(103, 0);
  // 0 is already the working value after A_Mbs(9), just as 103 is the working colour. A count of 2
  // therefore proves that both commands went out although nothing had changed.
  g.S_Mbs(0);
  EXPECT_EQ(g.t_MemN, 2);
  // And a setter changes what a command takes as already written.
  g.A_Col(5, 0);
  // S_Col(103, 0) has used up the force flag for the colour, and A_Col has made 5 the working
  // value, so this command adds no line and the count stays at 2.
  g.S_Col(5, 0);
  EXPECT_EQ(g.t_MemN, 2);
}

TEST(StoreSetters, RangesAndReplacements) {
  // A case runs its setters on a new store and then tests the outcome with a predicate, because
  // the cases look at different fields.
  struct Case {
    const char* name;
    std::function<void(TJGdata&)> call;
    std::function<bool(const TJGdata&)> holds;
  };
  const std::vector<Case> cases = {
      {"width 30001", [](TJGdata& g) { g.A_Wid(30001); },
       [](const TJGdata& g) { return std::get<4>(Access::Working(g)) == 0; }},
      {"width -1 without the width switch",
       [](TJGdata& g) { g.CurWid = 9, g.A_Wid(-1); },
       [](const TJGdata& g) { return std::get<4>(Access::Working(g)) == 9; }},
      {"font empty", [](TJGdata& g) { g.CurFont = u"F", g.A_Font(u""); },
       [](const TJGdata& g) {
         // An empty name falls back to CurFont, as "<>" does in the test above.
         return std::get<11>(Access::Working(g)) == u"F";
       }},
      {"font kept", [](TJGdata& g) { g.A_Font(u"ＭＳ 明朝"); },
       [](const TJGdata& g) {
         return std::get<11>(Access::Working(g)) == u"ＭＳ 明朝";
       }},
      {"attr 24", [](TJGdata& g) { g.A_Attr(24); },
       [](const TJGdata& g) { return Access::Attr(g) == 16; }},
      {"attr 8", [](TJGdata& g) { g.A_Attr(8); },
       [](const TJGdata& g) { return Access::Attr(g) == 8; }},
      {"attr 33", [](TJGdata& g) { g.A_Attr(33); },
       [](const TJGdata& g) { return Access::Attr(g) == 1; }},
      {"solid colour out of range",
       [](TJGdata& g) { g.A_SCol(5), g.A_SCol(16777216); },
       [](const TJGdata& g) { return Access::SlCol(g) == 0 && g.aSCol == 0; }},
      {"solid colour from components, red out of range",
       [](TJGdata& g) { g.A_SColRGB(300, 20, 10); },
       [](const TJGdata& g) {
         // Only the component out of range becomes 0, the others are kept: red 300 gives 0 + 20 *
         // 256 + 10 * 65536 = 660480.
         return Access::SlCol(g) == 20 * 256 + 10 * 65536 &&
                g.aSCol == 20 * 256 + 10 * 65536;
       }},
      {"text kind out of range takes the host's free size",
       [](TJGdata& g) {
         // The host's values differ from the 9s passed below, so the check can tell which of the
         // two were stored.
         g.CurMjs = 0, g.CurMjsW = 3.5, g.CurMjsH = 4, g.CurMjsD = 1;
         g.CurMjsC = 2;
         g.A_Mjs(11, 9, 9, 9, 9, 0);
       },
       [](const TJGdata& g) {
         // Kind 11 turns into kind 0, and the width, height, spacing and colour all come from the
         // Cur fields; the arguments are ignored.
         const auto w = Access::Working(g);
         return std::get<5>(w) == 0 && std::get<6>(w) == 3.5 &&
                std::get<7>(w) == 4 && std::get<8>(w) == 1 &&
                std::get<9>(w) == 2 && g.aCol == 0;  // colour 2 is black
       }},
      {"text colour in the caller's numbering",
       [](TJGdata& g) { g.A_Mjs(0, 1, 1, 0, 11, 1); },
       [](const TJGdata& g) {
         // Colour 11 of the caller is 102 in the host's numbering, which is red, hence aCol = 255.
         // Setting a text colour thus changes aCol as well.
         return std::get<9>(Access::Working(g)) == 102 && g.aCol == 255;
       }},
      {"point colour in the caller's numbering",
       [](TJGdata& g) { g.A_PCol(12, 1); },
       [](const TJGdata& g) {
         return std::get<12>(Access::Working(g)) == 103 && g.aCol == 255 * 256;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new store for each case, so that no working value from an earlier case can make a later
    // one pass.
    TJGdata g;
    c.call(g);
    EXPECT_TRUE(c.holds(g));
  }
}

TEST(StoreSetters, HostColoursAsRgb) {
  // Each row is a colour number with its red, green and blue. The last rows lie just outside 1 to
  // 9 and 101 to 116 and must give black. Red is the lowest byte: colour 110 is 192 + 128 * 256 +
  // 64 * 65536 = 4227264.
  const std::vector<std::tuple<int, int, int, int>> table = {
      {1, 0, 192, 192},     {2, 0, 0, 0},        {3, 0, 192, 0},
      {4, 192, 192, 0},     {5, 192, 0, 192},    {6, 0, 0, 255},
      {7, 0, 128, 128},     {8, 255, 0, 128},    {9, 255, 128, 255},
      {101, 0, 0, 0},       {102, 255, 0, 0},    {103, 0, 255, 0},
      {104, 0, 0, 255},     {105, 255, 255, 0},  {106, 255, 0, 255},
      {107, 0, 255, 255},   {108, 0, 0, 0},      {109, 192, 0, 128},
      {110, 192, 128, 64},  {111, 255, 128, 0},  {112, 128, 192, 128},
      {113, 0, 128, 255},   {114, 128, 64, 255}, {115, 192, 192, 192},
      {116, 128, 128, 128}, {0, 0, 0, 0},        {10, 0, 0, 0},
      {100, 0, 0, 0},       {117, 0, 0, 0},      {-1, 0, 0, 0},
  };
  TJGdata g;
  for (const auto& [col, r, gr, b] : table) {
    // No colour yields -1, so a call that left aCol untouched would fail, even where black is
    // expected.
    g.aCol = -1;
    g.A_Col(col, 0);
    EXPECT_EQ(g.aCol, r + 256 * gr + 65536 * b) << "colour " << col;
  }
}

TEST(StoreAdders, TablesGrowInBlocksOfAThousand) {
  TJGdata g;
  // Each line is vertical with length 1, so none is refused for coinciding ends. The thousandth
  // fills the first block exactly, without starting a second.
  for (int i = 0; i < 1000; ++i) g.A_Line(i, 0, i, 1);
  EXPECT_EQ(g.EntLineN, 1000);
  EXPECT_EQ(g.EntLine.size(), 1000u);
  EXPECT_EQ(g.EntNo.size(), 1000u);
  // The first record past the block. The vectors jump to 2000 while the counters go to 1001, so
  // loops over a table must stop at its counter and not at size().
  g.A_Line(0, 0, 0, 2);
  EXPECT_EQ(g.EntLineN, 1001);
  EXPECT_EQ(g.EntLine.size(), 2000u);
  EXPECT_EQ(g.EntN, 1001);
  EXPECT_EQ(g.EntNo.size(), 2000u);
  EXPECT_EQ(g.EntLine[1000].y2, 2.0);
  // The last record of the old block must survive the growth.
  EXPECT_EQ(g.EntLine[999].x1, 999.0);
}

TEST(StoreAdders, EveryKindStoresOrRefuses) {
  // A kind of 0 means that the call must leave every count as it was. Otherwise it also serves as
  // the index into Counts.
  struct Case {
    const char* name;
    std::function<void(TJGdata&)> call;
    int kind;  ///< code of the one entity stored, 0 for none
  };
  const std::vector<Case> cases = {
      {"line", [](TJGdata& g) { g.A_Line(0, 0, 0, 1); }, 1},
      {"line, ends coincide",
       [](TJGdata& g) { g.A_Line(0, 0, 0.00000000005, 0); }, 0},
      {"point", [](TJGdata& g) { g.A_Ten(1, 2); }, 5},
      {"mark", [](TJGdata& g) { g.A_Mark(1, 2, 0, 0, 12); }, 6},
      {"circle", [](TJGdata& g) { g.A_Circle(1, 2, 3); }, 2},
      {"circle, radius 0", [](TJGdata& g) { g.A_Circle(1, 2, 0); }, 0},
      {"circle, radius -1", [](TJGdata& g) { g.A_Circle(1, 2, -1); }, 0},
      {"arc, flattening 0", [](TJGdata& g) { g.A_Arc(1, 2, 3, 0, 90, 0, 0); },
       3},
      {"arc, radius 0", [](TJGdata& g) { g.A_Arc(1, 2, 0, 0, 90, 1, 0); }, 0},
      {"text", [](TJGdata& g) { g.A_Text(0, 0, 0, 1, 0, u" a "); }, 4},
      {"text of spaces",
       [](TJGdata& g) { g.A_Text(0, 0, 0, 1, 0, u" \u3000\t"); }, 0},
      {"text without direction",
       [](TJGdata& g) { g.A_Text(0, 0, 0, 0, 0, u"a"); }, 0},
      {"dimension", [](TJGdata& g) { g.A_Dim(0, 0, 3, 4, 0, 0, 1, 0, u""); },
       7},
      {"dimension, line ends coincide",
       [](TJGdata& g) { g.A_Dim(1, 1, 1, 1, 0, 0, 1, 0, u"a"); }, 0},
      {"dimension, text without direction",
       [](TJGdata& g) { g.A_Dim(0, 0, 3, 4, 0, 0, 0, 0, u"a"); }, 0},
      {"solid 2", [](TJGdata& g) { g.A_Solid2(0, 0, 1, 0); }, 9},
      {"solid 2, points coincide", [](TJGdata& g) { g.A_Solid2(1, 0, 1, 0); },
       0},
      {"solid 3", [](TJGdata& g) { g.A_Solid3(0, 0, 1, 0, 0, 1); }, 10},
      {"solid 3, 3 = 1", [](TJGdata& g) { g.A_Solid3(0, 0, 1, 0, 0, 0); }, 0},
      {"solid 4", [](TJGdata& g) { g.A_Solid4(0, 0, 1, 0, 1, 1, 0, 1); }, 11},
      {"solid 4, 2 = 1 is a triangle",
       [](TJGdata& g) { g.A_Solid4(0, 0, 0, 0, 1, 0, 0, 1); }, 10},
      {"solid 4, 3 = 1", [](TJGdata& g) { g.A_Solid4(0, 0, 1, 0, 0, 0, 0, 1); },
       0},
      {"solid 4, 4 = 2", [](TJGdata& g) { g.A_Solid4(0, 0, 1, 0, 1, 1, 1, 0); },
       0},
      {"solid 4, 4 = 3", [](TJGdata& g) { g.A_Solid4(0, 0, 1, 0, 1, 1, 1, 1); },
       10},
      {"sc, code 5", [](TJGdata& g) { g.A_SolidC(0, 0, 1, 1, 0, 0, 90, 5); },
       12},
      {"sc, code 1", [](TJGdata& g) { g.A_SolidC(0, 0, 1, 1, 0, 0, 90, 1); },
       0},
      {"sc, flattening 0",
       [](TJGdata& g) { g.A_SolidC(0, 0, 1, 0, 0, 0, 90, 0); }, 0},
      {"se, code 100",
       [](TJGdata& g) { g.A_SolidD(0, 0, 1, 1, 0, 0, 90, 100); }, 13},
      {"se, code 5", [](TJGdata& g) { g.A_SolidD(0, 0, 1, 1, 0, 0, 90, 5); },
       0},
      {"so", [](TJGdata& g) { g.A_SolidO(0, 0, 3, 1, 0, 0, 90, 1); }, 14},
      {"so, inner radius = outer",
       [](TJGdata& g) { g.A_SolidO(0, 0, 3, 1, 0, 0, 90, 3); }, 0},
      {"so, inner radius 0",
       [](TJGdata& g) { g.A_SolidO(0, 0, 3, 1, 0, 0, 90, 0); }, 0},
      {"sg", [](TJGdata& g) { g.A_SolidG(0, 0, 3, -1, 0, 0, 90, 1); }, 15},
      {"sg, flattening 0",
       [](TJGdata& g) { g.A_SolidG(0, 0, 3, 0, 0, 0, 90, 1); }, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TJGdata g;
    // It takes EntNo[0] and EntLine[0], so the entity under test lands in EntNo[1].
    g.A_Line(5, 5, 6, 6);  // an entity before, so that indices are not all 0
    const auto before = Counts(g);
    c.call(g);
    auto expected = before;
    if (c.kind != 0) {
      ++expected[0];
      ++expected[static_cast<std::size_t>(c.kind)];
      EXPECT_EQ(g.EntNo[1].yn, c.kind);
      // no counts within the kind's own table: a second line is at 1 there, while the first entity
      // of another kind is at 0.
      EXPECT_EQ(g.EntNo[1].no, c.kind == 1 ? 1 : 0);
    }
    EXPECT_EQ(Counts(g), expected);
  }
}

TEST(StoreAdders, RecordsTakeTheWorkingSet) {
  TJGdata g;
  g.A_LGrp(3), g.A_Lay(4), g.A_Col(5, 0), g.A_Ltp(2, 0), g.A_Wid(7);
  g.A_PCol(8, 0), g.A_SCol(0x123456), g.A_Mbs(2), g.A_Font(u"F");
  g.A_Attr(2);
  g.A_Line(0, 0, 0, 1);
  g.A_Ten(1, 2);
  g.A_Mark(1, 2, 0, 45, 12);
  g.A_Arc(1, 2, 3, 10, 20, 0, 30);
  // Points 1 and 2 coincide, so a triangle of points 1, 3 and 4 is stored. The later points move
  // up: x2 is 1 from point 3 and y3 is 1 from point 4.
  g.A_Solid4(0, 0, 0, 0, 1, 0, 0, 1);
  g.A_SolidO(1, 2, 3, 0.5, 10, 20, 30, 1);
  const TJwwEntAttr line{0, 3, 4, 5, 2, 7, 2};
  EXPECT_EQ(Tie(g.EntLine[0].att), Tie(line));
  EXPECT_EQ(g.EntLine[0].CrvNo, 0);
  EXPECT_EQ(std::tuple(g.EntLine[0].x1, g.EntLine[0].y1, g.EntLine[0].x2,
                       g.EntLine[0].y2),
            std::tuple(0.0, 0.0, 0.0, 1.0));
  EXPECT_EQ(g.EntPnt[0].att.Col, 8);  // points carry the point colour
  // A scale of 0 is stored as 1, and mark code 12 is stored as -3.
  EXPECT_EQ(std::tuple(g.EntMark[0].att.Col, g.EntMark[0].bai, g.EntMark[0].ang,
                       g.EntMark[0].cod),
            std::tuple(8, 1.0, 45.0, -3));
  // The flattening of 0 passed above is stored as 1, so the arc is kept as a circular one.
  EXPECT_EQ(std::tuple(g.EntArc[0].cr, g.EntArc[0].sa, g.EntArc[0].ea,
                       g.EntArc[0].he, g.EntArc[0].ka),
            std::tuple(3.0, 10.0, 20.0, 1.0, 30.0));
  EXPECT_EQ(std::tuple(g.EntSld3[0].Color, g.EntSld3[0].x2, g.EntSld3[0].y3),
            std::tuple(0x123456, 1.0, 1.0));
  EXPECT_EQ(g.EntSld4N, 0);
  EXPECT_EQ(std::tuple(g.EntSldO[0].Color, g.EntSldO[0].he, g.EntSldO[0].ri),
            std::tuple(0x123456, 0.5, 1.0));
  // An output command sets the working set too.
  g.S_Init();
  g.S_Col(9, 0);
  g.A_Circle(0, 0, 1);
  EXPECT_EQ(g.EntCirc[0].att.Col, 9);
}

TEST(StoreAdders, TextsTakeTheirKindsSizeAndColour) {
  TJGdata g;
  // Kind 3 gets a size and colour unlike the 1s passed to A_Mjs and unlike the working colour 7,
  // so each possible source can be told apart.
  g.Mojisyu[3] = TJwwMojisyu{4.5, 5, 0.5, 6};
  g.A_Mbs(1);
  g.A_Font(u"F");
  g.A_Col(7, 0);
  g.A_Mjs(3, 1, 1, 1, 1, 0);
  g.A_Text(10, 1, 2, 3, 4, u" a ");
  g.A_Mjs(0, 2.5, 3, 0.25, 9, 0);
  g.A_Text(5, 1, 2, 3, 4, u"b");
  ASSERT_EQ(g.EntTextN, 2);
  const auto& t0 = g.EntText[0];
  // Number 10 is stored as 0, and the size and colour 6 come from Mojisyu[3]. cc holds the value
  // set by A_Mbs and cn the kind.
  EXPECT_EQ(std::tuple(t0.no, t0.cc, t0.cn, t0.mw, t0.mh, t0.md, t0.att.Col),
            std::tuple(0, 1, 3, 4.5, 5.0, 0.5, 6));
  EXPECT_EQ(t0.st, u" a ");
  EXPECT_EQ(t0.fo, u"F");
  EXPECT_EQ(std::tuple(t0.x1, t0.y1, t0.x2, t0.y2),
            std::tuple(1.0, 2.0, 3.0, 4.0));
  const auto& t1 = g.EntText[1];
  // Kind 0 has no table entry in play: the size and colour given to A_Mjs are used. Number 5 is
  // kept as passed.
  EXPECT_EQ(std::tuple(t1.no, t1.cn, t1.mw, t1.mh, t1.md, t1.att.Col),
            std::tuple(5, 0, 2.5, 3.0, 0.25, 9));

  // With an empty text the dimension writes its own length: from (0, 0) to (3, 4) that is 5.
  g.A_Dim(0, 0, 3, 4, 7, 8, 0, 1, u"");
  ASSERT_EQ(g.EntDimN, 1);
  const auto& d = g.EntDim[0];
  EXPECT_EQ(d.txt.st, u"5");
  // The text keeps the current kind's colour 9, while the dimension and its line take the working
  // colour 7. The text position is (7, 8), and the direction (0, 1) goes into its second point.
  EXPECT_EQ(std::tuple(d.txt.no, d.txt.cn, d.txt.att.Col, d.txt.x1, d.txt.y2),
            std::tuple(2, 0, 9, 7.0, 1.0));
  EXPECT_EQ(
      std::tuple(d.lin.CrvNo, d.lin.x2, d.lin.y2, d.lin.att.Col, d.att.Col),
      std::tuple(0, 3.0, 4.0, 7, 7));
}

TEST(StoreAdders, ExplicitAttributesReplaceTheWorkingSet) {
  // Every field differs from the working values, so a field taken from the wrong source shows up
  // in the comparison.
  const TJwwEntAttr at{4, 1, 2, 3, 5, 6, 16};
  TJGdata g;
  g.Mojisyu[2].C = 8;
  g.A_PCol(9, 0);
  g.A_Mjs(2, 1, 1, 1, 1, 0);

  g.A_Ten(at, 1, 2);
  g.A_Mark(at, 1, 2, 1, 0, 0);
  g.A_Text(at, 0, 0, 0, 1, 0, u"a");
  g.A_Dim(at, 0, 0, 1, 0, 0, 0, 1, 0, u"x");
  g.A_Solid4(at, 0, 0, 1, 0, 1, 1, 1, 1);    // stored as a triangle
  EXPECT_EQ(Tie(g.EntPnt[0].att), Tie(at));  // at.Col, not the point colour
  EXPECT_EQ(Tie(g.EntMark[0].att), Tie(at));
  EXPECT_EQ(Tie(g.EntText[0].att), Tie(at));  // not the kind's colour
  EXPECT_EQ(Tie(g.EntDim[0].att), Tie(at));
  EXPECT_EQ(Tie(g.EntDim[0].lin.att), Tie(at));
  auto dimText = at;
  dimText.Col = 8;  // a dimension text keeps the colour of its kind
  EXPECT_EQ(Tie(g.EntDim[0].txt.att), Tie(dimText));
  ASSERT_EQ(g.EntSld3N, 1);
  EXPECT_EQ(Tie(g.EntSld3[0].att), Tie(at));

  // Refused geometry changes nothing at all.
  const auto before = Counts(g);
  // One refusal for each reason: coinciding ends, radius 0, point 3 on point 1, and a code that
  // A_SolidD does not accept.
  g.A_Line(at, 1, 1, 1, 1);
  g.A_Circle(at, 0, 0, 0);
  g.A_Solid4(at, 0, 0, 1, 0, 0, 0, 1, 1);
  g.A_SolidD(at, 0, 0, 1, 1, 0, 0, 90, -1);
  EXPECT_EQ(Counts(g), before);
}

TEST(StoreAdders, ExplicitAttributesFromTheGrowingTable) {
  // The attribute set is an element of the very table that grows: the table
  // moves while the arc is appended, and the copy must be taken first.
  TJGdata g;
  g.A_Attr(4);
  for (int i = 0; i < 1000; ++i) g.A_Arc(i, 0, 1, 0, 90, 1, 0);
  // Values unlike those of the other arcs, so a read from the wrong element or from released
  // memory is likely to be noticed.
  g.EntArc[0].att = TJwwEntAttr{7, 1, 2, 3, 4, 5, 6};
  const TJwwEntAttr expected = g.EntArc[0].att;
  const TJwwEntArc last = g.EntArc[999];
  ASSERT_EQ(g.EntArc.size(), 1000u);
  ASSERT_EQ(g.EntArc.capacity(), 1000u);  // so the next append moves it

  // The first argument refers into EntArc itself, and this append exceeds its capacity. An adder
  // that resized the table before copying the attributes would read through a dangling reference.
  g.A_Arc(g.EntArc[0].att, 50, 60, 2, 180, 360, 1, 0);

  ASSERT_EQ(g.EntArcN, 1001);
  EXPECT_EQ(g.EntArc.size(), 2000u);
  EXPECT_EQ(Tie(g.EntArc[1000].att), Tie(expected));
  EXPECT_EQ(std::tuple(g.EntArc[1000].cx, g.EntArc[1000].cy, g.EntArc[1000].cr,
                       g.EntArc[1000].sa),
            std::tuple(50.0, 60.0, 2.0, 180.0));
  EXPECT_EQ(g.EntN, 1001);
  // Only arcs were added, so the position in EntNo and the index in the arc table are both 1000.
  EXPECT_EQ(g.EntNo[1000].yn, 3);
  EXPECT_EQ(g.EntNo[1000].no, 1000);
  EXPECT_EQ(Tie(g.EntArc[0].att), Tie(expected));
  EXPECT_EQ(Tie(g.EntArc[999].att), Tie(last.att));
  EXPECT_EQ(g.EntArc[999].cx, last.cx);
}

}  // namespace
