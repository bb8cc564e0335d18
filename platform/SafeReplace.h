// Replacing a file whole or not at all: new content goes to a temporary file
// beside the target and is moved over it only once all of it is on disk, so
// that a failure at any point leaves the target as it was and removes only
// the temporary file this run made. Also the checks made before a program
// writes to a path the user named.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

/// What stands at a path a program is about to write.
enum class TargetState {
  kWritable,      ///< a regular file the user may write, or none yet
  kNoFolder,      ///< the folder it would lie in does not exist
  kNotRegular,    ///< a folder, a device, a pipe or a dangling link
  kNotWritable,   ///< a file the user may not write
  kFolderLocked,  ///< a folder in which no new file may be made
};

/// The state of path for a write that replaces it through a temporary file
/// in its folder (a link's target is what is replaced, in the target's
/// folder).
TargetState CheckTarget(const std::u16string& path);

/// True when a and b name the same file: by identity when both exist (links
/// followed, hard links included), else by the full name of each in its
/// folder as the file system resolves it.
bool IsSameFile(const std::u16string& a, const std::u16string& b);

/// New content for one file. Open makes a new temporary file beside the
/// target; Write adds bytes (buffered); Commit writes the rest, flushes it to
/// disk, gives it the target's permissions and moves it over the target in
/// one step. Whatever fails, and when the object goes without Commit, the
/// temporary file is removed and the target is left untouched.
class ReplacingFile {
 public:
  explicit ReplacingFile(std::u16string target);
  ~ReplacingFile();
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  /// Creates the temporary file. False when it cannot be made.
  bool Open();
  /// Adds bytes. False once a write has failed (all later calls too).
  bool Write(std::string_view bytes);
  /// Moves the complete content over the target. True when the target now
  /// holds it; on false the target is as it was.
  bool Commit();
  /// Drops the content: the temporary file is removed now.
  void Discard();
  /// The temporary file's name while one exists (for tests), else empty.
  const std::u16string& TemporaryName() const { return temporary_; }

 private:
  /// Writes what Write gathered and empties the buffer.
  bool Flush();
  /// Writes bytes to the temporary file as they stand (the system's part).
  /// False, and every later call too, once a write has failed.
  bool WriteOut(std::string_view bytes);

  std::u16string target_;
  std::u16string temporary_;
  std::string buffer_;
  std::intptr_t handle_ = -1;  ///< the OS's handle of the temporary file
  bool failed_ = false;
};

}  // namespace platform
