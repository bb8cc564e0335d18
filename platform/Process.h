// Where the running program lies, and the arguments it was started with.
#pragma once

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

namespace platform {

/// Full name of the running executable (folder, name and extension).
std::u16string ExecutableFullName();

/// The path delimiter of the platform: '\\' on Windows, '/' elsewhere.
char16_t PathDelimiter();

/// The program's arguments after its own name, as UTF-16 texts. argc and
/// argv are those given to main: on POSIX systems their bytes are decoded as
/// UTF-8 (malformed bytes replaced); on Windows they are ignored and the
/// arguments are taken from the wide command line, which keeps every
/// character the ANSI code page cannot represent.
std::vector<std::u16string> ProgramArguments(int argc, char** argv);

/// Readies the process for writing files: a file-size limit makes a write
/// fail (an error the program reports) instead of ending the program; on
/// POSIX systems an interrupt, a hang-up or a termination that would end the
/// program removes the temporary files of replacements under way first.
/// Nothing on Windows.
void PrepareProgram();

/// Runs a command-line program's body on its arguments, the process
/// prepared (PrepareProgram), with nothing escaping main: a failure that ends
/// the run (memory for a huge file) becomes one line "NAME: reason" on standard
/// error and the exit status failureStatus.
template <class Body>
int RunCommandLine(const char* name, int failureStatus, int argc, char** argv,
                   Body body) {
  PrepareProgram();
  try {
    return body(ProgramArguments(argc, argv));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", name, e.what());
  } catch (...) {
    std::fprintf(stderr, "%s: unexpected failure\n", name);
  }
  return failureStatus;
}

}  // namespace platform
