// The output side of TJGdata: the buffer of command lines for the host, the
// attribute commands (each left out when the host already holds its value),
// the comment and area commands, and saving the buffer over the interchange
// file.
#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "jwwgaibu/HostCodes.h"
#include "jwwgaibu/JwwGaibu.h"
#include "jwwgaibu/TableGrowth.h"
#include "myfunc/MyFunc.h"
#include "platform/FileSystem.h"
#include "platform/TextCodec.h"

namespace {

using namespace jwwgaibu;

/// Takes v as the value the host holds when it differs from held or the force
/// flag is set (clearing the flag); false when the command is left out.
template <typename T, typename V>
bool TakeNew(bool& force, T& held, const V& v) {
  if (!force && v == held) return false;
  held = v;
  force = false;
  return true;
}

/// Layer groups and layers are written as upper-case hexadecimal of the
/// 32-bit pattern ("lgA"; a negative value gives eight digits).
std::u16string HexStr(std::int32_t v) {
  std::array<char, 8> buf{};
  const auto res = std::to_chars(buf.data(), buf.data() + buf.size(),
                                 static_cast<std::uint32_t>(v), 16);
  std::u16string out;
  out.reserve(static_cast<std::size_t>(res.ptr - buf.data()));
  for (const char* p = buf.data(); p != res.ptr; ++p) {
    const char c = *p;
    out.push_back(static_cast<char16_t>(c >= 'a' ? c - 'a' + 'A' : c));
  }
  return out;
}

/// keyword followed by text, built in one allocation.
std::u16string Cat(std::u16string_view keyword, std::u16string_view text) {
  std::u16string line;
  line.reserve(keyword.size() + text.size());
  line += keyword;
  line += text;
  return line;
}

/// Pieces of the saved file at least this large go to the file as they
/// stand; smaller ones are gathered into one of this size first.
constexpr std::size_t kLargePiece = 256 * 1024;

/// The saved file's bytes, handed to a sink in large pieces: runs of adjacent
/// lines of the buffer go as they lie in it, small pieces are gathered, and
/// text that needs the encoder (lines above ASCII) is encoded a run at a time.
class FilePieces {
 public:
  FilePieces(const TJGdata::ByteSink& sink, bool utf8)
      : sink_(sink), utf8_(utf8) {
    gathered_.reserve(kLargePiece);
  }

  /// Bytes as they go to the file.
  void Bytes(std::string_view b) {
    if (b.empty()) return;
    EncodePending();
    if (run_.data() + run_.size() == b.data()) {
      run_ = std::string_view(run_.data(), run_.size() + b.size());
    } else {
      Gather(run_);
      run_ = b;
    }
  }

  /// Code units stored as bytes (MemLines), for the encoder.
  void Units(std::string_view b) { MemLines::AppendUnits(pending_, b); }
  void Text(std::u16string_view t) { pending_ += t; }

  /// Hands over what is left; true when the sink took every piece.
  bool Finish() {
    EncodePending();
    Gather(run_);
    run_ = {};
    Write(gathered_);
    return ok_;
  }

 private:
  void EncodePending() {
    if (pending_.empty()) return;
    Gather(run_);
    run_ = {};
    Gather(utf8_ ? platform::EncodeUtf8(pending_)
                 : platform::EncodeAnsi(pending_));
    pending_.clear();
  }
  void Gather(std::string_view b) {
    if (b.size() >= kLargePiece) {
      Write(gathered_);
      Hand(b);
      return;
    }
    if (gathered_.size() + b.size() > kLargePiece) Write(gathered_);
    gathered_ += b;
  }
  void Write(std::string& b) {
    Hand(b);
    b.clear();
  }
  /// Once the sink has refused a piece, nothing more is handed to it.
  void Hand(std::string_view b) {
    if (ok_ && !b.empty()) ok_ = sink_(b);
  }

  const TJGdata::ByteSink& sink_;
  bool utf8_;
  bool ok_ = true;
  std::string_view run_;    ///< adjacent bytes of the buffer, not yet handed
  std::string gathered_;    ///< small pieces, not yet handed
  std::u16string pending_;  ///< text that needs the encoder
};

/// The last code unit of a line stored as code units (MemLines).
char16_t LastUnit(std::string_view units) {
  char16_t last = 0;
  if (units.size() >= sizeof last) {
    std::memcpy(&last, units.data() + units.size() - sizeof last, sizeof last);
  }
  return last;
}

}  // namespace

// ---- Buffer -----------------------------------------------------------------

void TJGdata::SendMem(const std::u16string& s) { SendLine(s); }

void TJGdata::SendMem(std::u16string&& s) { SendLine(s); }

void TJGdata::SendLine(std::u16string_view s) {
  ++t_MemN;
  t_Mem.resize(jwwgaibu::GrownLength(t_MemN, t_Mem.size()));
  t_Mem.Set(static_cast<std::size_t>(t_MemN) - 1, s);
}

std::size_t TJGdata::LinesToSave() const {
  return static_cast<std::size_t>(std::clamp<std::int64_t>(
      t_MemN, 0, static_cast<std::int64_t>(t_Mem.size())));
}

bool TJGdata::EncodeLines(const ByteSink& sink, bool rest) {
  const std::size_t n = LinesToSave();
  FilePieces out(sink, MojiCode);
  // The mark opens the file: before the first lines handed out, or before
  // the whole file.
  if (MojiCode && !fileBegun_) out.Bytes(platform::kUtf8Mark);
  if (rest && n == 0 && !fileBegun_) out.Bytes("hq\r\n");
  // The text of a dimension stands in the buffer as a line of its own after
  // the "cs" line that ends in a double quote; the host reads it on the same
  // line, so those pairs, and only those, become one file line. S_Dim sends
  // both lines at once, so that a piece handed out never ends between them.
  auto join = dimTextLines_.begin();
  for (std::size_t i = 0; i < n; ++i) {
    while (join != dimTextLines_.end() &&
           *join <= static_cast<std::int64_t>(i)) {
      ++join;
    }
    const bool dimTextNext = join != dimTextLines_.end() &&
                             static_cast<std::size_t>(*join) == i + 1 &&
                             i + 1 < n;
    const MemLines::Stored line = t_Mem.StoredLine(i);
    if (line.units) {
      out.Units(line.bytes);
      if (!dimTextNext || LastUnit(line.bytes) != u'"') out.Text(u"\r\n");
    } else if (line.bytes.empty()) {
      out.Bytes("\r\n");  // a spare entry: an empty line
    } else {
      // The bytes end in CR LF, which a joined line leaves out.
      const std::string_view text = line.bytes.substr(0, line.bytes.size() - 2);
      const bool joined = dimTextNext && !text.empty() && text.back() == '"';
      out.Bytes(joined ? text : line.bytes);
    }
  }
  return out.Finish();
}

bool TJGdata::EncodeTempFile(const ByteSink& sink) {
  return EncodeLines(sink, true);
}

bool TJGdata::FlushTempFile(const ByteSink& sink) {
  if (LinesToSave() == 0) return true;
  const bool handed = EncodeLines(sink, false);
  fileBegun_ = true;
  t_MemN = 0;
  t_Mem.Recycle();
  dimTextLines_.clear();
  return handed;
}

bool TJGdata::SaveTempFile(const std::u16string& fn) {
  // The file is created with the first piece, so that an encoding that
  // fails before it leaves the old file as it was.
  std::optional<platform::FileWriter> file;
  const ByteSink toFile = [&](std::string_view bytes) {
    if (!file) file.emplace(fn);
    return file->Write(bytes);
  };
  bool written = false;
  try {
    const bool encoded = EncodeTempFile(toFile);
    if (!file) file.emplace(fn);
    written = file->Close() && encoded;
  } catch (...) {
    // Out of memory while encoding: a file begun is not left for the host
    // to read half.
    if (file) {
      file->Close();
      if (ExistFile(fn)) RemoveFile(fn);
    }
    throw;
  }
  if (written) return true;
  // A file that could not be written whole is not left for the host to read
  // half; if it cannot be deleted either, there is nothing more to do.
  if (ExistFile(fn)) RemoveFile(fn);
  return false;
}

// ---- Attribute commands -----------------------------------------------------

void TJGdata::S_Init() {
  // Every command is written again, from the attributes a fresh host file
  // starts with.
  w_FlgLGrp = w_FlgLay = w_FlgCol = w_FlgLtp = w_FlgWid = true;
  w_FlgMjs = w_FlgMbs = w_FlgFont = w_FlgPCol = w_FlgSCol = true;
  w_LGrp = 0;
  w_Lay = 0;
  w_Wid = 0;
  w_Mbs = 0;
  w_SlCol = 0;
  w_Col = 1;
  w_Ltp = 1;
  w_Mjs = 1;
  w_MjsC = 1;
  w_PtCol = 1;
  w_MjsW = 2.0;
  w_MjsH = 2.0;
  w_MjsD = 0.0;
  w_Font = kDefaultFont;
}

void TJGdata::S_Comment(const std::u16string& s) { SendMem(Cat(u"h#", s)); }

void TJGdata::S_Area() {
  std::u16string line = u"hn";
  for (const double v : {AreaX1, AreaY1, AreaX2, AreaY2}) {
    line += u' ';
    line += RealStr(v);
  }
  SendMem(std::move(line));
}

void TJGdata::S_LGrp(std::int32_t lgrp) {
  if (!TakeNew(w_FlgLGrp, w_LGrp, lgrp)) return;
  SendMem(Cat(u"lg", HexStr(lgrp)));
  // The host's layer follows its group: the next layer is written again.
  w_FlgLay = true;
}

void TJGdata::S_Lay(std::int32_t lay) {
  if (TakeNew(w_FlgLay, w_Lay, lay)) SendMem(Cat(u"ly", HexStr(lay)));
}

void TJGdata::S_Col(std::int32_t col, std::int32_t mode) {
  if (mode == 1) col = ConvCol(col);
  if (!TakeNew(w_FlgCol, w_Col, col)) return;
  SendMem(Cat(u"lc", IntStr(col)));
  w_FlgSCol = false;
}

void TJGdata::S_Ltp(std::int32_t ltp, std::int32_t mode) {
  if (mode == 1) ltp = ConvLtp(ltp);
  if (TakeNew(w_FlgLtp, w_Ltp, ltp)) SendMem(Cat(u"lt", IntStr(ltp)));
}

void TJGdata::S_Wid(std::int32_t wid) {
  // The host sends width lines only when it works with widths; without them
  // in its file it would not expect any back.
  if (!WidF) return;
  wid = ClampWidth(wid == -1 ? CurWid : wid);
  if (TakeNew(w_FlgWid, w_Wid, wid)) SendMem(Cat(u"lw", IntStr(wid)));
}

void TJGdata::S_Mjs(std::int32_t mjs, double mw, double mh, double md,
                    std::int32_t col, std::int32_t mode) {
  if (mode == 1) col = ConvCol(col);
  SubstTextKind(mjs, mw, mh, md, col);
  const bool freeSizeChanged = mjs == 0 && (mw != w_MjsW || mh != w_MjsH ||
                                            md != w_MjsD || col != w_MjsC);
  if (!w_FlgMjs && mjs == w_Mjs && !freeSizeChanged) return;
  if (mjs == 0) {
    std::u16string line = u"cn0";
    for (const double v : {mw, mh, md, static_cast<double>(col)}) {
      line += u' ';
      line += RealStr(v);
    }
    SendMem(std::move(line));
    w_MjsW = mw;
    w_MjsH = mh;
    w_MjsD = md;
    w_MjsC = col;
  } else {
    SendMem(Cat(u"cn", IntStr(mjs)));
  }
  w_Mjs = mjs;
  w_FlgMjs = false;
}

void TJGdata::S_Mbs(std::int32_t mbs) {
  mbs = ClampMbs(mbs);
  if (TakeNew(w_FlgMbs, w_Mbs, mbs)) SendMem(Cat(u"cc", IntStr(mbs)));
}

void TJGdata::S_Font(const std::u16string& fnt) {
  const std::u16string& font = (fnt.empty() || fnt == u"<>") ? CurFont : fnt;
  // The quote keeps a font name with blanks in one field for the host.
  if (TakeNew(w_FlgFont, w_Font, font)) SendMem(Cat(u"cn\"$", font));
}

void TJGdata::S_PCol(std::int32_t col, std::int32_t mode) {
  if (mode == 1) col = ConvCol(col);
  if (TakeNew(w_FlgPCol, w_PtCol, col)) SendMem(Cat(u"pn", IntStr(col)));
}

void TJGdata::S_SCol(std::int32_t col) {
  col = ClampRGB(col);
  // The solid colour rides on the solid colour number: both must be in
  // force.
  if (!w_FlgCol && w_Col == kSolidColour && !w_FlgSCol && col == w_SlCol) {
    return;
  }
  SendMem(Cat(u"lc10 ", IntStr(col)));
  w_SlCol = col;
  w_Col = kSolidColour;
  w_FlgCol = false;
  w_FlgSCol = false;
}

void TJGdata::S_SColRGB(std::int32_t r, std::int32_t g, std::int32_t b) {
  S_SCol(MakeRGB(ClampChannel(r), ClampChannel(g), ClampChannel(b)));
}

void TJGdata::S_Attr(std::int32_t att) {
  S_Attr((att & 1) != 0, (att & 2) != 0, (att & 4) != 0, (att & 8) != 0,
         (att & 16) != 0);
}

void TJGdata::S_Attr(bool f1, bool f2, bool f3, bool f4, bool f5) {
  if (f1) SendMem(u"z1");
  if (f2) SendMem(u"z2");
  if (f3) SendMem(u"z3");
  // "z5" includes what "z4" marks; the host takes one or the other.
  if (f4 && !f5) SendMem(u"z4");
  if (f5) SendMem(u"z5");
}

void TJGdata::S_Attr(std::int32_t f1, std::int32_t f2, std::int32_t f3,
                     std::int32_t f4, std::int32_t f5) {
  S_Attr(f1 != 0, f2 != 0, f3 != 0, f4 != 0, f5 != 0);
}

// ---- Number mappings --------------------------------------------------------

std::int32_t TJGdata::ConvCol(std::int32_t col) {
  // Caller colours 1 to 9 are the host's pen colours; 10 and up are the
  // host's extended colours from 101.
  if (col <= 0) return CurCol;
  if (col <= 9) return col;
  return col + 91;
}

std::int32_t TJGdata::ConvLtp(std::int32_t ltp) {
  // Caller line types 1 to 9 are the host's; 10 to 18 are its 11 to 19 (10
  // is not a host line type); 19 and up are its 31 and up.
  if (ltp <= 0) return CurLtp;
  if (ltp <= 9) return ltp;
  if (ltp <= 18) return ltp + 1;
  return ltp + 12;
}

void TJGdata::SubstTextKind(std::int32_t& mjs, double& mw, double& mh,
                            double& md, std::int32_t& col) const {
  if (mjs >= 0 && mjs <= kMaxMjs) return;
  mjs = CurMjs;
  if (mjs == 0) {
    mw = CurMjsW;
    mh = CurMjsH;
    md = CurMjsD;
    col = CurMjsC;
  }
}

std::int32_t TJGdata::ColToRGB(std::int32_t col) {
  struct Rgb {
    std::int32_t r, g, b;
  };
  // The host's screen colours of pen colours 1 to 9 and extended colours
  // 101 to 116.
  static constexpr std::array<Rgb, 10> kPen{{{0, 0, 0},
                                             {0, 192, 192},
                                             {0, 0, 0},
                                             {0, 192, 0},
                                             {192, 192, 0},
                                             {192, 0, 192},
                                             {0, 0, 255},
                                             {0, 128, 128},
                                             {255, 0, 128},
                                             {255, 128, 255}}};
  static constexpr std::array<Rgb, 16> kExtended{{{0, 0, 0},
                                                  {255, 0, 0},
                                                  {0, 255, 0},
                                                  {0, 0, 255},
                                                  {255, 255, 0},
                                                  {255, 0, 255},
                                                  {0, 255, 255},
                                                  {0, 0, 0},
                                                  {192, 0, 128},
                                                  {192, 128, 64},
                                                  {255, 128, 0},
                                                  {128, 192, 128},
                                                  {0, 128, 255},
                                                  {128, 64, 255},
                                                  {192, 192, 192},
                                                  {128, 128, 128}}};
  Rgb c{0, 0, 0};
  if (col >= 1 && col <= 9) {
    c = kPen[static_cast<std::size_t>(col)];
  } else if (col >= 101 && col <= 116) {
    c = kExtended[static_cast<std::size_t>(col - 101)];
  }
  return MakeRGB(c.r, c.g, c.b);
}
