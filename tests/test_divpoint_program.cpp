// The Linux program as the host runs it: copied into a folder beside
// JWC_TEMP.TXT, started with no arguments, the distance on standard input.
#include <gtest/gtest.h>

#include "program_support.h"
#include "unit1_support.h"

namespace {

using namespace unit1_test;

// Starts the real program in a folder of its own for each case and checks everything it leaves
// behind: exit status, console text, the settings file and the host's file. A test writes its
// input files first, runs the program through RunWith or ProgramFolder::Run, and only then reads
// the files back. Console text is expected to begin with kTitle, and a settings file written by
// the program with kMark, the UTF-8 byte order mark.
const std::string kMark = "\xEF\xBB\xBF";
const std::string kTitle = "Zelk - 分割点２\n";

using program_test::ProgramFolder;
using program_test::ProgramRun;

/// Runs the program with input on standard input; nullptr: closed input.
ProgramRun RunWith(const ProgramFolder& p, const char* input) {
  // A null pointer is passed on as an empty string, so nullptr and "" give the same run.
  const ProgramRun r = p.Run(input != nullptr ? input : "");
  // EXPECT, not ASSERT: the fatal form returns without a value and does not compile in a function
  // that returns one.
  EXPECT_TRUE(r.exited) << program_test::Describe(r);
  return r;
}

TEST(DivpointProgram, DividesTheHostsLineByteForByte) {
  ProgramFolder p;
  // The line is 100 long and is divided from 0 0 in steps of 30, so points fall at 30, 60 and 90;
  // the next, 120, would lie beyond the end.
  WriteBytes(p.TempFile(),
             "hp1 0 0\r\nlg0\r\nly0\r\nlc2\r\nlt1\r\n0 0 100 0\r\n");
  const ProgramRun r = RunWith(p, "30\n");
  EXPECT_EQ(r.exitStatus, 0);
  EXPECT_EQ(ReadBytes(p.TempFile()),
            "lg0\r\nly0\r\nlc2\r\npn2\r\nlt1\r\npt 30 0\r\npt 60 0\r\n"
            "pt 90 0\r\nh#" +
                platform::EncodeAnsi(u"全長：100.000mm") + "\r\n");
  EXPECT_EQ(r.out, kTitle +
                       "分割距離 [10] mm: 30\n"
                       "端点を検索中です\n"
                       "分割開始点を検索中です\n"
                       "連続線検索＆作図中です[ESC:中断]\n");
  // With no settings file the third value starts as 10, the number in the prompt; the 30 entered
  // replaces it.
  EXPECT_EQ(ReadBytes(p.DatFile()), kMark + "50\r\n50\r\n30\r\n");
}

TEST(DivpointProgram, ChainsAreDividedAlongThePath) {
  for (const WalkCase& c : WalkCases()) {
    SCOPED_TRACE(c.name);
    ProgramFolder p;
    WriteBytes(p.TempFile(), HostFileOf(c));
    // The temporary string behind c_str() lives until the end of the full expression, so the
    // pointer stays valid during the run.
    EXPECT_EQ(RunWith(p, (c.distance + "\n").c_str()).exitStatus, 0);
    ExpectSameOutput(OutputLines(ReadBytes(p.TempFile())), ExpectedOutput(c));
  }
}

TEST(DivpointProgram, SettingsFileAndCancel) {
  // The point 0 1 lies off the line from 0 0 to 100 0, so no start of division is found and the
  // host's file must stay as it was.
  const std::string unmatched =
      HostFile({"hp1 0 1", "lg0", "ly0", "lc2", "lt1", "0 0 100 0"});
  const struct {
    const char* name;
    std::string datBefore;  ///< empty: no settings file
    std::string host;       ///< empty: no interchange file
    const char* input;      ///< nullptr: closed input
    std::string out;
    std::string datAfter;
  } cases[] = {
      {"first_start_escape", "", "", "\x1B\n", kTitle + "分割距離 [10] mm: \n",
       kMark + "50\r\n50\r\n10\r\n"},
      {"one_line_settings_closed_input", "120", "", nullptr,
       kTitle + "分割距離 [10] mm: \n", kMark + "120\r\n50\r\n10\r\n"},
      {"text_that_is_no_distance", kMark + "1\r\n2\r\nabc\r\n", unmatched, "\n",
       kTitle + "分割距離 [abc] mm: \n分割距離 [abc] mm: \n",
       kMark + "1\r\n2\r\nabc\r\n"},
      {"cancel_after_failed_ok", "", unmatched, "30\r\n\x1B\n",
       kTitle +
           "分割距離 [10] mm: 30\n端点を検索中です\n分割開始点を検索中です\n"
           "分割開始点が検索出来ませんでした\n分割距離 [30] mm: \n",
       kMark + "50\r\n50\r\n30\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramFolder p;
    if (!c.datBefore.empty()) WriteBytes(p.DatFile(), c.datBefore);
    if (!c.host.empty()) WriteBytes(p.TempFile(), c.host);
    const ProgramRun r = RunWith(p, c.input);
    EXPECT_EQ(r.exitStatus, 0);
    EXPECT_EQ(r.out, c.out);
    // Settings are written on Cancel too: a lone "120" comes back with the mark and with 50 and 10
    // for the lines it lacked.
    EXPECT_EQ(ReadBytes(p.DatFile()), c.datAfter);
    // A run without an interchange file must not create one.
    if (c.host.empty()) {
      EXPECT_FALSE(platform::IsExistingFile(p.TempFile().u16string()));
    } else {
      EXPECT_EQ(ReadBytes(p.TempFile()), c.host);  // byte for byte
    }
  }
}

TEST(DivpointProgram, CtrlCAtThePromptIsCancel) {
  const std::string host = HostFile({"hp1 0 0", "0 0 100 0"});
  const struct {
    const char* name;
    std::string datBefore;  ///< empty: no settings file
    std::string prompt;
    std::string datAfter;
  } cases[] = {
      {"first_start", "", "分割距離 [10] mm: ", kMark + "50\r\n50\r\n10\r\n"},
      {"stored_settings", kMark + "-7\r\n20\r\n2.5\r\n",
       "分割距離 [2.5] mm: ", kMark + "-7\r\n20\r\n2.5\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramFolder p;
    WriteBytes(p.TempFile(), host);
    if (!c.datBefore.empty()) WriteBytes(p.DatFile(), c.datBefore);
    ProgramFolder::RunOptions options;
    options.interruptAtPrompt = true;
    options.limit = std::chrono::seconds(30);
    const ProgramRun r = p.Run(options);
    // Fatal, because the status and files of a run that did not end by itself say nothing.
    ASSERT_TRUE(r.exited) << program_test::Describe(r);
    EXPECT_EQ(r.exitStatus, 0);  // as for Cancel
    EXPECT_EQ(r.out, kTitle + c.prompt + "\n");
    EXPECT_EQ(ReadBytes(p.DatFile()), c.datAfter);
    EXPECT_EQ(ReadBytes(p.TempFile()), host);  // byte for byte
  }
}

}  // namespace
