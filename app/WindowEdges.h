// The left and top edges of the division dialog, as TForm1 reads and sets
// them, kept in one place for every window.
#pragma once

#include <cstdint>

#include "app/Unit1.h"

/// A TForm1Window whose edges are kept here. Setting an edge places the
/// window through PlaceAt; the window reports where it stands with
/// KeepEdges.
class TForm1WindowEdges : public TForm1Window {
 public:
  std::int32_t Left() const final { return left_; }
  std::int32_t Top() const final { return top_; }
  void SetLeft(std::int32_t left) final { PlaceAt(left, top_); }
  void SetTop(std::int32_t top) final { PlaceAt(left_, top); }

 protected:
  /// Moves the window's top-left corner to (left, top). A window without a
  /// place on the screen only keeps the edges, to write them back unchanged.
  virtual void PlaceAt(std::int32_t left, std::int32_t top) {
    KeepEdges(left, top);
  }
  void KeepEdges(std::int32_t left, std::int32_t top) {
    left_ = left;
    top_ = top;
  }

 private:
  std::int32_t left_ = 0;
  std::int32_t top_ = 0;
};
