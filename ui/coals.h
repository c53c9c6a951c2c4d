#pragma once

// 多煤种对比: several coals side by side, typed or pasted from a spreadsheet, each put
// through the same Calculate command and the same checks as the main window. A grid of
// texts: a row of coal names, a row per entry (in the window's order), a row per result,
// then the checks of the analysis; a column per coal. Every rule of the grid is here: what
// a paste does to which cells, which cell is current, which is marked and why, the note,
// adding, removing and which buttons are enabled. The grid is kept while the program runs,
// so nothing typed or pasted is lost when the dialog closes. Standard library only; each
// window draws the grid and passes edits here.

#include "calc/acid.h"
#include "calc/calculate.h"
#include "ui/paste.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// How a cell is drawn beyond its text.
enum class CellMark {
    None,
    Fault,    // where a Calculate stopped: dark red, bold, and current after 计算
    Caution,  // an implausible figure, or a check that failed: a tinted background
    Emphasis, // the row a view's answer rests on: bold
};

inline constexpr unsigned cautionColour = 0xFFF0C0; // 0xRRGGBB, a light amber

struct CellPlace {
    int row = 0, column = 0;
    bool operator==(const CellPlace&) const = default;
};

class CoalComparison {
public:
    static constexpr int maxCoals = 100;
    static constexpr int nameRow = 0, firstEntryRow = 1, firstResultRow = 12;
    static constexpr int resultRows = 8, checkRows = 4;
    static constexpr int firstCheckRow = firstResultRow + resultRows;

    // The grid starts with one coal, the main window's entries; later openings find it
    // as it was left.
    bool started() const { return !coals_.empty(); }
    void start(const EntryTexts& main);

    int rows() const { return firstCheckRow + checkRows; }
    int columns() const { return static_cast<int>(coals_.size()); }
    std::u16string rowLabel(int row) const;
    // The text a cell shows: an entry as typed, a result rounded for people.
    std::u16string cell(int row, int column) const;
    // What hovering over a cell shows: a result's whole value, where a pasted figure came
    // from, what is implausible about it, why a Calculate stopped there; empty when nothing.
    std::u16string toolTip(int row, int column) const;
    CellMark mark(int row, int column) const;
    bool editable(int row) const { return row < firstResultRow; }
    const EntryTexts& entries(int column) const { return coals_[column].texts; }

    // The current cell: where a single value pastes, which coal 删除煤种 and 用此煤种 take.
    CellPlace current() const { return current_; }
    void setCurrent(CellPlace place);

    // A cell typed into. An entry typed leaves its column's results (which no longer match
    // it) empty until the next 计算.
    void edit(int row, int column, std::u16string text);
    bool canAdd() const { return columns() < maxCoals; }
    bool canRemove() const { return columns() > 1; } // one coal stays, to type into
    // A coal after the last, copied from it; it becomes current.
    void addCoal();
    void removeCoal(); // the current one

    // A paste at the current cell: one value sets it; a block of values without labels fills
    // from it, as a spreadsheet does (adding coals to the right where needed); a labelled
    // block adds its coals, α, Ks and Ka where it lacks them from `main`. The message for a
    // block refused whole (the grid then stays as it was), else empty; the note says what
    // was not read.
    std::u16string paste(std::u16string_view text, const EntryTexts& main,
                         const NumberFormat& format);
    const std::u16string& note() const { return note_; }

    // Every column through the Calculate command and the checks; the comparison rows at
    // `acid`. The first cell at fault becomes current.
    void calculate(const NumberFormat& format, const AcidConditions& acid);
    // The conditions the last 计算 used for the comparison rows, if any.
    const std::optional<AcidConditions>& computedAt() const { return computedAt_; }

    // The whole grid, whole values, as tab-separated lines: its title and orientation, the
    // conditions it was computed at (label, text), an empty line, then the table. Pasted
    // back, it gives the same coals.
    std::u16string
    copyText(const std::vector<std::pair<std::u16string, std::u16string>>& conditions,
             std::u16string_view lineEnd) const;

    // The labels of the rows the program computes, which a paste never reads.
    std::vector<std::u16string_view> computedRowLabels() const;

private:
    struct Result {
        std::u16string shown, whole, why;
        CellMark mark = CellMark::None;
    };
    struct Column {
        std::u16string name;
        EntryTexts texts;
        EntryTexts sources;                      // what a paste converted, as it was given
        std::array<bool, 3> coefficientsGiven{}; // α, Ks, Ka typed or pasted, not the window's
        EntryTexts cautions;                     // per entry, after a Calculate
        int faultRow = -1;
        std::u16string faultWhy;
        std::vector<Result> results; // result rows, then check rows; empty before a Calculate
    };
    std::u16string nextName() const;
    void addColumns(std::vector<PastedCoal> coals, const EntryTexts& main, std::size_t& leftOut,
                    std::u16string& firstLeftOut, std::u16string& lastLeftOut);
    void fill(const Cells& cells, const NumberFormat& format);

    std::vector<Column> coals_;
    CellPlace current_{firstEntryRow, 0};
    std::u16string note_;
    std::optional<AcidConditions> computedAt_;
};

// An entry's row label as the grid and the copies write it: "全水分（Mt），%".
std::u16string entryRowLabel(std::size_t entry);

// The title its copies begin with.
inline constexpr std::u16string_view coalsTitle = u"多煤种对比";
