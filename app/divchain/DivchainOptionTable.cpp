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
  // Member is a template argument, so the lambdas capture nothing and still know which control
  // they read and set. The cast back in the setter is unchecked: it relies on callers passing the
  // value of one of the items, as ApplyOption and ReadSettingsLines do after finding the item by
  // its word.
  return {[](const DivchainControls& c) { return static_cast<int>(c.*Member); },
          [](DivchainControls& c, int v) { c.*Member = static_cast<Enum>(v); },
          items};
}

// The row using these items has no name, so FindOption takes the words themselves as options:
// "--count 5" sets the mode to kCount and the shared text box to "5". ParseDivchainArgs demands
// exactly one of them. Both modes type into the same box, hence a rule per item; TextRuleOf picks
// the chosen item's, so "2.5" passes as a distance and is refused as a count.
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
                    // Runs only for the chosen mode and after ReadText accepted the text, so the
                    // number is finite and above 0. With a count chosen, distance keeps its
                    // default.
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
                    // ParseWhole has held the number between 1 and kMaxDivisionPoints, so the cast
                    // drops no fraction: "12.5" never arrives here, because parsing stops at the
                    // point and text left over is a refusal.
                    o.division.count = static_cast<std::int32_t>(v.number);
                  }}},
};

// The words are both the values of --remainder and what the settings file stores. If one is
// renamed, a file holding the old word is not refused: ReadSettingsLines finds no item and leaves
// the control as it was. With a length of 228.54 and D = 10 the leftover is 8.54, which "centre"
// halves to 4.27 at each end.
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
    {.word = u"station",
     .caption = u"測点に合わせる",
     .value = Item(Remainder::kStation)},
};

// "station" is also a word of kRemainders. The two do not clash, since ItemWithWord searches the
// items of one row and both rows have names of their own.
constexpr ChoiceItem kLabels[] = {
    {.word = u"none", .caption = u"なし", .value = Item(LabelKind::kNone)},
    {.word = u"number", .caption = u"番号", .value = Item(LabelKind::kNumber)},
    {.word = u"station",
     .caption = u"測点距離",
     .value = Item(LabelKind::kStation)},
    {.word = u"chainage",
     .caption = u"測点番号",
     .value = Item(LabelKind::kChainage)},
};

// Words match exactly, case included: "Across" is a usage error on the command line and is ignored
// in the settings file.
constexpr ChoiceItem kLabelDirections[] = {
    {.word = u"horizontal",
     .caption = u"水平",
     .value = Item(LabelDirection::kHorizontal)},
    {.word = u"across",
     .caption = u"線に直角",
     .value = Item(LabelDirection::kAcross)},
};

// Unlike the label choices, the scope is part of the request a chain is found for (see
// TDivchainForm::HeldChain), so changing it can call for a new search.
constexpr ChoiceItem kScopes[] = {
    {.word = u"one",
     .caption = u"指示した連続線",
     .value = Item(chain::ChainScope::kOne)},
    {.word = u"all",
     .caption = u"すべての連続線",
     .value = Item(chain::ChainScope::kAll)},
    {.word = u"each",
     .caption = u"線ごと",
     .value = Item(chain::ChainScope::kEach)},
};

constexpr OptionRow kRows[] = {
    {.line = 0,
     .choice = ChoiceOf<&DivchainControls::mode>(kModes),
     .text = &DivchainControls::value,
     .caption = u"値 (&V)",
     .storeChoice =
         [](DivchainOptions& o, int v) {
           // v comes from ChosenItem, which falls back to the first item when the control matches
           // none, so the mode stored is one of kModes.
           o.division.mode = static_cast<DivisionMode>(v);
         }},
    {.name = u"remainder",
     .valueName = u"WHERE",
     .help = u"the leftover of --distance: end (default),\n"
             u"start, centre (half at each end), fit\n"
             u"(the equal parts nearest to D), or station\n"
             u"(the whole multiples of D counted from\n"
             u"--start-station)",
     .onlyWith = u"distance",
     .line = 2,
     .choice = ChoiceOf<&DivchainControls::remainder>(kRemainders),
     .caption = u"残り (&R)",
     .storeChoice =
         [](DivchainOptions& o, int v) {
           // Stored in either mode. onlyWith is enforced for command line arguments alone, so
           // controls set to a count can still yield options with a remainder other than the
           // default.
           o.division.remainder = static_cast<Remainder>(v);
         }},
    {.name = u"start-station",
     .valueName = u"S",
     .help = u"the station of the chain's start in mm",
     .helpShowsDefault = true,
     .line = 10,
     .text = &DivchainControls::startStation,
     .rule = {.kind = TextKind::kFinite,
              .refusal = texts::kBadStartStation,
              .store =
                  [](DivchainOptions& o, const TextValue& v) {
                    // Zero and negative stations are accepted, and "-0" arrives as 0 because
                    // ParseFiniteReal adds 0.0. An empty box is refused.
                    o.division.startStation = v.number;
                  }},
     .caption = u"開始測点 (&A)",
     .unit = common_texts::kMm},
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
     .help = u"a text at each point: none, number, station\n"
             u"(mm) or chainage (No.k+r)",
     .line = 6,
     .choice = ChoiceOf<&DivchainControls::label>(kLabels),
     .caption = u"ラベル (&L)",
     .storeChoice = [](DivchainOptions& o,
                       int v) { o.label = static_cast<LabelKind>(v); }},
    {.name = u"pitch",
     .valueName = u"P",
     .help = u"mm from one numbered station to the next in\n"
             u"chainage labels",
     .helpShowsDefault = true,
     .line = 11,
     .text = &DivchainControls::pitch,
     .rule = {.kind = TextKind::kPositive,
              .refusal = texts::kBadPitch,
              .store = [](DivchainOptions& o,
                          const TextValue& v) { o.pitch = v.number; }},
     .caption = u"ピッチ (&I)",
     .unit = common_texts::kMm},
    {.name = u"decimals",
     .valueName = u"N",
     .help = u"decimals of the labels, 0 to 6 (default 2 for\n"
             u"chainage, 3 for station)",
     .line = 12,
     .text = &DivchainControls::decimals,
     .rule = {.kind = TextKind::kDecimalsOrEmpty,
              .refusal = texts::kBadDecimals,
              .store =
                  [](DivchainOptions& o, const TextValue& v) {
                    // ReadText gives -1 for an empty box, meaning the labels' own decimals.
                    // Skipping it keeps the default of DivchainOptions, while a typed "0" passes
                    // and asks for no decimals.
                    if (v.number >= 0) {
                      // Whole and at most kMaxLabelDecimals, as ParseWhole checked, so the cast is
                      // exact.
                      o.decimals = static_cast<std::int32_t>(v.number);
                    }
                  }},
     .caption = u"桁数 (&K)"},
    {.name = u"label-direction",
     .valueName = u"DIR",
     .help = u"horizontal (default) or across the chain",
     .line = 13,
     .choice = ChoiceOf<&DivchainControls::labelDirection>(kLabelDirections),
     .caption = u"ラベルの向き (&W)",
     .storeChoice =
         [](DivchainOptions& o, int v) {
           // Stored whether or not labels are drawn; the row has no onlyWith, so --label-direction
           // without --label is no usage error.
           o.labelDirection = static_cast<LabelDirection>(v);
         }},
    {.name = u"offset",
     .valueName = u"W",
     .help = u"also a point W mm left of the chain at each\n"
             u"point (negative: right); W1,W2,... or the\n"
             u"option again for more",
     .line = 14,
     .text = &DivchainControls::offsets,
     .rule = {.kind = TextKind::kNonZeroList,
              .refusal = texts::kBadOffsets,
              .store = [](DivchainOptions& o,
                          const TextValue& v) { o.offsets = v.numbers; }},
     .caption = u"オフセット (&F)",
     .unit = common_texts::kMm},
    {.name = u"csv",
     .valueName = u"FILE",
     .help = u"also the point list (no,x,y,station,angle,\n"
             u"offset,chain) as a UTF-8 CSV file",
     .line = 7,
     .flag = &DivchainControls::csv,
     .text = &DivchainControls::csvFile,
     .rule = {.kind = TextKind::kFileName,
              .refusal = texts::kNoCsvFile,
              .store = [](DivchainOptions& o,
                          const TextValue& v) { o.csvFile = v.name; }},
     .caption = u"点の一覧 (&X)"},
    {.name = u"chains",
     .valueName = u"WHICH",
     .help = u"one (default): the chain from indicated\n"
             u"point 1; all: every chain of the picked\n"
             u"segments, cut at branches; each: every\n"
             u"segment on its own. Each chain is divided\n"
             u"on its own, its numbers and stations afresh",
     .line = 16,
     .choice = ChoiceOf<&DivchainControls::scope>(kScopes),
     .caption = u"対象 (&O)",
     .storeChoice = [](DivchainOptions& o,
                       int v) { o.scope = static_cast<chain::ChainScope>(v); }},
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
    {.name = u"clockwise",
     .help = u"a closed chain runs clockwise from its start\n"
             u"(counter-clockwise without); an open chain\n"
             u"runs from indicated point 1 either way",
     .line = 15,
     .flag = &DivchainControls::clockwise,
     .caption = u"時計回り (&C)",
     .storeFlag = [](DivchainOptions& o, bool on) { o.clockwise = on; }},
};

}  // namespace

// The span views a constant array that lives as long as the program. Callers depend on that:
// FindOption hands out pointers to rows and items, and CheckGivenTogether tells items apart by
// address, so the rows must not be returned as copies.
std::span<const OptionRow> OptionRows() { return kRows; }

}  // namespace divchain
