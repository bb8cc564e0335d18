// Support every test program shares: a temporary folder of the test's own,
// whole files as bytes, and guards that hand the platform's test hooks (the
// Escape key state, the user's separators) back however a test ends.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "platform/FileSystem.h"
#include "platform/Keyboard.h"
#include "platform/Regional.h"
#include "platform/TextCodec.h"

namespace test_support {

/// The whole file's bytes; a file that cannot be read fails the test.
inline std::string ReadBytes(const std::u16string& file) {
  std::string bytes;
  if (!platform::ReadWholeFile(file, bytes)) {
    ADD_FAILURE() << "cannot read " << platform::EncodeUtf8(file);
  }
  return bytes;
}
inline std::string ReadBytes(const std::filesystem::path& file) {
  return ReadBytes(file.u16string());
}

/// Writes the bytes as the whole file; a failure fails the test.
inline void WriteBytes(const std::u16string& file, std::string_view bytes) {
  ASSERT_TRUE(platform::WriteWholeFile(file, bytes))
      << "cannot write " << platform::EncodeUtf8(file);
}
inline void WriteBytes(const std::filesystem::path& file,
                       std::string_view bytes) {
  WriteBytes(file.u16string(), bytes);
}

/// A fresh folder below the system's temporary folder, named after the
/// running test, removed with everything in it at the end.
class TempFolder {
 public:
  TempFolder() {
    std::string test = "outside_a_test";
    if (const auto* info =
            ::testing::UnitTest::GetInstance()->current_test_info()) {
      test = std::string(info->test_suite_name()) + "." + info->name();
    }
    // Parameterised tests carry '/' in their names.
    for (char& c : test) {
      if (std::isalnum(static_cast<unsigned char>(c)) == 0 && c != '.') c = '_';
    }
    std::random_device rd;
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    for (;;) {
      path_ = base / ("divpoint-test-" + test + "-" + std::to_string(rd()));
      if (std::filesystem::create_directory(path_)) break;
    }
  }
  ~TempFolder() {
    namespace fs = std::filesystem;
    std::error_code ec;
    // A test may have taken write permission away from the folder or from
    // what it holds (a read-only file cannot be deleted on Windows). Links
    // are left as they are: permissions would reach what they point at.
    std::error_code ignored;
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add,
                    ignored);
    for (fs::recursive_directory_iterator it(path_, ec), end; !ec && it != end;
         it.increment(ec)) {
      if (!it->is_symlink(ignored)) {
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add,
                        ignored);
      }
    }
    fs::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  /// Full name of a file in the folder, in the system's text form.
  std::u16string File(std::u16string_view name) const {
    return (path_ / std::filesystem::path(name)).u16string();
  }
  /// Writes a file in the folder; returns its full name.
  std::u16string Write(std::u16string_view name, std::string_view bytes) const {
    const std::u16string file = File(name);
    WriteBytes(file, bytes);
    return file;
  }

 private:
  std::filesystem::path path_;
};

/// A test with a fresh folder of its own.
class TempFolderTest : public ::testing::Test {
 protected:
  /// Full name of a file in the folder, the name given in UTF-8.
  std::u16string Name(std::string_view leaf) const {
    return folder_.File(platform::DecodeUtf8(leaf));
  }
  /// Full name of the folder itself.
  std::u16string Dir() const { return folder_.path().u16string(); }

  TempFolder folder_;
};

/// Full name of a file of tests/fixtures.
inline std::u16string Fixture(std::string_view name) {
  return platform::DecodeUtf8(std::string(DIVPOINT_FIXTURES "/").append(name));
}

/// Runs a table of cases: what `call` gives for each case against the case's
/// `expected`, under the case's name.
template <typename Cases, typename Call>
void ExpectEach(const Cases& cases, Call call) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(call(c), c.expected);
  }
}

/// Stands for the Escape key while it lives.
class EscPressedOverride {
 public:
  explicit EscPressedOverride(std::function<bool()> state) {
    platform::OverrideEscPressed(std::move(state));
  }
  ~EscPressedOverride() { platform::OverrideEscPressed({}); }
  EscPressedOverride(const EscPressedOverride&) = delete;
  EscPressedOverride& operator=(const EscPressedOverride&) = delete;
};

/// Stands for the user's number separators while it lives.
class NumberSeparatorsOverride {
 public:
  explicit NumberSeparatorsOverride(platform::NumberSeparators separators) {
    platform::OverrideNumberSeparators(std::move(separators));
  }
  ~NumberSeparatorsOverride() {
    platform::OverrideNumberSeparators(std::nullopt);
  }
  NumberSeparatorsOverride(const NumberSeparatorsOverride&) = delete;
  NumberSeparatorsOverride& operator=(const NumberSeparatorsOverride&) = delete;
};

}  // namespace test_support
