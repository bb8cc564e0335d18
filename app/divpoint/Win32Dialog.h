// The division dialog as a Win32 window: the Windows program's face of
// TForm1. Two green panels, the distance box with its labels, the status
// line and the OK and Cancel buttons, driven like a dialog box by the keyboard
// (Tab, Enter, Escape).
#pragma once

/// Creates the dialog for a new TForm1, shows it where the settings file says
/// and runs the message loop until the dialog has closed; returns the
/// program's exit code. showCommand: how the program was asked to show its
/// window (the SW_ value given to WinMain).
int RunWin32Dialog(int showCommand);
