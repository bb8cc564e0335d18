/*
 * Sorts a command line in one left-to-right pass into file names and options, and then checks what
 * only the whole line can show: that the options fit together and that there are three files.
 * Option values go through small parsers that return nothing for bad text, which the pass turns
 * into a one-line error. The file names reach the result only after every check has passed, while
 * options are stored as they are met, so a failed read can leave some set.
 */
#include "tools/RunSvgArguments.h"

#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/TextCodec.h"

namespace runpicture {
namespace {

/// A positive finite number written in full in ASCII, or nothing.
std::optional<double> PositiveNumber(std::u16string_view text) {
  std::string ascii;
  for (const char16_t c : text) {
    // Checked before the narrowing cast, which would otherwise turn U+0131 into the digit 1.
    if (c > 0x7F) return std::nullopt;
    ascii.push_back(static_cast<char>(c));
  }
  double v = 0;
  const char* end = ascii.data() + ascii.size();
  const auto [ptr, ec] = std::from_chars(ascii.data(), end, v);
  // from_chars stops at the first character it cannot use, so "0.5mm" fails on ptr; it also
  // accepts "inf" and "nan", hence the finite test.
  if (ascii.empty() || ec != std::errc() || ptr != end || !std::isfinite(v) ||
      !(v > 0)) {
    return std::nullopt;
  }
  return v;
}

std::optional<chain::ChainScope> ScopeNamed(std::u16string_view word) {
  if (word == u"all") return chain::ChainScope::kAll;
  if (word == u"each") return chain::ChainScope::kEach;
  return std::nullopt;
}

}  // namespace

bool ReadRunSvgArguments(std::span<const std::u16string> args,
                         RunSvgArguments& read, std::string& error) {
  read = RunSvgArguments{};
  error.clear();
  std::vector<std::u16string> files;
  // Records that the option was given, since a value equal to the default would not show it.
  bool tolerance = false;
  bool options = true;
  for (std::size_t k = 0; k < args.size(); ++k) {
    const std::u16string_view arg = args[k];
    if (!options || !arg.starts_with(u"--")) {
      files.emplace_back(arg);
      continue;
    }
    if (arg == u"--") {
      options = false;
      continue;
    }
    const std::size_t equals = arg.find(u'=');
    // Without "=", equals is npos and the name is the whole argument.
    const std::u16string_view name = arg.substr(0, equals);
    const std::string shown = platform::EncodeUtf8(std::u16string(name));
    const bool takesValue = name == u"--chains" || name == u"--tolerance";
    if (!takesValue && name != u"--clockwise") {
      error = "unknown option " + shown;
      return false;
    }
    if (!takesValue) {
      if (equals != std::u16string_view::npos) {
        error = shown + " takes no value";
        return false;
      }
      read.clockwise = true;
      continue;
    }
    std::u16string_view value;
    if (equals != std::u16string_view::npos) {
      value = arg.substr(equals + 1);
    } else if (k + 1 < args.size()) {
      // The next argument is taken as the value even if it begins with "--".
      value = args[++k];
    } else {
      error = shown + " needs a value";
      return false;
    }
    if (name == u"--chains") {
      read.chains = ScopeNamed(value);
      if (!read.chains) {
        error = "--chains takes all or each";
        return false;
      }
    } else if (const std::optional<double> t = PositiveNumber(value)) {
      read.tolerance = *t;
      tolerance = true;
    } else {
      error = "--tolerance takes a positive number of mm";
      return false;
    }
  }
  // The chain from indicated point 1 is the one divpoint walks, at its own
  // tolerance and in the direction the entities give.
  if (!read.chains && (tolerance || read.clockwise)) {
    error = std::string(tolerance ? "--tolerance" : "--clockwise") +
            " goes with --chains";
    return false;
  }
  if (files.size() != 3) return false;
  read.before = files[0];
  read.after = files[1];
  read.out = files[2];
  return true;
}

}  // namespace runpicture
