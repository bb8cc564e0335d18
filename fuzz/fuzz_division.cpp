// Fuzz target: the whole division run on an arbitrary host file and distance.
//
// Input: one option byte, then the distance text up to the first LF, then the
// bytes of the host's JWC_TEMP.TXT. The run goes through TForm1 with a window
// of the harness's own, beside a program path in the process's scratch
// folder: show, type the distance, OK (once more after a failure, as a user
// would), Cancel when OK failed twice. Option bit 0 holds Escape down for the
// whole walk.
//
// Checked after every run:
//   - OK failed (or the distance was refused): the status line shows one of
//     the two failure texts or nothing, and the host's file is byte for byte
//     as it was;
//   - OK succeeded: the file is the complete output in the encoding of the
//     host's file, every line ended by CR LF, the attribute commands first,
//     only point commands after them with finite coordinates, the
//     total-length comment last, and as many points as the total length
//     holds distances; with Escape held the file may instead say "hq" alone;
//   - the settings file holds the three lines of the dialog.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include "app/divpoint/Unit1.h"
#include "fuzz/FuzzSupport.h"
#include "jwwgaibu/JwwGaibu.h"
#include "myfunc/MyFunc.h"
#include "platform/Keyboard.h"
#include "platform/Regional.h"
#include "platform/TextCodec.h"

namespace {

/// Inputs whose chain could hold more division points than this are passed
/// over (they return -1, which keeps them out of the corpus): each point costs
/// a few microseconds under the sanitizers (a point command, two reals written,
/// the output encoded), so a run stays below about 50 ms and the fuzzer keeps
/// its pace. The bound is the sum of the lengths of every line, circle and arc
/// of the file (whether picked into the chain or not) divided by the distance.
/// Long chains are the bad-input tests' business.
constexpr double kMaxPoints = 1e4;

class HarnessWindow final : public TForm1Window {
 public:
  std::u16string Edit1Text() const override { return edit_; }
  void SetEdit1Text(const std::u16string& text) override { edit_ = text; }
  void SetLabel3Caption(const std::u16string& text) override { status_ = text; }
  std::int32_t Left() const override { return left_; }
  std::int32_t Top() const override { return top_; }
  void SetLeft(std::int32_t left) override { left_ = left; }
  void SetTop(std::int32_t top) override { top_ = top; }
  void Closed() override { closed_ = true; }

  const std::u16string& status() const { return status_; }
  bool closed() const { return closed_; }

 private:
  std::u16string edit_;
  std::u16string status_;
  std::int32_t left_ = 0;
  std::int32_t top_ = 0;
  bool closed_ = false;
};

/// Elliptic arcs are measured in 3600 sampled pieces, by the walk and by the
/// estimate below alike; inputs with more of them than this are passed over
/// so that measuring stays within a few milliseconds.
constexpr std::int32_t kMaxEllipticArcs = 64;

/// A point on an elliptic arc costs up to 3600 sampled pieces (fewer on a
/// well-formed arc, where the pieces between two points add up to the
/// distance; all of them on an arc of absurd sweep, whose samples scatter
/// over the ellipse). Inputs whose points could cost more pieces than this
/// in all are passed over: about two seconds under the sanitizers.
constexpr double kMaxEllipticPieces = 4e6;

/// An upper estimate of the path length of everything the file holds, from
/// the same reader the run uses, for the distance d; infinite when a sum
/// overflows, NaN when the input is passed over. negative tells whether a
/// segment may measure less than nothing: an arc of negative radius (an
/// arc's sweep, whatever its angles, lies within a turn).
double LengthBound(const std::u16string& tempFile, double d, bool& negative) {
  negative = false;
  TJGdata jg;
  jg.OpenTempFile(tempFile);
  double sum = 0.0;
  // A segment of non-finite length is passed over by the walk.
  auto bounded = [](double len) {
    return std::isfinite(len) ? std::fabs(len) : 0.0;
  };
  for (std::int32_t i = 0; i < jg.EntLineN; ++i) {
    const TJwwEntLine& l = jg.EntLine[static_cast<std::size_t>(i)];
    sum += bounded(PointDist(l.x1, l.y1, l.x2, l.y2));
  }
  for (std::int32_t i = 0; i < jg.EntCircN; ++i) {
    sum += bounded(2 * std::numbers::pi *
                   jg.EntCirc[static_cast<std::size_t>(i)].cr);
  }
  std::int32_t elliptic = 0;
  double pieces = 0.0;
  for (std::int32_t i = 0; i < jg.EntArcN; ++i) {
    const TJwwEntArc& a = jg.EntArc[static_cast<std::size_t>(i)];
    if (a.cr < 0) negative = true;
    const bool isElliptic = std::fabs(a.he - 1) > 1e-10;
    if (isElliptic && ++elliptic > kMaxEllipticArcs) {
      return std::numeric_limits<double>::quiet_NaN();
    }
    // The arc as it stands: its ends differ unless its angles do, which may
    // happen even when its sweep comes to a whole number of turns.
    double len = bounded(ArcLength(a.cr, a.he, a.sa, a.ea, a.ka));
    // A closed arc is also walked as two halves cut at indicated point 1,
    // which together go once around (the sampled halves of a strange ellipse
    // may each measure as much as the whole: twice the whole). The store
    // makes the halves of a flattening of zero circular: the circle is
    // added too.
    if (std::fabs(NormDeg(a.ea - a.sa)) <= 1e-10) {
      len += bounded(2 * ArcLength(a.cr, a.he, 0.0, 360.0, a.ka));
      len += bounded(2 * std::numbers::pi * a.cr);
    }
    sum += len;
    if (isElliptic) pieces += (len / d + 3) * 3600;
  }
  if (pieces > kMaxEllipticPieces)
    return std::numeric_limits<double>::quiet_NaN();
  return sum;
}

std::vector<std::u16string> SplitCrLf(std::u16string_view text, bool& clean) {
  std::vector<std::u16string> lines;
  clean = true;
  std::size_t begin = 0;
  for (;;) {
    const std::size_t end = text.find(u"\r\n", begin);
    if (end == std::u16string_view::npos) break;
    lines.emplace_back(text.substr(begin, end - begin));
    begin = end + 2;
  }
  if (begin != text.size()) clean = false;  // the last line has no CR LF
  for (const auto& line : lines) {
    if (line.find_first_of(u"\r\n") != std::u16string::npos) clean = false;
  }
  return lines;
}

/// Reads the number that RealStrN wrote with "," grouping and "." decimals.
double ReadGrouped(std::u16string_view text) {
  std::u16string plain;
  for (char16_t c : text) {
    if (c != u',') plain.push_back(c);
  }
  return ValReal(plain);
}

bool IsAttributeLine(std::u16string_view line) {
  for (std::u16string_view kw : {u"lg", u"ly", u"lc", u"pn", u"lt", u"lw"}) {
    if (line.starts_with(kw)) return true;
  }
  return false;
}

void CheckOutput(std::string_view out, bool utf8, bool escapeHeld, double d,
                 double bound, bool negative, const std::u16string& tempFile) {
  std::u16string text;
  if (utf8) {
    FUZZ_CHECK(out.starts_with("\xEF\xBB\xBF"));
    text = platform::DecodeUtf8(out.substr(3));
  } else {
    text = platform::DecodeAnsi(out);
  }
  bool clean = false;
  const std::vector<std::u16string> lines = SplitCrLf(text, clean);
  FUZZ_CHECK(clean);
  FUZZ_CHECK(!lines.empty());
  if (escapeHeld && lines.size() == 1 && lines[0] == u"hq") return;

  std::size_t i = 0;
  while (i < lines.size() && IsAttributeLine(lines[i])) ++i;
  FUZZ_CHECK(i >= 1);  // at least the layer group and layer
  std::size_t points = 0;
  for (; i + 1 < lines.size(); ++i) {
    FUZZ_CHECK(lines[i].starts_with(u"pt "));
    // No "INF" or "NAN": every point lies somewhere the host can draw.
    const std::u16string_view rest = std::u16string_view(lines[i]).substr(3);
    const std::size_t blank = rest.find(u' ');
    FUZZ_CHECK(blank != std::u16string_view::npos);
    for (std::u16string_view v :
         {rest.substr(0, blank), rest.substr(blank + 1)}) {
      FUZZ_CHECK(v == u"0" || ValReal(v) != 0.0);
    }
    ++points;
  }
  const std::u16string& comment = lines.back();
  constexpr std::u16string_view kHead = u"h#全長：";
  FUZZ_CHECK(comment.starts_with(kHead) && comment.ends_with(u"mm"));
  const std::u16string_view number = std::u16string_view(comment).substr(
      kHead.size(), comment.size() - kHead.size() - 2);
  const double total = ReadGrouped(number);
  FUZZ_CHECK(std::isfinite(total));
  // One point per whole distance in the total; the path arithmetic may put
  // the last one on either side of an exact multiple, and the total shown is
  // rounded to three decimals.
  // A segment that measures less than nothing takes path back from the
  // run, so then only the estimate of everything bounds the count.
  if (negative) {
    FUZZ_CHECK(static_cast<double>(points) <= bound / d + 2.0);
  } else {
    const double expected = total / d;
    const double slack = 2.0 + 0.0005 / d + expected * 1e-9;
    FUZZ_CHECK(std::fabs(static_cast<double>(points) - expected) <= slack);
  }

  // The host reads the output back: it must read as commands, not fail.
  TJGdata back;
  back.OpenTempFile(tempFile);
  FUZZ_CHECK(back.EntPntN == static_cast<std::int32_t>(points));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  platform::OverrideNumberSeparators(platform::NumberSeparators{u".", u","});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size < 1) return 0;
  const std::uint8_t options = data[0];
  const std::string_view rest(reinterpret_cast<const char*>(data + 1),
                              size - 1);
  const std::size_t lf = rest.find('\n');
  if (lf == std::string_view::npos) return 0;
  // An edit box holds one line: a CR typed into it cannot exist.
  std::u16string distance = platform::DecodeUtf8(rest.substr(0, lf));
  std::erase(distance, u'\r');
  const std::string_view host = rest.substr(lf + 1);

  const std::u16string exe = fuzz::ScratchPath("divpoint");
  const std::u16string tempFile = fuzz::ScratchPath("JWC_TEMP.TXT");
  const std::u16string datFile = fuzz::ScratchPath("divpoint.dat");
  fuzz::RemovePath(datFile);
  fuzz::WriteBytes(tempFile, host);

  const double d = ValReal(distance);
  bool negative = false;
  const double bound = LengthBound(tempFile, d, negative);
  if (d > 1e-8 && !(bound / d <= kMaxPoints)) return -1;

  const bool escapeHeld = (options & 1) != 0;
  platform::OverrideEscPressed([escapeHeld] { return escapeHeld; });

  HarnessWindow window;
  {
    TForm1 form(window, exe);
    form.FormShow();
    window.SetEdit1Text(distance);
    form.Button1Click();
    if (!window.closed()) form.Button1Click();
    if (!window.closed()) {
      const std::u16string status = window.status();
      FUZZ_CHECK(status.empty() || status == u"端点が検索出来ませんでした" ||
                 status == u"分割開始点が検索出来ませんでした");
      FUZZ_CHECK(!form.OKflag);
      form.Button2Click();
      FUZZ_CHECK(window.closed());
      std::string after;
      FUZZ_CHECK(fuzz::ReadBytes(tempFile, after));
      FUZZ_CHECK(after == host);  // Cancel leaves the host's file as it was
    } else {
      std::string out;
      FUZZ_CHECK(fuzz::ReadBytes(tempFile, out));
      CheckOutput(out, host.starts_with("\xEF\xBB\xBF"), escapeHeld, d, bound,
                  negative, tempFile);
    }
  }
  platform::OverrideEscPressed(nullptr);

  // The settings file: left, top (the defaults, none being there before) and
  // the distance as typed, UTF-8 with a mark, CR LF after each line.
  std::string dat;
  FUZZ_CHECK(fuzz::ReadBytes(datFile, dat));
  FUZZ_CHECK(dat ==
             "\xEF\xBB\xBF"
             "50\r\n50\r\n" +
                 platform::EncodeUtf8(distance) + "\r\n");
  return 0;
}
