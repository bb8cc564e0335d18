// divchain's dialog as a Win32 window: the Windows program's face of
// TDivchainForm. The options on the left, the preview of the division on the
// right, the summary on the status line below and the OK and Cancel buttons,
// driven like a dialog box by the keyboard (Tab, mnemonics, Enter, Escape).
#pragma once

/// Creates the dialog for a new TDivchainForm, shows it where the settings
/// file says and runs the message loop until the dialog has closed; returns
/// the program's exit code. showCommand: how the program was asked to show
/// its window (the SW_ value given to WinMain).
int RunDivchainWin32Dialog(int showCommand);
