/*
 * Tests the acid dew point comparison built from a stored calculation. The three correlations are
 * checked against reference figures, and compareAcidDewPoints against the window's default
 * entries, both its rows and its gas concentrations. Further tests show how a measured SO3, an SCR
 * rate, zero SO3 and a failed Calculate change the results, and how readAcidEntries reads and
 * refuses its four texts. Each comparison test runs runCalculate on a MemoryWindow and passes the
 * result through sheetSource, so it starts from the same Calculation the sheet is built from.
 */
#include "calc/acid.h"

#include "testing/memory_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using testing_support::MemoryWindow;

// '.' is the decimal mark and ',' groups digits.
const NumberFormat point{u'.', u','};

// The correlations at the figures their users quote: 101.325 kPa, 8 % H2O, 5 ppm SO3.
TEST(AcidCorrelations, GiveThePublishedFiguresAt8PercentWaterAnd5ppm) {
    // verhoffBanchero and zareNezhad take partial pressures in mmHg, and okkes takes them in atm.
    // At one atmosphere, 8 % water is 0.08 × 760 = 60.8 mmHg and 5 ppm SO3 is 0.0038 mmHg.
    const double atm = 1, mmHg = 760;
    EXPECT_NEAR(verhoffBanchero(0.08 * mmHg, 5e-6 * mmHg), 128.2, 0.05);
    EXPECT_NEAR(zareNezhad(0.08 * mmHg, 5e-6 * mmHg), 127.2, 0.05);
    EXPECT_NEAR(okkes(0.08 * atm, 5e-6 * atm), 124.9, 0.05);
    // The kPa-to-mmHg factor must turn 101.325 kPa into exactly 760, since the tests below compare
    // converted pressures.
    EXPECT_DOUBLE_EQ(mmHgPerKPa * 101.325, 760);
}

// The dereference relies on every entry in the window reading as a number, which holds for each
// window these tests build.
SheetSource calculate(MemoryWindow& w) {
    return *sheetSource(runCalculate(w, point), point);
}

// Throws rather than returning end(), so a method name that has no row fails the test instead of
// reading past the rows.
const AcidRow& row(const AcidComparison& c, std::u16string_view method) {
    const auto it = std::find_if(c.rows.begin(), c.rows.end(),
                                 [&](const AcidRow& r) { return r.method == method; });
    if (it == c.rows.end())
        throw std::runtime_error("no row");
    return *it;
}

TEST(AcidComparison, DefaultCoalAtOnePercentFurnaceConversion) {
    MemoryWindow w;
    const SheetSource source = calculate(w);
    const AcidComparison c = compareAcidDewPoints(source, AcidConditions{});
    // Default conditions convert 1 % of the SO2 in the furnace, so SO3 is about 1 % of SO2: 254.59
    // × 0.01 ≈ 2.546 ppm.
    EXPECT_NEAR(*c.gas.Vy, 9.0735, 5e-5);
    EXPECT_NEAR(*c.gas.so2ppm, 254.59, 5e-3);
    EXPECT_NEAR(*c.gas.so3ppm, 2.546, 5e-4);
    // The water vapour pressure is the x formed by the calculation, 8.2825 %, taken of 101.325
    // kPa.
    EXPECT_NEAR(*c.gas.pH2O, 8.282494724486527 / 100 * 101.325, 1e-12);

    // Eleven rows: the correlations, the IAPWS steam dew point, the three formulas with Ka, the
    // window's three results and the cubic ts.
    ASSERT_EQ(c.rows.size(), 11u);
    EXPECT_NEAR(*row(c, u"Verhoff–Banchero").celsius, 122.14, 5e-3);
    EXPECT_NEAR(*row(c, u"ZareNezhad").celsius, 120.73, 5e-3);
    EXPECT_NEAR(*row(c, u"Okkes").celsius, 120.06, 5e-3);
    EXPECT_NEAR(*row(c, u"水蒸气露点（IAPWS-IF97）").celsius, 42.42, 5e-3);
    EXPECT_NEAR(*row(c, u"公式一按图示（含 Ka）").celsius, 87.88, 5e-3);
    EXPECT_NEAR(*row(c, u"公式三按图示（含 Ka）").celsius, 88.03, 5e-3);
    EXPECT_NEAR(*row(c, u"公式二按图示（含 Ka）").celsius, 88.05, 5e-3);

    // The window's results and ts exactly as on screen.
    EXPECT_EQ(*row(c, u"公式一（主窗口）").celsius, 87.28481783477017);
    EXPECT_EQ(*row(c, u"公式二（主窗口）").celsius, 86.55616282714003);
    EXPECT_EQ(*row(c, u"公式三（主窗口）").celsius, 87.47689663904744);
    EXPECT_EQ(*row(c, u"水蒸气露点 ts（三次式）").celsius, 41.449460785595555);
    // The basis quotes x rounded to three decimals.
    EXPECT_EQ(row(c, u"水蒸气露点 ts（三次式）").basis, u"x = 8.282 %");
}

// A measured SO3 replaces the estimate; the SCR's oxidation adds to the furnace's.
TEST(AcidComparison, MeasuredSO3AndTheCatalystsShare) {
    MemoryWindow w;
    const SheetSource source = calculate(w);
    AcidConditions measured;
    // A measured 5 ppm replaces the estimate. Its partial pressure is 5e-6 × 101.325 kPa, and
    // Okkes receives both pressures in atm, divided by 101.325.
    measured.measuredSO3 = 5;
    const AcidComparison m = compareAcidDewPoints(source, measured);
    EXPECT_EQ(*m.gas.so3ppm, 5);
    EXPECT_EQ(*m.gas.pSO3, 5 / 1e6 * 101.325);
    EXPECT_EQ(*row(m, u"Okkes").celsius, okkes(*m.gas.pH2O / 101.325, 5 / 1e6));

    AcidConditions scr;
    // SCR oxidation of 1 % on top of 1 % in the furnace doubles the SO3, from 2.546 to about 5.09
    // ppm.
    scr.scrRate = 1;
    const AcidComparison s = compareAcidDewPoints(source, scr);
    EXPECT_NEAR(*s.gas.so3ppm, 2 * 2.546, 1e-3);
    EXPECT_GT(*row(s, u"Verhoff–Banchero").celsius,
              *row(compareAcidDewPoints(source, {}), u"Verhoff–Banchero").celsius);
}

// No SO3 (no sulfur, or both rates 0): ln 0 has no value, so the three correlations say
// why and give no number; everything else still computes.
TEST(AcidComparison, WithoutSO3TheCorrelationsSayWhy) {
    MemoryWindow w;
    AcidConditions none;
    // With no furnace conversion and the default SCR rate, there is no SO3 for the correlations to
    // take the logarithm of.
    none.furnaceRate = 0;
    const AcidComparison c = compareAcidDewPoints(calculate(w), none);
    for (std::u16string_view method : {u"Verhoff–Banchero", u"ZareNezhad", u"Okkes"}) {
        EXPECT_FALSE(row(c, method).celsius) << std::string(method.begin(), method.end());
        // The basis names ln 0 as the reason.
        EXPECT_NE(row(c, method).basis.find(u"ln 0"), std::u16string::npos);
    }
    EXPECT_TRUE(row(c, u"水蒸气露点（IAPWS-IF97）").celsius);

    MemoryWindow noSulfur;
    // Zero sulfur gives no SO3 at all, and the basis says so instead of naming ln 0.
    noSulfur.entry(Input::Sar) = u"0";
    const AcidComparison s = compareAcidDewPoints(calculate(noSulfur), AcidConditions{});
    EXPECT_FALSE(row(s, u"Okkes").celsius);
    EXPECT_NE(row(s, u"Okkes").basis.find(u"没有 SO3"), std::u16string::npos);
    // No row may carry an infinite or NaN figure; a row either has a finite value or none.
    for (const AcidRow& r : s.rows)
        EXPECT_TRUE(!r.celsius || std::isfinite(*r.celsius));
}

// After a failed Calculate the rows that need a quantity not formed say so; the others
// still give their values.
TEST(AcidComparison, AFailedCalculateLeavesOnlyWhatWasFormed) {
    MemoryWindow w;
    w.entry(Input::Aar) = u"0"; // stops at Δt2, division by zero
    const AcidComparison c = compareAcidDewPoints(calculate(w), AcidConditions{});
    for (std::u16string_view method :
         {u"公式一（主窗口）", u"公式二（主窗口）", u"公式三（主窗口）"}) {
        EXPECT_FALSE(row(c, method).celsius);
        // The basis names the step where the Calculate stopped and the kind of failure.
        EXPECT_EQ(row(c, method).basis, u"未算出：计算在 Δt2 处停止（除以零）");
    }
    EXPECT_TRUE(row(c, u"Verhoff–Banchero").celsius);
    EXPECT_TRUE(row(c, u"公式一按图示（含 Ka）").celsius); // 1.25^0 = 1
    EXPECT_TRUE(c.gas.so3mg);
    // Formula three's back-solved SO3 needs t3, which was not formed.
    EXPECT_FALSE(c.gas.formulaThreeSO3ppm);
    EXPECT_FALSE(c.gas.formulaThreeSO3mg);

    MemoryWindow empty;
    for (Input input : {Input::Mt, Input::Car, Input::Har, Input::Oar, Input::Nar, Input::Sar})
        empty.entry(input) = u"0"; // 0/0 in x
    const AcidComparison e = compareAcidDewPoints(calculate(empty), AcidConditions{});
    EXPECT_FALSE(e.gas.Vy);
    EXPECT_FALSE(e.gas.dryVolume);
    EXPECT_FALSE(e.gas.ashToSO3);
    // With no gas volumes, the mg conversion yields NaN rather than a figure.
    EXPECT_TRUE(std::isnan(wetPpmToMgDry6(1, e.gas, molarMassSO3)));
    for (const AcidRow& r : e.rows)
        EXPECT_FALSE(r.celsius);
}

// The gas as emission figures give it, at the window's defaults and 1 % furnace conversion.
TEST(AcidGasConcentrations, DefaultCoalAtOnePercentFurnaceConversion) {
    MemoryWindow w;
    const SheetSource source = calculate(w);
    const AcidGas g = compareAcidDewPoints(source, AcidConditions{}).gas;
    EXPECT_NEAR(*g.dryVolume, 8.3220, 5e-5);
    EXPECT_NEAR(*g.o2Percent, 6.09, 5e-3);
    EXPECT_NEAR(*g.so2mg, 798.0, 0.05);
    EXPECT_NEAR(*g.so3mg, 9.974, 5e-4);
    EXPECT_NEAR(*g.ashToSO3, 576.0, 0.05);
    EXPECT_NEAR(*g.formulaThreeSO3ppm, 0.04461, 5e-6);
    EXPECT_EQ(*g.formulaThreeSO3mg, wetPpmToMgDry6(*g.formulaThreeSO3ppm, g, molarMassSO3));

    // Formula three's SO3 is the one Verhoff–Banchero turns back into formula three's result.
    const double pw = *g.pH2O * mmHgPerKPa, P = AcidConditions{}.pressure * mmHgPerKPa;
    EXPECT_NEAR(verhoffBanchero(pw, *g.formulaThreeSO3ppm / 1e6 * P), source.calculation.results.t3,
                1e-9);

    // Both directions of the conversion use the same factors.
    for (double molarMass : {molarMassSO2, molarMassSO3})
        for (double ppm : {0.01, 2.546, 3000.0})
            EXPECT_NEAR(mgDry6ToWetPpm(wetPpmToMgDry6(ppm, g, molarMass), g, molarMass), ppm,
                        ppm * 1e-15);
}

// A measured SO3 in mg/m3 (dry, 6 % O2) reaches the correlations as wet ppm; the ash ratio
// follows the SO3 the correlations see, measured or estimated.
TEST(AcidGasConcentrations, MeasuredInMilligramsPerCubicMetre) {
    MemoryWindow w;
    const SheetSource source = calculate(w);
    AcidConditions mg;
    mg.measuredSO3 = 10;
    mg.measuredUnit = SO3Unit::MgPerM3Dry6;
    const AcidComparison c = compareAcidDewPoints(source, mg);
    // 10 mg/m³, dry at 6 % O2, becomes 2.5526 wet ppm, just above the estimated 2.546 ppm, which
    // is 9.974 mg/m³.
    EXPECT_NEAR(*c.gas.so3ppm, 2.5526, 5e-5);
    EXPECT_EQ(*c.gas.so3mg, 10);
    EXPECT_NEAR(*row(c, u"Verhoff–Banchero").celsius, 122.16, 5e-3);

    const AcidComparison estimated = compareAcidDewPoints(source, AcidConditions{});
    AcidConditions same;
    // Measuring exactly the estimated ppm must give the estimate's ash ratio. The ratio divides by
    // SO3, so 10 mg measured gives a smaller ratio than 9.974 estimated.
    same.measuredSO3 = *estimated.gas.so3ppm;
    EXPECT_NEAR(*compareAcidDewPoints(source, same).gas.ashToSO3, *estimated.gas.ashToSO3, 1e-9);
    EXPECT_GT(*estimated.gas.ashToSO3, *c.gas.ashToSO3); // 9.974 mg/m3 estimated, 10 measured

    AcidConditions none;
    none.furnaceRate = 0;
    EXPECT_FALSE(compareAcidDewPoints(source, none).gas.ashToSO3); // no SO3 to divide by
}

// The texts run in this order: furnace rate, SCR rate, measured SO3, pressure. badEntry is the
// index of the refused text, or -1. says is a part of the message; an empty one matches any
// message.
struct EntryCase {
    std::array<std::u16string, 4> texts;
    int badEntry;
    std::u16string_view says;
};

class AcidEntries : public testing::TestWithParam<EntryCase> {};

TEST_P(AcidEntries, AreReadAsTheWindowsEntriesAndRefusedWithAMessage) {
    const EntryCase& e = GetParam();
    const AcidReading r = readAcidEntries(e.texts, SO3Unit::PpmWet, point);
    EXPECT_EQ(r.badEntry, e.badEntry);
    // Conditions exist exactly when no text was refused.
    EXPECT_EQ(r.conditions.has_value(), e.badEntry < 0);
    EXPECT_NE(r.message.find(e.says), std::u16string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AcidEntries,
    testing::Values(
        EntryCase{{u"1", u"0", u"", u"101.325"}, -1, u""},
        EntryCase{{u" 1.5 ", u"0.5", u"3", u"９８"}, -1, u""},
        EntryCase{{u"1x", u"0", u"", u"101.325"}, 0, u"“炉内 SO2→SO3 转化率（%）”中的“1x”不是数字"},
        EntryCase{{u"1", u"", u"", u"101.325"}, 1, u"没有填写数值"},
        EntryCase{{u"-1", u"0", u"", u"101.325"}, 0, u"不能为负数"},
        EntryCase{{u"1", u"-0.5", u"", u"101.325"}, 1, u"不能为负数"},
        EntryCase{{u"60", u"50", u"", u"101.325"},
                  1,
                  u"“炉内 SO2→SO3 转化率（%）”与“SCR 催化剂 SO2 氧化率（%）”之和超过了 100 %"},
        EntryCase{{u"150", u"0", u"", u"101.325"}, 0, u"“炉内 SO2→SO3 转化率（%）”不能大于 100 %"},
        EntryCase{{u"0", u"100.5", u"", u"101.325"}, 1, u"不能大于 100 %"},
        EntryCase{{u"100", u"0", u"", u"50"}, -1, u""},
        EntryCase{{u"1", u"0", u"-2", u"101.325"}, 2, u"不能为负数"},
        EntryCase{{u"1", u"0", u"", u"0"}, 3, u"应在 50～150 kPa 之间"},
        EntryCase{{u"1", u"0", u"", u" 1013.25 "},
                  3,
                  u"“烟气压力（kPa）”应在 50～150 kPa 之间（绝对压力；单位是 kPa，"
                  u"输入的是“1013.25”）。"},
        EntryCase{{u"1", u"0", u"", u"150.01"}, 3, u"输入的是“150.01”"},
        EntryCase{{u"1", u"0", u"", u"1e999"}, 3, u"超出了数值的表示范围"}));

TEST(AcidEntries, ReadTheirNumbers) {
    const AcidReading r = readAcidEntries({u"1.5", u"0.5", u"3", u"98"}, SO3Unit::PpmWet, point);
    ASSERT_TRUE(r.conditions);
    EXPECT_EQ(r.conditions->furnaceRate, 1.5);
    EXPECT_EQ(r.conditions->scrRate, 0.5);
    EXPECT_EQ(r.conditions->measuredSO3, 3);
    EXPECT_EQ(r.conditions->measuredUnit, SO3Unit::PpmWet);
    EXPECT_EQ(r.conditions->pressure, 98);
    // A text of blanks alone also reads as no measured SO3.
    EXPECT_FALSE(readAcidEntries({u"1", u"0", u" ", u"101.325"}, SO3Unit::PpmWet, point)
                     .conditions->measuredSO3);
}

// The measured SO3 keeps the unit it was typed in, and its messages name that unit.
TEST(AcidEntries, KeepTheMeasuredSO3sUnit) {
    // ',' is the decimal mark here, so "9,5" and "101,325" read as 9.5 and 101.325.
    const NumberFormat comma{u',', u'.'};
    const AcidReading r =
        readAcidEntries({u"1", u"0", u"9,5", u"101,325"}, SO3Unit::MgPerM3Dry6, comma);
    ASSERT_TRUE(r.conditions);
    EXPECT_EQ(r.conditions->measuredSO3, 9.5);
    EXPECT_EQ(r.conditions->measuredUnit, SO3Unit::MgPerM3Dry6);
    // Both a non-number and a negative number are refused at index 2, with the label that carries
    // the mg/m³ unit.
    for (const char16_t* so3 : {u"5x", u"-1"}) {
        const AcidReading bad =
            readAcidEntries({u"1", u"0", so3, u"101.325"}, SO3Unit::MgPerM3Dry6, point);
        EXPECT_EQ(bad.badEntry, 2);
        EXPECT_NE(bad.message.find(u"“实测 SO3 浓度（mg/m³）”"), std::u16string::npos);
    }
}

} // namespace
