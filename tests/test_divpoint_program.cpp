// The Linux program as the host runs it: copied into a folder beside
// JWC_TEMP.TXT, started with no arguments, the distance on standard input.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "unit1_support.h"

namespace {

using namespace unit1_test;

const std::string kMark = "\xEF\xBB\xBF";
const std::string kTitle = "Zelk - 分割点２\n";

struct RunResult {
  int exitStatus = -1;
  std::string out;  ///< what the program printed
};

/// A program folder with its own copy of divpoint.
class ProgramFolder {
 public:
  ProgramFolder() {
    const std::filesystem::path program = folder_.path() / "divpoint";
    std::filesystem::copy_file(DIVPOINT_BINARY_DIR "/divpoint", program);
    std::filesystem::permissions(program, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add);
  }

  std::u16string TempFile() const { return folder_.File(u"JWC_TEMP.TXT"); }
  std::u16string DatFile() const { return folder_.File(u"divpoint.dat"); }

  /// Runs the program with input on standard input; nullptr: closed input.
  RunResult Run(const char* input) const {
    const std::filesystem::path dir = folder_.path();
    std::string stdinFile = "/dev/null";
    if (input != nullptr) {
      stdinFile = (dir / "stdin.txt").string();
      WriteBytes(folder_.File(u"stdin.txt"), input);
    }
    const std::string command = "cd '" + dir.string() +
                                "' && LC_ALL=C.UTF-8 ./divpoint < '" +
                                stdinFile + "' > stdout.txt";
    const int status = std::system(command.c_str());
    RunResult r;
    if (WIFEXITED(status)) r.exitStatus = WEXITSTATUS(status);
    r.out = ReadBytes(folder_.File(u"stdout.txt"));
    return r;
  }

  /// Runs the program on a pipe that never delivers a line and interrupts
  /// it (SIGINT, as Ctrl-C does) once it waits at the prompt. exitStatus
  /// stays -1 when the interrupt killed it or it did not end in time.
  RunResult RunInterruptedAtPrompt() const {
    using Clock = std::chrono::steady_clock;
    const std::string dir = folder_.path().string();
    const std::string outFile = (folder_.path() / "stdout.txt").string();
    char env0[] = "LC_ALL=C.UTF-8";
    char* const env[] = {env0, nullptr};
    int in[2];
    if (::pipe2(in, O_CLOEXEC) != 0) {
      ADD_FAILURE() << "pipe";
      return {};
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
      const int out =
          ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (out < 0 || ::dup2(in[0], 0) < 0 || ::dup2(out, 1) < 0 ||
          ::chdir(dir.c_str()) != 0)
        ::_exit(126);
      ::execle("./divpoint", "divpoint", static_cast<char*>(nullptr), env);
      ::_exit(127);
    }
    ::close(in[0]);
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    auto waitUntil = [&](auto done) {
      for (;;) {
        if (done()) return true;
        if (Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    };
    const bool prompted = waitUntil([&] {
      return ReadBytes(folder_.File(u"stdout.txt")).find("mm: ") !=
             std::string::npos;
    });
    EXPECT_TRUE(prompted) << "no prompt";
    ::kill(pid, SIGINT);
    int status = 0;
    const bool ended =
        waitUntil([&] { return ::waitpid(pid, &status, WNOHANG) == pid; });
    if (!ended) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      ADD_FAILURE() << "the program did not end";
    }
    ::close(in[1]);  // only now: the program must not see the input end
    RunResult r;
    if (ended && WIFEXITED(status)) r.exitStatus = WEXITSTATUS(status);
    r.out = ReadBytes(folder_.File(u"stdout.txt"));
    return r;
  }

 private:
  TempFolder folder_;
};

TEST(DivpointProgram, DividesTheHostsLineByteForByte) {
  ProgramFolder p;
  WriteBytes(p.TempFile(),
             "hp1 0 0\r\nlg0\r\nly0\r\nlc2\r\nlt1\r\n0 0 100 0\r\n");
  const RunResult r = p.Run("30\n");
  EXPECT_EQ(r.exitStatus, 0);
  EXPECT_EQ(ReadBytes(p.TempFile()),
            "lg0\r\nly0\r\nlc2\r\npn2\r\nlt1\r\npt 30 0\r\npt 60 0\r\n"
            "pt 90 0\r\nh#" +
                platform::EncodeAnsi(u"全長：100.000mm") + "\r\n");
  EXPECT_EQ(r.out, kTitle +
                       "分割距離 [10] mm: 30\n"
                       "端点を検索中です\n"
                       "分割開始点を検索中です\n"
                       "連続線検索＆作図中です[ESC:中断]\n");
  EXPECT_EQ(ReadBytes(p.DatFile()), kMark + "50\r\n50\r\n30\r\n");
}

TEST(DivpointProgram, ChainsAreDividedAlongThePath) {
  for (const WalkCase& c : WalkCases()) {
    SCOPED_TRACE(c.name);
    ProgramFolder p;
    WriteBytes(p.TempFile(), HostFileOf(c));
    EXPECT_EQ(p.Run((c.distance + "\n").c_str()).exitStatus, 0);
    ExpectSameOutput(OutputLines(ReadBytes(p.TempFile())), ExpectedOutput(c));
  }
}

TEST(DivpointProgram, SettingsFileAndCancel) {
  const std::string unmatched =
      HostFile({"hp1 0 1", "lg0", "ly0", "lc2", "lt1", "0 0 100 0"});
  const struct {
    const char* name;
    std::string datBefore;  ///< empty: no settings file
    std::string host;       ///< empty: no interchange file
    const char* input;      ///< nullptr: closed input
    std::string out;
    std::string datAfter;
  } cases[] = {
      {"first_start_escape", "", "", "\x1B\n", kTitle + "分割距離 [10] mm: \n",
       kMark + "50\r\n50\r\n10\r\n"},
      {"one_line_settings_closed_input", "120", "", nullptr,
       kTitle + "分割距離 [10] mm: \n", kMark + "120\r\n50\r\n10\r\n"},
      {"text_that_is_no_distance", kMark + "1\r\n2\r\nabc\r\n", unmatched, "\n",
       kTitle + "分割距離 [abc] mm: \n分割距離 [abc] mm: \n",
       kMark + "1\r\n2\r\nabc\r\n"},
      {"cancel_after_failed_ok", "", unmatched, "30\r\n\x1B\n",
       kTitle +
           "分割距離 [10] mm: 30\n端点を検索中です\n分割開始点を検索中です\n"
           "分割開始点が検索出来ませんでした\n分割距離 [30] mm: \n",
       kMark + "50\r\n50\r\n30\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramFolder p;
    if (!c.datBefore.empty()) WriteBytes(p.DatFile(), c.datBefore);
    if (!c.host.empty()) WriteBytes(p.TempFile(), c.host);
    const RunResult r = p.Run(c.input);
    EXPECT_EQ(r.exitStatus, 0);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(ReadBytes(p.DatFile()), c.datAfter);
    if (c.host.empty()) {
      EXPECT_FALSE(platform::IsExistingFile(p.TempFile()));
    } else {
      EXPECT_EQ(ReadBytes(p.TempFile()), c.host);  // byte for byte
    }
  }
}

TEST(DivpointProgram, CtrlCAtThePromptIsCancel) {
  const std::string host = HostFile({"hp1 0 0", "0 0 100 0"});
  const struct {
    const char* name;
    std::string datBefore;  ///< empty: no settings file
    std::string prompt;
    std::string datAfter;
  } cases[] = {
      {"first_start", "", "分割距離 [10] mm: ", kMark + "50\r\n50\r\n10\r\n"},
      {"stored_settings", kMark + "-7\r\n20\r\n2.5\r\n",
       "分割距離 [2.5] mm: ", kMark + "-7\r\n20\r\n2.5\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramFolder p;
    WriteBytes(p.TempFile(), host);
    if (!c.datBefore.empty()) WriteBytes(p.DatFile(), c.datBefore);
    const RunResult r = p.RunInterruptedAtPrompt();
    EXPECT_EQ(r.exitStatus, 0);  // as for Cancel
    EXPECT_EQ(r.out, kTitle + c.prompt + "\n");
    EXPECT_EQ(ReadBytes(p.DatFile()), c.datAfter);
    EXPECT_EQ(ReadBytes(p.TempFile()), host);  // byte for byte
  }
}

}  // namespace
