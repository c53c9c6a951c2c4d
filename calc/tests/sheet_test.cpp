#include "calc/sheet.h"
#include "testing/memory_window.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using testing_support::MemoryWindow;

const NumberFormat point{u'.', u','};

std::vector<SheetRow> sheetOf(MemoryWindow& w, const NumberFormat& format) {
    return calculationSheet(*sheetSource(runCalculate(w, format), format));
}

const SheetRow& row(const std::vector<SheetRow>& rows, std::u16string_view symbol) {
    const auto it = std::find_if(rows.begin(), rows.end(),
                                 [&](const SheetRow& r) { return r.symbol == symbol; });
    if (it == rows.end())
        throw std::runtime_error("no row");
    return *it;
}

TEST(Sheet, DefaultsShowTheEntriesTheChecksAndEveryQuantityAsFormed) {
    MemoryWindow w;
    const Calculation c = runCalculate(w, point);
    const std::vector<SheetRow> rows = calculationSheet(*sheetSource(c, point));
    ASSERT_EQ(rows.size(), 11u + 3u + 17u);

    // The entries in reading order, named and measured as the window names them.
    EXPECT_EQ(rows[0].name, u"除尘器出口过量空气系数");
    EXPECT_EQ(rows[0].symbol, u"α");
    EXPECT_EQ(rows[9].name, u"收到基硫");
    EXPECT_EQ(rows[9].symbol, u"St,ar");
    EXPECT_EQ(rows[9].value, u"0.33");
    EXPECT_EQ(rows[9].unit, u"%");
    EXPECT_EQ(rows[10].value, u"23570.0"); // as typed
    EXPECT_EQ(rows[10].whole, u"23570");
    EXPECT_EQ(rows[10].unit, u"kJ/kg");

    // The checks of the analysis: it adds up to 100.05 %, and Mendeleev's formula puts the
    // calorific value 792 kJ/kg (3.5 % of the estimate) below the entered one.
    EXPECT_EQ(row(rows, u"ΣMt…St,ar").value, u"100.05");
    EXPECT_EQ(row(rows, u"QM").value, u"22780");
    EXPECT_EQ(row(rows, u"Qnet,ar - QM").value, u"792.2（3.48 %）");

    // Every quantity in the order formed, rounded for people and whole beside, none marked.
    const std::u16string_view order[] = {u"V0", u"VN2", u"VCO2", u"VSO2", u"VH2O0", u"x",
                                         u"ts", u"S1",  u"A1",   u"Δt1",  u"Δt3",   u"S2",
                                         u"A2", u"Δt2", u"t1",   u"t2",   u"t3"};
    for (int k = 0; k < stepCount; ++k) {
        const SheetRow& q = rows[14 + k];
        EXPECT_EQ(q.symbol, order[k]);
        EXPECT_EQ(q.whole, formatNumber(c.results.steps[static_cast<Step>(k)], u'.'));
        EXPECT_FALSE(q.failed);
        EXPECT_FALSE(q.expression.empty());
    }
    EXPECT_EQ(row(rows, u"ts").value, u"41.4");
    EXPECT_EQ(row(rows, u"ts").whole, u"41.449460785595555");
    EXPECT_EQ(row(rows, u"V0").value, u"6.032");
    EXPECT_EQ(row(rows, u"x").value, u"8.28");
    EXPECT_EQ(row(rows, u"t2").whole, w.result(Formula::Two));
}

TEST(Sheet, NumbersFollowTheUsersDecimalSeparator) {
    MemoryWindow w;
    const NumberFormat comma{u',', u'.'};
    const std::vector<SheetRow> rows = sheetOf(w, comma);
    EXPECT_EQ(row(rows, u"ΣMt…St,ar").value, u"100,05");
    EXPECT_EQ(row(rows, u"Qnet,ar - QM").value, u"792,2（3,48 %）");
    EXPECT_EQ(row(rows, u"ts").whole, u"41,449460785595555");
}

TEST(Sheet, AFailureShowsWhatWasFormedMarksItsStepAndNothingAfter) {
    MemoryWindow w;
    w.entry(Input::Aar) = u"0";
    const Calculation c = runCalculate(w, point);
    const std::vector<SheetRow> rows = calculationSheet(*sheetSource(c, point));
    ASSERT_EQ(rows.size(), 32u); // the analysis no longer adds up: one caution
    EXPECT_EQ(row(rows, u"A2").whole, u"0");
    EXPECT_EQ(row(rows, u"Δt3").whole, formatNumber(c.results.steps[Step::d3], u'.'));
    const SheetRow& failed = row(rows, u"Δt2");
    EXPECT_TRUE(failed.failed);
    EXPECT_EQ(failed.value, u"除以零");
    for (std::u16string_view later : {u"t1", u"t2", u"t3"}) {
        EXPECT_EQ(row(rows, later).value, u"—");
        EXPECT_FALSE(row(rows, later).failed);
    }
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [](const SheetRow& r) { return r.failed; }),
              1);
}

TEST(Sheet, NothingWhenTheCalculateStoppedAtAnEntry) {
    MemoryWindow w;
    w.entry(Input::Sar) = u"abc";
    EXPECT_FALSE(sheetSource(runCalculate(w, point), point));
}

// An entered value above Mendeleev's estimate and one below it: the percentage keeps the
// difference's sign.
TEST(Sheet, TheDifferenceFromTheEstimateKeepsItsSignInThePercentage) {
    MemoryWindow lignite;
    const std::pair<Input, const char16_t*> entries[] = {
        {Input::Mt, u"35"},     {Input::Aar, u"10"},  {Input::Car, u"40"},  {Input::Har, u"2.8"},
        {Input::Oar, u"11"},    {Input::Nar, u"0.6"}, {Input::Sar, u"0.4"}, {Input::Qnet, u"14000"},
        {Input::alpha, u"1.4"}, {Input::Ks, u"0.9"},  {Input::Ka, u"0.7"}};
    for (const auto& [input, text] : entries)
        lignite.entry(input) = text;
    EXPECT_EQ(row(sheetOf(lignite, point), u"Qnet,ar - QM").value, u"-413.6（-2.87 %）");

    MemoryWindow defaults;
    EXPECT_EQ(row(sheetOf(defaults, point), u"Qnet,ar - QM").value, u"792.2（3.48 %）");
}

} // namespace
