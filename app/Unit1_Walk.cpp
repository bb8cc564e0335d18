// Unit1: the division walk and the output sequence of a successful close.
#include <algorithm>
#include <cmath>
#include <vector>

#include "app/DivisionWalk.h"
#include "app/EndpointIndex.h"
#include "app/Unit1.h"
#include "jwwgaibu/HostCodes.h"
#include "myfunc/MyFunc.h"
#include "platform/Keyboard.h"

namespace unit1 {

DivisionWalkResult DivisionWalk(TJGdata& JG, std::vector<TPntField>& pnt,
                                std::int32_t pn, std::int32_t ip, double d) {
  DivisionWalkResult result;
  const std::int32_t n =
      std::min<std::int32_t>(pn, static_cast<std::int32_t>(pnt.size()));
  if (ip < 0 || ip >= n || !(d > 0.0)) return result;

  EndpointIndex index(pnt, n);
  double total = 0.0;
  double run = 0.0;
  std::int64_t points = 0;
  std::int64_t segments = 0;
  std::int32_t j = ip;
  double curX = pnt[j].x;
  double curY = pnt[j].y;

  for (;;) {
    // The other end of the segment stands beside entry j.
    const TPntField& entry = pnt[j];
    const std::int32_t e = entry.t2 == 0 ? j + 1 : j - 1;
    if (e < 0 || e >= n) break;
    const double otherX = pnt[e].x;
    const double otherY = pnt[e].y;

    const bool isArc = entry.t1 == 1;
    double len = 0.0;
    double dir = 0.0;
    double sweep = 0.0;
    TJwwEntArc arc;
    if (!isArc) {
      len = PointDist(curX, curY, otherX, otherY);
    } else if (entry.n >= 0 && entry.n < JG.EntArcN) {
      arc = JG.EntArc[entry.n];
      len = ArcLength(arc.cr, arc.he, arc.sa, arc.ea, arc.ka);
      sweep = arc.ea - arc.sa;
      if (sweep < 0) sweep = sweep + 360;
      // Entered at its end point: walked clockwise back to its start.
      if (entry.t2 == 1) sweep = -sweep;
    }
    // A segment of immeasurable length (coordinates of huge magnitude) would
    // place points without end; it is passed over like one of zero length.
    if (!std::isfinite(len)) len = 0.0;

    double px = curX;
    double py = curY;
    double carried = run;
    run = run + len;
    total = total + len;
    // A line's direction, only where it takes a point (most segments of a
    // long chain take none at a larger distance).
    double cosDir = 0.0;
    double sinDir = 0.0;
    if (!isArc && run >= d) {
      dir = PointAngle(otherX - curX, otherY - curY);
      cosDir = std::cos(dir);
      sinDir = std::sin(dir);
    }
    while (run >= d) {
      // Where d no longer changes run (run huge against d), every further
      // point would be the same point: this segment takes no more.
      if (run - d == run) break;
      const double s = d - carried;
      if (!isArc) {
        px = px + s * cosDir;
        py = py + s * sinDir;
      } else {
        double x = 0.0;
        double y = 0.0;
        ArcPoint(px, py, sweep, s, arc.cx, arc.cy, arc.cr, arc.he, arc.sa,
                 arc.ea, arc.ka, x, y);
        px = x;
        py = y;
      }
      JG.S_Ten(px, py);
      run = run - d;
      carried = 0.0;
      if (++points % kEscapeTestInterval == 0 && EscPressed()) {
        result.total = total;
        result.stopped = true;
        return result;
      }
    }

    pnt[j].fl = false;
    pnt[e].fl = false;
    curX = otherX;
    curY = otherY;
    if (++segments % kEscapeTestInterval == 0 && EscPressed()) {
      result.total = total;
      result.stopped = true;
      return result;
    }

    // The free end with the lowest index at the joint; none ends the chain.
    j = index.FindFree(curX, curY);
    if (j < 0) break;
  }
  result.total = total;
  return result;
}

}  // namespace unit1

void TForm1::WriteDivision() {
  // Ctrl-C in a terminal stands for Escape while the output runs.
  platform::EscapeWatch escapeWatch;
  const std::u16string tempFile = AppPath + std::u16string(jwwgaibu::kTempFileName);
  const double d = ValReal(window_.Edit1Text());

  // The points go out in the host's current attributes.
  JG->S_LGrp(JG->CurLGrp);
  JG->S_Lay(JG->CurLay);
  JG->S_Col(JG->CurCol, 0);
  JG->S_PCol(JG->CurCol, 0);  // the point colour is the current line colour
  JG->S_Ltp(JG->CurLtp, 0);
  JG->S_Wid(JG->CurWid);

  window_.SetLabel3Caption(u"連続線検索＆作図中です[ESC:中断]");
  const unit1::DivisionWalkResult walk =
      unit1::DivisionWalk(*JG, pnt, pn, ip, d);
  // The endpoint table has served; its memory goes back before the output
  // of a long chain is encoded beside the buffer (FormClose empties it in
  // any case).
  std::vector<TPntField>().swap(pnt);
  if (walk.stopped) {
    // An abandoned output hands the host nothing: the file says "hq" only.
    JG->StopJwwGaibu();
    JG->SaveTempFile(tempFile);
    return;
  }
  JG->S_Comment(u"全長：" + RealStrN(3, walk.total) + u"mm");
  JG->SaveTempFile(tempFile);
}
