#include "ui/coals.h"

#include "testing/defaults.h"

#include <gtest/gtest.h>

namespace {

const NumberFormat point{u'.', u','};

EntryTexts defaults() {
    EntryTexts t;
    for (std::size_t k = 0; k < entries.size(); ++k)
        t[k] = testing_support::defaultText(entries[k].control);
    return t;
}

struct Label {
    const char16_t* text;
    int entry;
};

class LabelOfEntry : public testing::TestWithParam<Label> {};

TEST_P(LabelOfEntry, IsMatchedBySymbolOrNameWithOrWithoutUnitAndPrefix) {
    EXPECT_EQ(entryOfLabel(GetParam().text), GetParam().entry);
}

INSTANTIATE_TEST_SUITE_P(
    Labels, LabelOfEntry,
    testing::Values(Label{u"Mt", 0}, Label{u"全水分（Mt），%", 0}, Label{u"Mt/%", 0},
                    Label{u"全水分", 0}, Label{u"收到基灰分", 1}, Label{u"灰分", 1},
                    Label{u"aar", 1}, Label{u"Car,%", 2}, Label{u"收到基碳（Car）", 2},
                    Label{u"St,ar", 6}, Label{u"Sar", 6}, Label{u"St", 6}, Label{u"St,ar（%）", 6},
                    Label{u"Qnet,ar (kJ/kg)", 7}, Label{u"Qet,ar", 7}, Label{u"Qnet", 7},
                    Label{u"收到基低位发热量（Qet,ar），kJ/kg", 7}, Label{u"低位发热量", 7},
                    Label{u"α", 8}, Label{u"alpha", 8}, Label{u"Ks", 9}, Label{u"SO2转化系数", 9},
                    Label{u"Ka", 10}, Label{u"飞灰系数（Ka）", 10}, Label{u"Mad", -1},
                    Label{u"Mad,%", -1}, Label{u"Vdaf", -1}, Label{u"Qgr,ar", -1},
                    Label{u"空气干燥基水分", -1}, Label{u"", -1}));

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

TEST(PasteCoals, ReadsAFuelStudyInEitherOrientation) {
    EntryTexts main = defaults();
    main[8] = u"1.35"; // the window's α, which the study lacks
    const PastedCoals p = parseCoals(study, main);
    ASSERT_EQ(p.coals.size(), 3u);
    EXPECT_EQ(p.names, (std::vector<std::u16string>{u"设计煤种", u"校核煤种1", u"校核煤种2"}));
    EXPECT_EQ(p.coals[1], (EntryTexts{u"20.5", u"11.3", u"55.2", u"3.2", u"8.1", u"0.9", u"0.8",
                                      u"21000", u"1.35", u"0.9", u"0.7"}));
    EXPECT_EQ(p.coals[2][6], u"1.2x");
    EXPECT_EQ(p.unmatched, (std::vector<std::u16string>{u"Mad,%", u"第 9 行（空行）", u"Vdaf,%"}));

    // The same study with the coals in rows.
    std::u16string turned;
    std::vector<std::vector<std::u16string>> cells;
    for (std::size_t from = 0; from < study.size();) {
        const std::size_t end = study.find(u"\r\n", from);
        std::vector<std::u16string> row;
        std::u16string_view line = study.substr(from, end - from);
        for (std::size_t at = 0;;) {
            const std::size_t tab = line.find(u'\t', at);
            row.emplace_back(line.substr(at, tab == line.npos ? line.npos : tab - at));
            if (tab == line.npos)
                break;
            at = tab + 1;
        }
        if (!line.empty())
            cells.push_back(row);
        from = end + 2;
    }
    for (std::size_t c = 0; c < 4; ++c) {
        for (std::size_t r = 0; r < cells.size(); ++r)
            turned += (r ? u"\t" : u"") + cells[r][c];
        turned += u"\n";
    }
    const PastedCoals t = parseCoals(turned, main);
    EXPECT_EQ(t.names, p.names);
    EXPECT_EQ(t.coals, p.coals);
    EXPECT_EQ(t.unmatched, (std::vector<std::u16string>{u"Mad,%", u"Vdaf,%"}));
}

// Without labels the rows are the entries in the window's order; without α, Ks and Ka
// the window's are taken.
TEST(PasteCoals, WithoutLabelsTakesTheWindowsOrder) {
    const PastedCoals p = parseCoals(u"18.4\t20\n6.79\t10\n60.88\t55\n3.49\t3\n9.46\t8\n0.7\t0.8\n"
                                     u"0.33\t1\n23570.0\t20000\n",
                                     defaults());
    ASSERT_EQ(p.coals.size(), 2u);
    EXPECT_EQ(p.coals[0], defaults());
    EXPECT_EQ(p.coals[1][7], u"20000");
    EXPECT_EQ(p.coals[1][8], u"1.4");
    EXPECT_TRUE(p.names.empty());
    EXPECT_TRUE(p.unmatched.empty());
}

// Every column through the Calculate command: each computed cell is the core's figure
// written as the result fields write it; the bad cell's column says why in its own cells
// and marks the cell at fault; the other columns compute all the same.
TEST(CoalComparison, CalculatesEveryColumnAndMarksTheCellAtFault) {
    CoalComparison grid;
    grid.start(defaults());
    grid.paste(study, defaults());
    EXPECT_EQ(grid.columns(), 4);
    EXPECT_EQ(grid.note(), u"以下各行不是程序的输入项，没有读入：Mad,%、第 9 行（空行）、Vdaf,%。");
    grid.calculate(point, AcidConditions{});

    for (int c = 0; c < 3; ++c) {
        DewPointInputs in;
        for (std::size_t k = 0; k < entries.size(); ++k)
            in.*entries[k].field = *parseNumber(grid.entries(c)[k], u'.');
        const DewPointResults r = computeDewPoints(in);
        const double expected[] = {r.steps[Step::x], r.steps[Step::ts], r.t1, r.t2, r.t3};
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(grid.cell(CoalComparison::firstResultRow + k, c),
                      formatNumber(expected[k], u'.'))
                << "column " << c << ", result " << k;
        EXPECT_FALSE(grid.marked(CoalComparison::firstResultRow, c));
    }
    EXPECT_EQ(grid.cell(CoalComparison::firstResultRow + 2, 0), u"87.28481783477017");
    EXPECT_EQ(grid.cell(CoalComparison::nameRow, 3), u"校核煤种2");
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(grid.cell(CoalComparison::firstResultRow + k, 3), u"数字转换：收到基硫（St,ar）");
    const int sulfurRow = CoalComparison::firstEntryRow + 6;
    EXPECT_TRUE(grid.marked(sulfurRow, 3));
    EXPECT_EQ(grid.firstFault(), (std::pair{sulfurRow, 3}));
}

TEST(CoalComparison, AnArithmeticFailureKeepsWhatWasFormed) {
    CoalComparison grid;
    EntryTexts noAsh = defaults();
    noAsh[1] = u"0";
    grid.start(noAsh);
    grid.calculate(point, AcidConditions{});
    const int results = CoalComparison::firstResultRow;
    EXPECT_EQ(grid.cell(results, 0), u"8.282494724486527"); // x
    EXPECT_EQ(grid.cell(results + 2, 0), u"除以零：公式二露点升高值 Δt2");
    EXPECT_TRUE(grid.marked(results + 2, 0));
    EXPECT_EQ(grid.cell(results + 7, 0).substr(0, 6), u"120.05"); // Okkes needs no Δt2
}

// "复制" gives the whole grid as cells; pasted back, it reads as the same coals.
TEST(CoalComparison, CopiesAsCellsThatPasteBack) {
    CoalComparison grid;
    grid.start(defaults());
    grid.paste(study, defaults());
    grid.calculate(point, AcidConditions{});
    const std::u16string text = grid.copyText(u"\r\n");
    EXPECT_EQ(text.substr(0, text.find(u"\r\n")),
              u"煤种\t设计煤种\t设计煤种\t校核煤种1\t校核煤种2");
    EXPECT_EQ(std::count(text.begin(), text.end(), u'\n'), grid.rows());
    EXPECT_EQ(std::count(text.begin(), text.end(), u'\t'), grid.rows() * grid.columns());

    CoalComparison again;
    again.start(defaults());
    again.paste(text, defaults());
    ASSERT_EQ(again.columns(), 5);
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(again.entries(c + 1), grid.entries(c));
    // The result rows are no entries: listed, not read.
    EXPECT_NE(again.note().find(u"公式一，℃"), std::u16string::npos);
}

TEST(CoalComparison, ColumnsAreAddedRemovedAndNamedUpToAHundred) {
    CoalComparison grid;
    grid.start(defaults());
    EXPECT_TRUE(grid.addCoal());
    EXPECT_EQ(grid.cell(CoalComparison::nameRow, 1), u"校核煤种1");
    EXPECT_EQ(grid.entries(1), defaults());
    grid.edit(CoalComparison::nameRow, 1, u"混煤 A");
    grid.edit(CoalComparison::firstEntryRow + 6, 1, u"0.9");
    EXPECT_EQ(grid.entries(1)[6], u"0.9");
    while (grid.addCoal()) {
    }
    EXPECT_EQ(grid.columns(), CoalComparison::maxCoals);
    grid.removeCoal(0);
    EXPECT_EQ(grid.columns(), CoalComparison::maxCoals - 1);
    EXPECT_EQ(grid.cell(CoalComparison::nameRow, 0), u"混煤 A");
    grid.paste(study, defaults());
    EXPECT_EQ(grid.columns(), CoalComparison::maxCoals);
    EXPECT_TRUE(grid.note().starts_with(u"最多 100 个煤种，其余未读入。"));
}

} // namespace
