// The Windows platform layer against the Windows API itself: the ANSI code
// page (932 under the Japanese locale the tests run in), files by UTF-16
// names in folders with Japanese names and blanks, the executable's path and
// the user's separators.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/Keyboard.h"
#include "platform/Process.h"
#include "platform/Regional.h"
#include "platform/TextCodec.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

// One type serves three tables. The round trips use both fields in both directions, the malformed
// table feeds bytes and expects text, and the unmappable table feeds text and expects bytes.
struct AnsiCase {
  const char* name;
  std::string bytes;
  std::u16string text;
};

// Pairs that hold both ways in code page 932, including the characters in
// which it differs from plain Shift_JIS (wave dash, minus, the NEC and IBM
// extensions, the backslash at 0x5C).
const std::vector<AnsiCase> kRoundTrips = {
    {"ascii", "hp1 0 0", u"hp1 0 0"},
    {"kanji and kana", "\x95\xAA\x8A\x84\x8B\x97\x97\xA3 \x82\xA0\x83\x41",
     u"分割距離 あア"},
    {"half-width katakana", "\xB1\xDF", u"\uFF71\uFF9F"},
    {"backslash and tilde", "\\~", u"\\~"},
    {"full-width tilde and minus", "\x81\x60\x81\x7C", u"\uFF5E\uFF0D"},
    {"circled digit, NEC row 13", "\x87\x40", u"\u2460"},
    {"small roman numeral, IBM extension", "\xFA\x40", u"\u2170"},
    {"ideographic space", "\x81\x40", u"\u3000"},
};

// A two-byte character must be consumed as a pair. The second byte of ア (83 41) is the letter A on
// its own, so a decoder that went byte by byte would leave a stray "A" in the text.
TEST(AnsiCodePage, Cp932BothWays) {
  for (const auto& c : kRoundTrips) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(platform::DecodeAnsi(c.bytes), c.text);
    EXPECT_EQ(platform::EncodeAnsi(c.text), c.bytes);
  }
}

// Only the byte that cannot be used becomes U+FFFD, and decoding resumes at the very next byte. In
// 85 40 78 the lead byte 85 is replaced, 40 is then read again as "@", and 78 follows as "x".
// Swallowing the second byte as well would lose blanks and line ends.
TEST(AnsiCodePage, MalformedBytesBecomeReplacementAndTheRestIsDecoded) {
  const std::vector<AnsiCase> cases = {
      {"lead byte cut off at the end", "a\x82", u"a\uFFFD"},
      {"lead byte before a blank", "\x82 b", u"\uFFFD b"},
      {"lead byte before a line end", "\x95\xAA\x82\r\n", u"分\uFFFD\r\n"},
      {"lead and trail with no character", "\x85\x40x", u"\uFFFD@x"},
      {"lead byte of an empty row, then a character", "\x85\x82\xA0",
       u"\uFFFDあ"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(platform::DecodeAnsi(c.bytes), c.text);
  }
}

TEST(AnsiCodePage, UnmappableCharactersBecomeQuestionMarks) {
  const std::vector<AnsiCase> cases = {
      {"accented letter, no look-alike", "a?b", u"a\u00E9b"},
      {"hangul", "?\x82\xA0", u"\uD55C\u3042"},
      {"character beyond the basic plane is one character", "x?y",
       u"x\U0001F600y"},
      {"lone surrogate", "?z", std::u16string{char16_t{0xD800}, u'z'}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(platform::EncodeAnsi(c.text), c.bytes);
  }
}

TEST(AnsiCodePage, FileWithoutMarkIsDecodedInTheAnsiCodePage) {
  // Starts as Utf8 so that the check below proves DecodeText sets it. The byte 91 cannot begin a
  // UTF-8 character, so these bytes are not valid UTF-8.
  platform::TextEncoding encoding = platform::TextEncoding::Utf8;
  EXPECT_EQ(platform::DecodeText("h#\x91\x53\x92\xB7", encoding), u"h#全長");
  EXPECT_EQ(encoding, platform::TextEncoding::Ansi);
}

/// A fresh folder whose name holds Japanese characters and a blank, like a
/// user's folder "Documents\外部 変形", removed afterwards.
class JapaneseFolder : public ::testing::Test {
 protected:
  // Makes one level only, so the folder of root_ must exist by now.
  void SetUp() override { fs::create_directory(dir_); }
  fs::path File(std::u16string name) const { return dir_ / fs::path(name); }
  static std::u16string Name(const fs::path& p) { return p.u16string(); }

  // Must stay declared before dir_, whose initializer calls root_.path(); members are initialized
  // in the order of declaration.
  test_support::TempFolder root_;
  fs::path dir_ = root_.path() / fs::path(u"外部 変形");
};

TEST_F(JapaneseFolder, WriteThenReadGivesTheSameBytes) {
  const std::u16string name = Name(File(u"JWC_TEMP.TXT"));
  // Every byte value, CR LF, a NUL and the old end-of-file mark 0x1A.
  std::string bytes = "hp1 0 0\r\n\x1A";
  // Text mode would spoil these bytes: the bare LF after byte 9 would gain a CR when written, and
  // reading would stop at 0x1A.
  for (int b = 0; b < 256; ++b) bytes.push_back(static_cast<char>(b));
  ASSERT_TRUE(platform::WriteWholeFile(name, bytes));
  // Filled beforehand to show that reading replaces the string instead of appending to it.
  std::string read = "stale";
  ASSERT_TRUE(platform::ReadWholeFile(name, read));
  EXPECT_EQ(read, bytes);

  // Rewriting truncates a longer file.
  ASSERT_TRUE(platform::WriteWholeFile(name, "lg0\r\n"));
  ASSERT_TRUE(platform::ReadWholeFile(name, read));
  EXPECT_EQ(read, "lg0\r\n");

  // An empty file is a success with no bytes, unlike a missing one, for which ReadWholeFile
  // returns false.
  ASSERT_TRUE(platform::WriteWholeFile(name, ""));
  ASSERT_TRUE(platform::ReadWholeFile(name, read));
  EXPECT_EQ(read, "");
}

TEST_F(JapaneseFolder, FilesInPieces) {
  const std::u16string name = Name(File(u"JWC_TEMP.TXT"));
  {
    platform::FileWriter out(name);
    EXPECT_TRUE(out.Write("hp1 0 0\r\n"));
    EXPECT_TRUE(out.Write("0 0 1 1\r\n"));
    EXPECT_TRUE(out.Close());
  }
  platform::FileReader in(name);
  ASSERT_TRUE(in.Ok());
  EXPECT_EQ(in.Size(), 18u);
  // The two writes give 9 + 9 = 18 bytes. A 12-byte buffer therefore gets 12, then 6, then 0 at
  // the end, and the second pass shows that Rewind starts again from the first byte.
  for (int pass = 0; pass < 2; ++pass) {
    char buffer[12];
    EXPECT_EQ(in.Read(buffer, sizeof buffer), 12);
    EXPECT_EQ(std::string(buffer, 12), "hp1 0 0\r\n0 0");
    EXPECT_EQ(in.Read(buffer, sizeof buffer), 6);
    EXPECT_EQ(in.Read(buffer, sizeof buffer), 0);
    ASSERT_TRUE(in.Rewind());
  }
  EXPECT_FALSE(platform::FileReader(Name(dir_)).Ok());
  // The parent folder does not exist and is not made. The failed opening shows up as false from
  // both Write and Close.
  platform::FileWriter nowhere(Name(dir_ / u"無い" / u"x.txt"));
  EXPECT_FALSE(nowhere.Write("x"));
  EXPECT_FALSE(nowhere.Close());
}

TEST_F(JapaneseFolder, ExistenceAndDeletion) {
  const std::u16string file = Name(File(u"分割点２.dat"));
  const std::u16string missing = Name(File(u"無い.dat"));
  const std::u16string folder = Name(dir_);
  ASSERT_TRUE(platform::WriteWholeFile(file, "50\r\n"));

  EXPECT_TRUE(platform::IsExistingFile(file));
  EXPECT_FALSE(platform::IsExistingFile(folder));
  EXPECT_FALSE(platform::IsExistingFile(missing));
  EXPECT_FALSE(platform::IsExistingFile(u""));

  // Folders are refused, so a wrong name cannot remove one.
  EXPECT_FALSE(platform::DeleteFileAt(folder));
  EXPECT_TRUE(fs::is_directory(dir_));
  EXPECT_FALSE(platform::DeleteFileAt(missing));
  EXPECT_FALSE(platform::DeleteFileAt(Name(dir_ / u"無い" / u"x.dat")));
  EXPECT_TRUE(platform::DeleteFileAt(file));
  EXPECT_FALSE(platform::IsExistingFile(file));
  EXPECT_FALSE(platform::DeleteFileAt(file));
}

TEST_F(JapaneseFolder, FailuresReportFalse) {
  std::string bytes = "stale";
  EXPECT_FALSE(platform::ReadWholeFile(Name(File(u"無い.txt")), bytes));
  // A failed read also empties the string, so old content cannot pass for the file's.
  EXPECT_EQ(bytes, "");
  bytes = "stale";
  EXPECT_FALSE(platform::ReadWholeFile(Name(dir_), bytes));
  EXPECT_EQ(bytes, "");
  EXPECT_FALSE(platform::WriteWholeFile(Name(dir_ / u"無い" / u"x.txt"), "x"));
  EXPECT_FALSE(platform::WriteWholeFile(Name(dir_), "x"));
}

TEST_F(JapaneseFolder, ReadOnlyFileIsNotDeleted) {
  // (Rewriting it fails on Windows too, but not under Wine run as root,
  // which lets root write to files without write permission.)
  const fs::path file = File(u"読取専用.txt");
  ASSERT_TRUE(platform::WriteWholeFile(Name(file), "kept"));
  // Without write permission the file is read-only to Windows, which refuses to delete it;
  // DeleteFileAt must report that and not lift the protection.
  fs::permissions(
      file,
      fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
      fs::perm_options::remove);
  EXPECT_FALSE(platform::DeleteFileAt(Name(file)));
  EXPECT_TRUE(platform::IsExistingFile(Name(file)));
}

TEST_F(JapaneseFolder, FileOpenElsewhereIsNotDeleted) {
  const fs::path file = File(u"使用中.txt");
  ASSERT_TRUE(platform::WriteWholeFile(Name(file), "in use"));
  {
    std::ifstream holder(file,
                         std::ios::binary);  // shares reading and writing only
    ASSERT_TRUE(holder.is_open());
    EXPECT_FALSE(platform::DeleteFileAt(Name(file)));
    EXPECT_TRUE(platform::IsExistingFile(Name(file)));
  }
  // Succeeds once holder is closed at the end of the block, so the open handle alone stood in the
  // way.
  EXPECT_TRUE(platform::DeleteFileAt(Name(file)));
}

TEST(Process, ExecutableFullNameIsTheRunningProgram) {
  const std::u16string name = platform::ExecutableFullName();
  EXPECT_EQ(platform::PathDelimiter(), u'\\');
  // Stops the test before substr on a name too short to hold a drive.
  ASSERT_GT(name.size(), 3u);
  EXPECT_EQ(name.substr(1, 2), u":\\") << "a full name with its drive";
  const std::u16string tail = u"\\test_platform_win32.exe";
  // Keeps the unsigned subtraction below from wrapping around.
  ASSERT_GE(name.size(), tail.size());
  EXPECT_EQ(name.substr(name.size() - tail.size()), tail);
  EXPECT_TRUE(platform::IsExistingFile(name));
}

TEST(Regional, SeparatorsOfTheUserLocale) {
  // The tests run under the Japanese locale, whose separators are "." and ",".
  const platform::NumberSeparators user = platform::UserNumberSeparators();
  EXPECT_EQ(user.decimal, u".");
  EXPECT_EQ(user.thousands, u",");

  // The override outlasts this scope, so it has to be lifted with nullopt below or later tests
  // would see it. The checks between are EXPECT, not ASSERT, so a failure there still reaches that
  // call.
  platform::OverrideNumberSeparators(
      platform::NumberSeparators{u",", u"\u00A0"});
  EXPECT_EQ(platform::UserNumberSeparators().decimal, u",");
  EXPECT_EQ(platform::UserNumberSeparators().thousands, u"\u00A0");
  platform::OverrideNumberSeparators(std::nullopt);
  EXPECT_EQ(platform::UserNumberSeparators().decimal, user.decimal);
}

TEST(Keyboard, EscapeIsReadFromTheKeyStateAndNeedsNoWatch) {
  EXPECT_FALSE(EscPressed())
      << "nobody holds the Escape key while the tests run";
  {
    platform::EscapeWatch watch;
    // Stands in for the held key until the block ends; the last check shows that nothing of it
    // remains.
    const test_support::EscPressedOverride held([] { return true; });
    EXPECT_TRUE(EscPressed());
  }
  EXPECT_FALSE(EscPressed());
}

}  // namespace
