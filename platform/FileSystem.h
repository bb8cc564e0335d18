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

/// A whole file's bytes in one buffer of the file's size, which the read
/// fills without the buffer being cleared first (its memory is touched once).
class FileContents {
 public:
  std::string_view Bytes() const { return {data_.get(), size_}; }
  /// Gives the memory back; Bytes() is empty afterwards.
  void Release() {
    data_.reset();
    size_ = 0;
  }

 private:
  friend bool ReadFileContents(const std::u16string& path,
                               FileContents& contents);
  std::unique_ptr<char[]> data_;
  std::size_t size_ = 0;
};

/// Reads the whole file as ReadWholeFile does (the same files refused), into
/// one buffer sized by the file, by one read where the system allows.
bool ReadFileContents(const std::u16string& path, FileContents& contents);

/// A file written in pieces, in order: created, or truncated when it exists,
/// when constructed; closed when destroyed if Close was not called. Each
/// piece goes to the file as it is (the caller gathers small ones).
class FileWriter {
 public:
  explicit FileWriter(const std::u16string& path);
  ~FileWriter();
  FileWriter(const FileWriter&) = delete;
  FileWriter& operator=(const FileWriter&) = delete;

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
};

/// Creates the file, or truncates it when it exists, and writes bytes in one
/// piece. True only when every byte reached the file; on false the file may
/// hold a part of the bytes and the caller decides what to do with it.
bool WriteWholeFile(const std::u16string& path, std::string_view bytes);

/// True when path names an existing file (not a folder); a symbolic link is
/// followed to its target.
bool IsExistingFile(const std::u16string& path);

/// Deletes the file. True when it was deleted; false for a missing file, a
/// folder, an invalid path or a file that may not be deleted.
bool DeleteFileAt(const std::u16string& path);

}  // namespace platform
