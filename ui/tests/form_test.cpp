#include "ui/form.h"

#include "testing/memory_view.h"
#include "testing/memory_window.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using testing_support::MemoryView;

// Tab walks the entries row by row, the boiler data after the fuel data, then the two
// buttons; the result fields, labels, frames and pictures never take the focus.
static_assert(tabOrder() == std::array<std::string_view, 13>{
                                "Text1", "Text2", "Text3", "Text4", "Text5", "Text6", "Text7",
                                "Text8", "Text9", "Text10", "Text11", "Command1", "Command3"});
static_assert(initialFocus == "Text1");

TEST(Controls, OnlyThePictureWithoutANameIsDecoration) {
    std::vector<std::string_view> decorations;
    for (const ControlRow& row : controlTable)
        if (isDecoration(row))
            decorations.push_back(row.name);
    EXPECT_EQ(decorations, std::vector<std::string_view>{"Image4"});
}

// Each caption in the window reads as the entry's name and symbol: messages and the
// sheet name the entries as the user sees them.
TEST(Controls, EveryEntryIsCaptionedByItsNameAndSymbol) {
    for (const Entry& e : entries) {
        const ControlRow* label = captionOf(e.control);
        ASSERT_NE(label, nullptr) << e.control;
        EXPECT_EQ(label->text, caption(e)) << e.control;
        EXPECT_EQ(findControl(e.control)->kind, ControlKind::Entry);
    }
}

// The rows of Frame3 name controls that exist and share the field's frame and top.
TEST(ResultRows, NameTheFieldsLabelsUnitsAndPicturesOfOneRow) {
    for (const ResultRow& r : resultRows) {
        const ControlRow* field = findControl(r.field);
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->kind, ControlKind::Result);
        for (std::string_view part : {r.name, r.unit, r.picture}) {
            const ControlRow* c = findControl(part);
            ASSERT_NE(c, nullptr) << part;
            EXPECT_EQ(c->container, field->container) << part;
            EXPECT_EQ(c->top, field->top) << part;
        }
        EXPECT_EQ(captionOf(r.field)->name, r.name);
    }
}

struct RowAt {
    int yTwips;
    int row;
};

class ResultRowAt : public testing::TestWithParam<RowAt> {};

// A row's band is its field's height, from the field's top; between the rows, none. The
// point is in pixels at 96 and at 192 DPI.
TEST_P(ResultRowAt, FindsTheRowWhoseBandHoldsThePoint) {
    const RowAt p = GetParam();
    EXPECT_EQ(resultRowAt(p.yTwips / 15, 96), p.row) << p.yTwips;
    EXPECT_EQ(resultRowAt(p.yTwips * 2 / 15, 192), p.row) << p.yTwips;
}

INSTANTIATE_TEST_SUITE_P(Points, ResultRowAt,
                         testing::Values(RowAt{0, -1}, RowAt{345, -1}, RowAt{360, 0}, RowAt{720, 0},
                                         RowAt{735, -1}, RowAt{960, 1}, RowAt{1320, 1},
                                         RowAt{1560, 2}, RowAt{1920, 2}, RowAt{1935, -1},
                                         RowAt{2040, -1}));

TEST(CopyAllText, OneLinePerFormulaWithNameValueAndUnitTabSeparated) {
    EXPECT_EQ(
        copyAllText({u"87.28481783477017", u"86.55616282714003", u"87.47689663904744"}, u"\r\n"),
        u"公式一\t87.28481783477017\t℃\r\n"
        u"公式二\t86.55616282714003\t℃\r\n"
        u"公式三\t87.47689663904744\t℃\r\n");
    // A result not formed stays an empty cell, so the columns still line up.
    EXPECT_EQ(copyAllText({u"87.5", u"", u""}, u"\n"),
              u"公式一\t87.5\t℃\n公式二\t\t℃\n公式三\t\t℃\n");
}

class FormTest : public testing::Test {
protected:
    bool enabled(int row, MenuCommand command) const {
        for (const MenuItem& item : form.resultsMenu(row))
            if (item.command == command)
                return item.enabled;
        ADD_FAILURE() << "no such item";
        return false;
    }

    MemoryView view;
    Form form{view, u"\r\n"};
};

TEST_F(FormTest, ButtonsRunTheirCommands) {
    form.press("Command1");
    EXPECT_EQ(view.text("Text12"), u"87.28481783477017");
    EXPECT_EQ(view.exitRequests, 0);
    form.press("Command3");
    EXPECT_EQ(view.exitRequests, 1);
    form.press("Text1"); // not a button: nothing
    EXPECT_EQ(view.exitRequests, 1);
}

TEST_F(FormTest, EachResultShowsItsWholeValueWhenHovered) {
    form.calculate();
    for (const ResultRow& r : resultRows)
        EXPECT_EQ(view.toolTips.at(std::string(r.field)), view.text(r.field));
    EXPECT_EQ(view.toolTips.at("Text13"), u"86.55616282714003");
}

TEST_F(FormTest, TheMenuOffersWhatThereIsToCopyOrShow) {
    const std::vector<MenuItem> items = form.resultsMenu(1);
    ASSERT_EQ(items.size(), 6u);
    EXPECT_EQ(items[0].text, u"复制此结果");
    EXPECT_EQ(items[1].text, u"复制全部结果");
    EXPECT_EQ(items[2].text, u"计算过程…");
    EXPECT_TRUE(items[2].separatorBefore);
    EXPECT_EQ(items[3].text, u"酸露点对比…");
    EXPECT_FALSE(items[3].separatorBefore);
    EXPECT_EQ(items[4].text, u"保存计算书…");
    EXPECT_EQ(items[5].text, u"多煤种对比…");
    EXPECT_TRUE(items[5].separatorBefore);
    for (std::size_t k = 0; k < 5; ++k) // nothing computed yet
        EXPECT_FALSE(items[k].enabled);
    EXPECT_TRUE(items[5].enabled); // needs no Calculate

    form.calculate();
    for (int row = 0; row < 3; ++row)
        for (MenuCommand c :
             {MenuCommand::CopyResult, MenuCommand::CopyAll, MenuCommand::Sheet, MenuCommand::Acid})
            EXPECT_TRUE(enabled(row, c));

    // Zero ash stops formula two before any sum: no result to copy, but the sheet shows
    // where it stopped.
    view.texts["Text2"] = u"0";
    form.calculate();
    EXPECT_FALSE(enabled(1, MenuCommand::CopyResult));
    EXPECT_FALSE(enabled(1, MenuCommand::CopyAll));
    EXPECT_TRUE(enabled(1, MenuCommand::Sheet));
    EXPECT_TRUE(enabled(1, MenuCommand::Acid));
    EXPECT_TRUE(enabled(1, MenuCommand::Report));

    // A Calculate that stopped at an entry leaves nothing to show.
    view.texts["Text7"] = u"abc";
    form.calculate();
    EXPECT_EQ(view.focused, "Text7");
    EXPECT_FALSE(enabled(0, MenuCommand::Sheet));
    EXPECT_FALSE(enabled(0, MenuCommand::Acid));
    EXPECT_FALSE(enabled(0, MenuCommand::Report));
    EXPECT_FALSE(form.sheetSource());
}

TEST_F(FormTest, CopiesPutTheFieldsTextOnTheClipboard) {
    form.calculate();
    form.choose(MenuCommand::CopyResult, 2);
    EXPECT_EQ(view.clipboard, u"87.47689663904744");
    form.choose(MenuCommand::CopyAll, 0);
    EXPECT_EQ(view.clipboard, u"公式一\t87.28481783477017\t℃\r\n"
                              u"公式二\t86.55616282714003\t℃\r\n"
                              u"公式三\t87.47689663904744\t℃\r\n");
}

// 计算过程 shows the Calculate that produced the results on screen: editing an entry
// afterwards changes nothing in it.
TEST_F(FormTest, TheSheetShowsTheLastCalculateNotTheEntriesSinceEdited) {
    form.calculate();
    view.texts["Text7"] = u"2";
    form.choose(MenuCommand::Sheet, 0);
    ASSERT_EQ(view.tables.size(), 1u);
    const Table& t = view.tables.front();
    EXPECT_EQ(t.name, "Sheet");
    EXPECT_EQ(t.title, u"计算过程");
    EXPECT_EQ(t.columns,
              (std::vector<std::u16string>{u"名称", u"符号", u"数值", u"单位", u"算式"}));
    EXPECT_EQ(t.wrapColumn, 4);
    ASSERT_EQ(t.rows.size(), 31u);
    const auto sulfur = std::find_if(t.rows.begin(), t.rows.end(),
                                     [](const TableRow& r) { return r.cells[1] == u"St,ar"; });
    ASSERT_NE(sulfur, t.rows.end());
    EXPECT_EQ(sulfur->cells[2], u"0.33");
    EXPECT_TRUE(std::none_of(t.rows.begin(), t.rows.end(),
                             [](const TableRow& r) { return r.mark != CellMark::None; }));
}

TEST_F(FormTest, TheSheetMarksTheStepACalculateStoppedAt) {
    view.texts["Text2"] = u"0";
    form.calculate();
    form.choose(MenuCommand::Sheet, 0);
    ASSERT_EQ(view.tables.size(), 1u);
    const std::vector<TableRow>& rows = view.tables.front().rows;
    const auto fault = [](const TableRow& r) {
        return r.mark == CellMark::Fault;
    };
    ASSERT_EQ(std::count_if(rows.begin(), rows.end(), fault), 1);
    const auto marked = std::find_if(rows.begin(), rows.end(), fault);
    EXPECT_EQ(marked->cells[1], u"Δt2");
    EXPECT_EQ(marked->cells[2], u"除以零");
}

TEST_F(FormTest, TheSheetCopiesAsAHeaderThenOneTabSeparatedLinePerRow) {
    form.calculate();
    form.choose(MenuCommand::Sheet, 0);
    const std::u16string& text = view.tables.front().copyText;
    EXPECT_EQ(text.substr(0, text.find(u"\r\n")), u"名称\t符号\t数值\t单位\t算式");
    EXPECT_EQ(std::count(text.begin(), text.end(), u'\n'), 1 + 31);
    EXPECT_EQ(std::count(text.begin(), text.end(), u'\t'), 4 * (1 + 31));
    EXPECT_NE(text.find(u"\r\n水蒸气露点\tts\t41.449460785595555\t℃\t"), std::u16string::npos);
    EXPECT_EQ(text.substr(text.size() - 2), u"\r\n");
}

// 酸露点对比 of the defaults at 1 % furnace conversion: the window's results as on screen,
// the correlations, what the table copies.
TEST_F(FormTest, TheAcidComparisonShowsEveryMethodAndCopiesAsCells) {
    form.calculate();
    form.choose(MenuCommand::Acid, 0);
    ASSERT_EQ(view.tables.size(), 1u);
    const Table& t = view.tables.front();
    EXPECT_EQ(t.name, "Acid");
    EXPECT_EQ(t.title, u"酸露点对比");
    EXPECT_EQ(t.columns, (std::vector<std::u16string>{u"方法", u"露点（℃）", u"依据", u"来源"}));
    ASSERT_EQ(t.entries.size(), 4u);
    EXPECT_EQ(t.entries[0].label, u"炉内 SO2→SO3 转化率");
    EXPECT_EQ(t.entries[0].text, u"1");
    EXPECT_EQ(t.entries[2].text, u"");
    EXPECT_EQ(t.entries[3].text, u"101.325");
    ASSERT_EQ(t.rows.size(), 11u);
    EXPECT_EQ(t.rows[0].cells[1], view.text("Text12"));
    EXPECT_EQ(t.rows[1].cells[1], view.text("Text13"));
    EXPECT_EQ(t.rows[2].cells[1], view.text("Text14"));
    EXPECT_NE(t.note.find(u"64/80"), std::u16string::npos);
    EXPECT_NE(t.note.find(u"由 SO2 按转化率估算"), std::u16string::npos);
    EXPECT_TRUE(view.tableMessages.front().empty());

    // Below its conditions, the header and a line per row, as cells.
    const std::u16string table = t.copyText.substr(t.copyText.find(u"\r\n\r\n") + 4);
    EXPECT_EQ(table.substr(0, table.find(u"\r\n")), u"方法\t露点（℃）\t依据\t来源");
    EXPECT_EQ(std::count(table.begin(), table.end(), u'\n'), 1 + 11);
    EXPECT_EQ(std::count(table.begin(), table.end(), u'\t'), 3 * (1 + 11));
}

// "计算" in the dialog: a measured SO3 changes the correlations; a mistyped entry is named,
// keeps what was typed, and leaves the table as the last good entries made it. The texts
// stay while the program runs.
TEST_F(FormTest, TheAcidEntriesRecomputeAndKeepWhatWasTyped) {
    form.calculate();
    view.typed = {{u"1", u"0", u"5", u"101.325"}, {u"1", u"0", u"5x", u"101.325"}};
    form.choose(MenuCommand::Acid, 0);
    ASSERT_EQ(view.tables.size(), 3u);
    const auto okkes = [](const Table& t) {
        return t.rows.back().cells[1];
    };
    EXPECT_NE(okkes(view.tables[1]), okkes(view.tables[0]));
    EXPECT_NE(view.tables[1].note.find(u"SO3 5 ppm（实测）"), std::u16string::npos);
    EXPECT_EQ(view.badEntries, (std::vector<int>{-1, 2}));
    EXPECT_NE(view.tableMessages[2].find(u"“实测 SO3 浓度（ppm）”中的“5x”不是数字"),
              std::u16string::npos);
    EXPECT_EQ(okkes(view.tables[2]), okkes(view.tables[1]));
    EXPECT_EQ(view.tables[2].entries[2].text, u"5x");

    // Opened again, the dialog holds the texts as typed and says again what is wrong.
    view.typed.clear();
    form.choose(MenuCommand::Acid, 0);
    EXPECT_EQ(view.tables.back().entries[2].text, u"5x");
    EXPECT_FALSE(view.tableMessages.back().empty());
}

// 保存计算书: the dialog offers a name with the local time; the report of the last
// Calculate goes to the path chosen; a failure names the path and the system's reason.
TEST_F(FormTest, SavingTheReportOffersANameAndReportsAFailure) {
    form.calculate();
    form.choose(MenuCommand::Report, 0); // cancelled: nothing written
    EXPECT_EQ(view.suggestedNames, std::vector<std::u16string>{u"酸露点计算书-20261212-0905.html"});
    EXPECT_TRUE(view.written.empty());

    view.savePath = u"/tmp/报告 <1>.html";
    form.choose(MenuCommand::Report, 0);
    ASSERT_EQ(view.written.size(), 1u);
    const std::string& html = view.written.at(u"/tmp/报告 <1>.html");
    EXPECT_EQ(html, calculationReport(*form.sheetSource(), AcidConditions{},
                                      {u"1", u"0", u"", u"101.325"}, view.time));
    EXPECT_TRUE(view.messages.empty());

    view.writeFailure = u"Permission denied";
    form.choose(MenuCommand::Report, 0);
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_EQ(view.messages[0], u"计算书没有保存：\n“/tmp/报告 <1>.html”\nPermission denied\n"
                                u"已有的同名文件不受影响。请换一个文件夹或文件名再试。");
    EXPECT_EQ(view.text("Text12"), u"87.28481783477017"); // the window untouched
}

// 多煤种对比 starts from the window's entries as they stand, keeps its grid between
// openings, and changes the window's entries only through "用此煤种", which calculates them
// there at once: no result of the entries before stays beside them.
TEST_F(FormTest, TheCoalsGridIsKeptAndUsedOnlyWhenAsked) {
    view.texts["Text7"] = u"0.5";
    form.calculate();
    const auto before = view.texts;
    view.onCoals = [](Form& f) {
        EXPECT_EQ(f.coals().columns(), 1);
        EXPECT_EQ(f.coals().cell(CoalComparison::firstEntryRow + 6, 0), u"0.5");
        f.press(CoalsButton::Add);
        f.coals().edit(CoalComparison::firstEntryRow + 6, 1, u"1.1");
        f.press(CoalsButton::Calculate);
    };
    form.choose(MenuCommand::Coals, 0);
    EXPECT_EQ(view.texts, before);

    view.texts["Text7"] = u"0.33"; // the grid does not follow the window once started
    view.onCoals = [](Form& f) {
        EXPECT_EQ(f.coals().columns(), 2);
        EXPECT_EQ(f.coals().cell(CoalComparison::firstEntryRow + 6, 0), u"0.5");
        EXPECT_FALSE(f.coals().cell(CoalComparison::firstResultRow, 1).empty());
        f.coals().setCurrent({CoalComparison::firstEntryRow, 1});
        EXPECT_EQ(f.press(CoalsButton::Use), u"");
    };
    form.choose(MenuCommand::Coals, 0);
    EXPECT_EQ(view.texts.at("Text7"), u"1.1");
    MemoryView typed; // the same coal typed and calculated
    typed.texts["Text7"] = u"1.1";
    Form other(typed, u"\r\n");
    other.calculate();
    for (const ResultRow& r : resultRows)
        EXPECT_EQ(view.text(r.field), typed.text(r.field));
}

// The dialog's buttons, enabled as the grid allows; a paste refused says why, to be shown
// over the dialog, and changes nothing; a paste reads the clipboard.
TEST_F(FormTest, TheCoalsButtonsFollowTheGrid) {
    view.onCoals = [this](Form& f) {
        const auto enabled = [&](CoalsButton b) {
            for (const CoalsButtonItem& item : f.coalsButtons())
                if (item.button == b)
                    return item.enabled;
            return false;
        };
        EXPECT_FALSE(enabled(CoalsButton::Remove));
        EXPECT_TRUE(enabled(CoalsButton::Add));
        view.clipboard = u"煤种\t甲\t乙\nCar\t60\t61\n";
        EXPECT_EQ(f.press(CoalsButton::Paste), u"");
        EXPECT_EQ(f.coals().columns(), 3);
        EXPECT_TRUE(enabled(CoalsButton::Remove));
        view.clipboard = u"项目\t甲\n重量\t1\n颜色\t2\n";
        EXPECT_NE(f.press(CoalsButton::Paste).find(u"没有读入"), std::u16string::npos);
        EXPECT_EQ(f.coals().columns(), 3);
    };
    form.choose(MenuCommand::Coals, 0);
    EXPECT_TRUE(view.messages.empty()); // the dialog shows them, over itself
}

// 复制 of 多煤种对比 carries the conditions its comparison rows were computed at, and what it
// copies pastes back as the same coals.
TEST_F(FormTest, TheCoalsCopyCarriesItsConditionsAndPastesBack) {
    form.calculate();
    view.typed = {{u"2", u"0.5", u"", u"98"}};
    form.choose(MenuCommand::Acid, 0);
    view.onCoals = [this](Form& f) {
        f.press(CoalsButton::Add);
        f.press(CoalsButton::Calculate);
        f.press(CoalsButton::Copy);
        EXPECT_NE(view.clipboard.find(u"炉内 SO2→SO3 转化率（%）\t2\r\n"), std::u16string::npos);
        EXPECT_NE(view.clipboard.find(u"SCR 催化剂 SO2 氧化率（%）\t0.5\r\n"),
                  std::u16string::npos);
        EXPECT_NE(view.clipboard.find(u"烟气压力（kPa）\t98\r\n"), std::u16string::npos);
        const std::u16string copy = view.clipboard;
        const EntryTexts first = f.coals().entries(1);
        f.press(CoalsButton::Paste);
        ASSERT_EQ(f.coals().columns(), 4);
        EXPECT_EQ(f.coals().entries(3), first);
        EXPECT_EQ(f.coals().note(), u"");
        (void)copy;
    };
    form.choose(MenuCommand::Coals, 0);
}

// 酸露点对比's copy states its conditions above the table, so that it can be reproduced.
TEST_F(FormTest, TheAcidCopyStatesItsConditions) {
    form.calculate();
    form.choose(MenuCommand::Acid, 0);
    const std::u16string& text = view.tables.front().copyText;
    EXPECT_TRUE(
        text.starts_with(u"酸露点对比\r\n炉内 SO2→SO3 转化率（%）\t1\r\n"
                         u"SCR 催化剂 SO2 氧化率（%）\t0\r\n实测 SO3 浓度（ppm（湿基））\t\r\n"
                         u"烟气压力（kPa）\t101.325\r\n\r\n方法\t露点（℃）\t依据\t来源\r\n"))
        << toUtf8(text.substr(0, 200));
}

struct AcidEntryCase {
    std::array<std::u16string, 4> texts;
    int badEntry;
    const char16_t* saying;
};

// The acid entries' refusals name the entry that holds the bad value.
TEST_F(FormTest, TheAcidEntriesNameTheEntryAtFault) {
    form.calculate();
    const AcidEntryCase cases[] = {
        {{u"150", u"0", u"", u"101.325"}, 0, u"“炉内 SO2→SO3 转化率（%）”"},
        {{u"60", u"50", u"", u"101.325"}, 1, u"SCR 催化剂 SO2 氧化率"},
        {{u"1", u"0", u"", u"1013.25"}, 3, u"单位是 kPa，输入的是“1013.25”"},
    };
    for (const AcidEntryCase& c : cases) {
        view.typed = {std::vector<std::u16string>(c.texts.begin(), c.texts.end())};
        form.choose(MenuCommand::Acid, 0);
        EXPECT_EQ(view.badEntries.back(), c.badEntry);
        EXPECT_NE(view.tableMessages.back().find(c.saying), std::u16string::npos)
            << toUtf8(view.tableMessages.back());
    }
}

struct Typed {
    const char* control;
    const char16_t* text;
};

// After 计算 the window says what is implausible in what it was given: the entry at fault is
// marked with what is wrong, the results' hover texts begin with "注意：" and list it, and
// the results are exactly what they are without the checks. Plausible entries say nothing.
TEST_F(FormTest, ImplausibleEntriesAreMarkedAndTheResultsUnchanged) {
    form.calculate();
    EXPECT_TRUE(view.cautions.empty());
    for (const ResultRow& r : resultRows)
        EXPECT_EQ(view.toolTips.at(std::string(r.field)), view.text(r.field));

    for (const Typed& t : {Typed{"Text1", u"150"}, Typed{"Text8", u"22.35"}, Typed{"Text9", u"0.9"},
                           Typed{"Text11", u"7"}}) {
        SCOPED_TRACE(t.control);
        view.texts = MemoryView().texts;
        view.texts[t.control] = t.text;
        form.calculate();
        ASSERT_EQ(view.cautions.count(t.control), 1u);
        testing_support::MemoryWindow plain;
        plain.entries[t.control] = t.text;
        runCalculate(plain, view.format);
        for (const ResultRow& r : resultRows) {
            EXPECT_EQ(view.text(r.field), plain.results.at(std::string(r.field)));
            const std::u16string& tip = view.toolTips.at(std::string(r.field));
            EXPECT_TRUE(tip.starts_with(u"注意：")) << toUtf8(tip);
            EXPECT_NE(tip.find(view.cautions.at(t.control)), std::u16string::npos);
            EXPECT_TRUE(tip.ends_with(u"\n" + view.text(r.field)));
        }
    }
    view.texts = MemoryView().texts; // plausible again: the marks go
    form.calculate();
    EXPECT_TRUE(view.cautions.empty());
}

} // namespace
