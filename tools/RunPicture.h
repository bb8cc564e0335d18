// RunPicture: an SVG picture of one run of an external transformation. The
// interchange file as the host wrote it (before) gives the picked lines, arcs
// and circles and indicated point 1; the file the program wrote back (after)
// gives the division points, the ticks (lines), the labels (texts) and the
// comment lines shown in the legend. Where every chain of the selection is
// drawn, each chain's start is marked with the direction of travel there.
//
// The drawing is scaled to fit the picture with its aspect kept and y up;
// stroke widths, marks and letters keep their size in pixels whatever the
// scale. Every mark carries its drawing coordinates as a tooltip (<title>),
// written as the interchange file writes numbers.
#pragma once

#include <span>
#include <string>
#include <variant>
#include <vector>

#include "chain/ChainSearch.h"
#include "chain/ChainSet.h"
#include "chain/PlaneGeometry.h"
#include "jwwgaibu/JwwGaibu.h"

namespace runpicture {

/// One segment of the chain as the walk went along it: a line, or an arc of
/// an ellipse from sa to ea counter-clockwise (a circle cut at indicated
/// point 1 comes as its two halves). Only the geometry is read.
using ChainSegment = std::variant<TJwwEntLine, TJwwEntArc>;

/// Where a chain of the selection starts, and the direction of travel there
/// (a unit vector; zero for a chain of length 0, which has none).
struct ChainStart {
  chain::PlanePoint at;
  double dx = 0.0;
  double dy = 0.0;
};

/// Every chain of a selection, as divchain finds, starts, directs and orders
/// them.
struct SelectionChains {
  /// The segments of every chain, chain after chain.
  std::vector<ChainSegment> segments;
  /// The chains' starts, in the order in which they are divided.
  std::vector<ChainStart> starts;
};

/// The chains of picked's lines, arcs and circles (chain::FindChains, which
/// cuts the circles in picked's tables into halves).
SelectionChains ChainsOf(TJGdata& picked, double tolerance,
                         chain::ChainScope scope, chain::ChainTurn turn);

/// The texts of the comment lines ("h#") of an interchange file's text, in
/// their order, without "h#".
std::vector<std::u16string> CommentLines(std::u16string_view text);

/// The SVG document (UTF-8) of a run: before's picked entities in grey, the
/// walked chain highlighted over them (none when walked is empty), indicated
/// point 1, after's points, lines and texts, the starts of the chains (a
/// square and an arrow along the direction of travel, none when starts is
/// empty), and a legend ending with the comment lines. Entities with
/// coordinates that are not finite are left out.
std::string DrawRun(const TJGdata& before, const TJGdata& after,
                    std::span<const std::u16string> comments,
                    std::span<const ChainSegment> walked,
                    std::span<const ChainStart> starts = {});

/// DrawRun on two interchange files, with the comment lines of after and the
/// walked chains and their starts given (none by default). False (and svg
/// empty) when either file cannot be read.
bool DrawRunFiles(const std::u16string& beforePath,
                  const std::u16string& afterPath, std::string& svg,
                  std::span<const ChainSegment> walked = {},
                  std::span<const ChainStart> starts = {});

}  // namespace runpicture
