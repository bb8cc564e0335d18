// TJGdata: defaults of the host's settings and tables, and the object's
// lifetime.
#include <vector>

#include "jwwgaibu/JwwGaibu.h"

namespace {

/// The font the host assumes when the interchange file names none.
constexpr char16_t kDefaultFont[] = u"<ＭＳ ゴシック>";

// Fixed table lengths: indicated points by number 1..99 (entry 0 unused),
// sixteen layer groups, sixteen layers in each group.
constexpr std::size_t kIPointsLength = 100;
constexpr std::size_t kLGrpLength = 16;
constexpr std::size_t kLayLength = 256;

/// Size and colour of every text kind before the host sends "hcw" and the rest.
constexpr TJwwMojisyu kDefaultMojisyu{3.0, 3.0, 0.0, 2};

/// The dimension line a dimension takes when the file gave it none: (0, 0) to
/// (1, 0) in colour 1, line type 1.
TJwwEntLine DefaultSunLine() {
  TJwwEntLine l;
  l.att.Col = 1;
  l.att.Ltp = 1;
  l.x2 = 1.0;
  return l;
}

/// Empties a table and gives its memory back.
template <typename T>
void Release(std::vector<T>& v) {
  std::vector<T>().swap(v);
}

}  // namespace

TJGdata::TJGdata() {
  // The member initializers leave no field undefined and RGB all zero;
  // DataInit then sets every default.
  DataInit();
}

TJGdata::~TJGdata() { DataFree(); }

void TJGdata::DataInit() {
  // Working attribute state.
  w_FlgLGrp = w_FlgLay = w_FlgCol = w_FlgLtp = w_FlgWid = true;
  w_FlgMjs = w_FlgMbs = w_FlgFont = w_FlgPCol = w_FlgSCol = true;
  w_IPNo = 0;
  w_LGrp = 0;
  w_Lay = 0;
  w_Col = 1;
  w_Ltp = 1;
  w_Wid = 0;
  w_Mjs = 1;
  w_MjsW = 2.0;
  w_MjsH = 2.0;
  w_MjsD = 0.0;
  w_MjsC = 1;
  w_Mbs = 0;
  w_Font = kDefaultFont;
  w_Attr = 0;
  w_CrvNo = 0;
  w_CrvFl = false;
  w_DimFl = false;
  w_PtCol = 1;
  w_SlCol = 0;

  // Host settings; RGB keeps what it holds.
  MojiCode = false;
  Jikukaku = 0.0;
  ZumenFile.clear();
  LGrpScale.fill(1.0);
  ZumenXsize = 1189.0;
  ZumenYsize = 841.0;
  Mojisyu[0] = TJwwMojisyu{};
  for (std::size_t k = 1; k < Mojisyu.size(); ++k) Mojisyu[k] = kDefaultMojisyu;
  Zusun = false;
  AreaX1 = AreaY1 = AreaX2 = AreaY2 = 0.0;
  CurLGrp = 0;
  CurLay = 0;
  CurCol = 1;
  CurLtp = 1;
  CurWid = 0;
  CurMjs = 1;
  CurMjsW = 2.0;
  CurMjsH = 2.0;
  CurMjsD = 0.0;
  CurMjsC = 1;
  CurFont.clear();
  IPoints.assign(kIPointsLength, TJwwIndPoint{});
  IPointN = 0;
  WidF = false;
  LGrpStat.assign(kLGrpLength, 0);
  LGrpName.assign(kLGrpLength, std::u16string{});
  LayStat.assign(kLayLength, 0);
  LayName.assign(kLayLength, std::u16string{});

  // Entity tables.
  EntN = 0;
  EntNo.clear();
  EntLineN = 0;
  EntLine.clear();
  EntSunLine = DefaultSunLine();
  EntCircN = 0;
  EntCirc.clear();
  EntArcN = 0;
  EntArc.clear();
  EntTextN = 0;
  EntText.clear();
  EntPntN = 0;
  EntPnt.clear();
  EntMarkN = 0;
  EntMark.clear();
  EntDimN = 0;
  EntDim.clear();
  EntBlkN = 0;
  EntBlk.clear();
  EntSld2N = 0;
  EntSld2.clear();
  EntSld3N = 0;
  EntSld3.clear();
  EntSld4N = 0;
  EntSld4.clear();
  EntSldCN = 0;
  EntSldC.clear();
  EntSldEN = 0;
  EntSldE.clear();
  EntSldON = 0;
  EntSldO.clear();
  EntSldGN = 0;
  EntSldG.clear();

  // Output state.
  t_MemN = 0;
  t_Mem.clear();
  t_PLineN = 0;
  t_PLine.clear();
  aCol = 0;
  aSCol = 0;
  dimTextLines_.clear();
  fields_.clear();
}

void TJGdata::DataFree() {
  // The counts stay as they are: afterwards the object is only destroyed or
  // set up again by DataInit.
  Release(LGrpStat);
  Release(LGrpName);
  Release(LayStat);
  Release(LayName);
  Release(IPoints);
  Release(EntNo);
  Release(EntLine);
  Release(EntCirc);
  Release(EntArc);
  Release(EntText);
  Release(EntPnt);
  Release(EntMark);
  Release(EntDim);
  Release(EntBlk);
  Release(EntSld2);
  Release(EntSld3);
  Release(EntSld4);
  Release(EntSldC);
  Release(EntSldE);
  Release(EntSldO);
  Release(EntSldG);
  Release(t_Mem);
  Release(t_PLine);
  // Positions in t_Mem mean nothing once it is gone.
  Release(dimTextLines_);
  Release(fields_);
}
