// Whole-file access on POSIX systems. Names are UTF-16 inside the system and
// UTF-8 on the file system.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/FileSystem.h"
#include "platform/TextCodec.h"

namespace platform {
namespace {

/// Closes a file descriptor when it goes out of scope.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }
  /// Closes now and tells whether the close succeeded (a delayed write error
  /// shows up here on some file systems).
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return fd < 0 || ::close(fd) == 0;
  }

 private:
  int fd_;
};

std::string NativeName(const std::u16string& path) { return EncodeUtf8(path); }

}  // namespace

bool ReadWholeFile(const std::u16string& path, std::string& bytes) {
  bytes.clear();
  FileDescriptor fd(::open(NativeName(path).c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) return false;
  struct stat st {};
  // Only a regular file has an end: a device such as /dev/zero or /dev/full
  // (a link to it standing for the file) or a pipe would be read forever.
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  if (st.st_size > 0) bytes.reserve(static_cast<std::size_t>(st.st_size));
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
    if (got == 0) return true;
    if (got < 0) {
      if (errno == EINTR) continue;
      bytes.clear();
      return false;
    }
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
}

bool WriteWholeFile(const std::u16string& path, std::string_view bytes) {
  FileDescriptor fd(::open(NativeName(path).c_str(),
                           O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
  if (fd.get() < 0) return false;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put =
        ::write(fd.get(), bytes.data() + done, bytes.size() - done);
    if (put < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(put);
  }
  return fd.Close();
}

FileKind KindOfFile(const std::u16string& path) {
  struct stat st {};
  if (::stat(NativeName(path).c_str(), &st) != 0) return FileKind::kMissing;
  if (S_ISDIR(st.st_mode)) return FileKind::kFolder;
  if (!S_ISREG(st.st_mode)) return FileKind::kOther;
  return st.st_size == 0 ? FileKind::kEmpty : FileKind::kRegular;
}

bool IsExistingFile(const std::u16string& path) {
  struct stat st {};
  return ::stat(NativeName(path).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool DeleteFileAt(const std::u16string& path) {
  // unlink refuses folders, so a folder of that name is never removed.
  return ::unlink(NativeName(path).c_str()) == 0;
}

}  // namespace platform
