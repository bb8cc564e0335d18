// divchain and the files it writes, as a user with hostile options and
// unwritable places meets them: the point list's file and the host's file are
// replaced whole or left exactly as they were, a target that may not be
// written is refused before anything is written, and no file the run did not
// make is ever removed. Every case runs in its own folder; permission cases
// run as "nobody" when the tests run as root (root ignores permission bits)
// and are skipped when that is impossible; a write cut short is a file-size
// limit on the program.
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "nobody_support.h"
#include "program_support.h"

namespace {

namespace fs = std::filesystem;
using nobody_support::CanBecomeNobody;
using nobody_support::kNobody;
using nobody_support::kNogroup;
using program_test::ProgramFolder;
using test_support::ReadBytes;
using test_support::WriteBytes;

/// A 100 mm line from indicated point 1.
const std::string kHost =
    "hp1 0 0\r\nlg0\r\nly0\r\nlc2\r\nlt1\r\n0 0 100 0\r\n";
const std::string kOldList = "an earlier list\r\n";

/// What a file is after the run.
enum class Left {
  kUnchanged,  ///< the bytes (or the folder, the pipe) it was
  kWritten,    ///< this run's output
  kAbsent,     ///< no file of that name
};

struct FileCase {
  const char* name;
  bool needsPermissionBits;
  std::string args;
  std::function<void(const fs::path&)> before;  ///< sets the folder up
  rlim_t sizeLimit;  ///< a file-size limit on the program; 0 for none
  int exitStatus;
  std::string message;  ///< the line on standard error, after "divchain: "
  Left host;
  const char* list;  ///< the point list's name in the folder, or nullptr
  Left listLeft;
};

void ReadOnly(const fs::path& p) {
  fs::permissions(p, fs::perms::owner_read | fs::perms::group_read |
                         fs::perms::others_read);
}

std::vector<FileCase> Cases() {
  auto oldList = [](const char* name) {
    return [name](const fs::path& d) { WriteBytes(d / name, kOldList); };
  };
  return {
      {"list_is_the_program", false, "--count 4 --csv divchain", nullptr, 0, 1,
       "CSVファイルにプログラム、JWC_TEMP.TXT、設定ファイルは指定できません",
       Left::kUnchanged, "divchain", Left::kUnchanged},
      {"list_is_a_link_to_the_hosts_file", false, "--count 4 --csv link.csv",
       [](const fs::path& d) {
         fs::create_symlink("JWC_TEMP.TXT", d / "link.csv");
       },
       0, 1,
       "CSVファイルにプログラム、JWC_TEMP.TXT、設定ファイルは指定できません",
       Left::kUnchanged, "link.csv", Left::kUnchanged},
      {"list_is_the_settings_file", false, "--count 4 --csv ./divchain.dat",
       nullptr, 0, 1,
       "CSVファイルにプログラム、JWC_TEMP.TXT、設定ファイルは指定できません",
       Left::kUnchanged, nullptr, Left::kAbsent},
      {"list_is_a_folder", false, "--count 4 --csv out.csv",
       [](const fs::path& d) { fs::create_directory(d / "out.csv"); }, 0, 1,
       "CSVファイルにフォルダや装置は指定できません", Left::kUnchanged,
       "out.csv", Left::kUnchanged},
      {"list_is_a_pipe", false, "--count 4 --csv out.csv",
       [](const fs::path& d) {
         ASSERT_EQ(::mkfifo((d / "out.csv").c_str(), 0644), 0);
       },
       0, 1, "CSVファイルにフォルダや装置は指定できません", Left::kUnchanged,
       "out.csv", Left::kUnchanged},
      {"list_read_only", true, "--count 4 --csv out.csv",
       [](const fs::path& d) {
         WriteBytes(d / "out.csv", kOldList);
         ReadOnly(d / "out.csv");
       },
       0, 1, "CSVファイルは書き込みが許されていません", Left::kUnchanged,
       "out.csv", Left::kUnchanged},
      {"list_in_a_locked_folder", true, "--count 4 --csv locked/out.csv",
       [](const fs::path& d) {
         fs::create_directory(d / "locked");
         WriteBytes(d / "locked" / "out.csv", kOldList);
         fs::permissions(d / "locked",
                         fs::perms::owner_read | fs::perms::owner_exec |
                             fs::perms::others_read | fs::perms::others_exec);
       },
       0, 1, "CSVファイルのフォルダにファイルを作れません", Left::kUnchanged,
       "locked/out.csv", Left::kUnchanged},
      {"hosts_file_read_only", true, "--count 4 --csv out.csv",
       [&](const fs::path& d) {
         oldList("out.csv")(d);
         ReadOnly(d / "JWC_TEMP.TXT");
       },
       0, 1, "JWC_TEMP.TXTは書き込みが許されていません", Left::kUnchanged,
       "out.csv", Left::kUnchanged},
      // The disk fills up part-way through the host's file: it stays as it
      // was, and so does the earlier list at the point list's path.
      {"hosts_file_cut_short", false, "--distance 0.5 --csv out.csv",
       oldList("out.csv"), 1024, 1, "JWC_TEMP.TXTに書き込めませんでした",
       Left::kUnchanged, "out.csv", Left::kUnchanged},
      // Or while the output is still being produced, its first pieces
      // written (a hundred thousand points, no list to fail first).
      {"hosts_file_cut_short_while_produced", false, "--distance 0.001",
       nullptr, 64 * 1024, 1, "JWC_TEMP.TXTに書き込めませんでした",
       Left::kUnchanged, nullptr, Left::kAbsent},
      // The list fails once the host's file is complete (a list larger than
      // the file-size limit, the host's file within it): neither changes,
      // and the program itself turns the limit into a write error.
      {"list_cut_short_after_the_hosts_file", false,
       "--distance 0.5 --csv out.csv", oldList("out.csv"), 3000, 1,
       "CSVファイルに書き込めませんでした", Left::kUnchanged, "out.csv",
       Left::kUnchanged},
      // A list that may only be appended to, found before anything is
      // written.
      {"list_append_only", false, "--count 4 --csv out.csv",
       [&](const fs::path& d) {
         oldList("out.csv")(d);
         if (std::system(
                 ("chattr +a '" + (d / "out.csv").string() + "' 2>/dev/null")
                     .c_str()) != 0) {
           GTEST_SKIP() << "no append-only attribute here";
         }
       },
       0, 1, "CSVファイルは書き込みが許されていません", Left::kUnchanged,
       "out.csv", Left::kUnchanged},
      // Another user's list in a sticky folder: only its owner may replace
      // it.
      {"list_of_another_user_in_a_sticky_folder", true,
       "--count 4 --csv shared/out.csv",
       [&](const fs::path& d) {
         fs::create_directory(d / "shared");
         WriteBytes(d / "shared" / "out.csv", kOldList);
         ASSERT_EQ(::chown((d / "shared").c_str(), 1, 50), 0);
         ASSERT_EQ(::chmod((d / "shared").c_str(), 01777), 0);
         ASSERT_EQ(::chown((d / "shared" / "out.csv").c_str(), 1, 50), 0);
         ASSERT_EQ(::chmod((d / "shared" / "out.csv").c_str(), 0666), 0);
       },
       0, 1, "CSVファイルのフォルダにファイルを作れません", Left::kUnchanged,
       "shared/out.csv", Left::kUnchanged},
      // The settings file: one that may not be written, or a pipe, is left
      // as it is; one that may is replaced with its mode kept.
      {"settings_file_read_only", true, "--count 4",
       [](const fs::path& d) {
         WriteBytes(d / "divchain.dat", "10\r\n20\r\n");
         ReadOnly(d / "divchain.dat");
       },
       0, 0, "連続線 1/1本　全長 100.000mm　3点", Left::kWritten,
       "divchain.dat", Left::kUnchanged},
      {"settings_file_is_a_pipe", false, "--count 4",
       [](const fs::path& d) {
         ASSERT_EQ(::mkfifo((d / "divchain.dat").c_str(), 0644), 0);
       },
       0, 0, "連続線 1/1本　全長 100.000mm　3点", Left::kWritten,
       "divchain.dat", Left::kUnchanged},
      {"settings_file_replaced", false, "--count 4",
       [](const fs::path& d) {
         WriteBytes(d / "divchain.dat", "10\r\n20\r\n");
         fs::permissions(d / "divchain.dat",
                         fs::perms::owner_read | fs::perms::owner_write);
       },
       0, 0, "連続線 1/1本　全長 100.000mm　3点", Left::kWritten,
       "divchain.dat", Left::kWritten},
      // Written: the list replaces the earlier one, both keep their modes.
      {"both_replaced", false, "--count 4 --csv out.csv",
       [&](const fs::path& d) {
         oldList("out.csv")(d);
         fs::permissions(d / "out.csv", fs::perms::owner_read |
                                            fs::perms::owner_write |
                                            fs::perms::group_read);
         fs::permissions(d / "JWC_TEMP.TXT",
                         fs::perms::owner_read | fs::perms::owner_write);
       },
       0, 0, "連続線 1/1本　全長 100.000mm　3点", Left::kWritten, "out.csv",
       Left::kWritten},
  };
}

void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }

class DivchainFiles : public testing::TestWithParam<FileCase> {};

struct Snapshot {
  std::optional<std::string> bytes;  ///< a regular file's
  fs::file_type type = fs::file_type::not_found;
  fs::perms perms = fs::perms::none;
};

Snapshot Take(const fs::path& p) {
  Snapshot s;
  std::error_code ec;
  const fs::file_status st = fs::symlink_status(p, ec);
  s.type = st.type();
  s.perms = fs::status(p, ec).permissions();
  if (st.type() == fs::file_type::regular) s.bytes = ReadBytes(p);
  return s;
}

void ExpectLeft(const fs::path& p, const Snapshot& before, Left left,
                const std::string& written) {
  const Snapshot after = Take(p);
  switch (left) {
    case Left::kUnchanged:
      EXPECT_EQ(after.type, before.type);
      EXPECT_EQ(after.bytes, before.bytes);
      EXPECT_EQ(after.perms, before.perms);
      break;
    case Left::kWritten:
      EXPECT_EQ(after.type, fs::file_type::regular);
      ASSERT_TRUE(after.bytes.has_value());
      EXPECT_NE(*after.bytes, before.bytes.value_or(""));
      EXPECT_EQ(after.bytes->substr(0, written.size()), written);
      if (before.type != fs::file_type::not_found) {
        EXPECT_EQ(after.perms, before.perms) << "the mode is kept";
      }
      break;
    case Left::kAbsent:
      EXPECT_EQ(after.type, fs::file_type::not_found);
      break;
  }
}

TEST_P(DivchainFiles, NothingIsLostThatTheRunDidNotMake) {
  const FileCase& c = GetParam();
  const bool asNobody = c.needsPermissionBits && ::geteuid() == 0;
  if (asNobody && !CanBecomeNobody()) {
    GTEST_SKIP() << "permission bits do not bind root, and no unprivileged "
                    "user can be taken on here";
  }
  ProgramFolder p("divchain");
  const fs::path d = p.path();
  WriteBytes(p.TempFile(), kHost);
  if (c.before) c.before(d);
  if (IsSkipped()) return;
  if (asNobody) {
    // What the case gave to another user stays that user's.
    for (const auto& e : fs::recursive_directory_iterator(d)) {
      struct stat st {};
      ASSERT_EQ(::lstat(e.path().c_str(), &st), 0);
      if (st.st_uid == ::geteuid()) {
        ASSERT_EQ(::lchown(e.path().c_str(), kNobody, kNogroup), 0);
      }
    }
    ASSERT_EQ(::lchown(d.c_str(), kNobody, kNogroup), 0);
  }
  const Snapshot host = Take(p.TempFile());
  const Snapshot list = c.list ? Take(d / c.list) : Snapshot{};
  const Snapshot program = Take(d / "divchain");

  ProgramFolder::RunOptions options;
  options.limit = std::chrono::seconds(60);
  for (std::size_t at = 0, next = 0; at < c.args.size(); at = next + 1) {
    next = c.args.find(' ', at);
    if (next == std::string::npos) next = c.args.size();
    options.args.push_back(c.args.substr(at, next - at));
  }
  options.inChild = [&] {
    if (c.sizeLimit > 0) {
      // The program ignores SIGXFSZ itself: a failing write, not a kill.
      struct rlimit limit {};
      limit.rlim_cur = limit.rlim_max = c.sizeLimit;
      ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    if (asNobody && !nobody_support::BecomeNobody()) {
      ::_exit(125);
    }
  };
  const program_test::ProgramRun r = p.Run(options);
  // The folder is the test's again, to look into and to remove.
  std::error_code ignored;
  fs::permissions(d / "locked", fs::perms::owner_all, fs::perm_options::add,
                  ignored);
  if (fs::exists(d / "out.csv")) {
    (void)!std::system(
        ("chattr -a '" + (d / "out.csv").string() + "' 2>/dev/null").c_str());
  }

  ASSERT_TRUE(r.exited) << program_test::Describe(r);
  EXPECT_EQ(r.exitStatus, c.exitStatus) << r.err;
  EXPECT_EQ(r.err, "divchain: " + c.message + "\n");
  {
    SCOPED_TRACE("JWC_TEMP.TXT");
    ExpectLeft(p.TempFile(), host, c.host, "lg0\r\n");
  }
  if (c.list) {
    SCOPED_TRACE(c.list);
    // The settings file starts with its mark, the list with its header.
    ExpectLeft(d / c.list, list, c.listLeft,
               std::string(c.list) == "divchain.dat"
                   ? "\xEF\xBB\xBF"
                   : "\xEF\xBB\xBFno,x,y,station,angle,offset,chain\r\n");
  }
  {
    SCOPED_TRACE("the program");
    ExpectLeft(d / "divchain", program, Left::kUnchanged, "");
  }
  // No temporary file is left behind, in the folder or below it.
  for (const auto& e : fs::recursive_directory_iterator(d)) {
    EXPECT_NE(e.path().extension(), ".tmp") << e.path();
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, DivchainFiles, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<FileCase>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace

namespace {

/// A run of divchain started in the background, its standard error caught.
class BackgroundRun {
 public:
  BackgroundRun(const fs::path& folder, const std::vector<std::string>& args) {
    int err[2];
    if (::pipe(err) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(err[1], 2);
      ::close(err[0]);
      ::close(err[1]);
      if (::chdir(folder.c_str()) != 0) ::_exit(126);
      ::setenv("LC_ALL", "C.UTF-8", 1);
      std::vector<char*> argv{const_cast<char*>("divchain")};
      for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      ::execv("./divchain", argv.data());
      ::_exit(127);
    }
    ::close(err[1]);
    err_ = err[0];
  }

  /// Waits until a temporary file shows in folder; false when the run
  /// ended first or none showed within ten seconds.
  bool WaitForTemporary(const fs::path& folder) const {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      for (const auto& e : fs::directory_iterator(folder)) {
        if (e.path().extension() == ".tmp") return true;
      }
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) return false;
      ::usleep(1000);
    }
    return false;
  }

  void Signal(int signal) const { ::kill(pid_, signal); }

  /// Waits for the end: the wait status and standard error.
  std::pair<int, std::string> Finish() {
    std::string text;
    char buffer[512];
    for (ssize_t got; (got = ::read(err_, buffer, sizeof buffer)) > 0;) {
      text.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(err_);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    return {status, text};
  }

 private:
  pid_t pid_ = -1;
  int err_ = -1;
};

/// A million points: long enough to be caught while the output runs.
const std::vector<std::string> kLongRun = {"--distance", "0.0001", "--csv",
                                           "out.csv"};

void ExpectNoTemporary(const fs::path& d) {
  for (const auto& e : fs::recursive_directory_iterator(d)) {
    EXPECT_NE(e.path().extension(), ".tmp") << e.path();
  }
}

// A termination or a hang-up while the output runs stops it as Ctrl-C does:
// the host's file says "hq" only, the list stays as it was, and no temporary
// file is left (nor when the signal ends the run just before the output).
TEST(DivchainSignals, TerminationAndHangUpStopTheRunAsAnInterruptDoes) {
  for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(signal);
    ProgramFolder p("divchain");
    WriteBytes(p.TempFile(), kHost);
    WriteBytes(p.path() / "out.csv", kOldList);
    BackgroundRun run(p.path(), kLongRun);
    ASSERT_TRUE(run.WaitForTemporary(p.path()));
    run.Signal(signal);
    const auto [status, err] = run.Finish();
    if (WIFSIGNALED(status)) {
      // Caught in the moment before the output begins: the signal ends the
      // run, and nothing was written.
      EXPECT_EQ(WTERMSIG(status), signal);
      EXPECT_EQ(ReadBytes(p.TempFile()), kHost);
    } else {
      EXPECT_EQ(WEXITSTATUS(status), 1);
      EXPECT_EQ(err, "divchain: 中断しました\n");
      EXPECT_EQ(ReadBytes(p.TempFile()).substr(0, 2), "hq");
    }
    EXPECT_EQ(ReadBytes(p.path() / "out.csv"), kOldList);
    ExpectNoTemporary(p.path());
  }
}

// JWC_TEMP.TXT written by someone else while divchain works is not
// overwritten: neither file changes, and the message says why.
TEST(DivchainHostFile, ChangedMeanwhileIsNotOverwritten) {
  ProgramFolder p("divchain");
  WriteBytes(p.TempFile(), kHost);
  WriteBytes(p.path() / "out.csv", kOldList);
  BackgroundRun run(p.path(), kLongRun);
  ASSERT_TRUE(run.WaitForTemporary(p.path()));
  WriteBytes(p.TempFile(), "someone else's\r\n");
  const auto [status, err] = run.Finish();
  ASSERT_TRUE(WIFEXITED(status)) << status << err;
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(err,
            "divchain: "
            "JWC_TEMP.TXTが読み込み後に変更されたため、書き込みませんでした\n");
  EXPECT_EQ(ReadBytes(p.TempFile()), "someone else's\r\n");
  EXPECT_EQ(ReadBytes(p.path() / "out.csv"), kOldList);
  ExpectNoTemporary(p.path());
}

// The list's name is the file written, byte for byte: a trailing blank is
// part of it, and a name that is no UTF-8 is refused before anything runs.
TEST(DivchainNames, TheListsNameIsTakenAsGiven) {
  ProgramFolder p("divchain");
  WriteBytes(p.TempFile(), kHost);
  WriteBytes(p.path() / "out.csv", kOldList);
  ProgramFolder::RunOptions options;
  options.args = {"--count", "4", "--csv", "out.csv "};
  program_test::ProgramRun r = p.Run(options);
  EXPECT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_EQ(ReadBytes(p.path() / "out.csv"), kOldList);
  EXPECT_EQ(ReadBytes(p.path() / "out.csv ").substr(0, 5), "\xEF\xBB\xBFno");

  WriteBytes(p.TempFile(), kHost);
  options.args = {"--count", "4", "--csv", "out\xFF.csv"};
  r = p.Run(options);
  EXPECT_EQ(r.exitStatus, 2);
  EXPECT_EQ(r.err, "divchain: UTF-8でない名前は扱えません\n");
  EXPECT_EQ(ReadBytes(p.TempFile()), kHost);
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(p.path())) {
    names.insert(e.path().filename().string());
  }
  EXPECT_EQ(names,
            (std::set<std::string>{"JWC_TEMP.TXT", "divchain", "divchain.dat",
                                   "out.csv", "out.csv "}));
}

}  // namespace
