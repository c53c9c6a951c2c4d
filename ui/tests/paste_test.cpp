#include "ui/coals.h"

#include "calc/entries.h"
#include "testing/coal_tables.h"
#include "testing/defaults.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace testing_support;
using namespace std::literals;

const NumberFormat point{u'.', u','};

// A grid as the dialog first shows it: the window's coal, its first entry current.
struct Grid {
    CoalComparison grid;
    EntryTexts main = defaultTexts();

    Grid() { grid.start(main); }
    std::u16string paste(std::u16string_view text) { return grid.paste(text, main, point); }
    std::u16string copy() const { return grid.copyText({}, u"\n"); }
};

std::u16string textOf(std::string_view file) {
    for (const EmbeddedText& t : coalTableFiles)
        if (t.name == file)
            return fromUtf8(t.text);
    ADD_FAILURE() << "no table " << file;
    return {};
}

std::u16string_view named(std::u16string_view name) {
    return name;
}

// Every table as engineers lay them out: each coal read is the coal an engineer would type
// in kJ/kg (the same doubles, so the same figures), α, Ks and Ka the window's; a coal with a
// bad cell is marked where it stops; every row not read is named in the note.
TEST(CoalTables, EveryBlockReadsAsTheCoalsTypedOrSaysWhy) {
    for (const TableReading& reading : coalTableReadings()) {
        SCOPED_TRACE(reading.file);
        Grid g;
        EXPECT_EQ(g.paste(textOf(reading.file)), u"");
        ASSERT_EQ(g.grid.columns(), 1 + static_cast<int>(reading.coals.size()));
        g.grid.calculate(point, AcidConditions{});
        for (std::size_t k = 0; k < reading.coals.size(); ++k) {
            const int column = 1 + static_cast<int>(k);
            const ReadCoal& coal = reading.coals[k];
            EXPECT_EQ(g.grid.cell(CoalComparison::nameRow, column), named(coal.name));
            bool fault = false;
            for (int r = 0; r < g.grid.rows(); ++r)
                fault = fault || g.grid.mark(r, column) == CellMark::Fault;
            if (coal.typed[0].empty()) {
                EXPECT_TRUE(fault) << toUtf8(coal.name);
                continue;
            }
            EXPECT_FALSE(fault) << toUtf8(coal.name);
            for (std::size_t e = 0; e < entries.size(); ++e) {
                const std::u16string_view typed = e < 8 ? coal.typed[e] : g.main[e];
                EXPECT_EQ(parseNumber(g.grid.entries(column)[e], u'.'), parseNumber(typed, u'.'))
                    << toUtf8(coal.name) << " " << toUtf8(entries[e].symbol);
            }
        }
        for (std::u16string_view label : reading.notRead)
            EXPECT_NE(g.grid.note().find(u"“" + std::u16string(label) + u"”"), std::u16string::npos)
                << toUtf8(label) << "\n"
                << toUtf8(g.grid.note());
    }
}

// MJ/kg moves the decimal point, kcal/kg is × 4.1868 on the digits: the cell shows what
// typing the kJ/kg figure would, with the figure as given on hover; the note says so.
TEST(Paste, HeatInMegajoulesOrKilocaloriesBecomesKilojoules) {
    const int heat = CoalComparison::firstEntryRow + 7;
    for (const auto& [unit, given, taken] :
         {std::tuple{u"MJ/kg", u"22.35", u"22350"}, std::tuple{u"kcal/kg", u"5340", u"22357.512"},
          std::tuple{u"J/g", u"22350", u"22350"}, std::tuple{u"kJ/kg", u"22350", u"22350"}}) {
        Grid g;
        g.paste(u"项目\t煤\nCar %\t60\nQnet,ar " + std::u16string(unit) + u"\t" + given);
        EXPECT_EQ(g.grid.cell(heat, 1), taken) << toUtf8(unit);
        const bool converted =
            std::u16string_view(unit) == u"MJ/kg" || std::u16string_view(unit) == u"kcal/kg";
        EXPECT_EQ(g.grid.toolTip(heat, 1).find(std::u16string(given) + u" " + unit) !=
                      std::u16string::npos,
                  converted);
        EXPECT_EQ(g.grid.note().find(u"换算为 kJ/kg") != std::u16string::npos, converted);
    }
}

struct Refused {
    std::u16string_view text;
    const char16_t* saying; // a part of the message
};

class RefusedBlock : public testing::TestWithParam<Refused> {};

// A block that cannot be read right is refused whole, with a message that says why, and the
// grid stays exactly as it was.
TEST_P(RefusedBlock, SaysWhyAndLeavesTheGrid) {
    Grid g;
    g.grid.addCoal();
    g.grid.edit(CoalComparison::firstEntryRow, 1, u"20");
    const std::u16string before = g.copy();
    const std::u16string message = g.paste(GetParam().text);
    EXPECT_NE(message.find(GetParam().saying), std::u16string::npos) << toUtf8(message);
    EXPECT_EQ(g.copy(), before);
}

const std::u16string tooLarge((1 << 19) + 1, u'1');
const std::u16string tooLong = [] {
    std::u16string t;
    for (int k = 0; k < 1001; ++k)
        t += u"1\n";
    return t;
}();

INSTANTIATE_TEST_SUITE_P(
    Blocks, RefusedBlock,
    testing::Values(Refused{u"项目\t甲\t乙\n重量\t1\t2\n颜色\t3\t4\n",
                            u"看到的行标题：“项目”、“重量”、“颜色”"},
                    Refused{u"\t\t\n\n\t\r\n", u"没有数据"},
                    Refused{u"Mt\t10\nAar\t1\0007\n"sv, u"第 2 行有控制字符（U+0000）"},
                    Refused{u"Mt\t10\x1b[0m\n", u"U+001B"},
                    Refused{tooLarge, u"1.0 MB，超过了 1 MB 的上限"},
                    Refused{tooLong, u"超过了 1000 行"},
                    Refused{u"煤种\t甲\nCar\t60\n收到基碳 %\t61\n",
                            u"第 2 行“Car”和第 3 行“收到基碳 %”都是收到基碳（Car）"},
                    Refused{u"煤种\t甲\nQnet,ar Btu/lb\t10000\n", u"的单位“Btu/lb”不认识"},
                    Refused{u"煤种\t甲\nCar ‰\t600\n", u"的单位是 %"}));

// A lone CR ends a line as LF and CR LF do, as some programs still write them.
TEST(Paste, ALoneCarriageReturnEndsALine) {
    Grid g;
    EXPECT_EQ(g.paste(u"煤种\t甲\rMt\t10.6\rAar\t17.83\r"), u"");
    ASSERT_EQ(g.grid.columns(), 2);
    EXPECT_EQ(g.grid.entries(1)[0], u"10.6");
    EXPECT_EQ(g.grid.entries(1)[1], u"17.83");
}

// One value sets the current cell; values without labels fill from it to the right and
// down, as a spreadsheet pastes, adding coals where the block runs past the last; rows past
// the entries are not read, and the note says so.
TEST(Paste, ValuesWithoutLabelsFillFromTheCurrentCell) {
    Grid g;
    g.grid.setCurrent({CoalComparison::firstEntryRow + 6, 0});
    EXPECT_EQ(g.paste(u"0.8\r\n"), u"");
    EXPECT_EQ(g.grid.columns(), 1);
    EXPECT_EQ(g.grid.entries(0)[6], u"0.8");
    EXPECT_EQ(g.grid.entries(0)[5], g.main[5]);

    g.grid.setCurrent({CoalComparison::firstEntryRow + 9, 0});
    EXPECT_EQ(g.paste(u"0.85\t0.8\n0.6\t0.65\n1\t2\n"), u"");
    ASSERT_EQ(g.grid.columns(), 2);
    EXPECT_EQ(g.grid.entries(0)[9], u"0.85");
    EXPECT_EQ(g.grid.entries(1)[10], u"0.65");
    EXPECT_EQ(g.grid.cell(CoalComparison::nameRow, 1), u"校核煤种1");
    EXPECT_NE(g.grid.note().find(u"超出的部分没有读入"), std::u16string::npos);
    EXPECT_EQ(g.grid.current(), (CellPlace{CoalComparison::firstEntryRow + 9, 0}));

    // Without a grid to fill, bare values are the entries in the window's order.
    CoalComparison empty;
    empty.paste(
        u"18.4\t20\n6.79\t10\n60.88\t55\n3.49\t3\n9.46\t8\n0.7\t0.8\n0.33\t1\n23570.0\t2e4\n",
        g.main, point);
    ASSERT_EQ(empty.columns(), 2);
    EXPECT_EQ(empty.entries(1)[7], u"2e4");
    EXPECT_EQ(empty.entries(1)[8], g.main[8]);
}

// Past a hundred coals the first ones are added and the note names the first and the last
// left out.
TEST(Paste, AtMostAHundredCoalsAndTheNoteSaysWhichWereLeftOut) {
    std::u16string names = u"煤种", carbon = u"Car";
    for (int k = 1; k <= 101; ++k) {
        names += u"\t煤" + decimalText(static_cast<std::size_t>(k));
        carbon += u"\t60";
    }
    Grid g;
    EXPECT_EQ(g.paste(names + u"\n" + carbon + u"\n"), u"");
    EXPECT_EQ(g.grid.columns(), CoalComparison::maxCoals);
    EXPECT_EQ(g.grid.cell(CoalComparison::nameRow, 99), u"煤99");
    EXPECT_NE(g.grid.note().find(u"第 100 个“煤100”到第 101 个“煤101”（共 2 个）没有读入"),
              std::u16string::npos)
        << toUtf8(g.grid.note());
    EXPECT_FALSE(g.grid.canAdd());
}

// A note a person can read: at most 20 rows not read, then how many more.
TEST(Paste, TheNoteListsTwentyRowsNotReadThenHowManyMore) {
    std::u16string block = u"煤种\t甲\nCar\t60\n";
    for (int k = 0; k < 25; ++k)
        block += u"HGI\t" + decimalText(static_cast<std::size_t>(k)) + u"\n";
    Grid g;
    g.paste(block);
    const std::u16string& note = g.grid.note();
    EXPECT_EQ(std::count(note.begin(), note.end(), u'、'), 19);
    EXPECT_NE(note.find(u"另有 5 行"), std::u16string::npos);
}

// 复制 then 粘贴 gives the same coals whatever they are called: the copy says which way it
// runs, so coals named like entries are not taken for labels.
TEST(Paste, ACopyPastesBackAsTheSameCoalsWhateverTheirNames) {
    Grid g;
    for (int k = 0; k < 12; ++k)
        g.grid.addCoal();
    for (int c = 0; c < g.grid.columns(); ++c)
        g.grid.edit(CoalComparison::nameRow, c, c % 2 ? u"Mt" : u"收到基灰分 Aar %");
    g.grid.edit(CoalComparison::firstEntryRow + 7, 3, u"22.35");
    g.grid.calculate(point, AcidConditions{});
    const std::u16string copy = g.grid.copyText({{u"烟气压力（kPa）", u"101.325"}}, u"\r\n");

    CoalComparison again;
    EXPECT_EQ(again.paste(copy, g.main, point), u"");
    ASSERT_EQ(again.columns(), g.grid.columns());
    for (int c = 0; c < g.grid.columns(); ++c) {
        EXPECT_EQ(again.cell(CoalComparison::nameRow, c), g.grid.cell(CoalComparison::nameRow, c));
        EXPECT_EQ(again.entries(c), g.grid.entries(c));
    }
    EXPECT_EQ(again.note(), u""); // its own rows of results are passed over without a word
}

} // namespace
