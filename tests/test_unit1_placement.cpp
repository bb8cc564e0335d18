// The dialog's stored place and the screen: a place whose title bar can be
// reached on some monitor's work area is kept exactly; any other is moved
// the shortest way onto the nearest work area.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "app/window/WindowEdges.h"

namespace {

// The dialog's outer size and title bar at 96 DPI.
constexpr std::int32_t kWidth = 245;
constexpr std::int32_t kHeight = 139;
constexpr std::int32_t kTitle = 23;

/// A 1920 x 1080 monitor with a 40-pixel task bar at the bottom.
const ScreenRect kPrimary{0, 0, 1920, 1040};
/// A 1280 x 1024 monitor to its right, standing 200 pixels higher.
const ScreenRect kSecond{1920, -200, 3200, 824};

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

TEST(VisiblePlace, KeepsReachablePlacesAndMovesTheOthers) {
  const std::vector<ScreenRect> one = {kPrimary};
  const std::vector<ScreenRect> two = {kPrimary, kSecond};
  const struct {
    const char* name;
    std::vector<ScreenRect> areas;
    ScreenPoint stored, shown;
  } cases[] = {
      {"visible", one, {50, 50}, {50, 50}},
      {"fills_the_corner", one, {1675, 901}, {1675, 901}},
      {"partly_off_the_left", one, {-200, 100}, {-200, 100}},
      {"partly_off_the_right", one, {1900, 100}, {1900, 100}},
      {"title_partly_above", one, {100, -10}, {100, -10}},
      {"body_below_the_bottom", one, {100, 1020}, {100, 1020}},
      {"title_above_the_screen", one, {100, -30}, {100, 0}},
      {"sliver_of_title_on_the_right", one, {1915, 100}, {1675, 100}},
      {"title_under_the_task_bar", one, {500, 1035}, {500, 901}},
      {"off_the_left", one, {-30000, 500}, {0, 500}},
      {"off_the_right", one, {30000, 500}, {1675, 500}},
      {"off_the_top", one, {500, -40000}, {500, 0}},
      {"off_the_bottom", one, {500, 40000}, {500, 901}},
      {"off_a_corner", one, {-30000, 40000}, {0, 901}},
      {"integer_extremes", one, {kMin, kMax}, {0, 901}},
      {"integer_extremes_other_way", one, {kMax, kMin}, {1675, 0}},
      {"on_the_second_monitor", two, {2500, -150}, {2500, -150}},
      {"across_both_monitors", two, {1800, 100}, {1800, 100}},
      {"below_the_second_nearest", two, {2500, 900}, {2500, 685}},
      {"right_of_the_second", two, {9000, 100}, {2955, 100}},
      {"left_of_the_primary", two, {-5000, 100}, {0, 100}},
      {"above_both_nearer_the_second", two, {2000, -5000}, {2000, -200}},
      {"larger_than_the_area", {{0, 0, 200, 100}}, {5000, 5000}, {0, 0}},
      {"empty_area_ignored", {{0, 0, 0, 0}, kPrimary}, {-9000, 50}, {0, 50}},
      {"no_monitors", {}, {-30000, 40000}, {-30000, 40000}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ScreenPoint p =
        VisiblePlace(c.stored.x, c.stored.y, kWidth, kHeight, kTitle, c.areas);
    EXPECT_EQ(p.x, c.shown.x);
    EXPECT_EQ(p.y, c.shown.y);
  }
}

}  // namespace
