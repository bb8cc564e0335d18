// runsvg: draws one run of an external transformation as an SVG picture.
//
//   runsvg [--chains all|each [--tolerance T] [--clockwise]]
//          BEFORE AFTER OUT.svg
//   runsvg --version
//
// BEFORE is the interchange file as the host wrote it, AFTER the same file as
// the program wrote it back. The picture shows the picked lines, arcs and
// circles, indicated point 1, the points, ticks and labels written back and,
// as a legend, the comment lines written back (the total length ...); the
// chain walked from indicated point 1 is highlighted. With --chains, every
// chain of the selection is highlighted instead, as divchain --chains finds
// them with the same --tolerance and --clockwise, and each chain's start is
// marked with an arrow in its direction.
//
// --version prints the program's version and reads and writes nothing.
// Exit status: 0 written (or the version printed), 1 BEFORE or AFTER could
// not be read or OUT could not be written (a message on standard error),
// 2 usage error.
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "Version.h"
#include "chain/ChainSearch.h"
#include "platform/FileSystem.h"
#include "platform/Process.h"
#include "platform/TextCodec.h"
#include "tools/RunPicture.h"
#include "tools/RunSvgArguments.h"

namespace {

constexpr int kExitWritten = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

constexpr char kUsage[] =
    "usage: runsvg [--chains all|each [--tolerance T] [--clockwise]]\n"
    "              BEFORE AFTER OUT.svg\n"
    "       runsvg --version\n"
    "  Draws the interchange file BEFORE (as the host wrote it) and AFTER (as\n"
    "  the program wrote it back) as an SVG picture in OUT.svg. --chains\n"
    "  marks every chain of the selection, its start and direction, as\n"
    "  divchain --chains with the same options finds them.\n";

void Fail(const char* what, const std::u16string& path) {
  const std::string line =
      "runsvg: " + std::string(what) + ": " + platform::EncodeUtf8(path) + "\n";
  std::fputs(line.c_str(), stderr);
}

int Run(const std::vector<std::u16string>& args) {
  if (divpoint_version::AsksForVersion(args)) {
    return divpoint_version::PrintVersion("runsvg");
  }
  runpicture::RunSvgArguments a;
  std::string error;
  if (!runpicture::ReadRunSvgArguments(args, a, error)) {
    if (!error.empty()) std::fputs(("runsvg: " + error + "\n").c_str(), stderr);
    std::fputs(kUsage, stderr);
    return kExitUsage;
  }
  for (const std::u16string* file : {&a.before, &a.after}) {
    if (!platform::IsExistingFile(*file)) {
      Fail("cannot read", *file);
      return kExitFailed;
    }
  }
  TJGdata picked;
  picked.OpenTempFile(a.before);
  runpicture::SelectionChains chains;
  if (a.chains) {
    chains =
        runpicture::ChainsOf(picked, a.tolerance, *a.chains,
                             a.clockwise ? chain::ChainTurn::kClockwise
                                         : chain::ChainTurn::kCounterClockwise);
  } else {
    // The chain highlighted is the one the programs walk from BEFORE at the
    // default join tolerance.
    const chain::ChainSearchResult found =
        chain::FindChain(picked, chain::kPointMatch);
    chains.segments = chain::WalkedGeometry(picked, found);
  }
  std::string svg;
  if (!runpicture::DrawRunFiles(a.before, a.after, svg, chains.segments,
                                chains.starts)) {
    Fail("cannot read", a.before + u" / " + a.after);
    return kExitFailed;
  }
  if (!platform::WriteWholeFile(a.out, svg)) {
    Fail("cannot write", a.out);
    return kExitFailed;
  }
  return kExitWritten;
}

}  // namespace

int main(int argc, char** argv) {
  return platform::RunCommandLine("runsvg", kExitFailed, argc, argv, Run);
}
