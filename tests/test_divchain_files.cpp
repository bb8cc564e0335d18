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
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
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
  if (asNobody) {
    for (const auto& e : fs::recursive_directory_iterator(d)) {
      ASSERT_EQ(::lchown(e.path().c_str(), kNobody, kNogroup), 0);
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
      ::signal(SIGXFSZ, SIG_IGN);  // a failing write instead of a signal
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

  ASSERT_TRUE(r.exited) << program_test::Describe(r);
  EXPECT_EQ(r.exitStatus, c.exitStatus) << r.err;
  EXPECT_EQ(r.err, "divchain: " + c.message + "\n");
  {
    SCOPED_TRACE("JWC_TEMP.TXT");
    ExpectLeft(p.TempFile(), host, c.host, "lg0\r\n");
  }
  if (c.list) {
    SCOPED_TRACE(c.list);
    ExpectLeft(d / c.list, list, c.listLeft,
               "\xEF\xBB\xBFno,x,y,station,angle,offset,chain\r\n");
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
