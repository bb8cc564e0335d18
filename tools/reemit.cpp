// reemit: reads an interchange file and writes every entity it holds back as
// output commands, optionally imposing one layer group, layer, colour, line
// type, width, text colour, "cc" value or solid colour on all of them.
//
//   reemit IN OUT [--polylines] [a1 a2 a3 a4 a5 a6 a7 a8]
//   reemit --version
//
// It is also the smallest complete example of an external transformation on
// the host interface TJGdata, and shows the order every such program keeps:
//   1. OpenTempFile reads the file the host wrote (settings, indicated points
//      and every entity into their tables);
//   2. S_Init prepares the working attributes, so that the first attribute
//      command of each kind is written;
//   3. output commands fill the buffer: here S_EntAll / S_EntAllp, elsewhere
//      any mix of attribute commands (S_LGrp, S_Col, ...) and entity commands
//      (S_Line, S_Ten, ...); nothing reaches the file yet;
//   4. SaveTempFile writes the whole buffer at once, in the encoding of the
//      file that was read. For the host, IN and OUT are the same JWC_TEMP.TXT
//      beside the program; here they may differ.
//
// --version prints the program's version and reads and writes nothing.
// Exit status: 0 saved (or the version printed), 1 the output file could not
// be written (or the run failed), 2 usage error.
// A missing or unreadable IN is read as an empty file, as the host interface
// does everywhere.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "Version.h"
#include "jwwgaibu/JwwGaibu.h"
#include "platform/Process.h"

namespace {

constexpr int kExitSaved = 0;
constexpr int kExitNotSaved = 1;
constexpr int kExitUsage = 2;

constexpr char kUsage[] =
    "usage: reemit IN OUT [--polylines] [a1 a2 a3 a4 a5 a6 a7 a8]\n"
    "       reemit --version\n"
    "  Reads the interchange file IN and writes every entity it holds to OUT.\n"
    "  --polylines  the lines of each curve last, one polyline per curve\n"
    "  a1 layer group, a2 layer (0..15 imposes, other values keep each\n"
    "  entity's own), a3 colour, a4 line type, a5 width, a6 text colour,\n"
    "  a7 \"cc\" value (-1 keeps each entity's own), a8 solid colour as RGB\n"
    "  when a3 is 10. All eight or none; default 16 16 -1 -1 -1 -1 -1 0.\n";

constexpr std::size_t kOverrideCount = 8;

/// A whole argument as a decimal 32-bit integer (optional "-", digits only).
std::optional<std::int32_t> ParseInt32(const std::u16string& arg) {
  std::string ascii;
  ascii.reserve(arg.size());
  for (const char16_t c : arg) {
    if (c > 0x7F) return std::nullopt;
    ascii.push_back(static_cast<char>(c));
  }
  std::int32_t value = 0;
  const char* first = ascii.data();
  const char* last = first + ascii.size();
  const auto [end, ec] = std::from_chars(first, last, value, 10);
  if (ec != std::errc{} || end != last || ascii.empty()) return std::nullopt;
  return value;
}

int Usage() {
  std::fputs(kUsage, stderr);
  return kExitUsage;
}

/// The program itself, on the arguments after the program name.
int Run(const std::vector<std::u16string>& args) {
  if (divpoint_version::AsksForVersion(args)) {
    return divpoint_version::PrintVersion("reemit");
  }
  // IN OUT, then optionally --polylines, then none or all eight overrides.
  if (args.size() < 2) return Usage();
  std::size_t next = 2;
  bool polylines = false;
  if (next < args.size() && args[next] == u"--polylines") {
    polylines = true;
    ++next;
  }
  std::int32_t a[kOverrideCount] = {16, 16, -1, -1, -1, -1, -1, 0};
  const std::size_t rest = args.size() - next;
  if (rest != 0 && rest != kOverrideCount) return Usage();
  for (std::size_t k = 0; k < rest; ++k) {
    const auto value = ParseInt32(args[next + k]);
    if (!value) return Usage();
    a[k] = *value;
  }

  TJGdata jg;
  jg.OpenTempFile(args[0]);
  jg.S_Init();
  if (polylines) {
    jg.S_EntAllp(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
  } else {
    jg.S_EntAll(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
  }
  return jg.SaveTempFile(args[1]) ? kExitSaved : kExitNotSaved;
}

}  // namespace

int main(int argc, char** argv) {
  return platform::RunCommandLine("reemit", kExitNotSaved, argc, argv, Run);
}
