// TJGdata: defaults of the host's settings and tables, and the object's
// lifetime.
#include <vector>

#include "jwwgaibu/EntityTables.h"
#include "jwwgaibu/HostCodes.h"
#include "jwwgaibu/JwwGaibu.h"

namespace {

using namespace jwwgaibu;

/// IPoints is indexed by the indicated point's number; entry 0 is unused.
constexpr std::size_t kIPointsLength = kMaxIPointNo + 1;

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
  // Working attribute state: what S_Init restores, and the one-entity, curve
  // and dimension state besides.
  S_Init();
  w_IPNo = 0;
  w_Attr = 0;
  w_CrvNo = 0;
  w_CrvFl = false;
  w_DimFl = false;

  // Host settings; RGB keeps what it holds.
  MojiCode = false;
  Jikukaku = 0.0;
  ZumenFile.clear();
  LGrpScale.fill(1.0);
  ZumenXsize = kDefaultSheetX;
  ZumenYsize = kDefaultSheetY;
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
  LGrpStat.assign(kLGrpCount, 0);
  LGrpName.assign(kLGrpCount, std::u16string{});
  LayStat.assign(kLayCount, 0);
  LayName.assign(kLayCount, std::u16string{});

  // Entity tables.
  EntN = 0;
  EntNo.clear();
  ForEachEntityTable(*this, [](EntKind, auto& table, std::int32_t& count) {
    count = 0;
    table.clear();
  });
  EntSunLine = DefaultSunLine();

  // Output state.
  t_MemN = 0;
  t_Mem.clear();
  t_PLineN = 0;
  t_PLine.clear();
  aCol = 0;
  aSCol = 0;
  dimTextLines_.clear();
  fileBegun_ = false;
  fields_.clear();
  byteFields_.clear();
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
  ForEachEntityTable(
      *this, [](EntKind, auto& table, std::int32_t&) { Release(table); });
  t_Mem.Release();
  Release(t_PLine);
  // Positions in t_Mem mean nothing once it is gone.
  Release(dimTextLines_);
  Release(fields_);
  Release(byteFields_);
}
