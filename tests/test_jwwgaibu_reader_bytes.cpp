// The reader's two forms of a line: a line of ASCII bytes is read from its
// bytes, any other line is decoded first, and a file in UTF-16 is decoded
// whole. Every case here holds the byte form to the decoded form: the same
// line, or the same text written in UTF-16, must fill the same tables. The
// edge cases are those of the bytes: a byte above 0x7F anywhere in a line,
// CR LF and LF and CR, a last line without its end, NUL bytes, 400 fields,
// and the pieces the file is read in (a line across two pieces, CR LF cut
// between them, a line longer than a piece).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "jwwgaibu/JwwGaibu.h"
#include "jwwgaibu/ReaderCommands.h"
#include "platform/TextCodec.h"
#include "test_support.h"

struct TJGdataTestAccess {
  /// A decoded line.
  static void Parse(TJGdata& jg, std::u16string_view line) {
    jg.ParseTempFile(std::u16string(line));
  }
  /// A line of ASCII bytes.
  static void ParseBytes(TJGdata& jg, std::string_view line) {
    jg.ParseAsciiLine(line);
  }
};

namespace {

using Access = TJGdataTestAccess;
using test_support::TempFolder;

std::u16string Widen(std::string_view ascii) {
  return std::u16string(ascii.begin(), ascii.end());
}

/// Everything the reader fills, as text (numbers in hexadecimal, exactly),
/// so that two reads compare at once.
class TablesText {
 public:
  explicit TablesText(const TJGdata& jg) {
    Add(jg.Jikukaku).Add(jg.ZumenFile).Add(jg.ZumenXsize).Add(jg.ZumenYsize);
    for (double v : jg.LGrpScale) Add(v);
    for (const TJwwMojisyu& m : jg.Mojisyu) Add(m.W).Add(m.H).Add(m.D).Add(m.C);
    for (std::int32_t v : jg.RGB) Add(v);
    Add(jg.Zusun).Add(jg.AreaX1).Add(jg.AreaY1).Add(jg.AreaX2).Add(jg.AreaY2);
    Add(jg.CurLGrp).Add(jg.CurLay).Add(jg.CurCol).Add(jg.CurLtp);
    Add(jg.CurWid).Add(jg.CurMjs).Add(jg.CurMjsW).Add(jg.CurMjsH);
    Add(jg.CurMjsD).Add(jg.CurMjsC).Add(jg.CurFont).Add(jg.IPointN);
    Add(jg.WidF);
    for (const TJwwIndPoint& p : jg.IPoints)
      Add(p.flg).Add(p.x).Add(p.y).Add(p.sta);
    for (std::int32_t v : jg.LGrpStat) Add(v);
    for (const std::u16string& n : jg.LGrpName) Add(n);
    for (std::int32_t v : jg.LayStat) Add(v);
    for (const std::u16string& n : jg.LayName) Add(n);
    Line(jg.EntSunLine);
    Add(jg.EntN).Add(jg.EntNo.size());
    for (std::int32_t k = 0; k < jg.EntN; ++k)
      Add(jg.EntNo[k].yn).Add(jg.EntNo[k].no);
    Table(jg.EntLine, jg.EntLineN, [&](const TJwwEntLine& e) { Line(e); });
    Table(jg.EntCirc, jg.EntCircN, [&](const TJwwEntCircle& e) {
      Attr(e.att).Add(e.cx).Add(e.cy).Add(e.cr);
    });
    Table(jg.EntArc, jg.EntArcN, [&](const TJwwEntArc& e) {
      Attr(e.att).Add(e.cx).Add(e.cy).Add(e.cr).Add(e.sa).Add(e.ea);
      Add(e.he).Add(e.ka);
    });
    Table(jg.EntText, jg.EntTextN, [&](const TJwwEntText& e) { Text(e); });
    Table(jg.EntPnt, jg.EntPntN,
          [&](const TJwwEntPnt& e) { Attr(e.att).Add(e.px).Add(e.py); });
    Table(jg.EntMark, jg.EntMarkN, [&](const TJwwEntMark& e) {
      Attr(e.att).Add(e.px).Add(e.py).Add(e.bai).Add(e.ang).Add(e.cod);
    });
    Table(jg.EntDim, jg.EntDimN, [&](const TJwwEntDim& e) {
      Attr(e.att);
      Line(e.lin);
      Text(e.txt);
    });
    Table(jg.EntBlk, jg.EntBlkN, [&](const TJwwEntBlk& e) {
      Attr(e.att).Add(e.px).Add(e.py).Add(e.nam);
    });
    Table(jg.EntSld2, jg.EntSld2N, [&](const TJwwEntSld2& e) {
      Attr(e.att).Add(e.Color).Add(e.x1).Add(e.y1).Add(e.x2).Add(e.y2);
    });
    Table(jg.EntSld3, jg.EntSld3N, [&](const TJwwEntSld3& e) {
      Attr(e.att).Add(e.Color).Add(e.x1).Add(e.y1).Add(e.x2).Add(e.y2);
      Add(e.x3).Add(e.y3);
    });
    Table(jg.EntSld4, jg.EntSld4N, [&](const TJwwEntSld4& e) {
      Attr(e.att).Add(e.Color).Add(e.x1).Add(e.y1).Add(e.x2).Add(e.y2);
      Add(e.x3).Add(e.y3).Add(e.x4).Add(e.y4);
    });
    const auto round = [&](const auto& e) {
      Attr(e.att).Add(e.Color).Add(e.cx).Add(e.cy).Add(e.cr).Add(e.he);
      Add(e.ka).Add(e.sa).Add(e.da);
    };
    Table(jg.EntSldC, jg.EntSldCN, [&](const auto& e) {
      round(e);
      Add(e.fl);
    });
    Table(jg.EntSldE, jg.EntSldEN, [&](const auto& e) {
      round(e);
      Add(e.fl);
    });
    Table(jg.EntSldO, jg.EntSldON, [&](const auto& e) {
      round(e);
      Add(e.ri);
    });
    Table(jg.EntSldG, jg.EntSldGN, [&](const auto& e) {
      round(e);
      Add(e.ri);
    });
  }

  const std::string& str() const { return text_; }

 private:
  TablesText& Add(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%a ", v);
    text_ += buf;
    return *this;
  }
  TablesText& Add(std::int64_t v) {
    text_ += std::to_string(v) + ' ';
    return *this;
  }
  TablesText& Add(std::int32_t v) { return Add(std::int64_t{v}); }
  TablesText& Add(std::size_t v) { return Add(static_cast<std::int64_t>(v)); }
  TablesText& Add(bool v) { return Add(std::int64_t{v}); }
  TablesText& Add(const std::u16string& s) {
    text_ += '[' + platform::EncodeUtf8(s) + "] ";
    return *this;
  }
  TablesText& Attr(const TJwwEntAttr& a) {
    return Add(a.IPNo)
        .Add(a.LGrp)
        .Add(a.Lay)
        .Add(a.Col)
        .Add(a.Ltp)
        .Add(a.Wid)
        .Add(a.Attr);
  }
  void Line(const TJwwEntLine& e) {
    Attr(e.att).Add(e.CrvNo).Add(e.x1).Add(e.y1).Add(e.x2).Add(e.y2);
  }
  void Text(const TJwwEntText& e) {
    Attr(e.att).Add(e.no).Add(e.cc).Add(e.cn).Add(e.mw).Add(e.mh).Add(e.md);
    Add(e.x1).Add(e.y1).Add(e.x2).Add(e.y2).Add(e.fo).Add(e.st);
  }
  template <typename T, typename Each>
  void Table(const std::vector<T>& table, std::int32_t count, Each each) {
    Add(count).Add(table.size());
    text_ += '\n';
    for (std::int32_t k = 0; k < count; ++k) {
      each(table[static_cast<std::size_t>(k)]);
      text_ += '\n';
    }
  }

  std::string text_;
};

std::string Tables(const TJGdata& jg) { return TablesText(jg).str(); }

// ---------------------------------------------------------------------------
// One line in both forms
// ---------------------------------------------------------------------------

// A layer group name is the rest of "lgn" followed by every further field
// after one blank, so it shows how the line was cut.
TEST(ByteLines, AreCutAsTheDecodedLine) {
  struct Case {
    const char* name;
    std::string line;
    std::string joined;
  };
  std::string fields1000 = "lgn";
  std::string first400;
  for (int k = 1; k < 1000; ++k) {
    fields1000 += " f" + std::to_string(k);
    if (k < 400) first400 += " f" + std::to_string(k);
  }
  const std::vector<Case> cases = {
      {"blanks and TABs separate, runs make no empty field", "lgnA  B\t\tC",
       "A B C"},
      {"blanks before the first field", "   lgnA B", "A B"},
      {"a blank at the end leaves an empty last field", "lgnA B ", "A B "},
      {"a double quote keeps the rest whole and is dropped",
       "lgnA \"B  C \"D\" E=F", "A B  C \"D\" E=F"},
      {"an equals sign is kept and keeps the rest whole", "lgnA B=C D \"E",
       "A B=C D \"E"},
      {"a quote inside field 0", "lgn\"A B", "A B"},
      {"control characters and a TAB after the quote are dropped",
       "lgnA\x01"
       "B \"C\tD\x1F",
       "AB CD"},
      {"DEL is a character like any other", "lgnA\x7F B", "A\x7F B"},
      {"a line of a thousand fields keeps its first 400", fields1000, first400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TJGdata decoded;
    Access::Parse(decoded, Widen(c.line));
    TJGdata bytes;
    Access::ParseBytes(bytes, c.line);
    EXPECT_EQ(decoded.LGrpName[0], Widen(c.joined));
    EXPECT_EQ(bytes.LGrpName[0], Widen(c.joined));
  }
}

/// Lines of every rule family, with the state they leave for the next.
const std::vector<std::string>& EveryRule() {
  static const std::vector<std::string> lines = {
      "file=C:\\drawings\\a b.drw",
      "xfile=y",
      "hk 12.5",
      "hs 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16",
      "hzs 841 594",
      "hcw 1 2 3 4 5 6 7 8 9 10",
      "hch 1 2 3 4 5 6 7 8 9 10",
      "hcd 1 2 3 4 5 6 7 8 9 10",
      "hcc 1 2 3 4 5 6 7 8 9 10",
      "hn -10 -20 30 40",
      "hrgb 1 2 3 4 5 6 7 8 $FF",
      "bz",
      "hp1 10 20",
      "hp2- 1 2",
      "hp3ln 3 4",
      "hp4ci 5 6",
      "hp5ch 7 8",
      "hp100 1 1",
      "lgA 7",
      "lgnGroup name",
      "ly3 9",
      "lynLayer\tname",
      "lc5",
      "lc10 65280",
      "lt2",
      "lw3",
      "cn$MS Gothic",
      "cn3",
      "cn0 2.5 3.5 0.5 4",
      "cc4",
      "hhp1",
      "z2",
      "z5",
      "ci 1 2 3",
      "ci 1 2 3 0 90 1 0",
      "ci 1 2 3 4",
      "ch 1 2 1 0 \"a  text \"quoted\" =x",
      "cv 1 2 0 1 word",
      "c2 1 2 1 0 two",
      "pn4",
      "pt 1 2",
      "pt 1 2 3 45 7",
      "pt 1 2 ",
      "BL 1 2 block name",
      "pl",
      "0 0 1 1",
      "1 1 2 2",
      "#",
      "msg",
      "5 5 6 6",
      "cs 5 5 1 0 \"100",
      "sl 0 0 1 1",
      "sl 0 0 1 0 1 1",
      "sl 0 0 1 0 1 1 0 1",
      "sl 0 0 0 0 1 1 1 1",
      "sc 1 2 3 1 0 0 90 1",
      "se 1 2 3 1 0 0 90 2",
      "so 1 2 3 1 0 0 90 1",
      "sg 1 2 3 1 0 0 90 1",
      "+1 .5 5. 1E3",
      "1e400 $10 x 0x1F",
      " 00012.500 -0 -.5e-3 9007199254740993",
      "xx 1 2 3",
      "CI 1 2 3 4 5 6 7",
      // Plain lines as the host writes them, read at once, and the forms
      // beside them that take the fields and the rules.
      "-1105.1149704294608 288.8349991816871 0.1 -0",
      "12345678901234567890 0.00000000000000000000001 1 2",
      "1  2 3 4",
      "1 2 3 4 ",
      "1 2\t3 4",
      "1 2 3",
      "1 2 3 4 5",
      "1 2 3 4.",
      "-1 -2 -3 --4",
      "pl 2",
      "1 2 3 4",
      "#",
      "1 2 3 4",
  };
  return lines;
}

TEST(ByteLines, EveryRuleFillsTheTablesOfTheDecodedLine) {
  TJGdata decoded;
  TJGdata bytes;
  for (const std::string& line : EveryRule()) {
    SCOPED_TRACE(line);
    Access::Parse(decoded, Widen(line));
    Access::ParseBytes(bytes, line);
    ASSERT_EQ(Tables(bytes), Tables(decoded));
  }
  EXPECT_GT(bytes.EntN, 20);
}

// ---------------------------------------------------------------------------
// Whole files: the bytes against the same text in UTF-16
// ---------------------------------------------------------------------------

enum class Encoding { Ansi, Utf8, Utf16 };

std::string Encode(std::u16string_view text, Encoding e) {
  switch (e) {
    case Encoding::Ansi:
      return platform::EncodeAnsi(text);
    case Encoding::Utf8:
      return "\xEF\xBB\xBF" + platform::EncodeUtf8(text);
    case Encoding::Utf16:
      break;
  }
  std::string bytes = "\xFF\xFE";
  for (const char16_t c : text) {
    bytes += static_cast<char>(c & 0xFF);
    bytes += static_cast<char>(c >> 8);
  }
  return bytes;
}

/// Reads the text written in the encoding as the host's file.
std::string ReadAs(std::u16string_view text, Encoding e) {
  const TempFolder dir;
  TJGdata jg;
  EXPECT_TRUE(jg.OpenTempFile(dir.Write(u"JWC_TEMP.TXT", Encode(text, e))));
  EXPECT_EQ(jg.MojiCode, e == Encoding::Utf8);
  return Tables(jg);
}

/// Where two texts of tables first differ, with a little of both.
std::string FirstDifference(const std::string& a, const std::string& b) {
  std::size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  const std::size_t from = i < 80 ? 0 : i - 80;
  return "at " + std::to_string(i) + ": ..." + a.substr(from, 160) +
         "\n  against ..." + b.substr(from, 160);
}

/// The text read from code page 932 bytes and from UTF-8 bytes gives the
/// tables it gives decoded whole from UTF-16.
void ExpectSameInEveryEncoding(std::u16string_view text) {
  const std::string utf16 = ReadAs(text, Encoding::Utf16);
  for (const Encoding e : {Encoding::Ansi, Encoding::Utf8}) {
    const std::string bytes = ReadAs(text, e);
    EXPECT_TRUE(bytes == utf16)
        << (e == Encoding::Ansi ? "code page 932 " : "UTF-8 ")
        << FirstDifference(bytes, utf16);
  }
}

TEST(ByteFile, LineEndsAndAByteAbove7FAnywhere) {
  struct Case {
    const char* name;
    std::u16string text;
  };
  const std::vector<Case> cases = {
      {"CR LF, LF and CR", u"hp1 1 2\r\n0 0 1 1\n1 1 2 2\r2 2 3 3\r\n"},
      {"a last line without its end", u"lc3\r\n0 0 1 1"},
      {"a last line of a CR only", u"0 0 1 1\r"},
      {"empty lines between", u"\r\n\r\n0 0 1 1\n\n\r\r1 1 2 2\r\n"},
      {"a text at the start of a line", u"寸 0 0 1\r\n0 0 1 1\r\n"},
      {"a text in the middle", u"ch 1 2 1 0 \"寸法 ＡＢ\r\nlc2\r\n"},
      {"a text at the end", u"BL 1 2 ブロック\r\n"},
      {"a full-width digit in a number field", u"0 0 １ 1\r\n1 2 3 4\r\n"},
      {"names of layers and the font",
       u"lgnグループ\r\nlynレイヤ　名\r\ncn$ＭＳ ゴシック\r\n"},
      {"half-width katakana and a control character",
       u"ch 1 2 1 0 \"ｺﾞｼｯｸ\u0001x\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectSameInEveryEncoding(c.text);
  }
}

TEST(ByteFile, ANulEndsTheText) {
  using namespace std::string_literals;
  const std::vector<std::u16string> texts = {
      u"0 0 1 1\r\n1 1 2 2\0 3 3 4 4\r\n2 2 3 3\r\n"s,
      u"ch 1 2 1 0 \"寸\0法\r\n0 0 1 1\r\n"s,
      u"\0"
      u"0 0 1 1\r\n"s,
      u"0 0 1 1\r\n\0"s,
  };
  for (const std::u16string& text : texts) {
    SCOPED_TRACE(platform::EncodeUtf8(text));
    ExpectSameInEveryEncoding(text);
  }
}

/// A file of several pieces: lines of every rule with texts between them,
/// about three read pieces long, with a line longer than a piece near the
/// start.
std::u16string LongText() {
  std::u16string text =
      u"lgn" + std::u16string(jwwgaibu::kReadPiece + 1000, u'n') + u"\r\n";
  int round = 0;
  while (text.size() < 3 * jwwgaibu::kReadPiece) {
    for (const std::string& line : EveryRule()) text += Widen(line) + u"\r\n";
    text += u"ch 1 2 1 0 \"寸法 " + Widen(std::to_string(round)) + u"\n";
    text += u"0 0 " + Widen(std::to_string(round++)) + u" 1\r";
  }
  return text + u"1 2 3 4";
}

TEST(ByteFile, ReadInPiecesAsTheDecodedText) {
  // The bytes before the first piece's end shift by one each time, so that
  // the cut between the first two pieces falls on every byte of a line,
  // CR LF cut in two included.
  const std::u16string base = LongText();
  for (std::size_t shift = 0; shift < 40; shift += 3) {
    SCOPED_TRACE(shift);
    ExpectSameInEveryEncoding(std::u16string(shift, u' ') + u"\r\n" + base);
  }
}

TEST(ByteFile, CrLfCutBetweenTwoPieces) {
  // Code page 932 bytes: the CR of a CR LF is the last byte of the first
  // piece; the LF alone then starts the second.
  const std::u16string line = u"0 0 1 1\r\n";
  std::u16string text(jwwgaibu::kReadPiece - line.size() + 1, u' ');
  text += line + u"1 1 2 2\r\n";
  ASSERT_EQ(Encode(text, Encoding::Ansi)[jwwgaibu::kReadPiece - 1], '\r');
  ExpectSameInEveryEncoding(text);
}

}  // namespace
