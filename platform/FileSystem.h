// Whole-file access by name, the only way the system touches files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

/// Reads the whole file into bytes. False when it cannot be opened or read,
/// or is no regular file (a device or a pipe may never end); bytes is then
/// empty.
bool ReadWholeFile(const std::u16string& path, std::string& bytes);

/// A file read from its start in pieces into the caller's buffer, so that a
/// large file is never held whole. The files that ReadWholeFile refuses do
/// not open.
class FileReader {
 public:
  explicit FileReader(const std::u16string& path);
  ~FileReader();
  FileReader(const FileReader&) = delete;
  FileReader& operator=(const FileReader&) = delete;

  /// Opened, and no read has failed.
  bool Ok() const { return ok_; }
  /// The size the file system gives for the file (0 when it gives none).
  std::size_t Size() const { return size_; }
  /// Reads the next bytes of the file into buffer, filling it unless the
  /// file ends first: the count read, 0 at the end, -1 when a read failed.
  std::int64_t Read(char* buffer, std::size_t size);
  /// Goes back to the start of the file; false when it cannot.
  bool Rewind();

 private:
  std::intptr_t handle_;  ///< the system's: a descriptor or a handle
  std::size_t size_ = 0;
  bool ok_;
};

/// A file written in pieces, in order: created, or truncated when it exists,
/// when constructed; closed when destroyed if Close was not called. Each
/// piece goes to the file as it is (the caller gathers small ones).
/// WriteWholeFile is one piece.
class FileWriter {
 public:
  explicit FileWriter(const std::u16string& path);
  ~FileWriter();
  FileWriter(const FileWriter&) = delete;
  FileWriter& operator=(const FileWriter&) = delete;

  /// The file was opened (created or truncated) when constructed.
  bool Opened() const { return opened_; }
  /// Appends bytes. False when they, or a piece before them, did not all
  /// reach the file, or the file could not be created; nothing more is
  /// written then.
  bool Write(std::string_view bytes);
  /// Closes the file. True exactly when it was created, every piece reached
  /// it and the close succeeded; on false the file may hold a part of the
  /// pieces and the caller decides what to do with it.
  bool Close();

 private:
  std::intptr_t handle_;  ///< the system's: a descriptor or a handle
  bool ok_;
  bool opened_;
};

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
