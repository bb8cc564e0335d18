// The label texts of divchain's points: chainage "No.k+r" at every number of
// decimals (the exact pitch, halves of millimetre values, the carry into the
// next station, negative and large stations), and the station in mm, all
// with a period and no grouping whatever the user's separators.
#include <gtest/gtest.h>

#include <string>

#include "app/divchain/LabelText.h"
#include "platform/Regional.h"
#include "platform/TextCodec.h"

namespace {

using divchain::ChainageText;
using divchain::StationText;

std::string Utf8(const std::u16string& s) { return platform::EncodeUtf8(s); }

class LabelText : public ::testing::Test {
 protected:
  // Separators that any regional form would show: the labels ignore them.
  void SetUp() override {
    platform::OverrideNumberSeparators(platform::NumberSeparators{u",", u"."});
  }
  void TearDown() override { platform::OverrideNumberSeparators(std::nullopt); }
};

TEST_F(LabelText, Chainage) {
  struct Case {
    double station;
    double pitch;
    int decimals;
    const char* text;
  };
  const Case cases[] = {
      // Stations on and between whole pitches.
      {0, 20000, 2, "No.0"},
      {80000, 20000, 2, "No.4"},
      {80000, 20000, 6, "No.4"},
      {82500, 20000, 2, "No.4+2.50"},
      {92000, 20000, 0, "No.4+12"},
      {92500, 20000, 1, "No.4+12.5"},
      {92345.6, 20000, 3, "No.4+12.346"},
      {123456.7, 100000, 1, "No.1+23.5"},
      // Halves of whole or binary-fraction millimetres go away from zero.
      {12345, 20000, 2, "No.0+12.35"},
      {12344.999, 20000, 2, "No.0+12.34"},
      {10500, 20000, 0, "No.0+11"},
      {10050, 20000, 1, "No.0+10.1"},
      {10000.5, 20000, 3, "No.0+10.001"},
      {0.005, 20000, 5, "No.0+0.00001"},
      // The last digit rounding up to the next station carries, at every
      // number of decimals.
      {39500, 20000, 0, "No.2"},
      {39499.9, 20000, 0, "No.1+19"},
      {39950, 20000, 1, "No.2"},
      {39949, 20000, 1, "No.1+19.9"},
      {39995, 20000, 2, "No.2"},
      {39994.9, 20000, 2, "No.1+19.99"},
      {39999.5, 20000, 3, "No.2"},
      {39999.4, 20000, 3, "No.1+19.999"},
      {39999.96, 20000, 4, "No.2"},
      {39999.94, 20000, 4, "No.1+19.9999"},
      {39999.996, 20000, 5, "No.2"},
      {39999.994, 20000, 5, "No.1+19.99999"},
      {39999.9996, 20000, 6, "No.2"},
      {39999.9994, 20000, 6, "No.1+19.999999"},
      // Below station 0 the numbers count down the same way.
      {-5000, 20000, 2, "No.-1+15.00"},
      {-20000, 20000, 2, "No.-1"},
      {-25000, 20000, 2, "No.-2+15.00"},
      {-0.001, 20000, 2, "No.0"},
      {-0.0, 20000, 2, "No.0"},
      // Large stations keep their millimetres.
      {1e9, 20000, 2, "No.50000"},
      {1e9 + 12345.678, 20000, 6, "No.50000+12.345678"},
      {-1e9 - 5000, 20000, 3, "No.-50001+15.000"},
      // A pitch that is no whole number of the last decimal: the rest
      // carries only where it rounds to the pitch itself or beyond.
      {11845.6, 12345.6, 0, "No.0+12"},
      {12345.5, 12345.6, 0, "No.0+12"},
      {12845.6, 12345.6, 0, "No.1+1"},
      {12345.56, 12345.6, 1, "No.0+12.3"},
      {12345.59, 12345.6, 4, "No.1"},
      // A pitch below the last decimal: every rest rounds to nothing.
      {12.34567, 0.001, 2, "No.12345"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.station) + " at " + std::to_string(c.pitch) +
                 ", " + std::to_string(c.decimals));
    EXPECT_EQ(Utf8(ChainageText(c.station, c.pitch, c.decimals)), c.text);
  }
}

TEST_F(LabelText, Station) {
  struct Case {
    double station;
    int decimals;
    const char* text;
  };
  const Case cases[] = {
      {1234567.891, 3, "1234567.891"},
      {1234567.891, 0, "1234568"},
      {-5000, 2, "-5000.00"},
      {0.0625, 3, "0.063"},  // an exact half rounds up, as ever
      {-0.0004, 3, "0.000"},
      {1e9, 6, "1000000000.000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.station));
    EXPECT_EQ(Utf8(StationText(c.station, c.decimals)), c.text);
  }
}

}  // namespace
