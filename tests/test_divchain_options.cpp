// divchain's command line: the options as read, the usage errors (each one
// line naming its option), --help and --version.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/divchain/DivchainOptions.h"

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

TEST(DivchainOptions, OptionsAreRead) {
  struct Case {
    const char* name;
    Args args;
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
         EXPECT_EQ(o.tick, 0.0);
         EXPECT_EQ(o.label, LabelKind::kNone);
         EXPECT_TRUE(o.csvFile.empty());
         EXPECT_EQ(o.tolerance, divchain::kDefaultJoinTolerance);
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
         EXPECT_EQ(o.division.distance, 1000.0);
         EXPECT_EQ(o.division.remainder, chain::Remainder::kCentre);
         EXPECT_TRUE(o.division.startPoint);
         EXPECT_TRUE(o.division.endPoint);
         EXPECT_EQ(o.tick, 0.75);
         EXPECT_EQ(o.label, LabelKind::kStation);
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
         EXPECT_EQ(o.division.distance, 3.0);
         EXPECT_EQ(o.division.remainder, chain::Remainder::kFit);
       }},
      {"the largest count",
       {u"--count", u"10000000"},
       [](const auto& o) { EXPECT_EQ(o.division.count, 10'000'000); }},
      {"a csv name that looks like an option",
       {u"--csv", u"--out.csv", u"--count", u"2"},
       [](const auto& o) { EXPECT_EQ(o.csvFile, u"--out.csv"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ParseResult r = ParseDivchainArgs(c.args);
    ASSERT_EQ(r.outcome, ParseOutcome::kRun) << Narrow(r.error);
    c.check(r.options);
  }
}

TEST(DivchainOptions, UsageErrorsNameTheOption) {
  struct Case {
    Args args;
    std::u16string names;  // the error line must contain this
  };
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
  };
  for (const Case& c : cases) {
    std::string trace;
    for (const auto& a : c.args) trace += Narrow(a) + " ";
    SCOPED_TRACE(trace);
    const ParseResult r = ParseDivchainArgs(c.args);
    ASSERT_EQ(r.outcome, ParseOutcome::kUsageError);
    EXPECT_NE(r.error.find(c.names), std::u16string::npos) << Narrow(r.error);
    EXPECT_EQ(r.error.find(u'\n'), std::u16string::npos) << "one line";
  }
}

TEST(DivchainOptions, HelpAndVersionTouchNothing) {
  struct Case {
    Args args;
    ParseOutcome outcome;
  };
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
  for (const std::u16string_view option :
       {u"--distance D", u"--count N", u"--remainder", u"--start-point",
        u"--end-point", u"--tick LEN", u"--label", u"--csv FILE",
        u"--tolerance T", u"--help", u"--version", u"10000000"}) {
    EXPECT_NE(usage.find(option), std::u16string::npos)
        << Narrow(std::u16string(option));
  }
  EXPECT_EQ(usage.back(), u'\n');
  EXPECT_EQ(divchain::DivchainVersion().rfind(u"divchain ", 0), 0u);
}

}  // namespace
