// The reemit program as a user runs it: its arguments, exit status and the
// file it writes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/TextCodec.h"
#include "test_support.h"

#ifndef _WIN32
#include <sys/wait.h>
#endif

namespace {

namespace fs = std::filesystem;

const fs::path kFixtures = DIVPOINT_FIXTURES;
using test_support::ReadBytes;
using test_support::TempFolder;

std::string Quote(const std::string& s) {
  std::string quoted(1, '"');
  quoted.append(s).push_back('"');
  return quoted;
}

/// A file name as UTF-8 bytes, the form the arguments below take.
std::string Arg(const fs::path& p) {
  const std::u8string u8 = p.u8string();
  return std::string(u8.begin(), u8.end());
}

/// Runs reemit with the arguments (UTF-8, each quoted), standard error into
/// errFile; returns its exit status.
int RunReemit(const std::vector<std::string>& args, const fs::path& errFile) {
  std::string cmd = Quote(Arg(fs::path(DIVPOINT_BINARY_DIR) / "reemit"));
  for (const auto& a : args) cmd.append(" ").append(Quote(a));
  cmd.append(" 2>").append(Quote(Arg(errFile)));
#ifdef _WIN32
  // The wide command line carries every file name; cmd.exe drops the first
  // and the last double quote of the whole line.
  const std::u16string line = platform::DecodeUtf8(Quote(cmd));
  return _wsystem(std::wstring(line.begin(), line.end()).c_str());
#else
  const int status = std::system(cmd.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
}

TEST(ReemitProgram, UsageErrorsExitTwoWithoutWritingAFile) {
  const TempFolder dir;
  const std::string in = Arg(kFixtures / "reemit_program_in.txt");
  const std::string out = Arg(dir.path() / "out.txt");
  const auto err = dir.path() / "err.txt";
  struct Case {
    const char* name;
    std::vector<std::string> args;
  };
  const std::vector<Case> cases = {
      {"no arguments", {}},
      {"input only", {in}},
      {"three overrides", {in, out, "1", "2", "3"}},
      {"seven overrides",
       {in, out, "--polylines", "1", "2", "3", "4", "5", "6", "7"}},
      {"nine overrides",
       {in, out, "1", "2", "3", "4", "5", "6", "7", "8", "9"}},
      {"not a number", {in, out, "1", "2", "3", "4", "5", "6", "7", "x"}},
      {"not a whole number",
       {in, out, "1", "2", "3", "4", "5", "6", "7", "1.5"}},
      {"beyond 32 bits",
       {in, out, "1", "2", "3", "4", "5", "6", "7", "2147483648"}},
      {"empty number", {in, out, "1", "2", "3", "4", "5", "6", "7", ""}},
      {"unknown option", {in, out, "--bogus"}},
      {"option after the numbers",
       {in, out, "1", "2", "3", "4", "5", "6", "7", "8", "--polylines"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RunReemit(c.args, err), 2);
    EXPECT_NE(ReadBytes(err).find("usage: reemit IN OUT"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir.path() / "out.txt"));
  }
}

// The output is compared byte for byte: code page 932 like the input, CR LF
// after every line.
TEST(ReemitProgram, WritesEveryEntityBackAsExpected) {
  struct Case {
    const char* name;
    std::vector<std::string> options;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"own attributes", {}, "reemit_program_expected.txt"},
      {"curves as polylines",
       {"--polylines"},
       "reemit_program_expected_polylines.txt"},
      {"layer group 3, text colour 5",
       {"3", "16", "-1", "-1", "-1", "5", "-1", "0"},
       "reemit_program_expected_imposed.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TempFolder dir;
    const auto out = dir.path() / "out.txt";
    std::vector<std::string> args = {Arg(kFixtures / "reemit_program_in.txt"),
                                     Arg(out)};
    args.insert(args.end(), c.options.begin(), c.options.end());
    EXPECT_EQ(RunReemit(args, dir.path() / "err.txt"), 0);
    EXPECT_EQ(ReadBytes(out), ReadBytes(kFixtures / c.expected));
  }
}

// File names reach the program as UTF-8 bytes and are decoded as such.
TEST(ReemitProgram, AcceptsFileNamesOutsideAscii) {
  const TempFolder dir;
  const auto in = dir.path() / fs::path(u8"図面 入力.txt");
  const auto out = dir.path() / fs::path(u8"結果.txt");
  fs::copy_file(kFixtures / "reemit_program_in.txt", in);
  EXPECT_EQ(RunReemit({Arg(in), Arg(out)}, dir.path() / "err.txt"), 0);
  EXPECT_EQ(ReadBytes(out),
            ReadBytes(kFixtures / "reemit_program_expected.txt"));
}

// A missing input reads as an empty file: only the host's layer group and
// layer come back. An output that cannot be written exits 1.
TEST(ReemitProgram, MissingInputAndUnwritableOutput) {
  const TempFolder dir;
  const auto err = dir.path() / "err.txt";
  const auto out = dir.path() / "out.txt";
  EXPECT_EQ(RunReemit({Arg(dir.path() / "none.txt"), Arg(out)}, err), 0);
  EXPECT_EQ(ReadBytes(out), "lg0\r\nly0\r\n");

  const auto nowhere = dir.path() / "no folder" / "out.txt";
  EXPECT_EQ(
      RunReemit({Arg(kFixtures / "reemit_program_in.txt"), Arg(nowhere)}, err),
      1);
  EXPECT_FALSE(fs::exists(nowhere));
}

}  // namespace
