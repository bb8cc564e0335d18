// Whole files by name, on every OS, through the reader and the writer of the
// OS's implementation file.
#include "platform/FileSystem.h"

namespace platform {

bool ReadWholeFile(const std::u16string& path, std::string& bytes) {
  bytes.clear();
  FileReader file(path);
  if (!file.Ok()) return false;
  if (file.Size() > 0) bytes.reserve(file.Size());
  char buffer[1 << 16];
  for (;;) {
    const std::int64_t got = file.Read(buffer, sizeof buffer);
    if (got < 0) {
      bytes.clear();
      return false;
    }
    bytes.append(buffer, static_cast<std::size_t>(got));
    if (got < static_cast<std::int64_t>(sizeof buffer)) return true;
  }
}

bool WriteWholeFile(const std::u16string& path, std::string_view bytes) {
  FileWriter file(path);
  file.Write(bytes);
  return file.Close();
}

}  // namespace platform
