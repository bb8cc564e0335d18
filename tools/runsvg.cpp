// runsvg: draws one run of an external transformation as an SVG picture.
//
//   runsvg BEFORE AFTER OUT.svg
//
// BEFORE is the interchange file as the host wrote it, AFTER the same file as
// the program wrote it back. The picture shows the picked lines, arcs and
// circles, indicated point 1, the points, ticks and labels written back and,
// as a legend, the comment lines written back (the total length ...); the
// chain walked from indicated point 1 is highlighted.
//
// Exit status: 0 written, 1 BEFORE or AFTER could not be read or OUT could
// not be written (a message on standard error), 2 usage error.
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "chain/ChainSearch.h"
#include "platform/FileSystem.h"
#include "platform/Process.h"
#include "platform/TextCodec.h"
#include "tools/RunPicture.h"

namespace {

constexpr int kExitWritten = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

constexpr char kUsage[] =
    "usage: runsvg BEFORE AFTER OUT.svg\n"
    "  Draws the interchange file BEFORE (as the host wrote it) and AFTER (as\n"
    "  the program wrote it back) as an SVG picture in OUT.svg.\n";

void Fail(const char* what, const std::u16string& path) {
  const std::string line =
      "runsvg: " + std::string(what) + ": " + platform::EncodeUtf8(path) + "\n";
  std::fputs(line.c_str(), stderr);
}

int Run(const std::vector<std::u16string>& args) {
  if (args.size() != 3) {
    std::fputs(kUsage, stderr);
    return kExitUsage;
  }
  for (std::size_t k = 0; k < 2; ++k) {
    if (!platform::IsExistingFile(args[k])) {
      Fail("cannot read", args[k]);
      return kExitFailed;
    }
  }
  // The chain highlighted is the one the programs walk from BEFORE at the
  // default join tolerance.
  TJGdata picked;
  picked.OpenTempFile(args[0]);
  const chain::ChainSearchResult found =
      chain::FindChain(picked, chain::kPointMatch);
  const std::vector<runpicture::ChainSegment> walked =
      chain::WalkedGeometry(picked, found);
  std::string svg;
  if (!runpicture::DrawRunFiles(args[0], args[1], svg, walked)) {
    Fail("cannot read", args[0] + u" / " + args[1]);
    return kExitFailed;
  }
  if (!platform::WriteWholeFile(args[2], svg)) {
    Fail("cannot write", args[2]);
    return kExitFailed;
  }
  return kExitWritten;
}

}  // namespace

int main(int argc, char** argv) {
  return platform::RunCommandLine("runsvg", kExitFailed, argc, argv, Run);
}
