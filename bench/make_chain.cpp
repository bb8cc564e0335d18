// Writes a generated chain of lines as the host writes a pick (one line entity
// per line of the file, shuffled, about half of them reversed, coordinates as
// the shortest text that reads back as the same double) for the whole-run
// table of scripts/bench:
//
//   make_chain SEGMENTS FILE
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>

#include "bench/chain_file.h"
#include "platform/FileSystem.h"
#include "platform/TextCodec.h"

int main(int argc, char** argv) {
  std::int32_t segments = 0;
  if (argc != 3 ||
      std::from_chars(argv[1], argv[1] + std::strlen(argv[1]), segments).ec !=
          std::errc() ||
      segments <= 0) {
    std::fputs("usage: make_chain SEGMENTS FILE\n", stderr);
    return 2;
  }
  const bench::Chain chain =
      bench::MakeChain(bench::ChainKind::Lines, segments);
  if (!platform::WriteWholeFile(platform::DecodeUtf8(argv[2]), chain.file)) {
    std::fputs("make_chain: the file could not be written\n", stderr);
    return 1;
  }
  return 0;
}
