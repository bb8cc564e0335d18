// JwwGaibu: the host interface. TJGdata reads the interchange file
// JWC_TEMP.TXT completely into typed tables, collects output commands in a
// buffer and writes the buffer back over the file, stores further entities and
// re-emits every stored entity.
//
// Tables are a std::vector with a count beside it; entries at or beyond the
// count are spare. Entity tables, EntNo and t_Mem grow in blocks of 1000:
// when a count becomes n with n mod 1000 = 1, the vector is resized to
// n + 999 before entry n - 1 is written.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "jwwgaibu/MemLines.h"

namespace jwwgaibu {
enum class EntKind : std::int32_t;
template <typename Char>
class CommandReader;
}  // namespace jwwgaibu

/// One indicated point of the host.
struct TJwwIndPoint {
  bool flg = false;  ///< the host sent this point
  double x = 0.0;
  double y = 0.0;
  /// how it was indicated: 0 plain, 1 "-", 2 "ln", 3 "ci", 4 "ch"
  std::int32_t sta = 0;
};

/// One entry of the entity order table.
struct TJwwEntNo {
  std::int32_t yn = 0;  ///< entity kind code 1..15
  std::int32_t no = 0;  ///< index in the table of that kind
};

/// Attributes common to every entity.
struct TJwwEntAttr {
  std::int32_t IPNo = 0;  ///< indicated point attached by "hhp", 0 for none
  std::int32_t LGrp = 0;  ///< layer group 0..15
  std::int32_t Lay = 0;   ///< layer 0..15
  std::int32_t Col = 0;
  std::int32_t Ltp = 0;
  std::int32_t Wid = 0;
  std::int32_t Attr = 0;  ///< bits of "z1" (1) .. "z5" (16)
};

struct TJwwEntLine {
  TJwwEntAttr att;
  std::int32_t CrvNo = 0;  ///< curve ("pl" block) number, 0 for none
  double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
};

struct TJwwEntCircle {
  TJwwEntAttr att;
  double cx = 0.0, cy = 0.0, cr = 0.0;
};

/// Arc of an ellipse: semi-axes cr and cr x he, turned by ka degrees about
/// (cx, cy), parametric angles sa to ea counter-clockwise, in degrees.
struct TJwwEntArc {
  TJwwEntAttr att;
  double cx = 0.0, cy = 0.0, cr = 0.0;
  double sa = 0.0, ea = 0.0;
  double he = 0.0;
  double ka = 0.0;
};

struct TJwwEntText {
  TJwwEntAttr att;
  std::int32_t no = 0;  ///< 0 "ch", 1 "cv", 2 "cs", ... 9 "c2"
  std::int32_t cc = 0;  ///< "cc" value 0..8
  std::int32_t cn = 0;  ///< text kind 1..10, other values a free size
  double mw = 0.0, mh = 0.0, md = 0.0;
  double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
  std::u16string fo;  ///< font name
  std::u16string st;  ///< the text
};

struct TJwwEntPnt {
  TJwwEntAttr att;
  double px = 0.0, py = 0.0;
};

struct TJwwEntMark {
  TJwwEntAttr att;
  double px = 0.0, py = 0.0;
  double bai = 0.0;  ///< scale factor
  double ang = 0.0;
  std::int32_t cod = 0;
};

struct TJwwEntDim {
  TJwwEntAttr att;
  TJwwEntLine lin;  ///< the dimension line, with its own attributes
  TJwwEntText txt;  ///< the dimension text, with its own attributes
};

struct TJwwEntBlk {
  TJwwEntAttr att;
  double px = 0.0, py = 0.0;
  std::u16string nam;
};

struct TJwwEntSld2 {
  TJwwEntAttr att;
  std::int32_t Color = 0;  ///< packed RGB
  double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
};

struct TJwwEntSld3 {
  TJwwEntAttr att;
  std::int32_t Color = 0;
  double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0, x3 = 0.0, y3 = 0.0;
};

struct TJwwEntSld4 {
  TJwwEntAttr att;
  std::int32_t Color = 0;
  double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0, x3 = 0.0, y3 = 0.0;
  double x4 = 0.0, y4 = 0.0;
};

/// Circular solid of the "sc" and "se" forms; values carried unchanged.
struct TJwwEntSldC {
  TJwwEntAttr att;
  std::int32_t Color = 0;
  double cx = 0.0, cy = 0.0, cr = 0.0, he = 0.0, ka = 0.0, sa = 0.0, da = 0.0;
  std::int32_t fl = 0;
};

/// Circular solid of the "so" and "sg" forms; values carried unchanged.
struct TJwwEntSldD {
  TJwwEntAttr att;
  std::int32_t Color = 0;
  double cx = 0.0, cy = 0.0, cr = 0.0, he = 0.0, ka = 0.0, sa = 0.0, da = 0.0;
  double ri = 0.0;
};

/// One pending segment of a polyline being assembled for output.
struct TJwwPLine {
  double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
};

/// Size and colour of one of the host's ten text kinds.
struct TJwwMojisyu {
  double W = 0.0, H = 0.0, D = 0.0;
  std::int32_t C = 0;
};

class TJGdata {
  // Tests look at the working attribute state through this friend; each test
  // program defines it for itself.
  friend struct TJGdataTestAccess;
  // The command rules of the reader fill the tables and the working state.
  template <typename Char>
  friend class jwwgaibu::CommandReader;

 private:
  // Working attribute state: the attributes in force while reading, the
  // attributes last written from S_Init on. The ten flags are first-use flags
  // while reading and force flags while writing.
  bool w_FlgLGrp = true, w_FlgLay = true, w_FlgCol = true, w_FlgLtp = true,
       w_FlgWid = true, w_FlgMjs = true, w_FlgMbs = true, w_FlgFont = true,
       w_FlgPCol = true, w_FlgSCol = true;
  std::int32_t w_IPNo = 0;
  std::int32_t w_LGrp = 0;
  std::int32_t w_Lay = 0;
  std::int32_t w_Col = 1;
  std::int32_t w_Ltp = 1;
  std::int32_t w_Wid = 0;
  std::int32_t w_Mjs = 1;
  double w_MjsW = 2.0, w_MjsH = 2.0, w_MjsD = 0.0;
  std::int32_t w_MjsC = 1;
  std::int32_t w_Mbs = 0;
  std::u16string w_Font;
  std::int32_t w_Attr = 0;
  std::int32_t w_CrvNo = 0;
  bool w_CrvFl = false;
  bool w_DimFl = false;
  std::int32_t w_PtCol = 1;
  std::int32_t w_SlCol = 0;

 public:
  // Host settings and tables.
  bool MojiCode = false;  ///< the file was read as UTF-8; saved as UTF-8
  double Jikukaku = 0.0;  ///< axis angle ("hk")
  std::u16string ZumenFile;
  std::array<double, 16> LGrpScale{};
  double ZumenXsize = 0.0, ZumenYsize = 0.0;
  std::array<TJwwMojisyu, 11> Mojisyu{};  ///< kinds 1..10; entry 0 unused
  std::array<std::int32_t, 357> RGB{};    ///< values 1..356 of "hrgb"
  bool Zusun = false;                     ///< the "bz" line was present
  double AreaX1 = 0.0, AreaY1 = 0.0, AreaX2 = 0.0, AreaY2 = 0.0;
  std::int32_t CurLGrp = 0, CurLay = 0, CurCol = 1, CurLtp = 1, CurWid = 0,
               CurMjs = 1;
  double CurMjsW = 2.0, CurMjsH = 2.0, CurMjsD = 0.0;
  std::int32_t CurMjsC = 1;
  std::u16string CurFont;
  std::vector<TJwwIndPoint> IPoints;  ///< by number 1..99; length 100
  std::int32_t IPointN = 0;
  bool WidF = false;  ///< a width line was read; widths are written only then
  std::vector<std::int32_t> LGrpStat;    ///< 16
  std::vector<std::u16string> LGrpName;  ///< 16
  std::vector<std::int32_t> LayStat;     ///< 256, group x 16 + layer
  std::vector<std::u16string> LayName;   ///< 256

  // Entity tables.
  std::int32_t EntN = 0;
  std::vector<TJwwEntNo> EntNo;
  std::int32_t EntLineN = 0;
  std::vector<TJwwEntLine> EntLine;
  TJwwEntLine EntSunLine;  ///< the dimension line most recently read
  std::int32_t EntCircN = 0;
  std::vector<TJwwEntCircle> EntCirc;
  std::int32_t EntArcN = 0;
  std::vector<TJwwEntArc> EntArc;
  std::int32_t EntTextN = 0;
  std::vector<TJwwEntText> EntText;
  std::int32_t EntPntN = 0;
  std::vector<TJwwEntPnt> EntPnt;
  std::int32_t EntMarkN = 0;
  std::vector<TJwwEntMark> EntMark;
  std::int32_t EntDimN = 0;
  std::vector<TJwwEntDim> EntDim;
  std::int32_t EntBlkN = 0;
  std::vector<TJwwEntBlk> EntBlk;
  std::int32_t EntSld2N = 0;
  std::vector<TJwwEntSld2> EntSld2;
  std::int32_t EntSld3N = 0;
  std::vector<TJwwEntSld3> EntSld3;
  std::int32_t EntSld4N = 0;
  std::vector<TJwwEntSld4> EntSld4;
  std::int32_t EntSldCN = 0;
  std::vector<TJwwEntSldC> EntSldC;
  std::int32_t EntSldEN = 0;
  std::vector<TJwwEntSldC> EntSldE;
  std::int32_t EntSldON = 0;
  std::vector<TJwwEntSldD> EntSldO;
  std::int32_t EntSldGN = 0;
  std::vector<TJwwEntSldD> EntSldG;

  // Output state.
  std::int32_t t_MemN = 0;
  /// Output command lines, read as a table of texts; held as the bytes the
  /// file will hold (jwwgaibu/MemLines.h).
  jwwgaibu::MemLines t_Mem;
  std::int32_t t_PLineN = 0;
  std::vector<TJwwPLine> t_PLine;  ///< grows by one per segment
  std::int32_t aCol = 0;           ///< RGB of the last colour set by A_Col...
  std::int32_t aSCol = 0;          ///< last solid colour set by A_SCol...

  // ---- Lifetime ----------------------------------------------------------
  TJGdata();           ///< Create: every field cleared, then DataInit
  virtual ~TJGdata();  ///< Destroy: DataFree
  TJGdata(const TJGdata&) = delete;
  TJGdata& operator=(const TJGdata&) = delete;

  /// Every field to its default; RGB is left as it is.
  void DataInit();
  /// Empties every array without touching the counts.
  void DataFree();

  // ---- Reading ------------------------------------------------------------
  /// Reads the interchange file into the tables. True when it was read.
  bool OpenTempFile(const std::u16string& fn);
  /// Drops every output line collected so far.
  void StopJwwGaibu();
  void CopyEntAttr(TJwwEntAttr& a1, const TJwwEntAttr& a2);

  // ---- Output buffer and attribute commands --------------------------------
  /// Writes the buffer over fn. True exactly when the whole file was written.
  bool SaveTempFile(const std::u16string& fn);
  /// Takes a block of the interchange file's bytes; false stops the encoding.
  using ByteSink = std::function<bool(std::string_view)>;
  /// The bytes SaveTempFile writes, handed to sink a block at a time as they
  /// are encoded (the file is never held whole). True when sink took all.
  /// After FlushTempFile, the rest of the file: what the buffer holds now.
  bool EncodeTempFile(const ByteSink& sink);
  /// Hands the lines sent so far to sink as the next part of the file and
  /// empties the buffer (t_MemN 0; its memory kept for the next lines), so
  /// that a long output is never held whole: the parts of every flush, then
  /// EncodeTempFile's, are together the bytes one EncodeTempFile of all the
  /// lines gives. Lines at or beyond t_MemN are dropped with the rest; a
  /// buffer without lines hands nothing. A flushed file is finished with
  /// EncodeTempFile (SaveTempFile would write its rest alone). StopJwwGaibu
  /// and DataInit start the file afresh (what was handed out is then the
  /// caller's to discard).
  /// True when sink took every byte; the lines are dropped either way.
  bool FlushTempFile(const ByteSink& sink);
  void S_Init();
  void SendMem(const std::u16string& s);
  /// As SendMem, taking the line over without copying it.
  void SendMem(std::u16string&& s);
  void S_Comment(const std::u16string& s);
  void S_Area();
  void S_LGrp(std::int32_t lgrp);
  void S_Lay(std::int32_t lay);
  void S_Col(std::int32_t col, std::int32_t mode);
  void S_Ltp(std::int32_t ltp, std::int32_t mode);
  void S_Wid(std::int32_t wid);
  void S_Mjs(std::int32_t mjs, double mw, double mh, double md,
             std::int32_t col, std::int32_t mode);
  void S_Mbs(std::int32_t mbs);
  void S_Font(const std::u16string& fnt);
  void S_PCol(std::int32_t col, std::int32_t mode);
  void S_SCol(std::int32_t col);
  void S_SColRGB(std::int32_t r, std::int32_t g, std::int32_t b);
  void S_Attr(std::int32_t att);
  void S_Attr(bool f1, bool f2, bool f3, bool f4, bool f5);
  void S_Attr(std::int32_t f1, std::int32_t f2, std::int32_t f3,
              std::int32_t f4, std::int32_t f5);

  // ---- Entity commands ----------------------------------------------------
  void S_Line(double x1, double y1, double x2, double y2);
  void S_PLineStart();
  void S_PLineEnd();
  void S_PLine();
  void S_PLineReset();
  void S_PLineSet(double px1, double py1, double px2, double py2);
  void S_Ten(double x, double y);
  void S_Mark(double x, double y, double bai, double ang, std::int32_t cod);
  void S_Circle(double x, double y, double r);
  void S_Arc(double x, double y, double r, double sa, double ea, double h,
             double ka);
  void S_Text(std::int32_t no, double x1, double y1, double x2, double y2,
              const std::u16string& m);
  void S_Dim(double lx1, double ly1, double lx2, double ly2, double tx1,
             double ty1, double tx2, double ty2, const std::u16string& m);
  void S_Solid2(double x1, double y1, double x2, double y2);
  void S_Solid3(double x1, double y1, double x2, double y2, double x3,
                double y3);
  void S_Solid4(double x1, double y1, double x2, double y2, double x3,
                double y3, double x4, double y4);
  void S_SolidC(double x, double y, double r, double h, double ka, double sa,
                double da, std::int32_t cod);
  void S_SolidD(double x, double y, double r, double h, double ka, double sa,
                double da, std::int32_t cod);
  void S_SolidO(double x, double y, double r, double h, double ka, double sa,
                double da, double ri);
  void S_SolidG(double x, double y, double r, double h, double ka, double sa,
                double da, double ri);

  // ---- Entity store: setters ---------------------------------------------
  void A_LGrp(std::int32_t lgrp);
  void A_Lay(std::int32_t lay);
  void A_Col(std::int32_t col, std::int32_t mode);
  void A_Ltp(std::int32_t ltp, std::int32_t mode);
  void A_Wid(std::int32_t wid);
  void A_Mjs(std::int32_t mjs, double mw, double mh, double md,
             std::int32_t col, std::int32_t mode);
  void A_Mbs(std::int32_t mbs);
  void A_Font(const std::u16string& fnt);
  void A_PCol(std::int32_t col, std::int32_t mode);
  void A_SCol(std::int32_t col);
  void A_SColRGB(std::int32_t r, std::int32_t g, std::int32_t b);
  void A_Attr(std::int32_t att);

  // ---- Entity store: adders (working attributes, or an explicit set `at`,
  // taken by value so that an element of the growing table is a safe
  // argument) -------------------------------------------------------------
  void A_Line(double ax1, double ay1, double ax2, double ay2);
  void A_Line(TJwwEntAttr at, double ax1, double ay1, double ax2, double ay2);
  void A_Ten(double ax, double ay);
  void A_Ten(TJwwEntAttr at, double ax, double ay);
  void A_Mark(double ax, double ay, double abai, double aang,
              std::int32_t acod);
  void A_Mark(TJwwEntAttr at, double ax, double ay, double abai, double aang,
              std::int32_t acod);
  void A_Circle(double ax, double ay, double ar);
  void A_Circle(TJwwEntAttr at, double ax, double ay, double ar);
  void A_Arc(double ax, double ay, double ar, double asa, double aea, double ah,
             double aka);
  void A_Arc(TJwwEntAttr at, double ax, double ay, double ar, double asa,
             double aea, double ah, double aka);
  void A_Text(std::int32_t ano, double ax1, double ay1, double ax2, double ay2,
              const std::u16string& am);
  void A_Text(TJwwEntAttr at, std::int32_t ano, double ax1, double ay1,
              double ax2, double ay2, const std::u16string& am);
  void A_Dim(double lx1, double ly1, double lx2, double ly2, double tx1,
             double ty1, double tx2, double ty2, const std::u16string& m);
  void A_Dim(TJwwEntAttr at, double lx1, double ly1, double lx2, double ly2,
             double tx1, double ty1, double tx2, double ty2,
             const std::u16string& m);
  void A_Solid2(double ax1, double ay1, double ax2, double ay2);
  void A_Solid2(TJwwEntAttr at, double ax1, double ay1, double ax2, double ay2);
  void A_Solid3(double ax1, double ay1, double ax2, double ay2, double ax3,
                double ay3);
  void A_Solid3(TJwwEntAttr at, double ax1, double ay1, double ax2, double ay2,
                double ax3, double ay3);
  void A_Solid4(double ax1, double ay1, double ax2, double ay2, double ax3,
                double ay3, double ax4, double ay4);
  void A_Solid4(TJwwEntAttr at, double ax1, double ay1, double ax2, double ay2,
                double ax3, double ay3, double ax4, double ay4);
  void A_SolidC(double ax, double ay, double ar, double ah, double aka,
                double asa, double ada, std::int32_t acod);
  void A_SolidC(TJwwEntAttr at, double ax, double ay, double ar, double ah,
                double aka, double asa, double ada, std::int32_t acod);
  void A_SolidD(double ax, double ay, double ar, double ah, double aka,
                double asa, double ada, std::int32_t acod);
  void A_SolidD(TJwwEntAttr at, double ax, double ay, double ar, double ah,
                double aka, double asa, double ada, std::int32_t acod);
  void A_SolidO(double ax, double ay, double ar, double ah, double aka,
                double asa, double ada, double ari);
  void A_SolidO(TJwwEntAttr at, double ax, double ay, double ar, double ah,
                double aka, double asa, double ada, double ari);
  void A_SolidG(double ax, double ay, double ar, double ah, double aka,
                double asa, double ada, double ari);
  void A_SolidG(TJwwEntAttr at, double ax, double ay, double ar, double ah,
                double aka, double asa, double ada, double ari);

  // ---- Bulk re-emission ----------------------------------------------------
  /// Writes every stored entity in EntNo order. a1 layer group, a2 layer
  /// (kept outside 0..15), a3 colour, a4 line type, a5 width, a6 text colour,
  /// a7 "cc" value (kept at -1), a8 solid colour when a3 is 10.
  void S_EntAll(std::int32_t a1, std::int32_t a2, std::int32_t a3,
                std::int32_t a4, std::int32_t a5, std::int32_t a6,
                std::int32_t a7, std::int32_t a8);
  /// As S_EntAll, with the lines of each curve written last, one "pl" ... "#"
  /// block per curve number.
  void S_EntAllp(std::int32_t a1, std::int32_t a2, std::int32_t a3,
                 std::int32_t a4, std::int32_t a5, std::int32_t a6,
                 std::int32_t a7, std::int32_t a8);

 private:
  // ---- Reader ---------------------------------------------------------------
  /// Reads one line of the file, decoded.
  void ParseTempFile(const std::u16string& line);
  /// Reads one line of the file from its bytes, all of them ASCII: the same
  /// fields and the same rules as ParseTempFile on the decoded line.
  void ParseAsciiLine(std::string_view line);
  /// A plain line of the file (its four numbers read): the line entity, or
  /// the dimension's line while a dimension is read, in the attributes in
  /// force, which the next entity line no longer inherits.
  void AddPlainLine(double x1, double y1, double x2, double y2);
  /// The command rules for the fields of one line (n of them), in either
  /// form (jwwgaibu/ReaderCommands.h).
  template <typename Char>
  void ParseFields(const std::vector<std::basic_string<Char>>& fields,
                   std::size_t n);
  void AddEntNo(std::int32_t kind, std::int32_t index);
  void GetCurAttr(TJwwEntAttr& a);
  /// The text settings in force: "cc" value, text kind, the size and colour
  /// of a numbered kind from Mojisyu or the free size's own, and the font.
  void GetCurTextStyle(TJwwEntText& t);
  /// Appends an entity of the kind to its table and to EntNo, with the
  /// attributes in force (defined in jwwgaibu/EntityTables.h).
  template <typename T>
  T& AddEntity(jwwgaibu::EntKind kind, std::vector<T>& table,
               std::int32_t& count);

  // ---- Output ---------------------------------------------------------------
  /// Appends a line to t_Mem, as SendMem does, without a text of its own.
  void SendLine(std::u16string_view s);
  /// Lines of t_Mem the file holds: t_MemN, within the table's length.
  std::size_t LinesToSave() const;
  /// The file's bytes of the lines the buffer holds, to sink: the rest of
  /// the file (an empty file says "hq") or, with rest false, a part that
  /// more lines follow.
  bool EncodeLines(const ByteSink& sink, bool rest);
  std::int32_t ConvCol(std::int32_t col);
  std::int32_t ConvLtp(std::int32_t ltp);
  std::int32_t ColToRGB(std::int32_t col);
  /// A text kind outside 0..10 stands for the current one (CurMjs), with the
  /// current free size and colour when that is the free size.
  void SubstTextKind(std::int32_t& mjs, double& mw, double& mh, double& md,
                     std::int32_t& col) const;

  // ---- Entity commands and store: geometry checks ---------------------------
  /// Two points coincide when both coordinate differences are strictly below
  /// this; a radius, flattening or text vector is zero when at most this.
  /// Held and compared in extended precision, so that a difference near it
  /// is judged by its exact value, not by a double rounding of the
  /// subtraction. Which entities are refused depends on it (the degenerate
  /// cases of tests/test_jwwgaibu_entity.cpp and
  /// tests/test_jwwgaibu_store.cpp).
  static constexpr long double kEntTol = 1e-10L;
  /// Both coordinate differences strictly below kEntTol.
  static bool Coincide(double px, double py, double qx, double qy);
  /// |v| at most kEntTol.
  static bool NearZero(double v);
  /// The ring solids need a ring: an inner radius ri above kEntTol and more
  /// than kEntTol below the outer radius r.
  static bool RingOk(double r, double ri);
  /// What a four-corner solid (xy: x1, y1, ... x4, y4) comes to: 4 when it
  /// stays whole; 3 when a corner repeats its neighbour, tri then holding
  /// x1, y1, ... x3, y3 of the triangle that is left; 0 when a corner repeats
  /// the opposite one and the solid is flat.
  static int Solid4Corners(const double (&xy)[8], double (&tri)[6]);
  /// The text of a dimension that has none: the length from (x1, y1) to
  /// (x2, y2), rounded to ten decimals with halves up.
  static std::u16string DimLengthText(double x1, double y1, double x2,
                                      double y2);

  // ---- Bulk re-emission writers --------------------------------------------
  void S_EntLine(std::int32_t i, std::int32_t lgrp, std::int32_t lay,
                 std::int32_t col, std::int32_t ltp, std::int32_t wid);
  /// Line writer of S_EntAllp. next is the EntNo position of the next line of
  /// the same curve, or -1; openCrv is the open curve number. Returns whether
  /// the "pl" block stays open.
  bool S_EntLineP(std::int32_t i, std::int32_t next, std::int32_t& openCrv,
                  std::int32_t lgrp, std::int32_t lay, std::int32_t col,
                  std::int32_t ltp, std::int32_t wid);
  void S_EntCirc(std::int32_t i, std::int32_t lgrp, std::int32_t lay,
                 std::int32_t col, std::int32_t ltp, std::int32_t wid);
  void S_EntArc(std::int32_t i, std::int32_t lgrp, std::int32_t lay,
                std::int32_t col, std::int32_t ltp, std::int32_t wid);
  void S_EntText(std::int32_t i, std::int32_t lgrp, std::int32_t lay,
                 std::int32_t tcol, std::int32_t mbs);
  void S_EntPnt(std::int32_t i, std::int32_t lgrp, std::int32_t lay,
                std::int32_t col, std::int32_t wid);
  void S_EntMark(std::int32_t i, std::int32_t lgrp, std::int32_t lay,
                 std::int32_t col, std::int32_t wid);
  void S_EntDim(std::int32_t i, std::int32_t lgrp, std::int32_t lay,
                std::int32_t col, std::int32_t ltp, std::int32_t wid,
                std::int32_t tcol, std::int32_t mbs);
  void S_EntSld2(std::int32_t i, std::int32_t lgrp, std::int32_t lay,
                 std::int32_t col, std::int32_t scol, std::int32_t wid);
  void S_EntSld3(std::int32_t i, std::int32_t lgrp, std::int32_t lay,
                 std::int32_t col, std::int32_t scol);
  void S_EntSld4(std::int32_t i, std::int32_t lgrp, std::int32_t lay,
                 std::int32_t col, std::int32_t scol);
  void S_EntSldC(std::int32_t i, std::int32_t lgrp, std::int32_t lay,
                 std::int32_t col, std::int32_t scol);
  void S_EntSldE(std::int32_t i, std::int32_t lgrp, std::int32_t lay,
                 std::int32_t col, std::int32_t scol, std::int32_t wid);
  void S_EntSldO(std::int32_t i, std::int32_t lgrp, std::int32_t lay,
                 std::int32_t col, std::int32_t scol);
  void S_EntSldG(std::int32_t i, std::int32_t lgrp, std::int32_t lay,
                 std::int32_t col, std::int32_t scol);
  /// Writes the entity of one EntNo entry by the writer of its kind (a line
  /// plainly, as S_EntLine), with the overrides a1..a8 of S_EntAll. An entry
  /// of a kind without a writer, or one naming no stored record, writes
  /// nothing.
  void S_EntWrite(const TJwwEntNo& e, std::int32_t a1, std::int32_t a2,
                  std::int32_t a3, std::int32_t a4, std::int32_t a5,
                  std::int32_t a6, std::int32_t a7, std::int32_t a8);

  // ---- Implementation state, not part of the host's data -------------------
  /// Buffer indices of the text lines that S_Dim sent after its "cs" line;
  /// saving joins each to the line before it. Ascending.
  std::vector<std::int32_t> dimTextLines_;
  /// FlushTempFile has handed out lines: the file's mark is behind, and the
  /// file is not the empty one ("hq").
  bool fileBegun_ = false;
  /// Fields of the line being read, reused from line to line: of a decoded
  /// line, and of a line read from its ASCII bytes.
  std::vector<std::u16string> fields_;
  std::vector<std::string> byteFields_;
};
