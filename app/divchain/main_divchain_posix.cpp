// The Linux program divchain: the dialog's form driven by the command line.
// The options set the dialog's controls and OK is pressed, so that the
// command line and the dialog share one OK path; the outcome becomes the
// exit status and one line on standard error. The options are those of the
// option table (DivchainOptions.h).
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/divchain/DivchainForm.h"
#include "app/divchain/DivchainOptions.h"
#include "app/divchain/DivchainTexts.h"
#include "app/window/WindowEdges.h"
#include "platform/Process.h"
#include "platform/TextCodec.h"

namespace {

constexpr int kExitWritten = 0;
constexpr int kExitFailed = 1;  ///< no chain, too many points, a file failed
constexpr int kExitUsage = 2;

void PrintTo(std::FILE* stream, std::u16string_view text) {
  const std::string bytes = platform::EncodeUtf8(text);
  std::fwrite(bytes.data(), 1, bytes.size(), stream);
  std::fflush(stream);
}

void Report(std::u16string_view line) {
  PrintTo(stderr, u"divchain: " + std::u16string(line) + u"\n");
}

/// Whether bytes are UTF-8 as they stand: only then do they come back
/// from the system's text byte for byte, so that a name is the file named.
bool IsUtf8(std::string_view bytes) {
  return platform::EncodeUtf8(platform::DecodeUtf8(bytes)) == bytes;
}

/// The current folder with a trailing delimiter, or nothing when unknown or
/// not in UTF-8.
std::optional<std::u16string> CurrentFolder() {
  std::vector<char> buffer(4096);
  while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE || buffer.size() > (1u << 20)) return std::nullopt;
    buffer.resize(buffer.size() * 2);
  }
  if (!IsUtf8(buffer.data())) return std::nullopt;
  std::u16string folder = platform::DecodeUtf8(buffer.data());
  if (folder.empty() || folder.back() != u'/') folder += u'/';
  return folder;
}

/// The command line as the dialog's window: the controls are set once from
/// the options, the status line is remembered for the message of a failure,
/// and the dialog has no place on a screen (its edges are kept as read).
class CommandLineWindow : public WithWindowEdges<TDivchainWindow> {
 public:
  divchain::DivchainControls Controls() const override { return controls_; }
  void SetControls(const divchain::DivchainControls& controls) override {
    controls_ = controls;
  }
  void SetStatusText(const std::u16string& text) override { status_ = text; }
  void Closed() override { closed_ = true; }

  const std::u16string& Status() const { return status_; }
  bool IsClosed() const { return closed_; }

 private:
  divchain::DivchainControls controls_;
  std::u16string status_;
  bool closed_ = false;
};

/// The controls the options set, every other at its default; the point
/// list's file name is kept from the settings when --csv is not given, as
/// the dialog keeps it with its check box cleared.
/// Nothing when a relative name cannot be placed in the current folder.
std::optional<divchain::DivchainControls> ControlsFor(
    divchain::DivchainControls given, const divchain::DivchainControls& kept) {
  if (!given.csv) {
    given.csvFile = kept.csvFile;
  } else if (given.csvFile.front() != u'/') {
    // A relative name given on the command line lies in the current folder
    // (the form would take it beside the program).
    const std::optional<std::u16string> folder = CurrentFolder();
    if (!folder) return std::nullopt;
    given.csvFile = *folder + given.csvFile;
  }
  return given;
}

int Run(const std::vector<std::u16string>& args) {
  const divchain::ParseResult parsed = divchain::ParseDivchainArgs(args);
  switch (parsed.outcome) {
    case divchain::ParseOutcome::kHelp:
      PrintTo(stdout, divchain::DivchainUsage());
      return kExitWritten;
    case divchain::ParseOutcome::kVersion:
      PrintTo(stdout, divchain::DivchainVersion());
      return kExitWritten;
    case divchain::ParseOutcome::kUsageError:
      Report(parsed.error);
      return kExitUsage;
    case divchain::ParseOutcome::kRun:
      break;
  }

  CommandLineWindow window;
  TDivchainForm form(window, platform::ExecutableFullName());
  form.FormShow();
  const std::optional<divchain::DivchainControls> controls =
      ControlsFor(parsed.controls, window.Controls());
  if (!controls) {
    form.Button2Click();
    Report(divchain_texts::kNameNotUtf8);
    return kExitFailed;
  }
  window.SetControls(*controls);
  form.Button1Click();
  if (form.LastOutcome() == divchain::OkOutcome::kWritten) {
    Report(form.Report());
    return kExitWritten;
  }
  // Refused or failed: the status line says why; the dialog would stay
  // open, and the command line leaves it as Cancel does.
  const std::u16string message = window.Status();
  if (!window.IsClosed()) form.Button2Click();
  Report(message);
  return kExitFailed;
}

}  // namespace

int main(int argc, char** argv) {
  // An argument is decoded from UTF-8; one that is no UTF-8 would name
  // another file than the one given, and is refused before anything runs.
  for (int k = 1; k < argc; ++k) {
    if (!IsUtf8(argv[k])) {
      Report(divchain_texts::kNameNotUtf8);
      return kExitUsage;
    }
  }
  return platform::RunCommandLine("divchain", kExitFailed, argc, argv, Run);
}
