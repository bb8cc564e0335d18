// divchain's options, each one row of one table (DivchainOptionTable.cpp)
// that drives every face an option has: the command line and its --help, its
// line in the settings file divchain.dat, its control in the dialog and the
// check that turns the controls into the options OK takes.
//
//   divchain (--distance D | --count N)
//            [--remainder end|start|centre|fit|station] [--start-station S]
//            [--start-point] [--end-point] [--tick LEN]
//            [--label none|number|station|chainage] [--pitch P]
//            [--decimals N] [--label-direction horizontal|across]
//            [--offset W[,W...]]... [--csv FILE] [--tolerance T]
//            [--chains one|all|each] [--clockwise]
//
// The command line in GNU style: long options only, a value after a blank or
// after "=", --help and --version print and touch nothing, and a usage error
// is one line that names the option.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "chain/ChainSet.h"
#include "chain/DivisionPlan.h"
#include "chain/EndpointTable.h"

namespace divchain {

/// What is written at each point beside the point itself.
enum class LabelKind {
  kNone,
  kNumber,    ///< the point's number, 1 for the first
  kStation,   ///< its station in mm, three decimals unless asked otherwise
  kChainage,  ///< its station as "No.k+r" at the pitch
};

/// Which way the labels read.
enum class LabelDirection {
  kHorizontal,
  /// Along the left normal of travel: across the chain, reading away from it.
  kAcross,
};

/// The highest number of points or parts, as the status texts write it.
std::u16string MaxPointsText();

/// The number as the shortest text that reads back as the same value, plain
/// decimals where they fit (0.00000001, not 1e-08), as a user would type it.
std::u16string NumberText(double v);

/// The state of the dialog's controls as the user set them: choices and check
/// boxes as values, numbers and names as typed.
struct DivchainControls {
  chain::DivisionMode mode = chain::DivisionMode::kDistance;
  std::u16string value = u"10";  ///< the distance (mm) or the number of parts
  chain::Remainder remainder = chain::Remainder::kEnd;
  bool startPoint = false;
  bool endPoint = false;
  std::u16string tick;  ///< tick length in mm; empty for no ticks
  LabelKind label = LabelKind::kNone;
  bool csv = false;  ///< export the point list
  std::u16string
      csvFile;  ///< its file; a relative name lies beside the program
  /// Join tolerance in mm: divpoint's own rule unless the user says otherwise.
  std::u16string tolerance = NumberText(chain::kPointMatch);
  // A centre line's controls.
  std::u16string startStation = u"0";  ///< S: the chain's start station, mm
  std::u16string pitch = u"20000";  ///< chainage: mm between numbered stations
  std::u16string decimals;          ///< of the labels; empty for their default
  LabelDirection labelDirection = LabelDirection::kHorizontal;
  /// Offsets in mm, separated by commas ("5000, -5000"); empty for none.
  std::u16string offsets;
  bool clockwise = false;  ///< a closed chain runs clockwise
  /// Which chains are divided: the one from indicated point 1, every chain
  /// of the picked segments, or every segment on its own.
  chain::ChainScope scope = chain::ChainScope::kOne;

  bool operator==(const DivchainControls&) const = default;
};

/// The options OK takes: the controls checked.
struct DivchainOptions {
  chain::DivisionRequest division;
  double tick = 0.0;  ///< length of the tick across the chain; 0 for none
  LabelKind label = LabelKind::kNone;
  double pitch = 20000.0;  ///< chainage labels: mm between numbered stations
  /// Decimals of chainage and station labels; none for each one's default.
  std::optional<std::int32_t> decimals;
  LabelDirection labelDirection = LabelDirection::kHorizontal;
  /// For every point on the chain, a point this many mm to the left of
  /// travel (negative: to the right), in this order.
  std::vector<double> offsets;
  std::u16string csvFile;  ///< the point list's file; empty for none
  /// Two ends join when both coordinates differ by at most this many mm
  /// (inclusive).
  double tolerance = chain::kPointMatch;
  /// A closed chain runs clockwise from its start (else counter-clockwise).
  bool clockwise = false;
  /// Which chains are divided, each on its own with these options.
  chain::ChainScope scope = chain::ChainScope::kOne;
};

// ---------------------------------------------------------------------------
// The option table
// ---------------------------------------------------------------------------

/// What a text control must hold for OK; its option's value on the command
/// line is checked alike (there with no blanks and never empty).
enum class TextKind {
  kPositive,         ///< a positive finite number
  kPositiveOrEmpty,  ///< the same, or nothing
  kPartCount,        ///< a whole number from 1 to chain::kMaxDivisionPoints
  kFileName,         ///< a file name; a relative one lies beside the program
  kFinite,           ///< any finite number
  kDecimalsOrEmpty,  ///< a whole number of decimals, 0 to 6, or nothing
  /// Non-zero finite numbers separated by commas (in a control, blanks
  /// anywhere), or nothing in a control.
  kNonZeroList,
};

/// A text control's value as its check read it.
struct TextValue {
  double number = 0.0;  ///< a number (a count too); 0 for nothing, -1 for
                        ///< no decimals
  std::u16string name;  ///< a file name with its folder
  std::vector<double> numbers;  ///< a list's numbers
};

/// The check of a text control and the meaning of its value.
struct TextRule {
  TextKind kind = TextKind::kPositive;
  /// The status text refusing a value; for kPartCount the highest count
  /// stands between refusal and refusalTail.
  std::u16string_view refusal;
  std::u16string_view refusalTail;
  /// Puts the value read into the options.
  void (*store)(DivchainOptions&, const TextValue&) = nullptr;
};

/// One item of a choice.
struct ChoiceItem {
  std::u16string_view word;     ///< on the command line and in the settings
  std::u16string_view caption;  ///< in the dialog ("&" before its mnemonic)
  int value = 0;                ///< its enumerator
  // A choice with a text box (the division mode) makes each item an option
  // of its own that takes the text's value ("--distance D"), with the text's
  // unit and check while the item is chosen.
  std::u16string_view valueName;  ///< the value in --help
  std::u16string_view help;       ///< in --help
  std::u16string_view unit;       ///< after the text box
  TextRule rule;
};

/// A choice control of DivchainControls, read and set by its items' values.
struct ChoiceRef {
  int (*get)(const DivchainControls&) = nullptr;
  void (*set)(DivchainControls&, int) = nullptr;
  std::span<const ChoiceItem> items;
};

/// One option. Its control is a check box (flag), a choice, or a text box,
/// or a check box or a choice with a text box whose value its option takes
/// ("--csv FILE", "--distance D"). Fields that do not apply stay empty.
struct OptionRow {
  // The command line. A choice with a text box has no name of its own: its
  // items' words are its options, one of which must be given.
  std::u16string_view name;       ///< the option without "--"
  std::u16string_view valueName;  ///< its value in --help; none for a flag
  std::u16string_view help;       ///< in --help; "\n" between its lines
  bool helpShowsDefault = false;  ///< --help tells the text's default
  /// The item (its word) of a choice with which alone the option may be
  /// given on the command line; empty for any.
  std::u16string_view onlyWith;

  /// Its line among the form's lines of the settings file; a text box beside
  /// a check box or a choice keeps its text on the line after.
  std::int32_t line = 0;

  // The controls.
  bool DivchainControls::*flag = nullptr;
  ChoiceRef choice;
  std::u16string DivchainControls::*text = nullptr;
  /// The text's check and meaning. A choice's text is checked by the rule of
  /// its chosen item; a check box's text counts only while it is checked.
  TextRule rule;

  // The dialog: one line per row, top to bottom in the table's order.
  /// The label before a text box or a choice list, or the text of a check
  /// box, with "&" before its mnemonic; a choice with a text box shows its
  /// items as radio buttons on a line of their own and this before the text.
  std::u16string_view caption;
  std::u16string_view unit;  ///< after the text box
  bool beside = false;       ///< a check box beside the line before's

  // The meaning of a check box or a choice.
  void (*storeFlag)(DivchainOptions&, bool) = nullptr;
  void (*storeChoice)(DivchainOptions&, int) = nullptr;
};

/// The option table, in the dialog's order.
std::span<const OptionRow> OptionRows();

/// The item of row's choice that the controls hold (the first when none of
/// its items has their value).
const ChoiceItem& ChosenItem(const OptionRow& row, const DivchainControls& c);
/// The rule that checks row's text as the controls stand.
const TextRule& TextRuleOf(const OptionRow& row, const DivchainControls& c);

// ---------------------------------------------------------------------------
// What the table drives
// ---------------------------------------------------------------------------

/// The options the controls describe, or the status text refusing the first
/// control (in the dialog's order) that holds a value OK cannot take. appPath
/// resolves a relative CSV file name.
struct ControlsCheck {
  std::optional<DivchainOptions> options;
  std::u16string refusal;
};
ControlsCheck CheckControls(const DivchainControls& controls,
                            const std::u16string& appPath);

/// The join tolerance the controls ask for, whatever the other controls hold
/// (the chain is found, and drawn, while another option is refused); nothing
/// while the tolerance is refused.
std::optional<double> JoinToleranceOf(const DivchainControls& controls);

/// The form's lines of the settings file, after the dialog's edges: one value
/// a line, flags as 1 or 0, choices by their words, texts as typed.
std::vector<std::u16string> SettingsLines(const DivchainControls& controls);
/// Sets the controls from the form's lines of a settings file. A line missing,
/// a word no item has, and an empty file name keep the control as it is.
void ReadSettingsLines(std::span<const std::u16string> lines,
                       DivchainControls& controls);

enum class ParseOutcome {
  kRun,         ///< options complete: divide
  kHelp,        ///< print DivchainUsage() and exit 0
  kVersion,     ///< print DivchainVersion() and exit 0
  kUsageError,  ///< print the error line and exit 2
};

struct ParseResult {
  ParseOutcome outcome = ParseOutcome::kUsageError;
  /// For kRun: the controls the options set, the defaults where none is
  /// given; numbers as NumberText writes them, a file name as given.
  DivchainControls controls;
  /// For kRun: those controls checked (a relative file name stays relative).
  DivchainOptions options;
  std::u16string error;  ///< for kUsageError: one line naming the option
};

/// Parses the arguments after the program's name. --help and --version take
/// effect where they stand; an error before them wins.
ParseResult ParseDivchainArgs(const std::vector<std::u16string>& args);

/// The usage text printed by --help (lines end in "\n").
std::u16string DivchainUsage();
/// The line printed by --version.
std::u16string DivchainVersion();

}  // namespace divchain
