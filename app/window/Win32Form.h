// What the programs' Win32 dialogs have in common: a top-level window of a
// fixed client size in the "money green" of a toolkit form, panels with a
// raised bevel, plain Win32 controls in one font, and the dialog keyboard
// (Tab, mnemonics, Enter, Escape) through IsDialogMessage; a stored place
// that is off the screen is brought back onto it. A dialog derives from
// Win32Form, creates its controls and answers their commands.
//
// Only the Windows programs' sources include this header.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "app/window/WindowEdges.h"

/// Position and size of a control in pixels, relative to its parent.
struct Box {
  int left, top, width, height;
};

/// GDI objects (brushes, fonts) owned.
struct GdiObjectDeleter {
  void operator()(HGDIOBJ object) const { ::DeleteObject(object); }
};
using Brush = std::unique_ptr<std::remove_pointer_t<HBRUSH>, GdiObjectDeleter>;
using Font = std::unique_ptr<std::remove_pointer_t<HFONT>, GdiObjectDeleter>;

class Win32Form {
 public:
  // The form and its panels are "money green".
  static constexpr COLORREF kMoneyGreen = RGB(192, 220, 192);

  Win32Form();
  virtual ~Win32Form();
  Win32Form(const Win32Form&) = delete;
  Win32Form& operator=(const Win32Form&) = delete;

 protected:
  /// Registers the window classes of the form and its panels under the
  /// names given and creates the form, hidden, with a client area of the
  /// given size. False when Windows refuses.
  bool CreateForm(const wchar_t* formClass, const wchar_t* panelClass,
                  std::u16string_view title, int clientWidth, int clientHeight);
  /// A panel of the form: controls inside it take part in the tab order.
  HWND AddPanel(const Box& box);
  /// A child control in the form's font.
  HWND AddControl(HWND parent, const wchar_t* windowClass,
                  std::u16string_view text, DWORD style, DWORD exStyle,
                  const Box& box, int id);
  /// Brings the form onto the screen (KeepOnScreen), shows it with the focus
  /// on first (its text selected) and runs the message loop until the form
  /// has gone; returns the exit code.
  int ShowAndRun(int showCommand, HWND first);
  /// Destroys the form, which ends the message loop.
  void CloseForm();
  /// Moves the form's top-left corner to (left, top).
  void MoveForm(std::int32_t left, std::int32_t top);
  /// Button1 (IDOK) is the default button again (the focus has left
  /// Button2).
  void DefaultToOk(HWND button1);
  /// Runs an event handler of the form; no error may cross the window
  /// procedure, so one that escapes ends the program with exit code 1.
  template <class Handler>
  void Guarded(Handler&& handler) {
    try {
      handler();
    } catch (...) {
      Abandon();
    }
  }
  HWND Form() const { return hwnd_; }
  int ExitCode() const { return exitCode_; }

  /// A control's command (WM_COMMAND): id, notification code, control.
  virtual void OnCommand(int id, int code, HWND control) = 0;
  /// The close box, Alt+F4 or the system menu. False: no form logic yet,
  /// the window is simply destroyed.
  virtual bool OnClose() = 0;
  /// Where the form stands, reported on every move (not while minimised).
  virtual void KeepEdges(std::int32_t left, std::int32_t top) = 0;
  /// Messages of the dialog's own; true when answered (with result).
  virtual bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam,
                         LRESULT& result);

 private:
  static LRESULT CALLBACK FormProc(HWND hwnd, UINT message, WPARAM wParam,
                                   LPARAM lParam);
  static LRESULT CALLBACK PanelProc(HWND hwnd, UINT message, WPARAM wParam,
                                    LPARAM lParam);
  LRESULT OnFormMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void RememberPosition();
  /// Moves the form from a place where its title bar cannot be reached
  /// (monitors changed since the settings file was written) onto the work
  /// area of the nearest monitor; any reachable place is kept.
  void KeepOnScreen();
  void Abandon();

  HINSTANCE instance_;
  Brush green_;
  Font font_;
  const wchar_t* panelClass_ = nullptr;
  HWND hwnd_ = nullptr;
  HWND focus_ = nullptr;  // the control to give the focus back to on activation
  int defaultId_ = IDOK;  // the default button, for the dialog keyboard
  int exitCode_ = 0;
};

/// A Win32 dialog that is the window of its form: Window is the interface of
/// the form's controls (see WithWindowEdges), and the edges the form reads
/// and sets are those of the form on the screen.
template <class Window>
class Win32FormWindow : public Win32Form, public WithWindowEdges<Window> {
 protected:
  void PlaceAt(std::int32_t left, std::int32_t top) override {
    // Kept as asked also where the form cannot move (not created yet).
    WithWindowEdges<Window>::KeepEdges(left, top);
    MoveForm(left, top);
  }
  void KeepEdges(std::int32_t left, std::int32_t top) override {
    WithWindowEdges<Window>::KeepEdges(left, top);
  }
};

/// The work area of every monitor (the monitor less the task bar and other
/// docked bars), in pixels of the virtual screen.
std::vector<ScreenRect> MonitorWorkAreas();

/// The text of a control.
std::u16string ControlText(HWND control);
