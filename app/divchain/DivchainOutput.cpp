// divchain's output commands and point list.
#include "app/divchain/DivchainOutput.h"

#include <string_view>

#include "chain/DivisionWalk.h"
#include "myfunc/MyFunc.h"
#include "platform/TextCodec.h"

namespace divchain {
namespace {

constexpr std::string_view kCsvHeader = "no,x,y,station,angle\r\n";
/// Direction vector of a horizontal text.
constexpr double kHorizontalX = 1.0;
constexpr double kHorizontalY = 0.0;
/// Text keyword number of the plain text command ("ch").
constexpr std::int32_t kPlainText = 0;

/// Appends a field of RealStr or IntStr (ASCII) to the bytes.
void AppendField(std::string& out, std::u16string_view field) {
  for (const char16_t c : field) {
    if (c >= 0x80) {
      out += platform::EncodeUtf8(field);  // never from numbers; kept whole
      return;
    }
  }
  for (const char16_t c : field) out.push_back(static_cast<char>(c));
}

/// The direction in degrees as the point list writes it: 0 <= a < 360 in
/// the text too (an angle a hair below 360 would print as "360").
std::u16string AngleText(double angle) {
  std::u16string text = RealStr(angle);
  if (text == u"360") text = u"0";
  return text;
}

void AppendRow(std::string& out, std::int64_t number,
               const chain::PathStation& p, double station) {
  AppendField(out, IntStr(static_cast<std::int32_t>(number)));
  out.push_back(',');
  AppendField(out, RealStr(p.x));
  out.push_back(',');
  AppendField(out, RealStr(p.y));
  out.push_back(',');
  AppendField(out, RealStr(station));
  out.push_back(',');
  AppendField(out, AngleText(p.angle));
  out += "\r\n";
}

}  // namespace

DivchainOutputResult WriteDivchain(TJGdata& JG, const chain::ChainPath& path,
                                   const chain::DivisionPlan& plan,
                                   const DivchainOptions& options) {
  DivchainOutputResult result;
  chain::SendCurrentAttributes(JG);  // as divpoint's points
  if (options.label != LabelKind::kNone) {
    JG.S_Mjs(JG.CurMjs, JG.CurMjsW, JG.CurMjsH, JG.CurMjsD, JG.CurMjsC, 0);
  }

  const bool withCsv = !options.csvFile.empty();
  if (withCsv) {
    // The mark makes spreadsheet programs read the list as UTF-8.
    result.csv = platform::kUtf8Mark;
    result.csv += kCsvHeader;
  }
  const double halfTick = options.tick / 2;
  chain::StationCursor cursor;
  const std::int64_t n = plan.Size();
  chain::EscapeTest escapeTest;
  for (std::int64_t i = 0; i < n; ++i) {
    const double s = plan.Station(i);
    const chain::PathStation p = path.StationAt(s, cursor);
    JG.S_Ten(p.x, p.y);
    if (options.tick > 0) {
      // Half the tick along the left normal of the direction of travel.
      const double nx = -p.dy * halfTick;
      const double ny = p.dx * halfTick;
      JG.S_Line(p.x - nx, p.y - ny, p.x + nx, p.y + ny);
    }
    if (options.label == LabelKind::kNumber) {
      JG.S_Text(kPlainText, p.x, p.y, kHorizontalX, kHorizontalY,
                IntStr(static_cast<std::int32_t>(i + 1)));
    } else if (options.label == LabelKind::kStation) {
      JG.S_Text(kPlainText, p.x, p.y, kHorizontalX, kHorizontalY,
                RealStrN(3, s));
    }
    if (withCsv) AppendRow(result.csv, i + 1, p, s);
    result.points = i + 1;
    if (escapeTest.StopAfterStep()) {
      result.stopped = true;
      result.csv.clear();
      return result;
    }
  }
  JG.S_Comment(u"全長：" + RealStrN(3, path.Length()) + u"mm");
  JG.S_Comment(u"点数：" + IntStr(static_cast<std::int32_t>(n)) + u"　間隔：" +
               RealStrN(3, plan.Spacing()) + u"mm");
  return result;
}

}  // namespace divchain
