// The Linux program: the division dialog in a terminal. The host (or a
// script) starts it with no arguments beside JWC_TEMP.TXT; it asks for the
// distance on standard input and rewrites the file on OK. --version prints
// the program's version and touches no file; other arguments are not read.
#include <unistd.h>

#include <exception>
#include <iostream>

#include "Version.h"
#include "app/divpoint/TerminalDialog.h"
#include "app/divpoint/Unit1.h"
#include "platform/Process.h"

int main(int argc, char** argv) {
  platform::PrepareProgram();
  try {
    if (divpoint_version::AsksForVersion(
            platform::ProgramArguments(argc, argv))) {
      return divpoint_version::PrintVersion("divpoint");
    }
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
