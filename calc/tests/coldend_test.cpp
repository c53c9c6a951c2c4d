/*
 * Tests the cold-end check. compareAcidDewPoints yields acid dew-point rows from a calculated
 * window, and checkColdEnd sets each acid row against the wall temperature of a heating surface.
 * For each row, checkColdEnd gives the margin of the wall over the dew point plus Δ, a verdict,
 * and the lowest gas and lowest medium temperatures that still meet it; it also picks a design
 * row. The fixture compares the window's defaults once per test. Further tests cover
 * formulaTwoRunsLow and the reading of the four cold-end entries from text.
 */
#include "calc/coldend.h"

#include "testing/memory_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

namespace {

using testing_support::MemoryWindow;

// '.' and ',' as the number format's two separators; the defaults test also tries them swapped.
const NumberFormat point{u'.', u','};

AcidComparison compare(MemoryWindow& w, const AcidConditions& acid = {}) {
    // Runs the calculation in the window, builds the sheet's source from the result with the same
    // format, and compares acid dew points under the given AcidConditions.
    return compareAcidDewPoints(*sheetSource(runCalculate(w, point), point), acid);
}

const ColdEndRow& row(const ColdEndCheck& c, std::u16string_view method) {
    const auto it = std::find_if(c.rows.begin(), c.rows.end(),
                                 [&](const ColdEndRow& r) { return r.method == method; });
    // Throwing turns a missing method into a failed test instead of dereferencing the end
    // iterator.
    if (it == c.rows.end())
        throw std::runtime_error("no row");
    return *it;
}

// The surface supplies its own medium temperature and k; gas temperature and margin keep
// ColdEndConditions' defaults.
ColdEndConditions on(Surface surface) {
    ColdEndConditions c;
    c.surface = surface;
    c.mediumTemperature = surfaceType(surface).mediumTemperature;
    c.k = surfaceType(surface).k;
    return c;
}

// The window's default coal at 1 % furnace conversion, no SCR, 101.325 kPa.
class ColdEnd : public testing::Test {
protected:
    // Declared before comparison so it is built first, since comparison's initializer reads it.
    MemoryWindow window;
    const AcidComparison comparison = compare(window);
};

TEST_F(ColdEnd, RotaryAirHeaterAtTheDefaults) {
    const ColdEndCheck c = checkColdEnd(comparison, on(Surface::RotaryAirHeater));
    // The figures below fit a gas at 125 ℃ and a medium at 20 ℃: the wall is their mean, (125 +
    // 20) / 2 = 72.5, and combined is their sum, 145.
    EXPECT_EQ(c.wall, 72.5);
    EXPECT_EQ(c.combined, 145);

    // Every acid dew point in the comparison's order, none of the water-vapour ones.
    ASSERT_EQ(c.rows.size(), comparison.rows.size() - 2);
    for (std::size_t i = 0; i < c.rows.size(); ++i) {
        const AcidRow& a = comparison.rows[c.rows[i].comparisonRow];
        EXPECT_EQ(c.rows[i].method, a.method);
        EXPECT_EQ(c.rows[i].dewPoint, a.celsius);
        EXPECT_EQ(a.method.find(u"水蒸气"), std::u16string::npos);
        EXPECT_TRUE(i == 0 || c.rows[i].comparisonRow > c.rows[i - 1].comparisonRow);
    }

    // design is an index into c.rows, not into the comparison's rows.
    ASSERT_TRUE(c.design);
    const ColdEndRow& vb = c.rows[*c.design];
    EXPECT_EQ(vb.method, u"Verhoff–Banchero");
    EXPECT_NEAR(*vb.dewPoint, 122.14, 5e-3);
    // Margin = wall − (dew point + Δ): 72.5 − 122.14 − 10 = −59.64, so Δ is 10 at the defaults.
    EXPECT_NEAR(*vb.margin, -59.64, 5e-3);
    EXPECT_EQ(verdict(vb), u"不满足");
    // With the wall at the mean, the lowest gas is 2 × (122.14 + 10) − 20 = 244.28 and the lowest
    // medium 2 × 132.14 − 125 = 139.28, both within the rounding of 122.14.
    EXPECT_NEAR(*vb.lowestGas, 244.27, 5e-3);
    EXPECT_NEAR(*vb.lowestMedium, 139.27, 5e-3);

    const ColdEndRow& one = row(c, u"公式一（主窗口）");
    EXPECT_NEAR(*one.dewPoint, 87.285, 5e-4); // 87.2848: shown to two places, 87.28
    EXPECT_NEAR(*one.margin, -24.78, 5e-3);
    EXPECT_NEAR(*one.lowestGas, 174.57, 5e-3);
    EXPECT_NEAR(*one.lowestMedium, 69.57, 5e-3);
}

TEST_F(ColdEnd, LowTemperatureEconomizerFollowsTheWater) {
    const ColdEndCheck c = checkColdEnd(comparison, on(Surface::LowTemperatureEconomizer));
    EXPECT_NEAR(c.wall, 71.08, 5e-3);
    // This surface has no combined figure and no lowest gas temperature; each row gives
    // wallFollowsMedium as the reason instead.
    EXPECT_FALSE(c.combined);
    const ColdEndRow& one = row(c, u"公式一（主窗口）");
    EXPECT_NEAR(*one.lowestMedium, 96.73, 5e-3);
    for (const ColdEndRow& r : c.rows) {
        EXPECT_FALSE(r.lowestGas);
        EXPECT_EQ(r.lowestGasWhyNot, wallFollowsMedium);
    }
}

// At the lowest gas temperature, and at the lowest medium temperature, the wall stands
// exactly the margin above the dew point: the wall is met, neither more nor less.
TEST_F(ColdEnd, LowestTemperaturesBringTheWallToTheDewPointPlusMargin) {
    // The relations must hold for any k, not only the default, so the lowest temperatures invert
    // wallTemperature to within 1e-12.
    for (double k : {0.1, 0.5, 1.0, 2.5}) {
        ColdEndConditions c;
        c.k = k;
        c.margin = 15;
        for (const ColdEndRow& r : checkColdEnd(comparison, c).rows) {
            const double needed = *r.dewPoint + c.margin;
            EXPECT_NEAR(wallTemperature(*r.lowestGas, c.mediumTemperature, k), needed, 1e-12);
            EXPECT_NEAR(wallTemperature(c.gasTemperature, *r.lowestMedium, k), needed, 1e-12);
            // EXPECT_EQ rather than NEAR: the margin must equal this difference to the bit.
            EXPECT_EQ(*r.margin,
                      wallTemperature(c.gasTemperature, c.mediumTemperature, k) - needed);
            // satisfied is margin >= 0, so a margin of exactly zero counts as met.
            EXPECT_EQ(*r.satisfied, *r.margin >= 0);
        }
    }
    // Exactly at the margin is enough.
    ColdEndConditions atMargin;
    const double one = *row(checkColdEnd(comparison, atMargin), u"公式一（主窗口）").dewPoint;
    // A gas at 2 × (t + Δ) − medium puts the wall, the mean of the two at the default k, exactly
    // at t + Δ, the boundary case.
    atMargin.gasTemperature = 2 * (one + atMargin.margin) - atMargin.mediumTemperature;
    EXPECT_EQ(verdict(row(checkColdEnd(comparison, atMargin), u"公式一（主窗口）")), u"满足");
}

// The design row: the one chosen if it has a dew point, else the highest dew point.
TEST_F(ColdEnd, DesignRowIsTheChosenOneOrTheHighest) {
    MemoryWindow w;
    AcidConditions noSO3;
    noSO3.furnaceRate = 0; // the three correlations have no value
    const AcidComparison without = compare(w, noSO3);
    const ColdEndCheck all = checkColdEnd(without, {});
    // The Verhoff–Banchero row is the design row at the defaults, and has no dew point in this
    // comparison.
    const std::size_t verhoff = *checkColdEnd(comparison, {}).design;
    ASSERT_FALSE(all.rows[verhoff].dewPoint);
    EXPECT_FALSE(all.rows[verhoff].margin);
    EXPECT_FALSE(all.rows[verhoff].satisfied);
    EXPECT_FALSE(all.rows[verhoff].lowestGas);
    EXPECT_FALSE(all.rows[verhoff].lowestMedium);
    // A row without a dew point gets an empty verdict, not "不满足".
    EXPECT_EQ(verdict(all.rows[verhoff]), u"");

    std::size_t highest = 0;
    for (std::size_t i = 0; i < all.rows.size(); ++i)
        if (all.rows[i].dewPoint && *all.rows[i].dewPoint > *all.rows[highest].dewPoint)
            highest = i;
    ASSERT_NE(highest, verhoff);

    const struct {
        std::optional<std::size_t> chosen;
        std::size_t design;
    } cases[] = {{std::nullopt, highest}, {0, 0}, {verhoff, highest}, {99, highest}};
    for (const auto& c : cases) {
        ColdEndConditions conditions;
        conditions.designRow = c.chosen;
        EXPECT_EQ(checkColdEnd(without, conditions).design, c.design);
    }

    MemoryWindow failed;
    failed.entry(Input::Aar) = u"0"; // stops before any formula's result
    for (Input input : {Input::Mt, Input::Car, Input::Har, Input::Oar, Input::Nar, Input::Sar})
        failed.entry(input) = u"0"; // and before x
    // With no row holding a dew point there is no design row at all.
    EXPECT_FALSE(checkColdEnd(compare(failed), {}).design);
}

TEST(FormulaTwoCaution, AshRichCoalRunsLowTheDefaultsDoNot) {
    MemoryWindow lean;
    lean.entries = testing_support::leanCoalTexts();
    const DewPointResults r = runCalculate(lean, point).results;
    EXPECT_NEAR(r.t1, 115.44, 5e-3);
    EXPECT_NEAR(r.t2, 56.45, 5e-3);
    EXPECT_NEAR(r.t3, 116.97, 5e-3);
    // The shortfall is min(t1, t3) − t2: 115.44 − 56.45 = 58.99 for the lean coal.
    EXPECT_NEAR(*formulaTwoRunsLow(r.t1, r.t2, r.t3), 58.99, 5e-3);

    MemoryWindow defaults;
    const DewPointResults d = runCalculate(defaults, point).results;
    EXPECT_FALSE(formulaTwoRunsLow(d.t1, d.t2, d.t3));

    // Against the lower of formulas one and three, and only beyond 5 degC.
    EXPECT_EQ(formulaTwoRunsLow(100, 90, 120), 10);
    EXPECT_EQ(formulaTwoRunsLow(120, 90, 100), 10);
    // A gap of exactly 5 ℃ gives nothing, so the amount must exceed 5; a t2 above both also gives
    // nothing.
    EXPECT_FALSE(formulaTwoRunsLow(100, 95, 120));
    EXPECT_FALSE(formulaTwoRunsLow(100, 110, 120));
}

struct EntryCase {
    std::array<std::u16string, 4> texts;
    // Index of the refused entry, counted in the order of texts.
    int badEntry;
    std::u16string_view says;
};

class ColdEndEntries : public testing::TestWithParam<EntryCase> {};

TEST_P(ColdEndEntries, AreRefusedWithAMessageNamingTheEntry) {
    const EntryCase& e = GetParam();
    // Entries 1 to 3 are the medium temperature t, k and the margin Δ, as their messages show.
    const ColdEndReading r = readColdEndEntries(e.texts, point);
    EXPECT_EQ(r.badEntry, e.badEntry);
    // A refused reading carries no conditions, only the bad entry and its message.
    EXPECT_FALSE(r.conditions);
    EXPECT_NE(r.message.find(e.says), std::u16string::npos);
}

// k is refused at zero as well as below, a negative margin has its own wording, and an empty text
// is reported as nothing filled in.
INSTANTIATE_TEST_SUITE_P(
    Cases, ColdEndEntries,
    testing::Values(EntryCase{{u"125", u"20", u"0", u"10"}, 2, u"“传热系数比 k”必须大于零"},
                    EntryCase{{u"125", u"20", u"-1", u"10"}, 2, u"必须大于零"},
                    EntryCase{{u"125", u"20", u"1", u"-0.5"}, 3, u"“裕量 Δ（℃）”不能为负数"},
                    EntryCase{{u"125", u"a", u"1", u"10"}, 1, u"“介质温度 t（℃）”中的“a”不是数字"},
                    EntryCase{{u"", u"20", u"1", u"10"}, 0, u"没有填写数值"}));

// Each surface's entries to begin with read back as its figures, in the user's format.
TEST(ColdEndEntries, DefaultsAreTheSurfacesFigures) {
    // Both separator orders, so texts written in one format read back in that same format.
    for (const NumberFormat& format : {point, NumberFormat{u',', u'.'}})
        for (const SurfaceType& s : surfaceTypes) {
            const ColdEndReading r =
                readColdEndEntries(coldEndDefaultTexts(s.surface, format), format);
            ASSERT_TRUE(r.conditions);
            // Gas temperature and margin are the same for every surface; only the medium
            // temperature and k come from the surface.
            EXPECT_EQ(r.conditions->gasTemperature, ColdEndConditions{}.gasTemperature);
            EXPECT_EQ(r.conditions->mediumTemperature, s.mediumTemperature);
            EXPECT_EQ(r.conditions->k, s.k);
            EXPECT_EQ(r.conditions->margin, ColdEndConditions{}.margin);
        }
}

} // namespace
