#pragma once

// 多煤种对比: several coals side by side, typed or pasted from a spreadsheet, each put
// through the same Calculate command. A grid of texts: a row of coal names, a row per
// entry (in the window's order), then a row per result; a column per coal. The grid is
// kept while the program runs, so that nothing typed or pasted is lost when the dialog
// closes. Standard library only; each window draws the grid and passes edits here.

#include "calc/acid.h"
#include "calc/calculate.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using EntryTexts = std::array<std::u16string, 11>; // in the window's order, Text1 … Text11

// The entry a spreadsheet's label names: by symbol (Mt, Aar, …, St,ar / Sar / St,
// Qnet,ar / Qet,ar / Qnet, α / alpha, Ks, Ka) or by Chinese name (全水分, 收到基灰分, …),
// with or without a unit and the 收到基 prefix; -1 for a label that names none ("Mad",
// "Vdaf", "Qgr,ar").
int entryOfLabel(std::u16string_view label);

struct PastedCoals {
    std::vector<std::u16string> names;     // empty where the paste gave none
    std::vector<EntryTexts> coals;         // an entry the paste lacks is empty
    std::vector<std::u16string> unmatched; // lines (or columns) that name no entry
};

// A block of tab-separated text as a spreadsheet copies it, in either orientation: a
// first column (or row) of labels names the entries; without labels the rows are the
// entries in the window's order. A first row (column) of coal names gives the names.
// α, Ks and Ka that a coal lacks come from `main`.
PastedCoals parseCoals(std::u16string_view text, const EntryTexts& main);

class CoalComparison {
public:
    static constexpr int maxCoals = 100;
    static constexpr int nameRow = 0, firstEntryRow = 1, firstResultRow = 12;

    // The grid starts with one coal, the main window's entries; later openings find it
    // as it was left.
    bool started() const { return !coals_.empty(); }
    void start(const EntryTexts& main);

    int rows() const;
    int columns() const { return static_cast<int>(coals_.size()); }
    std::u16string rowLabel(int row) const;
    std::u16string cell(int row, int column) const;
    bool editable(int row) const { return row < firstResultRow; }
    // The cell a Calculate stopped at in its column: marked, and selected after 计算.
    bool marked(int row, int column) const;
    std::optional<std::pair<int, int>> firstFault() const;

    void edit(int row, int column, std::u16string text);
    // False when there are maxCoals already.
    bool addCoal();
    void removeCoal(int column);
    // Appends the pasted coals (up to maxCoals in all); the note lists what matched no entry.
    void paste(std::u16string_view text, const EntryTexts& main);
    const std::u16string& note() const { return note_; }

    // Every column through the Calculate command; the comparison rows at `acid`.
    void calculate(const NumberFormat& format, const AcidConditions& acid);

    // The whole grid, labels and names included, as tab-separated lines.
    std::u16string copyText(std::u16string_view lineEnd) const;
    const EntryTexts& entries(int column) const { return coals_[column].texts; }

private:
    struct Column {
        std::u16string name;
        EntryTexts texts;
        std::vector<std::u16string> results; // one per result row, after a Calculate
        int faultRow = -1;
    };
    std::u16string nextName() const;

    std::vector<Column> coals_;
    std::u16string note_;
};
