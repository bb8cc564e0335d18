// A dialog's settings file (see SettingsFile.h).
#include "app/window/SettingsFile.h"

#include "myfunc/MyFunc.h"
#include "platform/FileSystem.h"
#include "platform/SafeReplace.h"
#include "platform/TextCodec.h"

// Reads a settings file by line position and writes it back in the same order: "120", "80", "10"
// give left 120, top 80 and lines[0] "10". Both writers take their bytes from SettingsBytes, so
// they differ only in how these reach the disk.
DialogSettings ReadDialogSettings(const std::u16string& file) {
  DialogSettings settings;
  std::string bytes;
  if (!platform::IsExistingFile(file) ||
      !platform::ReadWholeFile(file, bytes)) {
    return settings;
  }
  platform::TextEncoding encoding{};
  std::vector<std::u16string> lines =
      SplitLines(platform::DecodeText(bytes, encoding));
  // Each index is checked on its own, so a file of one line still sets left while top keeps its
  // default.
  if (lines.size() > 0) settings.left = ValInt(lines[0]);
  if (lines.size() > 1) settings.top = ValInt(lines[1]);
  if (lines.size() > 2) {
    settings.lines.assign(std::make_move_iterator(lines.begin() + 2),
                          std::make_move_iterator(lines.end()));
  }
  return settings;
}

namespace {

/// The file's bytes: UTF-8 with its mark, a line each, CR LF.
std::string SettingsBytes(std::int32_t left, std::int32_t top,
                          std::span<const std::u16string> lines) {
  std::u16string text;
  // Drops CR and LF inside a value and then ends the line itself: "1\n0" is stored as "10".
  auto add = [&text](std::u16string_view line) {
    for (const char16_t c : line) {
      if (c != u'\r' && c != u'\n') text.push_back(c);
    }
    text += u"\r\n";
  };
  add(IntStr(left));
  add(IntStr(top));
  for (const std::u16string& line : lines) add(line);
  std::string bytes(platform::kUtf8Mark);
  bytes += platform::EncodeUtf8(text);
  return bytes;
}

}  // namespace

void WriteDialogSettings(const std::u16string& file, std::int32_t left,
                         std::int32_t top,
                         std::span<const std::u16string> lines) {
  const std::string bytes = SettingsBytes(left, top, lines);
  platform::FileWriter writer(file);
  if (!writer.Opened()) return;
  const bool written = writer.Write(bytes);
  // Close stands first in the condition so that it runs even after a failed write, before the file
  // is deleted.
  if (!writer.Close() || !written) {
    if (platform::IsExistingFile(file)) platform::DeleteFileAt(file);
  }
}

bool ReplaceDialogSettings(const std::u16string& file, std::int32_t left,
                           std::int32_t top,
                           std::span<const std::u16string> lines) {
  if (platform::CheckTarget(file) != platform::TargetState::kWritable) {
    return false;
  }
  platform::ReplacingFile replacing(file);
  // The && chain reaches Commit only after a successful open and write.
  return replacing.Open() && replacing.Write(SettingsBytes(left, top, lines)) &&
         replacing.Commit() == platform::ReplaceOutcome::kReplaced;
}
