// The user's number separators, read once from the OS, or a test's own.
#include "platform/Regional.h"

#include <mutex>

#include "platform/RegionalOs.h"

namespace platform {
namespace {

struct State {
  std::mutex mutex;
  std::optional<NumberSeparators> override;
  std::optional<NumberSeparators> cached;
};

State& TheState() {
  static State state;
  return state;
}

}  // namespace

NumberSeparators UserNumberSeparators() {
  State& state = TheState();
  std::lock_guard lock(state.mutex);
  if (state.override) return *state.override;
  if (!state.cached) state.cached = ReadUserNumberSeparators();
  return *state.cached;
}

void OverrideNumberSeparators(std::optional<NumberSeparators> separators) {
  State& state = TheState();
  std::lock_guard lock(state.mutex);
  state.override = std::move(separators);
}

}  // namespace platform
