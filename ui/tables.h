#pragma once

// The tables the dialogs show, written once for both windows: 计算过程, 酸露点对比 and
// 冷端校核, each built from the core's figures of the last Calculate. Every figure is shown
// rounded for people (calc/numtext.h's formatForPeople) with its whole value on hover and
// in "复制"; entries are shown as typed. Standard library only.

#include "calc/acid.h"
#include "calc/coldend.h"
#include "calc/sheet.h"
#include "ui/coals.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A row of a table: the cells shown, each cell's whole value (what "复制" copies; empty
// where the cell is all there is) and its hover text (empty: the whole value, if any).
struct TableRow {
    std::vector<std::u16string> cells;
    // Fault: the row a calculation stopped at, drawn in markedRowColour, bold; Caution: a
    // check that failed, on cautionColour; Emphasis: the row the view's answer rests on, bold.
    CellMark mark = CellMark::None;
    std::vector<std::u16string> wholes;
    std::vector<std::u16string> tips;

    // What hovering over cell `c` shows.
    std::u16string tip(std::size_t c) const;
    // What "复制" copies of cell `c`.
    const std::u16string& whole(std::size_t c) const;
};

// An entry of a dialog: a text typed, or a choice among `choices`; its unit, fixed or chosen
// among `unitChoices`; and what it is, on hover.
struct TableEntry {
    std::u16string label, unit;
    std::u16string text; // as the user last typed it; for a choice, the item chosen
    std::u16string hint;
    std::vector<std::u16string> choices;
    std::vector<std::u16string> unitChoices;
};

// What the dialog hands back for each entry: its text, or the place of the item chosen
// among its choices, and the place of the unit chosen (-1 where there is no choice).
struct TableInput {
    TableInput(std::u16string text = {}, int choice = -1, int unitChoice = -1)
        : text(std::move(text))
        , choice(choice)
        , unitChoice(unitChoice) {}
    TableInput(const char16_t* text)
        : TableInput(std::u16string(text)) {}
    std::u16string text;
    int choice;
    int unitChoice;
    bool operator==(const TableInput&) const = default;
};

struct Table {
    std::string_view name; // the dialog's object name is name + "Dialog", the table's name
    std::u16string title;
    std::vector<std::u16string> columns;
    std::vector<TableRow> rows;
    // A column of long text (an expression): it wraps where the toolkit can wrap cells,
    // and is shown whole beside the table where it cannot.
    int wrapColumn = -1;
    std::u16string copyText;         // what "复制" puts on the clipboard
    std::vector<TableEntry> entries; // with "计算" beside them to recompute the table
    std::u16string answer;           // the view's answer, above everything else, in bold
    std::u16string note;             // what the table assumes, above it
};

// A table as its dialog's entries make it: the message for the first entry at fault
// (focus goes there; the table stays as the last good entries made it), if any.
struct TableUpdate {
    Table table;
    int badEntry = -1;
    std::u16string message;
};

// What the dialog asks of the model when "计算" is pressed or a choice changes: the table
// for the entries as they stand.
using Recalculate = std::function<TableUpdate(const std::vector<TableInput>& inputs)>;

inline constexpr unsigned markedRowColour = 0xB00000; // 0xRRGGBB, dark red

// The header line, then one tab-separated line per row of whole values, each ended by
// `lineEnd`: it pastes into a spreadsheet as cells.
std::u16string tableText(const std::vector<std::u16string>& columns,
                         const std::vector<TableRow>& rows, std::u16string_view lineEnd);

using Conditions = std::vector<std::pair<std::u16string, std::u16string>>;

// A view's copy: its title, the conditions it was computed at (label and text), an empty
// line, then its table.
std::u16string viewText(std::u16string_view title, const Conditions& conditions,
                        const std::vector<std::u16string>& columns,
                        const std::vector<TableRow>& rows, std::u16string_view lineEnd);

// 计算过程 of a Calculate.
Table sheetTable(const SheetSource& source, std::u16string_view lineEnd);

// 酸露点对比's entries as typed, and the measured SO3's unit chosen.
struct AcidInputs {
    std::array<std::u16string, 4> texts;
    SO3Unit unit = SO3Unit::PpmWet;
};
AcidInputs defaultAcidInputs();

// 酸露点对比's conditions as a copy states them: each entry's label (with the unit it was
// given in) and its figure whole; an SO3 not measured is empty.
Conditions acidConditionTexts(const AcidConditions& conditions, char16_t decimal);

// 酸露点对比 of a Calculate under `conditions` (the entries as they last read well), with the
// entries as typed.
Table acidTable(const SheetSource& source, const AcidConditions& conditions,
                const AcidInputs& inputs, std::u16string_view lineEnd);

// 冷端校核's entries: the surface, the four texts as typed, and the design dew point chosen
// (0: the highest; k: the comparison's k-th acid dew point).
struct ColdEndInputs {
    Surface surface = Surface::RotaryAirHeater;
    std::array<std::u16string, 4> texts;
    std::size_t design = 0;
};
ColdEndInputs defaultColdEndInputs(const NumberFormat& format);

// The check at `conditions` (read from the inputs; the surface and design row set).
ColdEndCheck coldEndCheck(const SheetSource& source, const AcidConditions& acid,
                          const ColdEndConditions& conditions);

// 冷端校核 of a Calculate, 酸露点对比's rows at `acid`.
Table coldEndTable(const SheetSource& source, const AcidConditions& acid,
                   const ColdEndConditions& conditions, const ColdEndInputs& inputs,
                   std::u16string_view lineEnd);

// The entry texts as the dialog hands them back, and what the entries become: a surface
// chosen anew brings its k and t; the rest stays as typed.
ColdEndInputs coldEndInputsFrom(const std::vector<TableInput>& inputs, const ColdEndInputs& before,
                                const NumberFormat& format);
AcidInputs acidInputsFrom(const std::vector<TableInput>& inputs, const AcidInputs& before);

// Formula two's caution for the window's three results: none, or "公式二比…偏低 N ℃" with why.
std::u16string formulaTwoCaution(const DewPointResults& results, char16_t decimal);
