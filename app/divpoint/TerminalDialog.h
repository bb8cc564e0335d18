// The division dialog in a terminal: the Linux program's window. It shows the
// title, asks for the distance on standard input and prints every status
// text on a line of its own.
#pragma once

#include <cstdint>
#include <istream>
#include <ostream>
#include <string>

#include "app/divpoint/Unit1.h"
#include "app/window/WindowEdges.h"

/// A terminal has no window position: the edges read from the settings file
/// are kept and written back unchanged.
class TerminalDialog : public WithWindowEdges<TForm1Window> {
 public:
  /// in: the user's lines (UTF-8); out: the dialog's texts (UTF-8).
  /// echoInput: repeat each line read after the prompt, for input that the
  /// terminal does not echo (a pipe, a file), so that the status texts that
  /// follow still stand on lines of their own.
  TerminalDialog(std::istream& in, std::ostream& out, bool echoInput);

  /// Shows the dialog for form and answers its prompts until it closes:
  /// an empty line presses OK with the distance as it stands, any other line
  /// replaces the distance and presses OK, a line holding only the Escape
  /// character, the end of the input, or an interrupt (Ctrl-C) presses
  /// Cancel.
  void Run(TForm1& form);

  std::u16string Edit1Text() const override;
  void SetEdit1Text(const std::u16string& text) override;
  void SetLabel3Caption(const std::u16string& text) override;
  void Closed() override;

 private:
  void Print(std::u16string_view text);

  std::istream& in_;
  std::ostream& out_;
  bool echoInput_;
  std::u16string edit1_;
  bool closed_ = false;
};
