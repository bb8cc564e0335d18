// divchain's command line:
//
//   divchain (--distance D | --count N) [--remainder end|start|centre|fit]
//            [--start-point] [--end-point] [--tick LEN]
//            [--label number|station] [--csv FILE] [--tolerance T]
//
// GNU style: long options only, a value after a blank or after "=", --help
// and --version print and touch nothing, and a usage error is one line that
// names the option.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chain/DivisionPlan.h"

namespace divchain {

/// What is written at each point beside the point itself.
enum class LabelKind {
  kNone,
  kNumber,   ///< the point's number, 1 for the first
  kStation,  ///< its station in mm with three decimals
};

/// Two ends join when both coordinates differ by at most this many mm
/// (inclusive), unless --tolerance says otherwise: divpoint's own rule.
inline constexpr double kDefaultJoinTolerance = 1e-8;

struct DivchainOptions {
  chain::DivisionRequest division;
  double tick = 0.0;  ///< length of the tick across the chain; 0 for none
  LabelKind label = LabelKind::kNone;
  std::u16string csvFile;  ///< the point list's file; empty for none
  double tolerance = kDefaultJoinTolerance;
};

enum class ParseOutcome {
  kRun,         ///< options complete: divide
  kHelp,        ///< print DivchainUsage() and exit 0
  kVersion,     ///< print DivchainVersion() and exit 0
  kUsageError,  ///< print the error line and exit 2
};

struct ParseResult {
  ParseOutcome outcome = ParseOutcome::kUsageError;
  DivchainOptions options;  ///< complete only for kRun
  std::u16string error;     ///< for kUsageError: one line naming the option
};

/// A positive finite number written in full (ASCII, no blanks), or nothing.
std::optional<double> ParsePositiveReal(std::u16string_view s);
/// A whole number of parts from 1 to kMaxDivisionPoints, or nothing.
std::optional<std::int32_t> ParsePartCount(std::u16string_view s);

/// Parses the arguments after the program's name. --help and --version take
/// effect where they stand; an error before them wins.
ParseResult ParseDivchainArgs(const std::vector<std::u16string>& args);

/// The usage text printed by --help (lines end in "\n").
std::u16string DivchainUsage();
/// The line printed by --version.
std::u16string DivchainVersion();

}  // namespace divchain
