// The stop request on POSIX systems: a terminal has no key state to poll, so
// an interrupt (Ctrl-C), a hang-up or a termination that arrives while a
// long output runs stands for the Escape key. While the terminal dialog waits
// for its input, an interrupt ends that input (Cancel). It is caught only for
// those times; otherwise Ctrl-C ends the program as usual.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <iterator>
#include <mutex>

#include "platform/Keyboard.h"

namespace {

std::atomic<bool> gInterrupted{false};
std::mutex gOverrideMutex;
std::function<bool()> gOverride;  // guarded by gOverrideMutex

/// The signals that stop an output, and their handling before the watch.
constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction gPrevious[std::size(kStopSignals)]{};
int gWatchDepth = 0;  // nested watches share one handler

extern "C" void OnInterrupt(int) { gInterrupted.store(true); }

std::atomic<bool> gInputInterrupted{false};
struct sigaction gBeforeInput {};

// Only calls that are safe in a signal handler: the empty input is put in
// place of standard input with open, dup2 and close. A read that waits is
// interrupted (the handler is installed without SA_RESTART).
extern "C" void OnInputInterrupt(int) {
  const int savedErrno = errno;
  gInputInterrupted.store(true);
  const int empty = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (empty >= 0) {
    ::dup2(empty, STDIN_FILENO);
    ::close(empty);
  }
  errno = savedErrno;
}

}  // namespace

bool EscPressed() {
  {
    std::lock_guard lock(gOverrideMutex);
    if (gOverride) return gOverride();
  }
  return gInterrupted.load();
}

namespace platform {

EscapeWatch::EscapeWatch() {
  if (gWatchDepth++ > 0) return;
  gInterrupted.store(false);
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  for (std::size_t k = 0; k < std::size(kStopSignals); ++k) {
    ::sigaction(kStopSignals[k], &action, &gPrevious[k]);
    // A signal the program was started to ignore stays ignored.
    if (gPrevious[k].sa_handler == SIG_IGN) {
      ::sigaction(kStopSignals[k], &gPrevious[k], nullptr);
    }
  }
}

EscapeWatch::~EscapeWatch() {
  if (--gWatchDepth > 0) return;
  for (std::size_t k = 0; k < std::size(kStopSignals); ++k) {
    ::sigaction(kStopSignals[k], &gPrevious[k], nullptr);
  }
  gInterrupted.store(false);
}

InterruptEndsInput::InterruptEndsInput() {
  gInputInterrupted.store(false);
  struct sigaction action {};
  action.sa_handler = OnInputInterrupt;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGINT, &action, &gBeforeInput);
}

InterruptEndsInput::~InterruptEndsInput() {
  ::sigaction(SIGINT, &gBeforeInput, nullptr);
}

bool InputInterrupted() { return gInputInterrupted.load(); }

void OverrideEscPressed(std::function<bool()> state) {
  std::lock_guard lock(gOverrideMutex);
  gOverride = std::move(state);
}

}  // namespace platform
