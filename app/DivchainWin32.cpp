// divchain's dialog as a Win32 window (see DivchainWin32.h): the form, two
// panels, the option controls with their labels, the preview, the status
// line and two push buttons, all plain Win32 controls. The window implements
// TDivchainWindow, so that TDivchainForm runs here exactly as on the Linux
// command line and in the tests.
//
// Typing never waits for the chain: the status line shows the summary at
// once when the chain of the tolerance is held (arithmetic only), and a
// worker thread finds the chain and draws the preview, posting each result
// back to the window. Only the newest request is worked on; a request that
// arrives while the worker is busy replaces the one waiting.
#include <windows.h>
// after windows.h, which they need
#include <commctrl.h>
#include <imm.h>

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <type_traits>
#include <utility>

#include "app/DivchainForm.h"
#include "app/DivchainPreview.h"
#include "app/DivchainWin32.h"
#include "platform/Process.h"
#include "platform/win32/Wide.h"

namespace {

using platform::win32::FromWide;
using platform::win32::ToWide;

// The dialog's texts. Mnemonics (&) move the focus to the control after the
// label, or press the check box or button that carries them.
constexpr std::u16string_view kTitle = u"Zelk - 連続線分割";
constexpr std::u16string_view kByDistance = u"距離 (&D)";
constexpr std::u16string_view kByCount = u"分割数 (&P)";
constexpr std::u16string_view kValueLabel = u"値 (&V)";
constexpr std::u16string_view kDistanceUnit = u"mm";
constexpr std::u16string_view kCountUnit = u"分割";
constexpr std::u16string_view kRemainderLabel = u"残り (&R)";
constexpr std::u16string_view kStartPoint = u"始点に点 (&S)";
constexpr std::u16string_view kEndPoint = u"終点に点 (&E)";
constexpr std::u16string_view kTickLabel = u"目盛の長さ (&T)";
constexpr std::u16string_view kLabelLabel = u"ラベル (&L)";
constexpr std::u16string_view kCsv = u"点の一覧 (&X)";
constexpr std::u16string_view kToleranceLabel = u"結合許容差 (&J)";
constexpr std::u16string_view kMillimetres = u"mm";
constexpr std::u16string_view kButton1 = u"ＯＫ (&Y)";
constexpr std::u16string_view kButton2 = u"キャンセル (&N)";

/// The remainder choice's items, in the order of chain::Remainder.
constexpr std::u16string_view kRemainders[] = {
    u"終わりに残す", u"始めに残す", u"両端に半分ずつ", u"間隔を合わせる"};
constexpr chain::Remainder kRemainderOfItem[] = {
    chain::Remainder::kEnd, chain::Remainder::kStart, chain::Remainder::kCentre,
    chain::Remainder::kFit};
/// The label choice's items.
constexpr std::u16string_view kLabels[] = {u"なし", u"番号", u"測点距離"};
constexpr divchain::LabelKind kLabelOfItem[] = {divchain::LabelKind::kNone,
                                                divchain::LabelKind::kNumber,
                                                divchain::LabelKind::kStation};

constexpr wchar_t kFormClass[] = L"DivchainForm";
constexpr wchar_t kPanelClass[] = L"DivchainPanel";
constexpr wchar_t kPreviewClass[] = L"DivchainPreview";

// The form and its panels are "money green", as divpoint's dialog.
constexpr COLORREF kMoneyGreen = RGB(192, 220, 192);
// Tahoma at a character height of 13 pixels: a negative height asks for the
// character height without the internal leading.
constexpr int kFontHeight = -13;

// A single fixed border, the system menu and the minimise box only. The
// process is DPI-unaware, so these are pixels at 96 DPI and Windows scales
// the whole window on denser screens.
constexpr DWORD kFormStyle =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
// Its own task-bar button; WS_EX_CONTROLPARENT lets Tab reach the controls
// inside the panels.
constexpr DWORD kFormExStyle = WS_EX_APPWINDOW | WS_EX_CONTROLPARENT;

// Messages from the worker: a chain has been found, a preview drawn.
constexpr UINT kChainFound = WM_APP + 1;
constexpr UINT kPreviewDrawn = WM_APP + 2;

/// Position and size of a control in pixels, relative to its parent.
struct Box {
  int left, top, width, height;
};
constexpr Box kClientArea{0, 0, 640, 372};
constexpr Box kPanel1{0, 0, 640, 326};
constexpr Box kPanel2{0, 326, 640, 46};
// Rows of the options: a label at the left, its control at kControlLeft.
constexpr int kLabelLeft = 12;
constexpr int kLabelWidth = 120;
constexpr int kControlLeft = 136;
constexpr Box kByDistanceBox{kLabelLeft, 10, 90, 22};
constexpr Box kByCountBox{kControlLeft, 10, 110, 22};
constexpr int kValueRow = 40;
constexpr int kRemainderRow = 70;
constexpr int kPointsRow = 100;
constexpr int kTickRow = 130;
constexpr int kLabelRow = 160;
constexpr int kCsvRow = 190;
constexpr int kToleranceRow = 220;
constexpr int kEditWidth = 100;
constexpr int kChoiceWidth = 150;
constexpr int kRowHeight = 22;
// A drop-down list's height includes its list.
constexpr int kChoiceListHeight = 120;
constexpr Box kPreview{298, 8, 334, 282};
constexpr Box kStatus{8, 298, 624, 20};
constexpr Box kButton1Box{4, 5, 110, 35};
constexpr Box kButton2Box{120, 5, 130, 35};

// Control identifiers. Button1 and Button2 carry IDOK and IDCANCEL, the
// identifiers that the dialog keyboard sends for Enter and Escape.
enum ControlId : int {
  kByDistanceId = 201,
  kByCountId,
  kValueId,
  kUnitId,
  kRemainderId,
  kStartPointId,
  kEndPointId,
  kTickId,
  kLabelId,
  kCsvId,
  kCsvFileId,
  kToleranceId,
  kStatusId,
  kPreviewId,
  kStaticId,  // the labels, which nothing addresses
};

struct GdiObjectDeleter {
  void operator()(HGDIOBJ object) const { ::DeleteObject(object); }
};
using Brush = std::unique_ptr<std::remove_pointer_t<HBRUSH>, GdiObjectDeleter>;
using Font = std::unique_ptr<std::remove_pointer_t<HFONT>, GdiObjectDeleter>;

/// The join tolerance that the controls ask for, whatever the other options
/// hold: the chain is found, and drawn, while another option is refused.
std::optional<double> ToleranceOf(const divchain::DivchainControls& controls,
                                  const std::u16string& appPath) {
  divchain::DivchainControls tolerance;
  tolerance.tolerance = controls.tolerance;
  const divchain::ControlsCheck check =
      divchain::CheckControls(tolerance, appPath);
  if (!check.options) return std::nullopt;
  return check.options->tolerance;
}

/// What the worker is asked to do: the summary of these controls drawn.
struct PreviewJob {
  std::uint64_t generation = 0;
  divchain::DivchainControls controls;
  std::optional<double> tolerance;  ///< none: the tolerance is refused
  std::shared_ptr<const TJGdata> picked;
  /// The chain held for the tolerance; found by the worker when null.
  std::shared_ptr<const divchain::FoundChain> chain;
  std::u16string appPath;
  std::int32_t width = 0;
  std::int32_t height = 0;
};

/// The worker thread: finds chains and draws previews, one job at a time,
/// the newest. Results go to the window as kChainFound and kPreviewDrawn.
class PreviewWorker {
 public:
  PreviewWorker() : thread_([this](std::stop_token stop) { Loop(stop); }) {}
  ~PreviewWorker() {
    thread_.request_stop();
    wake_.notify_all();
  }  // the jthread joins: a search under way ends first
  PreviewWorker(const PreviewWorker&) = delete;
  PreviewWorker& operator=(const PreviewWorker&) = delete;

  void SetWindow(HWND hwnd) {
    std::lock_guard lock(mutex_);
    hwnd_ = hwnd;
  }
  /// Replaces the job waiting, if any.
  void Submit(PreviewJob job) {
    {
      std::lock_guard lock(mutex_);
      job_ = std::move(job);
    }
    wake_.notify_all();
  }
  /// The last chain found, taken.
  std::shared_ptr<const divchain::FoundChain> TakeChain() {
    std::lock_guard lock(mutex_);
    return std::exchange(foundChain_, nullptr);
  }
  /// The last preview drawn, taken.
  std::shared_ptr<const divchain::PreviewImage> TakeImage() {
    std::lock_guard lock(mutex_);
    return std::exchange(image_, nullptr);
  }

 private:
  void Loop(std::stop_token stop) {
    for (;;) {
      PreviewJob job;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, stop, [&] { return job_.has_value(); });
        if (stop.stop_requested()) return;
        job = std::move(*job_);
        job_.reset();
      }
      try {
        Work(job);
      } catch (...) {
        // Out of memory on a huge drawing: no preview, the dialog goes on.
      }
    }
  }

  bool NewerJobWaiting() {
    std::lock_guard lock(mutex_);
    return job_.has_value();
  }

  void Post(UINT message) {
    std::lock_guard lock(mutex_);
    if (hwnd_ != nullptr) ::PostMessageW(hwnd_, message, 0, 0);
  }

  void Work(const PreviewJob& job) {
    std::shared_ptr<const divchain::FoundChain> chain = job.chain;
    if (job.tolerance && chain == nullptr && job.picked != nullptr) {
      chain = divchain::FindChainOf(*job.picked, *job.tolerance);
      {
        std::lock_guard lock(mutex_);
        foundChain_ = chain;
      }
      Post(kChainFound);
    }
    if (NewerJobWaiting()) return;  // its picture replaces this one's

    if (chain != modelChain_) {
      model_ = divchain::PreviewModel{};
      if (chain != nullptr) divchain::AddChainGeometry(model_, *chain);
      modelChain_ = chain;
    }
    divchain::PreviewDivision division;
    if (chain != nullptr) {
      const divchain::DivchainSummary summary =
          divchain::Summarize(job.controls, chain, job.appPath);
      if (summary.status == divchain::SummaryStatus::kReady) {
        division = divchain::MakePreviewDivision(
            divchain::PreviewPoints(summary, divchain::kMaxPreviewMarks),
            summary.options.tick);
      }
    }
    auto image = std::make_shared<divchain::PreviewImage>(
        divchain::RenderPreview(model_, division, job.width, job.height));
    {
      std::lock_guard lock(mutex_);
      image_ = std::move(image);
    }
    Post(kPreviewDrawn);
  }

  std::mutex mutex_;
  std::condition_variable_any wake_;
  HWND hwnd_ = nullptr;
  std::optional<PreviewJob> job_;
  std::shared_ptr<const divchain::FoundChain> foundChain_;
  std::shared_ptr<const divchain::PreviewImage> image_;
  // The worker's own: the drawing of the last chain, kept for the next job.
  std::shared_ptr<const divchain::FoundChain> modelChain_;
  divchain::PreviewModel model_;
  std::jthread thread_;  // last: starts when the rest is ready
};

class DivchainWin32 final : public TDivchainWindow {
 public:
  DivchainWin32();
  ~DivchainWin32() override;
  DivchainWin32(const DivchainWin32&) = delete;
  DivchainWin32& operator=(const DivchainWin32&) = delete;

  /// Creates the window and its controls, hidden. False when Windows refuses.
  bool Create();
  /// FormShow, then shows the window with the value selected, runs the
  /// message loop until the dialog has closed and returns the exit code.
  int Run(TDivchainForm& form, int showCommand);

  divchain::DivchainControls Controls() const override;
  void SetControls(const divchain::DivchainControls& controls) override;
  void SetStatusText(const std::u16string& text) override;
  std::int32_t Left() const override { return left_; }
  std::int32_t Top() const override { return top_; }
  void SetLeft(std::int32_t left) override { PlaceAt(left, top_); }
  void SetTop(std::int32_t top) override { PlaceAt(left_, top); }
  void Closed() override;

 private:
  static LRESULT CALLBACK FormProc(HWND hwnd, UINT message, WPARAM wParam,
                                   LPARAM lParam);
  static LRESULT CALLBACK PanelProc(HWND hwnd, UINT message, WPARAM wParam,
                                    LPARAM lParam);
  static LRESULT CALLBACK PreviewProc(HWND hwnd, UINT message, WPARAM wParam,
                                      LPARAM lParam);
  LRESULT OnFormMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void OnCommand(int id, int code, HWND control);
  void PaintPreview(HWND hwnd);
  HWND AddControl(HWND parent, const wchar_t* windowClass,
                  std::u16string_view text, DWORD style, DWORD exStyle,
                  const Box& box, int id);
  HWND AddLabel(HWND parent, std::u16string_view text, int row);
  HWND AddEdit(HWND parent, int row, int width, int id);
  HWND AddChoice(HWND parent, int row, int id,
                 std::span<const std::u16string_view> items);
  HWND AddCheck(HWND parent, std::u16string_view text, const Box& box, int id,
                DWORD group);
  void PlaceAt(std::int32_t left, std::int32_t top);
  void RememberPosition();
  /// The status line and a new preview for the controls as they stand.
  void Refresh();
  /// The unit after the value and the radio button that Tab reaches follow
  /// the mode.
  void ShowMode(bool byCount);
  /// Button1 is the default button again (the focus has left Button2).
  void DefaultToOk();
  /// Runs an event handler of the form; no error may cross the window
  /// procedure, so one that escapes ends the program.
  template <class Handler>
  void Guarded(Handler&& handler);

  HINSTANCE instance_;
  Brush green_;
  Font font_;
  TDivchainForm* form_ = nullptr;
  HWND hwnd_ = nullptr;
  HWND byDistance_ = nullptr;
  HWND byCount_ = nullptr;
  HWND value_ = nullptr;
  HWND unit_ = nullptr;
  HWND remainder_ = nullptr;
  HWND startPoint_ = nullptr;
  HWND endPoint_ = nullptr;
  HWND tick_ = nullptr;
  HWND label_ = nullptr;
  HWND csv_ = nullptr;
  HWND csvFile_ = nullptr;
  HWND tolerance_ = nullptr;
  HWND status_ = nullptr;
  HWND preview_ = nullptr;
  HWND button1_ = nullptr;
  HWND focus_ = nullptr;  // the control to give the focus back to on activation
  int defaultId_ = IDOK;  // the default button, for the dialog keyboard
  int exitCode_ = 0;
  std::int32_t left_ = 0;
  std::int32_t top_ = 0;
  bool settingControls_ = false;  // SetControls under way: no refresh per box
  std::uint64_t generation_ = 0;
  std::shared_ptr<const divchain::PreviewImage> image_;
  PreviewWorker worker_;
};

DivchainWin32::DivchainWin32()
    : instance_(::GetModuleHandleW(nullptr)),
      green_(::CreateSolidBrush(kMoneyGreen)),
      font_(::CreateFontW(kFontHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                          DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                          CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                          DEFAULT_PITCH | FF_DONTCARE, L"Tahoma")) {}

DivchainWin32::~DivchainWin32() {
  worker_.SetWindow(nullptr);
  if (hwnd_ != nullptr && ::IsWindow(hwnd_)) ::DestroyWindow(hwnd_);
}

bool DivchainWin32::Create() {
  // Visual styles for the controls (the manifest asks for version 6 of the
  // common controls).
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
  WNDCLASSEXW preview = panel;
  preview.lpfnWndProc = PreviewProc;
  preview.hbrBackground = nullptr;  // the picture covers it all
  preview.lpszClassName = kPreviewClass;
  if (!::RegisterClassExW(&form) || !::RegisterClassExW(&panel) ||
      !::RegisterClassExW(&preview)) {
    return false;
  }

  // The client area has the fixed size; the frame is added around it.
  RECT outer{0, 0, kClientArea.width, kClientArea.height};
  ::AdjustWindowRectEx(&outer, kFormStyle, FALSE, kFormExStyle);
  hwnd_ = ::CreateWindowExW(kFormExStyle, kFormClass, ToWide(kTitle).c_str(),
                            kFormStyle, 0, 0, outer.right - outer.left,
                            outer.bottom - outer.top, nullptr, nullptr,
                            instance_, this);
  if (hwnd_ == nullptr) return false;

  // Creation order is the tab order, and a label's mnemonic moves the focus
  // to the control created after it.
  const DWORD panelStyle = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN;
  HWND p1 = AddControl(hwnd_, kPanelClass, u"", panelStyle, WS_EX_CONTROLPARENT,
                       kPanel1, 0);
  HWND p2 = AddControl(hwnd_, kPanelClass, u"", panelStyle, WS_EX_CONTROLPARENT,
                       kPanel2, 0);
  if (p1 == nullptr || p2 == nullptr) return false;

  byDistance_ = AddCheck(p1, kByDistance, kByDistanceBox, kByDistanceId,
                         BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP);
  byCount_ =
      AddCheck(p1, kByCount, kByCountBox, kByCountId, BS_AUTORADIOBUTTON);
  AddLabel(p1, kValueLabel, kValueRow);
  value_ = AddEdit(p1, kValueRow, kEditWidth, kValueId);
  unit_ = AddControl(
      p1, L"STATIC", kDistanceUnit, WS_CHILD | WS_VISIBLE | SS_LEFT, 0,
      Box{kControlLeft + kEditWidth + 6, kValueRow + 3, 40, 16}, kUnitId);
  AddLabel(p1, kRemainderLabel, kRemainderRow);
  remainder_ = AddChoice(p1, kRemainderRow, kRemainderId, kRemainders);
  startPoint_ =
      AddCheck(p1, kStartPoint, Box{kLabelLeft, kPointsRow, 120, kRowHeight},
               kStartPointId, BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP);
  endPoint_ =
      AddCheck(p1, kEndPoint, Box{kControlLeft, kPointsRow, 120, kRowHeight},
               kEndPointId, BS_AUTOCHECKBOX | WS_TABSTOP);
  AddLabel(p1, kTickLabel, kTickRow);
  tick_ = AddEdit(p1, kTickRow, kEditWidth, kTickId);
  AddControl(p1, L"STATIC", kMillimetres, WS_CHILD | WS_VISIBLE | SS_LEFT, 0,
             Box{kControlLeft + kEditWidth + 6, kTickRow + 3, 40, 16},
             kStaticId);
  AddLabel(p1, kLabelLabel, kLabelRow);
  label_ = AddChoice(p1, kLabelRow, kLabelId, kLabels);
  csv_ = AddCheck(p1, kCsv, Box{kLabelLeft, kCsvRow, kLabelWidth, kRowHeight},
                  kCsvId, BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP);
  csvFile_ = AddEdit(p1, kCsvRow, kChoiceWidth, kCsvFileId);
  AddLabel(p1, kToleranceLabel, kToleranceRow);
  tolerance_ = AddEdit(p1, kToleranceRow, kEditWidth, kToleranceId);
  AddControl(p1, L"STATIC", kMillimetres, WS_CHILD | WS_VISIBLE | SS_LEFT, 0,
             Box{kControlLeft + kEditWidth + 6, kToleranceRow + 3, 40, 16},
             kStaticId);
  preview_ = AddControl(p1, kPreviewClass, u"", WS_CHILD | WS_VISIBLE,
                        WS_EX_CLIENTEDGE, kPreview, kPreviewId);
  status_ =
      AddControl(p1, L"STATIC", u"",
                 WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX | SS_ENDELLIPSIS,
                 0, kStatus, kStatusId);
  button1_ = AddControl(
      p2, L"BUTTON", kButton1,
      WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 0,
      kButton1Box, IDOK);
  HWND button2 = AddControl(p2, L"BUTTON", kButton2,
                            WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                            0, kButton2Box, IDCANCEL);
  worker_.SetWindow(hwnd_);
  for (HWND control : {byDistance_, byCount_, value_, unit_, remainder_,
                       startPoint_, endPoint_, tick_, label_, csv_, csvFile_,
                       tolerance_, preview_, status_, button1_, button2}) {
    if (control == nullptr) return false;
  }
  return true;
}

HWND DivchainWin32::AddControl(HWND parent, const wchar_t* windowClass,
                               std::u16string_view text, DWORD style,
                               DWORD exStyle, const Box& box, int id) {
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

HWND DivchainWin32::AddLabel(HWND parent, std::u16string_view text, int row) {
  return AddControl(parent, L"STATIC", text, WS_CHILD | WS_VISIBLE | SS_LEFT, 0,
                    Box{kLabelLeft, row + 3, kLabelWidth, 16}, kStaticId);
}

HWND DivchainWin32::AddEdit(HWND parent, int row, int width, int id) {
  return AddControl(
      parent, L"EDIT", u"",
      WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_GROUP | ES_LEFT | ES_AUTOHSCROLL,
      WS_EX_CLIENTEDGE, Box{kControlLeft, row, width, kRowHeight}, id);
}

HWND DivchainWin32::AddChoice(HWND parent, int row, int id,
                              std::span<const std::u16string_view> items) {
  HWND choice = AddControl(
      parent, L"COMBOBOX", u"",
      WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_GROUP | WS_VSCROLL |
          CBS_DROPDOWNLIST,
      0, Box{kControlLeft, row, kChoiceWidth, kChoiceListHeight}, id);
  if (choice == nullptr) return nullptr;
  for (const std::u16string_view item : items) {
    ::SendMessageW(choice, CB_ADDSTRING, 0,
                   reinterpret_cast<LPARAM>(ToWide(item).c_str()));
  }
  ::SendMessageW(choice, CB_SETCURSEL, 0, 0);
  return choice;
}

HWND DivchainWin32::AddCheck(HWND parent, std::u16string_view text,
                             const Box& box, int id, DWORD group) {
  // BS_NOTIFY: the button reports getting the focus (DefaultToOk).
  return AddControl(parent, L"BUTTON", text,
                    WS_CHILD | WS_VISIBLE | BS_NOTIFY | group, 0, box, id);
}

int DivchainWin32::Run(TDivchainForm& form, int showCommand) {
  form_ = &form;
  settingControls_ = true;
  Guarded([&] { form.FormShow(); });
  settingControls_ = false;
  if (hwnd_ == nullptr)
    return exitCode_;  // FormShow failed and ended the program
  Refresh();

  ::ShowWindow(hwnd_, showCommand);
  ::UpdateWindow(hwnd_);
  // The value has the focus with its text selected, so that typing replaces
  // the value of the last run.
  focus_ = value_;
  if (::GetActiveWindow() == hwnd_) ::SetFocus(value_);
  ::SendMessageW(value_, EM_SETSEL, 0, -1);

  MSG message;
  while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
    // The dialog keyboard: Tab and Shift+Tab move the focus, the arrows
    // within the mode's radio buttons, Enter presses the default button,
    // Escape the cancel button, Alt and a letter the control it names.
    if (hwnd_ != nullptr && ::IsDialogMessageW(hwnd_, &message)) continue;
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
  form_ = nullptr;
  return exitCode_;
}

template <class Handler>
void DivchainWin32::Guarded(Handler&& handler) {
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

std::u16string WindowText(HWND control) {
  const int length = ::GetWindowTextLengthW(control);
  if (length <= 0) return {};
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const int got = ::GetWindowTextW(control, text.data(), length + 1);
  text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  return FromWide(text);
}

bool Checked(HWND button) {
  return ::SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void SetChecked(HWND button, bool checked) {
  ::SendMessageW(button, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

/// The item of a choice that stands for value (the first when none does).
template <class T, std::size_t N>
WPARAM ItemOf(const T (&values)[N], T value) {
  for (std::size_t i = 0; i < N; ++i) {
    if (values[i] == value) return i;
  }
  return 0;
}

/// The value of the choice's selected item (the first item's when none is).
template <class T, std::size_t N>
T ValueOf(const T (&values)[N], HWND choice) {
  const LRESULT item = ::SendMessageW(choice, CB_GETCURSEL, 0, 0);
  if (item < 0 || static_cast<std::size_t>(item) >= N) return values[0];
  return values[item];
}

divchain::DivchainControls DivchainWin32::Controls() const {
  divchain::DivchainControls c;
  c.byCount = Checked(byCount_);
  c.value = WindowText(value_);
  c.remainder = ValueOf(kRemainderOfItem, remainder_);
  c.startPoint = Checked(startPoint_);
  c.endPoint = Checked(endPoint_);
  c.tick = WindowText(tick_);
  c.label = ValueOf(kLabelOfItem, label_);
  c.csv = Checked(csv_);
  c.csvFile = WindowText(csvFile_);
  c.tolerance = WindowText(tolerance_);
  return c;
}

void DivchainWin32::SetControls(const divchain::DivchainControls& c) {
  const bool outer = !settingControls_;
  settingControls_ = true;
  SetChecked(byDistance_, !c.byCount);
  SetChecked(byCount_, c.byCount);
  ShowMode(c.byCount);
  ::SetWindowTextW(value_, ToWide(c.value).c_str());
  ::SendMessageW(remainder_, CB_SETCURSEL,
                 ItemOf(kRemainderOfItem, c.remainder), 0);
  SetChecked(startPoint_, c.startPoint);
  SetChecked(endPoint_, c.endPoint);
  ::SetWindowTextW(tick_, ToWide(c.tick).c_str());
  ::SendMessageW(label_, CB_SETCURSEL, ItemOf(kLabelOfItem, c.label), 0);
  SetChecked(csv_, c.csv);
  ::SetWindowTextW(csvFile_, ToWide(c.csvFile).c_str());
  ::SetWindowTextW(tolerance_, ToWide(c.tolerance).c_str());
  if (outer) {
    settingControls_ = false;
    Refresh();
  }
}

void DivchainWin32::SetStatusText(const std::u16string& text) {
  ::SetWindowTextW(status_, ToWide(text).c_str());
  // The long steps of OK process no messages: paint now.
  ::UpdateWindow(status_);
}

void DivchainWin32::ShowMode(bool byCount) {
  ::SetWindowTextW(unit_, ToWide(byCount ? kCountUnit : kDistanceUnit).c_str());
  // Tab enters the group at the checked radio button.
  HWND on = byCount ? byCount_ : byDistance_;
  HWND off = byCount ? byDistance_ : byCount_;
  ::SetWindowLongPtrW(on, GWL_STYLE,
                      ::GetWindowLongPtrW(on, GWL_STYLE) | WS_TABSTOP);
  ::SetWindowLongPtrW(off, GWL_STYLE,
                      ::GetWindowLongPtrW(off, GWL_STYLE) & ~WS_TABSTOP);
}

void DivchainWin32::Refresh() {
  if (form_ == nullptr || settingControls_ || hwnd_ == nullptr) return;
  Guarded([&] {
    // The status line now: the summary when the chain is held, else the
    // form's word that it is being found.
    form_->UpdateSummary(false);
    PreviewJob job;
    job.generation = ++generation_;
    job.controls = Controls();
    job.appPath = form_->AppPath;
    job.tolerance = ToleranceOf(job.controls, job.appPath);
    job.picked = form_->Picked();
    if (job.tolerance) job.chain = form_->HeldChain(*job.tolerance);
    RECT area;
    ::GetClientRect(preview_, &area);
    job.width = area.right - area.left;
    job.height = area.bottom - area.top;
    worker_.Submit(std::move(job));
  });
}

void DivchainWin32::PlaceAt(std::int32_t left, std::int32_t top) {
  left_ = left;
  top_ = top;
  if (hwnd_ == nullptr) return;
  ::SetWindowPos(hwnd_, nullptr, left, top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  RememberPosition();
}

// The edges written to the settings file are those of the window as the user
// last saw it: closing it from the task bar while minimised keeps the
// position it had before, not the place where Windows parks minimised
// windows.
void DivchainWin32::RememberPosition() {
  if (hwnd_ == nullptr || ::IsIconic(hwnd_)) return;
  RECT outer;
  if (::GetWindowRect(hwnd_, &outer)) {
    left_ = outer.left;
    top_ = outer.top;
  }
}

void DivchainWin32::Closed() {
  // FormClose has run: the window goes, and with it the message loop.
  worker_.SetWindow(nullptr);
  if (hwnd_ != nullptr) ::DestroyWindow(hwnd_);
}

void DivchainWin32::DefaultToOk() {
  ::SendMessageW(button1_, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  defaultId_ = IDOK;
}

void DivchainWin32::OnCommand(int id, int code, HWND control) {
  const bool numberBox = id == kValueId || id == kTickId || id == kToleranceId;
  if (id == IDOK && code == BN_CLICKED) {
    Guarded([&] { form_->Button1Click(); });
  } else if (id == IDCANCEL && code == BN_CLICKED) {
    Guarded([&] { form_->Button2Click(); });
  } else if (code == EN_CHANGE || code == CBN_SELCHANGE) {
    Refresh();
  } else if (code == BN_CLICKED) {  // a radio button or a check box
    if (id == kByDistanceId || id == kByCountId) ShowMode(Checked(byCount_));
    Refresh();
  } else if (code == EN_SETFOCUS || code == CBN_SETFOCUS ||
             code == BN_SETFOCUS) {
    // No input method while a number is typed (the file name may want one).
    if (numberBox) ::ImmAssociateContextEx(control, nullptr, 0);
    DefaultToOk();
  } else if (code == EN_KILLFOCUS && numberBox) {
    ::ImmAssociateContextEx(control, nullptr, IACE_DEFAULT);
  }
}

LRESULT DivchainWin32::OnFormMessage(UINT message, WPARAM wParam,
                                     LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      if (form_ != nullptr) {
        OnCommand(LOWORD(wParam), HIWORD(wParam),
                  reinterpret_cast<HWND>(lParam));
      }
      return 0;
    case kChainFound:
      if (form_ != nullptr) {
        if (auto chain = worker_.TakeChain()) {
          Guarded([&] {
            form_->AdoptChain(std::move(chain));
            form_->UpdateSummary(false);
          });
        }
      }
      return 0;
    case kPreviewDrawn:
      if (auto image = worker_.TakeImage()) {
        image_ = std::move(image);
        ::InvalidateRect(preview_, nullptr, FALSE);
      }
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
        ::SetFocus(focus_ != nullptr ? focus_ : value_);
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

LRESULT CALLBACK DivchainWin32::FormProc(HWND hwnd, UINT message, WPARAM wParam,
                                         LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    auto* self = static_cast<DivchainWin32*>(create->lpCreateParams);
    self->hwnd_ = hwnd;
    ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<DivchainWin32*>(
      ::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (self == nullptr) return ::DefWindowProcW(hwnd, message, wParam, lParam);
  const LRESULT result = self->OnFormMessage(message, wParam, lParam);
  if (message == WM_NCDESTROY) ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
  return result;
}

// A panel: a green area with the raised one-pixel bevel of a toolkit panel.
// What its controls report (clicks, changes, focus, colours) goes to the
// form.
LRESULT CALLBACK DivchainWin32::PanelProc(HWND hwnd, UINT message,
                                          WPARAM wParam, LPARAM lParam) {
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

// The preview: the last picture the worker drew, copied to the screen as it
// is (its size is the control's), so that a repaint costs one copy whatever
// the chain.
LRESULT CALLBACK DivchainWin32::PreviewProc(HWND hwnd, UINT message,
                                            WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    HWND form = ::GetAncestor(hwnd, GA_ROOT);
    auto* self = reinterpret_cast<DivchainWin32*>(
        ::GetWindowLongPtrW(form, GWLP_USERDATA));
    if (self != nullptr) {
      self->PaintPreview(hwnd);
      return 0;
    }
  }
  return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

void DivchainWin32::PaintPreview(HWND hwnd) {
  PAINTSTRUCT paint;
  HDC dc = ::BeginPaint(hwnd, &paint);
  RECT area;
  ::GetClientRect(hwnd, &area);
  const divchain::PreviewImage* image = image_.get();
  if (image != nullptr && image->width > 0 && image->height > 0) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = image->width;
    info.bmiHeader.biHeight = -image->height;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    ::SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(image->width),
                        static_cast<DWORD>(image->height), 0, 0, 0,
                        static_cast<UINT>(image->height), image->pixels.data(),
                        &info, DIB_RGB_COLORS);
  } else {
    // Before the first picture: the picture's background.
    constexpr std::uint32_t c = divchain::kPreviewBackground;
    Brush background(
        ::CreateSolidBrush(RGB((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF)));
    ::FillRect(dc, &area, background.get());
  }
  ::EndPaint(hwnd, &paint);
}

}  // namespace

int RunDivchainWin32Dialog(int showCommand) {
  try {
    DivchainWin32 dialog;
    if (!dialog.Create()) return 1;
    TDivchainForm form(dialog, platform::ExecutableFullName());
    return dialog.Run(form, showCommand);
  } catch (...) {
    return 1;  // nothing escapes WinMain
  }
}
