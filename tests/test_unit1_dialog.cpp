// The division dialog: where it finds its files, its settings file, the
// distance check of OK, and what each way of closing leaves behind.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/divpoint/Unit1.h"
#include "platform/Process.h"
#include "unit1_support.h"

namespace {

using namespace unit1_test;

// Drives the division dialog through a fake window and checks the settings file, the host file and
// the status texts it leaves. A typical test writes its input files, builds the form, calls
// FormShow, changes the window's text or position and then presses a button. FormShow has to come
// first, as it fills the window from the settings or the defaults. Button1Click is OK, which
// closes only when the division succeeds; Button2Click is Cancel. Closing writes the settings
// back.
const std::string kMark = "\xEF\xBB\xBF";

/// A host file whose point 1 lies on no end: every OK fails.
const std::vector<std::string> kUnmatchedHost = {"hp1 0 1", "lg0", "ly0", "lc2",
                                                 "0 0 100 0"};
/// A host file that a valid OK divides.
const std::vector<std::string> kLineHost = {"hp1 0 0", "0 0 100 0"};

// GoogleTest builds a new fixture for each test, so each one starts in its own folder with no
// settings left by another.
class DialogTest : public ::testing::Test {
 protected:
  std::u16string Exe() const { return folder_.File(u"divpoint"); }
  std::u16string DatFile() const { return folder_.File(u"divpoint.dat"); }
  std::u16string TempFile() const { return folder_.File(u"JWC_TEMP.TXT"); }

  TempFolder folder_;
  FakeWindow window_;
};

// Only the last extension is replaced, so p.tar.gz gives p.tar.dat. A dot in the folder name does
// not count: a.b with prog gives prog.dat.
TEST_F(DialogTest, FilesLieBesideTheProgram) {
  const std::u16string sep(1, platform::PathDelimiter());
  const struct {
    std::u16string exe, appPath, datFile;
  } cases[] = {
      {u"dir" + sep + u"prog.exe", u"dir" + sep, u"dir" + sep + u"prog.dat"},
      {u"dir" + sep + u"divpoint", u"dir" + sep,
       u"dir" + sep + u"divpoint.dat"},
      {u"a.b" + sep + u"prog", u"a.b" + sep, u"a.b" + sep + u"prog.dat"},
      {u"x" + sep + u"p.tar.gz", u"x" + sep, u"x" + sep + u"p.tar.dat"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::EncodeUtf8(c.exe));
    FakeWindow window;
    TForm1 form(window, c.exe);
    form.FormShow();
    EXPECT_EQ(form.AppPath, c.appPath);
    EXPECT_EQ(form.DatFile, c.datFile);
  }
}

TEST_F(DialogTest, FirstStartUsesDefaultsAndWritesThem) {
  TForm1 form(window_, Exe());
  form.FormShow();
  EXPECT_EQ(window_.left, 50);
  EXPECT_EQ(window_.top, 50);
  EXPECT_EQ(window_.edit, u"10");
  form.Button2Click();
  EXPECT_EQ(window_.closedCount, 1);
  // The file starts with the UTF-8 byte order mark, followed by left, top and the distance text,
  // each ended by CR LF.
  EXPECT_EQ(ReadBytes(DatFile()), kMark + "50\r\n50\r\n10\r\n");
  EXPECT_FALSE(std::filesystem::exists(folder_.path() / "JWC_TEMP.TXT"));
}

// The position is taken from the window at closing, and the text is saved as typed, full-width
// digits and unit included, not as a parsed number.
TEST_F(DialogTest, MovedDialogAndTypedTextAreKept) {
  TForm1 form(window_, Exe());
  form.FormShow();
  window_.left = -120;
  window_.top = 7;
  window_.edit = u"２５ mm";
  form.Button2Click();
  EXPECT_EQ(
      ReadBytes(DatFile()),
      kMark + "-120\r\n7\r\n" + platform::EncodeUtf8(u"２５ mm") + "\r\n");
}

// The settings are told apart by line number, so breaks are dropped from the text: 2 and 5 on
// separate lines are saved as 25.
TEST_F(DialogTest, ALineBreakInTheDistanceDoesNotShiftTheSettings) {
  TForm1 form(window_, Exe());
  form.FormShow();
  window_.edit = u"2\r\n5\n";
  form.Button2Click();
  EXPECT_EQ(ReadBytes(DatFile()), kMark + "50\r\n50\r\n25\r\n");
}

// A missing line keeps its default, so a file with only 120 leaves top at 50. A line that is there
// but is no number gives 0 instead. A lone CR or LF also ends a line, and lines after the third
// are ignored.
TEST_F(DialogTest, SettingsFileIsRead) {
  const struct {
    const char* name;
    std::string bytes;
    std::int32_t left, top;
    std::u16string edit;
  } cases[] = {
      {"one_line", "120", 120, 50, u"10"},
      {"not_numbers", kMark + "-5\r\nx\r\nabc\r\nignored\r\n", -5, 0, u"abc"},
      {"lone_cr_and_lf", "1\r2\n3", 1, 2, u"3"},
      {"utf16_with_mark",
       std::string("\xFF\xFE"
                   "7\0\r\0\n\0"
                   "8\0\r\0\n\0"
                   "\x11\xFF\x12\xFF",
                   18),
       7, 8, u"１２"},
      {"ansi_without_mark", "3\r\n4\r\n" + platform::EncodeAnsi(u"分割"), 3, 4,
       u"分割"},
      {"empty", "", 50, 50, u"10"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Written before the form is shown, replacing the file of the previous case.
    WriteBytes(DatFile(), c.bytes);
    FakeWindow window;
    TForm1 form(window, Exe());
    form.FormShow();
    EXPECT_EQ(window.left, c.left);
    EXPECT_EQ(window.top, c.top);
    EXPECT_EQ(window.edit, c.edit);
  }
}

// The limit itself is refused: 0.00000001 does nothing, just like text that is no number.
TEST_F(DialogTest, OkIgnoresDistancesNotAboveTheMinimum) {
  WriteBytes(TempFile(), HostFile(kLineHost));
  for (const char16_t* distance :
       {u"abc", u"0.000000009", u"0.00000001", u"0", u"-5", u""}) {
    SCOPED_TRACE(platform::EncodeUtf8(distance));
    FakeWindow window;
    TForm1 form(window, Exe());
    form.FormShow();
    window.edit = distance;
    // Drops what was shown so far, so that only statuses from the click are counted.
    window.statuses.clear();
    form.Button1Click();
    EXPECT_TRUE(window.statuses.empty());
    EXPECT_EQ(window.closedCount, 0);
    EXPECT_EQ(form.pn, 0);
  }
}

// 0.0000001 is ten times the refused limit. The search gets as far as the start point and fails
// there, because point 1 lies on no end, and the dialog stays open.
TEST_F(DialogTest, SmallestDistanceAboveTheMinimumSearches) {
  WriteBytes(TempFile(), HostFile(kUnmatchedHost));
  TForm1 form(window_, Exe());
  form.FormShow();
  window_.edit = u"0.0000001";
  form.Button1Click();
  EXPECT_EQ(window_.closedCount, 0);
  const std::vector<std::u16string> expected = {
      u"", u"端点を検索中です", u"分割開始点を検索中です",
      u"分割開始点が検索出来ませんでした"};
  EXPECT_EQ(window_.statuses, expected);
}

TEST_F(DialogTest, SuccessfulOkShowsEachStepAndCloses) {
  WriteBytes(TempFile(), HostFile(kLineHost));
  TForm1 form(window_, Exe());
  form.FormShow();
  window_.edit = u"30";
  form.Button1Click();
  EXPECT_EQ(window_.closedCount, 1);
  EXPECT_TRUE(form.OKflag);
  // Closing has released the drawing data and emptied the table, so neither may be used after a
  // successful OK.
  EXPECT_EQ(form.JG, nullptr);
  EXPECT_EQ(form.pn, 0);
  const std::vector<std::u16string> expected = {
      u"", u"端点を検索中です", u"分割開始点を検索中です",
      u"連続線検索＆作図中です[ESC:中断]"};
  EXPECT_EQ(window_.statuses, expected);
  EXPECT_EQ(ReadBytes(DatFile()), kMark + "50\r\n50\r\n30\r\n");
}

// OK ignores the text abc and leaves the dialog open; the close box then saves that text unchanged
// and does not touch the host file.
TEST_F(DialogTest, TextThatIsNoDistanceIsWrittenBack) {
  WriteBytes(DatFile(), kMark + "10\r\n20\r\nabc\r\n");
  WriteBytes(TempFile(), HostFile(kLineHost));
  const std::string host = ReadBytes(TempFile());
  TForm1 form(window_, Exe());
  form.FormShow();
  EXPECT_EQ(window_.edit, u"abc");
  form.Button1Click();
  EXPECT_EQ(window_.closedCount, 0);
  form.Close();  // the close box
  EXPECT_EQ(ReadBytes(DatFile()), kMark + "10\r\n20\r\nabc\r\n");
  EXPECT_EQ(ReadBytes(TempFile()), host);
}

// A failed OK must leave the form fit for another try and must not write to the host file, which
// is compared byte for byte with the copy taken here.
TEST_F(DialogTest, CancelAfterFailedOkLeavesTheHostFile) {
  WriteBytes(TempFile(), HostFile(kUnmatchedHost));
  const std::string host = ReadBytes(TempFile());
  TForm1 form(window_, Exe());
  form.FormShow();
  form.Button1Click();
  form.Button1Click();  // again: the search is repeated and fails again
  EXPECT_EQ(window_.statuses.back(), u"分割開始点が検索出来ませんでした");
  form.Button2Click();
  EXPECT_EQ(window_.closedCount, 1);
  EXPECT_EQ(ReadBytes(TempFile()), host);
  EXPECT_EQ(ReadBytes(DatFile()), kMark + "50\r\n50\r\n10\r\n");
}

// Once closed, later clicks and Close calls have no effect, so the count stays at 1.
TEST_F(DialogTest, DialogClosesOnce) {
  TForm1 form(window_, Exe());
  form.FormShow();
  form.Button2Click();
  form.Close();
  form.Button1Click();
  form.Button2Click();
  EXPECT_EQ(window_.closedCount, 1);
  EXPECT_EQ(form.JG, nullptr);
}

TEST_F(DialogTest, UnwritableSettingsFileIsLeftAlone) {
  // A folder stands where the settings file would go: it can be neither
  // read, written nor deleted.
  std::filesystem::create_directory(folder_.path() / "divpoint.dat");
  WriteBytes(TempFile(), HostFile(kLineHost));
  TForm1 form(window_, Exe());
  form.FormShow();
  // The settings cannot be read, so the default distance is shown.
  EXPECT_EQ(window_.edit, u"10");
  window_.edit = u"30";
  // Failing to save the settings must not stop the division or keep the dialog open.
  form.Button1Click();
  EXPECT_EQ(window_.closedCount, 1);
  EXPECT_TRUE(std::filesystem::is_directory(folder_.path() / "divpoint.dat"));
  // The division itself was written.
  EXPECT_EQ(OutputLines(ReadBytes(TempFile())).size(), 9u);
}

}  // namespace
