// divchain's output commands and point list.
#include "app/divchain/DivchainOutput.h"

#include <string_view>

#include "myfunc/MyFunc.h"
#include "platform/TextCodec.h"

namespace divchain {
namespace {

constexpr std::string_view kCsvHeader = "no,x,y,station,angle,offset,chain\r\n";
/// Rows collected before the sink takes them.
constexpr std::size_t kCsvBlock = 1u << 16;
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

/// A row of the point list: the point (x, y), and of its point on the chain
/// the number, station and direction; offset 0 for a point on the chain; the
/// chain's number.
void AppendRow(std::string& out, std::int64_t number, chain::PlanePoint xy,
               const chain::PathStation& p, double station, double offset,
               std::int32_t chainNumber) {
  AppendField(out, IntStr(static_cast<std::int32_t>(number)));
  out.push_back(',');
  AppendField(out, RealStr(xy.x));
  out.push_back(',');
  AppendField(out, RealStr(xy.y));
  out.push_back(',');
  AppendField(out, RealStr(station));
  out.push_back(',');
  AppendField(out, AngleText(p.angle));
  out.push_back(',');
  AppendField(out, RealStr(offset));
  out.push_back(',');
  AppendField(out, IntStr(chainNumber));
  out += "\r\n";
}

}  // namespace

DivchainWriter::DivchainWriter(TJGdata& JG, const DivchainOptions& options,
                               const CsvSink& csv, const HostFileSink& host)
    : JG_(JG), options_(options), csv_(csv), host_(host) {
  chain::SendCurrentAttributes(JG);  // as divpoint's points
  if (options.label != LabelKind::kNone) {
    JG.S_Mjs(JG.CurMjs, JG.CurMjsW, JG.CurMjsH, JG.CurMjsD, JG.CurMjsC, 0);
  }
  if (csv_) {
    // The mark makes spreadsheet programs read the list as UTF-8.
    rows_ = platform::kUtf8Mark;
    rows_ += kCsvHeader;
  }
}

bool DivchainWriter::WriteChain(const chain::ChainPath& path,
                                const chain::DivisionPlan& plan,
                                std::int32_t chainNumber) {
  const bool withCsv = static_cast<bool>(csv_);
  const DivchainOptions& options = options_;
  const double startStation = options.division.startStation;
  StationMarks& marks = marks_;
  chain::StationCursor cursor;
  const std::int64_t n = plan.Size();
  for (std::int64_t i = 0; i < n; ++i) {
    const double distance = plan.Station(i);
    const double s = startStation + distance;
    const chain::PathStation p = path.StationAt(distance, cursor);
    PlaceStation(p, options, i + 1, s, marks);
    JG_.S_Ten(p.x, p.y);
    if (marks.tick) {
      JG_.S_Line(marks.tick->from.x, marks.tick->from.y, marks.tick->to.x,
                 marks.tick->to.y);
    }
    if (marks.label) {
      const StationLabel& label = *marks.label;
      JG_.S_Text(kPlainText, label.at.x, label.at.y, label.dx, label.dy,
                 label.text);
    }
    if (withCsv) AppendRow(rows_, i + 1, {p.x, p.y}, p, s, 0.0, chainNumber);
    ++result_.points;
    for (std::size_t k = 0; k < marks.offsets.size(); ++k) {
      const chain::PlanePoint q = marks.offsets[k];
      JG_.S_Ten(q.x, q.y);
      if (withCsv) {
        AppendRow(rows_, i + 1, q, p, s, options.offsets[k], chainNumber);
      }
      ++result_.points;
    }
    if (withCsv && rows_.size() >= kCsvBlock) {
      if (!csv_(rows_)) {
        result_.csvFailed = true;
        return false;
      }
      rows_.clear();
    }
    if (host_.sink && JG_.t_MemN >= host_.lines &&
        !JG_.FlushTempFile(host_.sink)) {
      result_.hostFailed = true;
      return false;
    }
    if (escapeTest_.StopAfterStep()) {
      result_.stopped = true;
      return false;
    }
  }
  return true;
}

bool DivchainWriter::Finish() {
  if (csv_ && !csv_(rows_)) {
    result_.csvFailed = true;
    return false;
  }
  rows_.clear();
  return true;
}

namespace {

/// The comments that close the output: of the chain from indicated point 1
/// its length, the points and the spacing; of a selection the chains, their
/// length and the points.
void WriteTotals(TJGdata& JG, chain::ChainScope scope, std::int32_t chains,
                 double length, std::int64_t points, double spacing) {
  const std::u16string pointCount =
      u"点数：" + IntStr(static_cast<std::int32_t>(points));
  if (scope == chain::ChainScope::kOne) {
    JG.S_Comment(u"全長：" + RealStrN(3, length) + u"mm");
    JG.S_Comment(pointCount + u"　間隔：" + RealStrN(3, spacing) + u"mm");
    return;
  }
  JG.S_Comment(u"連続線：" + IntStr(chains) + u"本　全長：" +
               RealStrN(3, length) + u"mm");
  JG.S_Comment(pointCount);
}

}  // namespace

DivchainOutputResult WriteDivchain(TJGdata& JG, const FoundChain& found,
                                   const DivchainOptions& options,
                                   const CsvSink& csv,
                                   const HostFileSink& host) {
  DivchainWriter writer(JG, options, csv, host);
  // Each chain of a selection is built in the memory of the one before.
  chain::ChainPath scratch(chain::PlanePoint{});
  chain::CompensatedSum total;
  double spacing = 0.0;
  std::int32_t number = 0;
  for (std::size_t k = 0; k < found.Count(); ++k) {
    const chain::ChainPath& path = found.PathOf(k, scratch);
    ++number;
    if (!found.Divisible(k)) continue;
    total.Add(path.Length());
    const chain::DivisionPlan plan(path.Length(), found.Closed(k),
                                   options.division);
    spacing = plan.Spacing();
    if (!writer.WriteChain(path, plan, number)) return writer.Result();
  }
  if (!writer.Finish()) return writer.Result();
  WriteTotals(JG, found.scope, number, total.Value(), writer.Result().points,
              spacing);
  return writer.Result();
}

DivchainOutputResult WriteDivchain(TJGdata& JG, const chain::ChainPath& path,
                                   const chain::DivisionPlan& plan,
                                   const DivchainOptions& options,
                                   const CsvSink& csv,
                                   const HostFileSink& host) {
  DivchainWriter writer(JG, options, csv, host);
  if (!writer.WriteChain(path, plan, 1) || !writer.Finish()) {
    return writer.Result();
  }
  WriteTotals(JG, chain::ChainScope::kOne, 1, path.Length(),
              writer.Result().points, plan.Spacing());
  return writer.Result();
}

}  // namespace divchain
