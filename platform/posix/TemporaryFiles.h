// The temporary files of replacements under way, removed when a signal ends
// the program: an interrupt, a hang-up or a termination leaves no temporary
// file behind. POSIX only; used by SafeReplace and the program's start.
#pragma once

#include <signal.h>

#include <string>

namespace platform::posix {

/// The signals that end a run and remove its temporary files first.
inline constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};

/// Notes path (which must stay as it is until unregistered) as a file to
/// remove when a signal ends the program. The slot to unregister, or -1
/// when none is free (the file is then not removed by a signal).
int RegisterTemporary(const std::string& path);

/// Forgets the slot's file (moved into place or removed); -1 is ignored.
void UnregisterTemporary(int slot);

/// Catches the ending signals that would end the program unhandled: the
/// registered files are removed, then the signal ends the program as it
/// would have. A signal the program was started to ignore stays ignored.
void RemoveTemporariesOnSignals();

}  // namespace platform::posix
