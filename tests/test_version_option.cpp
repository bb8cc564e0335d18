// --version of the Linux programs: each prints "NAME VERSION" with the
// project's version and exits 0, reading and writing no file; divpoint keeps
// its dialog for every other argument.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "program_support.h"
#include "unit1_support.h"

namespace {

using namespace unit1_test;
namespace fs = std::filesystem;

const std::string kVersion = DIVPOINT_VERSION;  // from CMake's project()

using RunResult = program_test::ShellRun;

/// A folder holding a copy of each program and the host's JWC_TEMP.TXT.
class ProgramFolder {
 public:
  ProgramFolder() {
    for (const char* program : {"divpoint", "reemit", "runsvg", "divchain"}) {
      program_test::CopyProgram(folder_.path(), program);
    }
    WriteBytes(folder_.File(u"JWC_TEMP.TXT"), kHost);
    WriteBytes(folder_.File(u"stdin.txt"), "30\n");
  }

  /// Runs a program of the folder in it, with "30" on standard input; the
  /// arguments are given as the shell reads them.
  RunResult Run(const std::string& program, const std::string& args) const {
    return program_test::RunInFolder(folder_.path(),
                                     "./" + program + " " + args, "stdin.txt");
  }

  std::string Read(std::u16string_view name) const {
    return ReadBytes(folder_.File(name));
  }
  bool Has(std::u16string_view name) const {
    return fs::exists(fs::path(folder_.File(name)));
  }
  /// The names of the folder's files, sorted.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_.path())) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  static constexpr char kHost[] =
      "hp1 0 0\r\nlg0\r\nly0\r\nlc2\r\nlt1\r\n0 0 100 0\r\n";

 private:
  TempFolder folder_;
};

TEST(VersionOption, EveryProgramPrintsTheProjectsVersionAndTouchesNothing) {
  const struct {
    const char* program;
    const char* args;
  } cases[] = {
      {"divpoint", "--version"},
      {"divpoint", "extra --version"},  // anywhere among the arguments
      {"reemit", "--version"},
      {"reemit", "JWC_TEMP.TXT out.txt --version"},  // no output file
      {"runsvg", "--version"},
      {"divchain", "--version"},
      {"runsvg", "JWC_TEMP.TXT JWC_TEMP.TXT out.svg --version"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.program) + " " + c.args);
    ProgramFolder p;
    const std::vector<std::string> before = p.Names();
    const RunResult r = p.Run(c.program, c.args);
    EXPECT_EQ(r.exitStatus, 0);
    EXPECT_EQ(r.out, std::string(c.program) + " " + kVersion + "\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(p.Read(u"JWC_TEMP.TXT"), ProgramFolder::kHost);
    EXPECT_EQ(p.Names(), before);  // no settings file, no output file
  }
}

// The host starts divpoint with no arguments; any argument other than
// --version is not read, and the run is the same as without it.
TEST(VersionOption, OtherArgumentsKeepDivpointsDialog) {
  ProgramFolder plain;
  const RunResult expected = plain.Run("divpoint", "");
  ASSERT_EQ(expected.exitStatus, 0);
  ASSERT_NE(plain.Read(u"JWC_TEMP.TXT"), ProgramFolder::kHost);
  ASSERT_TRUE(plain.Has(u"divpoint.dat"));
  for (const char* args : {"--help", "--versio", "-v", "30 JWC_TEMP.TXT"}) {
    SCOPED_TRACE(args);
    ProgramFolder p;
    const RunResult r = p.Run("divpoint", args);
    EXPECT_EQ(r.exitStatus, 0);
    EXPECT_EQ(r.out, expected.out);
    EXPECT_EQ(p.Read(u"JWC_TEMP.TXT"), plain.Read(u"JWC_TEMP.TXT"));
    EXPECT_EQ(p.Read(u"divpoint.dat"), plain.Read(u"divpoint.dat"));
  }
}

}  // namespace
