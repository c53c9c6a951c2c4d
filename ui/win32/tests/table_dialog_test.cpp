// The table dialogs on the Win32 window: 计算过程, 酸露点对比 and 冷端校核, opened from the
// results' menu, draw the form model's tables cell by cell (texts, hover texts, marks), their
// entries, answer and note, and copy the model's text; what is typed and chosen in them goes
// to the model, which the dialog follows. The model runs beside the window on the window's
// entries, so no figure is written here.

#include "window_test.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <ostream>

namespace {

constexpr MenuCommand views[] = {MenuCommand::Sheet, MenuCommand::Acid, MenuCommand::ColdEnd};

// The window's state each view is drawn after: its defaults, or one entry typed.
struct State {
    const char* name;
    std::optional<Input> entry; // none: the defaults
    const wchar_t* text;
    bool fails; // the Calculate stops with a message
};

constexpr State states[] = {
    {"defaults", std::nullopt, nullptr, false},
    {"no_ash_formula_two_fails", Input::Aar, L"0", true},
    {"no_sulfur_no_SO3", Input::Sar, L"0", false},
    {"ash_rich_formula_two_runs_low", Input::Aar, L"28", false},
    {"implausible_moisture_cautioned", Input::Mt, L"150", false},
};

void PrintTo(const State& state, std::ostream* out) {
    *out << state.name;
}

class ViewTest : public WindowTest, public ::testing::WithParamInterface<State> {};

INSTANTIATE_TEST_SUITE_P(States, ViewTest, ::testing::ValuesIn(states),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(ViewTest, EachViewDrawsTheModelsTable) {
    if (GetParam().entry)
        setEntry(*GetParam().entry, GetParam().text);
    std::wstring message;
    if (GetParam().fails)
        guard.expectMessage(&message);
    calculate();
    for (MenuCommand command : views) {
        const auto model = modelOfWindow();
        const Table t = tableOf(*model, command);
        bool seen = false;
        openView(command, [&](HWND dialog) {
            EXPECT_EQ(GetWindow(dialog, GW_OWNER), form->handle());
            EXPECT_FALSE(IsWindowEnabled(form->handle())) << "not modal";
            expectDrawn(dialog, t);
            seen = true;
        });
        EXPECT_TRUE(seen) << t.name;
        EXPECT_TRUE(IsWindowEnabled(form->handle()));
    }
}

// The marks as the list draws them, in pixels: a fault's row in dark red, a caution's row on
// the tint, the design row of 冷端校核 in bold; no other row so.
class MarksTest : public WindowTest {
protected:
    // The list as drawn, no row selected (a selected row is drawn in the selection's
    // colours), with row `row` in view; and the bands of `rows` there.
    static std::pair<Capture, std::vector<RECT>> shownWith(HWND list, int row,
                                                           const std::vector<int>& rows) {
        LVITEMW none{};
        none.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1),
                     reinterpret_cast<LPARAM>(&none));
        SendMessageW(list, LVM_ENSUREVISIBLE, row, FALSE);
        std::vector<RECT> bands;
        for (int r : rows) {
            RECT band{LVIR_BOUNDS, 0, 0, 0};
            SendMessageW(list, LVM_GETITEMRECT, r, reinterpret_cast<LPARAM>(&band));
            bands.push_back(band);
        }
        return {Capture(list, false), bands};
    }
    // How many pixels within the first of `bands`, and outside all of them, `is` holds for.
    template <class Is>
    static std::pair<int, int> count(const Capture& shown, const std::vector<RECT>& bands, Is is) {
        std::pair<int, int> n{0, 0};
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                if (!is(shown.at(x, y)))
                    continue;
                const auto in = [y](const RECT& b) {
                    return y >= b.top && y < b.bottom;
                };
                if (in(bands.front()))
                    ++n.first;
                else if (std::none_of(bands.begin(), bands.end(), in))
                    ++n.second;
            }
        return n;
    }
    // The rows the model marks so.
    static std::vector<int> rowsMarked(const Table& t, CellMark mark) {
        std::vector<int> rows;
        for (int r = 0; r < static_cast<int>(t.rows.size()); ++r)
            if (t.rows[r].mark == mark)
                rows.push_back(r);
        return rows;
    }
};

TEST_F(MarksTest, AFaultInDarkRedAndACautionOnTheTint) {
    const auto darkRed = [](COLORREF c) {
        return GetRValue(c) > 0x80 && GetGValue(c) < 0x50 && GetBValue(c) < 0x50;
    };
    const auto tint = [](COLORREF c) {
        return c == colour(cautionColour);
    };
    struct Case {
        Input entry;
        const wchar_t* text;
        CellMark mark;
        std::function<bool(COLORREF)> is;
    };
    for (const Case& c : {Case{Input::Aar, L"0", CellMark::Fault, darkRed},
                          Case{Input::Mt, L"150", CellMark::Caution, tint}}) {
        open(0);
        setEntry(c.entry, c.text);
        std::wstring message;
        if (c.mark == CellMark::Fault)
            guard.expectMessage(&message);
        calculate();
        const Table t = tableOf(*modelOfWindow(), MenuCommand::Sheet);
        const std::vector<int> rows = rowsMarked(t, c.mark);
        ASSERT_FALSE(rows.empty())
            << toUtf8(entryOf(c.entry).symbol) << ": the model marks no row, this proves nothing";
        std::pair<int, int> pixels{-1, -1};
        openView(MenuCommand::Sheet, [&](HWND dialog) {
            const auto [shown, bands] = shownWith(GetDlgItem(dialog, tableListId), rows[0], rows);
            pixels = count(shown, bands, c.is);
        });
        EXPECT_GT(pixels.first, 0) << toUtf8(entryOf(c.entry).symbol);
        EXPECT_EQ(pixels.second, 0) << toUtf8(entryOf(c.entry).symbol);
    }
}

// Bold, and whole: the design row's first cell is as wide as its text drawn bold; another
// row's as its text drawn plain.
TEST_F(MarksTest, TheDesignRowInBold) {
    calculate();
    const Table t = tableOf(*modelOfWindow(), MenuCommand::ColdEnd);
    const std::vector<int> rows = rowsMarked(t, CellMark::Emphasis);
    ASSERT_EQ(rows.size(), 1u);
    const int row = rows[0];
    const int other = row == 0 ? 1 : 0;
    int designInk = 0, otherInk = 0, bold = 0, plain = 0, otherPlain = 0;
    openView(MenuCommand::ColdEnd, [&](HWND dialog) {
        const HWND list = GetDlgItem(dialog, tableListId);
        const auto font = reinterpret_cast<HFONT>(SendMessageW(list, WM_GETFONT, 0, 0));
        LOGFONTW f{};
        GetObjectW(font, sizeof f, &f);
        f.lfWeight = FW_BOLD;
        const FontHandle boldFont(CreateFontIndirectW(&f));
        for (const auto& [r, ink] : {std::pair{row, &designInk}, std::pair{other, &otherInk}}) {
            const auto [shown, bands] = shownWith(list, r, {r});
            const RECT& band = bands[0];
            RECT cell{LVIR_LABEL, 0, 0, 0};
            SendMessageW(list, LVM_GETSUBITEMRECT, r, reinterpret_cast<LPARAM>(&cell));
            *ink = inkWidth(shown, {cell.left + 1, band.top + 1, cell.right - 1, band.bottom - 1},
                            darkInk);
        }
        bold = inkWidth(boldFont.get(), wide(t.rows[row].cells[0]), RGB(0, 0, 0),
                        RGB(255, 255, 255), darkInk);
        plain =
            inkWidth(font, wide(t.rows[row].cells[0]), RGB(0, 0, 0), RGB(255, 255, 255), darkInk);
        otherPlain =
            inkWidth(font, wide(t.rows[other].cells[0]), RGB(0, 0, 0), RGB(255, 255, 255), darkInk);
    });
    EXPECT_GT(bold, plain) << "the text is no wider in bold: this proves nothing";
    EXPECT_EQ(designInk, bold);
    EXPECT_EQ(otherInk, otherPlain);
}

// What is typed and chosen in a view goes to the model, and the dialog draws what the model
// makes of it; a mistyped entry is named and gets the cursor; the entries stay while the
// program runs. 酸露点对比: a measured SO3 in mg/m³ (the unit list's second item); 冷端校核:
// another surface (which brings its own k and t), then k typed, then the design row chosen.
TEST_F(WindowTest, ViewEntriesReachTheModel) {
    calculate();
    const auto model = modelOfWindow();
    const std::vector<TableInput> acid{u"1", u"0", TableInput(u"10", -1, 1), u"101.325"};
    const Table measured = tableOf(*model, MenuCommand::Acid, {acid});
    openView(MenuCommand::Acid, [&](HWND dialog) {
        SetWindowTextW(GetDlgItem(dialog, tableEntryId + 2), L"10");
        choose(GetDlgItem(dialog, tableUnitId + 2), 1); // recomputes at once
        expectDrawn(dialog, measured);
    });
    openView(MenuCommand::Acid, [&](HWND dialog) { expectDrawn(dialog, measured); }); // kept

    std::wstring message;
    bool focused = false;
    openView(MenuCommand::Acid, [&](HWND dialog) {
        guard.expectMessage(&message);
        SetWindowTextW(GetDlgItem(dialog, tableEntryId), L"abc");
        SendMessageW(GetDlgItem(dialog, tableRecalculateId), BM_CLICK, 0, 0);
        focused = GetFocus() == GetDlgItem(dialog, tableEntryId);
    });
    tableOf(*model, MenuCommand::Acid, {{u"abc", u"0", TableInput(u"10", -1, 1), u"101.325"}});
    EXPECT_FALSE(model->view.tableMessages.back().empty());
    EXPECT_EQ(message, wide(model->view.tableMessages.back()));
    EXPECT_TRUE(focused);

    const std::vector<TableInput> economizer{TableInput({}, 2), u"125", u"20", u"1", u"10",
                                             TableInput({}, 0)};
    const std::vector<TableInput> typedK{TableInput({}, 2), u"125", u"70",
                                         u"0.05",           u"10",  TableInput({}, 0)};
    const std::vector<TableInput> formulaOne{TableInput({}, 2), u"125", u"70",
                                             u"0.05",           u"10",  TableInput({}, 1)};
    const std::vector<Table> steps{tableOf(*model, MenuCommand::ColdEnd, {economizer}),
                                   tableOf(*model, MenuCommand::ColdEnd, {typedK}),
                                   tableOf(*model, MenuCommand::ColdEnd, {formulaOne})};
    ASSERT_NE(steps[0].entries[3].text, tableOf(*model, MenuCommand::ColdEnd).entries[3].text)
        << "the surface brings no k of its own: this proves nothing";
    openView(MenuCommand::ColdEnd, [&](HWND dialog) {
        choose(GetDlgItem(dialog, tableEntryId), 2);
        expectDrawn(dialog, steps[0]);
        SetWindowTextW(GetDlgItem(dialog, tableEntryId + 3), L"0.05");
        SendMessageW(GetDlgItem(dialog, tableRecalculateId), BM_CLICK, 0, 0);
        expectDrawn(dialog, steps[1]);
        choose(GetDlgItem(dialog, tableEntryId + 5), 1);
        expectDrawn(dialog, steps[2]);
    });
    EXPECT_EQ(entries(), [] {
        std::vector<std::wstring> defaults;
        for (const Entry& e : ::entries)
            defaults.push_back(wide(testing_support::defaultText(e.input)));
        return defaults;
    }()); // the window's entries untouched
}

// The list fits its monitor without scrolling sideways; the long expressions show whole
// below it, for the row selected.
TEST_F(WindowTest, TheSheetFitsTheScreenAndShowsTheSelectedExpressionWhole) {
    calculate();
    const Table t = tableOf(*modelOfWindow(), MenuCommand::Sheet);
    int longest = 0;
    for (int r = 0; r < static_cast<int>(t.rows.size()); ++r)
        if (t.rows[r].cells[t.wrapColumn].size() > t.rows[longest].cells[t.wrapColumn].size())
            longest = r;
    const auto detailOf = [&t](int r) {
        return wide(t.rows[r].cells[0] + u"：" + t.rows[r].cells[t.wrapColumn]);
    };
    std::wstring first, ofLongest;
    bool scrollsSideways = true, withinWork = false;
    openView(MenuCommand::Sheet, [&](HWND dialog) {
        const HWND list = GetDlgItem(dialog, tableListId);
        scrollsSideways = GetWindowLongW(list, GWL_STYLE) & WS_HSCROLL;
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        GetMonitorInfoW(MonitorFromWindow(dialog, MONITOR_DEFAULTTONEAREST), &monitor);
        RECT r;
        GetWindowRect(dialog, &r);
        withinWork = r.left >= monitor.rcWork.left && r.right <= monitor.rcWork.right &&
                     r.top >= monitor.rcWork.top && r.bottom <= monitor.rcWork.bottom;
        first = windowText(GetDlgItem(dialog, tableDetailId));
        LVITEMW item{};
        item.stateMask = item.state = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageW(list, LVM_SETITEMSTATE, longest, reinterpret_cast<LPARAM>(&item));
        ofLongest = windowText(GetDlgItem(dialog, tableDetailId));
    });
    EXPECT_FALSE(scrollsSideways);
    EXPECT_TRUE(withinWork);
    EXPECT_EQ(first, detailOf(0));
    EXPECT_EQ(ofLongest, detailOf(longest));
}

TEST_F(WindowTest, TheCloseButtonAndEscCloseAView) {
    calculate();
    for (bool esc : {false, true}) {
        guard.expectMenu(form->handle(), itemOf(MenuCommand::Sheet));
        bool closed = false;
        guard.expect([&closed, esc](HWND dialog) {
            if (esc)
                PostMessageW(GetFocus(), WM_KEYDOWN, VK_ESCAPE, 1);
            else
                SendMessageW(GetDlgItem(dialog, tableCloseId), BM_CLICK, 0, 0);
            closed = true;
        });
        rightClickResult();
        EXPECT_TRUE(closed);
        EXPECT_TRUE(IsWindowEnabled(form->handle()));
    }
}

// It shows what the results on screen came from, not what the entries say now.
TEST_F(WindowTest, TheSheetIsUnchangedByAnEntryEditedAfterTheCalculate) {
    calculate();
    const Table before = tableOf(*modelOfWindow(), MenuCommand::Sheet);
    setEntry(Input::Sar, L"2.5");
    ASSERT_NE(tableOf(*modelOfWindow(), MenuCommand::Sheet).copyText, before.copyText);
    openView(MenuCommand::Sheet, [&before](HWND dialog) { expectDrawn(dialog, before); });
}

} // namespace
