// divchain's command line: the options as read, the usage errors (each one
// line naming its option), --help and --version.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/divchain/DivchainOptions.h"
#include "app/divchain/DivchainTexts.h"

namespace {

using divchain::LabelKind;
using divchain::ParseDivchainArgs;
using divchain::ParseOutcome;
using divchain::ParseResult;

using Args = std::vector<std::u16string>;

std::string Narrow(const std::u16string& s) {
  std::string out;
  for (const char16_t c : s)
    out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
  return out;
}

// Parses each row's arguments and hands the options to that row's own check. A row looks just at
// the fields it is about, so a changed default shows up in the two rows on defaults and not in all
// the others.
TEST(DivchainOptions, OptionsAreRead) {
  struct Case {
    const char* name;
    Args args;
    // std::function gives the rows' generic lambdas one common type; their const auto& parameter
    // becomes DivchainOptions when they are stored here.
    std::function<void(const divchain::DivchainOptions&)> check;
  };
  const std::vector<Case> cases = {
      {"distance with its defaults",
       {u"--distance", u"2.5"},
       [](const auto& o) {
         EXPECT_EQ(o.division.mode, chain::DivisionMode::kDistance);
         EXPECT_EQ(o.division.distance, 2.5);
         EXPECT_EQ(o.division.remainder, chain::Remainder::kEnd);
         EXPECT_FALSE(o.division.startPoint);
         EXPECT_FALSE(o.division.endPoint);
         // '--tick 0' is a usage error in the next test, so 0.0 in the options can stand for no
         // tick asked for.
         EXPECT_EQ(o.tick, 0.0);
         EXPECT_EQ(o.label, LabelKind::kNone);
         // An empty name likewise means that no list was asked for, as '--csv=' is refused.
         EXPECT_TRUE(o.csvFile.empty());
         EXPECT_EQ(o.tolerance, chain::kPointMatch);
       }},
      {"value after '='",
       {u"--count=5"},
       [](const auto& o) {
         EXPECT_EQ(o.division.mode, chain::DivisionMode::kCount);
         EXPECT_EQ(o.division.count, 5);
       }},
      {"every option",
       {u"--remainder", u"centre", u"--start-point", u"--end-point",
        u"--tick=0.75", u"--label", u"station", u"--csv", u"点.csv",
        u"--tolerance", u"1e-6", u"--distance=1E3"},
       [](const auto& o) {
         // The distance comes last here and with a capital exponent: neither the order of the
         // options nor the case of the E matters.
         EXPECT_EQ(o.division.distance, 1000.0);
         EXPECT_EQ(o.division.remainder, chain::Remainder::kCentre);
         EXPECT_TRUE(o.division.startPoint);
         EXPECT_TRUE(o.division.endPoint);
         EXPECT_EQ(o.tick, 0.75);
         EXPECT_EQ(o.label, LabelKind::kStation);
         // The name is kept as UTF-16 from the argument to the options, so characters outside
         // ASCII must arrive unchanged.
         EXPECT_EQ(o.csvFile, u"点.csv");
         EXPECT_EQ(o.tolerance, 1e-6);
       }},
      {"each remainder and label",
       {u"--distance", u"1", u"--remainder=start", u"--label=number"},
       [](const auto& o) {
         EXPECT_EQ(o.division.remainder, chain::Remainder::kStart);
         EXPECT_EQ(o.label, LabelKind::kNumber);
       }},
      {"the last of a repeated option",
       {u"--distance", u"1", u"--remainder", u"fit", u"--distance", u"3"},
       [](const auto& o) {
         // The later distance replaces the earlier, 1 and then 3 giving 3, while the remainder
         // given between them stays. Repeating '--distance' is no conflict, unlike giving it
         // together with '--count'.
         EXPECT_EQ(o.division.distance, 3.0);
         EXPECT_EQ(o.division.remainder, chain::Remainder::kFit);
       }},
      {"the largest count",
       {u"--count", u"10000000"},
       [](const auto& o) { EXPECT_EQ(o.division.count, 10'000'000); }},
      {"a centre line's options",
       {u"--distance", u"20000", u"--remainder", u"station", u"--start-station",
        u"-65000.5", u"--label", u"chainage", u"--pitch", u"100000",
        u"--decimals", u"0", u"--label-direction", u"across", u"--offset",
        u"5000,-5000", u"--offset=2.5"},
       [](const auto& o) {
         EXPECT_EQ(o.division.remainder, chain::Remainder::kStation);
         // An argument after an option that needs a value is taken as that value even when it
         // starts with '-'. Without this rule no negative station could be given as a separate
         // argument.
         EXPECT_EQ(o.division.startStation, -65000.5);
         EXPECT_EQ(o.label, LabelKind::kChainage);
         EXPECT_EQ(o.pitch, 100000.0);
         // 0 is a real number of decimals, different from none given, which is why the field is
         // optional.
         EXPECT_EQ(o.decimals, 0);
         EXPECT_EQ(o.labelDirection, divchain::LabelDirection::kAcross);
         // Offsets add up where other options replace: the list "5000,-5000" gives two values and
         // the second '--offset' appends 2.5, all in the order given.
         EXPECT_EQ(o.offsets, (std::vector<double>{5000, -5000, 2.5}));
       }},
      {"a centre line's defaults",
       {u"--distance", u"1"},
       [](const auto& o) {
         EXPECT_EQ(o.division.startStation, 0.0);
         EXPECT_EQ(o.pitch, 20000.0);
         // No value here leaves the number of decimals to the labels' own default, so the parser
         // must not fill one in.
         EXPECT_FALSE(o.decimals.has_value());
         EXPECT_EQ(o.labelDirection, divchain::LabelDirection::kHorizontal);
         EXPECT_TRUE(o.offsets.empty());
       }},
      {"a csv name that looks like an option",
       {u"--csv", u"--out.csv", u"--count", u"2"},
       [](const auto& o) { EXPECT_EQ(o.csvFile, u"--out.csv"); }},
      {"no label, clockwise, and the end of the options",
       {u"--count", u"2", u"--label", u"none", u"--clockwise", u"--"},
       [](const auto& o) {
         EXPECT_EQ(o.label, LabelKind::kNone);
         // The closing '--' with nothing after it is accepted and adds no argument of its own.
         EXPECT_TRUE(o.clockwise);
       }},
      {"the remainder with the distance",
       {u"--remainder=fit", u"--distance", u"2"},
       [](const auto& o) {
         // The remainder is read before any distance is known. Whether it fits the mode can
         // therefore be judged only after the last argument: the same option together with
         // '--count' is an error.
         EXPECT_EQ(o.division.remainder, chain::Remainder::kFit);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ParseResult r = ParseDivchainArgs(c.args);
    // The options count only after a successful parse, so a failure here stops the test, with the
    // parser's error line in the message, before the check reads them.
    ASSERT_EQ(r.outcome, ParseOutcome::kRun) << Narrow(r.error);
    c.check(r.options);
  }
}

// Every row must fail to parse with a single line that quotes the argument at fault and ends by
// pointing to '--help'.
TEST(DivchainOptions, UsageErrorsNameTheOption) {
  struct Case {
    Args args;
    std::u16string names;  // the error line must contain this
  };
  // Numbers must fill the whole argument: blanks, units, a plus sign and full-width digits are
  // refused, as are inf, nan and values too large for a double such as 1e400. The count stops at
  // 10000000, so 10000001 fails. Words must match exactly: "All" is no scope and '--dist' no short
  // form of '--distance'. After '--' even '--tick' is a plain argument, refused just as 'extra'
  // is.
  const std::vector<Case> cases = {
      {{}, u"'--distance' and '--count'"},
      {{u"--distance", u"1", u"--count", u"2"}, u"'--distance' and '--count'"},
      {{u"--distance"}, u"'--distance' needs a value"},
      {{u"--distance", u"abc"}, u"'--distance'"},
      {{u"--distance", u"0"}, u"'--distance'"},
      {{u"--distance", u"-2"}, u"'--distance'"},
      {{u"--distance", u"inf"}, u"'--distance'"},
      {{u"--distance", u"nan"}, u"'--distance'"},
      {{u"--distance", u"1e400"}, u"'--distance'"},
      {{u"--distance", u" 1"}, u"'--distance'"},
      {{u"--distance", u"1mm"}, u"'--distance'"},
      {{u"--distance", u"１"}, u"'--distance'"},
      {{u"--distance", u"+1"}, u"'--distance'"},
      {{u"--distance="}, u"'--distance'"},
      {{u"--count", u"0"}, u"'--count'"},
      {{u"--count", u"10000001"}, u"'--count'"},
      {{u"--count", u"2.5"}, u"'--count'"},
      {{u"--count", u"99999999999999999999"}, u"'--count'"},
      {{u"--count", u"-3"}, u"'--count'"},
      {{u"--distance", u"1", u"--remainder", u"middle"}, u"'--remainder'"},
      {{u"--distance", u"1", u"--label", u"name"}, u"'--label'"},
      {{u"--distance", u"1", u"--tick", u"0"}, u"'--tick'"},
      {{u"--distance", u"1", u"--tolerance", u"-1e-8"}, u"'--tolerance'"},
      {{u"--distance", u"1", u"--csv="}, u"'--csv'"},
      {{u"--distance", u"1", u"--start-point=yes"}, u"'--start-point'"},
      {{u"--distance", u"1", u"--colour", u"2"}, u"'--colour'"},
      {{u"--distance", u"1", u"-d"}, u"'-d'"},
      {{u"--distance", u"1", u"extra"}, u"'extra'"},
      {{u"--dist", u"1"}, u"'--dist'"},
      {{u"--count", u"3", u"--remainder", u"end"}, u"'--remainder'"},
      {{u"--count", u"3", u"--", u"--tick"}, u"'--tick'"},
      {{u"--distance", u"1", u"--start-station", u"inf"}, u"'--start-station'"},
      {{u"--distance", u"1", u"--start-station", u"nan"}, u"'--start-station'"},
      {{u"--distance", u"1", u"--start-station", u"1e999"},
       u"'--start-station'"},
      {{u"--distance", u"1", u"--start-station="}, u"'--start-station'"},
      // Checked even when no label uses them.
      {{u"--distance", u"1", u"--pitch", u"0"}, u"'--pitch'"},
      {{u"--distance", u"1", u"--pitch", u"-20000"}, u"'--pitch'"},
      {{u"--distance", u"1", u"--pitch", u"inf"}, u"'--pitch'"},
      {{u"--distance", u"1", u"--decimals", u"7"}, u"'--decimals'"},
      {{u"--distance", u"1", u"--decimals", u"-1"}, u"'--decimals'"},
      {{u"--distance", u"1", u"--decimals", u"1.5"}, u"'--decimals'"},
      {{u"--distance", u"1", u"--decimals="}, u"'--decimals'"},
      {{u"--distance", u"1", u"--label-direction", u"up"},
       u"'--label-direction'"},
      {{u"--distance", u"1", u"--offset", u"0"}, u"'--offset'"},
      {{u"--distance", u"1", u"--offset", u"5000,0"}, u"'--offset'"},
      {{u"--distance", u"1", u"--offset", u"5000,,1"}, u"'--offset'"},
      {{u"--distance", u"1", u"--offset", u"5000,"}, u"'--offset'"},
      {{u"--distance", u"1", u"--offset", u",5000"}, u"'--offset'"},
      {{u"--distance", u"1", u"--offset", u"5000, -5000"}, u"'--offset'"},
      {{u"--distance", u"1", u"--offset", u"1e999"}, u"'--offset'"},
      {{u"--distance", u"1", u"--offset="}, u"'--offset'"},
      {{u"--distance", u"1", u"--chains", u"All"}, u"'--chains'"},
      {{u"--distance", u"1", u"--chains", u"every"}, u"'--chains'"},
      {{u"--distance", u"1", u"--chains"}, u"'--chains' needs a value"},
      {{u"--distance", u"1", u"--chains="}, u"'--chains'"},
  };
  for (const Case& c : cases) {
    std::string trace;
    for (const auto& a : c.args) trace += Narrow(a) + " ";
    SCOPED_TRACE(trace);
    const ParseResult r = ParseDivchainArgs(c.args);
    ASSERT_EQ(r.outcome, ParseOutcome::kUsageError);
    // The row's text need only occur somewhere in the line, so the wording around the quoted
    // option can change without touching the table.
    EXPECT_NE(r.error.find(c.names), std::u16string::npos) << Narrow(r.error);
    // Here npos is the wanted result: no line break anywhere in the message.
    EXPECT_EQ(r.error.find(u'\n'), std::u16string::npos) << "one line";
    EXPECT_TRUE(r.error.ends_with(u"; try 'divchain --help'"))
        << Narrow(r.error);
  }
}

// Covers the outcomes that end the run early, then checks that the help text mentions the options
// and the limit on the count.
TEST(DivchainOptions, HelpAndVersionTouchNothing) {
  struct Case {
    Args args;
    ParseOutcome outcome;
  };
  // Arguments are read from left to right and the first decisive one wins: '--help' before
  // '--bogus' gives the help, '--bogus' before '--help' a usage error. The missing distance or
  // count is no error once help is asked for.
  const std::vector<Case> cases = {
      {{u"--help"}, ParseOutcome::kHelp},
      {{u"--distance", u"1", u"--help"}, ParseOutcome::kHelp},
      {{u"--help", u"--bogus"}, ParseOutcome::kHelp},
      {{u"--version"}, ParseOutcome::kVersion},
      {{u"--bogus", u"--help"}, ParseOutcome::kUsageError},
  };
  for (const Case& c : cases) {
    const ParseResult r = ParseDivchainArgs(c.args);
    EXPECT_EQ(r.outcome, c.outcome);
  }
  const std::u16string usage = divchain::DivchainUsage();
  // The pieces are searched for as spelled, placeholders included. 10000000 is the largest count
  // the parser takes, so a change of that limit has to reach the help text too.
  for (const std::u16string_view option :
       {u"--distance D", u"--count N", u"--remainder", u"--start-point",
        u"--end-point", u"--tick LEN", u"--label", u"--csv FILE",
        u"--tolerance T", u"--help", u"--version", u"10000000",
        u"--start-station S", u"--pitch P", u"--decimals N",
        u"--label-direction DIR", u"--offset W", u"chainage", u"station\n"}) {
    EXPECT_NE(usage.find(option), std::u16string::npos)
        << Narrow(std::u16string(option));
  }
  EXPECT_NE(usage.find(u"could not be written"), std::u16string::npos)
      << "every reason for exit status 1";
  EXPECT_EQ(usage.back(), u'\n');
  // rfind with position 0 can match only at the start, so this asks that the version text begins
  // with the program's name.
  EXPECT_EQ(divchain::DivchainVersion().rfind(u"divchain ", 0), 0u);
}

/// The command-line names of a row: its own, or its items' words.
std::vector<std::u16string_view> NamesOf(const divchain::OptionRow& row) {
  // A row without a name of its own is a choice whose items are options themselves, each word
  // being one name. The caller takes front(), so a row needs a name or at least one item.
  if (!row.name.empty()) return {row.name};
  std::vector<std::u16string_view> names;
  for (const divchain::ChoiceItem& item : row.choice.items) {
    names.push_back(item.word);
  }
  return names;
}

// Guards the table that the command line, the help and the dialog have in common: a new row must
// bring unused names, a caption, an entry in the help and free lines in the dialog.
TEST(DivchainOptionTable, EveryRowHasItsOwnNamesAndLines) {
  const std::u16string usage = divchain::DivchainUsage();
  // Starts with the two options that are looked for outside the table, so that no row can take
  // their names.
  std::vector<std::u16string_view> names = {u"help", u"version"};
  std::vector<std::int32_t> lines;
  for (const divchain::OptionRow& row : divchain::OptionRows()) {
    const std::string trace = Narrow(std::u16string(NamesOf(row).front()));
    SCOPED_TRACE(trace);
    EXPECT_FALSE(row.caption.empty()) << "a control in the dialog";
    // Exactly one control of a kind, or a check box or choice with a text.
    EXPECT_TRUE((row.flag != nullptr) + (row.choice.get != nullptr) +
                    (row.text != nullptr && row.flag == nullptr &&
                     row.choice.get == nullptr) ==
                1);
    for (const std::u16string_view name : NamesOf(row)) {
      // The name is counted before it is added, so a repeat is found both within one row and
      // against the rows before it.
      EXPECT_EQ(std::count(names.begin(), names.end(), name), 0);
      names.push_back(name);
      // The two blanks in front ask for the option's indented entry, not for a mention inside a
      // sentence.
      EXPECT_NE(usage.find(u"  --" + std::u16string(name)),
                std::u16string::npos)
          << "in --help";
    }
    lines.push_back(row.line);
    if (row.text != nullptr && (row.flag != nullptr || row.choice.get)) {
      lines.push_back(row.line + 1);
    }
  }
  // Sorting puts equal numbers side by side, which is what adjacent_find needs to see a line used
  // twice.
  std::sort(lines.begin(), lines.end());
  EXPECT_EQ(std::adjacent_find(lines.begin(), lines.end()), lines.end())
      << "each control on a line of its own";
}

/// Controls that differ from the defaults in every row.
divchain::DivchainControls EveryControlSet() {
  // A new control needs a value here that differs from its default. Left at the default it would
  // compare equal after the round trip even if reading had dropped it.
  divchain::DivchainControls c;
  c.mode = chain::DivisionMode::kCount;
  c.value = u"7";
  // The command line refuses a remainder together with a count, but the settings keep both, as
  // they store the controls without checking them against each other.
  c.remainder = chain::Remainder::kStation;
  c.startStation = u"-65000";
  c.startPoint = true;
  c.endPoint = true;
  c.tick = u"2.5";
  c.label = LabelKind::kChainage;
  c.pitch = u"100000";
  c.decimals = u"1";
  c.labelDirection = divchain::LabelDirection::kAcross;
  c.offsets = u"5000, -5000";
  c.csv = true;
  c.csvFile = u"C:\\点\\list.csv";
  // The blanks are deliberate: the text is saved as typed, not trimmed or rewritten as a number.
  c.tolerance = u" 0.001 ";
  c.clockwise = true;
  c.scope = chain::ChainScope::kEach;
  return c;
}

TEST(DivchainSettings, EveryControlIsWrittenAndReadBack) {
  const divchain::DivchainControls c = EveryControlSet();
  const std::vector<std::u16string> lines = divchain::SettingsLines(c);
  // The lines carry no names, so the position alone says which control a line belongs to: the
  // start station comes after the tolerance, the scope last. A control inserted in the middle
  // would shift the meaning of each later line in files already saved, so new ones belong at the
  // end.
  const std::vector<std::u16string> expected = {
      u"count",    u"7",      u"station",
      u"1",        u"1",      u"2.5",
      u"chainage", u"1",      u"C:\\点\\list.csv",
      u" 0.001 ",  u"-65000", u"100000",
      u"1",        u"across", u"5000, -5000",
      u"1",        u"each"};
  EXPECT_EQ(lines, expected);
  divchain::DivchainControls read;
  divchain::ReadSettingsLines(lines, read);
  EXPECT_EQ(read, c);
  // The defaults too.
  divchain::DivchainControls defaults;
  // Empty texts and cleared check boxes must survive as well, which the set above, with every
  // control filled, cannot show.
  divchain::ReadSettingsLines(
      divchain::SettingsLines(divchain::DivchainControls{}), defaults);
  EXPECT_EQ(defaults, divchain::DivchainControls{});
}

TEST(DivchainSettings, MissingOrUnknownLinesKeepTheDefaults) {
  struct Case {
    const char* name;
    std::vector<std::u16string> lines;
    // Applies to the defaults just the changes that the lines should make; whatever it leaves
    // alone must come through reading untouched.
    std::function<void(divchain::DivchainControls&)> expect;
  };
  const std::vector<Case> cases = {
      {"no lines", {}, [](auto&) {}},
      {"the mode and value only",
       {u"count", u"3"},
       [](auto& c) {
         c.mode = chain::DivisionMode::kCount;
         c.value = u"3";
       }},
      {"words no item has",
       {u"pitch", u"5", u"middle", u"yes", u"1", u"", u"metres", u"2", u"",
        u"0.5", u"7", u"10", u"3", u"down"},
       [](auto& c) {
         // An unknown word leaves its control alone but still uses up its line. "pitch" is no
         // mode, yet "5" is read as the value, and after the unknown "middle" and "metres" the
         // later lines still reach the right controls.
         c.value = u"5";
         // A check box is set by "1": "yes" for the start point and "2" for the csv leave theirs
         // off, while the end point's "1" counts.
         c.endPoint = true;
         c.tolerance = u"0.5";
         c.startStation = u"7";
         c.pitch = u"10";
         c.decimals = u"3";
       }},
      {"an empty file name keeps the default name",
       {u"distance", u"10", u"end", u"0", u"0", u"", u"none", u"1", u""},
       [](auto& c) { c.csv = true; }},
      {"an older file keeps the later controls' defaults",
       {u"distance", u"4", u"end", u"0", u"0", u"", u"none", u"0", u"a.csv",
        u"0.5"},
       [](auto& c) {
         // These ten lines stop at the tolerance, so the start station and everything after it
         // keep the defaults.
         c.value = u"4";
         c.csvFile = u"a.csv";
         c.tolerance = u"0.5";
       }},
      {"lines beyond the table's are ignored",
       {u"distance", u"4", u"end", u"0", u"0", u"", u"none", u"0", u"a.csv",
        u"0.5", u"0", u"20000", u"", u"horizontal", u"", u"later", u"options"},
       [](auto& c) {
         c.value = u"4";
         c.csvFile = u"a.csv";
         c.tolerance = u"0.5";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    divchain::DivchainControls expected;
    // Both sides start with a file name already filled in, so that an empty or missing name line
    // can be seen to leave it in place instead of clearing it.
    expected.csvFile = u"default.csv";
    c.expect(expected);
    divchain::DivchainControls read;
    read.csvFile = u"default.csv";
    divchain::ReadSettingsLines(c.lines, read);
    EXPECT_EQ(read, expected);
  }
}

// Parsing yields the options and, beside them, the controls as the dialog would show them; this
// test holds the two forms together.
TEST(DivchainOptions, TheCommandLineSetsTheControlsTheDialogKeeps) {
  const ParseResult r =
      ParseDivchainArgs({u"--distance=1E3", u"--tick", u"0.50", u"--tolerance",
                         u"1e-6", u"--csv", u"out.csv", u"--label", u"number"});
  ASSERT_EQ(r.outcome, ParseOutcome::kRun) << Narrow(r.error);
  divchain::DivchainControls expected;
  expected.value = u"1000";  // numbers as a user would type them
  expected.tick = u"0.5";
  expected.tolerance = u"0.000001";
  // Giving '--csv' has to tick the check box as well as fill in the name, since the dialog ignores
  // the name while the box is off.
  expected.csv = true;
  expected.csvFile = u"out.csv";
  expected.label = LabelKind::kNumber;
  EXPECT_EQ(r.controls, expected);
  // The dialog's check of those controls gives the options parsed.
  const divchain::ControlsCheck check =
      divchain::CheckControls(r.controls, u"");
  // Stops the test before the optional is dereferenced below, should the check refuse the
  // controls.
  ASSERT_TRUE(check.options.has_value());
  EXPECT_EQ(check.options->division.distance, r.options.division.distance);
  EXPECT_EQ(check.options->tick, 0.5);
  EXPECT_EQ(check.options->csvFile, u"out.csv");
}

// Several controls are wrong at once and are put right one at a time, so each step shows which
// refusal comes next: tick, then file name, then tolerance.
TEST(DivchainOptions, TheDialogRefusesTheFirstBadControlInItsOrder) {
  divchain::DivchainControls c;
  c.tick = u"-1";
  c.csv = true;
  // A name made of blanks counts as no name.
  c.csvFile = u" ";
  c.tolerance = u"0";
  EXPECT_EQ(divchain::CheckControls(c, u"").refusal, divchain_texts::kBadTick);
  // An empty tick is valid and means none, unlike "-1", so the check moves on to the file name.
  c.tick.clear();
  EXPECT_EQ(divchain::CheckControls(c, u"").refusal,
            divchain_texts::kNoCsvFile);
  // The blank name is still there, but with the box off it is no longer checked and the tolerance
  // is reached.
  c.csv = false;
  EXPECT_EQ(divchain::CheckControls(c, u"").refusal,
            divchain_texts::kBadTolerance);
  // Looks at the tolerance alone: "0" gives no value whatever the other controls hold.
  EXPECT_FALSE(divchain::JoinToleranceOf(c).has_value());
  c.tolerance = u" 0.25";
  c.value = u"x";  // refused, but the chain is still found at the tolerance
  // The leading blank is accepted, although the command line refuses one in its numbers. An empty
  // optional never equals 0.25, so this also proves that there is a value.
  EXPECT_EQ(divchain::JoinToleranceOf(c), 0.25);

  // The dialog's own forms: blanks after a list's commas, an empty number
  // of decimals for the labels' default.
  divchain::DivchainControls centre;
  centre.offsets = u"5000, -5000";
  centre.decimals = u" ";
  // A blank between groups of digits is skipped in the dialog, so "-1 000" reads as -1000.
  centre.startStation = u"-1 000";
  const divchain::ControlsCheck ok = divchain::CheckControls(centre, u"");
  ASSERT_TRUE(ok.options.has_value()) << Narrow(ok.refusal);
  EXPECT_EQ(ok.options->offsets, (std::vector<double>{5000, -5000}));
  EXPECT_FALSE(ok.options->decimals.has_value());
  EXPECT_EQ(ok.options->division.startStation, -1000.0);
  struct Refused {
    // A pointer to member lets each row name the one text control it spoils.
    std::u16string divchain::DivchainControls::*control;
    std::u16string text;
    std::u16string_view refusal;
  };
  // An empty start station is refused, although an empty number of decimals means the default. In
  // the offsets a semicolon does not separate, and a comma at the end leaves an empty item, which
  // is refused.
  const Refused refused[] = {
      {&divchain::DivchainControls::startStation, u"",
       divchain_texts::kBadStartStation},
      {&divchain::DivchainControls::pitch, u"0", divchain_texts::kBadPitch},
      {&divchain::DivchainControls::decimals, u"7",
       divchain_texts::kBadDecimals},
      {&divchain::DivchainControls::offsets, u"5000;-5000",
       divchain_texts::kBadOffsets},
      {&divchain::DivchainControls::offsets, u"5000,",
       divchain_texts::kBadOffsets},
  };
  for (const Refused& r : refused) {
    // Fresh defaults for each row, so the refusal can come only from the one control changed.
    divchain::DivchainControls bad;
    bad.*r.control = r.text;
    EXPECT_EQ(divchain::CheckControls(bad, u"").refusal, r.refusal)
        << Narrow(r.text);
  }
}

}  // namespace
