// A dialog's settings file beside its program: the dialog's left and top
// edges on the first two lines, then the lines of its form's own settings.
// Written in UTF-8 with a byte-order mark and CR LF; read in any encoding
// that a mark names, else in the ANSI code page.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

/// The dialog's first place when the settings file gives none.
inline constexpr std::int32_t kDefaultDialogLeft = 50;
inline constexpr std::int32_t kDefaultDialogTop = 50;

struct DialogSettings {
  std::int32_t left = kDefaultDialogLeft;
  std::int32_t top = kDefaultDialogTop;
  /// The form's lines after the edges, as far as the file holds them (none
  /// when it is missing or cannot be read).
  std::vector<std::u16string> lines;
};

/// The settings of file; the defaults where it says nothing.
DialogSettings ReadDialogSettings(const std::u16string& file);

/// Writes the edges and the form's lines to file in place. A line break in
/// a value is dropped, so that no later line shifts. A file that was opened
/// but cannot be written whole is deleted: without one the next start takes
/// the defaults, which is better than a half-written one. A file that cannot
/// even be opened for writing (read-only, a folder, a pipe no one reads) is
/// left exactly as it is.
void WriteDialogSettings(const std::u16string& file, std::int32_t left,
                         std::int32_t top,
                         std::span<const std::u16string> lines);

/// Writes the same as WriteDialogSettings, but replaces file whole through a
/// temporary file beside it, keeping what a user set on it (owner, mode,
/// ACL, attributes): the file is never deleted, and one that may not be
/// written or is no regular file is left exactly as it is. True when file
/// now holds the settings.
bool ReplaceDialogSettings(const std::u16string& file, std::int32_t left,
                           std::int32_t top,
                           std::span<const std::u16string> lines);
