// Where the running program lies and its arguments, on Windows.
#include <windows.h>
// after windows.h, which it needs
#include <shellapi.h>

#include <memory>
#include <string>

#include "platform/Process.h"
#include "platform/win32/Wide.h"

namespace platform {
namespace {

// Long path names reach 32767 code units; a buffer this large always holds
// the name and its terminating null.
constexpr DWORD kLongestPath = 32768;

struct LocalFreeDeleter {
  void operator()(LPWSTR* block) const { ::LocalFree(block); }
};

}  // namespace

std::u16string ExecutableFullName() {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD size = static_cast<DWORD>(buffer.size());
    const DWORD n = ::GetModuleFileNameW(nullptr, buffer.data(), size);
    if (n == 0) return {};
    // A name that fills the whole buffer has been cut off (the returned
    // length then equals the size): grow and ask again.
    if (n < size) {
      buffer.resize(n);
      return win32::FromWide(buffer);
    }
    if (size >= kLongestPath) return {};
    buffer.resize(size * 2 > kLongestPath ? kLongestPath : size * 2);
  }
}

void PrepareProgram() {}

char16_t PathDelimiter() { return u'\\'; }

std::vector<std::u16string> ProgramArguments(int, char**) {
  int count = 0;
  const std::unique_ptr<LPWSTR, LocalFreeDeleter> argv(
      ::CommandLineToArgvW(::GetCommandLineW(), &count));
  std::vector<std::u16string> args;
  if (!argv) return args;
  for (int k = 1; k < count; ++k)
    args.push_back(win32::FromWide(argv.get()[k]));
  return args;
}

}  // namespace platform
