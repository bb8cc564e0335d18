// Helpers shared by the fuzz targets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "jwwgaibu/JwwGaibu.h"

namespace fuzz {

/// Stops the run with a message: libFuzzer records the input as a crash.
[[noreturn]] void Fail(const char* what, const char* file, int line);

/// Something more to print when a check fails (what the target was doing);
/// called only then. An empty function prints nothing.
void SetFailureNote(std::function<std::string()> note);

/// A folder of this process's own (under /dev/shm when it is there, else
/// $TMPDIR or /tmp), created on first use and removed when the process ends.
/// Ends in '/'.
const std::string& ScratchFolder();

/// ScratchFolder() + name, as the system's UTF-16 path.
std::u16string ScratchPath(std::string_view name);

/// Writes bytes to the file; a failure stops the run (the scratch folder is
/// the fuzzer's own, so it is a fault of the harness, not of the system).
void WriteBytes(const std::u16string& path, std::string_view bytes);

/// Reads the file; false when it does not exist or cannot be read.
bool ReadBytes(const std::u16string& path, std::string& bytes);

/// Deletes the file if it exists.
void RemovePath(const std::u16string& path);

/// Everything a reader puts into a TJGdata object (settings, names, indicated
/// points, every table with its count, the order table, the output buffer),
/// written out exactly (reals as bit patterns) so that two objects can be
/// compared as texts. The growth of the tables is checked on the way:
/// counts not negative, lengths at least the counts and in blocks of 1000,
/// every EntNo entry naming an existing entity.
std::string DumpTables(const TJGdata& jg);

/// UTF-16 text to UTF-8 for messages (lone surrogates as U+FFFD).
std::string Narrow(std::u16string_view text);

}  // namespace fuzz

/// Stops the run when cond is false.
#define FUZZ_CHECK(cond)                                  \
  do {                                                    \
    if (!(cond)) ::fuzz::Fail(#cond, __FILE__, __LINE__); \
  } while (false)
