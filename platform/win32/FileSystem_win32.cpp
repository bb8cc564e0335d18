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

}  // namespace

bool ReadWholeFile(const std::u16string& path, std::string& bytes) {
  bytes.clear();
  if (path.empty()) return false;
  const std::wstring name = win32::ToWide(path);
  // Others may read the file at the same time; a folder does not open
  // without FILE_FLAG_BACKUP_SEMANTICS, so it is refused here.
  FileHandle file(::CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                nullptr));
  if (!file.ok()) return false;
  LARGE_INTEGER size{};
  if (::GetFileSizeEx(file.get(), &size) && size.QuadPart > 0) {
    bytes.reserve(static_cast<std::size_t>(size.QuadPart));
  }
  std::string buffer(1 << 16, '\0');
  for (;;) {
    DWORD got = 0;
    if (!::ReadFile(file.get(), buffer.data(),
                    static_cast<DWORD>(buffer.size()), &got, nullptr)) {
      bytes.clear();
      return false;
    }
    if (got == 0) return true;
    bytes.append(buffer.data(), got);
  }
}

bool WriteWholeFile(const std::u16string& path, std::string_view bytes) {
  if (path.empty()) return false;
  const std::wstring name = win32::ToWide(path);
  FileHandle file(::CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr,
                                CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.ok()) return false;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const DWORD want =
        static_cast<DWORD>(std::min(bytes.size() - done, kChunk));
    DWORD put = 0;
    if (!::WriteFile(file.get(), bytes.data() + done, want, &put, nullptr) ||
        put == 0) {
      return false;  // a disk full shows up as a failure or as nothing written
    }
    done += put;
  }
  return file.Close();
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
