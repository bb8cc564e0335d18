// divchain's command line, parsed with a table of its options.
#include "app/divchain/DivchainOptions.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>

#include "Version.h"
#include "chain/DivisionLimits.h"
#include "myfunc/MyFunc.h"
#include "platform/TextCodec.h"

namespace divchain {
namespace {

enum class OptionId {
  kDistance,
  kCount,
  kRemainder,
  kStartPoint,
  kEndPoint,
  kTick,
  kLabel,
  kCsv,
  kTolerance,
  kHelp,
  kVersion,
};

struct OptionRule {
  std::u16string_view name;  ///< without the leading "--"
  OptionId id;
  bool takesValue;
};

constexpr OptionRule kOptions[] = {
    {u"distance", OptionId::kDistance, true},
    {u"count", OptionId::kCount, true},
    {u"remainder", OptionId::kRemainder, true},
    {u"start-point", OptionId::kStartPoint, false},
    {u"end-point", OptionId::kEndPoint, false},
    {u"tick", OptionId::kTick, true},
    {u"label", OptionId::kLabel, true},
    {u"csv", OptionId::kCsv, true},
    {u"tolerance", OptionId::kTolerance, true},
    {u"help", OptionId::kHelp, false},
    {u"version", OptionId::kVersion, false},
};

struct Keyword {
  std::u16string_view text;
  chain::Remainder remainder;
};
constexpr Keyword kRemainders[] = {
    {u"end", chain::Remainder::kEnd},
    {u"start", chain::Remainder::kStart},
    {u"centre", chain::Remainder::kCentre},
    {u"fit", chain::Remainder::kFit},
};

std::u16string Quoted(std::u16string_view s) {
  std::u16string q = u"'";
  q += s;
  q += u'\'';
  return q;
}

std::u16string OptionName(std::u16string_view name) {
  return Quoted(std::u16string(u"--") + std::u16string(name));
}

/// The text as ASCII bytes for std::from_chars; nothing for any other
/// character (no number has one).
std::optional<std::string> Ascii(std::u16string_view s) {
  std::string bytes;
  bytes.reserve(s.size());
  for (const char16_t c : s) {
    if (c > 0x7F) return std::nullopt;
    bytes.push_back(static_cast<char>(c));
  }
  return bytes;
}

/// Applies one option's value; an error line, or empty.
std::u16string Apply(const OptionRule& rule, std::u16string_view value,
                     DivchainOptions& o) {
  const std::u16string name = OptionName(rule.name);
  auto positive = [&](double& target) -> std::u16string {
    const std::optional<double> v = ParsePositiveReal(value);
    if (!v) {
      return u"option " + name + u" needs a positive number, not " +
             Quoted(value);
    }
    target = *v;
    return {};
  };
  switch (rule.id) {
    case OptionId::kDistance:
      o.division.mode = chain::DivisionMode::kDistance;
      return positive(o.division.distance);
    case OptionId::kCount: {
      o.division.mode = chain::DivisionMode::kCount;
      const std::optional<std::int32_t> n = ParsePartCount(value);
      if (!n) {
        return u"option " + name + u" needs a whole number from 1 to " +
               IntStr(static_cast<std::int32_t>(chain::kMaxDivisionPoints)) +
               u", not " + Quoted(value);
      }
      o.division.count = *n;
      return {};
    }
    case OptionId::kRemainder:
      for (const Keyword& k : kRemainders) {
        if (value == k.text) {
          o.division.remainder = k.remainder;
          return {};
        }
      }
      return u"option " + name + u" needs end, start, centre or fit, not " +
             Quoted(value);
    case OptionId::kLabel:
      if (value == u"number") {
        o.label = LabelKind::kNumber;
      } else if (value == u"station") {
        o.label = LabelKind::kStation;
      } else {
        return u"option " + name + u" needs number or station, not " +
               Quoted(value);
      }
      return {};
    case OptionId::kTick:
      return positive(o.tick);
    case OptionId::kTolerance:
      return positive(o.tolerance);
    case OptionId::kCsv:
      if (value.empty()) return u"option " + name + u" needs a file name";
      o.csvFile = std::u16string(value);
      return {};
    case OptionId::kStartPoint:
      o.division.startPoint = true;
      return {};
    case OptionId::kEndPoint:
      o.division.endPoint = true;
      return {};
    case OptionId::kHelp:
    case OptionId::kVersion:
      return {};
  }
  return {};
}

ParseResult UsageError(std::u16string error) {
  ParseResult r;
  r.outcome = ParseOutcome::kUsageError;
  r.error = std::move(error);
  return r;
}

}  // namespace

std::optional<double> ParsePositiveReal(std::u16string_view s) {
  const std::optional<std::string> a = Ascii(s);
  if (!a || a->empty()) return std::nullopt;
  double v = 0;
  const char* end = a->data() + a->size();
  const auto [ptr, ec] = std::from_chars(a->data(), end, v);
  if (ec != std::errc() || ptr != end) return std::nullopt;
  if (!(v > 0) || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<std::int32_t> ParsePartCount(std::u16string_view s) {
  const std::optional<std::string> a = Ascii(s);
  if (!a || a->empty()) return std::nullopt;
  std::int64_t v = 0;
  const char* end = a->data() + a->size();
  const auto [ptr, ec] = std::from_chars(a->data(), end, v);
  if (ec != std::errc() || ptr != end) return std::nullopt;
  if (v < 1 || v > chain::kMaxDivisionPoints) return std::nullopt;
  return static_cast<std::int32_t>(v);
}

ParseResult ParseDivchainArgs(const std::vector<std::u16string>& args) {
  ParseResult result;
  DivchainOptions& o = result.options;
  bool distanceGiven = false;
  bool countGiven = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::u16string_view arg = args[i];
    if (!arg.starts_with(u"--") || arg == u"--") {
      return UsageError(u"unexpected argument " + Quoted(arg));
    }
    const std::u16string_view body = arg.substr(2);
    const std::size_t eq = body.find(u'=');
    const std::u16string_view name = body.substr(0, eq);
    const OptionRule* rule = nullptr;
    for (const OptionRule& s : kOptions) {
      if (s.name == name) rule = &s;
    }
    if (rule == nullptr) {
      return UsageError(u"unrecognized option " + OptionName(name));
    }
    std::u16string_view value;
    if (rule->takesValue) {
      if (eq != std::u16string_view::npos) {
        value = body.substr(eq + 1);
      } else if (i + 1 < args.size()) {
        value = args[++i];
      } else {
        return UsageError(u"option " + OptionName(name) + u" needs a value");
      }
    } else if (eq != std::u16string_view::npos) {
      return UsageError(u"option " + OptionName(name) + u" takes no value");
    }
    if (rule->id == OptionId::kHelp || rule->id == OptionId::kVersion) {
      ParseResult r;
      r.outcome = rule->id == OptionId::kHelp ? ParseOutcome::kHelp
                                              : ParseOutcome::kVersion;
      return r;
    }
    distanceGiven = distanceGiven || rule->id == OptionId::kDistance;
    countGiven = countGiven || rule->id == OptionId::kCount;
    std::u16string error = Apply(*rule, value, o);
    if (!error.empty()) return UsageError(std::move(error));
  }
  if (distanceGiven && countGiven) {
    return UsageError(u"options '--distance' and '--count' exclude each other");
  }
  if (!distanceGiven && !countGiven) {
    return UsageError(u"one of '--distance' and '--count' is required");
  }
  result.outcome = ParseOutcome::kRun;
  return result;
}

std::u16string DivchainUsage() {
  std::u16string text =
      u"Usage: divchain (--distance D | --count N) [OPTION]...\n"
      u"Divides the chain of picked lines and arcs that starts at indicated\n"
      u"point 1 and writes the points back into JWC_TEMP.TXT beside the\n"
      u"program.\n"
      u"\n"
      u"  --distance D       a point every D mm of path\n"
      u"  --count N          N equal parts (N from 1 to ";
  text += IntStr(static_cast<std::int32_t>(chain::kMaxDivisionPoints));
  text +=
      u")\n"
      u"  --remainder WHERE  the leftover of --distance: end (default),\n"
      u"                     start, centre (half at each end), or fit\n"
      u"                     (the equal parts nearest to D)\n"
      u"  --start-point      also a point at the start of the chain\n"
      u"  --end-point        also a point at its end (on a closed chain\n"
      u"                     the start, written once)\n"
      u"  --tick LEN         a line LEN mm long across the chain at each\n"
      u"                     point\n"
      u"  --label KIND       a text at each point: number or station\n"
      u"  --csv FILE         also the point list (no,x,y,station,angle) as\n"
      u"                     a UTF-8 CSV file\n"
      u"  --tolerance T      ends within T mm in x and y join (default ";
  text += RealStr(kDefaultJoinTolerance);
  text +=
      u")\n"
      u"  --help             print this help and exit\n"
      u"  --version          print the version and exit\n"
      u"\n"
      u"Exit status: 0 the file was written, 1 no chain or too many\n"
      u"points, 2 a usage error.\n";
  return text;
}

std::u16string DivchainVersion() {
  return platform::DecodeUtf8(divpoint_version::VersionLine("divchain"));
}

}  // namespace divchain
