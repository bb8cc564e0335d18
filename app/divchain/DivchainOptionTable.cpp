// divchain's option table: one row per option (see DivchainOptions.h). A new
// option is a row here, its control in DivchainControls and its meaning in
// DivchainOptions; the command line, --help, the settings file, the dialog
// and the checks follow the row.
#include <type_traits>
#include <utility>

#include "app/divchain/DivchainOptions.h"
#include "app/divchain/DivchainTexts.h"
#include "app/window/CommonTexts.h"

namespace divchain {
namespace {

namespace texts = divchain_texts;
using chain::DivisionMode;
using chain::Remainder;

template <class Enum>
constexpr int Item(Enum value) {
  return static_cast<int>(value);
}

/// The choice control Member of DivchainControls, an enumeration.
template <auto Member>
constexpr ChoiceRef ChoiceOf(std::span<const ChoiceItem> items) {
  using Enum =
      std::remove_cvref_t<decltype(std::declval<DivchainControls&>().*Member)>;
  return {[](const DivchainControls& c) { return static_cast<int>(c.*Member); },
          [](DivchainControls& c, int v) { c.*Member = static_cast<Enum>(v); },
          items};
}

constexpr ChoiceItem kModes[] = {
    {.word = u"distance",
     .caption = u"距離 (&D)",
     .value = Item(DivisionMode::kDistance),
     .valueName = u"D",
     .help = u"a point every D mm of path",
     .unit = common_texts::kMm,
     .rule = {.kind = TextKind::kPositive,
              .refusal = texts::kBadDistance,
              .store =
                  [](DivchainOptions& o, const TextValue& v) {
                    o.division.distance = v.number;
                  }}},
    {.word = u"count",
     .caption = u"分割数 (&P)",
     .value = Item(DivisionMode::kCount),
     .valueName = u"N",
     .help = u"N equal parts",
     .unit = u"分割",
     .rule = {.kind = TextKind::kPartCount,
              .refusal = texts::kBadCountHead,
              .refusalTail = texts::kBadCountTail,
              .store =
                  [](DivchainOptions& o, const TextValue& v) {
                    o.division.count = static_cast<std::int32_t>(v.number);
                  }}},
};

constexpr ChoiceItem kRemainders[] = {
    {.word = u"end",
     .caption = u"終わりに残す",
     .value = Item(Remainder::kEnd)},
    {.word = u"start",
     .caption = u"始めに残す",
     .value = Item(Remainder::kStart)},
    {.word = u"centre",
     .caption = u"両端に半分ずつ",
     .value = Item(Remainder::kCentre)},
    {.word = u"fit",
     .caption = u"間隔を合わせる",
     .value = Item(Remainder::kFit)},
};

constexpr ChoiceItem kLabels[] = {
    {.word = u"none", .caption = u"なし", .value = Item(LabelKind::kNone)},
    {.word = u"number", .caption = u"番号", .value = Item(LabelKind::kNumber)},
    {.word = u"station",
     .caption = u"測点距離",
     .value = Item(LabelKind::kStation)},
};

constexpr OptionRow kRows[] = {
    {.line = 0,
     .choice = ChoiceOf<&DivchainControls::mode>(kModes),
     .text = &DivchainControls::value,
     .caption = u"値 (&V)",
     .storeChoice =
         [](DivchainOptions& o, int v) {
           o.division.mode = static_cast<DivisionMode>(v);
         }},
    {.name = u"remainder",
     .valueName = u"WHERE",
     .help = u"the leftover of --distance: end (default),\n"
             u"start, centre (half at each end), or fit\n"
             u"(the equal parts nearest to D)",
     .line = 2,
     .choice = ChoiceOf<&DivchainControls::remainder>(kRemainders),
     .caption = u"残り (&R)",
     .storeChoice =
         [](DivchainOptions& o, int v) {
           o.division.remainder = static_cast<Remainder>(v);
         }},
    {.name = u"start-point",
     .help = u"also a point at the start of the chain",
     .line = 3,
     .flag = &DivchainControls::startPoint,
     .caption = u"始点に点 (&S)",
     .storeFlag = [](DivchainOptions& o,
                     bool on) { o.division.startPoint = on; }},
    {.name = u"end-point",
     .help = u"also a point at its end (on a closed chain\n"
             u"the start, written once)",
     .line = 4,
     .flag = &DivchainControls::endPoint,
     .caption = u"終点に点 (&E)",
     .beside = true,
     .storeFlag = [](DivchainOptions& o,
                     bool on) { o.division.endPoint = on; }},
    {.name = u"tick",
     .valueName = u"LEN",
     .help = u"a line LEN mm long across the chain at each\npoint",
     .line = 5,
     .text = &DivchainControls::tick,
     .rule = {.kind = TextKind::kPositiveOrEmpty,
              .refusal = texts::kBadTick,
              .store = [](DivchainOptions& o,
                          const TextValue& v) { o.tick = v.number; }},
     .caption = u"目盛りの長さ (&T)",
     .unit = common_texts::kMm},
    {.name = u"label",
     .valueName = u"KIND",
     .help = u"a text at each point: none, number or station",
     .line = 6,
     .choice = ChoiceOf<&DivchainControls::label>(kLabels),
     .caption = u"ラベル (&L)",
     .storeChoice = [](DivchainOptions& o,
                       int v) { o.label = static_cast<LabelKind>(v); }},
    {.name = u"csv",
     .valueName = u"FILE",
     .help = u"also the point list (no,x,y,station,angle) as\n"
             u"a UTF-8 CSV file",
     .line = 7,
     .flag = &DivchainControls::csv,
     .text = &DivchainControls::csvFile,
     .rule = {.kind = TextKind::kFileName,
              .refusal = texts::kNoCsvFile,
              .store = [](DivchainOptions& o,
                          const TextValue& v) { o.csvFile = v.name; }},
     .caption = u"点の一覧 (&X)"},
    {.name = u"tolerance",
     .valueName = u"T",
     .help = u"ends within T mm in x and y join",
     .helpShowsDefault = true,
     .line = 9,
     .text = &DivchainControls::tolerance,
     .rule = {.kind = TextKind::kPositive,
              .refusal = texts::kBadTolerance,
              .store = [](DivchainOptions& o,
                          const TextValue& v) { o.tolerance = v.number; }},
     .caption = u"結合許容差 (&J)",
     .unit = common_texts::kMm},
};

}  // namespace

std::span<const OptionRow> OptionRows() { return kRows; }

}  // namespace divchain
