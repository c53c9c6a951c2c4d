/*
 * Builds the rows of the calculation sheet from one stored Calculation. It writes one entry row
 * per readingTable entry, then the analysis checks and any cautions, then one row per quantity in
 * the quantities table, in that table's order. sheetSource keeps a Calculation only when its
 * computed flag is set, so calculationSheet only ever sees those. Rows that hold a figure carry
 * two texts: a rounded value for people, and the full formatNumber text in whole. A quantity that
 * was not formed shows notFormed, except the step named by results.failure, which shows the
 * failure kind and sets failed.
 */
#include "calc/sheet.h"

#include "calc/checks.h"
#include "calc/quantities.h"

#include <cmath>

namespace {

// An as-received analysis adds up to 100 %, and Mendeleev's formula puts the net
// calorific value near the entered one: a mistyped analysis shows here though the
// results look plausible. Shown only; nothing depends on them.
void appendChecks(const DewPointInputs& in, const NumberFormat& format,
                  std::vector<SheetRow>& rows) {
    using enum SheetRowKind;
    // One decimal mark serves both formatForPeople and formatNumber, so the check rows are written
    // in the same locale as the entry rows.
    const char16_t d = format.decimal;
    const double sum = analysisSum(in);
    rows.push_back(
        {Check, u"收到基成分之和", u"ΣMt…St,ar", formatForPeople(sum, Figure::Percent, d), u"%",
         u"Mt + Aar + Car + Har + Oar + Nar + St,ar（应为 100 %）", formatNumber(sum, d)});

    const double mendeleev = mendeleevEstimate(in);
    rows.push_back({Check, u"门捷列夫公式估算的低位发热量", u"QM",
                    formatForPeople(mendeleev, Figure::Quantity, d), u"kJ/kg",
                    u"339 × Car + 1030 × Har - 109 × (Oar - St,ar) - 25 × Mt",
                    formatNumber(mendeleev, d)});

    // The difference is signed: it is positive when the entered Qnet,ar is above the Mendeleev
    // estimate.
    const double apart = in.Qnet - mendeleev;
    std::u16string value = formatForPeople(apart, Figure::Quantity, d);
    // The relative figure comes from mendeleevDeviation and is appended only when it is finite;
    // otherwise the row shows just the absolute difference in kJ/kg.
    if (const double relative = mendeleevDeviation(in); std::isfinite(relative))
        value += u"（" + formatForPeople(relative, Figure::Percent, d) + u" %）";
    rows.push_back({Check, u"输入值与估算值之差", u"Qnet,ar - QM", value, u"kJ/kg",
                    u"Qnet,ar - QM（括号内为相对于 QM 的百分数）", formatNumber(apart, d)});

    // Each caution becomes a row of its own, with its text in the expression column and no symbol,
    // value, unit or whole.
    for (const ::Caution& c : plausibilityChecks(in, d))
        rows.push_back({Caution, u"注意", {}, {}, {}, c.text, {}});
}

// The rounding style is chosen from the unit text alone. "℃" gives Temperature and "%" gives
// Percent; every other unit, including "%/(MJ/kg)", which is not exactly "%", gives Quantity.
Figure figureOf(std::u16string_view unit) {
    return unit == u"℃" ? Figure::Temperature : unit == u"%" ? Figure::Percent : Figure::Quantity;
}

} // namespace

std::optional<SheetSource> sheetSource(Calculation c, const NumberFormat& format) {
    if (!c.computed)
        return std::nullopt;
    return SheetSource{std::move(c), format};
}

std::vector<SheetRow> calculationSheet(const SheetSource& source) {
    const Calculation& c = source.calculation;
    const NumberFormat& format = source.format;
    std::vector<SheetRow> rows;
    for (const Entry& e : readingTable) {
        // As typed, where the Calculate kept the text; else the figure it read.
        const std::u16string& typed = c.texts[indexOf(e.input)];
        const std::u16string whole = formatNumber(c.inputs.*e.field, format.decimal);
        rows.push_back({SheetRowKind::Entry, std::u16string(e.name), std::u16string(e.symbol),
                        typed.empty() ? whole : typed, std::u16string(e.unit), u"输入值", whole,
                        false});
    }
    appendChecks(c.inputs, format, rows);

    const std::optional<CalcFailure>& failure = c.results.failure;
    for (const Quantity& q : quantities) {
        SheetRow row{SheetRowKind::Step,
                     std::u16string(q.name),
                     std::u16string(q.symbol),
                     {},
                     std::u16string(q.unit),
                     std::u16string(q.expression),
                     {},
                     false};
        // formedStep decides whether steps[q.step] holds a value; the failing step and the steps
        // after it do not.
        if (formedStep(c.results, q.step)) {
            row.value = formatForPeople(c.results.steps[q.step], figureOf(q.unit), format.decimal);
            row.whole = formatNumber(c.results.steps[q.step], format.decimal);
        } else if (failure && failure->step == q.step) { // the step it stopped at
            row.value = failureKindName(failure->kind);
            row.failed = true;
        } else {
            row.value = notFormed;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}
