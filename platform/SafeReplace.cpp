// New content for one file: the gathering of small writes, common to both
// systems; each system writes the bytes out and moves the file into place.
#include "platform/SafeReplace.h"

namespace platform {
namespace {

/// Bytes gathered before they go to the file.
constexpr std::size_t kWriteBlock = 1u << 20;

}  // namespace

bool ReplacingFile::Flush() {
  if (buffer_.empty()) return !failed_ && handle_ != -1;
  const bool written = WriteOut(buffer_);
  buffer_.clear();
  return written;
}

bool ReplacingFile::Write(std::string_view bytes) {
  if (failed_ || handle_ == -1) return false;
  if (buffer_.size() + bytes.size() < kWriteBlock) {
    buffer_.append(bytes);
    return true;
  }
  // A large piece (a whole block of the output buffer) goes out as it
  // stands after what was gathered: copied into the buffer, the file's
  // content would be held twice.
  return Flush() && WriteOut(bytes);
}

}  // namespace platform
