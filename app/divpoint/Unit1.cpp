// Unit1: the division dialog's frame. Where the program lies, the settings
// file beside it, and the four event handlers: show, OK, Cancel and close.
#include "app/divpoint/Unit1.h"

#include <string_view>

#include "app/divpoint/DialogTexts.h"
#include "app/window/SettingsFile.h"
#include "chain/DivisionWalk.h"
#include "chain/EndpointTable.h"
#include "jwwgaibu/HostCodes.h"
#include "myfunc/MyFunc.h"
#include "platform/Process.h"

namespace {

/// The settings file is named after the program with this extension.
constexpr std::u16string_view kDatExtension = u".dat";

/// A distance must exceed this many millimetres (strictly) for OK to act.
constexpr double kMinDistance = 1e-8;

/// The distance when the settings file gives none.
constexpr std::u16string_view kDefaultDistance = u"10";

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

}  // namespace

TForm1::TForm1(TForm1Window& window, std::u16string exeFullName)
    : window_(window), exeFullName_(std::move(exeFullName)) {}

TForm1::~TForm1() = default;

void TForm1::OpenDatFile() {
  const DialogSettings settings = ReadDialogSettings(DatFile);
  window_.SetLeft(settings.left);
  window_.SetTop(settings.top);
  window_.SetEdit1Text(settings.lines.empty() ? std::u16string(kDefaultDistance)
                                              : settings.lines[0]);
}

void TForm1::SaveDatFile() {
  const std::u16string distance[] = {window_.Edit1Text()};
  WriteDialogSettings(DatFile, window_.Left(), window_.Top(), distance);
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
