// Replacing a file through a temporary file beside it, on POSIX systems. The
// target's link is resolved once, when the temporary file is made, and its
// folder is held open from then on: the temporary file is made in it with
// O_EXCL under a name no other file has (the target's, so that a user
// recognises it), given the replaced file's owner, group, extended
// attributes (access control lists among them) and mode, in that order,
// synced, and renamed over the target in that folder (rename replaces in one
// step). Two files replaced together exchange the first with its earlier
// content, so that it can be put back when the last cannot be moved.
#include <fcntl.h>
#include <limits.h>
#include <linux/fs.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include "platform/SafeReplace.h"
#include "platform/TextCodec.h"
#include "platform/posix/TemporaryFiles.h"

namespace platform {
namespace {

/// Names tried for the temporary file before giving up.
constexpr int kNameAttempts = 100;
/// The longest name a folder entry may have, and the room the temporary
/// file's name needs after the target's name: "." pid "-" attempt ".tmp".
constexpr std::size_t kLongestName = NAME_MAX;
constexpr std::size_t kSuffixRoom = 32;
/// Extended attributes that the system itself sets on a new file (security
/// labels, file capabilities) and that a user may not be allowed to copy:
/// the new file then has what the system gives it.
constexpr std::string_view kSystemSetAttributes = "security.";

#ifdef O_PATH
constexpr int kFolderFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;
#else
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif

std::string Native(const std::u16string& path) { return EncodeUtf8(path); }

/// The folder part of a native path ("." for a bare name) and the name.
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

/// The file system's full name of path: the link's target when path is an
/// existing link, else the resolved folder and the name; empty when the
/// folder cannot be resolved.
std::string Resolved(const std::string& path) {
  const std::unique_ptr<char, decltype(&::free)> full(
      ::realpath(path.c_str(), nullptr), &::free);
  if (full) return full.get();
  const std::unique_ptr<char, decltype(&::free)> folder(
      ::realpath(FolderOf(path).c_str(), nullptr), &::free);
  if (!folder) return {};
  std::string name(folder.get());
  if (name.empty() || name.back() != '/') name += '/';
  return name + NameOf(path);
}

bool MayWrite(const std::string& path) {
  return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

bool MayMakeFilesIn(const std::string& folder) {
  return ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

/// Closes a descriptor when it goes out of scope.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  ~Descriptor() { Reset(); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  void Reset(int fd = -1) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }

 private:
  int fd_;
};

/// The inode flags of path (append only, immutable ...); 0 where the file
/// system keeps none or the file cannot be opened to ask.
long InodeFlags(const std::string& path) {
  const Descriptor fd(
      ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  long flags = 0;
  if (fd.get() < 0 || ::ioctl(fd.get(), FS_IOC_GETFLAGS, &flags) != 0) {
    return 0;
  }
  return flags;
}

bool Unchangeable(long flags) {
  return (flags & (FS_APPEND_FL | FS_IMMUTABLE_FL)) != 0;
}

/// A folder with the sticky bit lets only a file's owner, the folder's owner
/// and the superuser replace the file.
bool StickyForbids(const struct stat& folder, const struct stat& file) {
  const uid_t me = ::geteuid();
  return (folder.st_mode & S_ISVTX) != 0 && me != 0 && file.st_uid != me &&
         folder.st_uid != me;
}

/// The state of an existing regular file at name (resolved) for its
/// replacement.
TargetState ExistingTargetState(const std::string& name,
                                const struct stat& st) {
  if (!MayWrite(name) || Unchangeable(InodeFlags(name))) {
    return TargetState::kNotWritable;
  }
  const std::string full = Resolved(name);
  if (full.empty()) return TargetState::kFolderLocked;
  const std::string folder = FolderOf(full);
  struct stat fs {};
  if (!MayMakeFilesIn(folder) || ::stat(folder.c_str(), &fs) != 0 ||
      StickyForbids(fs, st) || Unchangeable(InodeFlags(folder))) {
    return TargetState::kFolderLocked;
  }
  return TargetState::kWritable;
}

/// Every extended attribute of the file at path (a link not followed) given
/// to the file open as fd. False when one the user set cannot be given.
bool CopyAttributes(const std::string& path, int fd) {
  std::vector<char> names;
  for (;;) {
    const ssize_t size = ::llistxattr(path.c_str(), nullptr, 0);
    if (size < 0) return errno == ENOTSUP;  // none on this file system
    names.resize(static_cast<std::size_t>(size));
    if (size == 0) return true;
    const ssize_t got = ::llistxattr(path.c_str(), names.data(), names.size());
    if (got >= 0) {
      names.resize(static_cast<std::size_t>(got));
      break;
    }
    if (errno != ERANGE) return false;  // grown meanwhile: ask again
  }
  std::vector<char> value;
  for (std::size_t at = 0; at < names.size();) {
    const std::string name(names.data() + at);
    at += name.size() + 1;
    ssize_t size = 0;
    for (;;) {
      size = ::lgetxattr(path.c_str(), name.c_str(), nullptr, 0);
      if (size < 0) break;
      value.resize(static_cast<std::size_t>(size));
      size =
          ::lgetxattr(path.c_str(), name.c_str(), value.data(), value.size());
      if (size >= 0 || errno != ERANGE) break;
    }
    const bool systemSet = name.starts_with(kSystemSetAttributes);
    if (size < 0) {
      if (errno == ENODATA || systemSet) continue;  // removed meanwhile
      return false;
    }
    if (::fsetxattr(fd, name.c_str(), value.data(),
                    static_cast<std::size_t>(size), 0) != 0 &&
        !systemSet) {
      return false;
    }
  }
  return true;
}

/// Gives the file open as fd what is kept of the file at path, which st
/// describes: owner and group (the group alone when the owner cannot be
/// given), extended attributes, then the mode, whose set-id bits only where
/// their owner or group was kept (a change of owner clears them, so the mode
/// comes last). False when any cannot be given.
bool KeepMetadata(const std::string& path, const struct stat& st, int fd) {
  struct stat mine {};
  if (::fstat(fd, &mine) != 0) return false;
  bool ownerKept = mine.st_uid == st.st_uid;
  bool groupKept = mine.st_gid == st.st_gid;
  if (!ownerKept || !groupKept) {
    if (::fchown(fd, st.st_uid, st.st_gid) == 0) {
      ownerKept = groupKept = true;
    } else if (!groupKept &&
               ::fchown(fd, static_cast<uid_t>(-1), st.st_gid) == 0) {
      groupKept = true;
    }
  }
  if (!CopyAttributes(path, fd)) return false;
  mode_t mode = st.st_mode & 07777;
  if (!ownerKept) mode &= ~static_cast<mode_t>(S_ISUID);
  if (!groupKept) mode &= ~static_cast<mode_t>(S_ISGID);
  return ::fchmod(fd, mode) == 0;
}

/// Holds back the signals that end a run (their cleanup too) while targets
/// are moved, so that two files are replaced together or not at all; one
/// that arrived meanwhile takes effect afterwards.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t set;
    sigemptyset(&set);
    for (const int s : posix::kEndingSignals) sigaddset(&set, s);
    ::pthread_sigmask(SIG_BLOCK, &set, &previous_);
  }
  ~SignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t previous_;
};

}  // namespace

/// Where the target lies: its folder, held open from Open on, the target's
/// name in it, and the full names that the attributes are read from and a
/// signal's cleanup removes.
struct ReplacingFile::Place {
  Descriptor folder;
  std::string folderPath;  ///< resolved at Open
  std::string name;        ///< the target's name in the folder
  std::string temporaryName;
  std::string temporaryPath;  ///< what a signal's cleanup removes
  int cleanupSlot = -1;

  std::string TargetPath() const {
    return folderPath == "/" ? "/" + name : folderPath + "/" + name;
  }
  /// The target as it is now (a link is not followed: it was resolved).
  bool StatTarget(struct stat& st) const {
    return ::fstatat(folder.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
  }
};

TargetState CheckTarget(const std::u16string& path) {
  const std::string name = Native(path);
  struct stat st {};
  if (::stat(name.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) return TargetState::kNotRegular;
    return ExistingTargetState(name, st);
  }
  // Nothing there, or a link that leads nowhere.
  struct stat link {};
  if (::lstat(name.c_str(), &link) == 0) return TargetState::kNotRegular;
  const std::string folder = FolderOf(name);
  struct stat fs {};
  if (::stat(folder.c_str(), &fs) != 0 || !S_ISDIR(fs.st_mode)) {
    return TargetState::kNoFolder;
  }
  if (!MayMakeFilesIn(folder) || Unchangeable(InodeFlags(folder))) {
    return TargetState::kFolderLocked;
  }
  return TargetState::kWritable;
}

bool IsSameFile(const std::u16string& a, const std::u16string& b) {
  const std::string na = Native(a);
  const std::string nb = Native(b);
  struct stat sa {};
  struct stat sb {};
  const bool hasA = ::stat(na.c_str(), &sa) == 0;
  const bool hasB = ::stat(nb.c_str(), &sb) == 0;
  if (hasA && hasB) return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
  if (hasA != hasB) return false;
  const std::string ra = Resolved(na);
  return !ra.empty() && ra == Resolved(nb);
}

namespace {

FileStamp StampOfStat(const struct stat& st) {
  FileStamp s;
  s.exists = true;
  s.volume = static_cast<std::uint64_t>(st.st_dev);
  s.index = static_cast<std::uint64_t>(st.st_ino);
  s.size = static_cast<std::uint64_t>(st.st_size);
  s.modified = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 +
               st.st_mtim.tv_nsec;
  return s;
}

}  // namespace

FileStamp StampOf(const std::u16string& path) {
  struct stat st {};
  if (::stat(Native(path).c_str(), &st) != 0) return {};
  return StampOfStat(st);
}

ReplacingFile::ReplacingFile(std::u16string target)
    : target_(std::move(target)) {}

ReplacingFile::~ReplacingFile() { Discard(); }

bool ReplacingFile::Open() {
  Discard();
  place_.reset();
  failed_ = false;
  finished_ = false;
  // A link is followed, once: its target is replaced, the link stays.
  const std::string target = Resolved(Native(target_));
  if (target.empty()) return false;
  auto place = std::make_unique<Place>();
  place->folderPath = FolderOf(target);
  place->name = NameOf(target);
  place->folder.Reset(::open(place->folderPath.c_str(), kFolderFlags));
  if (place->folder.get() < 0) return false;
  // The new content of an existing file is the owner's alone until it has
  // the file's own permissions; a new file is made as any other.
  struct stat st {};
  const mode_t mode = place->StatTarget(st) ? 0600 : 0666;
  std::string stem = place->name;
  if (stem.size() + kSuffixRoom > kLongestName) {
    stem.resize(kLongestName - kSuffixRoom);
    // Not within a character's bytes.
    while (!stem.empty() &&
           (static_cast<unsigned char>(stem.back()) & 0xC0) == 0x80) {
      stem.pop_back();
    }
    if (!stem.empty() && static_cast<unsigned char>(stem.back()) >= 0xC0) {
      stem.pop_back();
    }
  }
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    const std::string name = stem + "." + std::to_string(::getpid()) + "-" +
                             std::to_string(attempt) + ".tmp";
    const std::string path =
        (place->folderPath == "/" ? "" : place->folderPath) + "/" + name;
    place->temporaryPath = path;
    int fd = -1;
    int error = 0;
    {
      // Made and registered with no signal between, so that a signal
      // neither leaves it behind nor removes another file of its name.
      const SignalsHeld held;
      fd = ::openat(place->folder.get(), name.c_str(),
                    O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
      if (fd >= 0) {
        place->cleanupSlot = posix::RegisterTemporary(place->temporaryPath);
      } else {
        error = errno;
      }
    }
    if (fd >= 0) {
      handle_ = fd;
      place->temporaryName = name;
      temporary_ = DecodeUtf8(path);
      place_ = std::move(place);
      return true;
    }
    if (error != EEXIST) return false;
  }
  return false;
}

bool ReplacingFile::WriteOut(std::string_view bytes) {
  if (failed_ || handle_ < 0) return false;
  const int fd = static_cast<int>(handle_);
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (put < 0) {
      if (errno == EINTR) continue;
      failed_ = true;
      return false;
    }
    done += static_cast<std::size_t>(put);
  }
  return true;
}

void ReplacingFile::ExpectTarget(const FileStamp& stamp) {
  expected_ = stamp;
  expecting_ = true;
}

bool ReplacingFile::Finish() {
  if (finished_) return true;
  if (!Flush()) {
    Discard();
    return false;
  }
  const int fd = static_cast<int>(handle_);
  struct stat st {};
  bool kept = true;
  if (place_->StatTarget(st) && S_ISREG(st.st_mode)) {
    kept = KeepMetadata(place_->TargetPath(), st, fd);
  }
  const bool synced = kept && ::fsync(fd) == 0;
  handle_ = -1;
  const bool closed = ::close(fd) == 0;
  if (!synced || !closed) {
    Discard();
    return false;
  }
  finished_ = true;
  return true;
}

namespace {

/// The folder's entries reach the disk (the rename with them); a folder
/// that cannot be read for it is left to the system.
void SyncFolder(int folder) {
  const Descriptor readable(
      ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (readable.get() >= 0) ::fsync(readable.get());
}

/// Whether the target of file is still what its stamp says.
bool StillExpected(const FileStamp& expected, const struct stat* now) {
  return now ? expected == StampOfStat(*now) : !expected.exists;
}

}  // namespace

void ReplacingFile::Discard() {
  buffer_.clear();
  if (handle_ >= 0) {
    ::close(static_cast<int>(handle_));
    handle_ = -1;
  }
  if (!temporary_.empty() && place_) {
    const SignalsHeld held;
    ::unlinkat(place_->folder.get(), place_->temporaryName.c_str(), 0);
    posix::UnregisterTemporary(place_->cleanupSlot);
    place_->cleanupSlot = -1;
  }
  temporary_.clear();
  finished_ = false;
}

ReplaceOutcome ReplacingFile::Commit() {
  return ReplaceTogether(nullptr, *this);
}

ReplaceOutcome ReplaceTogether(ReplacingFile* first, ReplacingFile& last) {
  auto discardAll = [&](ReplaceOutcome outcome) {
    if (first) first->Discard();
    last.Discard();
    return outcome;
  };
  // Both complete on the disk before either target changes.
  if (last.temporary_.empty() || !last.Finish()) {
    return discardAll(ReplaceOutcome::kFailed);
  }
  if (first && (first->temporary_.empty() || !first->Finish())) {
    return discardAll(ReplaceOutcome::kFirstFailed);
  }
  ReplacingFile::Place& lp = *last.place_;
  struct stat lastNow {};
  const bool lastExists = lp.StatTarget(lastNow);
  struct stat firstNow {};
  const bool firstExists = first && first->place_->StatTarget(firstNow);
  if ((last.expecting_ &&
       !StillExpected(last.expected_, lastExists ? &lastNow : nullptr)) ||
      (first && first->expecting_ &&
       !StillExpected(first->expected_, firstExists ? &firstNow : nullptr))) {
    return discardAll(ReplaceOutcome::kTargetChanged);
  }
  // Two names for one file cannot both take their content.
  if (first && firstExists && lastExists && firstNow.st_dev == lastNow.st_dev &&
      firstNow.st_ino == lastNow.st_ino) {
    return discardAll(ReplaceOutcome::kFailed);
  }
  const SignalsHeld held;
  enum class Moved {
    kNone,
    kExchanged,
    kCreated,
    kReplaced
  } moved = Moved::kNone;
  if (first) {
    ReplacingFile::Place& fp = *first->place_;
    const int folder = fp.folder.get();
    const char* temporary = fp.temporaryName.c_str();
    const char* name = fp.name.c_str();
    // The earlier content stays under the temporary name until last is in
    // place; a new file is made only where none is.
    if (firstExists &&
        ::renameat2(folder, temporary, folder, name, RENAME_EXCHANGE) == 0) {
      moved = Moved::kExchanged;
    } else if (!firstExists && ::renameat2(folder, temporary, folder, name,
                                           RENAME_NOREPLACE) == 0) {
      moved = Moved::kCreated;
    } else if ((errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP) &&
               ::renameat(folder, temporary, folder, name) == 0) {
      // A file system that exchanges no names.
      moved = Moved::kReplaced;
    } else {
      return discardAll(ReplaceOutcome::kFirstFailed);
    }
    if (moved == Moved::kCreated || moved == Moved::kReplaced) {
      posix::UnregisterTemporary(fp.cleanupSlot);
      fp.cleanupSlot = -1;
      first->temporary_.clear();
    }
  }
  if (::renameat(lp.folder.get(), lp.temporaryName.c_str(), lp.folder.get(),
                 lp.name.c_str()) != 0) {
    ReplaceOutcome outcome = ReplaceOutcome::kFailed;
    if (first) {
      ReplacingFile::Place& fp = *first->place_;
      const int folder = fp.folder.get();
      if (moved == Moved::kExchanged) {
        // The earlier content back; the new one goes with the temporary.
        if (::renameat2(folder, fp.temporaryName.c_str(), folder,
                        fp.name.c_str(), RENAME_EXCHANGE) != 0) {
          outcome = ReplaceOutcome::kFirstOnly;
        }
      } else if (moved == Moved::kCreated) {
        // The file this run made, where there was none.
        if (::unlinkat(folder, fp.name.c_str(), 0) != 0) {
          outcome = ReplaceOutcome::kFirstOnly;
        }
      } else {
        outcome = ReplaceOutcome::kFirstOnly;
      }
    }
    return discardAll(outcome);
  }
  posix::UnregisterTemporary(lp.cleanupSlot);
  lp.cleanupSlot = -1;
  last.temporary_.clear();
  last.finished_ = false;
  if (first) {
    // The earlier content of first, now that last is in place.
    first->Discard();
    SyncFolder(first->place_->folder.get());
  }
  SyncFolder(lp.folder.get());
  return ReplaceOutcome::kReplaced;
}

}  // namespace platform
