// Whole-file access on Windows, by wide-character (UTF-16) names, so that
// folders with any characters in their names work whatever the code page.
#include <windows.h>

#include <algorithm>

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

HANDLE AsHandle(std::intptr_t h) { return reinterpret_cast<HANDLE>(h); }

}  // namespace

FileReader::FileReader(const std::u16string& path)
    : handle_(reinterpret_cast<std::intptr_t>(INVALID_HANDLE_VALUE)),
      ok_(false) {
  if (path.empty()) return;
  const std::wstring name = win32::ToWide(path);
  // Others may read the file at the same time; a folder does not open
  // without FILE_FLAG_BACKUP_SEMANTICS, so it is refused here.
  const HANDLE file =
      ::CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  handle_ = reinterpret_cast<std::intptr_t>(file);
  ok_ = file != INVALID_HANDLE_VALUE;
  LARGE_INTEGER size{};
  if (ok_ && ::GetFileSizeEx(file, &size) && size.QuadPart > 0) {
    size_ = static_cast<std::size_t>(size.QuadPart);
  }
}

FileReader::~FileReader() { FileHandle closing(AsHandle(handle_)); }

std::int64_t FileReader::Read(char* buffer, std::size_t size) {
  std::size_t done = 0;
  while (ok_ && done < size) {
    const DWORD want = static_cast<DWORD>(std::min(size - done, kChunk));
    DWORD got = 0;
    ok_ =
        ::ReadFile(AsHandle(handle_), buffer + done, want, &got, nullptr) != 0;
    if (got == 0) break;
    done += got;
  }
  return ok_ ? static_cast<std::int64_t>(done) : -1;
}

bool FileReader::Rewind() {
  LARGE_INTEGER start{};
  ok_ =
      ok_ && ::SetFilePointerEx(AsHandle(handle_), start, nullptr, FILE_BEGIN);
  return ok_;
}

FileWriter::FileWriter(const std::u16string& path)
    : handle_(reinterpret_cast<std::intptr_t>(INVALID_HANDLE_VALUE)),
      ok_(false),
      opened_(false) {
  if (path.empty()) return;
  const std::wstring name = win32::ToWide(path);
  // CREATE_ALWAYS refuses an existing hidden or system file unless those
  // attributes are asked for again: the file is truncated and stays hidden.
  DWORD attributes = FILE_ATTRIBUTE_NORMAL;
  const DWORD existing = ::GetFileAttributesW(name.c_str());
  if (existing != INVALID_FILE_ATTRIBUTES &&
      (existing & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0) {
    attributes = existing & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
  }
  const HANDLE file = ::CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr,
                                    CREATE_ALWAYS, attributes, nullptr);
  handle_ = reinterpret_cast<std::intptr_t>(file);
  ok_ = file != INVALID_HANDLE_VALUE;
  opened_ = ok_;
}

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

FileKind KindOfFile(const std::u16string& path) {
  if (path.empty()) return FileKind::kMissing;
  const std::wstring name = win32::ToWide(path);
  // Opening follows a link; a folder opens with FILE_FLAG_BACKUP_SEMANTICS.
  FileHandle file(::CreateFileW(
      name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!file.ok()) {
    const DWORD error = ::GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND
               ? FileKind::kMissing
               : FileKind::kOther;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (!::GetFileInformationByHandle(file.get(), &info)) {
    return ::GetFileType(file.get()) == FILE_TYPE_DISK ? FileKind::kRegular
                                                       : FileKind::kOther;
  }
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return FileKind::kFolder;
  }
  if (::GetFileType(file.get()) != FILE_TYPE_DISK) return FileKind::kOther;
  return info.nFileSizeHigh == 0 && info.nFileSizeLow == 0 ? FileKind::kEmpty
                                                           : FileKind::kRegular;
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
