// The left and top edges of a dialog on the screen, kept in one place for
// every window of both programs; and the rule that brings a stored place back
// onto the screen.
#pragma once

#include <cstdint>
#include <vector>

/// What the form of every dialog reads and sets on its window besides the
/// dialog's own controls: where it stands on the screen, and that it closed.
class DialogWindow {
 public:
  virtual ~DialogWindow() = default;
  /// Left and top edges of the dialog on the screen.
  virtual std::int32_t Left() const = 0;
  virtual std::int32_t Top() const = 0;
  virtual void SetLeft(std::int32_t left) = 0;
  virtual void SetTop(std::int32_t top) = 0;
  /// The dialog has closed (FormClose has run): the window goes away (and
  /// with it the program).
  virtual void Closed() = 0;
};

/// A window of a dialog whose left and top edges are kept here. Window is the
/// interface of the dialog's controls that its form reads and sets, a
/// DialogWindow. Setting an edge places the window through PlaceAt; the
/// window reports where it stands with KeepEdges.
template <class Window>
class WithWindowEdges : public Window {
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

/// A rectangle of the screen in pixels (the virtual screen of all monitors):
/// left and top inside it, right and bottom just outside.
struct ScreenRect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;
};

struct ScreenPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
};

/// The title bar counts as reachable where at least this many pixels of it
/// (across and down, or all of it where it is smaller) lie on one work area.
inline constexpr std::int32_t kMinTitleGrip = 8;

/// Where a window of the given outer size, stored with its top-left corner
/// at (left, top), is shown. Kept exactly where its title bar (the top
/// titleHeight pixels) is reachable on some monitor's work area; otherwise
/// moved the shortest way into the work area nearest to the window (the
/// first of equally near ones), its top-left corner inside where the window
/// is larger than the area. Without work areas the place is kept.
ScreenPoint VisiblePlace(std::int32_t left, std::int32_t top,
                         std::int32_t width, std::int32_t height,
                         std::int32_t titleHeight,
                         const std::vector<ScreenRect>& workAreas);
