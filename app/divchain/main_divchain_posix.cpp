// The Linux program divchain: the dialog's form driven by the command line.
// The options set the dialog's controls and OK is pressed, so that the
// command line and the dialog share one OK path; the outcome becomes the
// exit status and one line on standard error.
//
//   divchain (--distance D | --count N) [--remainder end|start|centre|fit]
//            [--start-point] [--end-point] [--tick LEN]
//            [--label number|station] [--csv FILE] [--tolerance T]
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <string>
#include <type_traits>
#include <vector>

#include "app/divchain/DivchainForm.h"
#include "app/divchain/DivchainOptions.h"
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

/// The number as the shortest text that reads back as the same value, so
/// that the controls hold exactly the value given: plain decimals where they
/// fit (0.00000001, not 1e-08), as a user would type it.
template <class Number>
std::u16string NumberText(Number v) {
  char buffer[64];
  std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, v);
  if constexpr (std::is_floating_point_v<Number>) {
    const std::to_chars_result fixed = std::to_chars(
        buffer, buffer + sizeof buffer, v, std::chars_format::fixed);
    r = fixed.ec == std::errc()
            ? fixed
            : std::to_chars(buffer, buffer + sizeof buffer, v);
  }
  std::u16string text;
  if (r.ec != std::errc()) return text;
  for (const char* p = buffer; p != r.ptr; ++p) text.push_back(*p);
  return text;
}

/// The current folder with a trailing delimiter, or empty when unknown.
std::u16string CurrentFolder() {
  std::vector<char> buffer(4096);
  while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE || buffer.size() > (1u << 20)) return {};
    buffer.resize(buffer.size() * 2);
  }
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

/// The controls for the options: every option given or its default; the
/// point list's file name is kept from the settings when --csv is not
/// given, as the dialog keeps it with its check box cleared.
divchain::DivchainControls ControlsFor(const divchain::DivchainOptions& o,
                                       divchain::DivchainControls kept) {
  divchain::DivchainControls c;
  c.byCount = o.division.mode == chain::DivisionMode::kCount;
  c.value = c.byCount ? NumberText(o.division.count)
                      : NumberText(o.division.distance);
  c.remainder = o.division.remainder;
  c.startPoint = o.division.startPoint;
  c.endPoint = o.division.endPoint;
  c.tick = o.tick > 0 ? NumberText(o.tick) : std::u16string();
  c.label = o.label;
  c.csv = !o.csvFile.empty();
  c.csvFile = std::move(kept.csvFile);
  if (c.csv) {
    // A relative name given on the command line lies in the current folder
    // (the form would take it beside the program).
    c.csvFile =
        o.csvFile.front() == u'/' ? o.csvFile : CurrentFolder() + o.csvFile;
  }
  c.tolerance = NumberText(o.tolerance);
  return c;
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
  window.SetControls(ControlsFor(parsed.options, window.Controls()));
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
  return platform::RunCommandLine("divchain", kExitFailed, argc, argv, Run);
}
