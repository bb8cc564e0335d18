// Failing file systems under the program: an interchange file that cannot be
// written, a folder that takes no new file, a disk that is full from the
// first byte or fills up part-way, a settings file that is a folder or
// cannot be written. In every case the program ends normally, and the host's
// file is the complete new output, or removed (writing failed and the file
// could be deleted), or untouched (it could be neither written nor deleted);
// never a truncated file.
//
// Root ignores permission bits. Where a case needs them, it runs the program
// as the unprivileged user "nobody" when the tests run as root (the folder
// is handed to that user first), or as the user running the tests otherwise;
// when neither is possible the case is skipped with the reason. Cases built
// on the immutable attribute need root and a file system that has it (ext4,
// XFS, Btrfs; not tmpfs); they are skipped otherwise.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "nobody_support.h"
#include "platform/FileSystem.h"
#include "platform/TextCodec.h"
#include "program_support.h"

namespace {

namespace fs = std::filesystem;
using nobody_support::CanBecomeNobody;
using nobody_support::kNobody;
using nobody_support::kNogroup;
using program_test::ProgramFolder;
using program_test::ProgramRun;
using test_support::ReadBytes;
using test_support::WriteBytes;

const std::string kHost =
    "hp1 0 0\r\nlg0\r\nly0\r\nlc2\r\nlt1\r\n0 0 100 0\r\n";
const std::string kOutput =
    "lg0\r\nly0\r\nlc2\r\npn2\r\nlt1\r\npt 30 0\r\npt 60 0\r\npt 90 0\r\nh#" +
    platform::EncodeAnsi(u"全長：100.000mm") + "\r\n";
const std::string kSettings =
    "\xEF\xBB\xBF"
    "50\r\n50\r\n30\r\n";

bool IsRoot() { return ::geteuid() == 0; }

/// Sets or clears the immutable attribute; false when the file system or
/// the privileges do not allow it.
bool SetImmutable(const fs::path& path, bool on) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  int flags = 0;
  bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  if (ok) {
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  }
  ::close(fd);
  return ok;
}

/// What a case needs of the machine.
enum class Needs {
  Nothing,
  PermissionBits,  ///< permission bits that bind: an unprivileged user
  Immutable,       ///< the immutable attribute: root and a file system with it
};

/// What is left of a file after the run.
enum class Left {
  Output,     ///< JWC_TEMP.TXT: the complete new output
  Settings,   ///< divpoint.dat: the settings written by this run
  Unchanged,  ///< as it was before the run
  Removed,    ///< no file of that name
  Folder,     ///< still the folder it was
};

struct Folder {
  const ProgramFolder& program;
  fs::path temp() const { return program.TempFile(); }
  fs::path dat() const { return program.DatFile(); }
};

struct FsCase {
  const char* name;
  Needs needs;
  std::function<void(const Folder&)> before;  ///< sets the folder up
  std::function<void(const Folder&)>
      atPrompt;                   ///< after the host's file was read
  std::function<void()> inChild;  ///< before the program starts
  Left temp;
  Left dat;
  std::vector<const char*> undo;  ///< names to clear the immutable attribute of
};

void Chmod(const fs::path& p, fs::perms perms) { fs::permissions(p, perms); }

constexpr fs::perms kReadOnlyFile =
    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
constexpr fs::perms kReadOnlyFolder = kReadOnlyFile | fs::perms::owner_exec |
                                      fs::perms::group_exec |
                                      fs::perms::others_exec;

std::vector<FsCase> Cases() {
  return {
      // Writing fails: the file is deleted as the rules say (the folder
      // allows it), so the host does not read its own input back as commands.
      {"temp_file_read_only",
       Needs::PermissionBits,
       [](const Folder& f) { Chmod(f.temp(), kReadOnlyFile); },
       nullptr,
       nullptr,
       Left::Removed,
       Left::Settings,
       {}},
      // Neither written nor deleted: it stays as the host wrote it.
      {"temp_file_read_only_in_read_only_folder",
       Needs::PermissionBits,
       [](const Folder& f) {
         Chmod(f.temp(), kReadOnlyFile);
         Chmod(f.program.path(), kReadOnlyFolder);
       },
       nullptr,
       nullptr,
       Left::Unchanged,
       Left::Removed,
       {}},
      {"temp_file_immutable",
       Needs::Immutable,
       [](const Folder& f) { ASSERT_TRUE(SetImmutable(f.temp(), true)); },
       nullptr,
       nullptr,
       Left::Unchanged,
       Left::Settings,
       {"JWC_TEMP.TXT"}},
      // A folder that takes no new file: the existing file is rewritten in
      // place; the settings file cannot be created and is simply missing.
      {"folder_read_only",
       Needs::PermissionBits,
       [](const Folder& f) { Chmod(f.program.path(), kReadOnlyFolder); },
       nullptr,
       nullptr,
       Left::Output,
       Left::Removed,
       {}},
      {"folder_immutable",
       Needs::Immutable,
       [](const Folder& f) {
         ASSERT_TRUE(SetImmutable(f.program.path(), true));
       },
       nullptr,
       nullptr,
       Left::Output,
       Left::Removed,
       {"."}},
      // The disk is full from the first byte: every write fails, the new
      // output's and the settings file's alike, and both names are removed.
      {"disk_full_from_the_first_byte",
       Needs::Nothing,
       nullptr,
       nullptr,
       [] {
         ::signal(SIGXFSZ, SIG_IGN);  // a failing write instead of a signal
         struct rlimit limit {};
         ::setrlimit(RLIMIT_FSIZE, &limit);
       },
       Left::Removed,
       Left::Removed,
       {}},
      // A pipe is no interchange file: nothing is read (not forever), the
      // dialog reports it, Cancel leaves the pipe alone.
      {"temp_file_is_a_pipe",
       Needs::Nothing,
       [](const Folder& f) {
         fs::remove(f.temp());
         ASSERT_EQ(::mkfifo(f.temp().c_str(), 0644), 0);
       },
       nullptr,
       nullptr,
       Left::Unchanged,
       Left::Settings,
       {}},
      // The disk fills up part-way: the write fails after 48 bytes of the
      // output (the settings file is shorter), and the truncated file is
      // removed.
      {"write_fails_part_way",
       Needs::Nothing,
       nullptr,
       nullptr,
       [] {
         ::signal(SIGXFSZ, SIG_IGN);  // a failing write instead of a signal
         struct rlimit limit {};
         limit.rlim_cur = limit.rlim_max = 48;
         ::setrlimit(RLIMIT_FSIZE, &limit);
       },
       Left::Removed,
       Left::Settings,
       {}},
      // A long output (100000 points of a 3 km line) goes to the file in
      // large pieces; the disk fills up after some of them, and the file
      // begun is removed.
      {"write_fails_after_large_pieces",
       Needs::Nothing,
       [](const Folder& f) {
         WriteBytes(f.temp(), "hp1 0 0\r\nlg0\r\nly0\r\n0 0 3000000 0\r\n");
       },
       nullptr,
       [] {
         ::signal(SIGXFSZ, SIG_IGN);
         struct rlimit limit {};
         limit.rlim_cur = limit.rlim_max = 600000;
         ::setrlimit(RLIMIT_FSIZE, &limit);
       },
       Left::Removed,
       Left::Settings,
       {}},
      // The settings file: a folder of its name is neither read nor removed;
      // one that cannot even be opened for writing (read-only, a pipe no one
      // reads) is left as it is; one opened but not written whole is
      // deleted, so the next start takes the defaults.
      {"settings_file_is_a_folder",
       Needs::Nothing,
       [](const Folder& f) { fs::create_directory(f.dat()); },
       nullptr,
       nullptr,
       Left::Output,
       Left::Folder,
       {}},
      {"settings_file_read_only",
       Needs::PermissionBits,
       [](const Folder& f) {
         WriteBytes(f.dat(), kSettings);
         Chmod(f.dat(), kReadOnlyFile);
       },
       nullptr,
       nullptr,
       Left::Output,
       Left::Unchanged,
       {}},
      {"settings_file_is_a_pipe",
       Needs::Nothing,
       [](const Folder& f) { ASSERT_EQ(::mkfifo(f.dat().c_str(), 0644), 0); },
       nullptr,
       nullptr,
       Left::Output,
       Left::Unchanged,
       {}},
      {"settings_file_cut_short",
       Needs::Nothing,
       [](const Folder& f) { WriteBytes(f.dat(), kSettings); },
       nullptr,
       [] {
         ::signal(SIGXFSZ, SIG_IGN);
         struct rlimit limit {};
         limit.rlim_cur = limit.rlim_max = 4;
         ::setrlimit(RLIMIT_FSIZE, &limit);
       },
       Left::Removed,
       Left::Removed,
       {}},
  };
}

/// A case shows as its name in test listings.
void PrintTo(const FsCase& c, std::ostream* os) { *os << c.name; }

class FailingFs : public testing::TestWithParam<FsCase> {};

/// Hands the folder and everything in it to "nobody", so that its permission
/// bits bind that user as they bind the owner.
void GiveToNobody(const fs::path& folder) {
  ASSERT_EQ(::lchown(folder.c_str(), kNobody, kNogroup), 0);
  for (const auto& entry : fs::directory_iterator(folder)) {
    ASSERT_EQ(::lchown(entry.path().c_str(), kNobody, kNogroup), 0);
  }
}

void ExpectLeft(const fs::path& file, Left left, const std::string& before,
                fs::file_type typeBefore) {
  std::error_code ec;
  switch (left) {
    case Left::Output:
      EXPECT_EQ(ReadBytes(file), kOutput);
      break;
    case Left::Settings:
      EXPECT_EQ(ReadBytes(file), kSettings);
      break;
    case Left::Unchanged:
      if (typeBefore != fs::file_type::regular) {
        EXPECT_EQ(fs::symlink_status(file, ec).type(), typeBefore);
      } else {
        EXPECT_EQ(ReadBytes(file), before);
      }
      break;
    case Left::Removed:
      EXPECT_FALSE(fs::exists(fs::symlink_status(file, ec)));
      break;
    case Left::Folder:
      EXPECT_TRUE(fs::is_directory(file));
      break;
  }
}

TEST_P(FailingFs, EndsWithTheWholeOutputOrNone) {
  const FsCase& c = GetParam();
  bool asNobody = false;
  if (c.needs == Needs::PermissionBits && IsRoot()) {
    if (!CanBecomeNobody()) {
      GTEST_SKIP() << "permission bits do not bind root, and no unprivileged "
                      "user can be taken on here";
    }
    asNobody = true;
  }
  if (c.needs == Needs::Immutable && !IsRoot()) {
    GTEST_SKIP() << "the immutable attribute needs root";
  }

  ProgramFolder p;
  const Folder f{p};
  ASSERT_NO_FATAL_FAILURE(WriteBytes(p.TempFile(), kHost));
  if (c.needs == Needs::Immutable) {
    if (!SetImmutable(p.TempFile(), true) ||
        !SetImmutable(p.TempFile(), false)) {
      GTEST_SKIP() << "the file system of " << p.path()
                   << " has no immutable attribute";
    }
  }
  if (asNobody) GiveToNobody(p.path());
  if (c.before) c.before(f);
  const fs::file_type tempType = fs::symlink_status(p.TempFile()).type();
  // A pipe is not read: only what kind of file it is is compared.
  const std::string tempBefore =
      tempType == fs::file_type::regular ? ReadBytes(p.TempFile()) : "";
  std::error_code ec;
  const fs::file_type datType = fs::symlink_status(p.DatFile(), ec).type();
  const std::string datBefore =
      datType == fs::file_type::regular ? ReadBytes(p.DatFile()) : "";

  ProgramFolder::RunOptions options;
  options.input = "30\n";
  options.limit = std::chrono::seconds(60);
  if (c.atPrompt) options.atPrompt = [&] { c.atPrompt(f); };
  options.inChild = [&] {
    if (c.inChild) c.inChild();
    if (asNobody) {
      if (!nobody_support::BecomeNobody()) {
        ::_exit(125);
      }
    }
  };
  const ProgramRun r = p.Run(options);
  for (const char* name : c.undo) SetImmutable(p.path() / name, false);

  ASSERT_TRUE(r.exited && r.exitStatus == 0) << program_test::Describe(r);
  EXPECT_EQ(r.err, "");
  {
    SCOPED_TRACE("JWC_TEMP.TXT");
    ExpectLeft(p.TempFile(), c.temp, tempBefore, tempType);
  }
  {
    SCOPED_TRACE("divpoint.dat");
    ExpectLeft(p.DatFile(), c.dat, datBefore, datType);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, FailingFs, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<FsCase>& caseInfo) {
                           return std::string(caseInfo.param.name);
                         });

}  // namespace
