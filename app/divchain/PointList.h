// divchain's point lists: each list is a format (how its messages name the
// file, the bytes before the first row, and a row writer) written to a
// target file. The writer fills every list the options ask for; the form
// checks, opens, commits and reports every target alike. A further format is
// one PointListFormat here, its option row and field, and its file's name
// in the texts.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/divchain/DivchainOptions.h"
#include "chain/ChainPath.h"
#include "chain/PlaneGeometry.h"

namespace divchain {

/// One row of a point list: a point on the chain (offset 0) or one of its
/// offset points, with the number, station and direction of its point on the
/// chain, and the chain's number (from 1).
struct ListRow {
  std::int64_t number = 0;
  chain::PlanePoint xy;
  const chain::PathStation* at = nullptr;
  double station = 0.0;
  double offset = 0.0;
  std::int32_t chainNumber = 0;
};

struct PointListFormat {
  /// How messages name the list's file ("CSVファイル").
  std::u16string_view fileName;
  /// The bytes before the first row: a byte-order mark (or none), then the
  /// header line.
  std::string_view mark;
  std::string_view header;
  void (*appendRow)(std::string& out, const ListRow& row);
};

/// UTF-8 with a byte-order mark, CR LF, a header
/// "no,x,y,station,angle,offset,chain" and one row per point; an offset
/// point repeats its point's no, station and angle.
extern const PointListFormat kCsvList;

/// A list the options ask for and the file it goes to.
struct PointListTarget {
  const PointListFormat* format = nullptr;
  std::u16string file;
};

/// Every point list the options ask for (a file name given).
std::vector<PointListTarget> ListTargets(const DivchainOptions& options);

/// Takes a list's bytes a block at a time as they are produced; false when
/// they could not be kept.
using ListSink = std::function<bool(std::string_view)>;

/// A list being written: its format and where its bytes go.
struct ListOutput {
  const PointListFormat* format = nullptr;
  ListSink sink;
};
using ListOutputs = std::vector<ListOutput>;

/// What happened to a list, in its own words: its file's name, then what
/// ("CSVファイル" "に書き込めませんでした").
std::u16string ListText(const PointListFormat& format,
                        std::u16string_view what);

}  // namespace divchain
