// Whole-file access on POSIX systems. Names are UTF-16 inside the system and
// UTF-8 on the file system.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <utility>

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

/// Opens a regular file for reading; -1 for any other file (a device such as
/// /dev/zero or /dev/full, a link to it standing for the file, or a pipe
/// would be read forever). size receives its size.
int OpenRegularFile(const std::u16string& path, std::size_t& size) {
  const int fd = ::open(NativeName(path).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  size = st.st_size > 0 ? static_cast<std::size_t>(st.st_size) : 0;
  return fd;
}

int CreateFileForWriting(const std::u16string& path) {
  return ::open(NativeName(path).c_str(),
                O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
}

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

/// Reads until the buffer is full or the file ends; the count read, or -1
/// when a read fails.
std::int64_t ReadAll(int fd, char* buffer, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t got = ::read(fd, buffer + done, size - done);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    done += static_cast<std::size_t>(got);
  }
  return static_cast<std::int64_t>(done);
}

}  // namespace

bool ReadWholeFile(const std::u16string& path, std::string& bytes) {
  bytes.clear();
  std::size_t size = 0;
  FileDescriptor fd(OpenRegularFile(path, size));
  if (fd.get() < 0) return false;
  if (size > 0) bytes.reserve(size);
  char buffer[1 << 16];
  for (;;) {
    const std::int64_t got = ReadAll(fd.get(), buffer, sizeof buffer);
    if (got < 0) {
      bytes.clear();
      return false;
    }
    bytes.append(buffer, static_cast<std::size_t>(got));
    if (got < static_cast<std::int64_t>(sizeof buffer)) return true;
  }
}

bool ReadFileContents(const std::u16string& path, FileContents& contents) {
  contents.Release();
  std::size_t size = 0;
  FileDescriptor fd(OpenRegularFile(path, size));
  if (fd.get() < 0) return false;
  // The size read from the file system, and more while the file goes on
  // (a file of the system's own may show a size of 0).
  std::size_t capacity = size > 0 ? size : std::size_t{1} << 16;
  auto data = std::make_unique_for_overwrite<char[]>(capacity);
  std::size_t done = 0;
  for (;;) {
    const std::int64_t got =
        ReadAll(fd.get(), data.get() + done, capacity - done);
    if (got < 0) return false;
    done += static_cast<std::size_t>(got);
    if (done < capacity || size > 0) break;
    auto larger = std::make_unique_for_overwrite<char[]>(capacity * 2);
    std::memcpy(larger.get(), data.get(), done);
    data = std::move(larger);
    capacity *= 2;
  }
  contents.data_ = std::move(data);
  contents.size_ = done;
  return true;
}

bool WriteWholeFile(const std::u16string& path, std::string_view bytes) {
  FileDescriptor fd(CreateFileForWriting(path));
  return fd.get() >= 0 && WriteAll(fd.get(), bytes) && fd.Close();
}

FileWriter::FileWriter(const std::u16string& path)
    : handle_(CreateFileForWriting(path)), ok_(handle_ >= 0) {}

FileWriter::~FileWriter() {
  if (handle_ >= 0) ::close(static_cast<int>(handle_));
}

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

bool IsExistingFile(const std::u16string& path) {
  struct stat st {};
  return ::stat(NativeName(path).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool DeleteFileAt(const std::u16string& path) {
  // unlink refuses folders, so a folder of that name is never removed.
  return ::unlink(NativeName(path).c_str()) == 0;
}

}  // namespace platform
