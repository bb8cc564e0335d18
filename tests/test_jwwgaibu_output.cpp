// The output buffer, the attribute commands with their suppression, and the
// bytes of the saved interchange file.
#include <gtest/gtest.h>
#if !defined(_WIN32)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#endif

#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "jwwgaibu/JwwGaibu.h"
#include "jwwgaibu/TableGrowth.h"
#include "jwwgaibu_support.h"
#include "myfunc/MyFunc.h"
#include "platform/TextCodec.h"
#include "test_support.h"

// These tests drive the sending side of TJGdata, from attribute setters through the line buffer to
// encoded file bytes. The setters and entity calls append lines to t_Mem and advance t_MemN, and
// attribute values the host already holds are left out. SaveTempFile, or FlushTempFile followed by
// EncodeTempFile, then turns those lines into CR LF text in code page 932 or in UTF-8 with its
// mark, as MojiCode says. Dimension texts are the special case: they occupy buffer lines of their
// own, found again by index, and join their "cs" line in the file. The access struct lends the
// tests the two number mappings.
struct TJGdataTestAccess {
  static std::int32_t ConvCol(TJGdata& g, std::int32_t v) {
    return g.ConvCol(v);
  }
  static std::int32_t ConvLtp(TJGdata& g, std::int32_t v) {
    return g.ConvLtp(v);
  }
};

namespace {

namespace fs = std::filesystem;
using namespace jwwgaibu_test;
using test_support::ReadBytes;
using test_support::TempFolder;

// A case pairs a run of setter calls with the lines they must leave, so a repeated value that is
// missing from the expected list is the suppression at work.
TEST(AttributeCommands, SendOnlyWhatTheHostDoesNotHold) {
  RunCases({
      {"a colour is forced after S_Init, then suppressed",
       [](TJGdata& g) {
         g.S_Col(1, 0);
         g.S_Col(1, 0);
       },
       {u"lc1"}},
      {"a new layer group forces the layer",
       [](TJGdata& g) {
         // The second lg2 and ly3 are suppressed. Going to group 4 makes the held layer number
         // worthless, because a layer belongs to its group, so ly3 goes out again although the
         // number did not change.
         g.S_LGrp(2), g.S_Lay(3), g.S_LGrp(2), g.S_Lay(3);
         g.S_LGrp(4), g.S_Lay(3);
       },
       {u"lg2", u"ly3", u"lg4", u"ly3"}},
      {"layer group and layer in hexadecimal",
       [](TJGdata& g) { g.S_LGrp(10), g.S_Lay(15), g.S_LGrp(-1), g.S_Lay(0); },
       {u"lgA", u"lyF", u"lgFFFFFFFF", u"ly0"}},
      {"caller colours are mapped in mode 1",
       [](TJGdata& g) {
         g.CurCol = 5;
         // Mode 1 maps 12 to 103, and the raw 103 that follows is suppressed because the
         // comparison uses the mapped number. A 0 in mode 1 becomes CurCol, 5, while in mode 0 it
         // is sent as it stands.
         g.S_Col(12, 1), g.S_Col(103, 0), g.S_Col(0, 1), g.S_Col(0, 0);
       },
       {u"lc103", u"lc5", u"lc0"}},
      {"caller line types are mapped in mode 1",
       [](TJGdata& g) {
         g.CurLtp = 3;
         // In mode 1, 19 becomes 31 and 0 becomes CurLtp, 3, which suppresses the raw 3 after it.
         // The raw 10 stays 10, where mode 1 would have made it 11.
         g.S_Ltp(19, 1), g.S_Ltp(0, 1), g.S_Ltp(3, 0), g.S_Ltp(10, 0);
       },
       {u"lt31", u"lt3", u"lt10"}},
      {"no widths unless the host sent widths",
       [](TJGdata& g) {
         g.CurWid = 7;
         g.S_Wid(5), g.S_Wid(-1);
       },
       {}},
      {"widths out of range become 0, -1 the host's width",
       [](TJGdata& g) {
         g.WidF = true;
         g.CurWid = 7;
         // 40000 and -5 both turn into 0 and so give a single lw0. Then -1 resolves to CurWid, 7,
         // which makes the explicit 7 a repeat, and 30000 still counts as in range.
         g.S_Wid(40000), g.S_Wid(-5), g.S_Wid(-1), g.S_Wid(7), g.S_Wid(30000);
       },
       {u"lw0", u"lw7", u"lw30000"}},
      {"numbered and free text kinds",
       [](TJGdata& g) {
         // For a numbered kind the number alone is compared, so other sizes with kind 3 send
         // nothing. For kind 0 a change of spacing from 0 to 0.5, or of colour from 1 to 2, sends
         // a new line. The last argument is the mapping mode for the colour: 12 becomes 103.
         g.S_Mjs(3, 9, 9, 9, 9, 0), g.S_Mjs(3, 1, 1, 1, 1, 0);
         g.S_Mjs(0, 2.5, 2.5, 0, 1, 0), g.S_Mjs(0, 2.5, 2.5, 0, 1, 0);
         g.S_Mjs(0, 2.5, 2.5, 0.5, 1, 0), g.S_Mjs(0, 2.5, 2.5, 0.5, 2, 0);
         g.S_Mjs(0, 1, 1, 0, 12, 1);
       },
       {u"cn3", u"cn0 2.5 2.5 0 1", u"cn0 2.5 2.5 0.5 1", u"cn0 2.5 2.5 0.5 2",
        u"cn0 1 1 0 103"}},
      {"an out-of-range kind takes the host's free size",
       [](TJGdata& g) {
         g.CurMjs = 0;
         g.CurMjsW = 3.5, g.CurMjsH = 4, g.CurMjsD = 0.25, g.CurMjsC = 6;
         g.S_Mjs(11, 1, 1, 1, 1, 0);
       },
       {u"cn0 3.5 4 0.25 6"}},
      {"an out-of-range kind takes the host's numbered kind",
       [](TJGdata& g) {
         g.CurMjs = 4;
         // Here -1 resolves to kind 4 before the comparison, so the explicit 4 that follows is a
         // repeat.
         g.S_Mjs(-1, 1, 1, 1, 1, 0), g.S_Mjs(4, 0, 0, 0, 0, 0);
       },
       {u"cn4"}},
      {"cc values",
       [](TJGdata& g) { g.S_Mbs(9), g.S_Mbs(0), g.S_Mbs(8); },
       {u"cc0", u"cc8"}},
      {"fonts: empty and <> stand for the host's font",
       [](TJGdata& g) {
         g.CurFont = u"<Font A>";
         // All three spellings resolve to CurFont before the comparison, so they produce one line
         // between them.
         g.S_Font(u""), g.S_Font(u"<>"), g.S_Font(u"<Font A>");
         g.S_Font(u"ＭＳ 明朝");
       },
       {u"cn\"$<Font A>", u"cn\"$ＭＳ 明朝"}},
      {"the default font is forced once",
       [](TJGdata& g) {
         g.S_Font(u"<ＭＳ ゴシック>"), g.S_Font(u"<ＭＳ ゴシック>");
       },
       {u"cn\"$<ＭＳ ゴシック>"}},
      {"point colours",
       [](TJGdata& g) { g.S_PCol(5, 0), g.S_PCol(5, 0), g.S_PCol(12, 1); },
       {u"pn5", u"pn103"}},
      {"solid colour rides on line colour 10",
       [](TJGdata& g) {
         // -5 counts as 0, so the next 0 is a repeat. After lc5 the same solid colour must go out
         // again, since the line colour is no longer 10. 16777215 is the largest value accepted;
         // 16777216 falls back to 0. A plain S_Col(10, 0) sends nothing while colour 10 is already
         // set.
         g.S_SCol(-5), g.S_SCol(0);
         g.S_Col(5, 0), g.S_SCol(0);
         g.S_Col(10, 0), g.S_SCol(0), g.S_SCol(16777215), g.S_SCol(16777216);
         g.S_Col(10, 0);
       },
       {u"lc10 0", u"lc5", u"lc10 0", u"lc10 16777215", u"lc10 0"}},
      {"line colour 10 already carries the solid colour",
       [](TJGdata& g) { g.S_Col(10, 0), g.S_SCol(0), g.S_SCol(3); },
       {u"lc10", u"lc10 3"}},
      {"solid colour from components",
       [](TJGdata& g) {
         // Red sits in the lowest byte: blue 255 gives 255 * 65536 = 16711680. A component outside
         // 0 to 255 counts as 0 and is not clamped, so 300 gives 0, and 1, 2, -3 gives 1 + 2 * 256
         // = 513.
         g.S_SColRGB(255, 0, 0), g.S_SColRGB(0, 0, 255);
         g.S_SColRGB(300, 0, 0), g.S_SColRGB(1, 2, -3);
       },
       {u"lc10 255", u"lc10 16711680", u"lc10 0", u"lc10 513"}},
      {"entity flags, never suppressed",
       [](TJGdata& g) {
         // Bits 1, 2, 4, 8 and 16 stand for z1 to z5, and bit 16 displaces bit 8. So 24 sends z5
         // alone, 9 sends z1 and z4, and 31 sends z1, z2, z3 and z5.
         g.S_Attr(24), g.S_Attr(9), g.S_Attr(0), g.S_Attr(31), g.S_Attr(1);
       },
       {u"z5", u"z1", u"z4", u"z1", u"z2", u"z3", u"z5", u"z1"}},
      {"entity flags as five arguments",
       [](TJGdata& g) {
         // A nonzero argument counts as set, so 2 and -1 switch their flags on. The fifth flag
         // again displaces the fourth, which is why the second call sends no z4.
         g.S_Attr(true, false, true, true, false);
         g.S_Attr(0, 2, 0, 1, -1);
       },
       {u"z1", u"z3", u"z4", u"z2", u"z5"}},
      {"comment and area",
       [](TJGdata& g) {
         g.AreaX1 = 1, g.AreaY1 = 2, g.AreaX2 = 3.5, g.AreaY2 = -4;
         g.S_Comment(u"全長：12.000mm"), g.S_Area(), g.S_Area();
       },
       {u"h#全長：12.000mm", u"hn 1 2 3.5 -4", u"hn 1 2 3.5 -4"}},
      {"S_Init forces every command again",
       [](TJGdata& g) {
         g.S_Col(5, 0), g.S_LGrp(1), g.S_Lay(1), g.S_Mbs(2);
         g.S_Init();
         g.S_Col(5, 0), g.S_LGrp(1), g.S_Lay(1), g.S_Mbs(2);
       },
       {u"lc5", u"lg1", u"ly1", u"cc2", u"lc5", u"lg1", u"ly1", u"cc2"}},
  });
}

TEST(AttributeCommands, NumberMappings) {
  TJGdata g;
  g.CurCol = 7;
  g.CurLtp = 4;
  // Values up to 0 take CurCol, 1 to 9 pass unchanged, and from 10 on 91 is added: 25 becomes 116.
  const std::vector<std::pair<int, int>> colours = {
      {-1, 7}, {0, 7}, {1, 1}, {9, 9}, {10, 101}, {25, 116}};
  for (const auto& [in, out] : colours) {
    EXPECT_EQ(TJGdataTestAccess::ConvCol(g, in), out) << "colour " << in;
  }
  // Values up to 0 take CurLtp and 1 to 9 pass unchanged. 10 to 18 move up by one, but 19 jumps to
  // 31, so a single offset would not do.
  const std::vector<std::pair<int, int>> types = {
      {-3, 4}, {0, 4}, {1, 1}, {9, 9}, {10, 11}, {18, 19}, {19, 31}};
  for (const auto& [in, out] : types) {
    EXPECT_EQ(TJGdataTestAccess::ConvLtp(g, in), out) << "line type " << in;
  }
}

TEST(OutputBuffer, GrowsInBlocksOfAThousand) {
  TJGdata g;
  // The thousandth line fills the first block exactly and must not grow the table yet; the line
  // after it brings the second block, whose unused slots read as empty.
  for (int i = 0; i < 1000; ++i) g.S_Ten(i, 0);
  EXPECT_EQ(g.t_MemN, 1000);
  EXPECT_EQ(g.t_Mem.size(), 1000u);
  const std::u16string line = u"h#one more";
  g.SendMem(line);
  EXPECT_EQ(g.t_MemN, 1001);
  EXPECT_EQ(g.t_Mem.size(), 2000u);
  EXPECT_EQ(g.t_Mem[1000], line);
  EXPECT_EQ(g.t_Mem[999], u"pt 999 0");
  EXPECT_TRUE(g.t_Mem[1001].empty());
}

// The buffer against a table of texts grown by the same rule, through sends,
// counts set by the caller, drops and frees in a random order: lines of
// ASCII, Japanese, a lone surrogate, empty and long ones.
TEST(OutputBuffer, ReadsAsTheTableOfTheLinesSent) {
  const std::vector<std::u16string> samples = {u"pt 1 2",
                                               u"h#全長：100mm",
                                               u"",
                                               u"h#\xD800 lone",
                                               u"z1",
                                               std::u16string(5000, u'x'),
                                               u"ch 0 0 1 0 \"寸法"};
  // The fixed seed repeats the same sequence of steps on every run, so the step number in a
  // failure message leads back to the same state.
  std::mt19937 rng(22);
  std::uniform_int_distribution<int> pick(0, 99);
  TJGdata g;
  std::vector<std::u16string> model;
  std::int32_t modelCount = 0;
  for (int step = 0; step < 6000; ++step) {
    // Of the values 0 to 99, ninety send a line, five move the count, two drop the output, one
    // frees the memory and the last two do nothing.
    const int k = pick(rng);
    if (k < 90) {
      const std::u16string& line = samples[static_cast<std::size_t>(k) % 7];
      g.SendMem(line);
      jwwgaibu::AppendEntry(model, modelCount) = line;
    } else if (k < 95) {
      // The caller moves the count back (or on); the next line lands there.
      const std::int32_t n = modelCount == 0 ? 0 : pick(rng) % modelCount;
      // With a count of 10 and a pick of 37 the count becomes 7, or 10 when k is 94. On an empty
      // table k == 94 gives 3, so the next line must land at index 3 with empty entries before it.
      g.t_MemN = modelCount = n + (k == 94 ? 3 : 0);
    } else if (k < 97) {
      g.StopJwwGaibu();
      model.clear();
      modelCount = 0;
    } else if (k < 98) {
      g.DataFree();
      // The count is left alone here on purpose: DataFree empties the table but keeps t_MemN, so
      // the next line goes to the old position in a table that has to grow again.
      std::vector<std::u16string>().swap(model);
    } else {
      continue;
    }
    ASSERT_EQ(g.t_MemN, modelCount) << "step " << step;
    ASSERT_EQ(g.t_Mem.size(), model.size()) << "step " << step;
    for (std::size_t i = 0; i < model.size(); ++i) {
      ASSERT_EQ(g.t_Mem[i], model[i]) << "step " << step << ", line " << i;
    }
  }
  EXPECT_EQ(std::vector<std::u16string>(g.t_Mem.begin(), g.t_Mem.end()), model);
}

TEST(SaveTempFile, WritesEveryLineWithCrLfInTheFilesEncoding) {
  struct SaveCase {
    const char* name;
    bool utf8;
    Lines lines;
    std::string bytes;
  };
  // An empty buffer is saved as the single line "hq", while an empty line inside a filled buffer
  // stays an empty line. The emoji takes two UTF-16 units but becomes one "?".
  const std::vector<SaveCase> cases = {
      {"empty buffer", false, {}, "hq\r\n"},
      {"empty buffer, UTF-8", true, {}, "\xEF\xBB\xBFhq\r\n"},
      {"Japanese in code page 932",
       false,
       {u"pt 1 2", u"h#全長：次", u"", u"pt 3 4"},
       "pt 1 2\r\nh#\x91\x53\x92\xB7\x81\x46\x8E\x9F\r\n\r\npt 3 4\r\n"},
      {"Japanese in UTF-8",
       true,
       {u"pt 1 2", u"h#全長：次"},
       "\xEF\xBB\xBFpt 1 2\r\nh#\xE5\x85\xA8\xE9\x95\xB7\xEF\xBC\x9A"
       "\xE6\xAC\xA1\r\n"},
      {"characters code page 932 lacks become ?",
       false,
       {u"h#caf\u00e9", u"h#\U0001F600次", u"h#①"},
       "h#caf?\r\nh#?\x8E\x9F\r\nh#\x87\x40\r\n"},
  };
  TempFolder dir;
  const std::u16string file = dir.File(u"JWC_TEMP.TXT");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TJGdata g;
    g.MojiCode = c.utf8;
    for (const auto& l : c.lines) g.SendMem(l);
    ASSERT_TRUE(g.SaveTempFile(file));
    EXPECT_EQ(ReadBytes(file), c.bytes);
    // The buffer stays as it was: saving again writes the same file.
    EXPECT_EQ(Sent(g), c.lines);
    ASSERT_TRUE(g.SaveTempFile(file));
    EXPECT_EQ(ReadBytes(file), c.bytes);
  }
}

// Many lines go to the file in large pieces; lines that need the encoder
// stand between them, and a dimension whose text needs it at the end.
TEST(SaveTempFile, ALongOutputIsWrittenWhole) {
  for (const bool utf8 : {false, true}) {
    SCOPED_TRACE(utf8 ? "UTF-8" : "code page 932");
    const auto encode = [utf8](std::u16string_view text) {
      return utf8 ? platform::EncodeUtf8(text) : platform::EncodeAnsi(text);
    };
    TJGdata g;
    g.MojiCode = utf8;
    std::string expected = utf8 ? "\xEF\xBB\xBF" : "";
    for (int i = 0; i < 200000; ++i) {
      g.S_Ten(i, -i);
      expected += "pt " + std::to_string(i) + " " + std::to_string(-i) + "\r\n";
      if (i % 9973 == 0) {
        const std::u16string comment = u"h#全長：" + IntStr(i) + u"mm";
        // S_Comment puts "h#" in front by itself, so the first two characters are cut off before
        // the call.
        g.S_Comment(comment.substr(2));
        expected += encode(comment) + "\r\n";
      }
    }
    g.S_Dim(0, 0, 100, 0, 0, 5, 1, 0, u"寸法");
    expected += "msg\r\n0 0 100 0\r\ncs 0 5 1 0 \"" + encode(u"寸法") + "\r\n";
    TempFolder dir;
    const std::u16string file = dir.File(u"JWC_TEMP.TXT");
    ASSERT_TRUE(g.SaveTempFile(file));
    const std::string bytes = ReadBytes(file);
    // The sizes are compared first, and the contents as a plain bool, so a mismatch does not print
    // megabytes of text.
    ASSERT_EQ(bytes.size(), expected.size());
    EXPECT_TRUE(bytes == expected);
  }
}

TEST(SaveTempFile, DimensionTextJoinsItsCsLineOnly) {
  TempFolder dir;
  const std::u16string file = dir.File(u"JWC_TEMP.TXT");
  TJGdata g;
  // An empty text stands for the measured length, here 100.
  g.S_Dim(0, 0, 100, 0, 0, 5, 1, 0, u"");
  // A text that itself ends in a double quote keeps the next line apart.
  g.S_Text(0, 0, 0, 1, 0, u"say \"");
  g.S_Ten(1, 1);
  g.S_Dim(0, 0, 0, 2, 0, 5, 1, 0, u" A ");
  ASSERT_TRUE(g.SaveTempFile(file));
  EXPECT_EQ(ReadBytes(file),
            "msg\r\n0 0 100 0\r\ncs 0 5 1 0 \"100\r\n"
            "ch 0 0 1 0 \"say \"\r\npt 1 1\r\n"
            "msg\r\n0 0 0 2\r\ncs 0 5 1 0 \" A \r\n");
  // Each dimension takes four buffer lines (msg, coordinates, cs, text), so two of them plus one
  // text and one point make 10, although the file has 8 lines.
  EXPECT_EQ(g.t_MemN, 10);  // the buffer keeps the text lines apart
}

TEST(SaveTempFile, DroppedOutputForgetsItsDimensionTexts) {
  TempFolder dir;
  const std::u16string file = dir.File(u"JWC_TEMP.TXT");
  TJGdata g;
  g.S_Dim(0, 0, 100, 0, 0, 5, 1, 0, u"");  // text at buffer line 3
  g.StopJwwGaibu();
  for (const auto* l : {u"x", u"y", u"h#z \"", u"w"}) g.SendMem(l);
  ASSERT_TRUE(g.SaveTempFile(file));
  EXPECT_EQ(ReadBytes(file), "x\r\ny\r\nh#z \"\r\nw\r\n");
}

TEST(SaveTempFile, DimensionReadBackByTheHostsRules) {
  TempFolder dir;
  const std::u16string file = dir.File(u"JWC_TEMP.TXT");
  {
    TJGdata g;
    g.S_Init();
    // From 0,0 to 3,4 the length is 5, which is the text expected back. The line and text belong
    // to the dimension and must not appear in their own tables.
    g.S_Dim(0, 0, 3, 4, 1, 2, 1, 0, u"");
    ASSERT_TRUE(g.SaveTempFile(file));
  }
  TJGdata back;
  back.OpenTempFile(file);
  ASSERT_EQ(back.EntDimN, 1);
  EXPECT_EQ(back.EntN, 1);
  EXPECT_EQ(back.EntDim[0].txt.st, u"5");
  EXPECT_EQ(back.EntDim[0].lin.x2, 3.0);
  EXPECT_EQ(back.EntDim[0].lin.y2, 4.0);
  EXPECT_EQ(back.EntDim[0].txt.x1, 1.0);
  EXPECT_EQ(back.EntTextN, 0);
  EXPECT_EQ(back.EntLineN, 0);
}

/// A sink that appends to bytes.
TJGdata::ByteSink AppendTo(std::string& bytes) {
  // The sink holds bytes by reference, so the string has to outlive it. Returning true tells the
  // sender that the piece was taken.
  return [&bytes](std::string_view b) {
    bytes += b;
    return true;
  };
}

// The file handed out in pieces as the output goes (FlushTempFile), then the
// rest (EncodeTempFile): byte for byte the file of one save of every line,
// in either encoding, wherever the pieces end.
TEST(FlushTempFile, ThePiecesAndTheRestAreTheWholeFile) {
  using Step = std::function<void(TJGdata&)>;
  // An empty std::function serves as the marker for a flush; the loop below tells it from a real
  // step by testing it as a bool.
  const Step flush;  // hands out what the buffer holds
  const Step points = [](TJGdata& g) {
    for (int i = 0; i < 3; ++i) g.S_Ten(i, 0.5);
  };
  const Step comment = [](TJGdata& g) { g.S_Comment(u"全長：12.5mm"); };
  const Step dim = [](TJGdata& g) { g.S_Dim(0, 0, 100, 0, 0, 5, 1, 0, u""); };
  const Step japaneseDim = [](TJGdata& g) {
    g.S_Dim(0, 0, 0, 2, 0, 5, 1, 0, u"寸法");
  };
  const Step quoteText = [](TJGdata& g) { g.S_Text(0, 0, 0, 1, 0, u"say \""); };
  const Step many = [](TJGdata& g) {
    for (int i = 0; i < 40000; ++i) g.S_Ten(i, -i);
  };
  struct FlushCase {
    const char* name;
    std::vector<Step> steps;
  };
  // The risky places are the ends of pieces: the mark must come once, "hq" must appear only if no
  // line was ever sent, and a quote ending one piece must not pull in the first line of the next.
  const std::vector<FlushCase> cases = {
      {"nothing sent", {flush, flush}},
      {"a flush before any line", {flush, points, flush, points}},
      {"every line handed out, nothing left", {points, flush}},
      {"right after a dimension pair", {points, dim, flush, points}},
      {"a dimension of Japanese text ends a piece",
       {japaneseDim, flush, dim, flush}},
      {"a text ending in a quote ends a piece, a dimension starts the next",
       {quoteText, flush, dim, quoteText}},
      {"a comment line of Japanese on either side of a flush",
       {comment, flush, comment, points, flush, comment}},
      {"long pieces, the buffer's memory filled again each time",
       {many, flush, comment, many, flush, many, dim, flush, many}},
  };
  for (const auto& c : cases) {
    for (const bool utf8 : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (utf8 ? ", UTF-8" : ", code page"));
      TJGdata whole;
      TJGdata pieces;
      whole.MojiCode = pieces.MojiCode = utf8;
      std::string expected;
      std::string got;
      for (const Step& step : c.steps) {
        if (step) {
          step(whole);
          step(pieces);
        } else {
          ASSERT_TRUE(pieces.FlushTempFile(AppendTo(got)));
          EXPECT_EQ(pieces.t_MemN, 0);
        }
      }
      ASSERT_TRUE(whole.EncodeTempFile(AppendTo(expected)));
      ASSERT_TRUE(pieces.EncodeTempFile(AppendTo(got)));
      ASSERT_EQ(got.size(), expected.size());
      EXPECT_TRUE(got == expected);
    }
  }
}

// An output dropped after pieces were handed out starts the file afresh: the
// empty file, with its mark in UTF-8. A sink that refuses a piece is told so
// and the lines are dropped all the same.
TEST(FlushTempFile, ADroppedOutputLeavesTheEmptyFile) {
  for (const bool utf8 : {false, true}) {
    SCOPED_TRACE(utf8 ? "UTF-8" : "code page");
    TJGdata g;
    g.MojiCode = utf8;
    g.S_Dim(0, 0, 100, 0, 0, 5, 1, 0, u"寸法");
    std::string handed;
    ASSERT_TRUE(g.FlushTempFile(AppendTo(handed)));
    // This line is lost with the refused piece, as FlushTempFile empties the buffer even when it
    // returns false.
    g.S_Ten(1, 2);
    EXPECT_FALSE(g.FlushTempFile([](std::string_view) { return false; }));
    EXPECT_EQ(g.t_MemN, 0);
    g.S_Ten(3, 4);
    g.StopJwwGaibu();
    std::string rest;
    ASSERT_TRUE(g.EncodeTempFile(AppendTo(rest)));
    // StopJwwGaibu also forgets that a piece was already handed out; without that, the mark and
    // "hq" would be missing here.
    EXPECT_EQ(rest, std::string(utf8 ? "\xEF\xBB\xBF" : "") + "hq\r\n");
  }
}

TEST(SaveTempFile, UnwritableTargetLeavesNoFile) {
  TempFolder dir;
  TJGdata g;
  g.S_Ten(1, 2);

  // A path whose folder does not exist.
  const auto missing = dir.path() / "no such folder" / "JWC_TEMP.TXT";
  EXPECT_FALSE(g.SaveTempFile(missing.u16string()));
  EXPECT_FALSE(fs::exists(missing));

  // A folder of the file's name is neither written nor removed.
  const auto folder = dir.path() / "JWC_TEMP.TXT";
  fs::create_directory(folder);
  EXPECT_FALSE(g.SaveTempFile(folder.u16string()));
  EXPECT_TRUE(fs::is_directory(folder));

#if !defined(_WIN32)
  // A disk that fills up after four bytes (a file-size limit, in a process
  // of its own): the write fails part-way and the name is deleted.
  const auto full = dir.path() / "full.txt";
  // The lowered hard limit could not be raised again by an ordinary process, so it is set in a
  // child that ends at once.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);  // a failing write instead of a signal
    struct rlimit limit {};
    // The one line "pt 1 2" with CR LF needs eight bytes, so the limit of four stops the write
    // half-way.
    limit.rlim_cur = limit.rlim_max = 4;
    const bool saved = ::setrlimit(RLIMIT_FSIZE, &limit) == 0 &&
                       g.SaveTempFile(full.u16string());
    ::_exit(saved ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // symlink_status looks at the name itself, so even a link without a target would count as left
  // behind.
  EXPECT_FALSE(fs::exists(fs::symlink_status(full)));
#endif
}

}  // namespace
