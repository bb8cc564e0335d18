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

/// Writes all of bytes; false when a write fails.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t put = ::write(fd, bytes.data(), bytes.size());
    if (put < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
  return true;
}

/// Opens path without waiting for the other end of a pipe standing in its
/// name (opening a pipe waits for a writer, or a reader, forever; without a
/// reader the open for writing fails instead). Once open, reads and writes
/// wait as usual. -1 when it cannot be opened.
int OpenWithoutWaiting(const std::u16string& path, int flags) {
  const int fd = ::open(NativeName(path).c_str(), flags | O_NONBLOCK, 0666);
  if (fd < 0) return -1;
  const int status = ::fcntl(fd, F_GETFL);
  if (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
    FileDescriptor closing(fd);
    return -1;
  }
  return fd;
}

}  // namespace

FileReader::FileReader(const std::u16string& path)
    : handle_(OpenWithoutWaiting(path, O_RDONLY | O_CLOEXEC)),
      ok_(handle_ >= 0) {
  struct stat st {};
  // Only a regular file has an end: a device such as /dev/zero (a link to it
  // standing for the file) or a pipe would be read forever.
  if (ok_ &&
      (::fstat(static_cast<int>(handle_), &st) != 0 || !S_ISREG(st.st_mode))) {
    ok_ = false;
  }
  if (ok_ && st.st_size > 0) size_ = static_cast<std::size_t>(st.st_size);
}

FileReader::~FileReader() { FileDescriptor closing(static_cast<int>(handle_)); }

std::int64_t FileReader::Read(char* buffer, std::size_t size) {
  std::size_t done = 0;
  while (ok_ && done < size) {
    const ssize_t got =
        ::read(static_cast<int>(handle_), buffer + done, size - done);
    if (got == 0) break;
    if (got < 0) {
      ok_ = errno == EINTR;
      continue;
    }
    done += static_cast<std::size_t>(got);
  }
  return ok_ ? static_cast<std::int64_t>(done) : -1;
}

bool FileReader::Rewind() {
  ok_ = ok_ && ::lseek(static_cast<int>(handle_), 0, SEEK_SET) == 0;
  return ok_;
}

FileWriter::FileWriter(const std::u16string& path)
    : handle_(
          OpenWithoutWaiting(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC)),
      ok_(handle_ >= 0),
      opened_(ok_) {}

FileWriter::~FileWriter() { FileDescriptor closing(static_cast<int>(handle_)); }

bool FileWriter::Write(std::string_view bytes) {
  ok_ = ok_ && WriteAll(static_cast<int>(handle_), bytes);
  return ok_;
}

bool FileWriter::Close() {
  FileDescriptor fd(static_cast<int>(handle_));
  handle_ = -1;
  const bool closed = fd.Close();
  ok_ = ok_ && closed;
  return ok_;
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
