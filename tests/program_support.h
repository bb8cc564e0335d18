// Runs the Linux program as the host does, for the tests of the program, of
// bad input and of failing file systems: a copy of divpoint in a folder of
// its own beside JWC_TEMP.TXT, no arguments, the distance on standard input
// (closed after it). The run has a time limit (a hang fails the test instead
// of blocking it), the Escape key can be pressed during the walk (the
// terminal program takes an interrupt, Ctrl-C, for it while the output runs),
// and the folder can be changed while the dialog waits for the distance.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "test_support.h"

namespace program_test {

/// How a program run through the shell ended, and what it printed.
struct ShellRun {
  int exitStatus = -1;  ///< -1 when it did not end by itself
  std::string out;      ///< standard output
  std::string err;      ///< standard error
};

/// Copies the build's program `name` into folder, runnable.
inline void CopyProgram(const std::filesystem::path& folder, const char* name) {
  const std::filesystem::path copy = folder / name;
  std::filesystem::copy_file(std::filesystem::path(DIVPOINT_BINARY_DIR) / name,
                             copy);
  std::filesystem::permissions(copy, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add);
}

/// Runs commandLine ("./prog args", as the shell reads it) in folder with
/// LC_ALL=C.UTF-8 and standard input from stdinFile. Standard output and
/// error pass through files of the folder, removed afterwards, so that a run
/// leaves only what the program itself wrote.
inline ShellRun RunInFolder(const std::filesystem::path& folder,
                            const std::string& commandLine,
                            const std::string& stdinFile = "/dev/null") {
  const std::filesystem::path out = folder / "stdout.captured";
  const std::filesystem::path err = folder / "stderr.captured";
  const std::string command =
      "cd '" + folder.string() + "' && LC_ALL=C.UTF-8 " + commandLine + " < " +
      stdinFile + " > stdout.captured" + " 2> stderr.captured";
  const int status = std::system(command.c_str());
  ShellRun r;
  if (WIFEXITED(status)) r.exitStatus = WEXITSTATUS(status);
  r.out = test_support::ReadBytes(out.u16string());
  r.err = test_support::ReadBytes(err.u16string());
  std::filesystem::remove(out);
  std::filesystem::remove(err);
  return r;
}

/// Status line shown while the walk runs; the Escape key is armed from then.
inline constexpr std::string_view kWalkingStatus =
    "連続線検索＆作図中です[ESC:中断]";

struct ProgramRun {
  bool exited = false;    ///< ended by itself (not by a signal)
  int exitStatus = -1;    ///< its exit status when it did
  int signal = 0;         ///< the signal that ended it otherwise
  bool timedOut = false;  ///< killed at the time limit
  std::string out;        ///< standard output
  std::string err;        ///< standard error (sanitizer reports land here)
  long peakRssKb = 0;     ///< largest resident size of the program
};

/// What a run's outcome looks like in a failure message.
inline std::string Describe(const ProgramRun& r) {
  std::string s = r.timedOut ? "timed out"
                  : r.exited ? "exit " + std::to_string(r.exitStatus)
                             : "signal " + std::to_string(r.signal);
  return s + "\nstdout:\n" + r.out + "\nstderr:\n" + r.err;
}

/// A fresh folder holding a copy of the program (divpoint unless named);
/// removed at the end.
class ProgramFolder {
 public:
  explicit ProgramFolder(std::string program = "divpoint")
      : program_(std::move(program)) {
    std::filesystem::copy_file(
        std::filesystem::path(DIVPOINT_BINARY_DIR) / program_,
        folder_.path() / program_);
  }

  const std::filesystem::path& path() const { return folder_.path(); }
  std::filesystem::path TempFile() const { return path() / "JWC_TEMP.TXT"; }
  std::filesystem::path DatFile() const { return path() / "divpoint.dat"; }

  struct RunOptions {
    std::string input;         ///< standard input, closed after it
    bool pressEscape = false;  ///< interrupt as soon as the walk's status shows
    std::chrono::seconds limit{120};
    /// Runs in the child before the program starts (drop privileges, set
    /// limits); must only make system calls.
    std::function<void()> inChild;
    /// Runs once the dialog asks for the distance (the host's file has been
    /// read); the input is written only after it.
    std::function<void()> atPrompt;
    /// Ctrl-C (SIGINT) once the dialog asks for the distance; no input is
    /// ever written, and standard input stays open until the program ends.
    bool interruptAtPrompt = false;
    /// The program's arguments after its name.
    std::vector<std::string> args;
  };

  ProgramRun Run(const RunOptions& options) const {
    ProgramRun r;
    int inPipe[2];
    int outPipe[2];
    int errPipe[2];
    if (::pipe2(inPipe, O_CLOEXEC) != 0 || ::pipe2(outPipe, O_CLOEXEC) != 0 ||
        ::pipe2(errPipe, O_CLOEXEC) != 0) {
      ADD_FAILURE() << "pipe";
      return r;
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::dup2(inPipe[0], 0);
      ::dup2(outPipe[1], 1);
      ::dup2(errPipe[1], 2);
      if (::chdir(path().c_str()) != 0) ::_exit(126);
      ::setenv("LC_ALL", "C.UTF-8", 1);
      if (options.inChild) options.inChild();
      const std::string path = "./" + program_;
      std::vector<char*> argv{const_cast<char*>(program_.c_str())};
      for (const std::string& a : options.args) {
        argv.push_back(const_cast<char*>(a.c_str()));
      }
      argv.push_back(nullptr);
      ::execv(path.c_str(), argv.data());
      ::_exit(127);
    }
    ::close(inPipe[0]);
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    auto writeInput = [&] {
      // The input is short: it fits the pipe, so it is written at once.
      (void)!::write(inPipe[1], options.input.data(), options.input.size());
      ::close(inPipe[1]);
      inPipe[1] = -1;
    };
    if (!options.atPrompt && !options.interruptAtPrompt) writeInput();

    const auto deadline = std::chrono::steady_clock::now() + options.limit;
    bool escapeSent = false;
    bool interrupted = false;
    bool outOpen = true;
    bool errOpen = true;
    while (outOpen || errOpen) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) {
        ::kill(pid, SIGKILL);
        r.timedOut = true;
        break;
      }
      pollfd fds[2] = {{outOpen ? outPipe[0] : -1, POLLIN, 0},
                       {errOpen ? errPipe[0] : -1, POLLIN, 0}};
      if (::poll(fds, 2,
                 static_cast<int>(std::min<long long>(left.count(), 200))) <
          0) {
        continue;
      }
      char buffer[4096];
      for (int k = 0; k < 2; ++k) {
        if ((fds[k].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
        const ssize_t got = ::read(fds[k].fd, buffer, sizeof buffer);
        if (got <= 0) {
          (k == 0 ? outOpen : errOpen) = false;
        } else {
          (k == 0 ? r.out : r.err)
              .append(buffer, static_cast<std::size_t>(got));
        }
      }
      if (inPipe[1] >= 0 && r.out.find("mm: ") != std::string::npos) {
        if (!options.interruptAtPrompt) {
          options.atPrompt();
          writeInput();
        } else if (!interrupted) {
          ::kill(pid, SIGINT);
          interrupted = true;
        }
      }
      if (options.pressEscape && !escapeSent &&
          r.out.find(kWalkingStatus) != std::string::npos) {
        ::kill(pid, SIGINT);
        escapeSent = true;
      }
    }
    if (inPipe[1] >= 0) ::close(inPipe[1]);
    ::close(outPipe[0]);
    ::close(errPipe[0]);
    int status = 0;
    struct rusage usage {};
    ::wait4(pid, &status, 0, &usage);
    r.peakRssKb = usage.ru_maxrss;
    if (WIFEXITED(status)) {
      r.exited = true;
      r.exitStatus = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
      r.signal = WTERMSIG(status);
    }
    return r;
  }

  ProgramRun Run(std::string input, bool pressEscape = false) const {
    RunOptions options;
    options.input = std::move(input);
    options.pressEscape = pressEscape;
    return Run(options);
  }

 private:
  std::string program_;
  test_support::TempFolder folder_;
};

}  // namespace program_test
