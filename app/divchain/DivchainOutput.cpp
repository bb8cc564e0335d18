// divchain's output commands and point list.
#include "app/divchain/DivchainOutput.h"

#include <string_view>

#include "app/divchain/LabelText.h"
#include "myfunc/MyFunc.h"
#include "platform/TextCodec.h"

namespace divchain {
namespace {

constexpr std::string_view kCsvHeader = "no,x,y,station,angle,offset,chain\r\n";
/// Rows collected before the sink takes them.
constexpr std::size_t kCsvBlock = 1u << 16;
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

/// The label of point `number` (from 1) at station s (S + distance).
std::u16string LabelOf(const DivchainOptions& options, std::int64_t number,
                       double s) {
  switch (options.label) {
    case LabelKind::kNone:
      break;
    case LabelKind::kNumber:
      return IntStr(static_cast<std::int32_t>(number));
    case LabelKind::kStation:
      return StationText(s, options.decimals.value_or(kStationDecimals));
    case LabelKind::kChainage:
      return ChainageText(s, options.pitch,
                          options.decimals.value_or(kChainageDecimals));
  }
  return {};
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
  const double halfTick = options.tick / 2;
  const double startStation = options.division.startStation;
  const bool across = options.labelDirection == LabelDirection::kAcross;
  chain::StationCursor cursor;
  const std::int64_t n = plan.Size();
  for (std::int64_t i = 0; i < n; ++i) {
    const double distance = plan.Station(i);
    const double s = startStation + distance;
    const chain::PathStation p = path.StationAt(distance, cursor);
    JG_.S_Ten(p.x, p.y);
    // Half the tick along the left normal of the direction of travel; its
    // left end is where a label across the chain starts.
    const double nx = -p.dy * halfTick;
    const double ny = p.dx * halfTick;
    const chain::PlanePoint left{p.x + nx, p.y + ny};
    if (options.tick > 0) JG_.S_Line(p.x - nx, p.y - ny, left.x, left.y);
    if (options.label != LabelKind::kNone) {
      // Across: from the tick's left end (the point without ticks) along the
      // left normal, reading away from the chain.
      if (across) {
        JG_.S_Text(kPlainText, left.x, left.y, -p.dy + 0.0, p.dx + 0.0,
                   LabelOf(options, i + 1, s));  // + 0.0: never "-0"
      } else {
        JG_.S_Text(kPlainText, p.x, p.y, kHorizontalX, kHorizontalY,
                   LabelOf(options, i + 1, s));
      }
    }
    if (withCsv) AppendRow(rows_, i + 1, {p.x, p.y}, p, s, 0.0, chainNumber);
    ++result_.points;
    for (const double w : options.offsets) {
      const chain::PlanePoint q = chain::OffsetPoint(p, w);
      JG_.S_Ten(q.x, q.y);
      if (withCsv) AppendRow(rows_, i + 1, q, p, s, w, chainNumber);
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

DivchainOutputResult WriteDivchain(TJGdata& JG, const chain::ChainPath& path,
                                   const chain::DivisionPlan& plan,
                                   const DivchainOptions& options,
                                   const CsvSink& csv,
                                   const HostFileSink& host) {
  DivchainWriter writer(JG, options, csv, host);
  if (!writer.WriteChain(path, plan, 1) || !writer.Finish()) {
    return writer.Result();
  }
  JG.S_Comment(u"全長：" + RealStrN(3, path.Length()) + u"mm");
  JG.S_Comment(u"点数：" +
               IntStr(static_cast<std::int32_t>(writer.Result().points)) +
               u"　間隔：" + RealStrN(3, plan.Spacing()) + u"mm");
  return writer.Result();
}

DivchainOutputResult WriteDivchainSet(TJGdata& JG, const TJGdata& tables,
                                      const chain::ChainSet& set,
                                      const DivchainOptions& options,
                                      const CsvSink& csv,
                                      const HostFileSink& host) {
  DivchainWriter writer(JG, options, csv, host);
  // Each chain is built in the memory of the one before.
  chain::ChainPath path(chain::PlanePoint{});
  chain::CompensatedSum total;
  std::int32_t number = 0;
  for (const chain::SetChain& c : set.chains) {
    chain::PathOf(tables, set, c, path);
    ++number;
    if (!chain::IsDivisible(c, path.Length())) continue;
    total.Add(path.Length());
    const chain::DivisionPlan plan(path.Length(), c.closed, options.division);
    if (!writer.WriteChain(path, plan, number)) return writer.Result();
  }
  if (!writer.Finish()) return writer.Result();
  JG.S_Comment(u"連続線：" + IntStr(number) + u"本　全長：" +
               RealStrN(3, total.Value()) + u"mm");
  JG.S_Comment(u"点数：" +
               IntStr(static_cast<std::int32_t>(writer.Result().points)));
  return writer.Result();
}

}  // namespace divchain
