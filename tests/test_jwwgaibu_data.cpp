// TJGdata defaults, the growth of its tables and its lifetime.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>

#include "jwwgaibu/JwwGaibu.h"
#include "jwwgaibu_support.h"

/// Layer group, layer, colour, line type and width, then text kind, width,
/// height, spacing and colour: what a new object draws and writes with.
constexpr auto kPenAndTextDefaults =
    std::tuple(0, 0, 1, 1, 0, 1, 2.0, 2.0, 0.0, 1);

// Checks what a TJGdata holds when new, after DataInit and after DataFree, and how its tables grow
// while lines are parsed. ExpectDefaults is the common yardstick: the tests bring an object into
// some state, reset it and compare it with the same list of defaults a new object must meet.
// TJGdataTestAccess is how the tests reach the line parser, AddEntNo and the working attribute
// fields; it stands outside the unnamed namespace, whose types other source files could not name.
// RGB is checked apart from the defaults, since DataInit leaves it alone.
struct TJGdataTestAccess {
  static void Parse(TJGdata& jg, const std::u16string& line) {
    jg.ParseTempFile(line);
  }
  static void AddEntNo(TJGdata& jg, std::int32_t kind, std::int32_t index) {
    jg.AddEntNo(kind, index);
  }
  /// The working attribute state holds its defaults.
  static void ExpectWorkingDefaults(const TJGdata& jg) {
    // These flags start out true, unlike w_CrvFl and w_DimFl further down, which start out false.
    for (bool f :
         {jg.w_FlgLGrp, jg.w_FlgLay, jg.w_FlgCol, jg.w_FlgLtp, jg.w_FlgWid,
          jg.w_FlgMjs, jg.w_FlgMbs, jg.w_FlgFont, jg.w_FlgPCol, jg.w_FlgSCol}) {
      EXPECT_TRUE(f);
    }
    EXPECT_EQ(jg.w_IPNo, 0);
    // std::tie refers to the fields without copying them, and the tuples compare element by
    // element; the same constant serves the Cur fields in ExpectDefaults, so both sets must start
    // alike.
    EXPECT_EQ(std::tie(jg.w_LGrp, jg.w_Lay, jg.w_Col, jg.w_Ltp, jg.w_Wid,
                       jg.w_Mjs, jg.w_MjsW, jg.w_MjsH, jg.w_MjsD, jg.w_MjsC),
              kPenAndTextDefaults);
    EXPECT_EQ(jg.w_Mbs, 0);
    EXPECT_EQ(jg.w_Font, u"<ＭＳ ゴシック>");
    EXPECT_EQ(jg.w_Attr, 0);
    EXPECT_EQ(jg.w_CrvNo, 0);
    EXPECT_FALSE(jg.w_CrvFl);
    EXPECT_FALSE(jg.w_DimFl);
    EXPECT_EQ(jg.w_PtCol, 1);
    EXPECT_EQ(jg.w_SlCol, 0);
  }
};

namespace {

using Access = TJGdataTestAccess;
using jwwgaibu_test::ExpectAttr;
using jwwgaibu_test::Fields;

/// Every default a new object and DataInit give.
void ExpectDefaults(const TJGdata& jg) {
  Access::ExpectWorkingDefaults(jg);

  EXPECT_FALSE(jg.MojiCode);
  EXPECT_EQ(jg.Jikukaku, 0.0);
  EXPECT_EQ(jg.ZumenFile, u"");
  for (double s : jg.LGrpScale) EXPECT_EQ(s, 1.0);
  EXPECT_EQ(jg.ZumenXsize, 1189.0);
  EXPECT_EQ(jg.ZumenYsize, 841.0);
  // Entries are counted from 1 to 10 here; entry 0 is not looked at.
  for (int k = 1; k <= 10; ++k) {
    EXPECT_EQ(Fields(jg.Mojisyu[k]), std::tuple(3.0, 3.0, 0.0, 2)) << k;
  }
  EXPECT_FALSE(jg.Zusun);
  EXPECT_EQ(jg.AreaX1, 0.0);
  EXPECT_EQ(jg.AreaY2, 0.0);
  EXPECT_EQ(std::tie(jg.CurLGrp, jg.CurLay, jg.CurCol, jg.CurLtp, jg.CurWid,
                     jg.CurMjs, jg.CurMjsW, jg.CurMjsH, jg.CurMjsD, jg.CurMjsC),
            kPenAndTextDefaults);
  // Unlike w_Font, which starts with a font name, this one starts empty.
  EXPECT_EQ(jg.CurFont, u"");
  // The size is checked first, as the loop below would pass over an empty table without checking
  // anything.
  ASSERT_EQ(jg.IPoints.size(), 100u);
  for (const TJwwIndPoint& p : jg.IPoints) {
    EXPECT_EQ(Fields(p), std::tuple(false, 0.0, 0.0, 0));
  }
  EXPECT_EQ(jg.IPointN, 0);
  EXPECT_FALSE(jg.WidF);
  EXPECT_EQ(jg.LGrpStat, std::vector<std::int32_t>(16, 0));
  EXPECT_EQ(jg.LGrpName, std::vector<std::u16string>(16));
  // 256 layers are 16 for each of the 16 layer groups.
  EXPECT_EQ(jg.LayStat, std::vector<std::int32_t>(256, 0));
  EXPECT_EQ(jg.LayName, std::vector<std::u16string>(256));

  // Counts and table sizes are checked separately because they differ in use: a table grows by a
  // whole block, so after one entry its count is 1 and its size 1000. Only a reset object has 0
  // for both.
  const std::int32_t counts[] = {
      jg.EntN,     jg.EntLineN, jg.EntCircN, jg.EntArcN,  jg.EntTextN,
      jg.EntPntN,  jg.EntMarkN, jg.EntDimN,  jg.EntBlkN,  jg.EntSld2N,
      jg.EntSld3N, jg.EntSld4N, jg.EntSldCN, jg.EntSldEN, jg.EntSldON,
      jg.EntSldGN, jg.t_MemN,   jg.t_PLineN};
  for (std::int32_t n : counts) EXPECT_EQ(n, 0);
  const std::size_t sizes[] = {
      jg.EntNo.size(),   jg.EntLine.size(), jg.EntCirc.size(),
      jg.EntArc.size(),  jg.EntText.size(), jg.EntPnt.size(),
      jg.EntMark.size(), jg.EntDim.size(),  jg.EntBlk.size(),
      jg.EntSld2.size(), jg.EntSld3.size(), jg.EntSld4.size(),
      jg.EntSldC.size(), jg.EntSldE.size(), jg.EntSldO.size(),
      jg.EntSldG.size(), jg.t_Mem.size(),   jg.t_PLine.size()};
  for (std::size_t n : sizes) EXPECT_EQ(n, 0u);

  const TJwwEntLine& s = jg.EntSunLine;
  ExpectAttr(s.att, 0, 0, 0, 1, 1, 0, 0);
  EXPECT_EQ(s.CrvNo, 0);
  EXPECT_EQ(s.x1, 0.0);
  EXPECT_EQ(s.y1, 0.0);
  EXPECT_EQ(s.x2, 1.0);
  EXPECT_EQ(s.y2, 0.0);
  EXPECT_EQ(jg.aCol, 0);
  EXPECT_EQ(jg.aSCol, 0);
}

TEST(Data, NewObjectHoldsTheDefaults) {
  TJGdata jg;
  ExpectDefaults(jg);
  // A new object has zeros here; the check is not part of ExpectDefaults because after DataInit
  // the values may be others.
  for (std::int32_t v : jg.RGB) EXPECT_EQ(v, 0);
}

TEST(Data, DataInitAfterReadingResetsAllButRGB) {
  TJGdata jg;
  // The lines move many settings off their defaults and add entities of many kinds, so that a
  // field DataInit forgot would show up in ExpectDefaults.
  for (const char16_t* line : {u"hk 30",
                               u"hzs 420 297",
                               u"hcw 9 9 9 9 9 9 9 9 9 9",
                               u"bz",
                               u"hrgb 1 2 3 4 5 6 7 8",
                               u"hp1 5 5",
                               u"lg3 1",
                               u"lgnA",
                               u"ly2 1",
                               u"lynB",
                               u"lc5",
                               u"lt2",
                               u"lw3",
                               u"cn0 1 1 1 1",
                               u"cn$Arial",
                               u"cc2",
                               u"pn3",
                               u"lc10 99",
                               u"z1",
                               u"hhp1",
                               u"pl",
                               u"1 2 3 4",
                               u"msg",
                               u"5 6 7 8",
                               u"ci 0 0 1",
                               u"ci 0 0 1 0 90 1 0",
                               u"ch 0 0 1 0 t",
                               u"pt 1 1",
                               u"pt 1 1 1 0 1",
                               u"BL 0 0 b",
                               u"sl 0 0 1 1",
                               u"sl 0 0 1 0 1 1",
                               u"sl 0 0 1 0 1 1 0 1",
                               u"sc 1 1 1 1 1 1 1 1",
                               u"se 1 1 1 1 1 1 1 1",
                               u"so 1 1 1 1 1 1 1 1",
                               u"sg 1 1 1 1 1 1 1 1",
                               u"msg",
                               u"cs 0 0 1 0 d",
                               u"z2"}) {
    Access::Parse(jg, line);
  }
  // Set directly, each to something other than its default, so that the reset of these fields is
  // tested as well.
  jg.t_MemN = 1;
  jg.t_Mem.assign(1000, u"x");
  jg.t_PLineN = 1;
  jg.t_PLine.resize(1);
  jg.aCol = 5;
  jg.aSCol = 6;
  jg.MojiCode = true;
  // Proves that the lines were really taken in; otherwise the reset would be tested on an object
  // that was still nearly empty.
  ASSERT_EQ(jg.EntN, 15);

  jg.DataInit();
  ExpectDefaults(jg);
  // The values of the hrgb line went to the entries 1 to 8 and must survive the reset.
  for (int k = 1; k <= 8; ++k) EXPECT_EQ(jg.RGB[k], k);
}

TEST(Data, TablesGrowInBlocksOfAThousand) {
  TJGdata jg;
  // Exactly fills the first block: 1000 entries in a table of 1000.
  for (int i = 0; i < 1000; ++i) Access::Parse(jg, u"0 0 1 1");
  EXPECT_EQ(jg.EntLineN, 1000);
  EXPECT_EQ(jg.EntLine.size(), 1000u);
  EXPECT_EQ(jg.EntN, 1000);
  EXPECT_EQ(jg.EntNo.size(), 1000u);
  Access::Parse(jg, u"0 0 1 1");
  EXPECT_EQ(jg.EntLine.size(), 2000u);
  EXPECT_EQ(jg.EntNo.size(), 2000u);
  // Index 1000 is the first entry of the second block, so the 1001st line was stored after the
  // growth and not lost.
  EXPECT_EQ(jg.EntLine[1000].x2, 1.0);

  // EntNo counts every kind together: the 1001st entity of the file grows it
  // while the circle table stays at its first block.
  Access::Parse(jg, u"ci 0 0 1");
  // 1001 lines and one circle make 1002 entries. In the last one, yn is the kind, 2 for a circle,
  // and no is the index in that kind's own table, 0 for the first circle.
  EXPECT_EQ(jg.EntN, 1002);
  EXPECT_EQ(jg.EntCirc.size(), 1000u);
  EXPECT_EQ(jg.EntNo[1001].yn, 2);
  EXPECT_EQ(jg.EntNo[1001].no, 0);

  // AddEntNo alone, on a fresh object: it stores kind and index as given, here index 7 of kind 3,
  // though no entity table has been filled.
  TJGdata order;
  for (int i = 0; i < 1000; ++i) Access::AddEntNo(order, 1, i);
  EXPECT_EQ(order.EntNo.size(), 1000u);
  Access::AddEntNo(order, 3, 7);
  EXPECT_EQ(order.EntN, 1001);
  EXPECT_EQ(order.EntNo.size(), 2000u);
  EXPECT_EQ(order.EntNo[1000].yn, 3);
  EXPECT_EQ(order.EntNo[1000].no, 7);
}

TEST(Data, DataFreeEmptiesTheArraysAndKeepsTheCounts) {
  TJGdata jg;
  Access::Parse(jg, u"0 0 1 1");
  Access::Parse(jg, u"hp1 0 0");
  // From here until DataInit the counts must not be used as bounds: EntLineN is still 1 while
  // EntLine has no entry.
  jg.DataFree();
  EXPECT_EQ(jg.EntLineN, 1);
  EXPECT_EQ(jg.EntN, 1);
  EXPECT_EQ(jg.IPointN, 1);
  EXPECT_TRUE(jg.EntLine.empty());
  EXPECT_TRUE(jg.EntNo.empty());
  EXPECT_TRUE(jg.IPoints.empty());
  EXPECT_TRUE(jg.LGrpStat.empty());
  EXPECT_TRUE(jg.LayName.empty());

  // DataInit also brings back the tables of fixed size, such as the 100 entries of IPoints and the
  // 256 of LayName.
  jg.DataInit();  // set up again
  ExpectDefaults(jg);
}

}  // namespace
