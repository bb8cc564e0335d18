// The reemit program as a user runs it: its arguments, exit status and the
// file it writes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/TextCodec.h"

#ifndef _WIN32
#include <sys/wait.h>
#endif

namespace {

namespace fs = std::filesystem;

const fs::path kFixtures = DIVPOINT_FIXTURES;

/// A folder of its own for one test, removed afterwards.
class TempDir {
 public:
  TempDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    path_ = fs::temp_directory_path() /
            (std::string("divpoint_reemit_program_") + info->name() + "_" +
             std::to_string(std::random_device{}()));
    fs::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

std::string Bytes(const fs::path& p) {
  std::string bytes;
  platform::ReadWholeFile(platform::DecodeUtf8(p.string()), bytes);
  return bytes;
}

std::string Quote(const std::string& s) { return "\"" + s + "\""; }

/// Runs reemit with the arguments (each quoted), standard error into errFile;
/// returns its exit status.
int RunReemit(const std::vector<std::string>& args, const fs::path& errFile) {
  std::string cmd = Quote(DIVPOINT_BINARY_DIR "/reemit");
  for (const auto& a : args) cmd += " " + Quote(a);
  cmd += " 2>" + Quote(errFile.string());
  const int status = std::system(cmd.c_str());
#ifdef _WIN32
  return status;
#else
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
}

TEST(ReemitProgram, UsageErrorsExitTwoWithoutWritingAFile) {
  TempDir dir;
  const std::string in = (kFixtures / "reemit_program_in.txt").string();
  const std::string out = (dir.Path() / "out.txt").string();
  const auto err = dir.Path() / "err.txt";
  struct Case {
    const char* name;
    std::vector<std::string> args;
  };
  const std::vector<Case> cases = {
      {"no arguments", {}},
      {"input only", {in}},
      {"three overrides", {in, out, "1", "2", "3"}},
      {"seven overrides", {in, out, "--polylines", "1", "2", "3", "4", "5", "6",
                           "7"}},
      {"nine overrides", {in, out, "1", "2", "3", "4", "5", "6", "7", "8",
                          "9"}},
      {"not a number", {in, out, "1", "2", "3", "4", "5", "6", "7", "x"}},
      {"not a whole number", {in, out, "1", "2", "3", "4", "5", "6", "7",
                              "1.5"}},
      {"beyond 32 bits", {in, out, "1", "2", "3", "4", "5", "6", "7",
                          "2147483648"}},
      {"empty number", {in, out, "1", "2", "3", "4", "5", "6", "7", ""}},
      {"unknown option", {in, out, "--bogus"}},
      {"option after the numbers", {in, out, "1", "2", "3", "4", "5", "6",
                                    "7", "8", "--polylines"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RunReemit(c.args, err), 2);
    EXPECT_NE(Bytes(err).find("usage: reemit IN OUT"), std::string::npos);
    EXPECT_FALSE(fs::exists(out));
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
      {"curves as polylines", {"--polylines"},
       "reemit_program_expected_polylines.txt"},
      {"layer group 3, text colour 5",
       {"3", "16", "-1", "-1", "-1", "5", "-1", "0"},
       "reemit_program_expected_imposed.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const auto out = dir.Path() / "out.txt";
    std::vector<std::string> args = {
        (kFixtures / "reemit_program_in.txt").string(), out.string()};
    args.insert(args.end(), c.options.begin(), c.options.end());
    EXPECT_EQ(RunReemit(args, dir.Path() / "err.txt"), 0);
    EXPECT_EQ(Bytes(out), Bytes(kFixtures / c.expected));
  }
}

// File names reach the program as UTF-8 bytes and are decoded as such.
TEST(ReemitProgram, AcceptsFileNamesOutsideAscii) {
  TempDir dir;
  const auto in = dir.Path() / fs::path(u8"図面 入力.txt");
  const auto out = dir.Path() / fs::path(u8"結果.txt");
  fs::copy_file(kFixtures / "reemit_program_in.txt", in);
  EXPECT_EQ(RunReemit({in.string(), out.string()}, dir.Path() / "err.txt"), 0);
  EXPECT_EQ(Bytes(out), Bytes(kFixtures / "reemit_program_expected.txt"));
}

// A missing input reads as an empty file: only the host's layer group and
// layer come back. An output that cannot be written exits 1.
TEST(ReemitProgram, MissingInputAndUnwritableOutput) {
  TempDir dir;
  const auto err = dir.Path() / "err.txt";
  const auto out = dir.Path() / "out.txt";
  EXPECT_EQ(RunReemit({(dir.Path() / "none.txt").string(), out.string()}, err),
            0);
  EXPECT_EQ(Bytes(out), "lg0\r\nly0\r\n");

  const auto nowhere = dir.Path() / "no folder" / "out.txt";
  EXPECT_EQ(RunReemit({(kFixtures / "reemit_program_in.txt").string(),
                       nowhere.string()},
                      err),
            1);
  EXPECT_FALSE(fs::exists(nowhere));
}

}  // namespace
