// Where a whole run's time goes: the stages of divpoint's or divchain's OK on
// one interchange file, called one after the other as the program calls
// them, each timed with the wall clock and its page faults counted.
//
//   stages divpoint|divchain FILE DISTANCE
//
// FILE is read and then rewritten with the output, as the program rewrites
// JWC_TEMP.TXT. Prints one line per stage: its name, milliseconds, minor
// page faults and the peak resident set so far (KiB), then the peak resident
// set. scripts/bench runs it in a fresh
// process per measurement (bench/whole_run.py --stages).
#include <sys/resource.h>

#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/divchain/DivchainForm.h"
#include "app/divchain/DivchainOutput.h"
#include "chain/ChainSearch.h"
#include "chain/DivisionPlan.h"
#include "chain/DivisionWalk.h"
#include "chain/EndpointTable.h"
#include "jwwgaibu/JwwGaibu.h"
#include "myfunc/MyFunc.h"
#include "platform/FileSystem.h"
#include "platform/SafeReplace.h"
#include "platform/TextCodec.h"

namespace {

using Clock = std::chrono::steady_clock;

long MinorFaults() {
  rusage ru{};
  ::getrusage(RUSAGE_SELF, &ru);
  return ru.ru_minflt;
}

long PeakKb() {
  rusage ru{};
  ::getrusage(RUSAGE_SELF, &ru);
  return ru.ru_maxrss;
}

/// Prints each stage as it ends: time and faults since the previous one.
class StageLog {
 public:
  void End(const char* stage) {
    const auto now = Clock::now();
    const long faults = MinorFaults();
    std::printf("%s %.3f %ld %ld\n", stage,
                std::chrono::duration<double, std::milli>(now - last_).count(),
                faults - faults_, PeakKb());
    last_ = now;
    faults_ = faults;
  }

 private:
  Clock::time_point last_ = Clock::now();
  long faults_ = MinorFaults();
};

/// divpoint's OK and close (app/Unit1.cpp, app/Unit1_Output.cpp).
void Divpoint(const std::u16string& file, double d) {
  StageLog log;
  auto jg = std::make_unique<TJGdata>();
  jg->OpenTempFile(file);
  jg->S_Init();
  log.End("read");
  std::vector<TPntField> pnt;
  std::int32_t pn = 0;
  chain::MakeEndpointTable(*jg, pnt, pn);
  log.End("endpoint_table");
  const chain::PlanePoint start = chain::IndicatedPoint1(*jg);
  const std::int32_t ip = chain::FindFirstMatch(pnt, pn, start.x, start.y);
  log.End("start");
  chain::ArcLengths arcLengths;
  if (ip < 0 || chain::ExceedsPointLimit(*jg, pnt, pn, ip, d, arcLengths)) {
    std::fputs("stages: no start, or too many points\n", stderr);
    return;
  }
  log.End("point_limit");
  chain::ReleaseUnwalkedTables(*jg);
  chain::SendCurrentAttributes(*jg);
  const chain::DivisionWalkResult walk =
      chain::DivisionWalk(*jg, pnt, pn, ip, d, &arcLengths);
  log.End("walk");
  std::vector<TPntField>().swap(pnt);
  log.End("free_endpoints");
  jg->S_Comment(u"全長：" + RealStrN(3, walk.total) + u"mm");
  jg->SaveTempFile(file);
  log.End("save");
  jg.reset();
  log.End("free");
}

/// divchain's OK from the command line (app/DivchainForm.cpp).
void Divchain(const std::u16string& file, double d) {
  StageLog log;
  auto jg = std::make_shared<TJGdata>();
  jg->OpenTempFile(file);
  jg->S_Init();
  log.End("read");
  std::shared_ptr<const divchain::FoundChain> found = divchain::FindChainOf(
      std::shared_ptr<const TJGdata>(jg), {chain::kPointMatch});
  log.End("chain_search");
  divchain::DivchainOptions options;
  options.division.distance = d;
  jg->StopJwwGaibu();
  jg->S_Init();
  // The output goes to the host file's replacement in pieces as it is
  // produced; save is the rest and the move over the file.
  platform::ReplacingFile replacement(file);
  replacement.Open();
  const divchain::HostFileSink host{[&replacement](std::string_view bytes) {
    return replacement.Write(bytes);
  }};
  const divchain::DivchainOutputResult out =
      divchain::WriteDivchain(*jg, *found, options, {}, host);
  log.End("output_lines");
  jg->EncodeTempFile([&replacement](std::string_view bytes) {
    return replacement.Write(bytes);
  });
  replacement.Commit();
  log.End("save");
  found.reset();
  jg.reset();
  log.End("free");
  if (out.points == 0) std::fputs("stages: no points\n", stderr);
}

}  // namespace

int main(int argc, char** argv) {
  double d = 0.0;
  if (argc != 4 ||
      std::from_chars(argv[3], argv[3] + std::strlen(argv[3]), d).ec !=
          std::errc() ||
      !(d > 0.0)) {
    std::fputs("usage: stages divpoint|divchain FILE DISTANCE\n", stderr);
    return 2;
  }
  const std::u16string file = platform::DecodeUtf8(argv[2]);
  if (std::strcmp(argv[1], "divpoint") == 0) {
    Divpoint(file, d);
  } else if (std::strcmp(argv[1], "divchain") == 0) {
    Divchain(file, d);
  } else {
    std::fputs("usage: stages divpoint|divchain FILE DISTANCE\n", stderr);
    return 2;
  }
  std::printf("peak_kb %ld\n", PeakKb());
  return 0;
}
