// Replacing a file through a temporary file beside it, on Windows. The
// target's link is followed once, when the temporary file is made (its
// final name as the system resolves it), and its folder is held open so
// that it cannot be renamed or removed meanwhile. The temporary file is made
// with CREATE_NEW under the target's name and a suffix, flushed with
// FlushFileBuffers and moved over an existing target by ReplaceFileW, which
// gives it the replaced file's access control list, owner, attributes,
// alternate streams and creation time; a new target is made by MoveFileExW.
// A file that another program holds open for a moment (a virus scanner, a
// sync client) is tried again for about two seconds.
#include <windows.h>

#include <algorithm>
#include <string>

#include "platform/SafeReplace.h"
#include "platform/win32/Wide.h"

namespace platform {
namespace {

/// WriteFile takes a 32-bit count; larger pieces go in parts.
constexpr std::size_t kChunk = 1u << 30;
/// Names tried for the temporary file before giving up.
constexpr int kNameAttempts = 100;
/// A file held by another program is tried again after these pauses, one
/// longer each time, for about two seconds in all.
constexpr DWORD kRetryPause = 25;
constexpr DWORD kRetryTotal = 2000;

/// The folder part of a path ("." for a bare name), with its delimiter.
std::wstring FolderOf(const std::wstring& path) {
  const std::size_t slash = path.find_last_of(L"\\/");
  if (slash == std::wstring::npos) return L".\\";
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

/// Closes a handle when it goes out of scope.
class Handle {
 public:
  explicit Handle(HANDLE h = INVALID_HANDLE_VALUE) : h_(h) {}
  ~Handle() { Reset(); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HANDLE get() const { return h_; }
  bool valid() const { return h_ != INVALID_HANDLE_VALUE; }
  void Reset(HANDLE h = INVALID_HANDLE_VALUE) {
    if (h_ != INVALID_HANDLE_VALUE) ::CloseHandle(h_);
    h_ = h;
  }

 private:
  HANDLE h_;
};

constexpr DWORD kShareAll =
    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

/// Opens path for access (0: only to ask about it), links followed.
HANDLE OpenFor(const std::wstring& path, DWORD access) {
  return ::CreateFileW(path.c_str(), access, kShareAll, nullptr, OPEN_EXISTING,
                       FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

/// The final name of the file path leads to, links followed; empty when it
/// does not exist or the system gives none.
std::wstring FinalName(const std::wstring& path) {
  const Handle h(OpenFor(path, 0));
  if (!h.valid()) return {};
  const DWORD size =
      ::GetFinalPathNameByHandleW(h.get(), nullptr, 0, FILE_NAME_NORMALIZED);
  if (size == 0) return {};
  std::wstring name(size, L'\0');
  const DWORD got = ::GetFinalPathNameByHandleW(h.get(), name.data(), size,
                                                FILE_NAME_NORMALIZED);
  if (got == 0 || got >= size) return {};
  name.resize(got);
  return name;
}

/// A failure that another program's hold on a file causes for a moment.
bool Transient(DWORD error) {
  return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
         error == ERROR_ACCESS_DENIED ||
         error == ERROR_UNABLE_TO_REMOVE_REPLACED;
}

/// Runs step until it succeeds, fails for good, or about two seconds of
/// transient failures have passed, backing off.
template <class Step>
bool Retried(Step step) {
  DWORD waited = 0;
  for (DWORD k = 1;; ++k) {
    if (step()) return true;
    const DWORD error = ::GetLastError();
    if (!Transient(error) || waited >= kRetryTotal) {
      ::SetLastError(error);
      return false;
    }
    const DWORD pause = std::min(kRetryPause * k, kRetryTotal - waited);
    ::Sleep(pause);
    waited += pause;
  }
}

/// A part of the name that Windows would store otherwise: one ending in a
/// blank or a dot, which it drops ("." and ".." excepted).
bool NameWouldChange(const std::wstring& path) {
  std::size_t start = 0;
  // The "\\?\" of a name that the system takes as given.
  if (path.rfind(L"\\\\?\\", 0) == 0) return false;
  for (std::size_t k = 0; k <= path.size(); ++k) {
    if (k < path.size() && path[k] != L'\\' && path[k] != L'/') continue;
    const std::wstring_view part(path.data() + start, k - start);
    start = k + 1;
    if (part.empty() || part == L"." || part == L"..") continue;
    if (part.back() == L' ' || part.back() == L'.') return true;
  }
  return false;
}

/// Whether the system grants access to path (a folder too), asked by
/// opening it for that access; a file another program holds without
/// sharing counts as granted, as the replacement is tried again.
bool Granted(const std::wstring& path, DWORD access) {
  const Handle h(OpenFor(path, access));
  return h.valid() || ::GetLastError() == ERROR_SHARING_VIOLATION;
}

FileStamp StampOfInfo(const BY_HANDLE_FILE_INFORMATION& info) {
  FileStamp s;
  s.exists = true;
  s.volume = info.dwVolumeSerialNumber;
  s.index = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) |
            info.nFileIndexLow;
  s.size = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) |
           info.nFileSizeLow;
  s.modified = static_cast<std::int64_t>(
      (static_cast<std::uint64_t>(info.ftLastWriteTime.dwHighDateTime) << 32) |
      info.ftLastWriteTime.dwLowDateTime);
  return s;
}

FileStamp StampOfName(const std::wstring& name) {
  const Handle h(OpenFor(name, 0));
  BY_HANDLE_FILE_INFORMATION info{};
  if (!h.valid() || !::GetFileInformationByHandle(h.get(), &info)) return {};
  return StampOfInfo(info);
}

}  // namespace

/// Where the target lies: its final name, resolved at Open, and its folder,
/// held open (without letting others delete or rename it) from then on.
struct ReplacingFile::Place {
  std::wstring target;  ///< the final name, links followed
  std::wstring temporary;
  Handle folder;
};

TargetState CheckTarget(const std::u16string& path) {
  if (path.empty()) return TargetState::kNoFolder;
  const std::wstring name = win32::ToWide(path);
  if (NameWouldChange(name)) return TargetState::kNameChanged;
  const DWORD attributes = ::GetFileAttributesW(name.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const std::wstring folder = FolderOf(name);
    const DWORD f = ::GetFileAttributesW(folder.c_str());
    if (f == INVALID_FILE_ATTRIBUTES || (f & FILE_ATTRIBUTE_DIRECTORY) == 0) {
      return TargetState::kNoFolder;
    }
    if (!Granted(folder, FILE_ADD_FILE)) return TargetState::kFolderLocked;
    return TargetState::kWritable;
  }
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return TargetState::kNotRegular;
  }
  // A device (CON, NUL, COM1 ...) opens as no disk file.
  {
    const Handle h(OpenFor(name, 0));
    if (!h.valid() || ::GetFileType(h.get()) != FILE_TYPE_DISK) {
      return TargetState::kNotRegular;
    }
  }
  // The system's answer for this user: the read-only attribute and the
  // file's access control list alike.
  if ((attributes & FILE_ATTRIBUTE_READONLY) != 0 ||
      !Granted(name, GENERIC_WRITE)) {
    return TargetState::kNotWritable;
  }
  const std::wstring final = FinalName(name);
  if (!Granted(FolderOf(final.empty() ? name : final), FILE_ADD_FILE)) {
    return TargetState::kFolderLocked;
  }
  return TargetState::kWritable;
}

bool IsSameFile(const std::u16string& a, const std::u16string& b) {
  const std::wstring wa = win32::ToWide(a);
  const std::wstring wb = win32::ToWide(b);
  const FileStamp ia = StampOfName(wa);
  const FileStamp ib = StampOfName(wb);
  if (ia.exists && ib.exists) {
    return ia.volume == ib.volume && ia.index == ib.index;
  }
  if (ia.exists != ib.exists) return false;
  const std::wstring fa = FullName(wa);
  const std::wstring fb = FullName(wb);
  return !fa.empty() && ::CompareStringOrdinal(
                            fa.c_str(), static_cast<int>(fa.size()), fb.c_str(),
                            static_cast<int>(fb.size()), TRUE) == CSTR_EQUAL;
}

FileStamp StampOf(const std::u16string& path) {
  return StampOfName(win32::ToWide(path));
}

ReplacingFile::ReplacingFile(std::u16string target)
    : target_(std::move(target)) {}

ReplacingFile::~ReplacingFile() { Discard(); }

bool ReplacingFile::Open() {
  Discard();
  place_.reset();
  failed_ = false;
  finished_ = false;
  if (target_.empty()) return false;
  auto place = std::make_unique<Place>();
  const std::wstring given = win32::ToWide(target_);
  // A link is followed, once: its final target is what is replaced.
  place->target = FinalName(given);
  if (place->target.empty()) place->target = FullName(given);
  if (place->target.empty()) return false;
  place->folder.Reset(
      ::CreateFileW(FolderOf(place->target).c_str(), FILE_LIST_DIRECTORY,
                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                    FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  const std::wstring stem =
      place->target + L"." + std::to_wstring(::GetCurrentProcessId()) + L"-";
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    const std::wstring name = stem + std::to_wstring(attempt) + L".tmp";
    const HANDLE h = ::CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr,
                                   CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
      handle_ = reinterpret_cast<std::intptr_t>(h);
      place->temporary = name;
      temporary_ = win32::FromWide(name);
      place_ = std::move(place);
      return true;
    }
    if (::GetLastError() != ERROR_FILE_EXISTS &&
        ::GetLastError() != ERROR_ALREADY_EXISTS) {
      return false;
    }
  }
  return false;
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
  const bool flushed = ::FlushFileBuffers(AsHandle(handle_)) != 0;
  const bool closed = ::CloseHandle(AsHandle(handle_)) != 0;
  handle_ = -1;
  if (!flushed || !closed) {
    Discard();
    return false;
  }
  finished_ = true;
  return true;
}

void ReplacingFile::Discard() {
  buffer_.clear();
  if (handle_ != -1) {
    ::CloseHandle(AsHandle(handle_));
    handle_ = -1;
  }
  if (!temporary_.empty() && place_) {
    // Nothing was given to the temporary file that would stop its removal
    // (attributes go to the target only once it is in place).
    Retried([&] { return ::DeleteFileW(place_->temporary.c_str()) != 0; });
  }
  temporary_.clear();
  finished_ = false;
}

namespace {

/// A name beside the temporary file that no file has.
std::wstring FreeName(const std::wstring& temporary) {
  for (int k = 0; k < kNameAttempts; ++k) {
    const std::wstring name = temporary + L"." + std::to_wstring(k) + L".old";
    if (::GetFileAttributesW(name.c_str()) == INVALID_FILE_ATTRIBUTES) {
      return name;
    }
  }
  return {};
}

/// Moves the finished temporary file over target: ReplaceFileW for an
/// existing target, its earlier content kept under the name backup is set
/// to (the caller removes it or puts it back), MoveFileExW for a new one,
/// backup then empty; a file held by another program is tried again. The
/// earlier file's attributes are applied once the new content is in place
/// (not every implementation of ReplaceFileW carries them over). True when
/// the target holds the new content; on false it is as it was.
bool MoveIntoPlace(const std::wstring& target, const std::wstring& temporary,
                   std::wstring& backup) {
  backup.clear();
  const DWORD attributes = ::GetFileAttributesW(target.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    // Never over a file that appeared meanwhile.
    return Retried([&] {
      return ::MoveFileExW(temporary.c_str(), target.c_str(),
                           MOVEFILE_WRITE_THROUGH) != 0;
    });
  }
  // A backup of our own naming: without one, an implementation may make a
  // file of its own naming and leave it behind when the replacement fails.
  backup = FreeName(temporary);
  if (backup.empty()) return false;
  const bool done = Retried([&] {
    return ::ReplaceFileW(
               target.c_str(), temporary.c_str(), backup.c_str(),
               REPLACEFILE_WRITE_THROUGH | REPLACEFILE_IGNORE_MERGE_ERRORS,
               nullptr, nullptr) != 0;
  });
  if (done) {
    if (::GetFileAttributesW(target.c_str()) != attributes) {
      ::SetFileAttributesW(target.c_str(), attributes);
    }
    return true;
  }
  if (::GetLastError() == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2) {
    // The replaced file went to the backup name: back to its own.
    ::MoveFileExW(backup.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH);
  }
  backup.clear();
  return false;
}

/// Removes a replaced file's earlier content kept under backup.
void RemoveBackup(const std::wstring& backup) {
  if (backup.empty()) return;
  Retried([&] { return ::DeleteFileW(backup.c_str()) != 0; });
}

}  // namespace

ReplaceOutcome ReplacingFile::Commit() {
  return ReplaceTogether(nullptr, *this);
}

ReplaceOutcome ReplaceTogether(ReplacingFile* first, ReplacingFile& last) {
  auto discardAll = [&](ReplaceOutcome outcome) {
    if (first) first->Discard();
    last.Discard();
    return outcome;
  };
  if (last.temporary_.empty() || !last.Finish()) {
    return discardAll(ReplaceOutcome::kFailed);
  }
  if (first && (first->temporary_.empty() || !first->Finish())) {
    return discardAll(ReplaceOutcome::kFirstFailed);
  }
  ReplacingFile::Place& lp = *last.place_;
  const FileStamp lastNow = StampOfName(lp.target);
  const FileStamp firstNow =
      first ? StampOfName(first->place_->target) : FileStamp{};
  if ((last.expecting_ && !(last.expected_ == lastNow)) ||
      (first && first->expecting_ && !(first->expected_ == firstNow))) {
    return discardAll(ReplaceOutcome::kTargetChanged);
  }
  if (first && firstNow.exists && lastNow.exists &&
      firstNow.volume == lastNow.volume && firstNow.index == lastNow.index) {
    return discardAll(ReplaceOutcome::kFailed);
  }
  std::wstring backup;  ///< first's earlier content, until last is in place
  if (first) {
    ReplacingFile::Place& fp = *first->place_;
    if (!MoveIntoPlace(fp.target, fp.temporary, backup)) {
      return discardAll(ReplaceOutcome::kFirstFailed);
    }
    first->temporary_.clear();
  }
  std::wstring lastBackup;
  if (!MoveIntoPlace(lp.target, lp.temporary, lastBackup)) {
    ReplaceOutcome outcome = ReplaceOutcome::kFailed;
    if (first) {
      ReplacingFile::Place& fp = *first->place_;
      // The earlier content back (the file itself, with all it had), or no
      // file where there was none.
      const bool restored =
          !backup.empty()
              ? Retried([&] {
                  return ::MoveFileExW(backup.c_str(), fp.target.c_str(),
                                       MOVEFILE_REPLACE_EXISTING |
                                           MOVEFILE_WRITE_THROUGH) != 0;
                })
              : Retried([&] { return ::DeleteFileW(fp.target.c_str()) != 0; });
      if (!restored) outcome = ReplaceOutcome::kFirstOnly;
    }
    return discardAll(outcome);
  }
  last.temporary_.clear();
  last.finished_ = false;
  RemoveBackup(lastBackup);
  RemoveBackup(backup);
  return ReplaceOutcome::kReplaced;
}

}  // namespace platform
