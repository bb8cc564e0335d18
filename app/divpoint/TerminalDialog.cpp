// The division dialog in a terminal.
#include "app/divpoint/TerminalDialog.h"

#include <string_view>

#include "app/divpoint/DialogTexts.h"
#include "platform/Keyboard.h"
#include "platform/TextCodec.h"

namespace {

/// A line of only this character stands for the Escape key: Cancel.
constexpr char kEscape = '\x1B';

}  // namespace

TerminalDialog::TerminalDialog(std::istream& in, std::ostream& out,
                               bool echoInput)
    : in_(in), out_(out), echoInput_(echoInput) {}

void TerminalDialog::Print(std::u16string_view text) {
  out_ << platform::EncodeUtf8(text);
}

void TerminalDialog::Run(TForm1& form) {
  // Ctrl-C while the dialog is open ends its input: Cancel, with the
  // settings file written. During the output it is the Escape key.
  platform::InterruptEndsInput interrupt;
  Print(dialog_texts::kTitle);
  Print(u"\n");
  out_.flush();
  form.FormShow();
  while (!closed_) {
    std::u16string prompt(dialog_texts::kLabel1);
    prompt += u" [";
    prompt += edit1_;
    prompt += u"] ";
    prompt += dialog_texts::kLabel2;
    prompt += u": ";
    Print(prompt);
    out_.flush();

    std::string line;
    if (!std::getline(in_, line) || platform::InputInterrupted()) {
      Print(u"\n");  // the prompt's line ends here
      form.Button2Click();
      break;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() == 1 && line[0] == kEscape) {
      if (echoInput_) Print(u"\n");
      form.Button2Click();
    } else {
      const std::u16string typed = platform::DecodeUtf8(line);
      if (echoInput_) {
        Print(typed);
        Print(u"\n");
      }
      if (!typed.empty()) SetEdit1Text(typed);
      form.Button1Click();
    }
  }
  out_.flush();
}

std::u16string TerminalDialog::Edit1Text() const { return edit1_; }

void TerminalDialog::SetEdit1Text(const std::u16string& text) { edit1_ = text; }

void TerminalDialog::SetLabel3Caption(const std::u16string& text) {
  if (text.empty()) return;
  std::u16string shown(text);
  shown += u"\n";
  Print(shown);
  out_.flush();  // shown at once: the long step that follows prints nothing
}

void TerminalDialog::Closed() { closed_ = true; }
