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
#include "app/window/Win32Form.h"
// after windows.h, which it needs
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
#include <utility>

#include "app/divchain/DivchainForm.h"
#include "app/divchain/DivchainPreview.h"
#include "app/divchain/DivchainWin32.h"
#include "platform/Process.h"
#include "platform/win32/Wide.h"

namespace {

using platform::win32::ToWide;

// The dialog's texts. Mnemonics (&) move the focus to the control after the
// label, or press the check box or button that carries them.
constexpr std::u16string_view kTitle = u"divchain - 連続線分割";
constexpr std::u16string_view kByDistance = u"距離 (&D)";
constexpr std::u16string_view kByCount = u"分割数 (&P)";
constexpr std::u16string_view kValueLabel = u"値 (&V)";
constexpr std::u16string_view kDistanceUnit = u"mm";
constexpr std::u16string_view kCountUnit = u"分割";
constexpr std::u16string_view kRemainderLabel = u"残り (&R)";
constexpr std::u16string_view kStartPoint = u"始点に点 (&S)";
constexpr std::u16string_view kEndPoint = u"終点に点 (&E)";
constexpr std::u16string_view kTickLabel = u"目盛りの長さ (&T)";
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

// Messages from the worker: a chain has been found, a preview drawn.
constexpr UINT kChainFound = WM_APP + 1;
constexpr UINT kPreviewDrawn = WM_APP + 2;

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

/// The join tolerance that the controls ask for, whatever the other options
/// hold: the chain is found, and drawn, while another option is refused.
std::optional<double> ToleranceOf(const divchain::DivchainControls& controls,
                                  const std::u16string& appPath) {
  // The default controls, which OK takes, with the tolerance as typed.
  divchain::DivchainControls tolerance;
  tolerance.tolerance = controls.tolerance;
  const divchain::ControlsCheck check =
      divchain::CheckControls(tolerance, appPath);
  if (!check.options) return std::nullopt;
  return check.options->tolerance;
}

/// What the worker is asked to do: the summary of these controls drawn.
struct PreviewJob {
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
      // A job sent while the search of its tolerance ran (the user typing
      // on) takes that search's chain instead of searching again.
      if (lastFound_ != nullptr && lastFound_->tolerance == *job.tolerance) {
        chain = lastFound_;
      } else {
        chain = divchain::FindChainOf(*job.picked, *job.tolerance);
        lastFound_ = chain;
      }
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
  // The worker's own: the last chain found and the drawing of the last
  // chain drawn, kept for the next job.
  std::shared_ptr<const divchain::FoundChain> lastFound_;
  std::shared_ptr<const divchain::FoundChain> modelChain_;
  divchain::PreviewModel model_;
  std::jthread thread_;  // last: starts when the rest is ready
};

class DivchainWin32 final : public Win32FormWindow<TDivchainWindow> {
 public:
  DivchainWin32() = default;
  ~DivchainWin32() override;

  /// Creates the window and its controls, hidden. False when Windows refuses.
  bool Create();
  /// FormShow, then shows the window with the value selected, runs the
  /// message loop until the dialog has closed and returns the exit code.
  int Run(TDivchainForm& form, int showCommand);

  divchain::DivchainControls Controls() const override;
  void SetControls(const divchain::DivchainControls& controls) override;
  void SetStatusText(const std::u16string& text) override;
  void Closed() override;

 private:
  void OnCommand(int id, int code, HWND control) override;
  bool OnClose() override;
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam,
                 LRESULT& result) override;
  static LRESULT CALLBACK PreviewProc(HWND hwnd, UINT message, WPARAM wParam,
                                      LPARAM lParam);
  void PaintPreview(HWND hwnd);
  HWND AddLabel(HWND parent, std::u16string_view text, int row);
  HWND AddUnit(HWND parent, std::u16string_view text, int row, int id);
  HWND AddEdit(HWND parent, int row, int width, int id);
  HWND AddChoice(HWND parent, int row, int id,
                 std::span<const std::u16string_view> items);
  HWND AddCheck(HWND parent, std::u16string_view text, const Box& box, int id,
                DWORD group);
  /// The status line and a new preview for the controls as they stand.
  void Refresh();
  /// The unit after the value and the radio button that Tab reaches follow
  /// the mode.
  void ShowMode(bool byCount);

  TDivchainForm* form_ = nullptr;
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
  bool settingControls_ = false;  // SetControls under way: no refresh per box
  std::shared_ptr<const divchain::PreviewImage> image_;
  PreviewWorker worker_;
};

DivchainWin32::~DivchainWin32() { worker_.SetWindow(nullptr); }

bool DivchainWin32::Create() {
  WNDCLASSEXW preview{};
  preview.cbSize = sizeof preview;
  preview.lpfnWndProc = PreviewProc;
  preview.hInstance = ::GetModuleHandleW(nullptr);
  preview.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  preview.lpszClassName = kPreviewClass;  // no background: the picture
  if (!::RegisterClassExW(&preview) ||
      !CreateForm(kFormClass, kPanelClass, kTitle, kClientArea.width,
                  kClientArea.height)) {
    return false;
  }

  // Creation order is the tab order, and a label's mnemonic moves the focus
  // to the control created after it.
  HWND p1 = AddPanel(kPanel1);
  HWND p2 = AddPanel(kPanel2);
  if (p1 == nullptr || p2 == nullptr) return false;

  byDistance_ = AddCheck(p1, kByDistance, kByDistanceBox, kByDistanceId,
                         BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP);
  byCount_ =
      AddCheck(p1, kByCount, kByCountBox, kByCountId, BS_AUTORADIOBUTTON);
  AddLabel(p1, kValueLabel, kValueRow);
  value_ = AddEdit(p1, kValueRow, kEditWidth, kValueId);
  unit_ = AddUnit(p1, kDistanceUnit, kValueRow, kUnitId);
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
  AddUnit(p1, kMillimetres, kTickRow, kStaticId);
  AddLabel(p1, kLabelLabel, kLabelRow);
  label_ = AddChoice(p1, kLabelRow, kLabelId, kLabels);
  csv_ = AddCheck(p1, kCsv, Box{kLabelLeft, kCsvRow, kLabelWidth, kRowHeight},
                  kCsvId, BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP);
  csvFile_ = AddEdit(p1, kCsvRow, kChoiceWidth, kCsvFileId);
  AddLabel(p1, kToleranceLabel, kToleranceRow);
  tolerance_ = AddEdit(p1, kToleranceRow, kEditWidth, kToleranceId);
  AddUnit(p1, kMillimetres, kToleranceRow, kStaticId);
  preview_ = AddControl(p1, kPreviewClass, u"", WS_CHILD | WS_VISIBLE,
                        WS_EX_CLIENTEDGE, kPreview, kPreviewId);
  if (preview_ != nullptr) {  // PreviewProc paints through the dialog
    ::SetWindowLongPtrW(preview_, GWLP_USERDATA,
                        reinterpret_cast<LONG_PTR>(this));
  }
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
  worker_.SetWindow(Form());
  for (HWND control : {byDistance_, byCount_, value_, unit_, remainder_,
                       startPoint_, endPoint_, tick_, label_, csv_, csvFile_,
                       tolerance_, preview_, status_, button1_, button2}) {
    if (control == nullptr) return false;
  }
  return true;
}

HWND DivchainWin32::AddLabel(HWND parent, std::u16string_view text, int row) {
  return AddControl(parent, L"STATIC", text, WS_CHILD | WS_VISIBLE | SS_LEFT, 0,
                    Box{kLabelLeft, row + 3, kLabelWidth, 16}, kStaticId);
}

HWND DivchainWin32::AddUnit(HWND parent, std::u16string_view text, int row,
                            int id) {
  return AddControl(parent, L"STATIC", text, WS_CHILD | WS_VISIBLE | SS_LEFT, 0,
                    Box{kControlLeft + kEditWidth + 6, row + 3, 40, 16}, id);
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
  if (Form() == nullptr) return ExitCode();  // FormShow failed: the end
  Refresh();
  const int exitCode = ShowAndRun(showCommand, value_);
  form_ = nullptr;
  return exitCode;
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
  c.value = ControlText(value_);
  c.remainder = ValueOf(kRemainderOfItem, remainder_);
  c.startPoint = Checked(startPoint_);
  c.endPoint = Checked(endPoint_);
  c.tick = ControlText(tick_);
  c.label = ValueOf(kLabelOfItem, label_);
  c.csv = Checked(csv_);
  c.csvFile = ControlText(csvFile_);
  c.tolerance = ControlText(tolerance_);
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
  if (form_ == nullptr || settingControls_ || Form() == nullptr) return;
  Guarded([&] {
    // The status line now: the summary when the chain is held, else the
    // form's word that it is being found.
    form_->UpdateSummary(false);
    PreviewJob job;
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

void DivchainWin32::Closed() {
  // FormClose has run: the window goes, and with it the message loop.
  worker_.SetWindow(nullptr);
  CloseForm();
}

void DivchainWin32::OnCommand(int id, int code, HWND control) {
  if (form_ == nullptr) return;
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
    DefaultToOk(button1_);
  } else if (code == EN_KILLFOCUS && numberBox) {
    ::ImmAssociateContextEx(control, nullptr, IACE_DEFAULT);
  }
}

bool DivchainWin32::OnClose() {
  if (form_ == nullptr) return false;
  Guarded([&] { form_->Close(); });
  return true;
}

bool DivchainWin32::OnMessage(UINT message, WPARAM, LPARAM, LRESULT& result) {
  result = 0;
  if (message == kChainFound) {
    auto chain = worker_.TakeChain();
    if (form_ != nullptr && chain != nullptr) {
      Guarded([&] {
        form_->AdoptChain(std::move(chain));
        form_->UpdateSummary(false);
      });
    }
    return true;
  }
  if (message == kPreviewDrawn) {
    if (auto image = worker_.TakeImage()) {
      image_ = std::move(image);
      ::InvalidateRect(preview_, nullptr, FALSE);
    }
    return true;
  }
  return false;
}

// The preview: the last picture the worker drew, copied to the screen as it
// is (its size is the control's), so that a repaint costs one copy whatever
// the chain.
LRESULT CALLBACK DivchainWin32::PreviewProc(HWND hwnd, UINT message,
                                            WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    auto* self = reinterpret_cast<DivchainWin32*>(
        ::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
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
