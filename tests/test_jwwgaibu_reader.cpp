// Reading the interchange file: decoding and line breaks, cutting lines into
// fields, and the command table.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "jwwgaibu/JwwGaibu.h"
#include "jwwgaibu_support.h"
#include "platform/FileSystem.h"
#include "platform/TextCodec.h"
#include "test_support.h"

// These tests drive the reading side of TJGdata, from file bytes to the entity tables and
// settings. OpenTempFile picks the encoding, splits the text into lines and passes them to
// ParseTempFile, which cuts a line into fields and chooses a rule by command word and field count.
// Setting commands change working attributes that stay in force for later entities, so the order
// of lines matters in nearly all cases here. Most tests feed single lines through the access
// struct, which also exposes the working attributes; the loading tests use real files and compare
// the encodings with each other.
struct TJGdataTestAccess {
  static void Parse(TJGdata& jg, std::u16string_view line) {
    jg.ParseTempFile(std::u16string(line));
  }
  static std::int32_t IPNo(const TJGdata& jg) { return jg.w_IPNo; }
  static std::int32_t Attr(const TJGdata& jg) { return jg.w_Attr; }
  static std::int32_t LGrp(const TJGdata& jg) { return jg.w_LGrp; }
  static std::int32_t Lay(const TJGdata& jg) { return jg.w_Lay; }
  static std::int32_t Col(const TJGdata& jg) { return jg.w_Col; }
  static std::int32_t SlCol(const TJGdata& jg) { return jg.w_SlCol; }
  static std::int32_t Mbs(const TJGdata& jg) { return jg.w_Mbs; }
  static std::int32_t CrvNo(const TJGdata& jg) { return jg.w_CrvNo; }
  static bool DimFl(const TJGdata& jg) { return jg.w_DimFl; }
  static const std::u16string& Font(const TJGdata& jg) { return jg.w_Font; }
  static void SetLGrp(TJGdata& jg, std::int32_t g) { jg.w_LGrp = g; }
  static std::vector<std::int32_t>& DimTextLines(TJGdata& jg) {
    return jg.dimTextLines_;
  }
};

namespace {

using Access = TJGdataTestAccess;
using jwwgaibu_test::ExpectAttr;
using jwwgaibu_test::Fields;
using test_support::Fixture;
using test_support::TempFolder;
using namespace std::string_literals;

// The lines go to the same object in the order given, so attributes, open curves and open
// dimensions carry over from one line to the next, as they do within a file.
void Read(TJGdata& jg, std::initializer_list<std::u16string_view> lines) {
  for (std::u16string_view line : lines) Access::Parse(jg, line);
}

/// The kinds of EntNo in order.
std::vector<std::int32_t> Kinds(const TJGdata& jg) {
  std::vector<std::int32_t> kinds;
  // EntN bounds the loop because the tables grow in blocks and may hold unused entries behind the
  // last one stored.
  for (std::int32_t i = 0; i < jg.EntN; ++i) kinds.push_back(jg.EntNo[i].yn);
  return kinds;
}

bool SameAttr(const TJwwEntAttr& a, const TJwwEntAttr& b) {
  return a.IPNo == b.IPNo && a.LGrp == b.LGrp && a.Lay == b.Lay &&
         a.Col == b.Col && a.Ltp == b.Ltp && a.Wid == b.Wid && a.Attr == b.Attr;
}

bool SameLine(const TJwwEntLine& a, const TJwwEntLine& b) {
  // Coordinates are compared exactly: the same digits must parse to the same double whatever the
  // encoding of the file.
  return SameAttr(a.att, b.att) && a.CrvNo == b.CrvNo && a.x1 == b.x1 &&
         a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2;
}

bool SameText(const TJwwEntText& a, const TJwwEntText& b) {
  return SameAttr(a.att, b.att) && a.no == b.no && a.cc == b.cc &&
         a.cn == b.cn && a.mw == b.mw && a.mh == b.mh && a.md == b.md &&
         a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2 &&
         a.fo == b.fo && a.st == b.st;
}

/// Every table and setting the reader fills, compared entry by entry.
void ExpectSameTables(const TJGdata& a, const TJGdata& b) {
  // The ASSERT lines below return from this helper only, so the calling test goes on after a
  // failure. They stand before the loops because a differing count would make the indexing run
  // past the shorter table.
  EXPECT_EQ(a.ZumenFile, b.ZumenFile);
  EXPECT_EQ(a.Jikukaku, b.Jikukaku);
  EXPECT_EQ(a.LGrpScale, b.LGrpScale);
  EXPECT_EQ(a.ZumenXsize, b.ZumenXsize);
  EXPECT_EQ(a.ZumenYsize, b.ZumenYsize);
  // Text kinds are numbered from 1 to 10, so entry 0 is left out.
  for (int k = 1; k <= 10; ++k) {
    EXPECT_EQ(Fields(a.Mojisyu[k]), Fields(b.Mojisyu[k])) << "text kind " << k;
  }
  EXPECT_EQ(a.RGB, b.RGB);
  EXPECT_EQ(a.Zusun, b.Zusun);
  EXPECT_EQ(a.AreaX1, b.AreaX1);
  EXPECT_EQ(a.AreaY1, b.AreaY1);
  EXPECT_EQ(a.AreaX2, b.AreaX2);
  EXPECT_EQ(a.AreaY2, b.AreaY2);
  EXPECT_EQ(a.CurLGrp, b.CurLGrp);
  EXPECT_EQ(a.CurLay, b.CurLay);
  EXPECT_EQ(a.CurCol, b.CurCol);
  EXPECT_EQ(a.CurLtp, b.CurLtp);
  EXPECT_EQ(a.CurWid, b.CurWid);
  EXPECT_EQ(a.CurMjs, b.CurMjs);
  EXPECT_EQ(a.CurMjsW, b.CurMjsW);
  EXPECT_EQ(a.CurMjsH, b.CurMjsH);
  EXPECT_EQ(a.CurMjsD, b.CurMjsD);
  EXPECT_EQ(a.CurMjsC, b.CurMjsC);
  EXPECT_EQ(a.CurFont, b.CurFont);
  ASSERT_EQ(a.IPoints.size(), b.IPoints.size());
  for (std::size_t i = 0; i < a.IPoints.size(); ++i) {
    EXPECT_EQ(Fields(a.IPoints[i]), Fields(b.IPoints[i])) << "point " << i;
  }
  EXPECT_EQ(a.IPointN, b.IPointN);
  EXPECT_EQ(a.WidF, b.WidF);
  EXPECT_EQ(a.LGrpStat, b.LGrpStat);
  EXPECT_EQ(a.LGrpName, b.LGrpName);
  EXPECT_EQ(a.LayStat, b.LayStat);
  EXPECT_EQ(a.LayName, b.LayName);
  // This compares number and order of all entities together, which covers the kinds that have no
  // loop of their own below.
  EXPECT_EQ(Kinds(a), Kinds(b));
  EXPECT_TRUE(SameLine(a.EntSunLine, b.EntSunLine));
  ASSERT_EQ(a.EntLineN, b.EntLineN);
  for (int i = 0; i < a.EntLineN; ++i) {
    EXPECT_TRUE(SameLine(a.EntLine[i], b.EntLine[i])) << "line " << i;
  }
  ASSERT_EQ(a.EntTextN, b.EntTextN);
  for (int i = 0; i < a.EntTextN; ++i) {
    EXPECT_TRUE(SameText(a.EntText[i], b.EntText[i])) << "text " << i;
  }
  ASSERT_EQ(a.EntDimN, b.EntDimN);
  for (int i = 0; i < a.EntDimN; ++i) {
    EXPECT_TRUE(SameAttr(a.EntDim[i].att, b.EntDim[i].att));
    EXPECT_TRUE(SameLine(a.EntDim[i].lin, b.EntDim[i].lin));
    EXPECT_TRUE(SameText(a.EntDim[i].txt, b.EntDim[i].txt));
  }
  ASSERT_EQ(a.EntBlkN, b.EntBlkN);
  for (int i = 0; i < a.EntBlkN; ++i) {
    EXPECT_EQ(a.EntBlk[i].nam, b.EntBlk[i].nam);
  }
  // The other kinds hold numbers only, which no encoding changes; their
  // counts are part of Kinds().
}

// ---------------------------------------------------------------------------
// Cutting a line into fields
// ---------------------------------------------------------------------------

// A layer group name is the rest of "lgn" followed by every further field
// after one blank, so it shows how the line was cut.
TEST(ReaderFields, LineIsCutLikeTheHostWritesIt) {
  struct Case {
    const char* name;
    std::u16string_view line;
    std::u16string_view joined;
  };
  // The first double quote ends the cutting: it is dropped, and blanks, later quotes and equals
  // signs behind it belong to one field. An equals sign does the same but is kept. So "B  C "D"
  // E=F" after its opening quote arrives as a single field with both blanks intact.
  const Case cases[] = {
      {"blanks and TABs separate, runs make no empty field", u"lgnA  B\t\tC",
       u"A B C"},
      {"blanks before the first field", u"   lgnA B", u"A B"},
      {"a blank at the end leaves an empty last field", u"lgnA B ", u"A B "},
      {"a double quote keeps the rest whole and is dropped",
       u"lgnA \"B  C \"D\" E=F", u"A B  C \"D\" E=F"},
      {"an equals sign is kept and keeps the rest whole", u"lgnA B=C D \"E",
       u"A B=C D \"E"},
      {"a quote inside field 0", u"lgn\"A B", u"A B"},
      {"control characters and a TAB after the quote are dropped",
       u"lgnA\u0001B \"C\tD\u001F", u"AB CD"},
      {"full-width, ideographic space, half-width katakana, surrogate pair",
       u"lgnＭＳ\u3000ｺﾞｼｯｸ 𠮷ｱ", u"ＭＳ\u3000ｺﾞｼｯｸ 𠮷ｱ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TJGdata jg;
    Access::Parse(jg, c.line);
    // No "lg" line came before, so the working layer group is still 0 and the name goes to entry
    // 0.
    EXPECT_EQ(jg.LGrpName[0], c.joined);
  }
}

TEST(ReaderFields, LinesWithNothingInThemDoNothing) {
  TJGdata jg;
  // The lone quote opens a field with nothing in it, and the control characters are dropped before
  // any rule is tried, so none of these lines has content to store.
  Read(jg, {u"", u"    ", u"\t", u"\"", u"\x01\x02"});
  EXPECT_EQ(jg.EntN, 0);
  EXPECT_EQ(jg.LGrpName[0], u"");
}

TEST(ReaderFields, ALineOfAThousandFieldsKeepsItsFirst400) {
  TJGdata jg;
  std::u16string line = u"lgn";
  std::u16string expected;
  for (int k = 1; k < 1000; ++k) {
    const std::u16string field = u"f" + platform::DecodeUtf8(std::to_string(k));
    line += u" " + field;
    // Field 0 is "lgn" itself, so the limit of 400 leaves f1 to f399. The expected name starts
    // with a blank because nothing follows "lgn" within its own field.
    if (k < 400) expected += u" " + field;
  }
  Access::Parse(jg, line);
  EXPECT_EQ(jg.LGrpName[0], expected);

  // "hrgb" fills RGB[1..356] and ignores the values beyond.
  std::u16string rgb = u"hrgb";
  // With the word as field 0, the cut to 400 fields leaves 399 values, still more than the 356
  // that RGB takes; the surplus must not be written past its end.
  for (int k = 1; k <= 1000; ++k) {
    rgb += u" " + platform::DecodeUtf8(std::to_string(k));
  }
  Access::Parse(jg, rgb);
  EXPECT_EQ(jg.RGB[1], 1);
  EXPECT_EQ(jg.RGB[356], 356);
}

TEST(ReaderFields, TextKeepsBlanksQuotesAndEqualsOnlyAfterAQuote) {
  TJGdata jg;
  // In the first line the quote makes the rest one text, down to the blank at its end. In the
  // second the text is field 5 alone, so "b" becomes a further field and is ignored.
  Read(jg, {u"ch 1 2 3 4 \"a  b \"c\" =d ", u"ch 1 2 3 4 a  b"});
  ASSERT_EQ(jg.EntTextN, 2);
  EXPECT_EQ(jg.EntText[0].st, u"a  b \"c\" =d ");
  EXPECT_EQ(jg.EntText[1].st, u"a");
}

// ---------------------------------------------------------------------------
// Which rule takes a line
// ---------------------------------------------------------------------------

TEST(ReaderRules, CommandWordAndFieldCountPickTheEntityKind) {
  struct Case {
    const char* name;
    std::u16string_view line;
    std::int32_t kind;  // 0: nothing stored
  };
  // The line rule is the fallback for four fields of any content. That is why "xx 1 2 3" and the
  // refused "hs 1 2 3" become lines, and "pt 1 2 " too, whose last blank adds an empty fourth
  // field. "ci 1 2 3" also has four fields but is taken by the circle rule first.
  const Case cases[] = {
      {"four numbers: a line", u"1 2 3 4", 1},
      {"\"ci\" with 3 numbers: a circle", u"ci 1 2 3", 2},
      {"\"ci\" with 4 numbers: nothing", u"ci 1 2 3 4", 0},
      {"\"ci\" with 5 numbers: nothing", u"ci 1 2 3 4 5", 0},
      {"\"ci\" with 6 numbers: nothing", u"ci 1 2 3 4 5 6", 0},
      {"\"ci\" with 7 numbers: an arc", u"ci 1 2 3 4 5 6 7", 3},
      {"\"cz\" text", u"cz 1 2 3 4 t", 4},
      {"text without its text: nothing", u"ch 1 2 3 4", 0},
      {"\"pt\" with 2 numbers: a point", u"pt 1 2", 5},
      {"\"pt\" with 2 numbers and a blank: a line", u"pt 1 2 ", 1},
      {"\"pt\" with 5 values: a mark", u"pt 1 2 3 4 5", 6},
      {"\"pt\" with 4 values: nothing", u"pt 1 2 3 4", 0},
      {"\"pt\" mark with a blank at the end", u"pt 1 2 3 4 5 ", 6},
      {"\"BL\": a block reference", u"BL 1 2 name", 8},
      {"\"BL\" without a name: nothing", u"BL 1 2", 0},
      {"\"sl\" with 5 values: nothing", u"sl 1 2 3 4 5", 0},
      {"\"sc\" with 7 values: nothing", u"sc 1 2 3 4 5 6 7", 0},
      {"\"sg\" with 8 values", u"sg 1 2 3 4 5 6 7 8", 15},
      {"words are case-sensitive", u"CI 1 2 3 4 5 6 7", 0},
      {"an unknown word with three values: a line", u"xx 1 2 3", 1},
      {"a known word with three values that its rule refuses: a line",
       u"hs 1 2 3", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TJGdata jg;
    Access::Parse(jg, c.line);
    if (c.kind == 0) {
      EXPECT_EQ(jg.EntN, 0);
    } else {
      ASSERT_EQ(jg.EntN, 1);
      EXPECT_EQ(jg.EntNo[0].yn, c.kind);
      // no is the index within the table of that kind, so the first entity of a fresh object has 0
      // whatever its kind.
      EXPECT_EQ(jg.EntNo[0].no, 0);
    }
  }
}

TEST(ReaderRules, PointWithTrailingBlankIsALineWithField0ReadAsZero) {
  TJGdata jg;
  // Read as a line, "pt 1 2 " gives the fields "pt", "1", "2" and an empty one. Text that is no
  // number reads as 0, hence 0, 1, 2, 0. The last line, without the blank, is a true point and
  // takes the colour of "pn7".
  Read(jg, {u"pn7", u"pt 1 2 ", u"pt 1 2"});
  ASSERT_EQ(jg.EntLineN, 1);
  EXPECT_EQ(jg.EntLine[0].x1, 0.0);
  EXPECT_EQ(jg.EntLine[0].y1, 1.0);
  EXPECT_EQ(jg.EntLine[0].x2, 2.0);
  EXPECT_EQ(jg.EntLine[0].y2, 0.0);
  ASSERT_EQ(jg.EntPntN, 1);
  EXPECT_EQ(jg.EntPnt[0].px, 1.0);
  EXPECT_EQ(jg.EntPnt[0].py, 2.0);
  EXPECT_EQ(jg.EntPnt[0].att.Col, 7);
}

TEST(ReaderRules, ScalesNeedAll16Values) {
  TJGdata jg;
  // Fifteen values are one too few, and the line is refused as a whole; a partial write would
  // leave the scales half old and half new.
  Access::Parse(jg, u"hs 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2");
  for (double s : jg.LGrpScale) EXPECT_EQ(s, 1.0);
  Access::Parse(jg, u"hs 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 3");
  for (int k = 0; k < 15; ++k) EXPECT_EQ(jg.LGrpScale[k], 2.0);
  EXPECT_EQ(jg.LGrpScale[15], 3.0);
}

TEST(ReaderRules, LayerGroupAndLayerAreOneHexDigit) {
  struct Case {
    std::u16string_view line;
    std::int32_t lgrp;
    std::int32_t lay;
  };
  // One character after the word is read, in either case: "lgA1" gives 10 and ignores the 1. A
  // character that is no hexadecimal digit, or none at all, gives 0.
  const Case cases[] = {{u"lgA", 10, 0}, {u"lgG", 0, 0},   {u"lg", 0, 0},
                        {u"lgf", 15, 0}, {u"lgA1", 10, 0}, {u"lyB", 0, 11},
                        {u"ly-", 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.line.begin(), c.line.end()));
    TJGdata jg;
    Access::Parse(jg, c.line);
    EXPECT_EQ(Access::LGrp(jg), c.lgrp);
    EXPECT_EQ(Access::Lay(jg), c.lay);
  }
}

TEST(ReaderRules, FirstSettingOfEachKindIsTheHostsCurrentOne) {
  TJGdata jg;
  // The first value of a kind goes to its Cur field and the later ones must leave that field
  // alone, while the working attributes follow the latest line. The second field of "lg" and "ly"
  // is a state, stored under the number just set.
  Read(jg, {u"lg3 9", u"ly4 8", u"lc5", u"lt2", u"lw1", u"cn7", u"cn$ＭＳ 明朝",
            u"lgA 1", u"ly5 2", u"lc3", u"lt6", u"lw4", u"cn2", u"cn$Arial"});
  EXPECT_EQ(jg.CurLGrp, 3);
  EXPECT_EQ(jg.CurLay, 4);
  EXPECT_EQ(jg.CurCol, 5);
  EXPECT_EQ(jg.CurLtp, 2);
  EXPECT_EQ(jg.CurWid, 1);
  EXPECT_EQ(jg.CurMjs, 7);
  EXPECT_EQ(jg.CurFont, u"ＭＳ");  // a blank ends the word without a quote
  EXPECT_TRUE(jg.WidF);
  EXPECT_EQ(jg.LGrpStat[3], 9);
  EXPECT_EQ(jg.LGrpStat[10], 1);
  // Layer tables are flat, sixteen layers to a group: group 3, layer 4 is entry 52 and group 10,
  // layer 5 is entry 165. The layer state therefore depends on the "lg" line before it.
  EXPECT_EQ(jg.LayStat[3 * 16 + 4], 8);
  EXPECT_EQ(jg.LayStat[10 * 16 + 5], 2);
  EXPECT_EQ(Access::Col(jg), 3);
  EXPECT_EQ(Access::Font(jg), u"Arial");
  Access::Parse(jg, u"1 2 3 4");
  // The line carries the values set last: group 10, layer 5, colour 3, line type 6 and width 4.
  ExpectAttr(jg.EntLine[0].att, 0, 10, 5, 3, 6, 4, 0);
}

TEST(ReaderRules, ColourTenCarriesTheSolidColour) {
  TJGdata jg;
  // The second value of "lc10" is kept apart from the line colour, and the solid takes both: Color
  // from the former, att.Col from the latter.
  Read(jg, {u"lc10 255", u"sl 0 0 1 1"});
  EXPECT_EQ(Access::Col(jg), 10);
  EXPECT_EQ(Access::SlCol(jg), 255);
  ASSERT_EQ(jg.EntSld2N, 1);
  EXPECT_EQ(jg.EntSld2[0].Color, 255);
  EXPECT_EQ(jg.EntSld2[0].att.Col, 10);
  Access::Parse(jg, u"lc9 7");  // only colour 10 has a second value
  EXPECT_EQ(Access::SlCol(jg), 255);
}

TEST(ReaderRules, CcValueOutside0To8IsZero) {
  TJGdata jg;
  Access::Parse(jg, u"cc5");
  EXPECT_EQ(Access::Mbs(jg), 5);
  Access::Parse(jg, u"cc9");
  EXPECT_EQ(Access::Mbs(jg), 0);
  Access::Parse(jg, u"cc34");  // one character after the word
  EXPECT_EQ(Access::Mbs(jg), 3);
}

TEST(ReaderRules, IndicatedPoints) {
  struct Case {
    std::u16string_view line;
    int no;  // 0: dropped
    std::int32_t sta;
  };
  // The digits after "hp" give the number, valid from 1 to 99, and what follows them gives sta:
  // nothing 0, "-" 1, "ln" 2, "ci" 3, "ch" 4. A line without a valid number stores nothing and
  // does not count.
  const Case cases[] = {
      {u"hp1ln 10 20", 1, 2},   {u"hp1 10 20", 1, 0},     {u"hp7- 10 20", 7, 1},
      {u"hp12ci 10 20", 12, 3}, {u"hp99ch 10 20", 99, 4}, {u"hp0 10 20", 0, 0},
      {u"hp100 10 20", 0, 0},   {u"hp 10 20", 0, 0},      {u"hpx 10 20", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.line.begin(), c.line.end()));
    TJGdata jg;
    Access::Parse(jg, c.line);
    if (c.no == 0) {
      EXPECT_EQ(jg.IPointN, 0);
      // The whole table is searched, because a wrongly accepted number could have set any entry.
      for (const TJwwIndPoint& p : jg.IPoints) EXPECT_FALSE(p.flg);
      continue;
    }
    EXPECT_EQ(jg.IPointN, 1);
    EXPECT_TRUE(jg.IPoints[c.no].flg);
    EXPECT_EQ(jg.IPoints[c.no].x, 10.0);
    EXPECT_EQ(jg.IPoints[c.no].y, 20.0);
    EXPECT_EQ(jg.IPoints[c.no].sta, c.sta);
  }

  TJGdata jg;
  // The bare "hp3" has no coordinates and is ignored, so the count stays at 2 and the values of
  // "hp3ln" remain.
  Read(jg, {u"hp3 1 2", u"hp3ln 5 6", u"hp3"});
  EXPECT_EQ(jg.IPointN, 2);  // a repeated number overwrites and counts again
  EXPECT_EQ(jg.IPoints[3].x, 5.0);
  EXPECT_EQ(jg.IPoints[3].sta, 2);
}

TEST(ReaderRules, IndicatedPointAndMarkersGoToTheNextEntityOnly) {
  TJGdata jg;
  // The markers add up as bits, z1 as 1 and z5 as 16, which gives 17; the repeated z1 changes
  // nothing. The first circle takes point 2 and the markers with it and resets both, so the second
  // circle shows 0.
  Read(jg, {u"hhp2ci", u"z1", u"z5", u"z1", u"ci 0 0 1", u"ci 0 0 2"});
  ASSERT_EQ(jg.EntCircN, 2);
  EXPECT_EQ(jg.EntCirc[0].att.IPNo, 2);
  EXPECT_EQ(jg.EntCirc[0].att.Attr, 17);
  EXPECT_EQ(jg.EntCirc[1].att.IPNo, 0);
  EXPECT_EQ(jg.EntCirc[1].att.Attr, 0);

  // Of the two "hhp" lines the later one counts, which leaves point 3 pending until an entity
  // takes it.
  Read(jg, {u"hhp14", u"hhp3ln", u"z2"});
  EXPECT_EQ(Access::IPNo(jg), 3);
  EXPECT_EQ(Access::Attr(jg), 2);
  Access::Parse(jg, u"msg");
  Access::Parse(jg, u"0 0 5 5");  // a dimension line uses them up as well
  EXPECT_EQ(jg.EntSunLine.att.IPNo, 3);
  EXPECT_EQ(jg.EntSunLine.att.Attr, 2);
  EXPECT_EQ(Access::IPNo(jg), 0);
  EXPECT_EQ(Access::Attr(jg), 0);
}

TEST(ReaderRules, CurvesNumberTheirLines) {
  TJGdata jg;
  Read(jg, {u"pl", u"0 0 1 0", u"1 0 1 1", u"#", u"1 1 0 1",   //
            u"pl", u"0 0 2 0", u"z1", u"hp1 0 0", u"0 0 3 0",  // stays open
            u"lc2", u"0 0 4 0",                                // closed
            u"pl", u"0 0 5 0", u"ci 0 0 1", u"0 0 6 0"});
  // "pl" opens a curve with the next number. Markers and indicated points leave it open, while
  // "#", an attribute change such as "lc2" and another entity such as "ci" close it. Lines outside
  // a curve have 0.
  const std::vector<std::int32_t> expected = {1, 1, 0, 2, 2, 0, 3, 0};
  ASSERT_EQ(jg.EntLineN, static_cast<std::int32_t>(expected.size()));
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(jg.EntLine[i].CrvNo, expected[i]) << "line " << i;
  }
  // The counter keeps its last value after a curve has closed, so a later "pl" cannot reuse a
  // number.
  EXPECT_EQ(Access::CrvNo(jg), 3);
}

TEST(ReaderRules, DimensionFromMsgLineAndCs) {
  TJGdata jg;
  // "msg" opens a dimension, and lines are then held in EntSunLine and not stored as entities. The
  // "cs" line completes it, joining the held line and its own text into one EntDim entry.
  // Attribute commands in between do not end the dimension, so the second line comes in colour 5.
  Read(jg, {u"lc4", u"msg", u"0 0 1 1", u"lc5", u"0 -10 100 -10",
            u"cs 50 -8 1 0 \"100 mm"});
  EXPECT_EQ(jg.EntLineN, 0);
  ASSERT_EQ(jg.EntDimN, 1);
  EXPECT_EQ(Kinds(jg), std::vector<std::int32_t>{7});
  const TJwwEntDim& d = jg.EntDim[0];
  EXPECT_EQ(d.att.Col, 5);
  EXPECT_EQ(d.lin.att.Col, 5);  // the later dimension line replaced the first
  EXPECT_EQ(d.lin.x1, 0.0);
  EXPECT_EQ(d.lin.y1, -10.0);
  EXPECT_EQ(d.lin.x2, 100.0);
  EXPECT_EQ(d.lin.y2, -10.0);
  EXPECT_EQ(d.txt.no, 2);
  EXPECT_EQ(d.txt.x1, 50.0);
  EXPECT_EQ(d.txt.y1, -8.0);
  EXPECT_EQ(d.txt.st, u"100 mm");
  // The colour of a text comes from its text kind and not from "lc", so the 5 set above does not
  // reach it.
  EXPECT_EQ(d.txt.att.Col, jg.Mojisyu[1].C);  // text kind 1 by default
  EXPECT_FALSE(Access::DimFl(jg));

  // The dimension has ended: "cs" is a text now. A dimension read without a
  // line of its own takes the last dimension line again.
  Read(jg, {u"cs 1 1 1 0 t", u"msg", u"lc6", u"cs 2 2 1 0 u"});
  ASSERT_EQ(jg.EntTextN, 1);
  ASSERT_EQ(jg.EntDimN, 2);
  // The reused line keeps the attributes it was read with, colour 5, while the dimension itself
  // takes the current colour 6.
  EXPECT_EQ(jg.EntDim[1].lin.att.Col, 5);
  EXPECT_EQ(jg.EntDim[1].lin.y1, -10.0);
  EXPECT_EQ(jg.EntDim[1].att.Col, 6);

  // Other text commands, "pl" and entities end a dimension without making one.
  Read(jg, {u"msg", u"ch 1 1 1 0 t", u"cs 1 1 1 0 t", u"msg", u"pl",
            u"cs 1 1 1 0 t", u"msg", u"pt 1 1", u"cs 1 1 1 0 t"});
  EXPECT_EQ(jg.EntDimN, 2);
  EXPECT_EQ(jg.EntTextN, 5);
}

TEST(ReaderRules, DimensionWithoutAnyLineTakesTheDefaultLine) {
  TJGdata jg;
  Read(jg, {u"msg", u"cs 1 2 1 0 t"});
  ASSERT_EQ(jg.EntDimN, 1);
  const TJwwEntLine& l = jg.EntDim[0].lin;
  // A fresh object starts with a dimension line from 0,0 to 1,0 in colour 1 and line type 1, so a
  // dimension without a line still gets one of nonzero length.
  EXPECT_EQ(l.x1, 0.0);
  EXPECT_EQ(l.y1, 0.0);
  EXPECT_EQ(l.x2, 1.0);
  EXPECT_EQ(l.y2, 0.0);
  ExpectAttr(l.att, 0, 0, 0, 1, 1, 0, 0);
}

TEST(ReaderRules, TextSizeFromFreeSizeOrTextKind) {
  TJGdata jg;
  // The "hc" lines hold one value for each text kind, so the fourth values 4.5, 4.25, 0.75 and 9
  // belong to kind 4. "cn0" gives sizes and colour in the line itself, and "cn4" looks them up in
  // this table; neither uses the colour of "lc2".
  Read(jg, {u"hcw 1 2 3 4.5 5 6 7 8 9 10", u"hch 1 2 3 4.25 5 6 7 8 9 10",
            u"hcd 0 0 0 0.75 0 0 0 0 0 0", u"hcc 1 2 3 9 5 6 7 8 9 10", u"lc2",
            u"cc3", u"cn0 2.5 2.5 0.5 3", u"ch 1 2 3 4 a", u"cn4",
            u"cv 5 6 7 8 b"});
  ASSERT_EQ(jg.EntTextN, 2);
  const TJwwEntText& free = jg.EntText[0];
  // no records the command word, 0 for "ch", 1 for "cv" and 2 for "cs", and has nothing to do with
  // the text kind in cn.
  EXPECT_EQ(free.no, 0);
  EXPECT_EQ(free.cc, 3);
  EXPECT_EQ(free.cn, 0);
  EXPECT_EQ(free.mw, 2.5);
  EXPECT_EQ(free.mh, 2.5);
  EXPECT_EQ(free.md, 0.5);
  EXPECT_EQ(free.att.Col, 3);
  EXPECT_EQ(free.fo, u"<ＭＳ ゴシック>");
  const TJwwEntText& kind = jg.EntText[1];
  EXPECT_EQ(kind.no, 1);
  EXPECT_EQ(kind.cn, 4);
  EXPECT_EQ(kind.mw, 4.5);
  EXPECT_EQ(kind.mh, 4.25);
  EXPECT_EQ(kind.md, 0.75);
  EXPECT_EQ(kind.att.Col, 9);
  EXPECT_EQ(kind.x1, 5.0);
  EXPECT_EQ(kind.y2, 8.0);
  // "cn0" came first, so the free size is the host's current one and the later "cn4" does not
  // replace it.
  EXPECT_EQ(jg.CurMjs, 0);
  EXPECT_EQ(jg.CurMjsW, 2.5);
  EXPECT_EQ(jg.CurMjsC, 3);
}

TEST(ReaderRules, SolidsDropCoincidingCorners) {
  struct Case {
    const char* name;
    std::u16string_view line;
    std::vector<double> corners;  // x1, y1, x2, y2, ... of the solid stored
  };
  // A corner that falls on an earlier one is left out and the others keep their order, so the
  // count that remains picks the kind: 9 for two, 10 for three, 11 for four. With P2 at P1 and P4
  // at P3, four corners shrink to two. An offset of 1e-12 in both coordinates still coincides,
  // 2e-12 in x does not.
  const Case cases[] = {
      {"two points", u"sl 0 0 1 0", {0, 0, 1, 0}},
      {"three: P2 at P1", u"sl 0 0 0 0 1 1", {0, 0, 1, 1}},
      {"three: P3 at P2", u"sl 0 0 1 0 1 0", {0, 0, 1, 0}},
      {"three distinct", u"sl 0 0 1 0 1 1", {0, 0, 1, 0, 1, 1}},
      {"four: P2, P3 at P1", u"sl 0 0 0 0 0 0 2 2", {0, 0, 2, 2}},
      {"four: P3, P4 at P2", u"sl 0 0 1 1 1 1 1 1", {0, 0, 1, 1}},
      {"four: P2 at P1, P4 at P3", u"sl 0 0 0 0 3 3 3 3", {0, 0, 3, 3}},
      {"four: P4 at P1", u"sl 0 0 1 0 1 1 0 0", {0, 0, 1, 0, 1, 1}},
      {"four: P4 at P2", u"sl 0 0 1 0 1 1 1 0", {0, 0, 1, 0, 1, 1}},
      {"four: P4 at P3", u"sl 0 0 1 0 1 1 1 1", {0, 0, 1, 0, 1, 1}},
      {"four: P3 at P1", u"sl 0 0 1 0 0 0 0 1", {0, 0, 1, 0, 0, 1}},
      {"four: P3 at P2", u"sl 0 0 1 0 1 0 0 1", {0, 0, 1, 0, 0, 1}},
      {"four: P2 at P1", u"sl 0 0 0 0 1 0 1 1", {0, 0, 1, 0, 1, 1}},
      {"four distinct", u"sl 0 0 1 0 1 1 0 1", {0, 0, 1, 0, 1, 1, 0, 1}},
      {"within 1e-12 coincides",
       u"sl 0 0 1 0 1 1 1e-12 -1e-12",
       {0, 0, 1, 0, 1, 1}},
      {"beyond 1e-12 does not",
       u"sl 0 0 1 0 1 1 2e-12 0",
       {0, 0, 1, 0, 1, 1, 2e-12, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TJGdata jg;
    // The solid colour is set first so that the test can see it reach whichever of the three
    // tables the solid ends up in.
    Read(jg, {u"lc10 4660", c.line});
    ASSERT_EQ(jg.EntN, 1);
    std::vector<double> got;
    std::int32_t color = 0;
    switch (jg.EntNo[0].yn) {
      case 9: {
        const TJwwEntSld2& s = jg.EntSld2[0];
        got = {s.x1, s.y1, s.x2, s.y2};
        color = s.Color;
        break;
      }
      case 10: {
        const TJwwEntSld3& s = jg.EntSld3[0];
        got = {s.x1, s.y1, s.x2, s.y2, s.x3, s.y3};
        color = s.Color;
        break;
      }
      case 11: {
        const TJwwEntSld4& s = jg.EntSld4[0];
        got = {s.x1, s.y1, s.x2, s.y2, s.x3, s.y3, s.x4, s.y4};
        color = s.Color;
        break;
      }
      default:
        // FAIL returns from the test at once, so a wrong kind does not go on to compare empty
        // corners.
        FAIL() << "kind " << jg.EntNo[0].yn;
    }
    EXPECT_EQ(got, c.corners);
    EXPECT_EQ(color, 4660);
  }
}

TEST(ReaderRules, NamesAndStatesSurviveWorkingAttributesOutsideTheTables) {
  // The entity store may set layer groups beyond 0..15; names and states that
  // have no entry then are not stored, and nothing else breaks.
  TJGdata jg;
  // "lg" reads one hexadecimal digit and cannot give more than 15, so the value is set directly.
  // As a layer index it would mean 40 * 16 = 640.
  Access::SetLGrp(jg, 40);
  Read(jg, {u"lgn far", u"lyn far", u"1 2 3 4"});
  EXPECT_EQ(jg.EntLineN, 1);
  for (const std::u16string& n : jg.LGrpName) EXPECT_EQ(n, u"");
  for (const std::u16string& n : jg.LayName) EXPECT_EQ(n, u"");
}

TEST(ReaderRules, ReadingAfterDataFreeStoresNoPointsOrNames) {
  TJGdata jg;
  // DataFree leaves the point, state and name tables without entries, so a write by index has to
  // be checked first. The line table, in contrast, grows on demand and comes back with a first
  // block of 1000.
  jg.DataFree();
  Read(jg, {u"hp1 1 2", u"lg1 5", u"ly2 3", u"lgn x", u"1 2 3 4"});
  EXPECT_EQ(jg.IPointN, 0);
  EXPECT_EQ(jg.EntLineN, 1);
  EXPECT_EQ(jg.EntLine.size(), 1000u);
}

// ---------------------------------------------------------------------------
// Loading the file
// ---------------------------------------------------------------------------

TEST(ReaderLoading, MissingFileOrEmptyNameReadsNothing) {
  TJGdata jg;
  // MojiCode is set before the call so that the false afterwards can come from OpenTempFile and
  // not from the initial value. It must be cleared even when no file is read.
  jg.MojiCode = true;
  EXPECT_FALSE(jg.OpenTempFile(u""));
  EXPECT_FALSE(jg.MojiCode);
  jg.MojiCode = true;
  EXPECT_FALSE(jg.OpenTempFile(Fixture("reader_no_such_file.txt")));
  EXPECT_FALSE(jg.MojiCode);
  // The path of a folder is refused like a missing file.
  EXPECT_FALSE(jg.OpenTempFile(platform::DecodeUtf8(DIVPOINT_FIXTURES)));
  EXPECT_EQ(jg.EntN, 0);

  const TempFolder dir;
  // An empty file exists and can be read, so the result is true with nothing stored, and a file
  // holding the mark alone still sets MojiCode.
  EXPECT_TRUE(jg.OpenTempFile(dir.Write(u"empty.txt", "")));
  EXPECT_EQ(jg.EntN, 0);
  EXPECT_TRUE(jg.OpenTempFile(dir.Write(u"mark_only.txt", "\xEF\xBB\xBF")));
  EXPECT_TRUE(jg.MojiCode);
  EXPECT_EQ(jg.EntN, 0);
}

TEST(ReaderLoading, LineBreaksAndTheEndOfTheText) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<double> x1;  // x1 of the lines read, in order
  };
  // CR LF is one break, while LF CR is two with an empty line between them, which stores nothing.
  // A NUL ends the text at its place: "2 0" before it has two fields and makes no line, and the
  // rest of the file is not read. The s suffix keeps the NUL bytes in the strings.
  const Case cases[] = {
      {"CR LF", "1 0 0 0\r\n2 0 0 0\r\n", {1, 2}},
      {"LF", "1 0 0 0\n2 0 0 0\n", {1, 2}},
      {"CR", "1 0 0 0\r2 0 0 0\r", {1, 2}},
      {"mixed, empty lines between",
       "1 0 0 0\n\r\n2 0 0 0\r\r3 0 0 0\n\n",
       {1, 2, 3}},
      {"LF CR is two breaks", "1 0 0 0\n\r2 0 0 0", {1, 2}},
      {"last line without a break", "1 0 0 0\r\n2 0 0 0", {1, 2}},
      {"NUL ends the text", "1 0 0 0\n2 0 0 0\0\n3 0 0 0\n"s, {1, 2}},
      {"NUL inside a line", "1 0 0 0\n2 0\0 0 0\n3 0 0 0"s, {1}},
  };
  const TempFolder dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TJGdata jg;
    ASSERT_TRUE(jg.OpenTempFile(dir.Write(u"breaks.txt", c.bytes)));
    EXPECT_FALSE(jg.MojiCode);
    std::vector<double> got;
    for (int i = 0; i < jg.EntLineN; ++i) got.push_back(jg.EntLine[i].x1);
    EXPECT_EQ(got, c.x1);
  }
}

TEST(ReaderLoading, MarkDecidesEncodingAndMojiCode) {
  struct Case {
    const char* name;
    // The UTF-16 literals below are split after "\0" wherever a digit follows, since "\01" would
    // be read as a single octal escape.
    std::string bytes;
    bool mojiCode;
  };
  // "BL 1 2 " and the block name 部品 in each encoding.
  const Case cases[] = {
      {"UTF-8 with mark",
       "\xEF\xBB\xBF"
       "BL 1 2 \xE9\x83\xA8\xE5\x93\x81",
       true},
      {"code page 932 without mark", "BL 1 2 \x95\x94\x95\x69", false},
      {"UTF-16 LE",
       "\xFF\xFE"
       "B\0L\0 \0"
       "1\0 \0"
       "2\0 \0"
       "\xE8\x90\xC1\x54"s,
       false},
      {"UTF-16 BE",
       "\xFE\xFF"
       "\0B\0L\0 "
       "\0"
       "1\0 "
       "\0"
       "2\0 "
       "\x90\xE8\x54\xC1"s,
       false},
  };
  const TempFolder dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TJGdata jg;
    ASSERT_TRUE(jg.OpenTempFile(dir.Write(u"mark.txt", c.bytes)));
    // Only the UTF-8 mark sets MojiCode. UTF-16 files are decoded by their marks as well but
    // report false, the same as code page 932.
    EXPECT_EQ(jg.MojiCode, c.mojiCode);
    ASSERT_EQ(jg.EntBlkN, 1);
    EXPECT_EQ(jg.EntBlk[0].nam, u"部品");
  }
}

TEST(ReaderLoading, BrokenCodePage932LeadByteDoesNotStopTheRead) {
  // 0x81 needs a trail byte from 0x40; the blank after it is none. A lead
  // byte cut off by the end of the file is broken as well.
  TJGdata jg;
  const TempFolder dir;
  ASSERT_TRUE(jg.OpenTempFile(dir.Write(
      u"broken932.txt", "BL 0 0 a\x81 b\r\nBL 1 1 \x95\x94\r\nBL 2 2 c\x81")));
  ASSERT_EQ(jg.EntBlkN, 3);
  // The broken byte becomes one U+FFFD and the blank after it is not swallowed, so it still
  // separates "b" as a further field. If it were taken as the trail byte, the name would run on.
  EXPECT_EQ(jg.EntBlk[0].nam, u"a\uFFFD");
  EXPECT_EQ(jg.EntBlk[1].nam, u"部");
  EXPECT_EQ(jg.EntBlk[2].nam, u"c\uFFFD");
}

TEST(ReaderLoading, ReadingAddsToWhatTheObjectHolds) {
  TJGdata jg;
  const TempFolder dir;
  const std::u16string path =
      dir.Write(u"twice.txt", "1 2 3 4\r\nci 0 0 1\r\n");
  ASSERT_TRUE(jg.OpenTempFile(path));
  ASSERT_TRUE(jg.OpenTempFile(path));
  EXPECT_EQ(Kinds(jg), (std::vector<std::int32_t>{1, 2, 1, 2}));
  // The second read continues the tables: its line is entry 1 of EntLine and its circle entry 1 of
  // EntCirc.
  EXPECT_EQ(jg.EntNo[2].no, 1);
  EXPECT_EQ(jg.EntNo[3].no, 1);
}

// One file with every command kind, read into the tables and checked field by
// field.
TEST(ReaderLoading, EveryCommandOfTheHostReachesItsTable) {
  TJGdata jg;
  ASSERT_TRUE(jg.OpenTempFile(Fixture("reader_all_commands_utf8.txt")));
  EXPECT_TRUE(jg.MojiCode);

  // Settings.
  EXPECT_EQ(jg.ZumenFile, u"C:\\drawings\\sample drawing");
  EXPECT_EQ(jg.Jikukaku, 12.5);
  // The last scale differs from the other fifteen, so a table shifted by one entry would show up
  // here.
  for (int k = 0; k < 15; ++k) EXPECT_EQ(jg.LGrpScale[k], 1.0);
  EXPECT_EQ(jg.LGrpScale[15], 0.5);
  EXPECT_EQ(jg.ZumenXsize, 841.0);
  EXPECT_EQ(jg.ZumenYsize, 594.0);
  const double w[] = {1, 1.5, 2, 2.5, 3, 3.5, 4, 5, 6, 7};
  const double h[] = {1.1, 1.6, 2.1, 2.6, 3.1, 3.6, 4.1, 5.1, 6.1, 7.1};
  const double d[] = {0, 0, 0, 0.5, 0, 0, 0, 0, 0, 1};
  // Kind k stands at position k - 1 of the three arrays, since the tables of the object are
  // counted from 1.
  for (int k = 1; k <= 10; ++k) {
    EXPECT_EQ(jg.Mojisyu[k].W, w[k - 1]);
    EXPECT_EQ(jg.Mojisyu[k].H, h[k - 1]);
    EXPECT_EQ(jg.Mojisyu[k].D, d[k - 1]);
    EXPECT_EQ(jg.Mojisyu[k].C, k);
  }
  EXPECT_TRUE(jg.Zusun);
  EXPECT_EQ(jg.AreaX1, -10.0);
  EXPECT_EQ(jg.AreaY1, -20.0);
  EXPECT_EQ(jg.AreaX2, 300.5);
  EXPECT_EQ(jg.AreaY2, 200.25);
  const std::int32_t rgb[] = {255,   65280,   16711680, 0,  128,
                              32896, 8388736, 12632256, 255};
  for (int k = 1; k <= 9; ++k) EXPECT_EQ(jg.RGB[k], rgb[k - 1]);
  // The file sends nine values, so the entry behind them must still hold its initial 0.
  EXPECT_EQ(jg.RGB[10], 0);

  // Indicated points.
  EXPECT_EQ(jg.IPointN, 5);
  const struct {
    double x, y;
    std::int32_t sta;
  } ip[] = {{100, 200, 0}, {300, 200, 1}, {0, 0, 2}, {50, 50, 3}, {10, 10, 4}};
  for (int n = 1; n <= 5; ++n) {
    EXPECT_TRUE(jg.IPoints[n].flg);
    EXPECT_EQ(jg.IPoints[n].x, ip[n - 1].x);
    EXPECT_EQ(jg.IPoints[n].y, ip[n - 1].y);
    EXPECT_EQ(jg.IPoints[n].sta, ip[n - 1].sta);
  }
  EXPECT_FALSE(jg.IPoints[6].flg);

  // Layers and the host's current settings.
  EXPECT_EQ(jg.LGrpStat[2], 3);
  // The blank in front shows that the name was a field of its own after a bare "lgn".
  EXPECT_EQ(jg.LGrpName[2], u" 平面図");
  EXPECT_EQ(jg.LayStat[2 * 16 + 5], 1);
  EXPECT_EQ(jg.LayName[2 * 16 + 5], u"壁芯 ｶﾍﾞ");
  EXPECT_EQ(jg.CurLGrp, 2);
  EXPECT_EQ(jg.CurLay, 5);
  EXPECT_EQ(jg.CurCol, 3);
  EXPECT_EQ(jg.CurLtp, 2);
  EXPECT_EQ(jg.CurWid, 1);
  EXPECT_EQ(jg.CurMjs, 4);
  EXPECT_EQ(jg.CurFont, u"ＭＳ 明朝");
  EXPECT_TRUE(jg.WidF);

  // The order of the entities.
  EXPECT_EQ(Kinds(jg),
            (std::vector<std::int32_t>{1, 1, 1, 2, 3, 4, 4, 5, 6, 7, 8, 9, 10,
                                       11, 10, 12, 13, 14, 15}));
  EXPECT_EQ(jg.EntNo[14].no, 1);  // the second three-point solid

  // Lines: the first with the indicated point and markers, two in curve 1.
  ASSERT_EQ(jg.EntLineN, 3);
  // Markers 5 is 1 + 4, from z1 and z3. The next line shows 0 for point and markers, since the
  // first one used them up.
  ExpectAttr(jg.EntLine[0].att, 1, 2, 5, 3, 2, 1, 5);
  EXPECT_EQ(jg.EntLine[0].CrvNo, 0);
  EXPECT_EQ(jg.EntLine[0].x2, 100.0);
  ExpectAttr(jg.EntLine[1].att, 0, 2, 5, 3, 2, 1, 0);
  EXPECT_EQ(jg.EntLine[1].CrvNo, 1);
  EXPECT_EQ(jg.EntLine[2].CrvNo, 1);
  EXPECT_EQ(jg.EntLine[2].x1, 100.0);
  EXPECT_EQ(jg.EntLine[2].y1, 100.0);
  EXPECT_EQ(jg.EntLine[2].x2, 0.0);
  EXPECT_EQ(jg.EntLine[2].y2, 100.0);

  ASSERT_EQ(jg.EntCircN, 1);
  ExpectAttr(jg.EntCirc[0].att, 0, 2, 5, 3, 2, 1, 0);
  EXPECT_EQ(jg.EntCirc[0].cx, 50.0);
  EXPECT_EQ(jg.EntCirc[0].cy, 50.0);
  EXPECT_EQ(jg.EntCirc[0].cr, 25.0);

  ASSERT_EQ(jg.EntArcN, 1);
  const TJwwEntArc& arc = jg.EntArc[0];
  EXPECT_EQ(arc.cr, 10.0);
  EXPECT_EQ(arc.sa, 0.0);
  EXPECT_EQ(arc.ea, 90.0);
  EXPECT_EQ(arc.he, 0.5);
  EXPECT_EQ(arc.ka, 30.0);

  // Texts: one in text kind 4, one in a free size with a surrogate pair.
  ASSERT_EQ(jg.EntTextN, 2);
  const TJwwEntText& t0 = jg.EntText[0];
  // Colour 4 comes from text kind 4, whose C is 4, although the line colour in force is 3. The
  // sizes below are the fourth entries of the w, h and d arrays above.
  ExpectAttr(t0.att, 0, 2, 5, 4, 2, 1, 0);
  EXPECT_EQ(t0.no, 0);
  EXPECT_EQ(t0.cc, 1);
  EXPECT_EQ(t0.cn, 4);
  EXPECT_EQ(t0.mw, 2.5);
  EXPECT_EQ(t0.mh, 2.6);
  EXPECT_EQ(t0.md, 0.5);
  EXPECT_EQ(t0.x1, 10.0);
  EXPECT_EQ(t0.y1, 10.0);
  EXPECT_EQ(t0.x2, 1.0);
  EXPECT_EQ(t0.y2, 0.0);
  EXPECT_EQ(t0.fo, u"ＭＳ 明朝");
  EXPECT_EQ(t0.st, u"寸法 = 100 \"ok\"");
  const TJwwEntText& t1 = jg.EntText[1];
  EXPECT_EQ(t1.no, 1);
  EXPECT_EQ(t1.cn, 0);
  EXPECT_EQ(t1.mw, 2.5);
  EXPECT_EQ(t1.mh, 2.5);
  EXPECT_EQ(t1.md, 0.5);
  EXPECT_EQ(t1.att.Col, 6);
  EXPECT_EQ(t1.st, u"ｶﾀｶﾅ\u3000𠮷");

  ASSERT_EQ(jg.EntPntN, 1);
  EXPECT_EQ(jg.EntPnt[0].px, 5.0);
  // Points and marks take their colour from "pn", a setting separate from the line colour 3.
  EXPECT_EQ(jg.EntPnt[0].att.Col, 4);
  ASSERT_EQ(jg.EntMarkN, 1);
  const TJwwEntMark& mark = jg.EntMark[0];
  EXPECT_EQ(mark.px, 6.0);
  EXPECT_EQ(mark.py, 6.0);
  EXPECT_EQ(mark.bai, 2.0);
  EXPECT_EQ(mark.ang, 45.0);
  EXPECT_EQ(mark.cod, 3);
  EXPECT_EQ(mark.att.Col, 4);

  ASSERT_EQ(jg.EntDimN, 1);
  const TJwwEntDim& dim = jg.EntDim[0];
  // The dimension and its line share the line colour 3, while its text has the colour of its own
  // text size, 6.
  ExpectAttr(dim.att, 0, 2, 5, 3, 2, 1, 0);
  ExpectAttr(dim.lin.att, 0, 2, 5, 3, 2, 1, 0);
  EXPECT_EQ(dim.lin.y1, -10.0);
  EXPECT_EQ(dim.lin.x2, 100.0);
  EXPECT_EQ(dim.txt.no, 2);
  EXPECT_EQ(dim.txt.att.Col, 6);
  EXPECT_EQ(dim.txt.x1, 50.0);
  EXPECT_EQ(dim.txt.y1, -8.0);
  EXPECT_EQ(dim.txt.st, u"100");

  ASSERT_EQ(jg.EntBlkN, 1);
  EXPECT_EQ(jg.EntBlk[0].px, 30.0);
  EXPECT_EQ(jg.EntBlk[0].py, 40.0);
  EXPECT_EQ(jg.EntBlk[0].nam, u"部品A");

  // Solids in colour 10 with the RGB value of "lc10".
  ASSERT_EQ(jg.EntSld2N, 1);
  // 16744448 is 255 * 65536 + 128 * 256, the second value of "lc10". The line colour stays 10
  // beside it.
  EXPECT_EQ(jg.EntSld2[0].Color, 16744448);
  EXPECT_EQ(jg.EntSld2[0].att.Col, 10);
  EXPECT_EQ(jg.EntSld2[0].x2, 10.0);
  ASSERT_EQ(jg.EntSld3N, 2);
  EXPECT_EQ(jg.EntSld3[1].x3, 10.0);
  EXPECT_EQ(jg.EntSld3[1].y3, 10.0);
  ASSERT_EQ(jg.EntSld4N, 1);
  EXPECT_EQ(jg.EntSld4[0].x4, 0.0);
  EXPECT_EQ(jg.EntSld4[0].y4, 10.0);

  ASSERT_EQ(jg.EntSldCN, 1);
  const TJwwEntSldC& sc = jg.EntSldC[0];
  EXPECT_EQ(sc.Color, 16744448);
  EXPECT_EQ(
      std::vector<double>({sc.cx, sc.cy, sc.cr, sc.he, sc.ka, sc.sa, sc.da}),
      std::vector<double>({1, 2, 5, 1, 0, 0, 360}));
  EXPECT_EQ(sc.fl, 1);
  ASSERT_EQ(jg.EntSldEN, 1);
  // EntSldE holds the same struct type as EntSldC, so the table an entry stands in, and the kind
  // in EntNo, tell the two apart.
  const TJwwEntSldC& se = jg.EntSldE[0];
  EXPECT_EQ(
      std::vector<double>({se.cx, se.cy, se.cr, se.he, se.ka, se.sa, se.da}),
      std::vector<double>({3, 4, 6, 0.5, 15, 90, 180}));
  EXPECT_EQ(se.fl, 0);
  ASSERT_EQ(jg.EntSldON, 1);
  const TJwwEntSldD& so = jg.EntSldO[0];
  EXPECT_EQ(std::vector<double>(
                {so.cx, so.cy, so.cr, so.he, so.ka, so.sa, so.da, so.ri}),
            std::vector<double>({5, 6, 7, 1, 0, 0, 270, 2.5}));
  ASSERT_EQ(jg.EntSldGN, 1);
  // EntSldO and EntSldG share their type in the same way; compared with the two tables before, it
  // has ri as a further value.
  const TJwwEntSldD& sg = jg.EntSldG[0];
  EXPECT_EQ(std::vector<double>(
                {sg.cx, sg.cy, sg.cr, sg.he, sg.ka, sg.sa, sg.da, sg.ri}),
            std::vector<double>({7, 8, 8, 0.8, 45, 10, 350, 3.5}));
  EXPECT_EQ(sg.att.Col, 10);
}

TEST(ReaderLoading, EveryEncodingOfTheSameFileReadsTheSame) {
  TJGdata utf8;
  ASSERT_TRUE(utf8.OpenTempFile(Fixture("reader_all_commands_utf8.txt")));
  struct Case {
    const char* file;
    bool mojiCode;
  };
  const Case cases[] = {{"reader_all_commands_utf16le.txt", false},
                        {"reader_all_commands_utf16be.txt", false},
                        {"reader_all_commands_cp932.txt", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    TJGdata jg;
    ASSERT_TRUE(jg.OpenTempFile(Fixture(c.file)));
    EXPECT_EQ(jg.MojiCode, c.mojiCode);
    if (std::string_view(c.file).find("cp932") != std::string_view::npos) {
      // Code page 932 has no 𠮷; that file carries "?" in its place.
      ASSERT_EQ(jg.EntTextN, 2);
      EXPECT_EQ(jg.EntText[1].st, u"ｶﾀｶﾅ\u3000?");
      // The missing character is the one accepted difference. It is checked above and then patched
      // over, so that the full comparison below can stay strict for all else.
      jg.EntText[1].st = utf8.EntText[1].st;
    }
    ExpectSameTables(jg, utf8);
  }
}

// ---------------------------------------------------------------------------
// Small public helpers of the reader
// ---------------------------------------------------------------------------

TEST(ReaderHelpers, StopDropsTheCollectedOutput) {
  TJGdata jg;
  jg.t_MemN = 2;
  jg.t_Mem = {u"a", u"b"};
  // The indices of dimension texts must go together with the lines. One left behind would mark a
  // line of the next output as a dimension text.
  Access::DimTextLines(jg) = {1};
  jg.StopJwwGaibu();
  EXPECT_EQ(jg.t_MemN, 0);
  EXPECT_TRUE(jg.t_Mem.empty());
  EXPECT_TRUE(Access::DimTextLines(jg).empty());
}

TEST(ReaderHelpers, CopyEntAttrCopiesAllSevenFields) {
  TJGdata jg;
  TJwwEntAttr a;
  // Seven different values make a swapped or skipped field visible.
  jg.CopyEntAttr(a, TJwwEntAttr{1, 2, 3, 4, 5, 6, 7});
  ExpectAttr(a, 1, 2, 3, 4, 5, 6, 7);
}

}  // namespace
