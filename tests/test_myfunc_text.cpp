// Text helpers that cut lines of the interchange file apart, and the file
// helpers.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "myfunc/MyFunc.h"
#include "platform/FileSystem.h"
#include "platform/TextCodec.h"
#include "test_support.h"

namespace {

// A character outside the Basic Multilingual Plane: two code units.
const std::u16string kPair = u"\U00020B9F";

// The length is the number of UTF-16 code units, not of characters or bytes. The full-width text
// gives 7 with its space, and "a" before a surrogate pair gives 1 + 2 = 3.
TEST(TextLen, CountsCodeUnits) {
  EXPECT_EQ(TextLen(u""), 0);
  EXPECT_EQ(TextLen(u"hp12ln"), 6);
  EXPECT_EQ(TextLen(u"ＭＳ ゴシック"), 7);
  EXPECT_EQ(TextLen(u"a" + kPair), 3);
}

TEST(TextChar, GivesOneCodeUnit) {
  EXPECT_EQ(TextChar(u"lgA", 0), u"l");
  EXPECT_EQ(TextChar(u"lgA", 2), u"A");
  EXPECT_EQ(TextChar(kPair, 0), std::u16string(1, kPair[0]));
  EXPECT_EQ(TextChar(kPair, 1), std::u16string(1, kPair[1]));
  // Outside the text there is no character, and nothing is read out of it.
  EXPECT_EQ(TextChar(u"ab", 2), u"");
  EXPECT_EQ(TextChar(u"ab", -1), u"");
  EXPECT_EQ(TextChar(u"", 0), u"");
}

// Both texts have the same type, so the compiler would not notice sub and s being swapped in the
// call TextPos(c.sub, c.s).
struct PosCase {
  const char* name;
  std::u16string sub, s;
  std::int32_t expected;
};

// Positions count from 0, and -1 means not found. An empty sub is not found, even in an empty
// text, where std::u16string::find would give 0. Units are compared, not characters: in "a" plus
// the pair, the low half is found at 2.
TEST(TextPos, FindsTheFirstOccurrence) {
  const std::vector<PosCase> cases = {
      {"command after a number", u"ln", u"hp12ln", 4},
      {"at the start", u"hp", u"hp12ln", 0},
      {"first of two", u"1", u"x1y1", 1},
      {"absent", u"-", u"hp12ln", -1},
      {"empty sub", u"", u"abc", -1},
      {"empty text", u"a", u"", -1},
      {"both empty", u"", u"", -1},
      {"sub longer than text", u"abcd", u"abc", -1},
      {"whole text", u"abc", u"abc", 0},
      {"case matters", u"LN", u"hp12ln", -1},
      {"after a surrogate pair", u"x", kPair + u"x", 2},
      {"half of a pair", std::u16string(1, kPair[1]), u"a" + kPair, 2},
  };
  test_support::ExpectEach(cases,
                           [](const auto& c) { return TextPos(c.sub, c.s); });
}

struct FromCase {
  const char* name;
  std::u16string s;
  std::int32_t k;
  std::u16string expected;
};

// A start outside the text is pulled back to its nearest end: -3 gives the whole "lc" and 7 gives
// nothing. std::u16string::substr alone would throw for a start beyond the end.
TEST(TextFrom, GivesTheTail) {
  const std::vector<FromCase> cases = {
      {"tail", u"lg5", 2, u"5"},         {"at the end", u"lc", 2, u""},
      {"beyond the end", u"lc", 7, u""}, {"negative start", u"lc", -3, u"lc"},
      {"empty text", u"", 0, u""},
  };
  test_support::ExpectEach(cases,
                           [](const auto& c) { return TextFrom(c.s, c.k); });
}

struct MidCase {
  const char* name;
  std::u16string s;
  std::int32_t k, n;
  std::u16string expected;
};

// A negative start becomes 0 before the count applies, so -2 with 2 units gives "he" and not an
// empty text. In the huge count case, k + n is 1 + 2147483647, which does not fit in 32 signed
// bits, yet the tail "ello" must come back.
TEST(TextMid, GivesAtMostNUnits) {
  const std::vector<MidCase> cases = {
      {"one unit", u"lgA", 2, 1, u"A"},
      {"zero count at the end", u"hp", 2, 0, u""},
      {"zero count inside", u"hp", 0, 0, u""},
      {"negative count", u"hp", 0, -1, u""},
      {"fewer than asked", u"hello", 3, 10, u"lo"},
      {"negative start", u"hello", -2, 2, u"he"},
      {"beyond the end", u"hello", 5, 1, u""},
      {"huge count", u"hello", 1, 2147483647, u"ello"},
      {"cuts a pair in half", u"a" + kPair, 0, 2,
       u"a" + std::u16string(1, kPair[0])},
  };
  test_support::ExpectEach(
      cases, [](const auto& c) { return TextMid(c.s, c.k, c.n); });
}

// Blanks are dropped inside the text as well as at its ends, so words run together: " a", an
// ideographic space, "b", a tab and "c " give "abc".
TEST(StripSpaces, DropsBlanksIdeographicSpacesAndControls) {
  EXPECT_EQ(StripSpaces(u" \u3000\t \r\n\u0001\u3000 "), u"");
  EXPECT_EQ(StripSpaces(u"ＭＳ ゴシック"), u"ＭＳゴシック");
  EXPECT_EQ(StripSpaces(u" a\u3000b\tc "), u"abc");
  // DEL, no-break space and a surrogate pair are kept.
  EXPECT_EQ(StripSpaces(u"\u007F\u00A0" + kPair), u"\u007F\u00A0" + kPair);
  EXPECT_EQ(StripSpaces(u""), u"");
}

// A break ends a line rather than separating two, so "a\r\n" is one line and an empty text has
// none. CR directly followed by LF is one break; in "a\r\r\nb" the first CR stands alone and the
// second joins the LF, which leaves one empty line between.
TEST(SplitLines, CutsAtEveryKindOfLineBreak) {
  const struct {
    const char* name;
    std::u16string text;
    std::vector<std::u16string> lines;
  } cases[] = {
      {"empty", u"", {}},
      {"one_line_without_a_break", u"abc", {u"abc"}},
      {"crlf_cr_and_lf", u"a\r\nb\rc\nd", {u"a", u"b", u"c", u"d"}},
      {"a_last_break_ends_the_last_line", u"a\r\n", {u"a"}},
      {"empty_lines_count", u"\r\n\n\ra", {u"", u"", u"", u"a"}},
      {"lf_cr_is_two_breaks", u"a\n\rb", {u"a", u"", u"b"}},
      {"cr_cr_lf", u"a\r\r\nb", {u"a", u"", u"b"}},
      {"other_characters_kept", u"全長\t \u3000x", {u"全長\t \u3000x"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SplitLines(c.text), c.lines);
  }
}

// The half-width ranges are U+0020 to U+007E and U+FF61 to U+FF9F. Both ends of each are tried
// here, and their direct neighbours are tried below as false.
TEST(IsHalfWidth, PrintableAsciiAndHalfWidthKatakana) {
  for (char16_t c : {u' ', u'~', u'A', u'0', u'\uFF61', u'\uFF76', u'\uFF9F'}) {
    SCOPED_TRACE(static_cast<int>(c));
    EXPECT_TRUE(IsHalfWidth(std::u16string(1, c)));
  }
  for (char16_t c : {u'\t', u'\u001F', u'\u007F', u'\u00A0', u'Ｍ', u'\u3000',
                     u'\uFF60', u'\uFFA0', u'あ'}) {
    SCOPED_TRACE(static_cast<int>(c));
    EXPECT_FALSE(IsHalfWidth(std::u16string(1, c)));
  }
  EXPECT_FALSE(IsHalfWidth(u""));
}

// 1 is a high half, D800 to DBFF, 2 is a low half, DC00 to DFFF, and 0 is anything else, including
// an empty text.
TEST(SurrogateKind, TellsHighFromLow) {
  EXPECT_EQ(SurrogateKind(std::u16string(1, kPair[0])), 1);
  EXPECT_EQ(SurrogateKind(std::u16string(1, kPair[1])), 2);
  EXPECT_EQ(SurrogateKind(std::u16string(1, char16_t{0xD800})), 1);
  EXPECT_EQ(SurrogateKind(std::u16string(1, char16_t{0xDBFF})), 1);
  EXPECT_EQ(SurrogateKind(std::u16string(1, char16_t{0xDC00})), 2);
  EXPECT_EQ(SurrogateKind(std::u16string(1, char16_t{0xDFFF})), 2);
  EXPECT_EQ(SurrogateKind(u"\uD7FF"), 0);
  EXPECT_EQ(SurrogateKind(u"\uE000"), 0);
  EXPECT_EQ(SurrogateKind(u"a"), 0);
  EXPECT_EQ(SurrogateKind(u""), 0);
}

class MyFuncFiles : public test_support::TempFolderTest {};

TEST_F(MyFuncFiles, ExistFileIsTrueForFilesOnly) {
  const std::u16string file = Name("JWC_TEMP.TXT");
  EXPECT_FALSE(ExistFile(file));
  ASSERT_TRUE(platform::WriteWholeFile(file, "hq\r\n"));
  EXPECT_TRUE(ExistFile(file));
  EXPECT_FALSE(ExistFile(Dir()));
  EXPECT_FALSE(ExistFile(u""));
}

TEST_F(MyFuncFiles, RemoveFileDeletesAndReportsFailure) {
  const std::u16string file = Name("分割点.dat");
  ASSERT_TRUE(platform::WriteWholeFile(file, "1\r\n"));
  EXPECT_TRUE(RemoveFile(file));
  EXPECT_FALSE(ExistFile(file));
  EXPECT_FALSE(RemoveFile(file));  // no longer there
  EXPECT_FALSE(RemoveFile(Name("missing/inner.txt")));
  EXPECT_FALSE(RemoveFile(Dir()));
  // A false result alone would not prove that the folder was left in place.
  // std::filesystem::remove, for one, deletes a folder when it is empty.
  EXPECT_TRUE(std::filesystem::is_directory(folder_.path()));
  EXPECT_FALSE(RemoveFile(u""));
}

}  // namespace
