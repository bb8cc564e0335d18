// The Escape key, with which the user abandons a long output.
#pragma once

#include <functional>

/// True while the user asks to stop a long output. Windows: the Escape key is
/// held down at the moment of the call (most significant bit of its
/// asynchronous key state). POSIX: an interrupt (Ctrl-C), a hang-up or a
/// termination has arrived while an EscapeWatch is alive.
bool EscPressed();

namespace platform {

/// Arms the stop request for the duration of one long output. On POSIX it
/// catches SIGINT, SIGTERM and SIGHUP for its lifetime (one the program was
/// started to ignore stays ignored) and restores the previous handling after;
/// on Windows it does nothing (the key state is read directly).
class EscapeWatch {
 public:
  EscapeWatch();
  ~EscapeWatch();
  EscapeWatch(const EscapeWatch&) = delete;
  EscapeWatch& operator=(const EscapeWatch&) = delete;
};

/// Makes an interrupt (Ctrl-C) end the terminal dialog's input for its
/// lifetime, so that the dialog closes as on Cancel instead of the program
/// being killed. On POSIX it catches SIGINT: standard input is replaced by
/// an empty one, so that a read that waits returns and one that follows
/// finds the end of the input, and InputInterrupted becomes true. An
/// EscapeWatch armed meanwhile takes the interrupt for itself. On Windows it
/// does nothing (the window has no such input).
class InterruptEndsInput {
 public:
  InterruptEndsInput();
  ~InterruptEndsInput();
  InterruptEndsInput(const InterruptEndsInput&) = delete;
  InterruptEndsInput& operator=(const InterruptEndsInput&) = delete;
};

/// True once an interrupt has ended the input under an InterruptEndsInput.
bool InputInterrupted();

/// Tests inject the key state: while a function is set, EscPressed returns
/// its result. An empty function goes back to the real key state.
void OverrideEscPressed(std::function<bool()> state);

}  // namespace platform
