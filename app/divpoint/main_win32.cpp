// The Windows program. The host starts it with no arguments beside
// JWC_TEMP.TXT; it shows the division dialog and ends when the dialog
// closes. Command-line arguments are not read.
#include <windows.h>

#include "app/divpoint/Win32Dialog.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int showCommand) {
  return RunWin32Dialog(showCommand);
}
