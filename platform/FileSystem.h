// Whole-file access by name, the only way the system touches files.
#pragma once

#include <string>
#include <string_view>

namespace platform {

/// Reads the whole file into bytes. False when it cannot be opened or read,
/// or is no regular file (a device or a pipe may never end); bytes is then
/// empty.
bool ReadWholeFile(const std::u16string& path, std::string& bytes);

/// Creates the file, or truncates it when it exists, and writes bytes in one
/// piece. True only when every byte reached the file; on false the file may
/// hold a part of the bytes and the caller decides what to do with it.
bool WriteWholeFile(const std::u16string& path, std::string_view bytes);

/// What a path names, a symbolic link followed to its target.
enum class FileKind {
  kMissing,  ///< nothing (or a link that leads nowhere)
  kFolder,
  kOther,    ///< a device, a pipe or another file that is no regular one
  kEmpty,    ///< a regular file of no bytes
  kRegular,  ///< a regular file with bytes
};
FileKind KindOfFile(const std::u16string& path);

/// True when path names an existing file (not a folder); a symbolic link is
/// followed to its target.
bool IsExistingFile(const std::u16string& path);

/// Deletes the file. True when it was deleted; false for a missing file, a
/// folder, an invalid path or a file that may not be deleted.
bool DeleteFileAt(const std::u16string& path);

}  // namespace platform
