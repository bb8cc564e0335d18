// divchain's output commands and point list.
#include "app/divchain/DivchainOutput.h"

#include <string_view>

#include "myfunc/MyFunc.h"

namespace divchain {
namespace {

/// Rows of a point list collected before its sink takes them.
constexpr std::size_t kListBlock = 1u << 16;
/// Text keyword number of the plain text command ("ch").
constexpr std::int32_t kPlainText = 0;

}  // namespace

// Output starts here: the host's attributes go into JG before any chain is written. The writer
// keeps references to JG, options and lists, so all three must outlive it; only host is copied.
DivchainWriter::DivchainWriter(TJGdata& JG, const DivchainOptions& options,
                               const ListOutputs& lists,
                               const HostFileSink& host)
    : JG_(JG), options_(options), lists_(lists), host_(host) {
  chain::SendCurrentAttributes(JG);  // as divpoint's points
  if (options.label != LabelKind::kNone) {
    JG.S_Mjs(JG.CurMjs, JG.CurMjsW, JG.CurMjsH, JG.CurMjsD, JG.CurMjsC, 0);
  }
  rows_.reserve(lists_.size());
  // rows_[j] belongs to lists_[j] from here on. Each buffer opens with its format's mark and
  // header, so a list without a single point still gets them from Finish().
  for (const ListOutput& list : lists_) {
    rows_.emplace_back(list.format->mark);
    rows_.back() += list.format->header;
  }
}

bool DivchainWriter::WriteChain(const chain::ChainPath& path,
                                const chain::DivisionPlan& plan,
                                std::int32_t chainNumber) {
  const DivchainOptions& options = options_;
  const double startStation = options.division.startStation;
  StationMarks& marks = marks_;
  chain::StationCursor cursor;
  const std::int64_t n = plan.Size();
  for (std::int64_t i = 0; i < n; ++i) {
    const double distance = plan.Station(i);
    // The path is asked by distance, labels and rows take s: with a start station of 1000, the
    // point 250 mm along is found at 250 and given as 1250.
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
    // The row points at this pass's p, so AppendRows must format it before the pass ends. Offset
    // points reuse the row with only xy and offset changed: with two offsets, point 4 gives three
    // rows numbered 4 and raises result_.points by 3.
    ListRow row{i + 1, {p.x, p.y}, &p, s, 0.0, chainNumber};
    AppendRows(row);
    ++result_.points;
    for (std::size_t k = 0; k < marks.offsets.size(); ++k) {
      const chain::PlanePoint q = marks.offsets[k];
      JG_.S_Ten(q.x, q.y);
      row.xy = q;
      row.offset = options.offsets[k];
      AppendRows(row);
      ++result_.points;
    }
    if (!HandOverRows(kListBlock)) return false;
    // Tested after a whole point, so the buffer can pass host_.lines by one point's commands. What
    // is left below the limit stays in JG for the caller.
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

void DivchainWriter::AppendRows(const ListRow& row) {
  for (std::size_t j = 0; j < lists_.size(); ++j) {
    lists_[j].format->appendRow(rows_[j], row);
  }
}

// On a refusal the lists before j have already handed over their rows, and those after it are not
// tried.
bool DivchainWriter::HandOverRows(std::size_t atLeast) {
  for (std::size_t j = 0; j < lists_.size(); ++j) {
    if (rows_[j].size() < atLeast) continue;
    if (!lists_[j].sink(rows_[j])) {
      result_.listFailed = true;
      result_.failedList = j;
      return false;
    }
    // Without this the next block would send the same rows again.
    rows_[j].clear();
  }
  return true;
}

// No size is below 0, so every sink is called, even for a buffer just emptied.
bool DivchainWriter::Finish() { return HandOverRows(0); }

namespace {

/// The comments that close the output: of the chain from indicated point 1
/// its length, the points and the spacing; of a selection the chains, their
/// length and the points.
void WriteTotals(TJGdata& JG, chain::ChainScope scope, std::int32_t chains,
                 double length, std::int64_t points, double spacing) {
  const std::u16string pointCount =
      u"点数：" + IntStr(static_cast<std::int32_t>(points));
  // Only a single chain has one spacing to report; in a selection each chain has its own plan.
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
                                   const ListOutputs& lists,
                                   const HostFileSink& host) {
  DivchainWriter writer(JG, options, lists, host);
  // Each chain of a selection is built in the memory of the one before.
  chain::ChainPath scratch(chain::PlanePoint{});
  chain::CompensatedSum total;
  double spacing = 0.0;
  std::int32_t number = 0;
  for (std::size_t k = 0; k < found.Count(); ++k) {
    // path may lie in scratch, so it holds only until the next PathOf call.
    const chain::ChainPath& path = found.PathOf(k, scratch);
    // Counted before the skip, so numbers keep the chain's place in found: if the second of three
    // cannot be divided, rows carry 1 and 3, and the closing comment says 3 chains with the length
    // of two.
    ++number;
    if (!found.Divisible(k)) continue;
    total.Add(path.Length());
    const chain::DivisionPlan plan(path.Length(), found.Closed(k),
                                   options.division);
    spacing = plan.Spacing();
    if (!writer.WriteChain(path, plan, number)) return writer.Result();
  }
  // The lists are completed before the totals, so a refused last block leaves the comments out
  // too.
  if (!writer.Finish()) return writer.Result();
  WriteTotals(JG, found.scope, number, total.Value(), writer.Result().points,
              spacing);
  return writer.Result();
}

DivchainOutputResult WriteDivchain(TJGdata& JG, const chain::ChainPath& path,
                                   const chain::DivisionPlan& plan,
                                   const DivchainOptions& options,
                                   const ListOutputs& lists,
                                   const HostFileSink& host) {
  DivchainWriter writer(JG, options, lists, host);
  // A chain that ended early skips Finish(), so rows still buffered are dropped.
  if (!writer.WriteChain(path, plan, 1) || !writer.Finish()) {
    return writer.Result();
  }
  WriteTotals(JG, chain::ChainScope::kOne, 1, path.Length(),
              writer.Result().points, plan.Spacing());
  return writer.Result();
}

}  // namespace divchain
