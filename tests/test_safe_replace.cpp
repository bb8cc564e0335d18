// Replacing files whole on POSIX systems, as an administrator meets it: one
// table of files with everything a user sets on them (another user's owner
// and group, set-id bits, an access control list, extended attributes),
// replaced as root and by an unprivileged user in a child process; then the
// temporary file while it is written, a link swapped meanwhile, two files
// replaced together when the last cannot be, a file changed by someone else,
// and signals that end the run. Every case checks the content, mode, owner,
// attributes and what is left in the folder.
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "nobody_support.h"
#include "platform/Process.h"
#include "platform/SafeReplace.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using nobody_support::kNobody;
using nobody_support::kNogroup;
using test_support::ReadBytes;
using test_support::WriteBytes;

/// Another user and a group that "nobody" may be put in (Debian's daemon and
/// staff).
constexpr uid_t kDaemon = 1;
constexpr gid_t kStaff = 50;

constexpr char kAclName[] = "system.posix_acl_access";
constexpr char kNoteName[] = "user.note";
constexpr char kNote[] = "checked by the office";

/// The access control list "user::rw-, user:daemon:rw-, group::r--,
/// mask::rw-, other::---" in the form the system stores it as an extended
/// attribute: a version, then each entry's tag, permissions and id.
std::string AclWithDaemon() {
  std::string bytes;
  auto put32 = [&bytes](std::uint32_t v) {
    for (int k = 0; k < 4; ++k)
      bytes.push_back(static_cast<char>(v >> (8 * k)));
  };
  auto entry = [&](std::uint16_t tag, std::uint16_t perm, std::uint32_t id) {
    bytes.push_back(static_cast<char>(tag & 0xFF));
    bytes.push_back(static_cast<char>(tag >> 8));
    bytes.push_back(static_cast<char>(perm & 0xFF));
    bytes.push_back(static_cast<char>(perm >> 8));
    put32(id);
  };
  constexpr std::uint32_t kUndefined = 0xFFFFFFFF;
  put32(2);
  entry(0x01, 6, kUndefined);  // the owner
  entry(0x02, 6, kDaemon);     // daemon
  entry(0x04, 4, kUndefined);  // the group
  entry(0x10, 6, kUndefined);  // the mask
  entry(0x20, 0, kUndefined);  // others
  return bytes;
}

std::optional<std::string> Attribute(const fs::path& p, const char* name) {
  char value[512];
  const ssize_t size = ::lgetxattr(p.c_str(), name, value, sizeof value);
  if (size < 0) return std::nullopt;
  return std::string(value, static_cast<std::size_t>(size));
}

bool SetAttribute(const fs::path& p, const char* name,
                  const std::string& value) {
  return ::lsetxattr(p.c_str(), name, value.data(), value.size(), 0) == 0;
}

/// Who replaces the file: the tests' own user (root in CI), or "nobody" in
/// a child process, with staff among its groups or not.
enum class As { kSelf, kUnprivileged, kUnprivilegedInStaff };

/// Runs body as who; its result, false when the child could not become who.
bool RunAs(As who, const std::function<bool()>& body) {
  if (who == As::kSelf) return body();
  const pid_t pid = ::fork();
  if (pid == 0) {
    const gid_t groups[] = {kStaff};
    const bool became =
        ::setgroups(who == As::kUnprivilegedInStaff ? 1 : 0, groups) == 0 &&
        ::setgid(kNogroup) == 0 && ::setuid(kNobody) == 0;
    ::_exit(!became ? 125 : body() ? 0 : 1);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

/// What the replaced file must be.
struct Expected {
  mode_t mode;
  uid_t owner;
  gid_t group;
  bool acl = false;   ///< keeps AclWithDaemon
  bool note = false;  ///< keeps user.note
};

struct KeptCase {
  const char* name;
  As as;
  /// The file before: owner, group, mode (after the owner, so that set-id
  /// bits stay), and the attributes.
  uid_t owner;
  gid_t group;
  mode_t mode;
  bool acl;
  bool note;
  Expected after;
};

void PrintTo(const KeptCase& c, std::ostream* os) { *os << c.name; }

std::vector<KeptCase> KeptCases() {
  return {
      {"set_id_bits_kept_by_root",
       As::kSelf,
       kDaemon,
       kStaff,
       06755,
       false,
       false,
       {06755, kDaemon, kStaff}},
      {"acl_and_attributes_kept_by_root",
       As::kSelf,
       kDaemon,
       kStaff,
       0660,
       true,
       true,
       {0660, kDaemon, kStaff, true, true}},
      // A shared list: the user may write it through its group. The owner
      // cannot be given away, the group is kept, and so is the mode.
      {"shared_file_keeps_its_group",
       As::kUnprivilegedInStaff,
       kDaemon,
       kStaff,
       0660,
       false,
       false,
       {0660, kNobody, kStaff}},
      // Set-user-id only with its owner; set-group-id stays with the group.
      {"set_user_id_dropped_with_the_owner",
       As::kUnprivilegedInStaff,
       kDaemon,
       kStaff,
       06770,
       false,
       false,
       {02770, kNobody, kStaff}},
      {"set_group_id_dropped_with_the_group",
       As::kUnprivileged,
       kDaemon,
       kStaff,
       02666,
       false,
       false,
       {0666, kNobody, kNogroup}},
      {"own_file_keeps_its_acl",
       As::kUnprivileged,
       kNobody,
       kNogroup,
       0660,
       true,
       true,
       {0660, kNobody, kNogroup, true, true}},
  };
}

class ReplacingKeeps : public testing::TestWithParam<KeptCase> {};

TEST_P(ReplacingKeeps, EverythingAUserSetOnTheFile) {
  const KeptCase& c = GetParam();
  if (::geteuid() != 0) GTEST_SKIP() << "giving files to others needs root";
  test_support::TempFolder folder;
  const fs::path d = folder.path();
  // Any user may make files here, as in a shared folder.
  fs::permissions(d, fs::perms::all);
  const fs::path target = d / "shared list.csv";
  WriteBytes(target, "old\r\n");
  ASSERT_EQ(::chown(target.c_str(), c.owner, c.group), 0);
  ASSERT_EQ(::chmod(target.c_str(), c.mode), 0);
  if (c.acl && !SetAttribute(target, kAclName, AclWithDaemon())) {
    GTEST_SKIP() << "no access control lists on " << d;
  }
  if (c.note && !SetAttribute(target, kNoteName, kNote)) {
    GTEST_SKIP() << "no user attributes on " << d;
  }
  const bool replaced = RunAs(c.as, [&] {
    platform::ReplacingFile file(target.u16string());
    return file.Open() && file.Write("new\r\n") &&
           file.Commit() == platform::ReplaceOutcome::kReplaced;
  });
  ASSERT_TRUE(replaced);
  EXPECT_EQ(ReadBytes(target), "new\r\n");
  struct stat st {};
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, c.after.mode) << std::oct << st.st_mode;
  EXPECT_EQ(st.st_uid, c.after.owner);
  EXPECT_EQ(st.st_gid, c.after.group);
  EXPECT_EQ(Attribute(target, kAclName),
            c.after.acl ? std::optional(AclWithDaemon()) : std::nullopt);
  EXPECT_EQ(Attribute(target, kNoteName),
            c.after.note ? std::optional(std::string(kNote)) : std::nullopt);
  // Nothing else in the folder.
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(d)) {
    names.insert(e.path().filename().string());
  }
  EXPECT_EQ(names, std::set<std::string>{"shared list.csv"});
}

INSTANTIATE_TEST_SUITE_P(Cases, ReplacingKeeps, testing::ValuesIn(KeptCases()),
                         [](const testing::TestParamInfo<KeptCase>& param) {
                           return std::string(param.param.name);
                         });

class Replacing : public test_support::TempFolderTest {
 protected:
  fs::path Path(const char* leaf) const { return folder_.path() / leaf; }
  /// The names in the folder.
  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder_.path())) {
      names.insert(e.path().filename().string());
    }
    return names;
  }
};

TEST_F(Replacing, TheNewContentIsTheOwnersAloneWhileWrittenUnderItsName) {
  WriteBytes(Path("list.csv"), "old");
  fs::permissions(Path("list.csv"), fs::perms::owner_read |
                                        fs::perms::owner_write |
                                        fs::perms::others_read);
  platform::ReplacingFile file(Path("list.csv").u16string());
  ASSERT_TRUE(file.Open());
  const fs::path temporary(file.TemporaryName());
  EXPECT_EQ(temporary.parent_path(), folder_.path());
  EXPECT_EQ(temporary.filename().string().rfind("list.csv.", 0), 0u)
      << temporary;
  struct stat st {};
  ASSERT_EQ(::stat(temporary.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  ASSERT_TRUE(file.Write("new"));
  ASSERT_EQ(file.Commit(), platform::ReplaceOutcome::kReplaced);
  ASSERT_EQ(::stat(Path("list.csv").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0604u);
  EXPECT_EQ(Names(), std::set<std::string>{"list.csv"});
}

TEST_F(Replacing, ANewFileIsMadeAsAnyOther) {
  const mode_t before = ::umask(027);
  platform::ReplacingFile file(Path("new.csv").u16string());
  const bool replaced = file.Open() && file.Write("new") &&
                        file.Commit() == platform::ReplaceOutcome::kReplaced;
  ::umask(before);
  ASSERT_TRUE(replaced);
  struct stat st {};
  ASSERT_EQ(::stat(Path("new.csv").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(Replacing, ALongNameStillHasATemporaryFileBesideIt) {
  const std::string name(250, 'n');
  WriteBytes(folder_.path() / name, "old");
  platform::ReplacingFile file((folder_.path() / name).u16string());
  ASSERT_TRUE(file.Open());
  ASSERT_TRUE(file.Write("new"));
  ASSERT_EQ(file.Commit(), platform::ReplaceOutcome::kReplaced);
  EXPECT_EQ(ReadBytes(folder_.path() / name), "new");
  EXPECT_EQ(Names(), std::set<std::string>{name});
}

// The link is followed once, when the file is opened: a link changed during
// the write does not move the content elsewhere.
TEST_F(Replacing, ALinkIsResolvedOnceAtTheStart) {
  WriteBytes(Path("kept.csv"), "kept");
  WriteBytes(Path("other.csv"), "other");
  fs::create_symlink("kept.csv", Path("link.csv"));
  platform::ReplacingFile file(Path("link.csv").u16string());
  ASSERT_TRUE(file.Open());
  ASSERT_TRUE(file.Write("new"));
  fs::remove(Path("link.csv"));
  fs::create_symlink("other.csv", Path("link.csv"));
  ASSERT_EQ(file.Commit(), platform::ReplaceOutcome::kReplaced);
  EXPECT_EQ(ReadBytes(Path("kept.csv")), "new");
  EXPECT_EQ(ReadBytes(Path("other.csv")), "other");
  EXPECT_TRUE(fs::is_symlink(Path("link.csv")));
  EXPECT_EQ(Names(),
            (std::set<std::string>{"kept.csv", "link.csv", "other.csv"}));
}

TEST_F(Replacing, AFileChangedSinceItWasReadIsNotReplaced) {
  WriteBytes(Path("JWC_TEMP.TXT"), "read");
  const platform::FileStamp read =
      platform::StampOf(Path("JWC_TEMP.TXT").u16string());
  ASSERT_TRUE(read.exists);
  WriteBytes(Path("list.csv"), "old list");
  platform::ReplacingFile list(Path("list.csv").u16string());
  platform::ReplacingFile host(Path("JWC_TEMP.TXT").u16string());
  ASSERT_TRUE(list.Open() && list.Write("new list"));
  ASSERT_TRUE(host.Open() && host.Write("new host"));
  WriteBytes(Path("JWC_TEMP.TXT"), "someone else's");
  host.ExpectTarget(read);
  EXPECT_EQ(platform::ReplaceTogether(&list, host),
            platform::ReplaceOutcome::kTargetChanged);
  EXPECT_EQ(ReadBytes(Path("JWC_TEMP.TXT")), "someone else's");
  EXPECT_EQ(ReadBytes(Path("list.csv")), "old list");
  EXPECT_EQ(Names(), (std::set<std::string>{"JWC_TEMP.TXT", "list.csv"}));
}

// Two files together: when the last cannot take its place (here a folder
// stands in its name by then), the first is put back as it was, the very
// file with its identity, or removed when it is new.
TEST_F(Replacing, TheFirstIsPutBackWhenTheLastCannotBeReplaced) {
  for (const bool listExisted : {true, false}) {
    SCOPED_TRACE(listExisted ? "an earlier list" : "a new list");
    fs::remove_all(Path("host"));
    fs::remove(Path("list.csv"));
    if (listExisted) WriteBytes(Path("list.csv"), "old list");
    const platform::FileStamp before =
        platform::StampOf(Path("list.csv").u16string());
    platform::ReplacingFile list(Path("list.csv").u16string());
    platform::ReplacingFile host(Path("host").u16string());
    ASSERT_TRUE(list.Open() && list.Write("new list"));
    ASSERT_TRUE(host.Open() && host.Write("new host"));
    fs::create_directory(Path("host"));
    WriteBytes(Path("host") / "in the way", "");
    EXPECT_EQ(platform::ReplaceTogether(&list, host),
              platform::ReplaceOutcome::kFailed);
    EXPECT_EQ(platform::StampOf(Path("list.csv").u16string()), before);
    if (listExisted) {
      EXPECT_EQ(ReadBytes(Path("list.csv")), "old list");
      EXPECT_EQ(Names(), (std::set<std::string>{"host", "list.csv"}));
    } else {
      EXPECT_EQ(Names(), std::set<std::string>{"host"});
    }
  }
}

TEST_F(Replacing, TwoFilesAreReplacedTogether) {
  WriteBytes(Path("list.csv"), "old list");
  WriteBytes(Path("JWC_TEMP.TXT"), "old host");
  platform::ReplacingFile list(Path("list.csv").u16string());
  platform::ReplacingFile host(Path("JWC_TEMP.TXT").u16string());
  ASSERT_TRUE(list.Open() && list.Write("new list"));
  ASSERT_TRUE(host.Open() && host.Write("new host"));
  host.ExpectTarget(platform::StampOf(Path("JWC_TEMP.TXT").u16string()));
  EXPECT_EQ(platform::ReplaceTogether(&list, host),
            platform::ReplaceOutcome::kReplaced);
  EXPECT_EQ(ReadBytes(Path("list.csv")), "new list");
  EXPECT_EQ(ReadBytes(Path("JWC_TEMP.TXT")), "new host");
  EXPECT_EQ(Names(), (std::set<std::string>{"JWC_TEMP.TXT", "list.csv"}));
}

// A signal that ends the program while a replacement is under way removes
// its temporary file first, and the program ends by that signal.
TEST_F(Replacing, ASignalEndingTheRunLeavesNoTemporaryFile) {
  for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(signal);
    WriteBytes(Path("list.csv"), "old");
    const pid_t pid = ::fork();
    if (pid == 0) {
      platform::PrepareProgram();
      platform::ReplacingFile file(Path("list.csv").u16string());
      if (!file.Open() || !file.Write(std::string(3u << 20, 'x'))) {
        ::_exit(2);
      }
      ::raise(signal);
      ::_exit(3);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), signal);
    EXPECT_EQ(ReadBytes(Path("list.csv")), "old");
    EXPECT_EQ(Names(), std::set<std::string>{"list.csv"});
  }
}

TEST_F(Replacing, AnAppendOnlyFileOrOneInAStickyFolderIsRefusedBeforehand) {
  WriteBytes(Path("list.csv"), "old");
  // Another user's file in a sticky folder the user does not own.
  fs::create_directory(Path("shared"));
  WriteBytes(Path("shared") / "list.csv", "theirs");
  if (::geteuid() != 0) GTEST_SKIP() << "another user's file needs root";
  ASSERT_EQ(::chown(Path("shared").c_str(), kDaemon, kStaff), 0);
  ASSERT_EQ(::chmod(Path("shared").c_str(), 01777), 0);
  ASSERT_EQ(::chown((Path("shared") / "list.csv").c_str(), kDaemon, kStaff), 0);
  ASSERT_EQ(::chmod((Path("shared") / "list.csv").c_str(), 0666), 0);
  const bool locked = RunAs(As::kUnprivileged, [&] {
    return platform::CheckTarget((Path("shared") / "list.csv").u16string()) ==
           platform::TargetState::kFolderLocked;
  });
  EXPECT_TRUE(locked);
  // chattr +a, where the file system has it.
  if (std::system(("chattr +a '" + Path("list.csv").string() + "' 2>/dev/null")
                      .c_str()) == 0) {
    EXPECT_EQ(platform::CheckTarget(Path("list.csv").u16string()),
              platform::TargetState::kNotWritable);
    EXPECT_EQ(
        std::system(("chattr -a '" + Path("list.csv").string() + "'").c_str()),
        0);
  }
}

}  // namespace
