// The version resource and the icon of each Windows program, read back as
// Windows reads them for a file's Properties (version.dll): the project's
// version from CMake, the product name, the copyright, the file name, the
// program's description, and every image of app/icon/divpoint.ico.
#include <gtest/gtest.h>
#include <windows.h>

#include <array>
#include <charconv>
#include <cstdint>
#include <cwchar>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/TextCodec.h"

namespace {

struct Program {
  const char* file;            ///< where the build wrote it
  const char* fileName;        ///< its name, as OriginalFilename
  const char8_t* description;  ///< FileDescription
};

// Every program given to divpoint_windows_resources() in CMake.
const Program kPrograms[] = {
#include "version_resource_programs.inc"
};

const std::string kVersion = DIVPOINT_VERSION;  // from CMake's project()
const std::u16string kCopyright = u"Copyright (c) 2026 the divpoint authors";
// Japanese, texts in UTF-16: the one translation the resource declares.
constexpr WORD kLanguage = 0x0411;
constexpr WORD kCodePage = 1200;

std::wstring Wide(std::u16string_view text) {
  return std::wstring(text.begin(), text.end());
}
std::wstring Wide(std::string_view utf8) {
  return Wide(platform::DecodeUtf8(utf8));
}

/// "MAJOR.MINOR.PATCH" as the version resource's four numbers (the fourth 0).
std::array<WORD, 4> VersionNumbers(const std::string& text) {
  std::array<WORD, 4> numbers{};
  const char* first = text.data();
  const char* last = first + text.size();
  for (std::size_t k = 0; k < 3; ++k) {
    const auto [end, ec] = std::from_chars(first, last, numbers[k]);
    EXPECT_EQ(ec, std::errc{}) << text;
    first = end;
    if (k < 2) {
      EXPECT_TRUE(first != last && *first == '.') << text;
      if (first != last) ++first;
    }
  }
  EXPECT_EQ(first, last) << text;
  return numbers;
}

/// The file's whole version information block; empty when it has none.
std::vector<BYTE> VersionBlock(const std::wstring& file) {
  DWORD ignored = 0;
  const DWORD size = ::GetFileVersionInfoSizeW(file.c_str(), &ignored);
  std::vector<BYTE> block(size);
  if (size == 0 ||
      !::GetFileVersionInfoW(file.c_str(), 0, size, block.data())) {
    block.clear();
  }
  return block;
}

/// A value of the block (sub-block path as for VerQueryValueW).
template <class T>
const T* Value(const std::vector<BYTE>& block, const std::wstring& path,
               UINT* length = nullptr) {
  void* value = nullptr;
  UINT size = 0;
  if (!::VerQueryValueW(block.data(), path.c_str(), &value, &size)) {
    return nullptr;
  }
  if (length != nullptr) *length = size;
  return static_cast<const T*>(value);
}

std::optional<std::wstring> Text(const std::vector<BYTE>& block,
                                 const wchar_t* name) {
  wchar_t translation[9] = {};
  ::wsprintfW(translation, L"%04x%04x", kLanguage, kCodePage);
  const wchar_t* value = Value<wchar_t>(
      block, std::wstring(L"\\StringFileInfo\\") + translation + L"\\" + name);
  if (value == nullptr) return std::nullopt;
  return std::wstring(value);
}

TEST(VersionResource, EveryProgramCarriesTheProjectsVersion) {
  const std::array<WORD, 4> numbers = VersionNumbers(kVersion);
  const DWORD high = MAKELONG(numbers[1], numbers[0]);
  const DWORD low = MAKELONG(numbers[3], numbers[2]);
  ASSERT_GT(std::size(kPrograms), 0u);
  for (const Program& p : kPrograms) {
    SCOPED_TRACE(p.fileName);
    const std::vector<BYTE> block =
        VersionBlock(Wide(std::string_view(p.file)));
    ASSERT_FALSE(block.empty()) << "no version resource";

    const auto* fixed = Value<VS_FIXEDFILEINFO>(block, L"\\");
    ASSERT_NE(fixed, nullptr);
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(fixed->dwFileVersionMS, high);
    EXPECT_EQ(fixed->dwFileVersionLS, low);
    EXPECT_EQ(fixed->dwProductVersionMS, high);
    EXPECT_EQ(fixed->dwProductVersionLS, low);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));

    UINT length = 0;
    const auto* translation =
        Value<WORD>(block, L"\\VarFileInfo\\Translation", &length);
    ASSERT_NE(translation, nullptr);
    ASSERT_EQ(length, 2 * sizeof(WORD));
    EXPECT_EQ(translation[0], kLanguage);
    EXPECT_EQ(translation[1], kCodePage);

    const std::wstring version = Wide(std::string_view(kVersion));
    const std::wstring fileName = Wide(std::string_view(p.fileName));
    const struct {
      const wchar_t* name;
      std::wstring expected;
    } texts[] = {
        {L"FileVersion", version},
        {L"ProductVersion", version},
        {L"ProductName", L"divpoint"},
        {L"LegalCopyright", Wide(kCopyright)},
        {L"OriginalFilename", fileName},
        {L"InternalName", fileName.substr(0, fileName.rfind(L'.'))},
        {L"FileDescription",
         Wide(std::string_view(reinterpret_cast<const char*>(p.description)))},
    };
    for (const auto& t : texts) {
      SCOPED_TRACE(platform::EncodeUtf8(
          std::u16string(t.name, t.name + std::wcslen(t.name))));
      EXPECT_EQ(Text(block, t.name), t.expected);
    }
  }
}

/// Module loaded as data only, to read its resources.
class ResourceFile {
 public:
  explicit ResourceFile(const std::wstring& file)
      : module_(::LoadLibraryExW(
            file.c_str(), nullptr,
            LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE)) {}
  ~ResourceFile() {
    if (module_ != nullptr) ::FreeLibrary(module_);
  }
  ResourceFile(const ResourceFile&) = delete;
  ResourceFile& operator=(const ResourceFile&) = delete;

  /// The bytes of a resource; empty when there is none.
  std::string Bytes(const wchar_t* type, WORD id) const {
    if (module_ == nullptr) return {};
    HRSRC found = ::FindResourceW(module_, MAKEINTRESOURCEW(id), type);
    if (found == nullptr) return {};
    HGLOBAL loaded = ::LoadResource(module_, found);
    const void* data = loaded != nullptr ? ::LockResource(loaded) : nullptr;
    if (data == nullptr) return {};
    return std::string(static_cast<const char*>(data),
                       ::SizeofResource(module_, found));
  }

 private:
  HMODULE module_;
};

// An .ico file and an icon group resource share a 6-byte header (reserved,
// type 1, image count) and then describe each image in the same first 12
// bytes (size, colours, planes, bits, byte count); the file's entries take
// 16 bytes, the resource's 14.
constexpr std::size_t kIconHeader = 6;
constexpr std::size_t kIconFileEntry = 16;
constexpr std::size_t kIconGroupEntry = 14;
constexpr std::size_t kIconEntryShared = 12;

TEST(VersionResource, EveryProgramCarriesTheIcon) {
  std::string ico;
  ASSERT_TRUE(
      platform::ReadWholeFile(platform::DecodeUtf8(DIVPOINT_ICON), ico));
  ASSERT_GE(ico.size(), kIconHeader);
  const std::size_t images = static_cast<unsigned char>(ico[4]) +
                             256u * static_cast<unsigned char>(ico[5]);
  ASSERT_GT(images, 0u);
  ASSERT_GE(ico.size(), kIconHeader + images * kIconFileEntry);
  for (const Program& p : kPrograms) {
    SCOPED_TRACE(p.fileName);
    const ResourceFile file(Wide(std::string_view(p.file)));
    const std::string group = file.Bytes(RT_GROUP_ICON, 1);
    ASSERT_EQ(group.size(), kIconHeader + images * kIconGroupEntry);
    EXPECT_EQ(group.substr(0, kIconHeader), ico.substr(0, kIconHeader));
    for (std::size_t k = 0; k < images; ++k) {
      SCOPED_TRACE(k);
      EXPECT_EQ(
          group.substr(kIconHeader + k * kIconGroupEntry, kIconEntryShared),
          ico.substr(kIconHeader + k * kIconFileEntry, kIconEntryShared));
    }
  }
}

}  // namespace
