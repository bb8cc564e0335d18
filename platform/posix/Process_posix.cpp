// Where the running program lies and its arguments, on POSIX systems.
#include <signal.h>
#include <unistd.h>

#include <string>

#include "platform/Process.h"
#include "platform/TextCodec.h"
#include "platform/posix/TemporaryFiles.h"

namespace platform {

std::u16string ExecutableFullName() {
  std::string buffer(256, '\0');
  for (;;) {
    const ssize_t n =
        ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n < 0) return {};
    // readlink cuts a long path without an error and adds no terminator, so a completely filled
    // buffer may hold a truncated name; it is doubled (256, 512, ...) and read again.
    if (static_cast<std::size_t>(n) < buffer.size()) {
      buffer.resize(static_cast<std::size_t>(n));
      return DecodeUtf8(buffer);
    }
    buffer.resize(buffer.size() * 2);
  }
}

// With SIGXFSZ ignored, a write beyond the file size limit fails with EFBIG instead of ending the
// process.
void PrepareProgram() {
  ::signal(SIGXFSZ, SIG_IGN);
  posix::RemoveTemporariesOnSignals();
}

char16_t PathDelimiter() { return u'/'; }

std::vector<std::u16string> ProgramArguments(int argc, char** argv) {
  std::vector<std::u16string> args;
  // Starts at 1 to leave out the program's name.
  for (int k = 1; k < argc && argv != nullptr && argv[k] != nullptr; ++k) {
    args.push_back(DecodeUtf8(argv[k]));
  }
  return args;
}

}  // namespace platform
