// Unit1: the division dialog's frame. Where the program lies, the settings
// file beside it, and the four event handlers: show, OK, Cancel and close.
#include "app/divpoint/Unit1.h"

#include <string_view>

#include "app/divpoint/DialogTexts.h"
#include "chain/DivisionWalk.h"
#include "chain/EndpointTable.h"
#include "jwwgaibu/HostCodes.h"
#include "myfunc/MyFunc.h"
#include "platform/FileSystem.h"
#include "platform/Process.h"
#include "platform/TextCodec.h"

namespace {

/// The settings file is named after the program with this extension.
constexpr std::u16string_view kDatExtension = u".dat";

/// A distance must exceed this many millimetres (strictly) for OK to act.
constexpr double kMinDistance = 1e-8;

// The dialog's first place and distance when the settings file gives none.
constexpr std::int32_t kDefaultLeft = 50;
constexpr std::int32_t kDefaultTop = 50;
constexpr std::u16string_view kDefaultDistance = u"10";

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

/// Position just after the last path delimiter of name, 0 when it has none.
std::size_t NameStart(std::u16string_view name) {
  const std::size_t delimiter = name.rfind(platform::PathDelimiter());
  return delimiter == std::u16string_view::npos ? 0 : delimiter + 1;
}

/// The folder of a full name, with its trailing delimiter.
std::u16string FolderOf(std::u16string_view fullName) {
  return std::u16string(fullName.substr(0, NameStart(fullName)));
}

/// The full name with its extension replaced (or ext appended when the name
/// has none). Only a dot in the last component starts an extension, so a
/// folder "a.b/prog" gives "a.b/prog.dat".
std::u16string ChangeExtension(std::u16string_view fullName,
                               std::u16string_view ext) {
  const std::size_t start = NameStart(fullName);
  const std::size_t dot = fullName.rfind(u'.');
  const std::size_t stem =
      (dot == std::u16string_view::npos || dot < start) ? fullName.size() : dot;
  std::u16string result(fullName.substr(0, stem));
  result += ext;
  return result;
}

/// The lines of a text cut at CR LF, a lone CR and a lone LF; a last line
/// without a line break counts, an empty text has no lines.
std::vector<std::u16string> SplitLines(std::u16string_view text) {
  std::vector<std::u16string> lines;
  std::size_t begin = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const char16_t c = text[i];
    if (c == u'\r' || c == u'\n') {
      lines.emplace_back(text.substr(begin, i - begin));
      i += (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ? 2 : 1;
      begin = i;
    } else {
      ++i;
    }
  }
  if (begin < text.size()) lines.emplace_back(text.substr(begin));
  return lines;
}

}  // namespace

TForm1::TForm1(TForm1Window& window, std::u16string exeFullName)
    : window_(window), exeFullName_(std::move(exeFullName)) {}

TForm1::~TForm1() = default;

void TForm1::OpenDatFile() {
  window_.SetLeft(kDefaultLeft);
  window_.SetTop(kDefaultTop);
  window_.SetEdit1Text(std::u16string(kDefaultDistance));
  if (!platform::IsExistingFile(DatFile)) return;
  std::string bytes;
  if (!platform::ReadWholeFile(DatFile, bytes)) return;
  platform::TextEncoding encoding{};
  const std::vector<std::u16string> lines =
      SplitLines(platform::DecodeText(bytes, encoding));
  if (lines.size() > 0) window_.SetLeft(ValInt(lines[0]));
  if (lines.size() > 1) window_.SetTop(ValInt(lines[1]));
  if (lines.size() > 2) window_.SetEdit1Text(lines[2]);
}

void TForm1::SaveDatFile() {
  std::u16string text;
  for (const std::u16string& line :
       {IntStr(window_.Left()), IntStr(window_.Top()), window_.Edit1Text()}) {
    text += line;
    text += u"\r\n";
  }
  std::string bytes(kUtf8Mark);
  bytes += platform::EncodeUtf8(text);
  if (!platform::WriteWholeFile(DatFile, bytes)) {
    // A half-written settings file would place the dialog anywhere next
    // time; without one the next start takes the defaults.
    if (platform::IsExistingFile(DatFile)) platform::DeleteFileAt(DatFile);
  }
}

void TForm1::FormShow() {
  AppPath = FolderOf(exeFullName_);
  DatFile = ChangeExtension(exeFullName_, kDatExtension);
  OpenDatFile();
  window_.SetLabel3Caption(u"");
  ip = -1;
  pn = 0;
  pnt.clear();
  OKflag = false;
  JG = std::make_unique<TJGdata>();
  // A missing or unreadable file leaves the tables empty; OK then reports
  // that no end point was found.
  JG->OpenTempFile(AppPath + std::u16string(jwwgaibu::kTempFileName));
  arcsRead_ = JG->EntArcN;
  JG->S_Init();
}

void TForm1::Button1Click() {
  if (!JG || closed_) return;
  const double d = ValReal(window_.Edit1Text());
  if (!(d > kMinDistance)) return;
  window_.SetLabel3Caption(std::u16string(dialog_texts::kSearchingEnds));
  MakePntTable();
  if (pn == 0) {
    window_.SetLabel3Caption(std::u16string(dialog_texts::kNoEnds));
    return;
  }
  window_.SetLabel3Caption(std::u16string(dialog_texts::kSearchingStart));
  ip = FindStartPnt();
  if (ip == -1) {
    window_.SetLabel3Caption(std::u16string(dialog_texts::kNoStart));
    return;
  }
  // A distance that would write more points than the host can load is
  // refused here, while the dialog is open and the host's file untouched.
  if (chain::ExceedsPointLimit(*JG, pnt, pn, ip, d, arcLengths_)) {
    window_.SetLabel3Caption(std::u16string(dialog_texts::kTooManyPoints));
    return;
  }
  OKflag = true;
  Close();
}

void TForm1::Button2Click() {
  OKflag = false;
  Close();
}

void TForm1::FormClose() {
  if (OKflag && JG) WriteDivision();
  JG.reset();
  pnt.clear();
  pn = 0;
  chain::ArcLengths().swap(arcLengths_);
  SaveDatFile();
}

void TForm1::MakePntTable() {
  // Appends past the count overwrite: an append resets its entry.
  JG->EntArcN = arcsRead_;
  chain::MakeEndpointTable(*JG, pnt, pn);
}

std::int32_t TForm1::FindStartPnt() {
  // Every entry is free at this time; the lowest index wins: lines before
  // arcs, a segment's first end before its second, earlier segments first.
  const chain::PlanePoint start = chain::IndicatedPoint1(*JG);
  return chain::FindFirstMatch(pnt, pn, start.x, start.y);
}

void TForm1::Close() {
  if (closed_) return;
  closed_ = true;
  FormClose();
  window_.Closed();
}
