#pragma once

// The calculation sheet (计算过程) of one Calculate: the entries as it read them, two
// checks of the analysis, and every quantity it formed, in the order formed, each with
// its name, symbol, value, unit and expression. Built from the core's own values, no
// second evaluation; both windows only show it.

#include "calc/calculate.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct SheetRow {
    std::u16string name, symbol, value, unit, expression;
    bool failed = false; // the step the calculation stopped at: `value` names the kind
};

inline constexpr std::u16string_view notFormed = u"—";

// What 计算过程 is built from: the last Calculate that computed anything, and the number
// format it read and wrote numbers in.
struct SheetSource {
    Calculation calculation;
    NumberFormat format;
};

// What a window keeps after a Calculate for its 计算过程: nothing when the Calculate
// stopped at an entry that is not a number (the menu item is then greyed out).
std::optional<SheetSource> sheetSource(Calculation c, const NumberFormat& format);

// Numbers are written as the result fields write theirs; the two checks are rounded
// (0.01 %, 1 kJ/kg) and change nothing.
std::vector<SheetRow> calculationSheet(const SheetSource& source);
