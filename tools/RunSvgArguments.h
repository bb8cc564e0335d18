// runsvg's command line: the three files, and the options that mark every
// chain of the selection as divchain --chains finds them.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "chain/ChainSet.h"
#include "chain/EndpointTable.h"

namespace runpicture {

struct RunSvgArguments {
  std::u16string before;
  std::u16string after;
  std::u16string out;
  /// --chains all|each: every chain of the selection highlighted, its start
  /// and direction marked. Without it, the chain divpoint walks from
  /// indicated point 1 is highlighted.
  std::optional<chain::ChainScope> chains;
  /// --tolerance T: ends within T mm in x and y join (with --chains).
  double tolerance = chain::kPointMatch;
  /// --clockwise: closed chains run clockwise (with --chains).
  bool clockwise = false;
};

/// Reads runsvg's arguments (options as --name VALUE or --name=VALUE,
/// anywhere among the three files; "--" ends the options). False on a usage
/// error, with error the one line that names the option at fault, or empty
/// when the files are not three.
bool ReadRunSvgArguments(std::span<const std::u16string> args,
                         RunSvgArguments& read, std::string& error);

}  // namespace runpicture
