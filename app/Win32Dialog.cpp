// The division dialog as a Win32 window (see Win32Dialog.h): the form, two
// panels of a window class of their own, static labels, an edit box and two
// push buttons, all plain Win32 controls. The window implements TForm1Window,
// so that TForm1 runs here exactly as in the terminal dialog and the tests.
#include <windows.h>
// after windows.h, which they need
#include <commctrl.h>
#include <imm.h>

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "app/DialogTexts.h"
#include "app/Unit1.h"
#include "app/Win32Dialog.h"
#include "app/WindowEdges.h"
#include "platform/Process.h"
#include "platform/win32/Wide.h"

namespace {

using platform::win32::FromWide;
using platform::win32::ToWide;

constexpr wchar_t kFormClass[] = L"DivpointForm1";
constexpr wchar_t kPanelClass[] = L"DivpointPanel";

// The form and its panels are "money green".
constexpr COLORREF kMoneyGreen = RGB(192, 220, 192);
// Tahoma at a character height of 13 pixels: a negative height asks for the
// character height without the internal leading.
constexpr int kFontHeight = -13;

// The form's style: a single fixed border, the system menu and the minimise
// box only. The process is DPI-unaware, so these are pixels at 96 DPI and
// Windows scales the whole window on denser screens.
constexpr DWORD kFormStyle =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
// Its own task-bar button; WS_EX_CONTROLPARENT lets Tab reach the controls
// inside the panels.
constexpr DWORD kFormExStyle = WS_EX_APPWINDOW | WS_EX_CONTROLPARENT;

/// Position and size of a control in pixels, relative to its parent.
struct Box {
  int left, top, width, height;
};
constexpr Box kClientArea{0, 0, 239, 102};
constexpr Box kPanel1{0, 0, 239, 61};
constexpr Box kPanel2{0, 61, 239, 41};
constexpr Box kLabel1{8, 11, 60, 16};
constexpr Box kEdit1{100, 8, 81, 24};
constexpr Box kLabel2{187, 11, 22, 16};
constexpr Box kLabel3{1, 44, 237, 16};  // the bottom of Panel1 inside its bevel
constexpr Box kButton1{4, 4, 85, 35};
constexpr Box kButton2{100, 4, 130, 35};

// Control identifiers. Button1 and Button2 carry IDOK and IDCANCEL, the
// identifiers that the dialog keyboard sends for Enter and Escape.
constexpr int kEdit1Id = 101;
constexpr int kLabel1Id = 102;
constexpr int kLabel2Id = 103;
constexpr int kLabel3Id = 104;

struct GdiObjectDeleter {
  void operator()(HGDIOBJ object) const { ::DeleteObject(object); }
};
using Brush = std::unique_ptr<std::remove_pointer_t<HBRUSH>, GdiObjectDeleter>;
using Font = std::unique_ptr<std::remove_pointer_t<HFONT>, GdiObjectDeleter>;

class Win32Dialog final : public TForm1WindowEdges {
 public:
  Win32Dialog();
  ~Win32Dialog() override;
  Win32Dialog(const Win32Dialog&) = delete;
  Win32Dialog& operator=(const Win32Dialog&) = delete;

  /// Creates the window and its controls, hidden. False when Windows refuses.
  bool Create();
  /// FormShow, then shows the window with the distance selected in Edit1,
  /// runs the message loop until the dialog has closed and returns the exit
  /// code.
  int Run(TForm1& form, int showCommand);

  std::u16string Edit1Text() const override;
  void SetEdit1Text(const std::u16string& text) override;
  void SetLabel3Caption(const std::u16string& text) override;
  void Closed() override;

 private:
  void PlaceAt(std::int32_t left, std::int32_t top) override;
  /// Moves the window from a place where its title bar cannot be reached
  /// (monitors changed since the settings file was written) onto the work
  /// area of the nearest monitor; any reachable place is kept.
  void KeepOnScreen();
  static LRESULT CALLBACK FormProc(HWND hwnd, UINT message, WPARAM wParam,
                                   LPARAM lParam);
  static LRESULT CALLBACK PanelProc(HWND hwnd, UINT message, WPARAM wParam,
                                    LPARAM lParam);
  LRESULT OnFormMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void OnCommand(int id, int code);
  HWND AddControl(HWND parent, const wchar_t* windowClass, const wchar_t* text,
                  DWORD style, DWORD exStyle, const Box& box, int id);
  void RememberPosition();
  /// Runs an event handler of the form; no error may cross the window
  /// procedure, so one that escapes ends the program.
  template <class Handler>
  void Guarded(Handler&& handler);

  HINSTANCE instance_;
  Brush green_;
  Font font_;
  TForm1* form_ = nullptr;
  HWND hwnd_ = nullptr;
  HWND edit1_ = nullptr;
  HWND label3_ = nullptr;
  HWND button1_ = nullptr;
  HWND focus_ = nullptr;  // the control to give the focus back to on activation
  int defaultId_ = IDOK;  // the default button, for the dialog keyboard
  int exitCode_ = 0;
};

Win32Dialog::Win32Dialog()
    : instance_(::GetModuleHandleW(nullptr)),
      green_(::CreateSolidBrush(kMoneyGreen)),
      font_(::CreateFontW(kFontHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                          DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                          CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                          DEFAULT_PITCH | FF_DONTCARE, L"Tahoma")) {}

Win32Dialog::~Win32Dialog() {
  if (hwnd_ != nullptr && ::IsWindow(hwnd_)) ::DestroyWindow(hwnd_);
}

bool Win32Dialog::Create() {
  // Visual styles for the buttons and the edit box (the manifest asks for
  // version 6 of the common controls).
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
  ::InitCommonControlsEx(&controls);

  WNDCLASSEXW form{};
  form.cbSize = sizeof form;
  form.lpfnWndProc = FormProc;
  form.hInstance = instance_;
  form.hIcon = ::LoadIconW(nullptr, IDI_APPLICATION);
  form.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  form.hbrBackground = green_.get();
  form.lpszClassName = kFormClass;
  WNDCLASSEXW panel = form;
  panel.lpfnWndProc = PanelProc;
  panel.hIcon = nullptr;
  panel.lpszClassName = kPanelClass;
  if (!::RegisterClassExW(&form) || !::RegisterClassExW(&panel)) return false;

  // The client area has the fixed size; the frame is added around it.
  RECT outer{0, 0, kClientArea.width, kClientArea.height};
  ::AdjustWindowRectEx(&outer, kFormStyle, FALSE, kFormExStyle);
  hwnd_ = ::CreateWindowExW(
      kFormExStyle, kFormClass, ToWide(dialog_texts::kTitle).c_str(),
      kFormStyle, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
      nullptr, nullptr, instance_, this);
  if (hwnd_ == nullptr) return false;

  // Creation order is the tab order: Panel1 (Edit1), then Panel2 (Button1,
  // Button2).
  const DWORD panelStyle = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN;
  HWND panel1 = AddControl(hwnd_, kPanelClass, L"", panelStyle,
                           WS_EX_CONTROLPARENT, kPanel1, 0);
  HWND panel2 = AddControl(hwnd_, kPanelClass, L"", panelStyle,
                           WS_EX_CONTROLPARENT, kPanel2, 0);
  AddControl(panel1, L"STATIC", ToWide(dialog_texts::kLabel1).c_str(),
             WS_CHILD | WS_VISIBLE | SS_LEFT, 0, kLabel1, kLabel1Id);
  edit1_ = AddControl(
      panel1, L"EDIT", L"",
      WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_GROUP | ES_LEFT | ES_AUTOHSCROLL,
      WS_EX_CLIENTEDGE, kEdit1, kEdit1Id);
  AddControl(panel1, L"STATIC", ToWide(dialog_texts::kLabel2).c_str(),
             WS_CHILD | WS_VISIBLE | SS_LEFT, 0, kLabel2, kLabel2Id);
  label3_ =
      AddControl(panel1, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_CENTER, 0,
                 kLabel3, kLabel3Id);
  button1_ = AddControl(
      panel2, L"BUTTON", ToWide(dialog_texts::kButton1).c_str(),
      WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 0,
      kButton1, IDOK);
  AddControl(panel2, L"BUTTON", ToWide(dialog_texts::kButton2).c_str(),
             WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, kButton2,
             IDCANCEL);
  return panel1 != nullptr && panel2 != nullptr && edit1_ != nullptr &&
         label3_ != nullptr && button1_ != nullptr;
}

HWND Win32Dialog::AddControl(HWND parent, const wchar_t* windowClass,
                             const wchar_t* text, DWORD style, DWORD exStyle,
                             const Box& box, int id) {
  HWND control = ::CreateWindowExW(
      exStyle, windowClass, text, style, box.left, box.top, box.width,
      box.height, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
      instance_, nullptr);
  if (control != nullptr) {
    ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()),
                   FALSE);
  }
  return control;
}

int Win32Dialog::Run(TForm1& form, int showCommand) {
  form_ = &form;
  Guarded([&] { form.FormShow(); });
  if (hwnd_ == nullptr)
    return exitCode_;  // FormShow failed and ended the program

  KeepOnScreen();
  ::ShowWindow(hwnd_, showCommand);
  ::UpdateWindow(hwnd_);
  // Edit1 has the focus with its text selected, so that typing replaces the
  // distance of the last run.
  focus_ = edit1_;
  if (::GetActiveWindow() == hwnd_) ::SetFocus(edit1_);
  ::SendMessageW(edit1_, EM_SETSEL, 0, -1);

  MSG message;
  while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
    // The dialog keyboard: Tab and Shift+Tab move the focus, Enter presses
    // the default button, Escape the cancel button, Alt+Y and Alt+N the
    // buttons by their mnemonics.
    if (hwnd_ != nullptr && ::IsDialogMessageW(hwnd_, &message)) continue;
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
  form_ = nullptr;
  return exitCode_;
}

template <class Handler>
void Win32Dialog::Guarded(Handler&& handler) {
  try {
    handler();
  } catch (...) {
    exitCode_ = 1;
    if (hwnd_ != nullptr) {
      ::DestroyWindow(hwnd_);  // posts the quit message
    } else {
      ::PostQuitMessage(exitCode_);
    }
  }
}

std::u16string Win32Dialog::Edit1Text() const {
  const int length = ::GetWindowTextLengthW(edit1_);
  if (length <= 0) return {};
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const int got = ::GetWindowTextW(edit1_, text.data(), length + 1);
  text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  return FromWide(text);
}

void Win32Dialog::SetEdit1Text(const std::u16string& text) {
  ::SetWindowTextW(edit1_, ToWide(text).c_str());
}

void Win32Dialog::SetLabel3Caption(const std::u16string& text) {
  ::SetWindowTextW(label3_, ToWide(text).c_str());
  // The long steps that follow process no messages: paint now.
  ::UpdateWindow(label3_);
}

void Win32Dialog::PlaceAt(std::int32_t left, std::int32_t top) {
  ::SetWindowPos(hwnd_, nullptr, left, top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  RememberPosition();
}

/// Adds the work area of a monitor (the monitor less the task bar and other
/// docked bars) to the list in data.
BOOL CALLBACK AddWorkArea(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (::GetMonitorInfoW(monitor, &info)) {
    const RECT& w = info.rcWork;
    reinterpret_cast<std::vector<ScreenRect>*>(data)->push_back(
        {w.left, w.top, w.right, w.bottom});
  }
  return TRUE;
}

void Win32Dialog::KeepOnScreen() {
  RECT outer;
  POINT client{0, 0};  // the client area's top-left: the title bar ends there
  if (!::GetWindowRect(hwnd_, &outer) || !::ClientToScreen(hwnd_, &client))
    return;
  std::vector<ScreenRect> workAreas;
  ::EnumDisplayMonitors(nullptr, nullptr, AddWorkArea,
                        reinterpret_cast<LPARAM>(&workAreas));
  const ScreenPoint place =
      VisiblePlace(outer.left, outer.top, outer.right - outer.left,
                   outer.bottom - outer.top, client.y - outer.top, workAreas);
  if (place.x != outer.left || place.y != outer.top) PlaceAt(place.x, place.y);
}

// The edges written to the settings file are those of the window as the user
// last saw it: closing it from the task bar while minimised keeps the
// position it had before, not the place where Windows parks minimised
// windows.
void Win32Dialog::RememberPosition() {
  if (hwnd_ == nullptr || ::IsIconic(hwnd_)) return;
  RECT outer;
  if (::GetWindowRect(hwnd_, &outer)) KeepEdges(outer.left, outer.top);
}

void Win32Dialog::Closed() {
  // FormClose has run: the window goes, and with it the message loop.
  if (hwnd_ != nullptr) ::DestroyWindow(hwnd_);
}

void Win32Dialog::OnCommand(int id, int code) {
  if (id == IDOK && code == BN_CLICKED) {
    Guarded([&] { form_->Button1Click(); });
  } else if (id == IDCANCEL && code == BN_CLICKED) {
    Guarded([&] { form_->Button2Click(); });
  } else if (id == kEdit1Id && code == EN_SETFOCUS) {
    // No input method while the distance is typed; Button1 is the default
    // button again when the focus comes back from Button2.
    ::ImmAssociateContextEx(edit1_, nullptr, 0);
    ::SendMessageW(button1_, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    defaultId_ = IDOK;
  } else if (id == kEdit1Id && code == EN_KILLFOCUS) {
    ::ImmAssociateContextEx(edit1_, nullptr, IACE_DEFAULT);
  }
}

LRESULT Win32Dialog::OnFormMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      if (form_ != nullptr) OnCommand(LOWORD(wParam), HIWORD(wParam));
      return 0;
    case WM_CLOSE:  // the close box, Alt+F4, the system menu
      if (form_ != nullptr) {
        Guarded([&] { form_->Close(); });
      } else {
        ::DestroyWindow(hwnd_);
      }
      return 0;
    case WM_DESTROY:
      ::PostQuitMessage(exitCode_);
      return 0;
    case WM_NCDESTROY:
      hwnd_ = nullptr;
      break;
    case WM_WINDOWPOSCHANGED:
      RememberPosition();
      break;  // DefWindowProc sends WM_MOVE and WM_SIZE
    case WM_ACTIVATE:
      // Give the focus back to the control that had it, as a dialog does.
      if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = ::GetFocus();
        if (focus != nullptr && ::IsChild(hwnd_, focus)) focus_ = focus;
      } else if (!HIWORD(wParam)) {  // not while minimised
        ::SetFocus(focus_ != nullptr ? focus_ : edit1_);
      }
      return 0;
    case DM_GETDEFID:
      return MAKELRESULT(defaultId_, DC_HASDEFID);
    case DM_SETDEFID:
      defaultId_ = static_cast<int>(wParam);
      return TRUE;
    case WM_CTLCOLORSTATIC: {
      // Labels: window-text colour on the green of their panel.
      HDC dc = reinterpret_cast<HDC>(wParam);
      ::SetTextColor(dc, ::GetSysColor(COLOR_WINDOWTEXT));
      ::SetBkColor(dc, kMoneyGreen);
      return reinterpret_cast<LRESULT>(green_.get());
    }
    case WM_CTLCOLORBTN:  // the corners around the buttons
      return reinterpret_cast<LRESULT>(green_.get());
    default:
      break;
  }
  return ::DefWindowProcW(hwnd_, message, wParam, lParam);
}

LRESULT CALLBACK Win32Dialog::FormProc(HWND hwnd, UINT message, WPARAM wParam,
                                       LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    auto* self = static_cast<Win32Dialog*>(create->lpCreateParams);
    self->hwnd_ = hwnd;
    ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self =
      reinterpret_cast<Win32Dialog*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (self == nullptr) return ::DefWindowProcW(hwnd, message, wParam, lParam);
  const LRESULT result = self->OnFormMessage(message, wParam, lParam);
  if (message == WM_NCDESTROY) ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
  return result;
}

// A panel: a green area with the raised one-pixel bevel of a toolkit panel.
// What its controls report (clicks, edit focus, colours) goes to the form.
LRESULT CALLBACK Win32Dialog::PanelProc(HWND hwnd, UINT message, WPARAM wParam,
                                        LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = ::BeginPaint(hwnd, &paint);
      RECT area;
      ::GetClientRect(hwnd, &area);
      ::DrawEdge(dc, &area, BDR_RAISEDINNER, BF_RECT);
      ::EndPaint(hwnd, &paint);
      return 0;
    }
    case WM_COMMAND:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
      return ::SendMessageW(::GetParent(hwnd), message, wParam, lParam);
    default:
      return ::DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

}  // namespace

int RunWin32Dialog(int showCommand) {
  try {
    Win32Dialog dialog;
    if (!dialog.Create()) return 1;
    TForm1 form(dialog, platform::ExecutableFullName());
    return dialog.Run(form, showCommand);
  } catch (...) {
    return 1;  // nothing escapes WinMain
  }
}
