// The preview picture of divchain's dialog: arcs as polylines on the
// ellipse, the fit of the drawing into the picture (aspect kept, y up,
// centred), what is drawn where, and drawings that give nothing to draw.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "app/divchain/DivchainPreview.h"

namespace {

using chain::PlanePoint;
using divchain::PreviewImage;
using divchain::PreviewModel;
using divchain::PreviewPolylines;

// Coordinates of a polyline's vertex against the exact point of the curve.
constexpr double kOnCurve = 1e-9;

constexpr double kPi = std::numbers::pi;

/// The point of an ellipse of semi-axes r and r x he, tilted by ka degrees,
/// at parameter t degrees.
PlanePoint Ellipse(double cx, double cy, double r, double he, double ka,
                   double t) {
  const double a = t * kPi / 180;
  const double k = ka * kPi / 180;
  const double lx = r * std::cos(a);
  const double ly = r * he * std::sin(a);
  return {cx + lx * std::cos(k) - ly * std::sin(k),
          cy + lx * std::sin(k) + ly * std::cos(k)};
}

TEST(DivchainPreviewArcs, PolylinesRunAlongTheArcFromEndToEnd) {
  struct Case {
    const char* name;
    double cr, he, ka, sa, ea;
    bool reversed;
  };
  const Case cases[] = {
      {"quarter circle", 10, 1, 0, 0, 90, false},
      {"quarter circle reversed", 10, 1, 0, 0, 90, true},
      {"across zero degrees", 5, 1, 0, 300, 30, false},
      {"tilted elliptic arc", 20, 0.5, 30, 45, 200, false},
      {"tilted elliptic arc reversed", 20, 0.5, 30, 45, 200, true},
      {"sliver", 100, 1, 0, 10, 10.001, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TJwwEntArc arc;
    arc.cx = 3;
    arc.cy = -4;
    arc.cr = c.cr;
    arc.he = c.he;
    arc.ka = c.ka;
    arc.sa = c.sa;
    arc.ea = c.ea;
    const PlanePoint nearEnd =
        Ellipse(3, -4, c.cr, c.he, c.ka, c.reversed ? c.ea : c.sa);
    const PlanePoint farEnd =
        Ellipse(3, -4, c.cr, c.he, c.ka, c.reversed ? c.sa : c.ea);
    PreviewPolylines p;
    p.Begin(nearEnd);
    p.ToAlongArc(arc, c.reversed);
    ASSERT_GE(p.vertices.size(), 2u);
    EXPECT_NEAR(p.vertices.back().x, farEnd.x, kOnCurve);
    EXPECT_NEAR(p.vertices.back().y, farEnd.y, kOnCurve);
    // Every vertex on the ellipse: back in the ellipse's own axes, it
    // satisfies (x / r)^2 + (y / (r he))^2 = 1.
    const double k = c.ka * kPi / 180;
    for (const PlanePoint& v : p.vertices) {
      const double dx = v.x - 3;
      const double dy = v.y + 4;
      const double lx = dx * std::cos(k) + dy * std::sin(k);
      const double ly = -dx * std::sin(k) + dy * std::cos(k);
      EXPECT_NEAR(std::hypot(lx / c.cr, ly / (c.cr * c.he)), 1.0, kOnCurve);
    }
    // Chords short enough for a smooth curve: never more than 360 / 64
    // degrees of parameter apart.
    EXPECT_GE(p.vertices.size() - 1,
              static_cast<std::size_t>(
                  std::ceil(std::fmod(c.ea - c.sa + 360, 360) / (360.0 / 64))));
  }
}

TEST(DivchainPreviewArcs, CircleIsOneClosedPolyline) {
  TJwwEntCircle circle;
  circle.cx = 1;
  circle.cy = 2;
  circle.cr = 3;
  PreviewPolylines p;
  p.AddCircle(circle);
  ASSERT_EQ(p.starts.size(), 1u);
  EXPECT_EQ(p.vertices.size(), 65u);
  EXPECT_NEAR(p.vertices.front().x, 4, kOnCurve);
  EXPECT_NEAR(p.vertices.back().x, 4, kOnCurve);
  EXPECT_NEAR(p.vertices.back().y, 2, kOnCurve);
}

TEST(DivchainPreviewFit, WholeDrawingFitsCentredWithAspectKeptAndYUp) {
  struct Case {
    const char* name;
    double minX, minY, maxX, maxY;
    int width, height, margin;
    double scale;  // pixels per mm
  };
  const Case cases[] = {
      // 101 x 51 pixels, 10 free: room 80 x 30 for 100 x 20 mm.
      {"wide drawing, bound by the width", 0, 0, 100, 20, 101, 51, 10, 0.8},
      {"tall drawing in a wide picture", -5, -50, 5, 50, 201, 101, 0, 1.0},
      {"far from the origin", 1e6, 2e6, 1e6 + 10, 2e6 + 10, 21, 21, 0, 2.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    chain::PlaneBox box;
    box.Add({c.minX, c.minY});
    box.Add({c.maxX, c.maxY});
    const chain::PlaneFit fit =
        divchain::FitBox(box, c.width, c.height, c.margin);
    EXPECT_DOUBLE_EQ(fit.Scale(), c.scale);
    // The box's centre at the picture's centre.
    EXPECT_DOUBLE_EQ(fit.Column((c.minX + c.maxX) / 2), (c.width - 1) / 2.0);
    EXPECT_DOUBLE_EQ(fit.Row((c.minY + c.maxY) / 2), (c.height - 1) / 2.0);
    // y up: the box's top is the smaller row.
    EXPECT_LT(fit.Row(c.maxY), fit.Row(c.minY));
    // Inside the margin on every side.
    EXPECT_GE(fit.Column(c.minX), c.margin - 1e-9);
    EXPECT_LE(fit.Column(c.maxX), c.width - 1 - c.margin + 1e-9);
    EXPECT_GE(fit.Row(c.maxY), c.margin - 1e-9);
    EXPECT_LE(fit.Row(c.minY), c.height - 1 - c.margin + 1e-9);
  }
  // One point: centred at one pixel per mm.
  chain::PlaneBox one;
  one.Add({7, 7});
  const chain::PlaneFit point = divchain::FitBox(one, 40, 30, 8);
  EXPECT_DOUBLE_EQ(point.Scale(), 1.0);
  EXPECT_DOUBLE_EQ(point.Column(7), 19.5);
  EXPECT_DOUBLE_EQ(point.Row(8), 13.5);
}

// The fit that the preview and the SVG picture share: extents below the
// least one taken as it, an extent of 0 bounding nothing, and boxes near the
// largest double still centred.
TEST(PlaneFit, ScaleHeightAndCentreOfABox) {
  constexpr double kMax = std::numeric_limits<double>::max();
  struct Case {
    const char* name;
    double minX, minY, maxX, maxY;
    double minExtent;
    double scale, height;
  };
  const Case cases[] = {
      {"bound by the height", 0, 0, 10, 50, 0, 2, 100},
      {"one point: one pixel per mm", 7, 7, 7, 7, 0, 1, 0},
      {"one point at the least extent", 7, 7, 7, 7, 1e-3, 1e5, 100},
      {"a vertical line", 3, 0, 3, 50, 0, 2, 100},
      {"a vertical line at the least extent", 3, 0, 3, 50, 1e-3, 2, 100},
      {"far out", kMax / 2, kMax / 2, kMax, kMax, 0, 100 / (kMax / 2), 100},
      {"beyond a double's range", -kMax, -kMax, kMax, kMax, 0, 1,
       std::numeric_limits<double>::infinity()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    chain::PlaneBox box;
    box.Add({c.minX, c.minY});
    box.Add({c.maxX, c.maxY});
    chain::PlaneFit fit(box, 200, 100, c.minExtent);
    fit.CentreAt(50, 60);
    EXPECT_DOUBLE_EQ(fit.Scale(), c.scale);
    EXPECT_DOUBLE_EQ(fit.Height(), c.height);
    // The box's centre on the pixel given, y up.
    EXPECT_DOUBLE_EQ(fit.Column(c.minX / 2 + c.maxX / 2), 50);
    EXPECT_DOUBLE_EQ(fit.Row(c.minY / 2 + c.maxY / 2), 60);
    if (c.maxY > c.minY) {
      EXPECT_LT(fit.Row(c.maxY), fit.Row(c.minY));
    }
  }
  // Points that are not finite stay out of the box; without any, the box is
  // empty and fits at one pixel per mm about the origin.
  chain::PlaneBox box;
  box.Add({std::numeric_limits<double>::quiet_NaN(), 1});
  box.Add({std::numeric_limits<double>::infinity(), 1});
  EXPECT_TRUE(box.Empty());
  const chain::PlaneFit empty(box, 200, 100);
  EXPECT_EQ(empty.Scale(), 1);
  EXPECT_EQ(empty.Column(0), 0);
}

// A chain of two lines, the second walked from its far end, then a half
// circle; a line off the chain and a closed arc (whose
// halves, appended after it, are what the search walks or leaves).
TEST(DivchainPreviewChain, WalkedSegmentsMakeTheChainTheRestLieBeside) {
  divchain::FoundChain found;
  found.data = std::make_unique<TJGdata>();
  TJGdata& JG = *found.data;
  JG.A_Line(0, 0, 10, 0);                 // 0: walked
  JG.A_Line(10, 10, 10, 0);               // 1: walked reversed, up to (10, 10)
  JG.A_Line(50, 50, 60, 50);              // 2: not on the chain
  JG.A_Arc(100, 100, 5, 0, 0, 1, 0);      // 0: closed: drawn by its halves
  JG.A_Arc(10, 15, 5, 270, 90, 1, 0);     // 1: walked from (10, 10)
  JG.A_Arc(100, 100, 5, 0, 180, 1, 0);    // 2: a half of arc 0, not walked
  JG.A_Arc(100, 100, 5, 180, 360, 1, 0);  // 3: the other half, not walked
  // The chain from indicated point 1: a selection of one chain.
  found.search.status = chain::ChainStatus::kFound;
  found.set.steps = {{chain::kSegmentLine, 0, false},
                     {chain::kSegmentLine, 1, true},
                     {chain::kSegmentArc, 1, false}};
  found.set.chains = {chain::SetChain{0, 3, false, 0, {0, 0}}};
  found.search.stoppedShort = true;
  found.search.stopPoint = {10, 20};
  found.indicatedPoint1 = {0, 0};

  PreviewModel m;
  divchain::AddChainGeometry(m, found);
  ASSERT_EQ(m.chain.starts.size(), 1u);
  const std::vector<PlanePoint>& v = m.chain.vertices;
  ASSERT_GE(v.size(), 4u);
  EXPECT_NEAR(v[0].x, 0, kOnCurve);
  EXPECT_NEAR(v[1].x, 10, kOnCurve);
  EXPECT_NEAR(v[1].y, 0, kOnCurve);
  EXPECT_NEAR(v[2].x, 10, kOnCurve);
  EXPECT_NEAR(v[2].y, 10, kOnCurve);
  // Counter-clockwise from 270 degrees (10, 10) through 0 to 90 (10, 20).
  EXPECT_NEAR(v.back().x, 10, kOnCurve);
  EXPECT_NEAR(v.back().y, 20, kOnCurve);
  for (std::size_t i = 3; i < v.size(); ++i) {
    EXPECT_GE(v[i].x, 10 - kOnCurve);
    EXPECT_NEAR(std::hypot(v[i].x - 10, v[i].y - 15), 5, kOnCurve);
  }
  // Beside it: line 2 and the two halves; not the closed arc itself.
  EXPECT_EQ(m.others.starts.size(), 3u);
  EXPECT_NEAR(m.others.vertices[0].x, 50, kOnCurve);
  ASSERT_TRUE(m.start && m.stop);
  EXPECT_EQ(m.stop->y, 20);
}

TEST(DivchainPreviewChain, EveryChainOfASelectionWithItsStartAndDirection) {
  // A T meeting at (30, 0) and a square ring drawn clockwise; no indicated
  // point 1: the lower-left corner (10, 0) stands in for it, unmarked.
  TJGdata JG;
  JG.A_Line(10, 0, 30, 0);
  JG.A_Line(30, 0, 50, 0);
  JG.A_Line(30, 0, 30, 20);
  JG.A_Line(100, 0, 100, 10);
  JG.A_Line(100, 10, 110, 10);
  JG.A_Line(110, 10, 110, 0);
  JG.A_Line(110, 0, 100, 0);
  const auto found =
      divchain::FindChainOf(JG, {1e-8, false, chain::ChainScope::kAll});
  PreviewModel m;
  divchain::AddChainGeometry(m, *found);
  EXPECT_FALSE(m.start.has_value());
  EXPECT_EQ(m.others.starts.size(), 0u);
  ASSERT_EQ(m.chain.starts.size(), 4u);
  struct Start {
    double x, y, dx, dy;
  };
  // From (10, 0) east; from the branch east, then north; the ring from its
  // joint (100, 0) counter-clockwise: east.
  const Start want[] = {
      {10, 0, 1, 0}, {30, 0, 1, 0}, {30, 0, 0, 1}, {100, 0, 1, 0}};
  ASSERT_EQ(m.starts.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(m.starts[i].at.x, want[i].x);
    EXPECT_EQ(m.starts[i].at.y, want[i].y);
    EXPECT_NEAR(m.starts[i].dx, want[i].dx, kOnCurve);
    EXPECT_NEAR(m.starts[i].dy, want[i].dy, kOnCurve);
    const PlanePoint& v = m.chain.vertices[m.chain.starts[i]];
    EXPECT_EQ(v.x, want[i].x);
    EXPECT_EQ(v.y, want[i].y);
  }
  // The ring's polyline goes round and back to its start.
  EXPECT_EQ(m.chain.vertices.size() - m.chain.starts[3], 5u);
  EXPECT_EQ(m.chain.vertices.back().x, 100);
  EXPECT_EQ(m.chain.vertices.back().y, 0);
}

TEST(DivchainPreviewChain, TicksStandAcrossTheDirectionOfTravel) {
  const chain::PathStation points[] = {
      {1, 2, 1, 0, 0},  // travelling along +x
      {5, 5, 0, -1, 270},
  };
  const divchain::PreviewDivision d = divchain::MakePreviewDivision(points, 4);
  ASSERT_EQ(d.points.size(), 2u);
  ASSERT_EQ(d.ticks.size(), 2u);
  EXPECT_NEAR(d.ticks[0].from.x, 1, kOnCurve);
  EXPECT_NEAR(std::fabs(d.ticks[0].from.y - d.ticks[0].to.y), 4, kOnCurve);
  EXPECT_NEAR((d.ticks[0].from.y + d.ticks[0].to.y) / 2, 2, kOnCurve);
  EXPECT_NEAR(d.ticks[1].from.y, 5, kOnCurve);
  EXPECT_NEAR(std::fabs(d.ticks[1].from.x - d.ticks[1].to.x), 4, kOnCurve);
  // No tick length, no ticks.
  EXPECT_TRUE(divchain::MakePreviewDivision(points, 0).ticks.empty());
}

TEST(DivchainPreviewChain, OffsetPointsAndLabelsAsTheOutputPlacesThem) {
  const chain::PathStation points[] = {
      {1, 2, 1, 0, 0},  // travelling along +x
      {5, 5, 0, -1, 270},
  };
  divchain::DivchainOptions o;
  o.tick = 4;
  o.offsets = {3, -1};
  o.label = divchain::LabelKind::kChainage;
  o.labelDirection = divchain::LabelDirection::kAcross;
  struct Expected {
    PlanePoint at;
    double dx, dy;
  };
  const divchain::PreviewDivision across =
      divchain::MakePreviewDivision(points, o);
  EXPECT_EQ(across.ticks.size(), 2u);
  EXPECT_EQ(across.reach, 3);
  const PlanePoint offsets[] = {{1, 5}, {1, 1}, {8, 5}, {4, 5}};
  ASSERT_EQ(across.offsetPoints.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(across.offsetPoints[i].x, offsets[i].x, kOnCurve) << i;
    EXPECT_NEAR(across.offsetPoints[i].y, offsets[i].y, kOnCurve) << i;
  }
  // Across: from the tick's left end along the left normal.
  const Expected acrossLabels[] = {{{1, 4}, 0, 1}, {{7, 5}, 1, 0}};
  ASSERT_EQ(across.labels.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_NEAR(across.labels[i].at.x, acrossLabels[i].at.x, kOnCurve) << i;
    EXPECT_NEAR(across.labels[i].at.y, acrossLabels[i].at.y, kOnCurve) << i;
    EXPECT_EQ(across.labels[i].dx, acrossLabels[i].dx) << i;
    EXPECT_EQ(across.labels[i].dy, acrossLabels[i].dy) << i;
  }
  // Horizontal labels start at the point; no label, no strokes.
  o.labelDirection = divchain::LabelDirection::kHorizontal;
  const divchain::PreviewDivision horizontal =
      divchain::MakePreviewDivision(points, o);
  ASSERT_EQ(horizontal.labels.size(), 2u);
  EXPECT_EQ(horizontal.labels[1].at.x, 5);
  EXPECT_EQ(horizontal.labels[1].at.y, 5);
  EXPECT_EQ(horizontal.labels[1].dx, 1);
  o.label = divchain::LabelKind::kNone;
  EXPECT_TRUE(divchain::MakePreviewDivision(points, o).labels.empty());
}

/// Pixels of the picture in the given colour.
int Count(const PreviewImage& image, std::uint32_t colour) {
  int n = 0;
  for (const std::uint32_t p : image.pixels) n += p == colour;
  return n;
}

TEST(DivchainPreviewPicture, OffsetPointsAndLabelStrokesInTheirColours) {
  // A straight chain with an offset point 30 mm beside it: the picture takes
  // in the reach around the chain, so the point is drawn inside it.
  PreviewModel m;
  m.chain.Begin({0, 0});
  m.chain.To({100, 0});
  divchain::PreviewDivision d;
  d.points = {{50, 0}};
  d.offsetPoints = {{50, 30}};
  d.labels = {{{25, 0}, 0, 1}};
  d.reach = 30;
  const PreviewImage image = divchain::RenderPreview(m, d, 101, 61);
  const chain::PlaneFit fit = divchain::FitPreview(m, 101, 61, 30);
  const int c = int(std::lround(fit.Column(50)));
  const int r = int(std::lround(fit.Row(30)));
  ASSERT_GE(r, divchain::kPreviewMargin);
  EXPECT_EQ(image.At(c, r), divchain::kPreviewOffset);
  EXPECT_EQ(Count(image, divchain::kPreviewOffset), 9);
  // The label's stroke runs up from its start, the picture's rows down.
  const int lc = int(std::lround(fit.Column(25)));
  const int lr = int(std::lround(fit.Row(0)));
  EXPECT_EQ(image.At(lc, lr - divchain::kPreviewLabelStroke),
            divchain::kPreviewLabel);
  EXPECT_EQ(image.At(lc, lr + 2), divchain::kPreviewBackground);
}

// A picture of 101 x 61 pixels with its drawing from (0, 0) to (100, 40):
// 84 pixels across for 100 mm.
TEST(DivchainPreviewPicture, EachPartDrawnWhereItLiesInItsColour) {
  PreviewModel m;
  m.chain.Begin({0, 0});
  m.chain.To({100, 0});
  m.others.Begin({0, 40});
  m.others.To({100, 40});
  m.start = PlanePoint{0, 0};
  m.stop = PlanePoint{100, 40};
  divchain::PreviewDivision d;
  d.points = {{50, 0}};
  d.ticks = {{{25, -5}, {25, 5}}};
  const PreviewImage image = divchain::RenderPreview(m, d, 101, 61);
  ASSERT_EQ(image.pixels.size(), 101u * 61u);
  const chain::PlaneFit fit = divchain::FitPreview(m, 101, 61);
  auto column = [&](double x) { return int(std::lround(fit.Column(x))); };
  auto row = [&](double y) { return int(std::lround(fit.Row(y))); };

  // The chain's row, away from the marks on it, in the chain's colour; the
  // other segment's row faint.
  EXPECT_EQ(image.At(column(75), row(0)), divchain::kPreviewChain);
  EXPECT_EQ(image.At(column(25), row(40)), divchain::kPreviewOther);
  // The point: a 3 x 3 square.
  for (int dc = -1; dc <= 1; ++dc) {
    for (int dr = -1; dr <= 1; ++dr) {
      EXPECT_EQ(image.At(column(50) + dc, row(0) + dr),
                divchain::kPreviewPoint);
    }
  }
  EXPECT_EQ(Count(image, divchain::kPreviewPoint), 9);
  // The tick across the chain, above and below it.
  EXPECT_EQ(image.At(column(25), row(4)), divchain::kPreviewTick);
  EXPECT_EQ(image.At(column(25), row(-4)), divchain::kPreviewTick);
  // Indicated point 1: a ring around it, its centre left as it was.
  EXPECT_EQ(image.At(column(0) + 5, row(0)), divchain::kPreviewStart);
  EXPECT_EQ(image.At(column(0), row(0) - 5), divchain::kPreviewStart);
  EXPECT_EQ(image.At(column(0), row(0)), divchain::kPreviewChain);
  // The stop: a cross on the point.
  EXPECT_EQ(image.At(column(100), row(40)), divchain::kPreviewStop);
  EXPECT_EQ(image.At(column(100) - 3, row(40) - 3), divchain::kPreviewStop);
  // The picture's corners are background.
  EXPECT_EQ(image.At(0, 0), divchain::kPreviewBackground);
  EXPECT_EQ(image.At(100, 60), divchain::kPreviewBackground);
}

TEST(DivchainPreviewPicture, AChainsStartIsASquareWithAnArrowAlongIt) {
  PreviewModel m;
  m.chain.Begin({0, 0});
  m.chain.To({100, 0});
  m.chain.Begin({0, 40});
  m.chain.To({0, 100});
  m.starts = {{{0, 0}, 1, 0}, {{0, 40}, 0, 1}, {{100, 100}, 0, 0}};
  const PreviewImage image = divchain::RenderPreview(m, {}, 201, 201);
  const chain::PlaneFit fit = divchain::FitPreview(m, 201, 201);
  auto column = [&](double x) { return int(std::lround(fit.Column(x))); };
  auto row = [&](double y) { return int(std::lround(fit.Row(y))); };
  const std::uint32_t start = divchain::kPreviewStart;
  // The square: 5 x 5 on the start.
  EXPECT_EQ(image.At(column(0) - 2, row(0) + 2), start);
  EXPECT_EQ(image.At(column(0) + 2, row(0) - 2), start);
  // The arrow runs along the chain, 14 pixels, not back from it.
  EXPECT_EQ(image.At(column(0) + 14, row(0)), start);
  EXPECT_EQ(image.At(column(0) + 16, row(0)), divchain::kPreviewChain);
  EXPECT_EQ(image.At(column(0) - 4, row(0)), divchain::kPreviewBackground);
  // Its barbs turn back from the tip on both sides of the chain.
  EXPECT_EQ(image.At(column(0) + 10, row(0) - 2), start);
  EXPECT_EQ(image.At(column(0) + 10, row(0) + 2), start);
  // North: up the picture.
  EXPECT_EQ(image.At(column(0), row(40) - 14), start);
  EXPECT_EQ(image.At(column(0), row(40) + 4), divchain::kPreviewBackground);
  // A chain of length 0: the square alone.
  EXPECT_EQ(image.At(column(100), row(100)), start);
  EXPECT_EQ(image.At(column(100) - 6, row(100)), divchain::kPreviewBackground);
  EXPECT_EQ(image.At(column(100), row(100) + 6), divchain::kPreviewBackground);
}

TEST(DivchainPreviewPicture, MarksTooCloseForSquaresArePixels) {
  // 84 pixels for 100 mm: marks 5 mm apart are 4.2 pixels apart, 4 mm
  // apart 3.4.
  for (const double step : {5.0, 4.0}) {
    SCOPED_TRACE(step);
    PreviewModel m;
    m.chain.Begin({0, 0});
    m.chain.To({100, 0});
    divchain::PreviewDivision d;
    for (double x = step; x < 100; x += step) d.points.push_back({x, 0});
    const PreviewImage image = divchain::RenderPreview(m, d, 101, 61);
    const int perMark = step == 5.0 ? 3 * 3 : 1;
    EXPECT_EQ(Count(image, divchain::kPreviewPoint),
              perMark * static_cast<int>(d.points.size()));
  }
}

TEST(DivchainPreviewPicture, NothingToDrawGivesAPlainPicture) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    PreviewModel model;
    divchain::PreviewDivision division;
  };
  std::vector<Case> cases(3);
  cases[0].name = "empty model";
  cases[1].name = "coordinates that are not numbers";
  cases[1].model.chain.Begin({kNaN, 0});
  cases[1].model.chain.To({kInf, 1});
  cases[1].division.points = {{kNaN, kNaN}};
  cases[1].division.ticks = {{{0, kInf}, {0, 0}}};
  cases[1].model.start = PlanePoint{kNaN, 0};
  cases[2].name = "a polyline begun and never continued";
  cases[2].model.others.starts.push_back(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PreviewImage image =
        divchain::RenderPreview(c.model, c.division, 40, 30);
    EXPECT_EQ(Count(image, divchain::kPreviewBackground), 40 * 30);
  }
  EXPECT_TRUE(
      divchain::RenderPreview(PreviewModel{}, {}, 0, 30).pixels.empty());
  EXPECT_TRUE(
      divchain::RenderPreview(PreviewModel{}, {}, 30, -1).pixels.empty());
}

TEST(DivchainPreviewPicture, AChainOfAMillionSegmentsIsDrawnWhole) {
  // A zigzag of a million segments across 1000 mm: each vertex its own
  // pixel column or not, the picture shows the band it covers, unbroken.
  PreviewModel m;
  m.chain.Begin({0, 0});
  for (int i = 1; i <= 1'000'000; ++i) m.chain.To({i * 0.001, (i % 2) * 10.0});
  const PreviewImage image = divchain::RenderPreview(m, {}, 200, 100);
  const chain::PlaneFit fit = divchain::FitPreview(m, 200, 100);
  const int top = int(std::lround(fit.Row(10)));
  const int bottom = int(std::lround(fit.Row(0)));
  for (int c = int(std::lround(fit.Column(0)));
       c <= int(std::lround(fit.Column(1000))); ++c) {
    EXPECT_EQ(image.At(c, top), divchain::kPreviewChain) << c;
    EXPECT_EQ(image.At(c, bottom), divchain::kPreviewChain) << c;
  }
}

}  // namespace
