// The Linux program: the division dialog in a terminal. The host (or a
// script) starts it with no arguments beside JWC_TEMP.TXT; it asks for the
// distance on standard input and rewrites the file on OK.
#include <unistd.h>

#include <exception>
#include <iostream>

#include "app/TerminalDialog.h"
#include "app/Unit1.h"
#include "platform/Process.h"

int main() {
  try {
    TerminalDialog dialog(std::cin, std::cout, ::isatty(STDIN_FILENO) == 0);
    TForm1 form(dialog, platform::ExecutableFullName());
    dialog.Run(form);
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "divpoint: " << e.what() << '\n';
  } catch (...) {
    std::cerr << "divpoint: unexpected failure\n";
  }
  return 1;
}
