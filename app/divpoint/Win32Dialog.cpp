// The division dialog as a Win32 window (see Win32Dialog.h): a Win32Form
// with two panels, static labels, an edit box and two push buttons, all
// plain Win32 controls. The window implements TForm1Window, so that TForm1
// runs here exactly as in the terminal dialog and the tests.
#include "app/window/Win32Form.h"
// after windows.h, which it needs
#include <imm.h>

#include <string>

#include "app/divpoint/DialogTexts.h"
#include "app/divpoint/Unit1.h"
#include "app/divpoint/Win32Dialog.h"
#include "platform/Process.h"
#include "platform/win32/Wide.h"

namespace {

using platform::win32::ToWide;

constexpr wchar_t kFormClass[] = L"DivpointForm1";
constexpr wchar_t kPanelClass[] = L"DivpointPanel";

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

class Win32Dialog final : public Win32FormWindow<TForm1Window> {
 public:
  Win32Dialog() = default;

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
  void OnCommand(int id, int code, HWND control) override;
  bool OnClose() override;

  TForm1* form_ = nullptr;
  HWND edit1_ = nullptr;
  HWND label3_ = nullptr;
  HWND button1_ = nullptr;
};

bool Win32Dialog::Create() {
  if (!CreateForm(kFormClass, kPanelClass, dialog_texts::kTitle,
                  kClientArea.width, kClientArea.height)) {
    return false;
  }

  // Creation order is the tab order: Panel1 (Edit1), then Panel2 (Button1,
  // Button2).
  HWND panel1 = AddPanel(kPanel1);
  HWND panel2 = AddPanel(kPanel2);
  if (panel1 == nullptr || panel2 == nullptr) return false;
  AddControl(panel1, L"STATIC", dialog_texts::kLabel1,
             WS_CHILD | WS_VISIBLE | SS_LEFT, 0, kLabel1, kLabel1Id);
  edit1_ = AddControl(
      panel1, L"EDIT", u"",
      WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_GROUP | ES_LEFT | ES_AUTOHSCROLL,
      WS_EX_CLIENTEDGE, kEdit1, kEdit1Id);
  AddControl(panel1, L"STATIC", dialog_texts::kLabel2,
             WS_CHILD | WS_VISIBLE | SS_LEFT, 0, kLabel2, kLabel2Id);
  label3_ =
      AddControl(panel1, L"STATIC", u"", WS_CHILD | WS_VISIBLE | SS_CENTER, 0,
                 kLabel3, kLabel3Id);
  button1_ = AddControl(
      panel2, L"BUTTON", dialog_texts::kButton1,
      WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 0,
      kButton1, IDOK);
  AddControl(panel2, L"BUTTON", dialog_texts::kButton2,
             WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, kButton2,
             IDCANCEL);
  return edit1_ != nullptr && label3_ != nullptr && button1_ != nullptr;
}

int Win32Dialog::Run(TForm1& form, int showCommand) {
  form_ = &form;
  Guarded([&] { form.FormShow(); });
  if (Form() == nullptr) return ExitCode();  // FormShow failed: the end
  const int exitCode = ShowAndRun(showCommand, edit1_);
  form_ = nullptr;
  return exitCode;
}

std::u16string Win32Dialog::Edit1Text() const { return ControlText(edit1_); }

void Win32Dialog::SetEdit1Text(const std::u16string& text) {
  ::SetWindowTextW(edit1_, ToWide(text).c_str());
}

void Win32Dialog::SetLabel3Caption(const std::u16string& text) {
  ::SetWindowTextW(label3_, ToWide(text).c_str());
  // The long steps that follow process no messages: paint now.
  ::UpdateWindow(label3_);
}

void Win32Dialog::Closed() {
  // FormClose has run: the window goes, and with it the message loop.
  CloseForm();
}

void Win32Dialog::OnCommand(int id, int code, HWND) {
  if (form_ == nullptr) return;
  if (id == IDOK && code == BN_CLICKED) {
    Guarded([&] { form_->Button1Click(); });
  } else if (id == IDCANCEL && code == BN_CLICKED) {
    Guarded([&] { form_->Button2Click(); });
  } else if (id == kEdit1Id && code == EN_SETFOCUS) {
    // No input method while the distance is typed; Button1 is the default
    // button again when the focus comes back from Button2.
    ::ImmAssociateContextEx(edit1_, nullptr, 0);
    DefaultToOk(button1_);
  } else if (id == kEdit1Id && code == EN_KILLFOCUS) {
    ::ImmAssociateContextEx(edit1_, nullptr, IACE_DEFAULT);
  }
}

bool Win32Dialog::OnClose() {
  if (form_ == nullptr) return false;
  Guarded([&] { form_->Close(); });
  return true;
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
