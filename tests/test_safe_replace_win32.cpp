// Replacing files whole on Windows, against the Windows API itself: a hidden
// file stays hidden, a file another program holds for a moment is tried
// again and one it holds throughout is left as it was with nothing beside
// it, two files are replaced together or not at all, and the checks made
// beforehand ask the system (the read-only attribute, names Windows would
// change). The settings writer keeps a hidden file hidden.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <thread>

#include "platform/FileSystem.h"
#include "platform/SafeReplace.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using test_support::ReadBytes;
using test_support::WriteBytes;

class Replacing : public ::testing::Test {
 protected:
  fs::path Path(const wchar_t* leaf) const { return folder_.path() / leaf; }
  std::set<std::wstring> Names() const {
    std::set<std::wstring> names;
    for (const auto& e : fs::directory_iterator(folder_.path())) {
      names.insert(e.path().filename().wstring());
    }
    return names;
  }
  static DWORD Attributes(const fs::path& p) {
    return ::GetFileAttributesW(p.c_str());
  }

  test_support::TempFolder folder_;
};

/// Another program's hold on a file: opened with no sharing at all, as a
/// scanner or a sync client may, for the given time or until released.
class Hold {
 public:
  explicit Hold(const fs::path& p)
      : h_(::CreateFileW(p.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr)) {}
  ~Hold() { Release(); }
  Hold(const Hold&) = delete;
  Hold& operator=(const Hold&) = delete;
  bool Held() const { return h_ != INVALID_HANDLE_VALUE; }
  void Release() {
    if (h_ != INVALID_HANDLE_VALUE) ::CloseHandle(h_);
    h_ = INVALID_HANDLE_VALUE;
  }

 private:
  HANDLE h_;
};

platform::ReplaceOutcome Replace(const fs::path& p, std::string_view bytes) {
  platform::ReplacingFile file(p.u16string());
  if (!file.Open() || !file.Write(bytes))
    return platform::ReplaceOutcome::kFailed;
  return file.Commit();
}

TEST_F(Replacing, AHiddenFileStaysHiddenWithItsNewContent) {
  WriteBytes(Path(L"divchain.dat"), "old");
  ASSERT_TRUE(
      ::SetFileAttributesW(Path(L"divchain.dat").c_str(),
                           FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
  EXPECT_EQ(Replace(Path(L"divchain.dat"), "new"),
            platform::ReplaceOutcome::kReplaced);
  EXPECT_EQ(ReadBytes(Path(L"divchain.dat")), "new");
  const DWORD attributes = Attributes(Path(L"divchain.dat"));
  EXPECT_NE(attributes & FILE_ATTRIBUTE_HIDDEN, 0u);
  EXPECT_NE(attributes & FILE_ATTRIBUTE_SYSTEM, 0u);
  EXPECT_EQ(Names(), std::set<std::wstring>{L"divchain.dat"});
}

TEST_F(Replacing, TheTemporaryFileIsNamedAfterItsTarget) {
  platform::ReplacingFile file(Path(L"点.csv").u16string());
  ASSERT_TRUE(file.Open());
  const fs::path temporary(file.TemporaryName());
  EXPECT_EQ(temporary.filename().wstring().rfind(L"点.csv.", 0), 0u);
  file.Discard();
  EXPECT_TRUE(Names().empty());
}

// A file held for a moment (half a second) is replaced once it is free.
TEST_F(Replacing, AFileHeldForAMomentIsTriedAgain) {
  WriteBytes(Path(L"list.csv"), "old");
  Hold hold(Path(L"list.csv"));
  ASSERT_TRUE(hold.Held());
  std::thread release([&hold] {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    hold.Release();
  });
  const platform::ReplaceOutcome outcome = Replace(Path(L"list.csv"), "new");
  release.join();
  EXPECT_EQ(outcome, platform::ReplaceOutcome::kReplaced);
  EXPECT_EQ(ReadBytes(Path(L"list.csv")), "new");
  EXPECT_EQ(Names(), std::set<std::wstring>{L"list.csv"});
}

// Held throughout: the file stays as it was, and no temporary file (no
// read-only one either) is left beside it.
TEST_F(Replacing, AFileHeldThroughoutIsLeftWithNothingBesideIt) {
  WriteBytes(Path(L"list.csv"), "old");
  ASSERT_TRUE(
      ::SetFileAttributesW(Path(L"list.csv").c_str(), FILE_ATTRIBUTE_HIDDEN));
  {
    Hold hold(Path(L"list.csv"));
    ASSERT_TRUE(hold.Held());
    EXPECT_EQ(Replace(Path(L"list.csv"), "new"),
              platform::ReplaceOutcome::kFailed);
  }
  EXPECT_EQ(ReadBytes(Path(L"list.csv")), "old");
  EXPECT_EQ(Names(), std::set<std::wstring>{L"list.csv"});
}

// The list is put back when the host's file cannot be replaced: exit 1
// keeps meaning both as they were.
TEST_F(Replacing, TheFirstIsPutBackWhenTheLastIsHeld) {
  WriteBytes(Path(L"list.csv"), "old list");
  WriteBytes(Path(L"JWC_TEMP.TXT"), "old host");
  platform::ReplacingFile list(Path(L"list.csv").u16string());
  platform::ReplacingFile host(Path(L"JWC_TEMP.TXT").u16string());
  ASSERT_TRUE(list.Open() && list.Write("new list"));
  ASSERT_TRUE(host.Open() && host.Write("new host"));
  {
    Hold hold(Path(L"JWC_TEMP.TXT"));
    ASSERT_TRUE(hold.Held());
    EXPECT_EQ(platform::ReplaceTogether(&list, host),
              platform::ReplaceOutcome::kFailed);
  }
  EXPECT_EQ(ReadBytes(Path(L"list.csv")), "old list");
  EXPECT_EQ(ReadBytes(Path(L"JWC_TEMP.TXT")), "old host");
  EXPECT_EQ(Names(), (std::set<std::wstring>{L"JWC_TEMP.TXT", L"list.csv"}));
}

// A link's final target is what is replaced, as on Linux; the link stays.
TEST_F(Replacing, ALinksTargetIsReplacedAndTheLinkStays) {
  WriteBytes(Path(L"kept.csv"), "old");
  std::error_code ec;
  fs::create_symlink(Path(L"kept.csv"), Path(L"link.csv"), ec);
  if (ec) GTEST_SKIP() << "no symbolic links here: " << ec.message();
  EXPECT_EQ(Replace(Path(L"link.csv"), "new"),
            platform::ReplaceOutcome::kReplaced);
  EXPECT_EQ(ReadBytes(Path(L"kept.csv")), "new");
  EXPECT_TRUE(fs::is_symlink(Path(L"link.csv")));
  EXPECT_EQ(Names(), (std::set<std::wstring>{L"kept.csv", L"link.csv"}));
}

TEST_F(Replacing, AFileChangedSinceItWasReadIsNotReplaced) {
  WriteBytes(Path(L"JWC_TEMP.TXT"), "read");
  const platform::FileStamp read =
      platform::StampOf(Path(L"JWC_TEMP.TXT").u16string());
  platform::ReplacingFile host(Path(L"JWC_TEMP.TXT").u16string());
  ASSERT_TRUE(host.Open() && host.Write("new host"));
  WriteBytes(Path(L"JWC_TEMP.TXT"), "someone else's");
  host.ExpectTarget(read);
  EXPECT_EQ(host.Commit(), platform::ReplaceOutcome::kTargetChanged);
  EXPECT_EQ(ReadBytes(Path(L"JWC_TEMP.TXT")), "someone else's");
  EXPECT_EQ(Names(), std::set<std::wstring>{L"JWC_TEMP.TXT"});
}

TEST_F(Replacing, ChecksAskTheSystemBeforehand) {
  WriteBytes(Path(L"read only.csv"), "old");
  ASSERT_TRUE(::SetFileAttributesW(Path(L"read only.csv").c_str(),
                                   FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(platform::CheckTarget(Path(L"read only.csv").u16string()),
            platform::TargetState::kNotWritable);
  ::SetFileAttributesW(Path(L"read only.csv").c_str(), FILE_ATTRIBUTE_NORMAL);
  // Windows would drop the blank or the dot: another file than the one
  // named.
  for (const wchar_t* name : {L"list.csv ", L"list.csv.", L"sub. \\x.csv"}) {
    SCOPED_TRACE(fs::path(name).string());
    const std::wstring full = folder_.path().wstring() + L"\\" + name;
    EXPECT_EQ(platform::CheckTarget(std::u16string(full.begin(), full.end())),
              platform::TargetState::kNameChanged);
  }
  EXPECT_EQ(platform::CheckTarget(Path(L"list.csv").u16string()),
            platform::TargetState::kWritable);
}

// The settings writer and divpoint's host file: a hidden or system file is
// written in place and stays so (asking CREATE_ALWAYS for a normal file
// would fail on it).
TEST_F(Replacing, TheWriterKeepsAHiddenFileHidden) {
  WriteBytes(Path(L"divpoint.dat"), "old");
  ASSERT_TRUE(::SetFileAttributesW(Path(L"divpoint.dat").c_str(),
                                   FILE_ATTRIBUTE_HIDDEN));
  ASSERT_TRUE(
      platform::WriteWholeFile(Path(L"divpoint.dat").u16string(), "new"));
  EXPECT_EQ(ReadBytes(Path(L"divpoint.dat")), "new");
  EXPECT_NE(Attributes(Path(L"divpoint.dat")) & FILE_ATTRIBUTE_HIDDEN, 0u);
}

}  // namespace
