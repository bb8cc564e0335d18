// What divchain's option table drives: the checks of the controls, the
// settings file's lines, the command line and its help. Nothing here knows
// an option by name; every option is a row of the table.
#include "app/divchain/DivchainOptions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>

#include "Version.h"
#include "app/divchain/LabelText.h"
#include "chain/DivisionLimits.h"
#include "myfunc/MyFunc.h"
#include "platform/TextCodec.h"

namespace divchain {
namespace {

/// The settings file's words of a check box.
constexpr std::u16string_view kFlagOn = u"1";
constexpr std::u16string_view kFlagOff = u"0";

/// --help: options start after this indent, their texts in this column.
constexpr std::size_t kHelpIndent = 2;
constexpr std::size_t kHelpColumn = 21;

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

/// A finite number written in full (ASCII, no blanks), or nothing.
std::optional<double> ParseFiniteReal(std::u16string_view s) {
  const std::optional<std::string> a = Ascii(s);
  if (!a || a->empty()) return std::nullopt;
  double v = 0;
  const char* end = a->data() + a->size();
  const auto [ptr, ec] = std::from_chars(a->data(), end, v);
  if (ec != std::errc() || ptr != end) return std::nullopt;
  if (!std::isfinite(v)) return std::nullopt;
  return v + 0.0;  // never -0
}

/// A positive finite number written in full, or nothing.
std::optional<double> ParsePositiveReal(std::u16string_view s) {
  const std::optional<double> v = ParseFiniteReal(s);
  if (!v || !(*v > 0)) return std::nullopt;
  return v;
}

/// A whole number from low to high written in full, or nothing.
std::optional<std::int64_t> ParseWhole(std::u16string_view s, std::int64_t low,
                                       std::int64_t high) {
  const std::optional<std::string> a = Ascii(s);
  if (!a || a->empty()) return std::nullopt;
  std::int64_t v = 0;
  const char* end = a->data() + a->size();
  const auto [ptr, ec] = std::from_chars(a->data(), end, v);
  if (ec != std::errc() || ptr != end) return std::nullopt;
  if (v < low || v > high) return std::nullopt;
  return v;
}

/// Non-zero finite numbers separated by commas ("5000,-5000"), or nothing.
std::optional<std::vector<double>> ParseNonZeroList(std::u16string_view s) {
  std::vector<double> numbers;
  for (;;) {
    const std::size_t comma = s.find(u',');
    const std::optional<double> v = ParseFiniteReal(s.substr(0, comma));
    if (!v || *v == 0) return std::nullopt;
    numbers.push_back(*v);
    if (comma == std::u16string_view::npos) return numbers;
    s.remove_prefix(comma + 1);
  }
}

/// The text without blanks (ASCII or ideographic) and control characters at
/// either end.
std::u16string_view Trimmed(std::u16string_view s) {
  auto blank = [](char16_t c) { return c <= u' ' || c == u'\u3000'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

/// A name beginning with a path delimiter or a drive ("C:\", "C:/") names
/// its folder itself; any other lies beside the program.
bool IsAbsolutePath(std::u16string_view name) {
  auto delimiter = [](char16_t c) { return c == u'/' || c == u'\\'; };
  if (!name.empty() && delimiter(name[0])) return true;
  return name.size() > 2 && name[1] == u':' && delimiter(name[2]);
}

/// Where a text comes from: a control of the dialog, where blanks in a number
/// do not count, or an option's value on the command line,
/// which is read as given and is never empty.
enum class Source { kControl, kCommandLine };

/// The value of text for a control of kind, or nothing when OK refuses it.
/// folder: where a relative file name lies.
std::optional<TextValue> ReadText(TextKind kind, std::u16string_view text,
                                  Source source, const std::u16string& folder) {
  if (source == Source::kCommandLine && text.empty()) return std::nullopt;
  TextValue v;
  if (kind == TextKind::kFileName) {
    // A name is taken as given, blanks included: the file named is the file
    // written. Blanks alone name nothing.
    if (Trimmed(text).empty()) return std::nullopt;
    v.name = IsAbsolutePath(text) ? std::u16string(text)
                                  : folder + std::u16string(text);
    return v;
  }
  const std::u16string number =
      source == Source::kControl ? StripSpaces(text) : std::u16string(text);
  if (number.empty()) {
    // Nothing: no tick, the labels' own decimals, no offsets.
    if (kind == TextKind::kDecimalsOrEmpty) v.number = -1;
    if (kind == TextKind::kPositiveOrEmpty ||
        kind == TextKind::kDecimalsOrEmpty || kind == TextKind::kNonZeroList) {
      return v;
    }
  }
  if (kind == TextKind::kPartCount || kind == TextKind::kDecimalsOrEmpty) {
    const std::optional<std::int64_t> n =
        kind == TextKind::kPartCount
            ? ParseWhole(number, 1, chain::kMaxDivisionPoints)
            : ParseWhole(number, 0, kMaxLabelDecimals);
    if (!n) return std::nullopt;
    v.number = static_cast<double>(*n);
    return v;
  }
  if (kind == TextKind::kNonZeroList) {
    std::optional<std::vector<double>> list = ParseNonZeroList(number);
    if (!list) return std::nullopt;
    v.numbers = std::move(*list);
    return v;
  }
  const std::optional<double> d = kind == TextKind::kFinite
                                      ? ParseFiniteReal(number)
                                      : ParsePositiveReal(number);
  if (!d) return std::nullopt;
  v.number = *d;
  return v;
}

/// The status text refusing a value of rule's control.
std::u16string Refusal(const TextRule& rule) {
  std::u16string text(rule.refusal);
  if (rule.kind == TextKind::kPartCount) {
    text += MaxPointsText();
    text += rule.refusalTail;
  }
  return text;
}

const ChoiceItem* ItemWithWord(const OptionRow& row, std::u16string_view word) {
  for (const ChoiceItem& item : row.choice.items) {
    if (item.word == word) return &item;
  }
  return nullptr;
}

std::u16string Quoted(std::u16string_view s) {
  std::u16string q = u"'";
  q += s;
  q += u'\'';
  return q;
}

std::u16string OptionName(std::u16string_view name) {
  return Quoted(std::u16string(u"--") + std::u16string(name));
}

/// "a, b and c" (with "or": "a, b or c").
std::u16string Listed(const std::vector<std::u16string>& parts,
                      std::u16string_view last) {
  std::u16string text;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i + 1 == parts.size() && i > 0) {
      text += u' ';
      text += last;
      text += u' ';
    } else if (i > 0) {
      text += u", ";
    }
    text += parts[i];
  }
  return text;
}

/// What an option's value must be, for its usage error.
std::u16string Needs(TextKind kind) {
  switch (kind) {
    case TextKind::kPositive:
    case TextKind::kPositiveOrEmpty:
      return u"a positive number";
    case TextKind::kPartCount:
      return u"a whole number from 1 to " + MaxPointsText();
    case TextKind::kFileName:
      return u"a file name";
    case TextKind::kFinite:
      return u"a finite number";
    case TextKind::kDecimalsOrEmpty:
      return u"a whole number from 0 to " + IntStr(kMaxLabelDecimals);
    case TextKind::kNonZeroList:
      return u"non-zero numbers separated by commas";
  }
  return {};
}

/// The usage error of a value its option refuses.
std::u16string BadValue(std::u16string_view name, std::u16string_view needs,
                        std::u16string_view value) {
  std::u16string error =
      u"option " + OptionName(name) + u" needs " + std::u16string(needs);
  if (!value.empty()) error += u", not " + Quoted(value);
  return error;
}

/// An option of the command line: a row, and for a choice with a text box
/// the item whose word it is.
struct CommandLineOption {
  const OptionRow* row = nullptr;
  const ChoiceItem* item = nullptr;
};

CommandLineOption FindOption(std::u16string_view name) {
  for (const OptionRow& row : OptionRows()) {
    if (!row.name.empty()) {
      if (row.name == name) return {&row, nullptr};
    } else if (const ChoiceItem* item = ItemWithWord(row, name)) {
      return {&row, item};
    }
  }
  return {};
}

/// Sets the controls by one option and its value; an error line, or empty.
std::u16string ApplyOption(const CommandLineOption& option,
                           std::u16string_view value, DivchainControls& c) {
  const OptionRow& row = *option.row;
  if (option.item != nullptr) {
    row.choice.set(c, option.item->value);
  } else if (row.flag != nullptr) {
    c.*row.flag = true;
  } else if (row.choice.get != nullptr) {
    const ChoiceItem* item = ItemWithWord(row, value);
    if (item == nullptr) {
      std::vector<std::u16string> words;
      for (const ChoiceItem& i : row.choice.items) words.emplace_back(i.word);
      return BadValue(row.name, Listed(words, u"or"), value);
    }
    row.choice.set(c, item->value);
    return {};
  }
  if (row.text == nullptr) return {};
  const TextRule& rule = option.item != nullptr ? option.item->rule : row.rule;
  const std::optional<TextValue> v =
      ReadText(rule.kind, value, Source::kCommandLine, u"");
  if (!v) {
    return BadValue(option.item != nullptr ? option.item->word : row.name,
                    Needs(rule.kind), value);
  }
  // Numbers as a user would type them, so that the settings file keeps the
  // value given whatever its spelling.
  std::u16string& text = c.*row.text;
  if (rule.kind == TextKind::kNonZeroList) {
    // The option again adds to the list.
    for (const double w : v->numbers) {
      if (!text.empty()) text += u',';
      text += NumberText(w);
    }
  } else {
    text = rule.kind == TextKind::kFileName ? std::u16string(value)
                                            : NumberText(v->number);
  }
  return {};
}

/// The hint that ends every usage error.
constexpr std::u16string_view kUsageHint = u"; try 'divchain --help'";

ParseResult UsageError(std::u16string error) {
  ParseResult r;
  r.outcome = ParseOutcome::kUsageError;
  r.error = std::move(error);
  r.error += kUsageHint;
  return r;
}

/// A line of --help: the option, then its text in the help column (on the
/// line after when the option reaches into it); the text's further lines
/// ("\n" between them) in the same column.
void AddHelpLine(std::u16string& text, std::u16string_view option,
                 std::u16string_view help) {
  std::u16string line(kHelpIndent, u' ');
  line += option;
  if (line.size() + 2 > kHelpColumn) {
    // An option too long for the column has its text on the line after.
    text += line;
    text += u'\n';
    line.clear();
  }
  line.resize(kHelpColumn, u' ');
  for (const char16_t c : help) {
    line.push_back(c);
    if (c == u'\n') line.append(kHelpColumn, u' ');
  }
  text += line;
  text += u'\n';
}

}  // namespace

std::u16string MaxPointsText() {
  return IntStr(static_cast<std::int32_t>(chain::kMaxDivisionPoints));
}

std::u16string NumberText(double v) {
  char buffer[64];
  std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, v,
                                         std::chars_format::fixed);
  if (r.ec != std::errc()) r = std::to_chars(buffer, buffer + sizeof buffer, v);
  std::u16string text;
  if (r.ec != std::errc()) return text;
  for (const char* p = buffer; p != r.ptr; ++p) text.push_back(*p);
  return text;
}

const ChoiceItem& ChosenItem(const OptionRow& row, const DivchainControls& c) {
  const int value = row.choice.get(c);
  for (const ChoiceItem& item : row.choice.items) {
    if (item.value == value) return item;
  }
  return row.choice.items.front();
}

const TextRule& TextRuleOf(const OptionRow& row, const DivchainControls& c) {
  return row.choice.get != nullptr ? ChosenItem(row, c).rule : row.rule;
}

ControlsCheck CheckControls(const DivchainControls& controls,
                            const std::u16string& appPath) {
  ControlsCheck check;
  DivchainOptions o;
  for (const OptionRow& row : OptionRows()) {
    bool textCounts = row.text != nullptr;
    if (row.flag != nullptr) {
      const bool on = controls.*row.flag;
      if (row.storeFlag != nullptr) row.storeFlag(o, on);
      textCounts = textCounts && on;
    }
    if (row.choice.get != nullptr && row.storeChoice != nullptr) {
      row.storeChoice(o, ChosenItem(row, controls).value);
    }
    if (!textCounts) continue;
    const TextRule& rule = TextRuleOf(row, controls);
    const std::optional<TextValue> v =
        ReadText(rule.kind, controls.*row.text, Source::kControl, appPath);
    if (!v) {
      check.refusal = Refusal(rule);
      return check;
    }
    rule.store(o, *v);
  }
  check.options = std::move(o);
  return check;
}

std::optional<double> JoinToleranceOf(const DivchainControls& controls) {
  // The default controls, which OK takes, with the tolerance as typed.
  DivchainControls tolerance;
  tolerance.tolerance = controls.tolerance;
  const ControlsCheck check = CheckControls(tolerance, u"");
  if (!check.options) return std::nullopt;
  return check.options->tolerance;
}

std::vector<std::u16string> SettingsLines(const DivchainControls& controls) {
  std::vector<std::u16string> lines;
  auto put = [&lines](std::size_t k, std::u16string_view text) {
    if (lines.size() <= k) lines.resize(k + 1);
    lines[k] = std::u16string(text);
  };
  for (const OptionRow& row : OptionRows()) {
    auto k = static_cast<std::size_t>(row.line);
    if (row.flag != nullptr) {
      put(k++, controls.*row.flag ? kFlagOn : kFlagOff);
    } else if (row.choice.get != nullptr) {
      put(k++, ChosenItem(row, controls).word);
    }
    if (row.text != nullptr) put(k, controls.*row.text);
  }
  return lines;
}

void ReadSettingsLines(std::span<const std::u16string> lines,
                       DivchainControls& controls) {
  auto line = [&lines](std::size_t k) -> const std::u16string* {
    return k < lines.size() ? &lines[k] : nullptr;
  };
  for (const OptionRow& row : OptionRows()) {
    auto k = static_cast<std::size_t>(row.line);
    if (row.flag != nullptr) {
      if (line(k)) controls.*row.flag = *line(k) == kFlagOn;
      ++k;
    } else if (row.choice.get != nullptr) {
      if (line(k)) {
        if (const ChoiceItem* item = ItemWithWord(row, *line(k))) {
          row.choice.set(controls, item->value);
        }
      }
      ++k;
    }
    if (row.text != nullptr && line(k)) {
      // No file name is no choice of one: the default name stays.
      if (TextRuleOf(row, controls).kind != TextKind::kFileName ||
          !line(k)->empty()) {
        controls.*row.text = *line(k);
      }
    }
  }
}

namespace {

/// The items given of a choice whose items are options, by row.
using ItemOptions =
    std::vector<std::pair<const OptionRow*, std::vector<const ChoiceItem*>>>;

/// What is wrong with the options given together, or nothing: two items of
/// one choice, none of a choice that needs one, an option given without the
/// item it applies with.
std::u16string CheckGivenTogether(
    const ItemOptions& itemOptions,
    const std::vector<const OptionRow*>& givenRows, const DivchainControls& c) {
  for (const auto& [row, given] : itemOptions) {
    std::vector<std::u16string> names;
    for (const ChoiceItem& item : row->choice.items) {
      if (given.size() < 2 ||
          std::find(given.begin(), given.end(), &item) != given.end()) {
        names.push_back(OptionName(item.word));
      }
    }
    if (given.size() > 1) {
      return u"options " + Listed(names, u"and") + u" exclude each other";
    }
    if (given.empty()) {
      return u"one of " + Listed(names, u"and") + u" is required";
    }
  }
  for (const OptionRow* row : givenRows) {
    if (row->onlyWith.empty()) continue;
    const CommandLineOption with = FindOption(row->onlyWith);
    if (with.item != nullptr && &ChosenItem(*with.row, c) != with.item) {
      return u"option " + OptionName(row->name) + u" applies only with " +
             OptionName(row->onlyWith);
    }
  }
  return {};
}

}  // namespace

ParseResult ParseDivchainArgs(const std::vector<std::u16string>& args) {
  ParseResult result;
  DivchainControls& c = result.controls;
  // The items given of each choice whose items are options (one required).
  ItemOptions itemOptions;
  for (const OptionRow& row : OptionRows()) {
    if (row.name.empty() && row.choice.get != nullptr) {
      itemOptions.push_back({&row, {}});
    }
  }
  // The rows given on the command line, for the options that apply only
  // with one item of a choice.
  std::vector<const OptionRow*> givenRows;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::u16string_view arg = args[i];
    if (arg == u"--") {
      // The end of the options: divchain takes no other arguments.
      if (i + 1 < args.size()) {
        return UsageError(u"unexpected argument " + Quoted(args[i + 1]));
      }
      break;
    }
    if (!arg.starts_with(u"--")) {
      return UsageError(u"unexpected argument " + Quoted(arg));
    }
    const std::u16string_view body = arg.substr(2);
    const std::size_t eq = body.find(u'=');
    const std::u16string_view name = body.substr(0, eq);
    const bool help = name == u"help";
    const bool version = name == u"version";
    const CommandLineOption option = FindOption(name);
    if (!help && !version && option.row == nullptr) {
      return UsageError(u"unrecognized option " + OptionName(name));
    }
    const bool takesValue =
        option.row != nullptr &&
        (option.row->text != nullptr ||
         (option.row->choice.get != nullptr && option.item == nullptr));
    std::u16string_view value;
    if (takesValue) {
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
    if (help || version) {
      ParseResult r;
      r.outcome = help ? ParseOutcome::kHelp : ParseOutcome::kVersion;
      return r;
    }
    std::u16string error = ApplyOption(option, value, c);
    if (!error.empty()) return UsageError(std::move(error));
    givenRows.push_back(option.row);
    if (option.item != nullptr) {
      for (auto& [row, given] : itemOptions) {
        if (row == option.row &&
            std::find(given.begin(), given.end(), option.item) == given.end()) {
          given.push_back(option.item);
        }
      }
    }
  }
  if (std::u16string error = CheckGivenTogether(itemOptions, givenRows, c);
      !error.empty()) {
    return UsageError(std::move(error));
  }
  ControlsCheck check = CheckControls(c, u"");
  if (!check.options) return UsageError(std::move(check.refusal));
  result.options = std::move(*check.options);
  result.outcome = ParseOutcome::kRun;
  return result;
}

std::u16string DivchainUsage() {
  std::u16string text = u"Usage: divchain";
  for (const OptionRow& row : OptionRows()) {
    if (!row.name.empty() || row.choice.get == nullptr) continue;
    std::vector<std::u16string> items;
    for (const ChoiceItem& item : row.choice.items) {
      items.push_back(u"--" + std::u16string(item.word) + u' ' +
                      std::u16string(item.valueName));
    }
    text += u" (";
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (i > 0) text += u" | ";
      text += items[i];
    }
    text += u')';
  }
  text +=
      u" [OPTION]...\n"
      u"Divides the chain of picked lines and arcs that starts at indicated\n"
      u"point 1 (or every chain of them, --chains) and writes the points\n"
      u"back into JWC_TEMP.TXT beside the program.\n"
      u"\n";
  const DivchainControls defaults;
  for (const OptionRow& row : OptionRows()) {
    auto add = [&](std::u16string_view word, std::u16string_view valueName,
                   std::u16string_view help, const TextRule& rule) {
      std::u16string option = u"--" + std::u16string(word);
      if (!valueName.empty()) option += u' ' + std::u16string(valueName);
      std::u16string line(help);
      if (rule.kind == TextKind::kPartCount && row.text != nullptr) {
        line += u" (" + std::u16string(valueName) + u" from 1 to " +
                MaxPointsText() + u')';
      }
      if (row.helpShowsDefault && row.text != nullptr) {
        line += u" (default " + defaults.*row.text + u')';
      }
      AddHelpLine(text, option, line);
    };
    if (!row.name.empty()) {
      add(row.name, row.valueName, row.help, row.rule);
    } else {
      for (const ChoiceItem& item : row.choice.items) {
        add(item.word, item.valueName, item.help, item.rule);
      }
    }
  }
  AddHelpLine(text, u"--help", u"print this help and exit");
  AddHelpLine(text, u"--version", u"print the version and exit");
  text +=
      u"\n"
      u"Exit status: 0 JWC_TEMP.TXT was written; 1 it was not, because it is\n"
      u"missing, empty or unreadable, the chain or (with --chains one)\n"
      u"indicated point 1 is missing, there are too many points (every\n"
      u"chain's counted), the point list's file is refused, a file may not\n"
      u"or could not be written, or JWC_TEMP.TXT was changed by another\n"
      u"program after it was read (JWC_TEMP.TXT then stays as it was, and so\n"
      u"does the point list), or Escape, Ctrl-C, a hang-up or a termination\n"
      u"stopped the output (JWC_TEMP.TXT then holds the single line \"hq\");\n"
      u"2 a usage error or an argument that is no UTF-8. Both files are\n"
      u"written completely before either is replaced, the point list first;\n"
      u"only where the file system cannot keep the earlier list beside the\n"
      u"new one and JWC_TEMP.TXT then cannot be replaced is the list new and\n"
      u"JWC_TEMP.TXT as it was (exit 1, said in its own message).\n";
  return text;
}

std::u16string DivchainVersion() {
  return platform::DecodeUtf8(divpoint_version::VersionLine("divchain"));
}

}  // namespace divchain
