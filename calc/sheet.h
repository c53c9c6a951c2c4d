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

// What a row of the sheet holds: an entry as read, a check of the analysis (a figure, or a
// check that failed, which says why), or a quantity formed.
enum class SheetRowKind { Entry, Check, Caution, Step };

struct SheetRow {
    SheetRowKind kind = SheetRowKind::Step;
    // `value` as a person reads it: an entry as typed, a figure rounded (formatForPeople);
    // `whole` the figure in full, as the result fields write it (empty where `value` is
    // all there is: a kind of failure, "—").
    std::u16string name, symbol, value, unit, expression, whole;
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

// Entries as typed, figures rounded for people with their whole values beside; the checks
// change nothing; each check that fails (calc/checks.h) follows them as a row of its own.
std::vector<SheetRow> calculationSheet(const SheetSource& source);
