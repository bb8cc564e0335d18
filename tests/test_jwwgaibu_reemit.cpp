// Bulk re-emission: S_EntAll and S_EntAllp write every stored entity back as
// output commands, with imposed or own attributes, curves regrouped into
// polyline blocks on request, and Escape abandoning the output.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "jwwgaibu/JwwGaibu.h"
#include "platform/TextCodec.h"
#include "test_support.h"

// The private writers, for the straightforward form of the curve pass below.
struct TJGdataTestAccess {
  static bool LineP(TJGdata& jg, std::int32_t i, std::int32_t next,
                    std::int32_t& openCrv, std::int32_t lgrp, std::int32_t lay,
                    std::int32_t col, std::int32_t ltp, std::int32_t wid) {
    return jg.S_EntLineP(i, next, openCrv, lgrp, lay, col, ltp, wid);
  }
  static void Write(TJGdata& jg, const TJwwEntNo& e,
                    const std::array<std::int32_t, 8>& a) {
    jg.S_EntWrite(e, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
  }
};

namespace {

using Overrides = std::array<std::int32_t, 8>;
/// Every entity keeps its own attributes.
constexpr Overrides kOwn = {16, 16, -1, -1, -1, -1, -1, 0};

using test_support::EscPressedOverride;
using test_support::Fixture;
using test_support::TempFolder;

/// Reads interchange text (UTF-8 with mark, one command per element) into jg.
void ReadLines(TJGdata& jg, const std::vector<std::string>& lines) {
  std::string bytes = "\xEF\xBB\xBF";
  for (const auto& l : lines) bytes += l + "\r\n";
  const TempFolder dir;
  jg.OpenTempFile(dir.Write(u"in.txt", bytes));
}

/// The output buffer as UTF-8 lines.
std::vector<std::string> Output(const TJGdata& jg) {
  std::vector<std::string> out;
  for (std::int32_t k = 0; k < jg.t_MemN; ++k) {
    out.push_back(platform::EncodeUtf8(jg.t_Mem[static_cast<std::size_t>(k)]));
  }
  return out;
}

void EntAll(TJGdata& jg, const Overrides& a) {
  jg.S_EntAll(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
}
void EntAllp(TJGdata& jg, const Overrides& a) {
  jg.S_EntAllp(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
}
/// S_EntAllp with polylines, S_EntAll without.
void Reemit(TJGdata& jg, bool polylines, const Overrides& a) {
  if (polylines) {
    EntAllp(jg, a);
  } else {
    EntAll(jg, a);
  }
}

const char* const kFont = "cn\"$<ＭＳ ゴシック>";

// One entity of every kind that has a writer, and a block reference, in
// layer group 1, layer 2, colour 3, line type 2, width 1 (points and marks in
// point colour 4, the three-point solid in colour 10 with RGB 255, the other
// solids in colour 5).
// clang-format off
const std::vector<std::string> kEveryKind = {
    "lw1", "lg1", "ly2", "lc3", "lt2", "z1", "0 0 10 0", "BL 5 5 blk",
    "ci 0 0 5", "ci 0 0 5 0 90 1 0", "pn4", "pt 1 2", "pt 3 4 2 45 1", "cn3",
    "ch 0 0 1 0 \"abc", "msg", "5 5 15 5", "cs 5 8 1 0 \"10", "lc10 255",
    "sl 0 0 1 0 0 1", "lc5", "sl 0 0 5 5", "sl 0 0 4 0 4 4 0 4",
    "sc 0 0 5 1 0 0 360 100", "se 0 0 5 1 0 0 360 0", "so 0 0 5 1 0 0 360 2",
    "sg 0 0 5 1 0 0 360 2"};
// clang-format on

struct EntAllCase {
  const char* name;
  bool polylines;  ///< S_EntAllp instead of S_EntAll
  std::vector<std::string> input;
  Overrides a;
  std::vector<std::string> expected;
};

/// A case shows as its name in failure messages.
void PrintTo(const EntAllCase& c, std::ostream* os) { *os << c.name; }

// Right after S_Init every attribute command of a kind is written the first
// time, later only when its value changes. Blocks never appear; texts get no
// colour, line type or width command; solids take the solid colour rule.
//
// S_EntAllp (polylines): lines of curves come last, one "pl" ... "#" block
// per curve number in increasing number; curve numbers that no line carries
// write nothing.
std::vector<EntAllCase> EntAllCases() {
  // clang-format off
  return {
      {"own attributes", false,
       kEveryKind,
       kOwn,
       {"lg1", "ly2", "lc3", "lt2", "lw1", "z1", "0 0 10 0",  //
        "ci 0 0 5", "ci 0 0 5 0 90 1 0",                      //
        "pn4", "pt 1 2", "pt 3 4 2 45 1",                     //
        "cn3", "cc0", kFont, "ch 0 0 1 0 \"abc",              //
        "msg", "5 5 15 5", "cs 5 8 1 0 \"", "10",             //
        "lc10 255", "sl 0 0 1 0 0 1",                         //
        "lc5", "sl 0 0 5 5", "sl 0 0 4 0 4 4 0 4",            //
        "sc 0 0 5 1 0 0 360 100", "se 0 0 5 1 0 0 360 0",     //
        "so 0 0 5 1 0 0 360 2", "sg 0 0 5 1 0 0 360 2"}},
      // Everything imposed: a text colour turns texts into the free style of
      // their own size; an imposed colour other than 10 is a plain colour for
      // solids too; the closing commands return to layer group 1, layer 2.
      {"all imposed", false,
       kEveryKind,
       {3, 4, 6, 5, 7, 8, 2, 0},
       {"lg3", "ly4", "lc6", "lt5", "lw7", "z1", "0 0 10 0",  //
        "ci 0 0 5", "ci 0 0 5 0 90 1 0",                      //
        "pn6", "pt 1 2", "pt 3 4 2 45 1",                     //
        "cn0 3 3 0 8", "cc2", kFont, "ch 0 0 1 0 \"abc",      //
        "msg", "5 5 15 5", "cs 5 8 1 0 \"", "10",             //
        "sl 0 0 1 0 0 1", "sl 0 0 5 5", "sl 0 0 4 0 4 4 0 4",  //
        "sc 0 0 5 1 0 0 360 100", "se 0 0 5 1 0 0 360 0",     //
        "so 0 0 5 1 0 0 360 2", "sg 0 0 5 1 0 0 360 2",       //
        "lg1", "ly2"}},
      // a1 = 3 puts every entity into layer group 3; a3 = 10 writes lines in
      // colour 10 and every solid with the RGB value of a8, never its own.
      {"colour 10 with solid colour a8", false,
       kEveryKind,
       {3, 16, 10, -1, -1, -1, -1, 65280},
       {"lg3", "ly2", "lc10", "lt2", "lw1", "z1", "0 0 10 0",  //
        "ci 0 0 5", "ci 0 0 5 0 90 1 0",                       //
        "pn10", "pt 1 2", "pt 3 4 2 45 1",                     //
        "cn3", "cc0", kFont, "ch 0 0 1 0 \"abc",               //
        "msg", "5 5 15 5", "cs 5 8 1 0 \"", "10",              //
        "lc10 65280", "sl 0 0 1 0 0 1", "sl 0 0 5 5",          //
        "sl 0 0 4 0 4 4 0 4",                                  //
        "sc 0 0 5 1 0 0 360 100", "se 0 0 5 1 0 0 360 0",      //
        "so 0 0 5 1 0 0 360 2", "sg 0 0 5 1 0 0 360 2",        //
        "lg1", "ly2"}},
      // A three-point solid has no width command, a two-point solid has one.
      {"solid widths", false,
       {"lw2", "sl 0 0 1 0 0 1", "sl 0 0 5 5"},
       kOwn,
       {"lg0", "ly0", "lc1", "sl 0 0 1 0 0 1", "lw2", "sl 0 0 5 5"}},
      // Without a width line in the host's file no width is ever written.
      {"no width commands without lw", false,
       {"ci 0 0 5", "sl 0 0 5 5"},
       {16, 16, -1, -1, 7, -1, -1, 0},
       {"lg0", "ly0", "lc1", "lt1", "ci 0 0 5", "sl 0 0 5 5"}},
      {"the bz marker comes first", false,
       {"bz", "pt 1 2"},
       kOwn,
       {"bz", "lg0", "ly0", "pn1", "pt 1 2"}},
      {"nothing stored", false, {}, kOwn, {"lg0", "ly0"}},
      {"only a block", false, {"lg5", "BL 1 2 blk"}, kOwn, {"lg5", "ly0"}},
      // S_EntAll writes the lines of a curve in place, as plain lines.
      {"curve lines in place", false,
       {"0 0 1 1", "pl", "0 0 1 0", "1 0 2 0", "#", "ci 0 0 5", "pl",
        "5 5 6 6", "#"},
       kOwn,
       {"lg0", "ly0", "lc1", "lt1", "0 0 1 1", "0 0 1 0", "1 0 2 0",
        "ci 0 0 5", "5 5 6 6"}},
      // An empty "pl" block uses up curve number 1: only curve 2 has lines.
      {"curve 2 only", true,
       {"pl", "#", "pl", "0 0 1 0", "1 0 2 0", "#", "ci 0 0 5"},
       kOwn,
       {"lg0", "ly0", "lc1", "lt1", "ci 0 0 5", "pl", "0 0 1 0", "1 0 2 0",
        "#"}},
      {"a curve of one line", true,
       {"pl", "0 0 1 0", "#"},
       kOwn,
       {"lg0", "ly0", "lc1", "lt1", "pl", "0 0 1 0", "#"}},
      // Each curve starts with the attribute commands of its first line,
      // before "pl"; flags of a line stand inside the block, before it.
      {"two curves and plain lines", true,
       {"lc2", "pl", "0 0 1 0", "z2", "1 0 2 0", "#", "9 9 8 8", "lc3", "pl",
        "5 5 6 6", "#", "7 7 8 7"},
       kOwn,
       {"lg0", "ly0", "lc2", "lt1", "9 9 8 8", "lc3", "7 7 8 7", "lc2", "pl",
        "0 0 1 0", "z2", "1 0 2 0", "#", "lc3", "pl", "5 5 6 6", "#"}},
      {"no curves: as S_EntAll", true,
       {"0 0 1 1", "ci 0 0 5"},
       kOwn,
       {"lg0", "ly0", "lc1", "lt1", "0 0 1 1", "ci 0 0 5"}},
  };
  // clang-format on
}

class S_EntAllAndS_EntAllp : public ::testing::TestWithParam<EntAllCase> {};

TEST_P(S_EntAllAndS_EntAllp, WriteEachEntityWithTheAttributesItNeeds) {
  const EntAllCase& c = GetParam();
  TJGdata jg;
  ReadLines(jg, c.input);
  jg.S_Init();
  Reemit(jg, c.polylines, c.a);
  EXPECT_EQ(Output(jg), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, S_EntAllAndS_EntAllp, ::testing::ValuesIn(EntAllCases()),
    [](const ::testing::TestParamInfo<EntAllCase>& caseInfo) {
      std::string name = caseInfo.param.polylines ? "S_EntAllp_" : "S_EntAll_";
      for (const char* p = caseInfo.param.name; *p != '\0'; ++p) {
        name += std::isalnum(static_cast<unsigned char>(*p)) != 0 ? *p : '_';
      }
      return name;
    });

// Lines of one curve number are joined into one block even when other
// entities, or lines of other curves, stood between them.
TEST(S_EntAllp, JoinsLinesOfOneCurveNumberAcrossOtherEntities) {
  TJGdata jg;
  const TJwwEntAttr at{0, 0, 0, 1, 1, 0, 0};
  jg.A_Line(at, 0, 0, 1, 0);  // curve 3
  jg.A_Circle(at, 0, 0, 5);
  jg.A_Line(at, 1, 0, 2, 0);  // curve 1
  jg.A_Line(at, 2, 0, 3, 0);  // curve 3
  jg.A_Line(at, 3, 0, 4, 0);  // plain
  jg.EntLine[0].CrvNo = 3;
  jg.EntLine[1].CrvNo = 1;
  jg.EntLine[2].CrvNo = 3;
  jg.S_Init();
  EntAllp(jg, kOwn);
  EXPECT_EQ(Output(jg),
            (std::vector<std::string>{"lg0", "ly0", "lc1", "lt1", "ci 0 0 5",
                                      "3 0 4 0", "pl", "1 0 2 0", "#", "pl",
                                      "0 0 1 0", "2 0 3 0", "#"}));
}

// Escape held at the first test empties the whole buffer, also what was there
// before the call; only the closing layer group and layer commands follow,
// and not even they when the host already has those values.
TEST(S_EntAllEscape, HeldAtTheFirstTestLeavesOnlyTheClosingCommands) {
  struct Case {
    const char* name;
    bool polylines;
    bool layerAlreadyWritten;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"S_EntAll", false, false, {"lg0", "ly0"}},
      {"S_EntAllp", true, false, {"lg0", "ly0"}},
      {"S_EntAll, layer already written", false, true, {}},
      {"S_EntAllp, layer already written", true, true, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TJGdata jg;
    ReadLines(jg, {"bz", "0 0 1 1", "pl", "0 0 1 0", "#", "ci 0 0 5"});
    jg.S_Init();
    jg.S_Comment(u"before");
    if (c.layerAlreadyWritten) {
      jg.S_LGrp(jg.CurLGrp);
      jg.S_Lay(jg.CurLay);
    }
    const EscPressedOverride held([] { return true; });
    Reemit(jg, c.polylines, kOwn);
    EXPECT_EQ(Output(jg), c.expected);
  }
}

// The key state is read at positions 0, 100, 200, ... and then once per
// curve number from 1 to the last, also for numbers that no line carries.
// Escape at the first curve number drops the entities of the first pass too.
TEST(S_EntAllEscape, PolledEveryHundredPositionsAndOncePerCurveNumber) {
  TJGdata jg;
  const TJwwEntAttr at{0, 0, 0, 1, 1, 0, 0};
  for (int k = 0; k < 250; ++k) jg.A_Line(at, k, 0, k + 1, 0);
  jg.EntLine[7].CrvNo = 2;
  jg.EntLine[8].CrvNo = 5;  // curve numbers 1, 3 and 4 have no line

  int calls = 0;
  {
    const EscPressedOverride count([&] {
      ++calls;
      return false;
    });
    jg.S_Init();
    EntAll(jg, kOwn);
    EXPECT_EQ(calls, 3);  // positions 0, 100, 200
    calls = 0;
    jg.StopJwwGaibu();
    jg.S_Init();
    EntAllp(jg, kOwn);
    EXPECT_EQ(calls, 3 + 5);
  }

  // The working attributes still hold the layer group and layer written in
  // the first pass, so the closing commands are left out: the host then
  // receives nothing at all.
  calls = 0;
  const EscPressedOverride atCurves([&] { return ++calls > 3; });
  jg.StopJwwGaibu();
  jg.S_Init();
  EntAllp(jg, kOwn);
  EXPECT_EQ(calls, 4);
  EXPECT_EQ(Output(jg), std::vector<std::string>{});
}

// Order entries that name no stored record are skipped instead of being
// read out of bounds: an entry pointing past its table, and the tables that
// DataFree empties while the counts stay.
TEST(S_EntAllRobustness, EntriesWithoutARecordAreSkipped) {
  {
    TJGdata jg;
    jg.A_Circle(0, 0, 5);
    jg.A_Circle(0, 0, 6);
    jg.EntNo[0].no = 7;  // no such circle
    jg.EntNo[1].yn = 1;  // no line at all
    jg.S_Init();
    EntAll(jg, kOwn);
    EXPECT_EQ(Output(jg), (std::vector<std::string>{"lg0", "ly0"}));
    jg.StopJwwGaibu();
    jg.S_Init();
    EntAllp(jg, kOwn);
    EXPECT_EQ(Output(jg), (std::vector<std::string>{"lg0", "ly0"}));
  }
  {
    TJGdata jg;
    jg.A_Line(0, 0, 1, 1);
    jg.A_Line(1, 1, 2, 2);
    jg.EntLine[0].CrvNo = 1;
    jg.DataFree();
    jg.S_Init();
    EntAll(jg, kOwn);
    EntAllp(jg, kOwn);
    EXPECT_EQ(Output(jg), (std::vector<std::string>{"lg0", "ly0"}));
  }
}

// ---- The curve pass against its straightforward form -----------------------

/// The curve regrouping written the plain way: for each curve number, scan
/// the whole order table, and for each of its lines scan forward for the
/// next one.
void QuadraticEntAllp(TJGdata& jg, const Overrides& a) {
  if (jg.Zusun) jg.SendMem(u"bz");
  std::int32_t last = 0;
  bool escaped = false;
  const auto lineCrv = [&](std::int32_t pos) {
    const TJwwEntNo& e = jg.EntNo[static_cast<std::size_t>(pos)];
    return e.yn == 1 ? jg.EntLine[static_cast<std::size_t>(e.no)].CrvNo : 0;
  };
  for (std::int32_t i = 0; i < jg.EntN; ++i) {
    if (i % 100 == 0 && EscPressed()) {
      escaped = true;
      break;
    }
    const TJwwEntNo e = jg.EntNo[static_cast<std::size_t>(i)];
    if (e.yn != 1) {
      TJGdataTestAccess::Write(jg, e, a);
    } else if (lineCrv(i) > 0) {
      last = std::max(last, lineCrv(i));
    } else {
      std::int32_t open = 0;
      TJGdataTestAccess::LineP(jg, e.no, -1, open, a[0], a[1], a[2], a[3],
                               a[4]);
    }
  }
  if (!escaped) {
    for (std::int32_t j = 1; j <= last; ++j) {
      if (EscPressed()) {
        escaped = true;
        break;
      }
      std::int32_t open = 0;
      for (std::int32_t i = 0; i < jg.EntN; ++i) {
        if (lineCrv(i) != j) continue;
        std::int32_t next = -1;
        for (std::int32_t k = i + 1; k < jg.EntN; ++k) {
          if (lineCrv(k) == j) {
            next = k;
            break;
          }
        }
        TJGdataTestAccess::LineP(jg, jg.EntNo[static_cast<std::size_t>(i)].no,
                                 next, open, a[0], a[1], a[2], a[3], a[4]);
      }
    }
  }
  if (escaped) jg.StopJwwGaibu();
  jg.S_LGrp(jg.CurLGrp);
  jg.S_Lay(jg.CurLay);
}

/// Lines with random curve numbers (with gaps, zero and negative ones) and
/// attributes, interleaved with circles, points and texts.
void FillRandom(TJGdata& jg, std::uint32_t seed, int entities, int maxCrv) {
  std::mt19937 rng(seed);
  const auto pick = [&](int lo, int hi) {
    return std::uniform_int_distribution<int>(lo, hi)(rng);
  };
  jg.Zusun = pick(0, 1) == 1;
  jg.WidF = pick(0, 1) == 1;
  jg.CurLGrp = pick(0, 15);
  for (int k = 0; k < entities; ++k) {
    const TJwwEntAttr at{0,          pick(0, 2), pick(0, 2), pick(1, 3),
                         pick(1, 2), pick(0, 1), pick(0, 3)};
    const double x = k;
    switch (pick(0, 5)) {
      case 0:
        jg.A_Circle(at, x, 0, 1 + pick(0, 3));
        break;
      case 1:
        jg.A_Ten(at, x, 1);
        break;
      case 2:
        jg.A_Text(at, pick(0, 9), x, 0, 1, 0, u"t");
        break;
      default: {
        jg.A_Line(at, x, 0, x, 1 + pick(0, 3));
        const int r = pick(0, 9);
        jg.EntLine[static_cast<std::size_t>(jg.EntLineN - 1)].CrvNo =
            r == 0 ? -pick(1, 3) : (r < 4 ? 0 : pick(1, maxCrv));
      }
    }
  }
}

TEST(S_EntAllp, CurvePassMatchesTheStraightforwardForm) {
  const std::vector<Overrides> overrides = {
      kOwn, {2, 3, 5, 2, 1, -1, -1, 0}, {16, 16, 10, -1, -1, 4, 2, 255}};
  for (std::uint32_t seed = 1; seed <= 30; ++seed) {
    const int entities = 1 + static_cast<int>(seed * 37 % 400);
    const int maxCrv = 1 + static_cast<int>(seed * 13 % 60);
    for (const auto& a : overrides) {
      SCOPED_TRACE("seed " + std::to_string(seed) + ", a3 " +
                   std::to_string(a[2]));
      TJGdata fast;
      TJGdata plain;
      FillRandom(fast, seed, entities, maxCrv);
      FillRandom(plain, seed, entities, maxCrv);
      int fastCalls = 0;
      int plainCalls = 0;
      fast.S_Init();
      plain.S_Init();
      {
        const EscPressedOverride count([&] { return ++fastCalls < 0; });
        EntAllp(fast, a);
      }
      {
        const EscPressedOverride count([&] { return ++plainCalls < 0; });
        QuadraticEntAllp(plain, a);
      }
      ASSERT_EQ(Output(fast), Output(plain));
      EXPECT_EQ(fastCalls, plainCalls);
    }
  }
}

// ---- Round trip through the interchange file -------------------------------

/// The lines in the order S_EntAllp writes them: plain lines in EntNo order,
/// then the lines of each curve number in increasing number.
std::vector<TJwwEntLine> LinesInReemitOrder(const TJGdata& jg) {
  std::vector<TJwwEntLine> plain;
  std::vector<TJwwEntLine> curves;
  for (std::int32_t k = 0; k < jg.EntLineN; ++k) {
    const auto& l = jg.EntLine[static_cast<std::size_t>(k)];
    (l.CrvNo > 0 ? curves : plain).push_back(l);
  }
  std::stable_sort(
      curves.begin(), curves.end(),
      [](const auto& p, const auto& q) { return p.CrvNo < q.CrvNo; });
  // Curve numbers come back renumbered 1, 2, 3 ... in that order: the host's
  // file numbers the "pl" blocks as they come, and an empty block (which
  // the fixture holds) has no lines to write.
  std::int32_t previous = 0;
  std::int32_t renumbered = 0;
  for (auto& l : curves) {
    if (l.CrvNo != previous) ++renumbered;
    previous = l.CrvNo;
    l.CrvNo = renumbered;
  }
  plain.insert(plain.end(), curves.begin(), curves.end());
  return plain;
}

/// The order table as kinds, with lines tagged by curve, in the order that
/// S_EntAllp writes them; blocks left out.
std::vector<std::int32_t> KindsInReemitOrder(const TJGdata& jg) {
  std::vector<std::int32_t> kinds;
  std::int32_t curveLines = 0;
  for (std::int32_t k = 0; k < jg.EntN; ++k) {
    const auto& e = jg.EntNo[static_cast<std::size_t>(k)];
    if (e.yn == 8) continue;
    if (e.yn == 1 && jg.EntLine[static_cast<std::size_t>(e.no)].CrvNo > 0) {
      ++curveLines;
      continue;
    }
    kinds.push_back(e.yn);
  }
  kinds.insert(kinds.end(), static_cast<std::size_t>(curveLines), 1);
  return kinds;
}

std::vector<std::int32_t> Kinds(const TJGdata& jg) {
  std::vector<std::int32_t> kinds;
  for (std::int32_t k = 0; k < jg.EntN; ++k) {
    kinds.push_back(jg.EntNo[static_cast<std::size_t>(k)].yn);
  }
  return kinds;
}

/// The attribute fields that the writer of a kind sends. Not sent by any
/// writer: IPNo (the "hhp" lines are the host's input only). Not sent for
/// texts, points, marks and solids: line type; for texts, three- and
/// four-point and "sc", "so", "sg" solids: width. Those fields take whatever
/// is in force when the file is read again.
struct AttrFields {
  bool col, ltp, wid;
};
void ExpectAttr(const TJwwEntAttr& got, const TJwwEntAttr& want, AttrFields f) {
  EXPECT_EQ(got.IPNo, 0);
  EXPECT_EQ(got.LGrp, want.LGrp);
  EXPECT_EQ(got.Lay, want.Lay);
  if (f.col) {
    EXPECT_EQ(got.Col, want.Col);
  }
  if (f.ltp) {
    EXPECT_EQ(got.Ltp, want.Ltp);
  }
  if (f.wid) {
    EXPECT_EQ(got.Wid, want.Wid);
  }
  EXPECT_EQ(got.Attr, want.Attr);
}
constexpr AttrFields kPen{true, true, true};
constexpr AttrFields kColWid{true, false, true};
constexpr AttrFields kColOnly{true, false, false};

void ExpectText(const TJwwEntText& got, const TJwwEntText& want,
                bool dimension) {
  if (!dimension) ExpectAttr(got.att, want.att, kColOnly);
  EXPECT_EQ(got.no, want.no);
  EXPECT_EQ(got.cc, want.cc);
  EXPECT_EQ(got.cn, want.cn);
  EXPECT_EQ(got.mw, want.mw);
  EXPECT_EQ(got.mh, want.mh);
  EXPECT_EQ(got.md, want.md);
  EXPECT_EQ(got.x1, want.x1);
  EXPECT_EQ(got.y1, want.y1);
  EXPECT_EQ(got.x2, want.x2);
  EXPECT_EQ(got.y2, want.y2);
  EXPECT_EQ(got.fo, want.fo);
  EXPECT_EQ(got.st, want.st);
}

/// Solids carry their own RGB value only in colour 10; in any other colour
/// the value is not written and the reader gives them the one in force.
template <typename T>
void ExpectSolidColour(const T& got, const T& want) {
  if (want.att.Col == 10) {
    EXPECT_EQ(got.Color, want.Color);
  }
}

// The whole host interface in one run: a host file with every command kind is
// read, S_Init, S_EntAllp with every entity keeping its own attributes,
// SaveTempFile, and a new object reads the saved file. Every entity table,
// the curve numbers and the attributes come back, except:
// - block references, which are never written;
// - the indicated-point number of an entity ("hhp"), which no output command
//   carries, and the attribute fields a kind's writer does not send
//   (ExpectAttr);
// - the order: curve lines come last, grouped by curve and renumbered;
// - a dimension: its flags are written before "msg", and the reader gives
//   flags read before a dimension's line to that line; so the flags of the
//   whole dimension come back on its line, and flags that were on its line
//   only are lost. The colour, line type and width of the whole dimension
//   and of its text come back as those of its line;
// - the RGB value of solids not in colour 10 (ExpectSolidColour);
// - the host's settings (sheet, scales, text kinds, names, indicated points),
//   which are not entities: the text-kind table is handed to the new object
//   as the host holds it, since texts of kinds 1 to 10 take their sizes and
//   colour from it.
TEST(S_EntAllp, RoundTripThroughTheInterchangeFileKeepsEveryEntity) {
  const TempFolder dir;
  TJGdata a;
  a.OpenTempFile(Fixture("reemit_all_commands.txt"));
  ASSERT_TRUE(a.MojiCode);
  ASSERT_GT(a.EntBlkN, 0);
  ASSERT_GT(a.EntDimN, 0);
  a.S_Init();
  EntAllp(a, kOwn);
  const std::u16string saved = dir.File(u"saved.txt");
  ASSERT_TRUE(a.SaveTempFile(saved));

  TJGdata b;
  b.Mojisyu = a.Mojisyu;
  b.OpenTempFile(saved);
  EXPECT_TRUE(b.MojiCode);
  EXPECT_EQ(b.Zusun, a.Zusun);
  EXPECT_EQ(b.EntBlkN, 0);
  EXPECT_EQ(Kinds(b), KindsInReemitOrder(a));

  const auto lines = LinesInReemitOrder(a);
  ASSERT_EQ(b.EntLineN, static_cast<std::int32_t>(lines.size()));
  for (std::size_t k = 0; k < lines.size(); ++k) {
    SCOPED_TRACE("line " + std::to_string(k));
    const auto& got = b.EntLine[k];
    ExpectAttr(got.att, lines[k].att, kPen);
    EXPECT_EQ(got.CrvNo, lines[k].CrvNo);
    EXPECT_EQ(got.x1, lines[k].x1);
    EXPECT_EQ(got.y1, lines[k].y1);
    EXPECT_EQ(got.x2, lines[k].x2);
    EXPECT_EQ(got.y2, lines[k].y2);
  }

  ASSERT_EQ(b.EntCircN, a.EntCircN);
  for (std::size_t k = 0; k < static_cast<std::size_t>(a.EntCircN); ++k) {
    SCOPED_TRACE("circle " + std::to_string(k));
    ExpectAttr(b.EntCirc[k].att, a.EntCirc[k].att, kPen);
    EXPECT_EQ(b.EntCirc[k].cx, a.EntCirc[k].cx);
    EXPECT_EQ(b.EntCirc[k].cy, a.EntCirc[k].cy);
    EXPECT_EQ(b.EntCirc[k].cr, a.EntCirc[k].cr);
  }

  ASSERT_EQ(b.EntArcN, a.EntArcN);
  for (std::size_t k = 0; k < static_cast<std::size_t>(a.EntArcN); ++k) {
    SCOPED_TRACE("arc " + std::to_string(k));
    const auto& g = b.EntArc[k];
    const auto& w = a.EntArc[k];
    ExpectAttr(g.att, w.att, kPen);
    EXPECT_EQ(std::vector<double>({g.cx, g.cy, g.cr, g.sa, g.ea, g.he, g.ka}),
              std::vector<double>({w.cx, w.cy, w.cr, w.sa, w.ea, w.he, w.ka}));
  }

  ASSERT_EQ(b.EntTextN, a.EntTextN);
  for (std::size_t k = 0; k < static_cast<std::size_t>(a.EntTextN); ++k) {
    SCOPED_TRACE("text " + std::to_string(k));
    ExpectText(b.EntText[k], a.EntText[k], false);
  }

  ASSERT_EQ(b.EntPntN, a.EntPntN);
  for (std::size_t k = 0; k < static_cast<std::size_t>(a.EntPntN); ++k) {
    SCOPED_TRACE("point " + std::to_string(k));
    ExpectAttr(b.EntPnt[k].att, a.EntPnt[k].att, kColWid);
    EXPECT_EQ(b.EntPnt[k].px, a.EntPnt[k].px);
    EXPECT_EQ(b.EntPnt[k].py, a.EntPnt[k].py);
  }

  ASSERT_EQ(b.EntMarkN, a.EntMarkN);
  for (std::size_t k = 0; k < static_cast<std::size_t>(a.EntMarkN); ++k) {
    SCOPED_TRACE("mark " + std::to_string(k));
    const auto& g = b.EntMark[k];
    const auto& w = a.EntMark[k];
    ExpectAttr(g.att, w.att, kColWid);
    EXPECT_EQ(std::vector<double>({g.px, g.py, g.bai, g.ang}),
              std::vector<double>({w.px, w.py, w.bai, w.ang}));
    EXPECT_EQ(g.cod, w.cod);
  }

  ASSERT_EQ(b.EntDimN, a.EntDimN);
  for (std::size_t k = 0; k < static_cast<std::size_t>(a.EntDimN); ++k) {
    SCOPED_TRACE("dimension " + std::to_string(k));
    const auto& g = b.EntDim[k];
    const auto& w = a.EntDim[k];
    TJwwEntAttr whole = w.lin.att;  // pen of the line, layer of the whole
    whole.LGrp = w.att.LGrp;
    whole.Lay = w.att.Lay;
    whole.Attr = 0;
    ExpectAttr(g.att, whole, kPen);
    TJwwEntAttr line = whole;
    line.Attr = w.att.Attr;
    ExpectAttr(g.lin.att, line, kPen);
    EXPECT_EQ(g.lin.CrvNo, 0);
    EXPECT_EQ(std::vector<double>({g.lin.x1, g.lin.y1, g.lin.x2, g.lin.y2}),
              std::vector<double>({w.lin.x1, w.lin.y1, w.lin.x2, w.lin.y2}));
    TJwwEntAttr text = whole;
    text.Col = w.txt.att.Col;
    ExpectAttr(g.txt.att, text, kPen);
    ExpectText(g.txt, w.txt, true);
  }

  ASSERT_EQ(b.EntSld2N, a.EntSld2N);
  for (std::size_t k = 0; k < static_cast<std::size_t>(a.EntSld2N); ++k) {
    SCOPED_TRACE("two-point solid " + std::to_string(k));
    const auto& g = b.EntSld2[k];
    const auto& w = a.EntSld2[k];
    ExpectAttr(g.att, w.att, kColWid);
    ExpectSolidColour(g, w);
    EXPECT_EQ(std::vector<double>({g.x1, g.y1, g.x2, g.y2}),
              std::vector<double>({w.x1, w.y1, w.x2, w.y2}));
  }

  ASSERT_EQ(b.EntSld3N, a.EntSld3N);
  for (std::size_t k = 0; k < static_cast<std::size_t>(a.EntSld3N); ++k) {
    SCOPED_TRACE("three-point solid " + std::to_string(k));
    const auto& g = b.EntSld3[k];
    const auto& w = a.EntSld3[k];
    ExpectAttr(g.att, w.att, kColOnly);
    ExpectSolidColour(g, w);
    EXPECT_EQ(std::vector<double>({g.x1, g.y1, g.x2, g.y2, g.x3, g.y3}),
              std::vector<double>({w.x1, w.y1, w.x2, w.y2, w.x3, w.y3}));
  }

  ASSERT_EQ(b.EntSld4N, a.EntSld4N);
  for (std::size_t k = 0; k < static_cast<std::size_t>(a.EntSld4N); ++k) {
    SCOPED_TRACE("four-point solid " + std::to_string(k));
    const auto& g = b.EntSld4[k];
    const auto& w = a.EntSld4[k];
    ExpectAttr(g.att, w.att, kColOnly);
    ExpectSolidColour(g, w);
    EXPECT_EQ(
        std::vector<double>({g.x1, g.y1, g.x2, g.y2, g.x3, g.y3, g.x4, g.y4}),
        std::vector<double>({w.x1, w.y1, w.x2, w.y2, w.x3, w.y3, w.x4, w.y4}));
  }

  const auto expectCircular = [](const char* what, const auto& gt,
                                 std::int32_t gn, const auto& wt,
                                 std::int32_t wn, AttrFields f) {
    ASSERT_EQ(gn, wn) << what;
    for (std::size_t k = 0; k < static_cast<std::size_t>(wn); ++k) {
      SCOPED_TRACE(std::string(what) + " " + std::to_string(k));
      const auto& g = gt[k];
      const auto& w = wt[k];
      ExpectAttr(g.att, w.att, f);
      ExpectSolidColour(g, w);
      EXPECT_EQ(
          std::vector<double>({g.cx, g.cy, g.cr, g.he, g.ka, g.sa, g.da}),
          std::vector<double>({w.cx, w.cy, w.cr, w.he, w.ka, w.sa, w.da}));
      if constexpr (requires { w.fl; }) {
        EXPECT_EQ(g.fl, w.fl);
      } else {
        EXPECT_EQ(g.ri, w.ri);
      }
    }
  };
  expectCircular("sc solid", b.EntSldC, b.EntSldCN, a.EntSldC, a.EntSldCN,
                 kColOnly);
  expectCircular("se solid", b.EntSldE, b.EntSldEN, a.EntSldE, a.EntSldEN,
                 kColWid);
  expectCircular("so solid", b.EntSldO, b.EntSldON, a.EntSldO, a.EntSldON,
                 kColOnly);
  expectCircular("sg solid", b.EntSldG, b.EntSldGN, a.EntSldG, a.EntSldGN,
                 kColOnly);
}

}  // namespace
