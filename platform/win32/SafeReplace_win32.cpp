// Replacing a file through a temporary file beside it, on Windows: the
// temporary file is made by GetTempFileNameW in the target's folder, flushed
// with FlushFileBuffers, given the target's attributes and moved over the
// target by MoveFileExW, which replaces it in one step.
#include <windows.h>

#include <algorithm>
#include <string>

#include "platform/SafeReplace.h"
#include "platform/win32/Wide.h"

namespace platform {
namespace {

/// WriteFile takes a 32-bit count; larger pieces go in parts.
constexpr std::size_t kChunk = 1u << 30;

/// The folder part of a path ("." for a bare name).
std::wstring FolderOf(const std::wstring& path) {
  const std::size_t slash = path.find_last_of(L"\\/");
  if (slash == std::wstring::npos) return L".";
  return path.substr(0, slash + 1);
}

/// The full name of path as the system resolves it; empty when it cannot.
std::wstring FullName(const std::wstring& path) {
  const DWORD size = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (size == 0) return {};
  std::wstring full(size, L'\0');
  const DWORD got =
      ::GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
  if (got == 0 || got >= size) return {};
  full.resize(got);
  return full;
}

HANDLE AsHandle(std::intptr_t h) { return reinterpret_cast<HANDLE>(h); }

}  // namespace

TargetState CheckTarget(const std::u16string& path) {
  if (path.empty()) return TargetState::kNoFolder;
  const std::wstring name = win32::ToWide(path);
  const DWORD attributes = ::GetFileAttributesW(name.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD folder = ::GetFileAttributesW(FolderOf(name).c_str());
    if (folder == INVALID_FILE_ATTRIBUTES ||
        (folder & FILE_ATTRIBUTE_DIRECTORY) == 0) {
      return TargetState::kNoFolder;
    }
    return TargetState::kWritable;
  }
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return TargetState::kNotRegular;
  }
  // A device (CON, NUL, COM1 ...) opens as no disk file.
  const HANDLE h = ::CreateFileW(
      name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return TargetState::kNotRegular;
  const DWORD type = ::GetFileType(h);
  ::CloseHandle(h);
  if (type != FILE_TYPE_DISK) return TargetState::kNotRegular;
  if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) {
    return TargetState::kNotWritable;
  }
  return TargetState::kWritable;
}

bool IsSameFile(const std::u16string& a, const std::u16string& b) {
  auto identity = [](const std::wstring& name,
                     BY_HANDLE_FILE_INFORMATION& info) {
    const HANDLE h = ::CreateFileW(
        name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    const bool ok = ::GetFileInformationByHandle(h, &info) != 0;
    ::CloseHandle(h);
    return ok;
  };
  const std::wstring wa = win32::ToWide(a);
  const std::wstring wb = win32::ToWide(b);
  BY_HANDLE_FILE_INFORMATION ia{};
  BY_HANDLE_FILE_INFORMATION ib{};
  const bool hasA = identity(wa, ia);
  const bool hasB = identity(wb, ib);
  if (hasA && hasB) {
    return ia.dwVolumeSerialNumber == ib.dwVolumeSerialNumber &&
           ia.nFileIndexHigh == ib.nFileIndexHigh &&
           ia.nFileIndexLow == ib.nFileIndexLow;
  }
  if (hasA != hasB) return false;
  const std::wstring fa = FullName(wa);
  const std::wstring fb = FullName(wb);
  return !fa.empty() && ::CompareStringOrdinal(
                            fa.c_str(), static_cast<int>(fa.size()), fb.c_str(),
                            static_cast<int>(fb.size()), TRUE) == CSTR_EQUAL;
}

ReplacingFile::ReplacingFile(std::u16string target)
    : target_(std::move(target)) {}

ReplacingFile::~ReplacingFile() { Discard(); }

bool ReplacingFile::Open() {
  Discard();
  failed_ = false;
  if (target_.empty()) return false;
  const std::wstring folder = FolderOf(win32::ToWide(target_));
  wchar_t name[MAX_PATH + 1] = {};
  // Creates an empty file of a new name in the folder.
  if (::GetTempFileNameW(folder.c_str(), L"dc", 0, name) == 0) return false;
  temporary_ = win32::FromWide(name);
  const HANDLE h =
      ::CreateFileW(name, GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING,
                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    Discard();
    return false;
  }
  handle_ = reinterpret_cast<std::intptr_t>(h);
  return true;
}

bool ReplacingFile::WriteOut(std::string_view bytes) {
  if (failed_ || handle_ == -1) return false;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const DWORD want =
        static_cast<DWORD>(std::min(bytes.size() - done, kChunk));
    DWORD put = 0;
    if (!::WriteFile(AsHandle(handle_), bytes.data() + done, want, &put,
                     nullptr) ||
        put == 0) {
      failed_ = true;  // a full disk shows as a failure or nothing written
      return false;
    }
    done += put;
  }
  return true;
}

bool ReplacingFile::Commit() {
  if (!Flush()) {
    Discard();
    return false;
  }
  const bool flushed = ::FlushFileBuffers(AsHandle(handle_)) != 0;
  const bool closed = ::CloseHandle(AsHandle(handle_)) != 0;
  handle_ = -1;
  const std::wstring target = win32::ToWide(target_);
  const std::wstring temporary = win32::ToWide(temporary_);
  // The replaced file's attributes (hidden, archive ...) go to its successor.
  const DWORD attributes = ::GetFileAttributesW(target.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    ::SetFileAttributesW(temporary.c_str(), attributes);
  }
  if (!flushed || !closed ||
      !::MoveFileExW(temporary.c_str(), target.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    Discard();
    return false;
  }
  temporary_.clear();
  return true;
}

void ReplacingFile::Discard() {
  buffer_.clear();
  if (handle_ != -1) {
    ::CloseHandle(AsHandle(handle_));
    handle_ = -1;
  }
  if (!temporary_.empty()) {
    ::DeleteFileW(win32::ToWide(temporary_).c_str());
    temporary_.clear();
  }
}

}  // namespace platform
