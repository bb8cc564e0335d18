// Reading one line of the interchange file: cutting it into fields, and the
// command rules that turn the fields into settings, indicated points and
// entities. Internal to the host interface; TJGdata::ParseTempFile is the
// dispatcher that picks the rules of a line.
//
// A line is read in one of two forms, by the same definitions: as UTF-16
// code units (char16_t) when it was decoded, or as its bytes (char) when
// every byte is ASCII, which the ANSI code page and UTF-8 both give as the
// same code units; so most lines of a host's file are never decoded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "jwwgaibu/HostCodes.h"
#include "jwwgaibu/JwwGaibu.h"

namespace jwwgaibu {

/// The reader reads a file in pieces of this many bytes, and cuts lines and
/// fields while a piece is still in the processor's cache; the file's bytes
/// are never held whole (a line longer than a piece makes the piece grow).
inline constexpr std::size_t kReadPiece = 256 * 1024;

/// Cuts one line into fields, reusing the strings of fields (their capacity
/// survives from line to line). Returns N, the number of fields; only
/// fields[0] to fields[N - 1] belong to this line.
///
/// Splitting is on at the start: a blank or TAB ends a non-empty field, a
/// double quote switches splitting off and is dropped, an equals sign is kept
/// and switches splitting off. With splitting off the rest of the line goes
/// into the current field. TAB with splitting off and every other control
/// character are dropped.
template <typename Char>
std::size_t CutFields(std::basic_string_view<Char> line,
                      std::vector<std::basic_string<Char>>& fields);
extern template std::size_t CutFields(std::u16string_view,
                                      std::vector<std::u16string>&);
extern template std::size_t CutFields(std::string_view,
                                      std::vector<std::string>&);

/// The command rules for the line whose fields CutFields gave. Each Read...
/// function tries the rules of one command family in their order and returns
/// true when one of them took the line. Char is the code unit of the fields:
/// char16_t for a decoded line, char for a line of ASCII bytes.
template <typename Char>
class CommandReader {
 public:
  using Field = std::basic_string<Char>;
  using View = std::basic_string_view<Char>;

  /// n is the number of fields CutFields gave; field 0 is not empty.
  CommandReader(TJGdata& jg, const std::vector<Field>& fields, std::size_t n)
      : jg_(jg), fields_(fields), n_(n), f0_(fields[0]) {}

  /// The word of the line: field 0.
  View Word() const { return f0_; }

  /// "file=": the drawing's file name; may stand in any word.
  bool ReadFileName();
  /// "hk", "hs", "hzs", "hcw" ... "hcc", "hn", "hrgb", "bz" and the indicated
  /// points.
  bool ReadSetting();
  /// "lgn", "lyn", "lg", "ly", "lc", "lt", "lw".
  bool ReadLayerOrPen();
  /// "cn$", "cn", "cc".
  bool ReadTextSetting();
  /// "ci" (circle or arc) and the text commands, a dimension's "cs" included.
  bool ReadTextOrCircle();
  /// "pn", "pl", "pt" (point or mark), "BL".
  bool ReadPointOrMark();
  /// "z1" ... "z5", "msg", "#".
  bool ReadSwitch();
  /// "sl" and the circular solids.
  bool ReadSolid();
  /// Any line of four fields that no rule took: a line, or the pending
  /// dimension line while a dimension is open.
  void ReadPlainLine();

 private:
  bool ReadIndicatedPoint();
  double R(std::size_t k) const;
  std::int32_t I(std::size_t k) const;
  /// Appends an entity of the kind with the attributes in force.
  template <typename T>
  T& Store(EntKind kind, std::vector<T>& table, std::int32_t& count);
  /// The one-entity values are used up; every entity but a line also ends
  /// the open curve and the dimension.
  void Done(bool endsCurve);
  /// Command code, style, position and text of a text or dimension text.
  void FillText(TJwwEntText& t, std::int32_t no);
  /// "lgn" and "lyn": the rest of field 0, then every further field after
  /// one blank.
  std::u16string JoinName() const;

  TJGdata& jg_;
  const std::vector<Field>& fields_;
  const std::size_t n_;
  const View f0_;
};

extern template class CommandReader<char16_t>;
extern template class CommandReader<char>;

}  // namespace jwwgaibu
