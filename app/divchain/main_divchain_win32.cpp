// divchain's Windows program. The host starts it with no arguments beside
// JWC_TEMP.TXT; it shows the dialog and ends when the dialog closes.
// Command-line arguments are not read.
#include <windows.h>

#include "app/divchain/DivchainWin32.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int showCommand) {
  return RunDivchainWin32Dialog(showCommand);
}
