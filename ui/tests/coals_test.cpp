#include "ui/coals.h"

#include "calc/checks.h"
#include "calc/entries.h"
#include "testing/defaults.h"

#include <gtest/gtest.h>

namespace {

const NumberFormat point{u'.', u','};

constexpr int results = CoalComparison::firstResultRow, checks = CoalComparison::firstCheckRow;

// As a spreadsheet copies a fuel study: items in another order, units in the labels, rows
// the program does not use, an empty line, a row of coal names, and one bad cell.
constexpr std::u16string_view study = u"项目\t设计煤种\t校核煤种1\t校核煤种2\r\n"
                                      u"Qnet,ar (kJ/kg)\t23570\t21000\t19500\r\n"
                                      u"Mad,%\t2.1\t1.8\t3.0\r\n"
                                      u"Car,%\t60.88\t55.2\t50.1\r\n"
                                      u"Har,%\t3.49\t3.2\t3.0\r\n"
                                      u"Oar,%\t9.46\t8.1\t7.9\r\n"
                                      u"Nar,%\t0.7\t0.9\t0.8\r\n"
                                      u"St,ar,%\t0.33\t0.8\t1.2x\r\n"
                                      u"\r\n"
                                      u"Mt,%\t18.4\t20.5\t24\r\n"
                                      u"Aar,%\t6.79\t11.3\t13.0\r\n"
                                      u"Vdaf,%\t35.2\t33.0\t30.1\r\n";

CoalComparison studied() {
    CoalComparison grid;
    grid.start(testing_support::defaultTexts());
    EntryTexts main = testing_support::defaultTexts();
    main[8] = u"1.35"; // the window's α, which the study lacks
    EXPECT_EQ(grid.paste(study, main, point), u"");
    return grid;
}

TEST(CoalComparison, ReadsAFuelStudyTakingTheWindowsCoefficients) {
    const CoalComparison grid = studied();
    ASSERT_EQ(grid.columns(), 4);
    EXPECT_EQ(grid.cell(CoalComparison::nameRow, 2), u"校核煤种1");
    EXPECT_EQ(grid.entries(2), (EntryTexts{u"20.5", u"11.3", u"55.2", u"3.2", u"8.1", u"0.9",
                                           u"0.8", u"21000", u"1.35", u"0.9", u"0.7"}));
    EXPECT_EQ(grid.entries(3)[6], u"1.2x");
    // The coefficients not in the table say where they came from.
    EXPECT_NE(grid.toolTip(CoalComparison::firstEntryRow + 8, 2).find(u"取自主窗口"),
              std::u16string::npos);
    EXPECT_EQ(grid.toolTip(CoalComparison::firstEntryRow + 6, 2), u"");
    EXPECT_EQ(grid.note(), u"没有读入的行：“Mad,%”（非收到基）、“Vdaf,%”（不需要）。"
                           u"请注意：收到基硫（St,ar）：“校核煤种2”为“1.2x”，不是数字，无法计算。");
    EXPECT_EQ(grid.current(), (CellPlace{CoalComparison::firstEntryRow, 1}));
}

// Every column through the Calculate command: each result shows the core's figure rounded
// for people with the whole value on hover; the bad cell's column says why in its own cells
// and marks the cell at fault, which becomes current; the other columns compute all the same.
TEST(CoalComparison, CalculatesEveryColumnAndMarksTheCellAtFault) {
    CoalComparison grid = studied();
    grid.calculate(point, AcidConditions{});
    for (int c = 0; c < 3; ++c) {
        DewPointInputs in;
        for (std::size_t k = 0; k < entries.size(); ++k)
            in.*entries[k].field = *parseNumber(grid.entries(c)[k], u'.');
        const DewPointResults r = computeDewPoints(in);
        const double expected[] = {r.steps[Step::x], r.steps[Step::ts], r.t1, r.t2, r.t3};
        const Figure figure[] = {Figure::Percent, Figure::Temperature, Figure::Temperature,
                                 Figure::Temperature, Figure::Temperature};
        for (int k = 0; k < 5; ++k) {
            EXPECT_EQ(grid.cell(results + k, c), formatForPeople(expected[k], figure[k], u'.'));
            EXPECT_NE(grid.toolTip(results + k, c).find(formatNumber(expected[k], u'.')),
                      std::u16string::npos);
        }
        EXPECT_EQ(grid.mark(results, c), CellMark::None);
    }
    for (int k = 0; k < CoalComparison::resultRows; ++k)
        EXPECT_EQ(grid.cell(results + k, 3), u"数字转换：收到基硫（St,ar）");
    const int sulfurRow = CoalComparison::firstEntryRow + 6;
    EXPECT_EQ(grid.mark(sulfurRow, 3), CellMark::Fault);
    EXPECT_NE(grid.toolTip(sulfurRow, 3).find(u"“1.2x”不是数字"), std::u16string::npos);
    EXPECT_EQ(grid.current(), (CellPlace{sulfurRow, 3}));
}

TEST(CoalComparison, AnArithmeticFailureKeepsWhatWasFormed) {
    CoalComparison grid;
    EntryTexts noAsh = testing_support::defaultTexts();
    noAsh[1] = u"0";
    grid.start(noAsh);
    grid.calculate(point, AcidConditions{});
    EXPECT_EQ(grid.cell(results, 0), u"8.28"); // x
    EXPECT_EQ(grid.cell(results + 2, 0), u"除以零：公式二露点升高值 Δt2");
    EXPECT_EQ(grid.mark(results + 2, 0), CellMark::Fault);
    EXPECT_EQ(grid.cell(results + 7, 0), u"120.1"); // Okkes needs no Δt2
}

// Under each coal's results, the checks of its analysis: marked where they fail, with what
// is implausible on hover; a marked coal still computes.
TEST(CoalComparison, EveryCoalIsCheckedAndAMarkedCoalStillComputes) {
    CoalComparison grid;
    grid.start(testing_support::defaultTexts());
    grid.calculate(point, AcidConditions{});
    for (int k = 0; k < CoalComparison::checkRows; ++k)
        EXPECT_EQ(grid.mark(checks + k, 0), CellMark::None);
    EXPECT_EQ(grid.cell(checks, 0), u"100.05");
    EXPECT_EQ(grid.cell(checks + 1, 0), u"22780");
    EXPECT_EQ(grid.cell(checks + 3, 0), u"3.48");

    grid.edit(CoalComparison::firstEntryRow + 7, 0, u"22.35"); // MJ/kg in the kJ/kg entry
    grid.edit(CoalComparison::firstEntryRow, 0, u"150");
    grid.calculate(point, AcidConditions{});
    EXPECT_EQ(grid.mark(CoalComparison::firstEntryRow + 7, 0), CellMark::Caution);
    EXPECT_NE(grid.toolTip(CoalComparison::firstEntryRow + 7, 0).find(u"像是 MJ/kg？"),
              std::u16string::npos);
    EXPECT_EQ(grid.mark(CoalComparison::firstEntryRow, 0), CellMark::Caution);
    EXPECT_EQ(grid.mark(checks, 0), CellMark::Caution);
    EXPECT_NE(grid.toolTip(checks, 0).find(u"不在 99.5～100.5 %"), std::u16string::npos);
    EXPECT_EQ(grid.mark(checks + 2, 0), CellMark::Caution);
    EXPECT_EQ(grid.mark(checks + 3, 0), CellMark::Caution);
    EXPECT_FALSE(grid.cell(results + 2, 0).empty());
    EXPECT_EQ(grid.mark(results + 2, 0), CellMark::None);
}

// An entry typed after 计算 leaves its column's results empty: they no longer match it.
TEST(CoalComparison, AnEntryTypedClearsItsColumnsResultsOnly) {
    CoalComparison grid = studied();
    grid.calculate(point, AcidConditions{});
    grid.edit(CoalComparison::nameRow, 1, u"新名字");
    EXPECT_FALSE(grid.cell(results + 2, 1).empty());
    grid.edit(CoalComparison::firstEntryRow + 6, 1, u"0.5");
    EXPECT_EQ(grid.cell(results + 2, 1), u"");
    EXPECT_EQ(grid.cell(checks, 1), u"");
    EXPECT_FALSE(grid.cell(results + 2, 0).empty());
    grid.edit(results + 2, 0, u"1"); // results are not typed into
    EXPECT_NE(grid.cell(results + 2, 0), u"1");
}

TEST(CoalComparison, ColumnsAreAddedRemovedAndNamedUpToAHundred) {
    CoalComparison grid;
    grid.start(testing_support::defaultTexts());
    EXPECT_FALSE(grid.canRemove()); // one coal stays, to type into
    grid.addCoal();
    EXPECT_EQ(grid.cell(CoalComparison::nameRow, 1), u"校核煤种1");
    EXPECT_EQ(grid.current(), (CellPlace{CoalComparison::nameRow, 1}));
    EXPECT_EQ(grid.entries(1), testing_support::defaultTexts());
    grid.edit(CoalComparison::nameRow, 1, u"混煤 A");
    while (grid.canAdd())
        grid.addCoal();
    EXPECT_EQ(grid.columns(), CoalComparison::maxCoals);
    grid.setCurrent({CoalComparison::firstEntryRow, 0});
    grid.removeCoal();
    EXPECT_EQ(grid.columns(), CoalComparison::maxCoals - 1);
    EXPECT_EQ(grid.cell(CoalComparison::nameRow, 0), u"混煤 A");
    EXPECT_TRUE(grid.canAdd());
}

// 复制: its title and orientation, the conditions, then every row with whole values; the
// coefficients' origin is said per coal.
TEST(CoalComparison, CopiesTheConditionsAndEveryRowWhole) {
    CoalComparison grid = studied();
    grid.calculate(point, AcidConditions{});
    const std::u16string text = grid.copyText(
        {{u"烟气压力（kPa）", u"101.325"}, {u"实测 SO3 浓度（ppm（湿基））", u""}}, u"\r\n");
    EXPECT_TRUE(
        text.starts_with(u"多煤种对比\t每列一个煤种\r\n烟气压力（kPa）\t101.325\r\n"
                         u"实测 SO3 浓度（ppm（湿基））\t\r\n\r\n煤种\t设计煤种\t设计煤种\t"));
    EXPECT_NE(text.find(u"\r\nα、Ks、Ka 取自\t本列\tα、Ks、Ka 取自主窗口\t"), std::u16string::npos);
    EXPECT_NE(text.find(u"\r\n公式一，℃\t87.28481783477017\t"), std::u16string::npos);
    EXPECT_NE(text.find(u"\r\n门捷列夫估算值 QM，kJ/kg\t" +
                        formatNumber(mendeleevEstimate(testing_support::defaultInputs()), u'.')),
              std::u16string::npos);
}

} // namespace
