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

#include <algorithm>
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
#include <vector>

#include "app/divchain/DivchainForm.h"
#include "app/divchain/DivchainPreview.h"
#include "app/divchain/DivchainWin32.h"
#include "app/window/CommonTexts.h"
#include "platform/Process.h"
#include "platform/win32/Wide.h"

namespace {

using platform::win32::ToWide;

// The dialog's title; the options' captions, items and units come from the
// option table. Mnemonics (&) move the focus to the control after the
// label, or press the check box or button that carries them.
constexpr std::u16string_view kTitle = u"divchain - 連続線分割";

constexpr wchar_t kFormClass[] = L"DivchainForm";
constexpr wchar_t kPanelClass[] = L"DivchainPanel";
constexpr wchar_t kPreviewClass[] = L"DivchainPreview";

// Messages from the worker: a chain has been found, a preview drawn, the
// host's file read.
constexpr UINT kChainFound = WM_APP + 1;
constexpr UINT kPreviewDrawn = WM_APP + 2;
constexpr UINT kPickedRead = WM_APP + 3;

constexpr Box kClientArea{0, 0, 640, 536};
constexpr Box kPanel1{0, 0, 640, 490};
constexpr Box kPanel2{0, 490, 640, 46};
// The options, one line each in the table's order: a label at the left, its
// control at kControlLeft (a check box at either).
constexpr int kFirstLineTop = 10;
constexpr int kLineHeight = 30;
constexpr int kLabelLeft = 12;
constexpr int kLabelWidth = 120;
constexpr int kControlLeft = 136;
// The radio buttons of a choice: a column each, of the control column's
// step where they fit beside the preview, their boxes a little narrower.
constexpr int kRadioStep = kControlLeft - kLabelLeft;
constexpr int kRadioGap = 14;
constexpr int kEditWidth = 100;  // a number
constexpr int kNameWidth = 150;  // a file name, a choice list
constexpr int kUnitWidth = 40;
constexpr int kRowHeight = 22;
// A drop-down list's height includes its list.
constexpr int kChoiceListHeight = 120;
constexpr Box kPreview{298, 8, 334, 446};
constexpr Box kStatus{8, 462, 624, 20};
constexpr Box kButton1Box{4, 5, 110, 35};
constexpr Box kButton2Box{120, 5, 130, 35};

// Control identifiers. Button1 and Button2 carry IDOK and IDCANCEL, the
// identifiers that the dialog keyboard sends for Enter and Escape; the
// options' controls are numbered from kFirstOptionId in creation order.
enum ControlId : int {
  kStatusId = 201,
  kPreviewId,
  kStaticId,  // the labels, which nothing addresses
  kFirstOptionId,
};

constexpr int LineTop(int line) { return kFirstLineTop + line * kLineHeight; }

/// The window controls of one row of the option table.
struct RowControls {
  const divchain::OptionRow* row = nullptr;
  HWND flag = nullptr;       ///< its check box
  std::vector<HWND> radios;  ///< its choice as radio buttons, one an item
  HWND list = nullptr;       ///< its choice as a drop-down list
  HWND text = nullptr;       ///< its text box
  HWND unit = nullptr;       ///< the unit after the text box
  bool numberBox = false;    ///< the text is a number: no input method
};

/// What the worker is asked to do: the summary of these controls drawn.
struct PreviewJob {
  divchain::DivchainControls controls;
  std::optional<double> tolerance;  ///< none: the tolerance is refused
  /// The host's file; the worker reads it (once) when null.
  std::shared_ptr<const TJGdata> picked;
  /// The chains found last, the form's: the worker takes the chains of the
  /// job's request from there, or finds them and keeps them there.
  std::shared_ptr<divchain::ChainCache> chains;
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
  /// The host's file the worker read, taken.
  TDivchainForm::PickedFile TakePicked() {
    std::lock_guard lock(mutex_);
    return std::exchange(readPicked_, {});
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
    std::shared_ptr<const TJGdata> picked = job.picked;
    if (picked == nullptr) {
      // The window is up: now the host's file is read, once.
      if (ownPicked_ == nullptr) {
        auto read = TDivchainForm::ReadPicked(job.appPath);
        ownPicked_ = read.data;
        {
          std::lock_guard lock(mutex_);
          readPicked_ = std::move(read);
        }
        Post(kPickedRead);
      }
      picked = ownPicked_;
    }
    std::shared_ptr<const divchain::FoundChain> chain;
    if (job.tolerance) {
      const divchain::ChainRequest request{
          *job.tolerance, job.controls.clockwise, job.controls.scope};
      chain = job.chains->Held(request);
      if (chain == nullptr && picked != nullptr) {
        // A job sent while the search of its request ran (the user typing
        // on) finds it held instead of searching again.
        chain = job.chains->Find(picked, request);
        Post(kChainFound);
      }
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
            summary.options);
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
  std::shared_ptr<const divchain::PreviewImage> image_;
  TDivchainForm::PickedFile readPicked_;
  // The worker's own: the host's file it read and the drawing of the last
  // chain drawn, kept for the next job.
  std::shared_ptr<const TJGdata> ownPicked_;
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
  /// The controls of one row of the option table, from the given line on;
  /// returns the line after them.
  int AddRow(HWND parent, const divchain::OptionRow& row, int line);
  HWND AddLabel(HWND parent, std::u16string_view text, int line);
  HWND AddUnit(HWND parent, std::u16string_view text, int line, int left);
  HWND AddEdit(HWND parent, int line, int width);
  HWND AddChoice(HWND parent, int line,
                 std::span<const divchain::ChoiceItem> items);
  HWND AddCheck(HWND parent, std::u16string_view text, const Box& box,
                DWORD style);
  /// The status line and a new preview for the controls as they stand.
  void Refresh();
  /// The unit after a choice's text box and the radio button that Tab
  /// reaches follow the item chosen.
  void ShowChoice(const RowControls& rc);
  const RowControls* RowWithRadio(HWND control) const;
  bool IsNumberBox(HWND control) const;

  TDivchainForm* form_ = nullptr;
  std::vector<RowControls> rows_;
  int nextId_ = kFirstOptionId;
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

  bool created = true;
  int line = 0;
  for (const divchain::OptionRow& row : divchain::OptionRows()) {
    line = AddRow(p1, row, row.beside ? line - 1 : line);
    const RowControls& rc = rows_.back();
    created = created && (row.flag == nullptr || rc.flag != nullptr) &&
              (row.text == nullptr || rc.text != nullptr) &&
              (row.choice.get == nullptr || row.text != nullptr ||
               rc.list != nullptr);
    for (HWND radio : rc.radios) created = created && radio != nullptr;
  }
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
      p2, L"BUTTON", common_texts::kButton1,
      WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 0,
      kButton1Box, IDOK);
  HWND button2 = AddControl(p2, L"BUTTON", common_texts::kButton2,
                            WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                            0, kButton2Box, IDCANCEL);
  worker_.SetWindow(Form());
  for (HWND control : {preview_, status_, button1_, button2}) {
    if (control == nullptr) return false;
  }
  return created;
}

int DivchainWin32::AddRow(HWND parent, const divchain::OptionRow& row,
                          int line) {
  RowControls rc;
  rc.row = &row;
  const std::span<const divchain::ChoiceItem> items = row.choice.items;
  if (row.choice.get != nullptr && row.text != nullptr) {
    // Its items as radio buttons on a line of their own, a column each.
    const int columns = std::max(static_cast<int>(items.size()), 1);
    const int step =
        std::min(kRadioStep, (kPreview.left - kLabelLeft) / columns);
    for (std::size_t i = 0; i < items.size(); ++i) {
      const int left = kLabelLeft + static_cast<int>(i) * step;
      rc.radios.push_back(
          AddCheck(parent, items[i].caption,
                   Box{left, LineTop(line), step - kRadioGap, kRowHeight},
                   BS_AUTORADIOBUTTON | (i == 0 ? WS_GROUP | WS_TABSTOP : 0)));
    }
    ++line;
  }
  if (row.flag != nullptr) {
    // A check box beside another joins its group: the arrow keys move
    // between them.
    const int left = row.beside ? kControlLeft : kLabelLeft;
    rc.flag = AddCheck(
        parent, row.caption, Box{left, LineTop(line), kLabelWidth, kRowHeight},
        BS_AUTOCHECKBOX | WS_TABSTOP | (row.beside ? 0 : WS_GROUP));
  } else {
    AddLabel(parent, row.caption, line);
  }
  if (row.choice.get != nullptr && row.text == nullptr) {
    rc.list = AddChoice(parent, line, items);
  }
  if (row.text != nullptr) {
    const divchain::DivchainControls defaults;
    rc.numberBox = divchain::TextRuleOf(row, defaults).kind !=
                   divchain::TextKind::kFileName;
    const int width = rc.numberBox ? kEditWidth : kNameWidth;
    rc.text = AddEdit(parent, line, width);
    const std::u16string_view unit =
        rc.radios.empty() ? row.unit : divchain::ChosenItem(row, defaults).unit;
    if (!unit.empty() || !rc.radios.empty()) {
      rc.unit = AddUnit(parent, unit, line, kControlLeft + width + 6);
    }
  }
  rows_.push_back(std::move(rc));
  return line + 1;
}

HWND DivchainWin32::AddLabel(HWND parent, std::u16string_view text, int line) {
  return AddControl(parent, L"STATIC", text, WS_CHILD | WS_VISIBLE | SS_LEFT, 0,
                    Box{kLabelLeft, LineTop(line) + 3, kLabelWidth, 16},
                    kStaticId);
}

HWND DivchainWin32::AddUnit(HWND parent, std::u16string_view text, int line,
                            int left) {
  return AddControl(parent, L"STATIC", text, WS_CHILD | WS_VISIBLE | SS_LEFT, 0,
                    Box{left, LineTop(line) + 3, kUnitWidth, 16}, kStaticId);
}

HWND DivchainWin32::AddEdit(HWND parent, int line, int width) {
  return AddControl(
      parent, L"EDIT", u"",
      WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_GROUP | ES_LEFT | ES_AUTOHSCROLL,
      WS_EX_CLIENTEDGE, Box{kControlLeft, LineTop(line), width, kRowHeight},
      nextId_++);
}

HWND DivchainWin32::AddChoice(HWND parent, int line,
                              std::span<const divchain::ChoiceItem> items) {
  HWND choice = AddControl(
      parent, L"COMBOBOX", u"",
      WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_GROUP | WS_VSCROLL |
          CBS_DROPDOWNLIST,
      0, Box{kControlLeft, LineTop(line), kNameWidth, kChoiceListHeight},
      nextId_++);
  if (choice == nullptr) return nullptr;
  for (const divchain::ChoiceItem& item : items) {
    ::SendMessageW(choice, CB_ADDSTRING, 0,
                   reinterpret_cast<LPARAM>(ToWide(item.caption).c_str()));
  }
  ::SendMessageW(choice, CB_SETCURSEL, 0, 0);
  return choice;
}

HWND DivchainWin32::AddCheck(HWND parent, std::u16string_view text,
                             const Box& box, DWORD style) {
  // BS_NOTIFY: the button reports getting the focus (DefaultToOk).
  return AddControl(parent, L"BUTTON", text,
                    WS_CHILD | WS_VISIBLE | BS_NOTIFY | style, 0, box,
                    nextId_++);
}

int DivchainWin32::Run(TDivchainForm& form, int showCommand) {
  form_ = &form;
  settingControls_ = true;
  // The window first; the worker reads the host's file once it is up.
  Guarded([&] { form.FormShowFirst(); });
  settingControls_ = false;
  if (Form() == nullptr) return ExitCode();  // FormShow failed: the end
  Refresh();
  // The focus starts in the first text box: the distance or the count.
  HWND first = nullptr;
  for (const RowControls& rc : rows_) {
    if (first == nullptr && rc.text != nullptr) first = rc.text;
  }
  const int exitCode = ShowAndRun(showCommand, first);
  form_ = nullptr;
  return exitCode;
}

bool Checked(HWND button) {
  return ::SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void SetChecked(HWND button, bool checked) {
  ::SendMessageW(button, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

/// The index of the first checked radio button, 0 when none is.
std::size_t CheckedRadio(const RowControls& rc) {
  for (std::size_t i = 0; i < rc.radios.size(); ++i) {
    if (Checked(rc.radios[i])) return i;
  }
  return 0;
}

/// The index of the item that the controls hold in row's choice.
WPARAM ItemIndex(const divchain::OptionRow& row,
                 const divchain::DivchainControls& c) {
  return static_cast<WPARAM>(&divchain::ChosenItem(row, c) -
                             row.choice.items.data());
}

divchain::DivchainControls DivchainWin32::Controls() const {
  divchain::DivchainControls c;
  for (const RowControls& rc : rows_) {
    const divchain::OptionRow& row = *rc.row;
    const std::span<const divchain::ChoiceItem> items = row.choice.items;
    if (rc.flag != nullptr) c.*row.flag = Checked(rc.flag);
    if (!rc.radios.empty()) row.choice.set(c, items[CheckedRadio(rc)].value);
    if (rc.list != nullptr) {
      // The first item's value when none is selected.
      const LRESULT item = ::SendMessageW(rc.list, CB_GETCURSEL, 0, 0);
      const bool valid =
          item >= 0 && static_cast<std::size_t>(item) < items.size();
      row.choice.set(c,
                     items[valid ? static_cast<std::size_t>(item) : 0].value);
    }
    if (rc.text != nullptr) c.*row.text = ControlText(rc.text);
  }
  return c;
}

void DivchainWin32::SetControls(const divchain::DivchainControls& c) {
  const bool outer = !settingControls_;
  settingControls_ = true;
  for (const RowControls& rc : rows_) {
    const divchain::OptionRow& row = *rc.row;
    if (rc.flag != nullptr) SetChecked(rc.flag, c.*row.flag);
    if (!rc.radios.empty()) {
      const WPARAM chosen = ItemIndex(row, c);
      for (std::size_t i = 0; i < rc.radios.size(); ++i) {
        SetChecked(rc.radios[i], i == chosen);
      }
      ShowChoice(rc);
    }
    if (rc.list != nullptr) {
      ::SendMessageW(rc.list, CB_SETCURSEL, ItemIndex(row, c), 0);
    }
    if (rc.text != nullptr) {
      ::SetWindowTextW(rc.text, ToWide(c.*row.text).c_str());
    }
  }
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

void DivchainWin32::ShowChoice(const RowControls& rc) {
  const std::size_t chosen = CheckedRadio(rc);
  if (rc.unit != nullptr) {
    ::SetWindowTextW(rc.unit,
                     ToWide(rc.row->choice.items[chosen].unit).c_str());
  }
  // Tab enters the group at the checked radio button.
  for (std::size_t i = 0; i < rc.radios.size(); ++i) {
    HWND radio = rc.radios[i];
    const LONG_PTR style = ::GetWindowLongPtrW(radio, GWL_STYLE);
    ::SetWindowLongPtrW(radio, GWL_STYLE,
                        i == chosen ? style | WS_TABSTOP : style & ~WS_TABSTOP);
  }
}

const RowControls* DivchainWin32::RowWithRadio(HWND control) const {
  for (const RowControls& rc : rows_) {
    for (HWND radio : rc.radios) {
      if (radio == control) return &rc;
    }
  }
  return nullptr;
}

bool DivchainWin32::IsNumberBox(HWND control) const {
  for (const RowControls& rc : rows_) {
    if (rc.text == control) return rc.numberBox;
  }
  return false;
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
    job.tolerance = divchain::JoinToleranceOf(job.controls);
    job.picked = form_->Picked();
    job.chains = form_->Chains();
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
  const bool numberBox = IsNumberBox(control);
  if (id == IDOK && code == BN_CLICKED) {
    Guarded([&] { form_->Button1Click(); });
  } else if (id == IDCANCEL && code == BN_CLICKED) {
    Guarded([&] { form_->Button2Click(); });
  } else if (code == EN_CHANGE || code == CBN_SELCHANGE) {
    Refresh();
  } else if (code == BN_CLICKED) {  // a radio button or a check box
    if (const RowControls* rc = RowWithRadio(control)) ShowChoice(*rc);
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
    // The chains are in the form's cache now.
    if (form_ != nullptr) Guarded([&] { form_->UpdateSummary(false); });
    return true;
  }
  if (message == kPickedRead) {
    auto picked = worker_.TakePicked();
    if (form_ != nullptr && picked.data != nullptr) {
      Guarded([&] { form_->AdoptPicked(std::move(picked)); });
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
