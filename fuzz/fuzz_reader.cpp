// Fuzz target: the interchange file reader on arbitrary bytes.
//
// The bytes are written as JWC_TEMP.TXT and read with OpenTempFile, so every
// decoding path is taken as the host's file would take it: a UTF-8 or UTF-16
// byte-order mark, no mark (the ANSI code page), broken sequences, NUL, an odd
// byte at the end of UTF-16, huge lines. Besides "no crash, no hang, no leak":
//   - the tables keep their invariants (counts, lengths in blocks of 1000,
//     every EntNo entry naming an existing entity in order);
//   - what the reader stores is within the ranges its rules promise (layer
//     group and layer 0 to 15, "cc" 0 to 8, no control character in a stored
//     text, indicated points only under numbers 1 to 99);
//   - the tables do not depend on the encoding: the same text saved as UTF-16
//     (either byte order) or, where it can be, as UTF-8 reads into the same
//     tables;
//   - a second file read into the same object adds to it soundly.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/FuzzSupport.h"
#include "jwwgaibu/JwwGaibu.h"
#include "platform/TextCodec.h"

namespace {

void CheckAttr(const TJwwEntAttr& a) {
  FUZZ_CHECK(a.LGrp >= 0 && a.LGrp <= 15);
  FUZZ_CHECK(a.Lay >= 0 && a.Lay <= 15);
  FUZZ_CHECK(a.Attr >= 0 && a.Attr <= 31);
}

/// A stored text never holds a control character: the reader drops them.
void CheckText(const std::u16string& s) {
  for (char16_t c : s) FUZZ_CHECK(c >= 0x20);
}

void CheckEntText(const TJwwEntText& t) {
  CheckAttr(t.att);
  FUZZ_CHECK(t.no >= 0 && t.no <= 9);
  FUZZ_CHECK(t.cc >= 0 && t.cc <= 8);
  CheckText(t.fo);
  CheckText(t.st);
}

template <typename T>
void CheckAttrs(const std::vector<T>& table, std::int32_t count) {
  for (std::int32_t i = 0; i < count; ++i) {
    CheckAttr(table[static_cast<std::size_t>(i)].att);
  }
}

void CheckRanges(const TJGdata& jg) {
  FUZZ_CHECK(jg.CurLGrp >= 0 && jg.CurLGrp <= 15);
  FUZZ_CHECK(jg.CurLay >= 0 && jg.CurLay <= 15);
  CheckText(jg.ZumenFile);
  CheckText(jg.CurFont);
  for (const auto& n : jg.LGrpName) CheckText(n);
  for (const auto& n : jg.LayName) CheckText(n);
  // Number 0 is never filled; the count counts accepted lines, repeats too.
  FUZZ_CHECK(!jg.IPoints[0].flg);
  std::int32_t filled = 0;
  for (const auto& p : jg.IPoints) filled += p.flg ? 1 : 0;
  FUZZ_CHECK(jg.IPointN >= filled);
  for (const auto& p : jg.IPoints) FUZZ_CHECK(p.sta >= 0 && p.sta <= 4);

  CheckAttrs(jg.EntLine, jg.EntLineN);
  CheckAttrs(jg.EntCirc, jg.EntCircN);
  CheckAttrs(jg.EntArc, jg.EntArcN);
  CheckAttrs(jg.EntPnt, jg.EntPntN);
  CheckAttrs(jg.EntMark, jg.EntMarkN);
  CheckAttrs(jg.EntBlk, jg.EntBlkN);
  CheckAttrs(jg.EntSld2, jg.EntSld2N);
  CheckAttrs(jg.EntSld3, jg.EntSld3N);
  CheckAttrs(jg.EntSld4, jg.EntSld4N);
  CheckAttrs(jg.EntSldC, jg.EntSldCN);
  CheckAttrs(jg.EntSldE, jg.EntSldEN);
  CheckAttrs(jg.EntSldO, jg.EntSldON);
  CheckAttrs(jg.EntSldG, jg.EntSldGN);
  for (std::int32_t i = 0; i < jg.EntTextN; ++i) {
    CheckEntText(jg.EntText[static_cast<std::size_t>(i)]);
  }
  for (std::int32_t i = 0; i < jg.EntDimN; ++i) {
    const TJwwEntDim& d = jg.EntDim[static_cast<std::size_t>(i)];
    CheckAttr(d.att);
    CheckAttr(d.lin.att);
    CheckEntText(d.txt);
  }
  for (std::int32_t i = 0; i < jg.EntBlkN; ++i) {
    CheckText(jg.EntBlk[static_cast<std::size_t>(i)].nam);
  }
  // Reading writes nothing for the host.
  FUZZ_CHECK(jg.t_MemN == 0);
}

/// Reads the file into a new object and checks it; returns the dump.
std::string ReadAndCheck(const std::u16string& path, std::string_view bytes,
                         bool& mojiCode) {
  fuzz::WriteBytes(path, bytes);
  TJGdata jg;
  jg.OpenTempFile(path);
  CheckRanges(jg);
  mojiCode = jg.MojiCode;
  jg.MojiCode = false;  // the one field that tells the encodings apart
  return fuzz::DumpTables(jg);
}

bool HasLoneSurrogate(std::u16string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF) {
      if (i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
          text[i + 1] <= 0xDFFF) {
        ++i;
        continue;
      }
      return true;
    }
    if (c >= 0xDC00 && c <= 0xDFFF) return true;
  }
  return false;
}

std::string Utf16Bytes(std::u16string_view text, bool bigEndian) {
  std::string out =
      bigEndian ? std::string("\xFE\xFF") : std::string("\xFF\xFE");
  out.reserve(2 + 2 * text.size());
  for (char16_t c : text) {
    const char lo = static_cast<char>(c & 0xFF);
    const char hi = static_cast<char>(c >> 8);
    out.push_back(bigEndian ? hi : lo);
    out.push_back(bigEndian ? lo : hi);
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::u16string path = fuzz::ScratchPath("JWC_TEMP.TXT");

  bool mojiCode = false;
  const std::string first = ReadAndCheck(path, bytes, mojiCode);
  FUZZ_CHECK(mojiCode == bytes.starts_with("\xEF\xBB\xBF"));

  // The same text in another encoding reads into the same tables. Each read
  // costs the zero-filled first blocks of every table it touches, so one
  // other encoding is tried per input, picked by its size.
  platform::TextEncoding encoding{};
  const std::u16string text = platform::DecodeText(bytes, encoding);
  bool utf8 = false;
  switch (size % 3) {
    case 0:
      FUZZ_CHECK(ReadAndCheck(path, Utf16Bytes(text, false), utf8) == first);
      break;
    case 1:
      FUZZ_CHECK(ReadAndCheck(path, Utf16Bytes(text, true), utf8) == first);
      break;
    default:
      if (!HasLoneSurrogate(text)) {
        const std::string bom8 = "\xEF\xBB\xBF" + platform::EncodeUtf8(text);
        FUZZ_CHECK(ReadAndCheck(path, bom8, utf8) == first);
        FUZZ_CHECK(utf8);
      }
      break;
  }

  // Reading into an object that already holds a file adds to it and keeps
  // the tables sound.
  if (size % 2 == 0) {
    fuzz::WriteBytes(path, bytes);
    TJGdata jg;
    jg.OpenTempFile(path);
    const std::int32_t once = jg.EntN;
    jg.OpenTempFile(path);
    CheckRanges(jg);
    fuzz::DumpTables(jg);
    FUZZ_CHECK(jg.EntN >= once);
  }
  return 0;
}
