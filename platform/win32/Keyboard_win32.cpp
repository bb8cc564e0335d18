// The stop request on Windows: the Escape key held down at the moment of the
// call. The key state is read from the keyboard itself, so it works while the
// long output runs without processing window messages.
#include <windows.h>

#include <mutex>

#include "platform/Keyboard.h"

namespace {

std::mutex gOverrideMutex;
std::function<bool()> gOverride;  // guarded by gOverrideMutex

// Most significant bit of the asynchronous key state: the key is down now.
// The low bit (pressed since the last call) is not consulted.
constexpr SHORT kKeyDown = static_cast<SHORT>(0x8000);

}  // namespace

bool EscPressed() {
  {
    std::lock_guard lock(gOverrideMutex);
    if (gOverride) return gOverride();
  }
  return (::GetAsyncKeyState(VK_ESCAPE) & kKeyDown) != 0;
}

namespace platform {

// Nothing to arm: the key state is polled directly.
EscapeWatch::EscapeWatch() = default;
EscapeWatch::~EscapeWatch() = default;

// The window's input has no interrupt to catch.
InterruptEndsInput::InterruptEndsInput() = default;
InterruptEndsInput::~InterruptEndsInput() = default;
bool InputInterrupted() { return false; }

void OverrideEscPressed(std::function<bool()> state) {
  std::lock_guard lock(gOverrideMutex);
  gOverride = std::move(state);
}

}  // namespace platform
