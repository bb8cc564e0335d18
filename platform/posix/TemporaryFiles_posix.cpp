// The temporary files of replacements under way (see TemporaryFiles.h). The
// signal handler only reads the slots and calls unlink, signal and raise,
// all safe in a signal handler.
#include <unistd.h>

#include <atomic>

#include "platform/posix/TemporaryFiles.h"

namespace platform::posix {
namespace {

/// Replacements under way at one time: a run has at most a few.
constexpr int kSlots = 16;
std::atomic<const char*> gSlots[kSlots];

extern "C" void OnEndingSignal(int signal) {
  for (std::atomic<const char*>& slot : gSlots) {
    if (const char* path = slot.load()) ::unlink(path);
  }
  // Ends the program as the signal would have (it is delivered once this
  // handler returns).
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

}  // namespace

int RegisterTemporary(const std::string& path) {
  for (int k = 0; k < kSlots; ++k) {
    const char* empty = nullptr;
    if (gSlots[k].compare_exchange_strong(empty, path.c_str())) return k;
  }
  return -1;
}

void UnregisterTemporary(int slot) {
  if (slot >= 0 && slot < kSlots) gSlots[slot].store(nullptr);
}

void RemoveTemporariesOnSignals() {
  for (const int s : kEndingSignals) {
    struct sigaction current {};
    if (::sigaction(s, nullptr, &current) != 0 ||
        current.sa_handler != SIG_DFL) {
      continue;
    }
    struct sigaction action {};
    action.sa_handler = OnEndingSignal;
    sigemptyset(&action.sa_mask);
    for (const int other : kEndingSignals) sigaddset(&action.sa_mask, other);
    ::sigaction(s, &action, nullptr);
  }
}

}  // namespace platform::posix
