// 多煤种对比 on the Win32 window: coal tables pasted as engineers copy them, computed as the
// main window computes the same coals; the grid drawing what the model says (labels that
// stay put, marks drawn whole, hover texts), edited in place from the keyboard; the dialog
// placed over its owner within the screen; its buttons as the model enables them.

#include "window_test.h"

#include "calc/entries.h"
#include "calc/numtext.h"
#include "testing/coal_tables.h"
#include "testing/memory_view.h"
#include "ui/win32/clipboard.h"
#include "ui/win32/coals_dialog.h"
#include "ui/win32/dpi.h"
#include "ui/win32/grid.h"
#include "ui/win32/table_dialog.h"

#include <commctrl.h>

#include <algorithm>
#include <functional>
#include <optional>

namespace {

using testing_support::MemoryView;

// The same presses through the model in memory, over a window with the default entries:
// what the dialog must show.
struct Mirror {
    MemoryView view;
    Form form{view, u"\r\n"};

    // `act` works in the grid as the window opens it.
    void run(const std::function<void(Form&)>& act) {
        view.onCoals = act;
        form.choose(MenuCommand::Coals, Formula::One);
    }
};

HWND gridOf(HWND dialog) {
    return GetDlgItem(dialog, coalsGridId);
}

HWND buttonOf(HWND dialog, CoalsButton button) {
    return GetDlgItem(dialog, coalsButtonId(button));
}

void press(HWND dialog, CoalsButton button) {
    SendMessageW(buttonOf(dialog, button), BM_CLICK, 0, 0);
}

std::optional<GridCellInfo> cellOf(HWND grid, int row, int column) {
    GridCellInfo cell{row, column, {}, {}};
    if (!SendMessageW(grid, gridGetCell, 0, reinterpret_cast<LPARAM>(&cell)))
        return std::nullopt;
    return cell;
}

int columnsOf(HWND grid) {
    int n = 0;
    while (cellOf(grid, 0, n))
        ++n;
    return n;
}

bool darkRed(COLORREF c) {
    return GetRValue(c) > 0x80 && GetGValue(c) < 0x50 && GetBValue(c) < 0x50;
}

// The grid's font, bold or not.
struct GridFonts {
    HFONT plain;
    FontHandle bold;
};
GridFonts fontsOf(HWND grid) {
    const auto plain = reinterpret_cast<HFONT>(SendMessageW(grid, WM_GETFONT, 0, 0));
    LOGFONTW f{};
    GetObjectW(plain, sizeof f, &f);
    f.lfWeight = FW_BOLD;
    return {plain, FontHandle(CreateFontIndirectW(&f))};
}

// The width `text` takes in `font`, as the grid measures it.
int textWidth(HWND grid, HFONT font, const std::wstring& text) {
    const HDC dc = GetDC(grid);
    const HGDIOBJ previous = SelectObject(dc, font);
    RECT r{};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r,
              DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, previous);
    ReleaseDC(grid, dc);
    return r.right;
}

bool isCurrent(const Capture& shown, const RECT& cell) {
    // The current cell's frame, on its left edge, half way down.
    return shown.at(cell.left, (cell.top + cell.bottom) / 2) == GetSysColor(COLOR_HIGHLIGHT);
}

std::vector<std::wstring> split(const std::wstring& text, std::wstring_view by) {
    std::vector<std::wstring> parts;
    for (std::size_t at = 0;;) {
        const std::size_t end = text.find(by, at);
        parts.push_back(text.substr(at, end == std::wstring::npos ? end : end - at));
        if (end == std::wstring::npos)
            return parts;
        at = end + by.size();
    }
}

// Coal `column`'s cell in the line of a copy that begins with `label`.
std::wstring copiedCell(const std::wstring& copy, const std::u16string& label, int column) {
    for (const std::wstring& line : split(copy, L"\r\n"))
        if (const std::vector<std::wstring> cells = split(line, L"\t");
            cells[0] == wide(label) && static_cast<int>(cells.size()) > 1 + column)
            return cells[1 + column];
    return L"(no cell)";
}

class CoalsDialogTest : public WindowTest {
protected:
    // The dialog opened from the results' menu; `act` works in it, then it is closed.
    void openCoals(const std::function<void(HWND)>& act) {
        guard.expectMenu(form->handle(), itemOf(MenuCommand::Coals));
        guard.expect([act](HWND dialog) {
            EXPECT_EQ(windowText(dialog), L"多煤种对比");
            act(dialog);
            PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        });
        rightClickResult();
    }
    // A key as the dialog's loop gets it: the dialog manager first.
    static void key(HWND dialog, WPARAM virtualKey, bool control = false) {
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        keys[VK_CONTROL] = control ? 0x80 : 0;
        SetKeyboardState(keys);
        MSG down{GetFocus(), WM_KEYDOWN, virtualKey, 1, 0, {}};
        if (!IsDialogMessageW(dialog, &down)) {
            TranslateMessage(&down);
            DispatchMessageW(&down);
        }
        keys[VK_CONTROL] = 0;
        SetKeyboardState(keys);
        pump(dialog);
    }
    static void type(HWND dialog, std::wstring_view text) {
        for (wchar_t c : text) {
            MSG typed{GetFocus(), WM_CHAR, c, 1, 0, {}};
            if (!IsDialogMessageW(dialog, &typed))
                DispatchMessageW(&typed);
        }
        pump(dialog);
    }
    static void click(HWND grid, int row, int column, bool twice = false) {
        const RECT r = cellOf(grid, row, column)->rect;
        const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        SendMessageW(grid, twice ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageW(grid, WM_LBUTTONUP, 0, at);
    }
};

// Every block of testing/coal-tables pasted into the dialog reads as an engineer would type
// it: after 计算 each coal gives, to the last digit, what the main window gives for the same
// coal typed into its entries; a coal that cannot be read is marked where it stopped; every
// row passed over is named in the note.
TEST_F(CoalsDialogTest, CoalTablesReadAsTheSameCoalsTyped) {
    const CoalComparison rows; // the labels only
    for (const EmbeddedText& file : coalTableFiles) {
        SCOPED_TRACE(std::string(file.name));
        const auto reading = std::find_if(testing_support::coalTableReadings().begin(),
                                          testing_support::coalTableReadings().end(),
                                          [&](const auto& r) { return r.file == file.name; });
        ASSERT_NE(reading, testing_support::coalTableReadings().end());
        const std::u16string block = fromUtf8(file.text);

        Mirror mirror;
        mirror.view.clipboard = block;
        mirror.run([](Form& f) {
            f.press(CoalsButton::Paste);
            f.press(CoalsButton::Calculate);
        });
        const CoalComparison& expected = mirror.form.coals();

        open(0);
        ASSERT_TRUE(copyToClipboard(form->handle(), block));
        std::wstring note, copy;
        int columns = 0, unlike = 0, redAtFaults = 0, faults = 0, redElsewhere = 0;
        openCoals([&](HWND dialog) {
            press(dialog, CoalsButton::Paste);
            press(dialog, CoalsButton::Calculate);
            note = windowText(GetDlgItem(dialog, coalsNoteId));
            const HWND grid = gridOf(dialog);
            columns = columnsOf(grid);
            const Capture shown(grid, false);
            RECT client;
            GetClientRect(grid, &client);
            for (int c = 0; c < columns; ++c)
                for (int r = 0; r < expected.rows(); ++r) {
                    const GridCellInfo cell = *cellOf(grid, r, c);
                    unlike += cell.text != wide(expected.cell(r, c));
                    RECT seen{};
                    if (!IntersectRect(&seen, &cell.rect, &client))
                        continue; // scrolled away
                    const bool red = inkColumns(shown, seen, darkRed).first >= 0;
                    if (expected.mark(r, c) == CellMark::Fault) {
                        ++faults;
                        redAtFaults += red;
                    } else {
                        redElsewhere += red;
                    }
                }
            press(dialog, CoalsButton::Copy);
            copy = clipboardText();
        });
        ASSERT_EQ(columns, expected.columns());
        EXPECT_EQ(unlike, 0) << "cells unlike the model's";
        EXPECT_EQ(redAtFaults, faults);
        EXPECT_EQ(redElsewhere, 0);
        for (std::u16string_view label : reading->notRead)
            EXPECT_NE(note.find(wide(label)), std::wstring::npos) << narrow(wide(label));

        // Each coal read (after the window's own, in column 0), typed into the window.
        ASSERT_EQ(static_cast<std::size_t>(columns), 1 + reading->coals.size());
        for (std::size_t k = 0; k < reading->coals.size(); ++k) {
            const testing_support::ReadCoal& coal = reading->coals[k];
            const int column = 1 + static_cast<int>(k);
            SCOPED_TRACE(narrow(wide(coal.name)));
            EXPECT_EQ(copiedCell(copy, rows.rowLabel(CoalComparison::nameRow), column),
                      wide(coal.name));
            bool faulted = false;
            for (int r = 0; r < expected.rows(); ++r)
                faulted = faulted || expected.mark(r, column) == CellMark::Fault;
            if (coal.typed[0].empty()) {
                EXPECT_TRUE(faulted) << "a coal that cannot be read is not marked";
                continue;
            }
            EXPECT_FALSE(faulted);
            for (std::size_t e = 0; e < coal.typed.size(); ++e)
                setEntry(::entries[e].input, wide(coal.typed[e]));
            for (std::size_t e = coal.typed.size(); e < ::entries.size(); ++e)
                setEntry(::entries[e].input,
                         wide(testing_support::defaultText(::entries[e].input)));
            calculate();
            // 公式一 to 三, whole, as 复制 gives them.
            for (int f = 0; f < 3; ++f)
                EXPECT_EQ(
                    copiedCell(copy, rows.rowLabel(CoalComparison::firstResultRow + 2 + f), column),
                    results()[f])
                    << "formula " << f + 1;
        }
    }
}

// A paste wider than the dialog made it grow where the screen has room: the grid shows
// its cells whole, with no scroll bar left over from its narrower size.
TEST_F(CoalsDialogTest, TheDialogGrowsWithThePastedCoals) {
    const auto file =
        std::find_if(coalTableFiles.begin(), coalTableFiles.end(),
                     [](const EmbeddedText& f) { return f.name == "coals-A-MJ.tsv"; });
    ASSERT_NE(file, coalTableFiles.end());
    ASSERT_TRUE(copyToClipboard(form->handle(), fromUtf8(file->text)));
    LONG before = 0, after = 0, bars = -1;
    openCoals([&](HWND dialog) {
        RECT r;
        GetWindowRect(dialog, &r);
        before = r.right - r.left;
        press(dialog, CoalsButton::Paste);
        GetWindowRect(dialog, &r);
        after = r.right - r.left;
        bars = GetWindowLongW(gridOf(dialog), GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL);
    });
    EXPECT_GT(after, before);
    EXPECT_EQ(bars, 0);
}

// A NUL within the clipboard's text reaches the model whole, which refuses the block with
// its message over the dialog; the grid stays as it was.
TEST_F(CoalsDialogTest, ABlockHoldingANulIsRefusedWithTheModelsMessage) {
    using namespace std::literals;
    const std::u16string text = u"煤种\t煤A\r\nMt(%)\t15.55\r\nAar(%)\t8.8\0\r\nCar(%)\t61.7\r\n"s;
    ASSERT_NE(text.find(u'\0'), std::u16string::npos);
    Mirror mirror;
    mirror.view.clipboard = text;
    std::u16string expected;
    mirror.run([&](Form& f) { expected = f.press(CoalsButton::Paste); });
    ASSERT_FALSE(expected.empty());

    ASSERT_TRUE(copyToClipboard(form->handle(), text));
    std::wstring message;
    int columns = 0;
    openCoals([&](HWND dialog) {
        guard.expectMessage(&message);
        press(dialog, CoalsButton::Paste);
        columns = columnsOf(gridOf(dialog));
    });
    EXPECT_EQ(message, wide(expected));
    EXPECT_EQ(columns, 1);
}

// In place: a character typed starts the edit, Enter keeps it and goes down, Tab keeps it
// and goes right, Esc drops it, the focus leaving keeps it; Ctrl+V pastes at the current
// cell. A figure the checks find implausible is tinted after 计算, a cell where the
// calculation stopped is drawn dark red and bold, whole, and says why on hover.
TEST_F(CoalsDialogTest, EditedInPlaceAndMarkedAsTheModelSays) {
    const int mt = CoalComparison::firstEntryRow, aar = mt + 1;
    // The same edits through the model: the fault's place and what it says.
    Mirror mirror;
    mirror.run([&](Form& f) {
        f.press(CoalsButton::Add);
        f.coals().edit(CoalComparison::nameRow, 1, u"试验");
        f.coals().edit(mt, 0, u"150");
        f.coals().edit(aar, 1, u"0");
        f.press(CoalsButton::Calculate);
    });
    const CoalComparison& expected = mirror.form.coals();
    const CellPlace fault = expected.current();
    ASSERT_EQ(expected.mark(fault.row, fault.column), CellMark::Fault);
    ASSERT_EQ(expected.mark(mt, 0), CellMark::Caution);

    std::wstring name, kept, dropped, left, pasted, tip;
    bool downAfterEnter = false, rightAfterTab = false, faultCurrent = false, tinted = false;
    int faultInk = 0, boldInk = 0, plainInk = 0;
    RECT faultRect{};
    std::pair<int, int> ink{-1, -1};
    openCoals([&](HWND dialog) {
        const HWND grid = gridOf(dialog);
        ASSERT_EQ(GetFocus(), grid);
        press(dialog, CoalsButton::Add); // current: the new coal's name
        SetFocus(grid);
        type(dialog, L"试验");
        key(dialog, VK_TAB); // kept; to the right, where there is no coal: stays
        name = cellOf(grid, CoalComparison::nameRow, 1)->text;
        key(dialog, VK_DOWN);
        key(dialog, VK_DOWN); // Aar of the new coal
        type(dialog, L"0");
        key(dialog, VK_RETURN);
        kept = cellOf(grid, aar, 1)->text;
        downAfterEnter = isCurrent(Capture(grid, false), cellOf(grid, aar + 1, 1)->rect);

        click(grid, mt, 0, true); // a double-click edits the cell as it is
        type(dialog, L"9");
        key(dialog, VK_ESCAPE);
        dropped = cellOf(grid, mt, 0)->text;
        key(dialog, VK_F2);
        SendMessageW(GetFocus(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"150"));
        key(dialog, VK_TAB);
        rightAfterTab = isCurrent(Capture(grid, false), cellOf(grid, mt, 1)->rect);
        key(dialog, VK_LEFT);
        type(dialog, L"7");
        SetFocus(buttonOf(dialog, CoalsButton::Copy)); // the focus leaves the field
        pump(dialog);
        left = cellOf(grid, mt, 0)->text;
        SetFocus(grid);
        type(dialog, L"150");
        key(dialog, VK_RETURN);

        press(dialog, CoalsButton::Calculate);
        const Capture shown(grid, false);
        faultRect = cellOf(grid, fault.row, fault.column)->rect;
        faultCurrent = isCurrent(shown, faultRect);
        // The text's ink, inside the cell's frames.
        ink = inkColumns(
            shown,
            {faultRect.left + 4, faultRect.top + 4, faultRect.right - 4, faultRect.bottom - 4},
            darkRed);
        const GridFonts fonts = fontsOf(grid);
        const COLORREF face =
            GetSysColor(expected.editable(fault.row) ? COLOR_WINDOW : COLOR_BTNFACE);
        const std::wstring faultText = wide(expected.cell(fault.row, fault.column));
        faultInk = ink.first < 0 ? 0 : ink.second - ink.first + 1;
        boldInk = inkWidth(fonts.bold.get(), faultText, colour(markedRowColour), face, darkRed);
        plainInk = inkWidth(fonts.plain, faultText, colour(markedRowColour), face, darkRed);
        const RECT caution = cellOf(grid, mt, 0)->rect;
        tinted = shown.at(caution.right - 3, caution.bottom - 3) == colour(cautionColour);

        // Hovering over the tinted figure shows why, as the model says it.
        const RECT r = caution;
        SendMessageW(grid, WM_MOUSEMOVE, 0,
                     MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2));
        std::vector<HWND> tooltipsFound;
        EnumThreadWindows(
            GetCurrentThreadId(),
            [](HWND window, LPARAM found) -> BOOL {
                wchar_t kind[32] = {};
                GetClassNameW(window, kind, 32);
                if (std::wstring_view(kind) == TOOLTIPS_CLASSW)
                    reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&tooltipsFound));
        for (HWND tooltip : tooltipsFound) {
            std::wstring text(4096, L'\0');
            TTTOOLINFOW tool{};
            tool.cbSize = sizeof tool;
            tool.hwnd = grid;
            tool.uId = reinterpret_cast<UINT_PTR>(grid);
            tool.lpszText = text.data();
            SendMessageW(tooltip, TTM_GETTEXTW, text.size(), reinterpret_cast<LPARAM>(&tool));
            if (text[0])
                tip = text.c_str();
        }

        // Ctrl+V at the current cell: one value sets it.
        copyToClipboard(dialog, u"18.4");
        click(grid, mt, 0);
        key(dialog, 'V', true);
        pasted = cellOf(grid, mt, 0)->text;
    });
    EXPECT_EQ(name, L"试验");
    EXPECT_EQ(kept, L"0");
    EXPECT_TRUE(downAfterEnter);
    EXPECT_EQ(dropped, wide(testing_support::defaultText(Input::Mt)));
    EXPECT_TRUE(rightAfterTab);
    EXPECT_EQ(left, L"7");
    EXPECT_TRUE(faultCurrent);
    EXPECT_TRUE(tinted);
    // Bold, and whole: as wide as the whole text drawn bold elsewhere.
    EXPECT_GT(boldInk, plainInk) << "the text is no wider in bold: this proves nothing";
    EXPECT_EQ(faultInk, boldInk);
    EXPECT_EQ(tip, wide(expected.toolTip(mt, 0)));
    EXPECT_FALSE(tip.empty());
    EXPECT_EQ(pasted, L"18.4");
}

// Many coals: they scroll sideways under the labels, which stay where they are.
TEST_F(CoalsDialogTest, TheLabelsStayPutWhileTheCoalsScroll) {
    int unlike = -1, labelInk = 0;
    LONG labelLeft = -1, before = 0, after = 0;
    openCoals([&](HWND dialog) {
        for (int k = 0; k < 15; ++k)
            press(dialog, CoalsButton::Add);
        const HWND grid = gridOf(dialog);
        SIZE content{};
        SendMessageW(grid, gridGetContentSize, 0, reinterpret_cast<LPARAM>(&content));
        RECT client;
        GetClientRect(grid, &client);
        ASSERT_GT(content.cx, client.right) << "nothing to scroll: this proves nothing";
        SetFocus(grid);
        key(dialog, VK_HOME); // the first coal
        const RECT label = cellOf(grid, CoalComparison::nameRow, -1)->rect;
        const Capture left(grid, false);
        before = cellOf(grid, CoalComparison::nameRow, 0)->rect.left;
        key(dialog, VK_END); // the last coal, far to the right
        const Capture right(grid, false);
        after = cellOf(grid, CoalComparison::nameRow, 0)->rect.left;
        labelLeft = cellOf(grid, CoalComparison::nameRow, -1)->rect.left;
        unlike = 0;
        for (int y = 0; y < client.bottom; ++y)
            for (int x = 0; x < label.right; ++x) {
                unlike += left.at(x, y) != right.at(x, y);
                labelInk += contrastRatio(left.at(x, y), GetSysColor(COLOR_BTNFACE)) > 3;
            }
    });
    EXPECT_LT(after, before) << "the coals did not scroll";
    EXPECT_EQ(labelLeft, 0);
    EXPECT_EQ(unlike, 0) << "the labels moved with the coals";
    EXPECT_GT(labelInk, 0) << "no labels drawn: this proves nothing";
}

// The buttons are the model's, in its words, enabled as it says after every press: 删除煤种
// with one coal left, 添加煤种 at a hundred.
TEST_F(CoalsDialogTest, ButtonsAreEnabledAsTheModelSays) {
    std::vector<CoalsButton> presses{CoalsButton::Add, CoalsButton::Remove};
    presses.insert(presses.end(), CoalComparison::maxCoals - 1, CoalsButton::Add);
    using State = std::vector<std::pair<std::wstring, bool>>;
    const auto stateOf = [](const std::vector<CoalsButtonItem>& items) {
        State state;
        for (const CoalsButtonItem& item : items)
            state.emplace_back(wide(item.text), item.enabled);
        return state;
    };
    Mirror mirror;
    std::vector<State> expected;
    mirror.run([&](Form& f) {
        expected.push_back(stateOf(f.coalsButtons()));
        for (CoalsButton b : presses) {
            f.press(b);
            expected.push_back(stateOf(f.coalsButtons()));
        }
    });
    ASSERT_FALSE(expected[0][static_cast<int>(CoalsButton::Remove)].second);
    ASSERT_FALSE(expected.back()[static_cast<int>(CoalsButton::Add)].second);

    std::vector<State> shown;
    openCoals([&](HWND dialog) {
        const auto look = [&] {
            State state;
            for (const CoalsButtonItem& item : mirror.form.coalsButtons()) {
                const HWND b = buttonOf(dialog, item.button);
                state.emplace_back(windowText(b), IsWindowEnabled(b) != FALSE);
            }
            shown.push_back(state);
        };
        look();
        for (CoalsButton b : presses) {
            press(dialog, b);
            look();
        }
    });
    ASSERT_EQ(shown.size(), expected.size());
    for (std::size_t k = 0; k < shown.size(); ++k)
        EXPECT_EQ(shown[k], expected[k]) << "after press " << k;
}

// 计算过程 and 多煤种对比 open centred over their owner, within the work area, at 100 % and
// 200 %; at 200 % the grid scrolls within the dialog, its labels with its rows, and each
// column is as wide as its texts in the grid's font at that DPI.
struct PlacementCase {
    int dpi;
    bool coals;
};

class PlacementTest : public CoalsDialogTest,
                      public ::testing::WithParamInterface<PlacementCase> {};

INSTANTIATE_TEST_SUITE_P(Dialogs, PlacementTest,
                         ::testing::Values(PlacementCase{96, true}, PlacementCase{192, true},
                                           PlacementCase{96, false}, PlacementCase{192, false}),
                         [](const auto& info) {
                             return std::string(info.param.coals ? "coals" : "sheet") + "_at_" +
                                    std::to_string(info.param.dpi);
                         });

TEST_P(PlacementTest, CentredOverTheOwnerWithinTheWorkArea) {
    const int dpi = GetParam().dpi;
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(form->handle(), MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT work = monitor.rcWork;
    // The owner away from the screen's corner, as a user leaves it.
    RECT owner;
    GetWindowRect(form->handle(), &owner);
    SetWindowPos(form->handle(), nullptr,
                 work.left + (work.right - work.left - (owner.right - owner.left)) / 2 + 40,
                 work.top + (work.bottom - work.top - (owner.bottom - owner.top)) / 2 + 30, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    GetWindowRect(form->handle(), &owner);
    if (!GetParam().coals)
        calculate();

    RECT placed{};
    int narrowColumns = 0, cellsSeen = 0;
    LONG fontHeight = 0;
    bool scrolled = false, lastRowWhole = false;
    guard.expectMenu(form->handle(),
                     itemOf(GetParam().coals ? MenuCommand::Coals : MenuCommand::Sheet));
    guard.expect([&](HWND dialog) {
        if (dpi != USER_DEFAULT_SCREEN_DPI) { // moved to a monitor at `dpi`, as Windows says it
            RECT suggested;
            GetWindowRect(dialog, &suggested);
            SendMessageW(dialog, WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                         reinterpret_cast<LPARAM>(&suggested));
        }
        GetWindowRect(dialog, &placed);
        if (const HWND grid = gridOf(dialog); GetParam().coals) {
            LOGFONTW f{};
            GetObjectW(reinterpret_cast<HFONT>(SendMessageW(grid, WM_GETFONT, 0, 0)), sizeof f, &f);
            fontHeight = f.lfHeight;
            const GridFonts fonts = fontsOf(grid);
            const int rows = CoalComparison::firstCheckRow + CoalComparison::checkRows;
            for (int r = 0; r < rows; ++r)
                for (int c = -1; c < columnsOf(grid); ++c) {
                    const GridCellInfo cell = *cellOf(grid, r, c);
                    ++cellsSeen;
                    narrowColumns +=
                        textWidth(grid, fonts.plain, cell.text) >= cell.rect.right - cell.rect.left;
                }
            SetFocus(grid);
            for (int k = 0; k < rows; ++k)
                key(dialog, VK_DOWN);
            RECT client;
            GetClientRect(grid, &client);
            const RECT label = cellOf(grid, rows - 1, -1)->rect;
            scrolled = cellOf(grid, 0, -1)->rect.top < 0;
            lastRowWhole = label.top >= 0 && label.bottom <= client.bottom &&
                           label.top == cellOf(grid, rows - 1, 0)->rect.top;
        }
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    rightClickResult();

    EXPECT_GE(placed.left, work.left);
    EXPECT_GE(placed.top, work.top);
    EXPECT_LE(placed.right, work.right);
    EXPECT_LE(placed.bottom, work.bottom);
    // Centred over the owner, as far as the work area lets it be.
    const auto centred = [](LONG from, LONG to, LONG size, LONG ownerFrom, LONG ownerTo) {
        return std::clamp<LONG>((ownerFrom + ownerTo - size) / 2, from, std::max(from, to - size));
    };
    EXPECT_NEAR(placed.left,
                centred(work.left, work.right, placed.right - placed.left, owner.left, owner.right),
                1);
    EXPECT_NEAR(placed.top,
                centred(work.top, work.bottom, placed.bottom - placed.top, owner.top, owner.bottom),
                1);
    if (GetParam().coals) {
        if (dpi == USER_DEFAULT_SCREEN_DPI) { // small enough to be centred whole
            EXPECT_NEAR(placed.left + placed.right, owner.left + owner.right, 2);
            EXPECT_NEAR(placed.top + placed.bottom, owner.top + owner.bottom, 2);
        } else {
            EXPECT_TRUE(scrolled) << "the rows fit at 200 %: this proves nothing";
        }
        EXPECT_TRUE(lastRowWhole);
        EXPECT_EQ(fontHeight, dpi::messageFont(dpi).lfHeight);
        EXPECT_GT(cellsSeen, 0);
        EXPECT_EQ(narrowColumns, 0);
    }
}

} // namespace
