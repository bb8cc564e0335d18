// Replacing a file through a temporary file beside it, on POSIX systems:
// created with O_EXCL under a name no other file has, synced, given the
// target's mode and owner, and renamed over the target (rename replaces in
// one step).
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string>

#include "platform/SafeReplace.h"
#include "platform/TextCodec.h"

namespace platform {
namespace {

/// Names tried for the temporary file before giving up.
constexpr int kNameAttempts = 100;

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

}  // namespace

TargetState CheckTarget(const std::u16string& path) {
  const std::string name = Native(path);
  struct stat st {};
  if (::stat(name.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) return TargetState::kNotRegular;
    if (!MayWrite(name)) return TargetState::kNotWritable;
    const std::string full = Resolved(name);
    if (full.empty() || !MayMakeFilesIn(FolderOf(full))) {
      return TargetState::kFolderLocked;
    }
    return TargetState::kWritable;
  }
  // Nothing there, or a link that leads nowhere.
  struct stat link {};
  if (::lstat(name.c_str(), &link) == 0) return TargetState::kNotRegular;
  const std::string folder = FolderOf(name);
  struct stat fs {};
  if (::stat(folder.c_str(), &fs) != 0 || !S_ISDIR(fs.st_mode)) {
    return TargetState::kNoFolder;
  }
  if (!MayMakeFilesIn(folder)) return TargetState::kFolderLocked;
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

ReplacingFile::ReplacingFile(std::u16string target)
    : target_(std::move(target)) {}

ReplacingFile::~ReplacingFile() { Discard(); }

bool ReplacingFile::Open() {
  Discard();
  failed_ = false;
  // A link is followed: its target is replaced, the link stays.
  const std::string target = Resolved(Native(target_));
  if (target.empty()) return false;
  const std::string stem = FolderOf(target) + "/." + NameOf(target) + ".";
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    const std::string name = stem + std::to_string(::getpid()) + "-" +
                             std::to_string(attempt) + ".tmp";
    const int fd =
        ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      handle_ = fd;
      temporary_ = DecodeUtf8(name);
      return true;
    }
    if (errno != EEXIST) return false;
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

bool ReplacingFile::Commit() {
  if (!Flush()) {
    Discard();
    return false;
  }
  const int fd = static_cast<int>(handle_);
  const std::string target = Resolved(Native(target_));
  struct stat st {};
  if (!target.empty() && ::stat(target.c_str(), &st) == 0) {
    // The replaced file's permissions and, where allowed, its owner.
    if (::fchmod(fd, st.st_mode & 07777) != 0) {
      Discard();
      return false;
    }
    if (::fchown(fd, st.st_uid, st.st_gid) != 0) {
      // Only the superuser may give a file away; the owner is then the user.
    }
  }
  const bool synced = ::fsync(fd) == 0;
  handle_ = -1;
  const bool closed = ::close(fd) == 0;
  const std::string temporary = Native(temporary_);
  if (!synced || !closed || target.empty() ||
      ::rename(temporary.c_str(), target.c_str()) != 0) {
    ::unlink(temporary.c_str());
    temporary_.clear();
    return false;
  }
  temporary_.clear();
  // The rename itself reaches the disk with the folder's entry.
  const int folder =
      ::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
  return true;
}

void ReplacingFile::Discard() {
  buffer_.clear();
  if (handle_ >= 0) {
    ::close(static_cast<int>(handle_));
    handle_ = -1;
  }
  if (!temporary_.empty()) {
    ::unlink(Native(temporary_).c_str());
    temporary_.clear();
  }
}

}  // namespace platform
