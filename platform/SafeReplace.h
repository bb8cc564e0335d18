// Replacing a file whole or not at all: new content goes to a temporary file
// beside the target and is moved over it only once all of it is on disk, so
// that a failure at any point leaves the target as it was and removes only
// the temporary file this run made. The replacement keeps what a user set on
// the file it replaces. Also the checks made before a program writes to a
// path the user named.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

/// What stands at a path a program is about to write.
enum class TargetState {
  kWritable,      ///< a regular file the user may write, or none yet
  kNoFolder,      ///< the folder it would lie in does not exist
  kNotRegular,    ///< a folder, a device, a pipe or a dangling link
  kNotWritable,   ///< a file the user may not write (or only append to)
  kFolderLocked,  ///< a folder in which the file may not be replaced
  kNameChanged,   ///< a name the system would not keep as given (Windows: a
                  ///< part ending in a blank or a dot, which it drops)
};

/// The state of path for a write that replaces it through a temporary file
/// in its folder (a link's target is what is replaced, in the target's
/// folder). Everything that would stop the replacement and can be known
/// beforehand is asked here: the permissions the system grants, a file that
/// may only be appended to or not changed at all, a folder whose entries only
/// their owners may replace.
TargetState CheckTarget(const std::u16string& path);

/// True when a and b name the same file: by identity when both exist (links
/// followed, hard links included), else by the full name of each in its
/// folder as the file system resolves it.
bool IsSameFile(const std::u16string& a, const std::u16string& b);

/// A file as it was at one moment: which file a name led to, its size and
/// the time it was last changed. A file read and later replaced is compared
/// with its stamp first, so that what someone else wrote meanwhile is not
/// overwritten.
struct FileStamp {
  bool exists = false;
  std::uint64_t volume = 0;  ///< the file system's identity
  std::uint64_t index = 0;   ///< the file's identity on it
  std::uint64_t size = 0;
  std::int64_t modified = 0;  ///< in the system's finest unit
  bool operator==(const FileStamp&) const = default;
};

/// The stamp of the file path names (a link followed); exists is false when
/// there is none.
FileStamp StampOf(const std::u16string& path);

/// How replacing one file, or two together, ended.
enum class ReplaceOutcome {
  kReplaced,       ///< every target holds its new content
  kFailed,         ///< the (last) target could not be replaced; no target
                   ///< was changed
  kFirstFailed,    ///< of two, the first could not be replaced; no target
                   ///< was changed
  kTargetChanged,  ///< a target was no longer the file of its stamp; no
                   ///< target was changed
  kFirstOnly,      ///< of two, the first holds its new content and could not
                   ///< be put back; the last is as it was
};

/// New content for one file. Open makes a new temporary file beside the
/// target (a link is followed once, here: its target's folder is the one
/// the file is replaced in, whatever the link leads to later); Write adds
/// bytes (buffered); Finish completes the temporary file and gives it
/// everything of the target; Commit, or ReplaceTogether, moves it over the
/// target in one step. Whatever fails, and when the object goes without
/// being committed, the temporary file is removed and the target is left
/// untouched.
///
/// Kept from the replaced file: its owner and group where the system lets
/// the user give them (else the group alone, else the user's own), its mode,
/// with the set-user-id bit only where the owner was kept and the
/// set-group-id bit only where the group was; its access control lists and
/// extended attributes; on Windows also its attributes, alternate streams
/// and creation time. A link to the file keeps leading to it. Another hard
/// link's name keeps the old content, as the new content is a new file.
class ReplacingFile {
 public:
  explicit ReplacingFile(std::u16string target);
  ~ReplacingFile();
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  /// Creates the temporary file, readable by its owner only while it is
  /// written when it replaces a file, and named after the target. False
  /// when it cannot be made.
  bool Open();
  /// Adds bytes. False once a write has failed (all later calls too).
  bool Write(std::string_view bytes);
  /// The target must still be the file of stamp (a missing one: still
  /// missing) when it is replaced.
  void ExpectTarget(const FileStamp& stamp);
  /// Writes the rest, gives the temporary file what is kept of the target
  /// and puts it on the disk. False when any of it fails: the temporary
  /// file is then removed.
  bool Finish();
  /// Finishes when not yet done and moves the content over the target.
  /// kReplaced when the target now holds it; else the target is as it was.
  ReplaceOutcome Commit();
  /// Drops the content: the temporary file is removed now.
  void Discard();
  /// The temporary file's name while one exists (for tests), else empty.
  const std::u16string& TemporaryName() const { return temporary_; }

 private:
  friend ReplaceOutcome ReplaceTogether(ReplacingFile* first,
                                        ReplacingFile& last);
  /// Writes what Write gathered and empties the buffer.
  bool Flush();
  /// Writes bytes to the temporary file as they stand (the system's part).
  /// False, and every later call too, once a write has failed.
  bool WriteOut(std::string_view bytes);

  /// Where the target lies and what the system keeps of the replacement.
  struct Place;

  std::u16string target_;
  std::u16string temporary_;
  std::string buffer_;
  std::unique_ptr<Place> place_;
  std::intptr_t handle_ = -1;  ///< the OS's handle of the temporary file
  FileStamp expected_;
  bool expecting_ = false;
  bool finished_ = false;
  bool failed_ = false;
};

/// Replaces last and, when given, first together: both must have been
/// opened and written; they are finished, and no target is changed unless
/// both temporary files are complete on the disk and every target is still
/// the file of its stamp. first is moved into place before last, and put
/// back when last cannot be moved (its earlier content, or no file where
/// there was none), so that last is replaced only together with first. Only
/// where the file system cannot keep first's earlier content beside it and
/// last then fails is the outcome kFirstOnly.
ReplaceOutcome ReplaceTogether(ReplacingFile* first, ReplacingFile& last);

}  // namespace platform
