// Unit1: the output sequence of a successful close. The points go out in
// the host's current attributes, then the total length, and the buffer is
// written to JWC_TEMP.TXT once.
#include <vector>

#include "app/divpoint/DialogTexts.h"
#include "app/divpoint/Unit1.h"
#include "chain/DivisionWalk.h"
#include "jwwgaibu/HostCodes.h"
#include "myfunc/MyFunc.h"
#include "platform/Keyboard.h"

void TForm1::WriteDivision() {
  // Ctrl-C in a terminal stands for Escape while the output runs.
  platform::EscapeWatch escapeWatch;
  const std::u16string tempFile =
      AppPath + std::u16string(jwwgaibu::kTempFileName);
  const double d = ValReal(window_.Edit1Text());

  // The host's tables that the walk never reads go back before the points of
  // a long chain are written beside the endpoint table.
  chain::ReleaseUnwalkedTables(*JG);
  chain::SendCurrentAttributes(*JG);

  window_.SetLabel3Caption(std::u16string(dialog_texts::kDividing));
  const chain::DivisionWalkResult walk =
      chain::DivisionWalk(*JG, pnt, pn, ip, d, &arcLengths_);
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
