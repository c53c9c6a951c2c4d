// 计算过程 on the Win32 window: opened from the results' menu after a Calculate, it shows
// the calculation sheet of that Calculate, marks the step a failure stopped at, copies
// the whole table, and closes with Esc or "关闭".

#include "window_test.h"

#include "ui/win32/clipboard.h"
#include "ui/win32/coals_dialog.h"
#include "ui/win32/table_dialog.h"

#include <commctrl.h>

namespace {

using Rows = std::vector<std::vector<std::wstring>>;

std::wstring cellText(HWND list, int row, int column) {
    wchar_t text[512] = {};
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = 512;
    SendMessageW(list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
    return text;
}

// The cell of the row whose symbol is `symbol`.
std::wstring cell(const Rows& rows, std::wstring_view symbol, int column = 2) {
    for (const auto& r : rows)
        if (r[1] == symbol)
            return r[column];
    return L"(no row " + std::wstring(symbol) + L")";
}

class SheetDialogTest : public WindowTest {
protected:
    // The dialog, opened through the results' menu as a user opens it; `look` sees it,
    // then Esc closes it.
    void openSheet(const std::function<void(HWND)>& look) {
        guard.expectMenu(form->handle(), L"计算过程…");
        guard.expect([this, look](HWND dialog) {
            EXPECT_EQ(windowText(dialog), L"计算过程");
            EXPECT_EQ(GetWindow(dialog, GW_OWNER), form->handle());
            EXPECT_FALSE(IsWindowEnabled(form->handle())) << "not modal";
            look(dialog);
            PostMessageW(GetFocus(), WM_KEYDOWN, VK_ESCAPE, 1);
        });
        rightClickResult(0);
        EXPECT_TRUE(IsWindowEnabled(form->handle()));
    }

    Rows readSheet() {
        Rows rows;
        openSheet([&rows](HWND dialog) {
            const HWND list = GetDlgItem(dialog, tableListId);
            ASSERT_TRUE(list);
            const wchar_t* columns[] = {L"名称", L"符号", L"数值", L"单位", L"算式"};
            for (int c = 0; c < 5; ++c) {
                wchar_t title[32] = {};
                LVCOLUMNW column{};
                column.mask = LVCF_TEXT;
                column.pszText = title;
                column.cchTextMax = 32;
                SendMessageW(list, LVM_GETCOLUMNW, c, reinterpret_cast<LPARAM>(&column));
                EXPECT_STREQ(title, columns[c]);
            }
            for (int r = 0; r < SendMessageW(list, LVM_GETITEMCOUNT, 0, 0); ++r) {
                rows.emplace_back();
                for (int c = 0; c < 5; ++c)
                    rows.back().push_back(cellText(list, r, c));
            }
        });
        return rows;
    }

    bool sheetItemEnabled() {
        std::map<std::wstring, bool> enabled;
        guard.expectMenu(form->handle(), L"", &enabled);
        rightClickResult(0);
        return enabled.at(L"计算过程…");
    }
};

// After the defaults: every quantity as the core formed it, and the two checks.
TEST_F(SheetDialogTest, ShowsTheLastCalculationAsTheCoreFormedIt) {
    calculate();
    const Rows rows = readSheet();
    ASSERT_EQ(rows.size(), 11u + 3u + 17u);
    EXPECT_EQ(cell(rows, L"ts"), L"41.449460785595555");
    EXPECT_EQ(cell(rows, L"V0"), L"6.031965237500001");
    EXPECT_EQ(cell(rows, L"x"), L"8.282494724486527");
    EXPECT_EQ(cell(rows, L"t1"), L"87.28481783477017");
    EXPECT_EQ(cell(rows, L"t3"), L"87.47689663904744");
    EXPECT_EQ(cell(rows, L"ΣMt…St,ar"), L"100.05");
    EXPECT_EQ(cell(rows, L"QM"), L"22778");
    EXPECT_EQ(cell(rows, L"Qet,ar - QM"), L"792（3.4 %）");
    EXPECT_EQ(cell(rows, L"St,ar", 0), L"收到基硫");
    EXPECT_EQ(rows.front(),
              (std::vector<std::wstring>{L"除尘器出口空气过量系数", L"α", L"1.4", L"", L"输入值"}));
}

// 复制: a header line, then one tab-separated line per row, each ended as Windows ends lines.
TEST_F(SheetDialogTest, CopyPutsTheWholeTableOnTheClipboard) {
    calculate();
    openSheet([](HWND dialog) {
        const HWND copy = GetDlgItem(dialog, tableCopyId);
        EXPECT_EQ(windowText(copy), L"复制");
        EXPECT_EQ(windowText(GetDlgItem(dialog, tableCloseId)), L"关闭");
        SendMessageW(copy, BM_CLICK, 0, 0);
    });
    const std::wstring copied = clipboardText();
    std::vector<std::wstring> lines;
    for (std::size_t at = 0; at < copied.size();) {
        const std::size_t end = copied.find(L"\r\n", at);
        ASSERT_NE(end, std::wstring::npos) << "a line not ended by CR LF";
        lines.push_back(copied.substr(at, end - at));
        at = end + 2;
    }
    ASSERT_EQ(lines.size(), 1u + 31u);
    EXPECT_EQ(lines[0], L"名称\t符号\t数值\t单位\t算式");
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        L"水蒸气露点\tts\t41.449460785595555\t℃\t"
                        L"((x × 8.4064 - 1.2102) - (x × 0.4794) × x) + ((x × 0.01042) × x) × x"),
              lines.end());
}

// The list fits its monitor without scrolling sideways; the long expressions show whole
// below it, for the row selected.
TEST_F(SheetDialogTest, FitsTheScreenAndShowsTheSelectedExpressionWhole) {
    calculate();
    std::wstring first, ofX;
    bool scrollsSideways = true, withinWork = false;
    openSheet([&](HWND dialog) {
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
        const int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
        for (int row = 0; row < count; ++row)
            if (cellText(list, row, 1) == L"x") {
                LVITEMW item{};
                item.stateMask = item.state = LVIS_SELECTED | LVIS_FOCUSED;
                SendMessageW(list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&item));
            }
        ofX = windowText(GetDlgItem(dialog, tableDetailId));
    });
    EXPECT_FALSE(scrollsSideways);
    EXPECT_TRUE(withinWork);
    EXPECT_EQ(first, L"除尘器出口空气过量系数：输入值");
    EXPECT_EQ(ofX, L"水蒸气容积份额：((α - 1) × 0.0161 × V0 + VH2O0) × 100 / (VCO2 + VN2 + "
                   L"VSO2 + VH2O0 + (α - 1) × 1.0161 × V0)");
}

TEST_F(SheetDialogTest, CloseButtonClosesIt) {
    calculate();
    guard.expectMenu(form->handle(), L"计算过程…");
    bool closed = false;
    guard.expect([&closed](HWND dialog) {
        SendMessageW(GetDlgItem(dialog, tableCloseId), BM_CLICK, 0, 0);
        closed = true;
    });
    rightClickResult(0);
    EXPECT_TRUE(closed);
    EXPECT_TRUE(IsWindowEnabled(form->handle()));
}

// After Aar = 0 the quantities before formula two's increment stand, that row says 除以零
// in dark red, and nothing after it was formed.
TEST_F(SheetDialogTest, AfterAnArithmeticFailureTheStepIsMarked) {
    setText("Text2", L"0");
    std::wstring message;
    guard.expectMessage(&message);
    calculate();
    EXPECT_EQ(results(), (std::vector<std::wstring>{L"", L"", L""}));

    Rows rows;
    int redInFailedRow = 0, redElsewhere = 0;
    openSheet([&](HWND dialog) {
        const HWND list = GetDlgItem(dialog, tableListId);
        const int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
        int failed = -1;
        for (int r = 0; r < count; ++r) {
            rows.emplace_back();
            for (int c = 0; c < 5; ++c)
                rows.back().push_back(cellText(list, r, c));
            if (rows.back()[2] == L"除以零")
                failed = r;
        }
        ASSERT_GE(failed, 0);
        // What the list draws: red text in the failed row only.
        SendMessageW(list, LVM_ENSUREVISIBLE, failed, FALSE);
        RECT row{LVIR_BOUNDS, 0, 0, 0};
        SendMessageW(list, LVM_GETITEMRECT, failed, reinterpret_cast<LPARAM>(&row));
        const Capture shown(list, false);
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                const COLORREF c = shown.at(x, y);
                if (GetRValue(c) > 0x80 && GetGValue(c) < 0x50 && GetBValue(c) < 0x50)
                    ++(y >= row.top && y < row.bottom ? redInFailedRow : redElsewhere);
            }
    });
    EXPECT_EQ(cell(rows, L"Aar"), L"0");
    EXPECT_EQ(cell(rows, L"A2"), L"0");
    EXPECT_EQ(cell(rows, L"Δt1"), L"48.56534776108871"); // 1.25^0 = 1
    EXPECT_EQ(cell(rows, L"Δt2"), L"除以零");
    for (const wchar_t* later : {L"t1", L"t2", L"t3"})
        EXPECT_EQ(cell(rows, later), L"—");
    EXPECT_GT(redInFailedRow, 0);
    EXPECT_EQ(redElsewhere, 0);
}

TEST_F(SheetDialogTest, GreyedBeforeAnyCalculateAndAfterAMistypedEntry) {
    EXPECT_FALSE(sheetItemEnabled());
    calculate();
    EXPECT_TRUE(sheetItemEnabled());
    setText("Text7", L"abc");
    std::wstring message;
    guard.expectMessage(&message);
    calculate();
    EXPECT_FALSE(sheetItemEnabled());
}

// It shows what the results on screen came from, not what the entries say now.
TEST_F(SheetDialogTest, UnchangedByAnEntryEditedAfterTheCalculate) {
    calculate();
    setText("Text7", L"2.5");
    EXPECT_EQ(cell(readSheet(), L"St,ar"), L"0.33");
}

} // namespace

// 酸露点对比 on the Win32 window: opened from the results' menu after a Calculate, with its
// four entries and "计算" above the table.
namespace {

class AcidDialogTest : public WindowTest {
protected:
    // The dialog, opened through the results' menu; `act` works in it, then its rows are
    // read and Esc closes it.
    Rows readAcid(const std::function<void(HWND)>& act = {}) {
        Rows rows;
        guard.expectMenu(form->handle(), L"酸露点对比…");
        guard.expect([&rows, act](HWND dialog) {
            EXPECT_EQ(windowText(dialog), L"酸露点对比");
            if (act)
                act(dialog);
            const HWND list = GetDlgItem(dialog, tableListId);
            for (int r = 0; r < SendMessageW(list, LVM_GETITEMCOUNT, 0, 0); ++r) {
                rows.emplace_back();
                for (int c = 0; c < 4; ++c)
                    rows.back().push_back(cellText(list, r, c));
            }
            PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        });
        rightClickResult(0);
        return rows;
    }
    static std::wstring dewPoint(const Rows& rows, std::wstring_view method) {
        for (const auto& r : rows)
            if (r[0] == method)
                return r[1];
        return L"(no row " + std::wstring(method) + L")";
    }
    static void recalculate(HWND dialog, int entry, const wchar_t* text) {
        SetWindowTextW(GetDlgItem(dialog, tableEntryId + entry), text);
        SendMessageW(GetDlgItem(dialog, tableRecalculateId), BM_CLICK, 0, 0);
    }
};

TEST_F(AcidDialogTest, DefaultsAtOnePercentFurnaceConversion) {
    calculate();
    std::wstring note, copied;
    const Rows rows = readAcid([&](HWND dialog) {
        EXPECT_EQ(windowText(GetDlgItem(dialog, tableEntryId)), L"1");
        EXPECT_EQ(windowText(GetDlgItem(dialog, tableEntryId + 1)), L"0");
        EXPECT_EQ(windowText(GetDlgItem(dialog, tableEntryId + 2)), L"");
        EXPECT_EQ(windowText(GetDlgItem(dialog, tableEntryId + 3)), L"101.325");
        note = windowText(GetDlgItem(dialog, tableNoteId));
        SendMessageW(GetDlgItem(dialog, tableCopyId), BM_CLICK, 0, 0);
        copied = clipboardText();
    });
    ASSERT_EQ(rows.size(), 11u);
    EXPECT_EQ(dewPoint(rows, L"公式一（主窗口）"), L"87.28481783477017");
    EXPECT_EQ(dewPoint(rows, L"公式三（主窗口）"), L"87.47689663904744");
    EXPECT_EQ(dewPoint(rows, L"Verhoff–Banchero").substr(0, 6), L"122.13");
    EXPECT_EQ(dewPoint(rows, L"ZareNezhad").substr(0, 6), L"120.73");
    EXPECT_EQ(dewPoint(rows, L"Okkes").substr(0, 6), L"120.05");
    EXPECT_NE(note.find(L"SO3 2.54588"), std::wstring::npos);
    EXPECT_EQ(copied.substr(0, copied.find(L"\r\n")), L"方法\t露点（℃）\t依据\t来源");
    EXPECT_EQ(std::count(copied.begin(), copied.end(), L'\n'), 12);
}

TEST_F(AcidDialogTest, MeasuredSO3AndAMistypedEntry) {
    calculate();
    const std::wstring estimated = dewPoint(readAcid(), L"Okkes");
    const Rows measured = readAcid([](HWND dialog) { recalculate(dialog, 2, L"5"); });
    EXPECT_EQ(dewPoint(measured, L"Okkes").substr(0, 6), L"125.30");
    EXPECT_NE(dewPoint(measured, L"Okkes"), estimated);

    std::wstring message, kept, focused;
    readAcid([&](HWND dialog) {
        kept = windowText(GetDlgItem(dialog, tableEntryId + 2)); // as typed before
        guard.expectMessage(&message);
        recalculate(dialog, 0, L"abc");
        focused = GetFocus() == GetDlgItem(dialog, tableEntryId) ? L"Entry0" : L"elsewhere";
    });
    EXPECT_EQ(kept, L"5");
    EXPECT_EQ(message, L"输入错误（数字转换）：\n“炉内 SO2→SO3 转化率（%）”中的“abc”不是数字。\n"
                       L"请改正后再按“计算”。");
    EXPECT_EQ(focused, L"Entry0");
}

TEST_F(AcidDialogTest, WithoutSulfurAndAfterAFailedCalculate) {
    setText("Text7", L"0");
    calculate();
    const Rows noSulfur = readAcid();
    for (const wchar_t* method : {L"Verhoff–Banchero", L"ZareNezhad", L"Okkes"})
        EXPECT_EQ(dewPoint(noSulfur, method), L"—") << method;

    setText("Text7", L"0.33");
    setText("Text2", L"0");
    std::wstring message;
    guard.expectMessage(&message);
    calculate();
    const Rows failed = readAcid();
    for (const wchar_t* method : {L"公式一（主窗口）", L"公式二（主窗口）", L"公式三（主窗口）"})
        EXPECT_EQ(dewPoint(failed, method), L"—") << method;
    EXPECT_EQ(dewPoint(failed, L"Verhoff–Banchero").substr(0, 6), L"122.13");
}

} // namespace

// 多煤种对比 on the Win32 window: a fuel study pasted as a spreadsheet copies it, every
// column through the core, the bad cell marked and current, "用此煤种" into the window,
// the grid kept between openings.
namespace {

class CoalsDialogTest : public WindowTest {
protected:
    void openCoals(const std::function<void(HWND)>& act) {
        guard.expectMenu(form->handle(), L"多煤种对比…");
        guard.expect([act](HWND dialog) {
            EXPECT_EQ(windowText(dialog), L"多煤种对比");
            act(dialog);
            PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        });
        rightClickResult(0);
    }
    static int columnsOf(HWND list) {
        return static_cast<int>(
            SendMessageW(reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0)),
                         HDM_GETITEMCOUNT, 0, 0));
    }
};

TEST_F(CoalsDialogTest, PastedComputedMarkedUsedAndKept) {
    copyToClipboard(
        form->handle(),
        u"项目\t设计煤种\t校核煤种1\t校核煤种2\r\n"
        u"Qnet,ar (kJ/kg)\t23570\t21000\t19500\r\nMad,%\t2.1\t1.8\t3.0\r\n"
        u"Car,%\t60.88\t55.2\t50.1\r\nHar,%\t3.49\t3.2\t3.0\r\nOar,%\t9.46\t8.1\t7.9\r\n"
        u"Nar,%\t0.7\t0.9\t0.8\r\nSt,ar,%\t0.33\t0.8\t1.2x\r\nMt,%\t18.4\t20.5\t24\r\n"
        u"Aar,%\t6.79\t11.3\t13.0\r\nVdaf,%\t35.2\t33.0\t30.1\r\n");
    Rows columns;
    std::wstring note, copied;
    int selected = -1;
    openCoals([&](HWND dialog) {
        const HWND list = GetDlgItem(dialog, coalsListId);
        EXPECT_EQ(columnsOf(list), 2); // labels, and the window's entries
        SendMessageW(GetDlgItem(dialog, coalsPasteId), BM_CLICK, 0, 0);
        SendMessageW(GetDlgItem(dialog, coalsCalculateId), BM_CLICK, 0, 0);
        const int rows = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
        for (int c = 1; c < columnsOf(list); ++c) {
            columns.emplace_back();
            for (int r = 0; r < rows; ++r)
                columns.back().push_back(cellText(list, r, c));
        }
        note = windowText(GetDlgItem(dialog, coalsNoteId));
        selected = static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, -1, LVNI_SELECTED));
        // The current cell back to the first coal, then two to the right: 校核煤种1.
        SetFocus(list);
        for (int k = 0; k < 3; ++k)
            SendMessageW(list, WM_KEYDOWN, VK_LEFT, 0);
        for (int k = 0; k < 2; ++k)
            SendMessageW(list, WM_KEYDOWN, VK_RIGHT, 0);
        SendMessageW(GetDlgItem(dialog, coalsUseId), BM_CLICK, 0, 0);
        SendMessageW(GetDlgItem(dialog, coalsCopyId), BM_CLICK, 0, 0);
        copied = clipboardText();
    });
    ASSERT_EQ(columns.size(), 4u);
    EXPECT_EQ(columns[2][0], L"校核煤种1");
    EXPECT_NE(note.find(L"Mad,%"), std::wstring::npos);
    EXPECT_NE(note.find(L"Vdaf,%"), std::wstring::npos);
    for (int c = 0; c < 3; ++c) {
        DewPointInputs in;
        for (std::size_t k = 0; k < ::entries.size(); ++k)
            in.*::entries[k].field = std::stod(columns[c][1 + k]);
        const DewPointResults r = computeDewPoints(in);
        const double expected[] = {r.steps[Step::x], r.steps[Step::ts], r.t1, r.t2, r.t3};
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(columns[c][12 + k], wide(formatNumber(expected[k], u'.')))
                << "coal " << c << ", result " << k;
    }
    EXPECT_EQ(columns[3][14], L"数字转换：收到基硫（St,ar）");
    EXPECT_EQ(selected, 7);                         // the bad cell's row, in the bad coal's column
    EXPECT_EQ(windowText(child("Text1")), L"20.5"); // 用此煤种: 校核煤种1 into the window
    EXPECT_EQ(windowText(child("Text8")), L"21000");
    EXPECT_EQ(copied.substr(0, copied.find(L"\r\n")),
              L"煤种\t设计煤种\t设计煤种\t校核煤种1\t校核煤种2");

    int kept = 0;
    openCoals([&kept](HWND dialog) { kept = columnsOf(GetDlgItem(dialog, coalsListId)); });
    EXPECT_EQ(kept, 5);
}

} // namespace
