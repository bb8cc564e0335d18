// The OS layer: decoding and encoding of the interchange file's bytes, whole
// files by name, the stop request and the user's separators.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/Keyboard.h"
#include "platform/Process.h"
#include "platform/Regional.h"
#include "platform/TextCodec.h"
#include "test_support.h"

namespace {

using platform::TextEncoding;

constexpr char16_t kReplacement = 0xFFFD;

std::u16string Units(std::initializer_list<char16_t> units) { return units; }

struct MarkCase {
  const char* name;
  std::string bytes;
  TextEncoding encoding;
  std::u16string text;
};

// The mark itself is left out of the text. Without a mark the bytes are read as code page 932,
// even if they would be valid UTF-8. The UTF-16 rows with text hold zero bytes, so they need the s
// suffix; a plain literal would be cut at the first zero. In the LE row, 06 52 is read low byte
// first as U+5206.
TEST(DecodeText, TheMarkPicksTheEncoding) {
  using namespace std::string_literals;
  const std::vector<MarkCase> cases = {
      {"UTF-8 mark", "\xEF\xBB\xBFhp\xE5\x88\x86", TextEncoding::Utf8, u"hp分"},
      {"UTF-16 LE mark", "\xFF\xFEh\0\x06\x52"s, TextEncoding::Utf16LE, u"h分"},
      {"UTF-16 BE mark", "\xFE\xFF\0h\x52\x06"s, TextEncoding::Utf16BE, u"h分"},
      {"no mark: code page 932", "hp\x95\xAA", TextEncoding::Ansi, u"hp分"},
      {"UTF-8 mark only", "\xEF\xBB\xBF", TextEncoding::Utf8, u""},
      {"UTF-16 LE mark only", "\xFF\xFE", TextEncoding::Utf16LE, u""},
      {"empty file", "", TextEncoding::Ansi, u""},
      // EF starts no character of code page 932; BB and BF are half-width
      // katakana there.
      {"cut UTF-8 mark is code page 932", "\xEF\xBB", TextEncoding::Ansi,
       Units({kReplacement, u'ｻ'})},
      {"UTF-8 mark inside is kept", "a\xEF\xBB\xBF", TextEncoding::Ansi,
       Units({u'a', kReplacement, u'ｻ', u'ｿ'})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The variable starts with a value other than the expected one, so a DecodeText that forgot to
    // set it would fail the check below.
    TextEncoding encoding = TextEncoding::Utf16BE;
    if (c.encoding == TextEncoding::Utf16BE) encoding = TextEncoding::Ansi;
    EXPECT_EQ(platform::DecodeText(c.bytes, encoding), c.text);
    EXPECT_EQ(encoding, c.encoding);
  }
}

TEST(DecodeAnsi, Cp932JapaneseText) {
  EXPECT_EQ(platform::DecodeAnsi("\x95\xAA\x8A\x84\x93\x5F"), u"分割点");
  EXPECT_EQ(platform::DecodeAnsi("\x82\x6C\x82\x72 \x83\x53\x83\x56\x83\x62"
                                 "\x83\x4E"),
            u"ＭＳ ゴシック");
  EXPECT_EQ(platform::DecodeAnsi("\xB1\xB2"), u"ｱｲ");  // half-width katakana
  // Code page 932 proper, not plain Shift JIS: the wave is the full-width
  // tilde, and the NEC row 13 characters are there.
  EXPECT_EQ(platform::DecodeAnsi("\x81\x60\x87\x40"), u"～①");
  EXPECT_EQ(platform::DecodeAnsi("hp1 0 0\r\n"), u"hp1 0 0\r\n");
}

// A broken lead byte uses up only itself, and the byte after it is decoded afresh. That keeps line
// ends: 95 0A gives a replacement and then the line feed, so the next line does not merge into
// this one.
TEST(DecodeAnsi, BrokenLeadBytesBecomeReplacementsAndTheRestIsKept) {
  // A lead byte followed by a byte that cannot trail it.
  EXPECT_EQ(platform::DecodeAnsi("\x95 \x93\x5F"),
            Units({kReplacement, u' ', u'点'}));
  // A lead byte cut off at the end of the text.
  EXPECT_EQ(platform::DecodeAnsi("ab\x95"), Units({u'a', u'b', kReplacement}));
  // Two broken lead bytes in a row, then text.
  EXPECT_EQ(platform::DecodeAnsi("\x95\x0A\x95\x0Ax"),
            Units({kReplacement, u'\n', kReplacement, u'\n', u'x'}));
}

// Each of these five bytes is a character by itself, not the lead byte of a pair: 80 gives U+0080,
// A0 gives U+F8F0, and FD to FF give U+F8F1 to U+F8F3.
TEST(DecodeAnsi, SingleBytesOfWindowsCodePage932RoundTrip) {
  // Bytes that Windows maps to U+0080 and the private-use U+F8F0..U+F8F3:
  // both builds must read and write them alike.
  const std::string bytes("\x80\xA0\xFD\xFE\xFF", 5);
  const std::u16string text = platform::DecodeAnsi(bytes);
  EXPECT_EQ(text, Units({0x0080, 0xF8F0, 0xF8F1, 0xF8F2, 0xF8F3}));
  EXPECT_EQ(platform::EncodeAnsi(text), bytes);
}

// The second argument is true for big-endian. In the first text 61 00 gives "a" and the single 62
// left over gives the replacement. The lengths are passed because the zero bytes would otherwise
// end the literals early.
TEST(DecodeUtf16, OddFinalByteBecomesAReplacement) {
  EXPECT_EQ(platform::DecodeUtf16(std::string("a\0b", 3), false),
            Units({u'a', kReplacement}));
  EXPECT_EQ(platform::DecodeUtf16(std::string("\0a\x52", 3), true),
            Units({u'a', kReplacement}));
  EXPECT_EQ(platform::DecodeUtf16("", false), u"");
  // Surrogates pass through as code units, pairs and lone ones alike.
  EXPECT_EQ(
      platform::DecodeUtf16(std::string("\x3D\xD8\x00\xDE\x00\xDC", 6), false),
      Units({0xD83D, 0xDE00, 0xDC00}));
}

struct Utf8Case {
  const char* name;
  std::string bytes;
  std::u16string text;
};

// A cut sequence whose bytes were valid so far gives one replacement for all of them: F0 9F 98
// gives one. Where the second byte is not allowed after the first, the first is replaced alone and
// decoding resumes at the second. So E0 80 AF gives three, because E0 must be followed by A0 to
// BF, and 80 and AF are then lone continuation bytes.
TEST(DecodeUtf8, EachMalformedSequenceBecomesOneReplacement) {
  constexpr char16_t R = kReplacement;
  const std::vector<Utf8Case> cases = {
      {"cut two-byte sequence at the end", "a\xC3", Units({u'a', R})},
      {"cut three-byte sequence inside", "a\xE6\x97z", Units({u'a', R, u'z'})},
      {"lone continuation byte", "\x80z", Units({R, u'z'})},
      {"overlong slash", "\xC0\xAF", Units({R, R})},
      {"overlong three-byte", "\xE0\x80\xAF", Units({R, R, R})},
      {"encoded surrogate", "\xED\xA0\x80", Units({R, R, R})},
      {"above U+10FFFF", "\xF4\x90\x80\x80", Units({R, R, R, R})},
      {"invalid byte", "\xFFok", Units({R, u'o', u'k'})},
      {"cut four-byte sequence", "\xF0\x9F\x98", Units({R})},
      {"well-formed around", "\xE5\x88\x86\xF0\x9F\x98\x80", u"分\U0001F600"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(platform::DecodeUtf8(c.bytes), c.text);
  }
}

// The text covers UTF-8 forms of one to four bytes, and the surrogate pair must become one
// four-byte sequence, not two of three bytes. A lone surrogate is written as EF BF BD, the form of
// U+FFFD, so it does not survive a round trip.
TEST(EncodeUtf8, RoundTripWithASurrogatePair) {
  const std::u16string text = u"a\U0001F600分\u00E9\u007F";
  const std::string bytes = platform::EncodeUtf8(text);
  EXPECT_EQ(bytes, "a\xF0\x9F\x98\x80\xE5\x88\x86\xC3\xA9\x7F");
  EXPECT_EQ(platform::DecodeUtf8(bytes), text);
  // Lone surrogates have no UTF-8 form.
  EXPECT_EQ(platform::EncodeUtf8(Units({u'a', 0xD83D, u'b', 0xDC00})),
            "a\xEF\xBF\xBD"
            "b\xEF\xBF\xBD");
  EXPECT_EQ(platform::EncodeUtf8(Units({0xD83D})), "\xEF\xBF\xBD");
}

// Encoding loses such characters for good, and é becomes '?' rather than a similar "e". The
// expected bytes are split into two literals after \x46 because a hex escape would otherwise take
// in the digits 25 that follow.
TEST(EncodeAnsi, CharactersCp932LacksBecomeAQuestionMark) {
  EXPECT_EQ(platform::EncodeAnsi(u"全長：25.000mm"),
            "\x91\x53\x92\xB7\x81\x46"
            "25.000mm");
  EXPECT_EQ(platform::EncodeAnsi(u"a\u00E9分"), "a?\x95\xAA");
  // A surrogate pair is one character and one '?'.
  EXPECT_EQ(platform::EncodeAnsi(u"a\U0001F600b"), "a?b");
  // A lone surrogate, inside and at the end.
  EXPECT_EQ(platform::EncodeAnsi(Units({u'分', 0xDC00, u'x', 0xD83D})),
            "\x95\xAA?x?");
  EXPECT_EQ(platform::EncodeAnsi(u"hp1 0 0"), "hp1 0 0");
}

// Only texts that code page 932 can hold in full belong in this list, since a '?' put in by
// EncodeAnsi cannot be turned back.
TEST(EncodeAnsi, RoundTripOfTheHostsTexts) {
  for (const std::u16string text :
       {u"ＭＳ ゴシック", u"分割点２", u"ｱｲｳ ﾃｽﾄ", u"～①"}) {
    EXPECT_EQ(platform::DecodeAnsi(platform::EncodeAnsi(text)), text);
  }
}

class PlatformFiles : public test_support::TempFolderTest {};

TEST_F(PlatformFiles, WriteAndReadRoundTrip) {
  const std::u16string name = Name("分割点２.dat");
  std::string bytes;
  // As 7 and 256 share no factor, i * 7 runs through every byte value, including zero, CR and LF.
  // Any line end translation or stop at a zero byte would show up in the comparison.
  for (int i = 0; i < 200000; ++i) bytes.push_back(static_cast<char>(i * 7));
  ASSERT_TRUE(platform::WriteWholeFile(name, bytes));
  std::string back = "stale";
  ASSERT_TRUE(platform::ReadWholeFile(name, back));
  EXPECT_EQ(back, bytes);

  // Writing again truncates the longer file.
  ASSERT_TRUE(platform::WriteWholeFile(name, std::string("\0ok", 3)));
  ASSERT_TRUE(platform::ReadWholeFile(name, back));
  EXPECT_EQ(back, std::string("\0ok", 3));

  // An empty file is a success with no bytes. Only the return value tells it apart from a failed
  // read, which also leaves the text empty.
  ASSERT_TRUE(platform::WriteWholeFile(name, ""));
  ASSERT_TRUE(platform::ReadWholeFile(name, back));
  EXPECT_EQ(back, "");
}

// A failed read clears the caller's text, so old contents cannot be taken for the file's. The text
// is set to "stale" again before the second read because the first has already emptied it. Writing
// does not create missing folders.
TEST_F(PlatformFiles, FailuresAreReported) {
  std::string bytes = "stale";
  EXPECT_FALSE(platform::ReadWholeFile(Name("missing.txt"), bytes));
  EXPECT_EQ(bytes, "");
  bytes = "stale";
  EXPECT_FALSE(platform::ReadWholeFile(Dir(), bytes));
  EXPECT_EQ(bytes, "");
  EXPECT_FALSE(platform::WriteWholeFile(Name("no/such/folder.txt"), "x"));
  EXPECT_FALSE(platform::WriteWholeFile(Dir(), "x"));
}

TEST_F(PlatformFiles, FilesInPieces) {
  const std::u16string name = Name("JWC_TEMP.TXT");
  {
    platform::FileWriter out(name);
    for (const char* piece : {"hp1 0 0\r\n", "", "0 0 1 1", "\r\n"}) {
      EXPECT_TRUE(out.Write(piece));
    }
    EXPECT_TRUE(out.Close());
  }
  const std::string bytes = "hp1 0 0\r\n0 0 1 1\r\n";
  platform::FileReader in(name);
  ASSERT_TRUE(in.Ok());
  EXPECT_EQ(in.Size(), bytes.size());
  // Each read fills the buffer until the file ends; then 0. Rewind starts
  // again.
  for (int pass = 0; pass < 2; ++pass) {
    char buffer[8];
    std::string read;
    // The file has 18 bytes, so the reads give 8, 8, 2 and then 0. A negative result would end the
    // loop too, and the comparison after it would then find bytes missing.
    for (std::int64_t got = 0; (got = in.Read(buffer, sizeof buffer)) > 0;) {
      EXPECT_EQ(got, std::min<std::int64_t>(8, bytes.size() - read.size()));
      read.append(buffer, static_cast<std::size_t>(got));
    }
    EXPECT_EQ(read, bytes);
    ASSERT_TRUE(in.Rewind());
  }

  // Missing files and folders do not open; a writer that could not create
  // its file fails every piece and its close.
  EXPECT_FALSE(platform::FileReader(Name("missing.txt")).Ok());
  EXPECT_FALSE(platform::FileReader(Dir()).Ok());
  platform::FileWriter nowhere(Name("no/such/folder.txt"));
  EXPECT_FALSE(nowhere.Write("x"));
  EXPECT_FALSE(nowhere.Close());
}

// The answer depends on what a link leads to: a link to the file counts, while a link to a folder
// or to a name that was not created does not.
TEST_F(PlatformFiles, IsExistingFileFollowsLinksAndRefusesFolders) {
  const std::u16string file = Name("JWC_TEMP.TXT");
  EXPECT_FALSE(platform::IsExistingFile(file));
  ASSERT_TRUE(platform::WriteWholeFile(file, "hq\r\n"));
  EXPECT_TRUE(platform::IsExistingFile(file));
  EXPECT_FALSE(platform::IsExistingFile(Dir()));

  std::filesystem::create_symlink(folder_.path() / "JWC_TEMP.TXT",
                                  folder_.path() / "link");
  std::filesystem::create_symlink(folder_.path() / "gone",
                                  folder_.path() / "dangling");
  std::filesystem::create_directory_symlink(folder_.path(),
                                            folder_.path() / "folderlink");
  EXPECT_TRUE(platform::IsExistingFile(Name("link")));
  EXPECT_FALSE(platform::IsExistingFile(Name("dangling")));
  EXPECT_FALSE(platform::IsExistingFile(Name("folderlink")));
}

TEST_F(PlatformFiles, DeleteFileAtRemovesFilesOnly) {
  const std::u16string file = Name("JWC_TEMP.TXT");
  ASSERT_TRUE(platform::WriteWholeFile(file, "x"));
  EXPECT_TRUE(platform::DeleteFileAt(file));
  EXPECT_FALSE(platform::IsExistingFile(file));
  EXPECT_FALSE(platform::DeleteFileAt(file));  // missing
  EXPECT_FALSE(platform::DeleteFileAt(Name("no/such/file.txt")));
  EXPECT_FALSE(platform::DeleteFileAt(Dir()));
  EXPECT_TRUE(std::filesystem::is_directory(folder_.path()));
}

// The override holds for the whole process, so it is taken off again with an empty function before
// the real signal is tried; otherwise it could hide the interrupt or leak into later tests.
TEST(PlatformEscape, OverrideAndInterrupt) {
  EXPECT_FALSE(EscPressed());
  platform::OverrideEscPressed([] { return true; });
  EXPECT_TRUE(EscPressed());
  platform::OverrideEscPressed([] { return false; });
  EXPECT_FALSE(EscPressed());
  platform::OverrideEscPressed({});
  EXPECT_FALSE(EscPressed());

  struct sigaction before {};
  // A null new action makes sigaction report the current one without changing it.
  ASSERT_EQ(::sigaction(SIGINT, nullptr, &before), 0);
  {
    platform::EscapeWatch watch;
    EXPECT_FALSE(EscPressed());
    {
      platform::EscapeWatch nested;  // shares the one handler
    }
    // If the end of the nested watch had put the old handler back, the default action for SIGINT
    // would end the test program here. raise returns only after the handler has run, so the
    // request can be read at once.
    ASSERT_EQ(::raise(SIGINT), 0);  // still caught after the nested watch
    EXPECT_TRUE(EscPressed());
  }
  // The request ends with the watch, and Ctrl-C is handled as before.
  EXPECT_FALSE(EscPressed());
  struct sigaction after {};
  ASSERT_EQ(::sigaction(SIGINT, nullptr, &after), 0);
  EXPECT_EQ(after.sa_handler, before.sa_handler);
  {
    platform::EscapeWatch fresh;
    EXPECT_FALSE(EscPressed());  // an earlier interrupt does not linger
  }
}

// The user's separators differ between machines, so they are read first and compared with what
// comes back once nullopt takes the override off. Only the decimal separator must be non-empty.
TEST(PlatformRegional, OverrideAndBack) {
  const platform::NumberSeparators user = platform::UserNumberSeparators();
  EXPECT_FALSE(user.decimal.empty());
  platform::OverrideNumberSeparators(platform::NumberSeparators{u",", u"."});
  EXPECT_EQ(platform::UserNumberSeparators().decimal, u",");
  EXPECT_EQ(platform::UserNumberSeparators().thousands, u".");
  platform::OverrideNumberSeparators(std::nullopt);
  EXPECT_EQ(platform::UserNumberSeparators().decimal, user.decimal);
  EXPECT_EQ(platform::UserNumberSeparators().thousands, user.thousands);
}

// The test relies on the program being built under the name test_platform; renaming it means
// changing leaf. The size is asserted first because the unsigned subtraction below would wrap
// around for a shorter name.
TEST(PlatformProcess, ExecutableFullName) {
  const std::u16string name = platform::ExecutableFullName();
  ASSERT_FALSE(name.empty());
  EXPECT_EQ(name.front(), platform::PathDelimiter());
  const std::u16string leaf = u"/test_platform";
  ASSERT_GE(name.size(), leaf.size());
  EXPECT_EQ(name.substr(name.size() - leaf.size()), leaf);
}

}  // namespace
