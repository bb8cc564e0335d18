// Whole-file access on Windows, by wide-character (UTF-16) names, so that
// folders with any characters in their names work whatever the code page.
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

#include "platform/FileSystem.h"
#include "platform/win32/Wide.h"

namespace platform {
namespace {

/// A file handle, closed when it goes out of scope.
class FileHandle {
 public:
  explicit FileHandle(HANDLE handle) : handle_(handle) {}
  ~FileHandle() {
    if (ok()) ::CloseHandle(handle_);
  }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  bool ok() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return handle_; }
  /// Closes now and tells whether the close succeeded.
  bool Close() {
    const HANDLE handle = handle_;
    handle_ = INVALID_HANDLE_VALUE;
    return handle == INVALID_HANDLE_VALUE || ::CloseHandle(handle) != 0;
  }

 private:
  HANDLE handle_;
};

// ReadFile and WriteFile take a 32-bit count; larger files go in pieces.
constexpr std::size_t kChunk = 1u << 30;

/// Opens a file for reading, others reading at the same time; a folder does
/// not open without FILE_FLAG_BACKUP_SEMANTICS, so it is refused here. size
/// receives its size.
HANDLE OpenForReading(const std::u16string& path, std::size_t& size) {
  size = 0;
  if (path.empty()) return INVALID_HANDLE_VALUE;
  const std::wstring name = win32::ToWide(path);
  const HANDLE file =
      ::CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  LARGE_INTEGER bytes{};
  if (file != INVALID_HANDLE_VALUE && ::GetFileSizeEx(file, &bytes) &&
      bytes.QuadPart > 0) {
    size = static_cast<std::size_t>(bytes.QuadPart);
  }
  return file;
}

HANDLE CreateForWriting(const std::u16string& path) {
  if (path.empty()) return INVALID_HANDLE_VALUE;
  const std::wstring name = win32::ToWide(path);
  return ::CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

/// Writes all of bytes; false when a write fails.
bool WriteAll(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    const DWORD want = static_cast<DWORD>(std::min(bytes.size(), kChunk));
    DWORD put = 0;
    if (!::WriteFile(file, bytes.data(), want, &put, nullptr) || put == 0) {
      return false;  // a disk full shows up as a failure or as nothing written
    }
    bytes.remove_prefix(put);
  }
  return true;
}

/// Reads until the buffer is full or the file ends; the count read, or -1
/// when a read fails.
std::int64_t ReadAll(HANDLE file, char* buffer, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const DWORD want = static_cast<DWORD>(std::min(size - done, kChunk));
    DWORD got = 0;
    if (!::ReadFile(file, buffer + done, want, &got, nullptr)) return -1;
    if (got == 0) break;
    done += got;
  }
  return static_cast<std::int64_t>(done);
}

HANDLE AsHandle(std::intptr_t h) { return reinterpret_cast<HANDLE>(h); }

}  // namespace

bool ReadWholeFile(const std::u16string& path, std::string& bytes) {
  bytes.clear();
  std::size_t size = 0;
  FileHandle file(OpenForReading(path, size));
  if (!file.ok()) return false;
  if (size > 0) bytes.reserve(size);
  std::string buffer(1 << 16, '\0');
  for (;;) {
    const std::int64_t got = ReadAll(file.get(), buffer.data(), buffer.size());
    if (got < 0) {
      bytes.clear();
      return false;
    }
    bytes.append(buffer.data(), static_cast<std::size_t>(got));
    if (got < static_cast<std::int64_t>(buffer.size())) return true;
  }
}

bool ReadFileContents(const std::u16string& path, FileContents& contents) {
  contents.Release();
  std::size_t size = 0;
  FileHandle file(OpenForReading(path, size));
  if (!file.ok()) return false;
  // The size read from the file system, and more while the file goes on.
  std::size_t capacity = size > 0 ? size : std::size_t{1} << 16;
  auto data = std::make_unique_for_overwrite<char[]>(capacity);
  std::size_t done = 0;
  for (;;) {
    const std::int64_t got =
        ReadAll(file.get(), data.get() + done, capacity - done);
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
  FileHandle file(CreateForWriting(path));
  return file.ok() && WriteAll(file.get(), bytes) && file.Close();
}

FileWriter::FileWriter(const std::u16string& path)
    : handle_(reinterpret_cast<std::intptr_t>(CreateForWriting(path))),
      ok_(AsHandle(handle_) != INVALID_HANDLE_VALUE) {}

FileWriter::~FileWriter() { FileHandle closing(AsHandle(handle_)); }

bool FileWriter::Write(std::string_view bytes) {
  ok_ = ok_ && WriteAll(AsHandle(handle_), bytes);
  return ok_;
}

bool FileWriter::Close() {
  FileHandle file(AsHandle(handle_));
  handle_ = reinterpret_cast<std::intptr_t>(INVALID_HANDLE_VALUE);
  const bool closed = file.Close();
  ok_ = ok_ && closed;
  return ok_;
}

bool IsExistingFile(const std::u16string& path) {
  if (path.empty()) return false;
  const std::wstring name = win32::ToWide(path);
  const DWORD attributes = ::GetFileAttributesW(name.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return false;
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
  }
  // A symbolic link or junction: the attributes above are the link's own.
  // Opening it follows the link; a dangling link does not open.
  FileHandle target(::CreateFileW(
      name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!target.ok()) return false;
  BY_HANDLE_FILE_INFORMATION info{};
  if (!::GetFileInformationByHandle(target.get(), &info)) return false;
  return (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool DeleteFileAt(const std::u16string& path) {
  if (path.empty()) return false;
  // DeleteFileW refuses folders, read-only files and files that another
  // program holds open without delete sharing.
  const std::wstring name = win32::ToWide(path);
  return ::DeleteFileW(name.c_str()) != 0;
}

}  // namespace platform
