// The division dialog in a terminal.
#include "app/TerminalDialog.h"

#include <string_view>

#include "platform/TextCodec.h"

namespace {

constexpr std::u16string_view kTitle = u"Zelk - 分割点２";
constexpr std::u16string_view kLabel1 = u"分割距離";
constexpr std::u16string_view kLabel2 = u"mm";

/// A line of only this character stands for the Escape key: Cancel.
constexpr char kEscape = '\x1B';

}  // namespace

// The streams are held by reference, so they must outlive this object.
TerminalDialog::TerminalDialog(std::istream& in, std::ostream& out,
                               bool echoInput)
    : in_(in), out_(out), echoInput_(echoInput) {}

void TerminalDialog::Print(std::u16string_view text) {
  out_ << platform::EncodeUtf8(text);
}

// Control returns to the form through its button handlers; the loop asks again until Closed() has
// set closed_, so a click that leaves the dialog open brings a new prompt.
void TerminalDialog::Run(TForm1& form) {
  Print(kTitle);
  Print(u"\n");
  out_.flush();
  form.FormShow();
  while (!closed_) {
    std::u16string prompt(kLabel1);
    prompt += u" [";
    prompt += edit1_;
    prompt += u"] ";
    prompt += kLabel2;
    prompt += u": ";
    Print(prompt);
    out_.flush();

    std::string line;
    // End of input counts as Cancel. The break ends the loop even if closed_ is still false, since
    // further reads would fail as well.
    if (!std::getline(in_, line)) {
      Print(u"\n");  // the prompt's line ends here
      form.Button2Click();
      break;
    }
    // Strip the CR of a CRLF line first, so that Escape followed by CR still has size 1 below.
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
      // An empty line keeps the text shown in brackets: with [100], Enter alone submits 100.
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

// The position is only stored for the form to read back; nothing moves on the terminal.
std::int32_t TerminalDialog::Left() const { return left_; }
std::int32_t TerminalDialog::Top() const { return top_; }
void TerminalDialog::SetLeft(std::int32_t left) { left_ = left; }
void TerminalDialog::SetTop(std::int32_t top) { top_ = top; }

void TerminalDialog::Closed() { closed_ = true; }
