// The stop request on POSIX systems: a terminal has no key state to poll, so
// an interrupt (Ctrl-C) that arrives while a long output runs stands for the
// Escape key. It is caught only for that time; otherwise Ctrl-C ends the
// program as usual.
#include <signal.h>

#include <atomic>
#include <mutex>

#include "platform/Keyboard.h"

namespace {

std::atomic<bool> gInterrupted{false};
std::mutex gOverrideMutex;
std::function<bool()> gOverride;  // guarded by gOverrideMutex

struct sigaction gPrevious {};
int gWatchDepth = 0;  // nested watches share one handler

extern "C" void OnInterrupt(int) { gInterrupted.store(true); }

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
  ::sigaction(SIGINT, &action, &gPrevious);
}

EscapeWatch::~EscapeWatch() {
  if (--gWatchDepth > 0) return;
  ::sigaction(SIGINT, &gPrevious, nullptr);
  gInterrupted.store(false);
}

void OverrideEscPressed(std::function<bool()> state) {
  std::lock_guard lock(gOverrideMutex);
  gOverride = std::move(state);
}

}  // namespace platform
