#include "ui/form.h"

#include "testing/memory_view.h"
#include "testing/memory_window.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using testing_support::MemoryView;

// Tab walks the entries row by row, the boiler data after the fuel data, then the two
// buttons; the result fields, labels, frames and pictures never take the focus.
constexpr bool tabWalksTheEntriesThenTheButtons() {
    constexpr auto order = tabOrder();
    if (order.size() != entryControls.size() + buttonControls.size())
        return false;
    for (std::size_t k = 0; k < entryControls.size(); ++k)
        if (order[k] != entryControls[k])
            return false;
    return order[11] == buttonControl(Button::Calculate).name &&
           order[12] == buttonControl(Button::Exit).name;
}
static_assert(tabWalksTheEntriesThenTheButtons());
static_assert(initialFocus == entryControl(Input::Mt).name);

// The pictures no result row names are decoration, and only they.
TEST(Controls, OnlyThePicturesNoRowNamesAreDecoration) {
    for (const ControlRow& row : controlTable) {
        if (row.kind != ControlKind::Picture)
            continue;
        const bool formula =
            std::any_of(resultControls.begin(), resultControls.end(),
                        [&](const ResultControls& r) { return r.picture == row.name; });
        EXPECT_EQ(isDecoration(row), !formula) << row.name;
    }
}

// Each entry's caption in the window reads as its name and symbol, but where the legacy
// form wrote the symbol or the name otherwise, which the window keeps.
TEST(Controls, EveryEntryIsCaptionedByItsNameAndSymbol) {
    for (const Entry& e : entries) {
        const ControlRow& field = entryControl(e.input);
        const ControlRow* label = captionOf(field.name);
        ASSERT_NE(label, nullptr) << toUtf8(e.symbol);
        std::u16string legacy = caption(e);
        if (e.input == Input::Qnet)
            legacy = u"收到基低位发热量（Qet,ar）";
        if (e.input == Input::alpha)
            legacy = u"除尘器出口空气过量系数（α）";
        EXPECT_EQ(label->text, legacy);
        EXPECT_EQ(field.text, e.defaultText);
    }
}

// The result rows name controls that share the field's frame and top.
TEST(ResultRows, NameTheFieldsLabelsUnitsAndPicturesOfOneRow) {
    for (const ResultControls& r : resultControls) {
        const ControlRow* field = findControl(r.field);
        for (std::string_view part : {r.name, r.unit, r.picture}) {
            const ControlRow* c = findControl(part);
            EXPECT_EQ(c->container, field->container) << part;
            EXPECT_EQ(c->top, field->top) << part;
        }
        EXPECT_EQ(captionOf(r.field)->name, r.name);
    }
}

struct RowAt {
    int yTwips;
    std::optional<Formula> row;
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
                         testing::Values(RowAt{0, {}}, RowAt{345, {}}, RowAt{360, Formula::One},
                                         RowAt{720, Formula::One}, RowAt{735, {}},
                                         RowAt{960, Formula::Two}, RowAt{1320, Formula::Two},
                                         RowAt{1560, Formula::Three}, RowAt{1920, Formula::Three},
                                         RowAt{1935, {}}, RowAt{2040, {}}));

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
    bool enabled(Formula row, MenuCommand command) const {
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
    form.press(Button::Calculate);
    EXPECT_EQ(view.result(Formula::One), u"87.28481783477017");
    EXPECT_EQ(view.exitRequests, 0);
    form.press(Button::Exit);
    EXPECT_EQ(view.exitRequests, 1);
}

TEST_F(FormTest, EachResultShowsItsWholeValueWhenHovered) {
    form.calculate();
    for (Formula f : formulas)
        EXPECT_EQ(view.toolTip(f), view.result(f));
    EXPECT_EQ(view.toolTip(Formula::Two), u"86.55616282714003");
}

// The menu: each command once; the copies and the views of a Calculate greyed until one
// has computed, 多煤种对比 never.
TEST_F(FormTest, TheMenuOffersWhatThereIsToCopyOrShow) {
    const std::vector<MenuItem> items = form.resultsMenu(Formula::Two);
    for (const MenuItem& item : items) {
        EXPECT_EQ(std::count_if(items.begin(), items.end(),
                                [&](const MenuItem& i) { return i.command == item.command; }),
                  1);
        // 多煤种对比 and 打开计算书 need no Calculate.
        EXPECT_EQ(item.enabled,
                  item.command == MenuCommand::Coals || item.command == MenuCommand::OpenReport)
            << toUtf8(item.text);
    }
    EXPECT_FALSE(items.front().separatorBefore);

    form.calculate();
    for (Formula row : formulas)
        for (MenuCommand c :
             {MenuCommand::CopyResult, MenuCommand::CopyAll, MenuCommand::Sheet, MenuCommand::Acid})
            EXPECT_TRUE(enabled(row, c));

    // Zero ash stops formula two before any sum: no result to copy, but the sheet shows
    // where it stopped.
    view.entry(Input::Aar) = u"0";
    form.calculate();
    EXPECT_FALSE(enabled(Formula::Two, MenuCommand::CopyResult));
    EXPECT_FALSE(enabled(Formula::Two, MenuCommand::CopyAll));
    EXPECT_TRUE(enabled(Formula::Two, MenuCommand::Sheet));
    EXPECT_TRUE(enabled(Formula::Two, MenuCommand::Acid));
    EXPECT_TRUE(enabled(Formula::Two, MenuCommand::Report));

    // A Calculate that stopped at an entry leaves nothing to show.
    view.entry(Input::Sar) = u"abc";
    form.calculate();
    EXPECT_EQ(view.focused, Input::Sar);
    EXPECT_FALSE(enabled(Formula::One, MenuCommand::Sheet));
    EXPECT_FALSE(enabled(Formula::One, MenuCommand::Acid));
    EXPECT_FALSE(enabled(Formula::One, MenuCommand::Report));
    EXPECT_FALSE(form.sheetSource());
}

TEST_F(FormTest, CopiesPutTheFieldsTextOnTheClipboard) {
    form.calculate();
    form.choose(MenuCommand::CopyResult, Formula::Three);
    EXPECT_EQ(view.clipboard, u"87.47689663904744");
    form.choose(MenuCommand::CopyAll, Formula::One);
    EXPECT_EQ(view.clipboard, u"公式一\t87.28481783477017\t℃\r\n"
                              u"公式二\t86.55616282714003\t℃\r\n"
                              u"公式三\t87.47689663904744\t℃\r\n");
}

// 计算过程 shows the Calculate that produced the results on screen: editing an entry
// afterwards changes nothing in it.
TEST_F(FormTest, TheSheetShowsTheLastCalculateNotTheEntriesSinceEdited) {
    form.calculate();
    view.entry(Input::Sar) = u"2";
    form.choose(MenuCommand::Sheet, Formula::One);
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
    view.entry(Input::Aar) = u"0";
    form.calculate();
    form.choose(MenuCommand::Sheet, Formula::One);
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
    form.choose(MenuCommand::Sheet, Formula::One);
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
    form.choose(MenuCommand::Acid, Formula::One);
    ASSERT_EQ(view.tables.size(), 1u);
    const Table& t = view.tables.front();
    EXPECT_EQ(t.name, "Acid");
    EXPECT_EQ(t.title, u"酸露点对比");
    ASSERT_EQ(t.entries.size(), acidEntries.size());
    for (std::size_t k = 0; k < acidEntries.size(); ++k) {
        EXPECT_EQ(t.entries[k].label, acidEntries[k].name);
        EXPECT_EQ(t.entries[k].text, acidEntries[k].defaultText);
        EXPECT_EQ(t.entries[k].hint, acidEntries[k].hint);
    }
    const AcidComparison c = compareAcidDewPoints(*form.sheetSource(), AcidConditions{});
    ASSERT_GT(t.rows.size(), c.rows.size());
    for (std::size_t k = 0; k < c.rows.size(); ++k) {
        EXPECT_EQ(t.rows[k].cells[0], c.rows[k].method);
        ASSERT_TRUE(c.rows[k].celsius);
        EXPECT_EQ(t.rows[k].cells[1],
                  formatForPeople(*c.rows[k].celsius, Figure::Temperature, u'.'));
        EXPECT_EQ(t.rows[k].whole(1), formatNumber(*c.rows[k].celsius, u'.'));
    }
    EXPECT_EQ(t.rows[0].whole(1), view.result(Formula::One)); // the window's results as on screen
    EXPECT_NE(t.note.find(u"64/80"), std::u16string::npos);
    EXPECT_NE(t.note.find(u"由 SO2 按转化率估算"), std::u16string::npos);
    EXPECT_TRUE(view.tableMessages.front().empty());

    // Below its conditions, the header and a line per row of whole values, as cells.
    const std::u16string table = t.copyText.substr(t.copyText.find(u"\r\n\r\n") + 4);
    EXPECT_EQ(table.substr(0, table.find(u"\r\n")), tableText(t.columns, {}, u""));
    EXPECT_EQ(std::count(table.begin(), table.end(), u'\n'), 1 + static_cast<long>(t.rows.size()));
    EXPECT_NE(table.find(u"\r\n公式一（主窗口）\t87.28481783477017\t℃\t"), std::u16string::npos);
}

// "计算" in the dialog: a measured SO3 changes the correlations; a mistyped entry is named,
// keeps what was typed, and leaves the table as the last good entries made it. The texts
// stay while the program runs.
TEST_F(FormTest, TheAcidEntriesRecomputeAndKeepWhatWasTyped) {
    form.calculate();
    view.typed = {{u"1", u"0", u"5", u"101.325"}, {u"1", u"0", u"5x", u"101.325"}};
    form.choose(MenuCommand::Acid, Formula::One);
    ASSERT_EQ(view.tables.size(), 3u);
    const auto row = [](const Table& t, std::u16string_view name) {
        for (const TableRow& r : t.rows)
            if (r.cells[0] == name)
                return r;
        return TableRow{};
    };
    const auto okkes = [&](const Table& t) {
        return row(t, u"Okkes").whole(1);
    };
    EXPECT_NE(okkes(view.tables[1]), okkes(view.tables[0]));
    EXPECT_EQ(row(view.tables[1], u"SO3（湿基）").whole(1), u"5");
    EXPECT_EQ(row(view.tables[1], u"SO3（湿基）").cells[3], u"实测");
    EXPECT_EQ(view.badEntries, (std::vector<int>{-1, 2}));
    EXPECT_NE(view.tableMessages[2].find(u"“实测 SO3 浓度（ppm）”中的“5x”不是数字"),
              std::u16string::npos);
    EXPECT_EQ(okkes(view.tables[2]), okkes(view.tables[1]));
    EXPECT_EQ(view.tables[2].entries[2].text, u"5x");

    // Opened again, the dialog holds the texts as typed and says again what is wrong.
    view.typed.clear();
    form.choose(MenuCommand::Acid, Formula::One);
    EXPECT_EQ(view.tables.back().entries[2].text, u"5x");
    EXPECT_FALSE(view.tableMessages.back().empty());
}

// 保存计算书: the dialog offers a name with the local time; the report of the last
// Calculate goes to the path chosen; a failure names the path and the system's reason.
// 保存计算书: the title block first, filled as last typed (kept between runs), then the save
// dialog in the folder last saved to, offering a name with the local time; the report of the
// last Calculate goes to the path chosen; a failure names the path and the system's reason.
TEST_F(FormTest, SavingTheReportAsksTheTitleBlockAndRemembersIt) {
    form.calculate();
    view.titleTyped = std::nullopt;
    form.choose(MenuCommand::Report,
                Formula::One); // the title block cancelled: nothing asked further
    EXPECT_TRUE(view.suggestedNames.empty());

    TitleBlock title;
    title.fields[0] = u"某电厂";
    title.fields[4] = u"张工";
    title.basis = {u"设计院提供的煤质资料"};
    view.titleTyped = title;
    form.choose(MenuCommand::Report, Formula::One); // the save dialog cancelled: nothing written
    EXPECT_EQ(view.suggestedNames, std::vector<std::u16string>{u"酸露点计算书-20261212-0905.html"});
    EXPECT_TRUE(view.written.empty());

    view.savePath = u"/tmp/报告/计算书 <1>.html";
    form.choose(MenuCommand::Report, Formula::One);
    ASSERT_EQ(view.written.size(), 1u);
    EXPECT_EQ(view.titlesOffered.back(), title); // as typed the time before
    const std::string& html = view.written.at(*view.savePath);
    ReportData data{*form.sheetSource(),
                    defaultAcidInputs(),
                    AcidConditions{},
                    defaultColdEndInputs(view.format),
                    ColdEndConditions{},
                    false,
                    title,
                    view.time};
    EXPECT_EQ(html, calculationReport(data));
    EXPECT_TRUE(view.messages.empty());

    // A new run (a new model over the same settings): the block comes back, and the save
    // dialog starts where the report was saved.
    MemoryView again;
    again.settingsKept = view.settingsKept;
    Form next(again, u"\n");
    next.calculate();
    again.titleTyped = std::nullopt;
    next.choose(MenuCommand::Report, Formula::One);
    ASSERT_EQ(again.titlesOffered.size(), 1u);
    EXPECT_EQ(again.titlesOffered.front(), title);
    again.titleTyped = title;
    next.choose(MenuCommand::Report, Formula::One);
    EXPECT_EQ(again.folders.back(), u"/tmp/报告");

    view.writeFailure = u"Permission denied";
    form.choose(MenuCommand::Report, Formula::One);
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_EQ(view.messages[0],
              u"计算书没有保存：\n“/tmp/报告/计算书 <1>.html”\nPermission denied\n"
              u"已有的同名文件不受影响。请换一个文件夹或文件名再试。");
    EXPECT_EQ(view.result(Formula::One), u"87.28481783477017"); // the window untouched
}

// 打开计算书: a saved report puts every entry back as typed, with 酸露点对比's and 冷端校核's,
// and calculates; a file that is not a report, or a damaged one, says why and changes nothing.
TEST_F(FormTest, AReportReopensAndCalculates) {
    view.entry(Input::Sar) = u"0.9";
    form.calculate();
    view.typed = {{u"2", u"0", u"", u"101.325"}};
    form.choose(MenuCommand::Acid, Formula::One);
    view.savePath = u"/tmp/a.html";
    form.choose(MenuCommand::Report, Formula::One);
    const auto saved = std::pair(view.entries, view.results);

    view.entry(Input::Sar) = u"0.33";
    view.entry(Input::Mt) = u"20";
    form.calculate();
    view.written[u"/tmp/not.html"] = "<html>别的网页</html>";
    const std::string& whole = view.written.at(u"/tmp/a.html");
    view.written[u"/tmp/cut.html"] = whole.substr(0, whole.find("<template") + 200);
    for (const char16_t* bad : {u"/tmp/not.html", u"/tmp/cut.html", u"/tmp/gone.html"}) {
        const auto before = std::pair(view.entries, view.results);
        view.openPath = bad;
        form.choose(MenuCommand::OpenReport, Formula::One);
        EXPECT_EQ(std::pair(view.entries, view.results), before);
        EXPECT_TRUE(
            view.messages.back().starts_with(u"计算书没有打开：\n“" + std::u16string(bad) + u"”\n"))
            << toUtf8(view.messages.back());
    }
    EXPECT_NE(view.messages[0].find(u"这不是本程序保存的计算书"), std::u16string::npos);
    EXPECT_NE(view.messages[1].find(u"已损坏"), std::u16string::npos);
    EXPECT_NE(view.messages[2].find(u"No such file"), std::u16string::npos);

    view.openPath = u"/tmp/a.html";
    form.choose(MenuCommand::OpenReport, Formula::One);
    EXPECT_EQ(std::pair(view.entries, view.results),
              saved); // entries and results as they were when saved
    view.typed.clear();
    form.choose(MenuCommand::Acid, Formula::One);
    EXPECT_EQ(view.tables.back().entries[0].text, u"2");
}

// 多煤种对比 starts from the window's entries as they stand, keeps its grid between
// openings, and changes the window's entries only through "用此煤种", which calculates them
// there at once: no result of the entries before stays beside them.
TEST_F(FormTest, TheCoalsGridIsKeptAndUsedOnlyWhenAsked) {
    view.entry(Input::Sar) = u"0.5";
    form.calculate();
    const auto before = std::pair(view.entries, view.results);
    view.onCoals = [](Form& f) {
        EXPECT_EQ(f.coals().columns(), 1);
        EXPECT_EQ(f.coals().cell(CoalComparison::firstEntryRow + 6, 0), u"0.5");
        f.press(CoalsButton::Add);
        f.coals().edit(CoalComparison::firstEntryRow + 6, 1, u"1.1");
        f.press(CoalsButton::Calculate);
    };
    form.choose(MenuCommand::Coals, Formula::One);
    EXPECT_EQ(std::pair(view.entries, view.results), before);

    view.entry(Input::Sar) = u"0.33"; // the grid does not follow the window once started
    view.onCoals = [](Form& f) {
        EXPECT_EQ(f.coals().columns(), 2);
        EXPECT_EQ(f.coals().cell(CoalComparison::firstEntryRow + 6, 0), u"0.5");
        EXPECT_FALSE(f.coals().cell(CoalComparison::firstResultRow, 1).empty());
        f.coals().setCurrent({CoalComparison::firstEntryRow, 1});
        EXPECT_EQ(f.press(CoalsButton::Use), u"");
    };
    form.choose(MenuCommand::Coals, Formula::One);
    EXPECT_EQ(view.entry(Input::Sar), u"1.1");
    MemoryView typed; // the same coal typed and calculated
    typed.entry(Input::Sar) = u"1.1";
    Form other(typed, u"\r\n");
    other.calculate();
    EXPECT_EQ(view.results, typed.results);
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
    form.choose(MenuCommand::Coals, Formula::One);
    EXPECT_TRUE(view.messages.empty()); // the dialog shows them, over itself
}

// 复制 of 多煤种对比 carries the conditions its comparison rows were computed at, and what it
// copies pastes back as the same coals.
TEST_F(FormTest, TheCoalsCopyCarriesItsConditionsAndPastesBack) {
    form.calculate();
    view.typed = {{u"2", u"0.5", u"", u"98"}};
    form.choose(MenuCommand::Acid, Formula::One);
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
    form.choose(MenuCommand::Coals, Formula::One);
}

// 酸露点对比's copy states its conditions above the table, so that it can be reproduced.
TEST_F(FormTest, TheAcidCopyStatesItsConditions) {
    form.calculate();
    form.choose(MenuCommand::Acid, Formula::One);
    const std::u16string& text = view.tables.front().copyText;
    EXPECT_TRUE(
        text.starts_with(u"酸露点对比\r\n炉内 SO2→SO3 转化率（%）\t1\r\n"
                         u"SCR 催化剂 SO2 氧化率（%）\t0\r\n实测 SO3 浓度（ppm（湿基））\t\r\n"
                         u"烟气压力（kPa）\t101.325\r\n\r\n项目\t"))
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
        view.typed = {std::vector<TableInput>(c.texts.begin(), c.texts.end())};
        form.choose(MenuCommand::Acid, Formula::One);
        EXPECT_EQ(view.badEntries.back(), c.badEntry);
        EXPECT_NE(view.tableMessages.back().find(c.saying), std::u16string::npos)
            << toUtf8(view.tableMessages.back());
    }
}

struct Typed {
    Input input;
    const char16_t* text;
};

// After 计算 the window says what is implausible in what it was given: the entry at fault is
// marked with what is wrong, the results' hover texts begin with "注意：" and list it, and
// the results are exactly what they are without the checks. Plausible entries say nothing.
TEST_F(FormTest, ImplausibleEntriesAreMarkedAndTheResultsUnchanged) {
    form.calculate();
    EXPECT_TRUE(view.cautions.empty());
    for (Formula f : formulas)
        EXPECT_EQ(view.toolTip(f), view.result(f));

    for (const Typed& t : {Typed{Input::Mt, u"150"}, Typed{Input::Qnet, u"22.35"},
                           Typed{Input::alpha, u"0.9"}, Typed{Input::Ka, u"7"}}) {
        SCOPED_TRACE(toUtf8(entryOf(t.input).symbol));
        view.entries = MemoryView().entries;
        view.entry(t.input) = t.text;
        form.calculate();
        ASSERT_EQ(view.cautions.count(t.input), 1u);
        testing_support::MemoryWindow plain;
        plain.entry(t.input) = t.text;
        runCalculate(plain, view.format);
        for (Formula f : formulas) {
            EXPECT_EQ(view.result(f), plain.result(f));
            const std::u16string& tip = view.toolTip(f);
            EXPECT_TRUE(tip.starts_with(u"注意：")) << toUtf8(tip);
            EXPECT_NE(tip.find(view.cautions.at(t.input)), std::u16string::npos);
            EXPECT_TRUE(tip.ends_with(u"\n" + view.result(f)));
        }
    }
    view.entries = MemoryView().entries; // plausible again: the marks go
    form.calculate();
    EXPECT_TRUE(view.cautions.empty());
}

// 冷端校核 of the defaults (回转式 air heater, ϑ 125, t 20, k 1, Δ 10): the wall, the
// verdict of each dew point, the design row (the highest) marked and its answer above; the
// whole values on hover and in the copy.
TEST_F(FormTest, TheColdEndCheckGivesTheVerdictOfTheDesignDewPoint) {
    form.calculate();
    form.choose(MenuCommand::ColdEnd, Formula::One);
    ASSERT_EQ(view.tables.size(), 1u);
    const Table& t = view.tables.front();
    EXPECT_EQ(t.name, "ColdEnd");
    const ColdEndCheck check =
        coldEndCheck(*form.sheetSource(), AcidConditions{}, ColdEndConditions{});
    ASSERT_EQ(t.rows.size(), check.rows.size());
    ASSERT_TRUE(check.design);
    const TableRow& design = t.rows[*check.design];
    EXPECT_EQ(design.cells[0], u"Verhoff–Banchero");
    EXPECT_EQ(design.mark, CellMark::Emphasis);
    EXPECT_EQ(design.cells[3], u"不满足");
    EXPECT_EQ(design.whole(2), formatNumber(*check.rows[*check.design].margin, u'.'));
    EXPECT_EQ(design.cells[2],
              formatForPeople(*check.rows[*check.design].margin, Figure::Temperature, u'.'));
    EXPECT_EQ(std::count_if(t.rows.begin(), t.rows.end(),
                            [](const TableRow& r) { return r.mark == CellMark::Emphasis; }),
              1);
    EXPECT_TRUE(
        t.answer.starts_with(u"设计酸露点：Verhoff–Banchero 122.1 ℃（最高值）。冷端壁温 72.5 ℃"))
        << toUtf8(t.answer);
    EXPECT_NE(t.answer.find(u"不满足，差 59.6 ℃。最低排烟温度 244.3 ℃，最低介质温度 139.3 ℃"),
              std::u16string::npos)
        << toUtf8(t.answer);
    EXPECT_NE(t.note.find(u"冷端综合温度 ϑ + t = 145.0 ℃"), std::u16string::npos);
    // The entries: the surface, the four figures, the design dew point.
    ASSERT_EQ(t.entries.size(), 6u);
    EXPECT_EQ(t.entries[0].choices.size(), surfaceTypes.size());
    EXPECT_EQ(t.entries[0].text, u"回转式空气预热器");
    EXPECT_EQ(t.entries[5].text, u"最高值（Verhoff–Banchero）");
    EXPECT_EQ(t.entries[5].choices.size(), 1 + check.rows.size());
    EXPECT_TRUE(t.copyText.starts_with(
        u"冷端校核\r\n受热面\t回转式空气预热器\r\n排烟温度 ϑ（℃）\t125\r\n"));
    EXPECT_NE(t.copyText.find(u"\t" + formatNumber(check.wall, u'.')), std::u16string::npos);
}

// The surface chosen brings its k and t; an entry typed afterwards keeps the surface; a
// design row chosen becomes the answer; the entries' errors are named and the table stays.
TEST_F(FormTest, TheColdEndEntriesChooseTheSurfaceAndTheDesignRow) {
    form.calculate();
    const auto inputs = [](int surface, std::u16string gas, std::u16string medium, std::u16string k,
                           std::u16string margin, int design) {
        return std::vector<TableInput>{TableInput({}, surface), gas, medium, k, margin,
                                       TableInput({}, design)};
    };
    view.typed = {inputs(2, u"125", u"20", u"1", u"10", 0),     // the economizer: k 0.02, t 70
                  inputs(2, u"125", u"70", u"0.03", u"10", 1),  // k typed: still the economizer
                  inputs(2, u"125", u"70", u"0", u"10", 1),     // k 0
                  inputs(2, u"125", u"70", u"0.02", u"-1", 1),  // Δ negative
                  inputs(2, u"1x5", u"70", u"0.02", u"10", 1)}; // a letter
    form.choose(MenuCommand::ColdEnd, Formula::One);
    ASSERT_EQ(view.tables.size(), 6u);
    const Table& economizer = view.tables[1];
    EXPECT_EQ(economizer.entries[0].text, u"低温省煤器/烟气冷却器");
    EXPECT_EQ(economizer.entries[2].text, u"70");
    EXPECT_EQ(economizer.entries[3].text, u"0.02");
    EXPECT_NE(economizer.note.find(u"72.5 / 1.02") == std::u16string::npos
                  ? economizer.note.find(u"71.1 ℃")
                  : 0,
              std::u16string::npos);
    // For k < 0.1 the wall follows the medium: no lowest gas temperature, the reason on hover.
    EXPECT_EQ(economizer.rows.front().cells[4], u"—");
    EXPECT_EQ(economizer.rows.front().tip(4), wallFollowsMedium);

    const Table& typed = view.tables[2];
    EXPECT_EQ(typed.entries[0].text, u"低温省煤器/烟气冷却器");
    EXPECT_EQ(typed.entries[3].text, u"0.03");
    EXPECT_EQ(typed.entries[5].text, u"公式一（主窗口）");
    EXPECT_EQ(typed.rows.front().mark, CellMark::Emphasis);
    EXPECT_TRUE(typed.answer.starts_with(u"设计酸露点：公式一（主窗口） 87.3 ℃。"))
        << toUtf8(typed.answer);

    EXPECT_EQ(view.badEntries, (std::vector<int>{-1, -1, 3, 4, 1}));
    EXPECT_NE(view.tableMessages[3].find(u"必须大于零"), std::u16string::npos);
    EXPECT_NE(view.tableMessages[4].find(u"不能为负数"), std::u16string::npos);
    EXPECT_NE(view.tableMessages[5].find(u"“1x5”不是数字"), std::u16string::npos);
    EXPECT_EQ(view.tables[5].rows.front().cells, typed.rows.front().cells); // as last read well
}

// An ash-rich lean coal: formula two runs far below formulas one and three. It says so in
// 酸露点对比, 冷端校核 and on its result's hover, and its value is never changed.
TEST_F(FormTest, FormulaTwoIsMarkedWhereItRunsLow) {
    view.entries = testing_support::leanCoalTexts();
    form.calculate();
    testing_support::MemoryWindow plain;
    plain.entries = testing_support::leanCoalTexts();
    runCalculate(plain, view.format);
    EXPECT_EQ(view.result(Formula::Two), plain.result(Formula::Two));
    EXPECT_TRUE(view.toolTip(Formula::Two).starts_with(u"公式二比公式一、三中较低者偏低 59.0 ℃："))
        << toUtf8(view.toolTip(Formula::Two));
    EXPECT_EQ(view.toolTip(Formula::One), view.result(Formula::One));

    form.choose(MenuCommand::Acid, Formula::One);
    const TableRow& two = view.tables.back().rows[formulaTwoRow];
    EXPECT_TRUE(two.cells[3].starts_with(u"偏低 59.0 ℃；"));
    EXPECT_EQ(two.tip(3), formulaTwoRunsLowWhy);
    form.choose(MenuCommand::ColdEnd, Formula::One);
    EXPECT_EQ(view.tables.back().rows[formulaTwoRow].cells.back(), u"偏低 59.0 ℃");

    view.entries = MemoryView().entries; // the defaults: no caution
    form.calculate();
    EXPECT_EQ(view.toolTip(Formula::Two), view.result(Formula::Two));
}

// 酸露点对比 under the gas's rows: the concentrations as emission figures are given.
TEST_F(FormTest, TheAcidComparisonGivesTheConcentrationsInMilligrams) {
    form.calculate();
    form.choose(MenuCommand::Acid, Formula::One);
    const Table& t = view.tables.back();
    const auto row = [&](std::u16string_view name) -> const TableRow& {
        for (const TableRow& r : t.rows)
            if (r.cells[0] == name)
                return r;
        throw std::runtime_error("no row");
    };
    EXPECT_EQ(row(u"干烟气量 Vgy").cells[1], u"8.322");
    EXPECT_EQ(row(u"干烟气 O2").cells[1], u"6.09");
    EXPECT_EQ(row(u"SO2（干基，6 % O2）").cells[1], u"798.0");
    EXPECT_EQ(row(u"SO3（干基，6 % O2）").cells[1], u"9.974");
    EXPECT_EQ(row(u"灰硫比").cells[1], u"576.0");
    EXPECT_EQ(row(u"公式三相当 SO3").cells[1], u"0.04461");
    EXPECT_FALSE(row(u"灰硫比").tip(1).empty());
    // The measured SO3 in mg/m³, chosen beside it.
    view.typed = {{u"1", u"0", TableInput(u"10", -1, 1), u"101.325"}};
    form.choose(MenuCommand::Acid, Formula::One);
    EXPECT_EQ(view.tables.back().entries[2].unit, so3UnitNames[1]);
    const TableRow& so3 = [&]() -> const TableRow& {
        for (const TableRow& r : view.tables.back().rows)
            if (r.cells[0] == u"SO3（湿基）")
                return r;
        throw std::runtime_error("no row");
    }();
    EXPECT_EQ(so3.cells[1], u"2.553");
}

} // namespace
