// The Win32 dialogs' common part (see Win32Form.h).
#include "app/window/Win32Form.h"
// after windows.h, which it needs
#include <commctrl.h>

#include "platform/win32/Wide.h"

namespace {

using platform::win32::FromWide;
using platform::win32::ToWide;

// Tahoma at a character height of 13 pixels: a negative height asks for the
// character height without the internal leading.
constexpr int kFontHeight = -13;

// A single fixed border, the system menu and the minimise box only. The
// process is DPI-unaware, so the layouts are pixels at 96 DPI and Windows
// scales the whole window on denser screens.
constexpr DWORD kFormStyle =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
// Its own task-bar button; WS_EX_CONTROLPARENT lets Tab reach the controls
// inside the panels.
constexpr DWORD kFormExStyle = WS_EX_APPWINDOW | WS_EX_CONTROLPARENT;

// The programs' icon: resource 1, linked into every Windows program.
constexpr WORD kIconId = 1;

/// The programs' icon at the given size; Windows' application icon where the
/// program carries none. Shared icons: Windows frees them.
HICON ProgramIcon(HINSTANCE instance, int width, int height) {
  auto* icon = static_cast<HICON>(
      ::LoadImageW(instance, MAKEINTRESOURCEW(kIconId), IMAGE_ICON, width,
                   height, LR_DEFAULTCOLOR | LR_SHARED));
  return icon != nullptr ? icon : ::LoadIconW(nullptr, IDI_APPLICATION);
}

/// Adds the work area of a monitor to the list in data.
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

}  // namespace

std::vector<ScreenRect> MonitorWorkAreas() {
  std::vector<ScreenRect> workAreas;
  ::EnumDisplayMonitors(nullptr, nullptr, AddWorkArea,
                        reinterpret_cast<LPARAM>(&workAreas));
  return workAreas;
}

std::u16string ControlText(HWND control) {
  const int length = ::GetWindowTextLengthW(control);
  if (length <= 0) return {};
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const int got = ::GetWindowTextW(control, text.data(), length + 1);
  text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  return FromWide(text);
}

Win32Form::Win32Form()
    : instance_(::GetModuleHandleW(nullptr)),
      green_(::CreateSolidBrush(kMoneyGreen)),
      font_(::CreateFontW(kFontHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                          DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                          CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                          DEFAULT_PITCH | FF_DONTCARE, L"Tahoma")) {}

Win32Form::~Win32Form() {
  if (hwnd_ != nullptr && ::IsWindow(hwnd_)) ::DestroyWindow(hwnd_);
}

bool Win32Form::CreateForm(const wchar_t* formClass, const wchar_t* panelClass,
                           std::u16string_view title, int clientWidth,
                           int clientHeight) {
  // Visual styles for the controls (the manifest asks for version 6 of the
  // common controls).
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
  ::InitCommonControlsEx(&controls);

  WNDCLASSEXW form{};
  form.cbSize = sizeof form;
  form.lpfnWndProc = FormProc;
  form.hInstance = instance_;
  // The big icon (Alt+Tab) and the small one (title bar, task bar), each
  // at the size Windows shows it.
  form.hIcon = ProgramIcon(instance_, ::GetSystemMetrics(SM_CXICON),
                           ::GetSystemMetrics(SM_CYICON));
  form.hIconSm = ProgramIcon(instance_, ::GetSystemMetrics(SM_CXSMICON),
                             ::GetSystemMetrics(SM_CYSMICON));
  form.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  form.hbrBackground = green_.get();
  form.lpszClassName = formClass;
  WNDCLASSEXW panel = form;
  panel.lpfnWndProc = PanelProc;
  panel.hIcon = nullptr;
  panel.hIconSm = nullptr;
  panel.lpszClassName = panelClass;
  if (!::RegisterClassExW(&form) || !::RegisterClassExW(&panel)) return false;
  panelClass_ = panelClass;

  // The client area has the fixed size; the frame is added around it.
  RECT outer{0, 0, clientWidth, clientHeight};
  ::AdjustWindowRectEx(&outer, kFormStyle, FALSE, kFormExStyle);
  hwnd_ = ::CreateWindowExW(kFormExStyle, formClass, ToWide(title).c_str(),
                            kFormStyle, 0, 0, outer.right - outer.left,
                            outer.bottom - outer.top, nullptr, nullptr,
                            instance_, this);
  return hwnd_ != nullptr;
}

HWND Win32Form::AddPanel(const Box& box) {
  return AddControl(hwnd_, panelClass_, u"",
                    WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
                    WS_EX_CONTROLPARENT, box, 0);
}

HWND Win32Form::AddControl(HWND parent, const wchar_t* windowClass,
                           std::u16string_view text, DWORD style, DWORD exStyle,
                           const Box& box, int id) {
  HWND control = ::CreateWindowExW(
      exStyle, windowClass, ToWide(text).c_str(), style, box.left, box.top,
      box.width, box.height, parent,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance_, nullptr);
  if (control != nullptr) {
    ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()),
                   FALSE);
  }
  return control;
}

int Win32Form::ShowAndRun(int showCommand, HWND first) {
  KeepOnScreen();
  // The first control has the focus with its text selected, so that typing
  // replaces the value of the last run.
  focus_ = first;
  ::ShowWindow(hwnd_, showCommand);
  ::UpdateWindow(hwnd_);
  if (::GetActiveWindow() == hwnd_) ::SetFocus(first);
  ::SendMessageW(first, EM_SETSEL, 0, -1);

  MSG message;
  while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
    // The dialog keyboard: Tab and Shift+Tab move the focus, Enter presses
    // the default button, Escape the cancel button, Alt and a letter the
    // control it names.
    if (hwnd_ != nullptr && ::IsDialogMessageW(hwnd_, &message)) continue;
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
  return exitCode_;
}

void Win32Form::CloseForm() {
  if (hwnd_ != nullptr) ::DestroyWindow(hwnd_);
}

void Win32Form::Abandon() {
  exitCode_ = 1;
  if (hwnd_ != nullptr) {
    ::DestroyWindow(hwnd_);  // posts the quit message
  } else {
    ::PostQuitMessage(exitCode_);
  }
}

void Win32Form::MoveForm(std::int32_t left, std::int32_t top) {
  if (hwnd_ == nullptr) return;
  ::SetWindowPos(hwnd_, nullptr, left, top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  RememberPosition();
}

// The edges written to the settings file are those of the window as the user
// last saw it: closing it from the task bar while minimised keeps the
// position it had before, not the place where Windows parks minimised
// windows.
void Win32Form::RememberPosition() {
  if (hwnd_ == nullptr || ::IsIconic(hwnd_)) return;
  RECT outer;
  if (::GetWindowRect(hwnd_, &outer)) KeepEdges(outer.left, outer.top);
}

void Win32Form::KeepOnScreen() {
  RECT outer;
  POINT client{0, 0};  // the client area's top-left: the title bar ends there
  if (hwnd_ == nullptr || !::GetWindowRect(hwnd_, &outer) ||
      !::ClientToScreen(hwnd_, &client)) {
    return;
  }
  const ScreenPoint place = VisiblePlace(
      outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top,
      client.y - outer.top, MonitorWorkAreas());
  if (place.x != outer.left || place.y != outer.top) MoveForm(place.x, place.y);
}

void Win32Form::DefaultToOk(HWND button1) {
  ::SendMessageW(button1, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  defaultId_ = IDOK;
}

bool Win32Form::OnMessage(UINT, WPARAM, LPARAM, LRESULT&) { return false; }

LRESULT Win32Form::OnFormMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (OnMessage(message, wParam, lParam, result)) return result;
  switch (message) {
    case WM_COMMAND:
      OnCommand(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
      return 0;
    case WM_CLOSE:  // the close box, Alt+F4, the system menu
      if (!OnClose()) ::DestroyWindow(hwnd_);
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
      } else if (!HIWORD(wParam) && focus_ != nullptr) {  // not minimised
        ::SetFocus(focus_);
      }
      return 0;
    case WM_NEXTDLGCTL: {
      // The dialog keyboard moves the focus with this message, which only a
      // dialog box's own window procedure answers: a label's mnemonic sends
      // it twice, to the label and then on to the next control in tab order.
      HWND target = LOWORD(lParam)
                        ? reinterpret_cast<HWND>(wParam)
                        : ::GetNextDlgTabItem(hwnd_, ::GetFocus(), wParam != 0);
      if (target != nullptr) {
        ::SetFocus(target);
        // An edit box reached by the keyboard has its text selected, so that
        // typing replaces it.
        if (::SendMessageW(target, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) {
          ::SendMessageW(target, EM_SETSEL, 0, -1);
        }
      }
      return 0;
    }
    case DM_GETDEFID:
      return MAKELRESULT(defaultId_, DC_HASDEFID);
    case DM_SETDEFID:
      defaultId_ = static_cast<int>(wParam);
      return TRUE;
    case WM_CTLCOLORSTATIC: {
      // Labels, check boxes and radio buttons: window-text colour on the
      // green of their panel.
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

LRESULT CALLBACK Win32Form::FormProc(HWND hwnd, UINT message, WPARAM wParam,
                                     LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    auto* self = static_cast<Win32Form*>(create->lpCreateParams);
    self->hwnd_ = hwnd;
    ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self =
      reinterpret_cast<Win32Form*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (self == nullptr) return ::DefWindowProcW(hwnd, message, wParam, lParam);
  const LRESULT result = self->OnFormMessage(message, wParam, lParam);
  if (message == WM_NCDESTROY) ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
  return result;
}

// A panel: a green area with the raised one-pixel bevel of a toolkit panel.
// What its controls report (clicks, changes, focus, colours) goes to the
// form.
LRESULT CALLBACK Win32Form::PanelProc(HWND hwnd, UINT message, WPARAM wParam,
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
