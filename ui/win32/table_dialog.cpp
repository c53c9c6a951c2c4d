#include "ui/win32/table_dialog.h"

#include "ui/win32/clipboard.h"
#include "ui/win32/dpi.h"
#include "ui/win32/gdi.h"
#include "ui/win32/text.h"

#include <commctrl.h>

#include <algorithm>
#include <string>

namespace {

struct TableDialog {
    const Table* table;
    FontHandle font, markedFont;
    int dpi = USER_DEFAULT_SCREEN_DPI;
};

// The narrowest the long column gets, however small the screen.
constexpr int narrowestWrap = 160;

constexpr DWORD dialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;

int scaled(int pixelsAt96, int dpi) {
    return MulDiv(pixelsAt96, dpi, USER_DEFAULT_SCREEN_DPI);
}

COLORREF colour(unsigned rgb) {
    return RGB(rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF);
}

// The list as large as its cells, the long column narrowed where the screen is not wide
// enough (its text shows whole below the list), the buttons at the bottom right, the
// dialog within its monitor's work area and centred over its owner.
void layOut(HWND dialog, TableDialog& sheet, int dpi) {
    sheet.dpi = dpi;
    // The message font, not the Song face: in the Song face O and 0 look alike ("VH2O0",
    // "SO2"). Windows draws its Chinese through the face's font links.
    FontHandle font = guiFont(dpi), marked = guiFont(dpi, true);
    const HWND list = GetDlgItem(dialog, tableListId);
    const HWND detail = GetDlgItem(dialog, tableDetailId);
    const HWND copy = GetDlgItem(dialog, tableCopyId);
    const HWND close = GetDlgItem(dialog, tableCloseId);
    for (HWND control : {list, detail, copy, close})
        if (control)
            SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), FALSE);
    sheet.font = std::move(font);
    sheet.markedFont = std::move(marked);

    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    const HWND owner = GetWindow(dialog, GW_OWNER);
    GetMonitorInfoW(MonitorFromWindow(owner ? owner : dialog, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT work = monitor.rcWork;
    const int workWidth = work.right - work.left, workHeight = work.bottom - work.top;
    const SIZE frame = dpi::windowSize(0, 0, dialogStyle, WS_EX_DLGMODALFRAME, dpi);
    const int margin = scaled(8, dpi), buttonWidth = scaled(88, dpi),
              buttonHeight = scaled(28, dpi);
    const int chrome = 2 * dpi::systemMetric(SM_CXEDGE, dpi) + dpi::systemMetric(SM_CXVSCROLL, dpi);
    const int widest = workWidth - frame.cx - 2 * margin;

    // Each column as wide as its widest cell or its title (the list's own "use the
    // header" would stretch the last column to whatever room is left, none yet).
    const Table& t = *sheet.table;
    std::vector<int> widths;
    int others = 0;
    for (int c = 0; c < static_cast<int>(t.columns.size()); ++c) {
        SendMessageW(list, LVM_SETCOLUMNWIDTH, c, LVSCW_AUTOSIZE);
        const std::wstring title = wide(t.columns[c]);
        const int titleWidth =
            static_cast<int>(SendMessageW(list, LVM_GETSTRINGWIDTHW, 0,
                                          reinterpret_cast<LPARAM>(title.c_str()))) +
            scaled(16, dpi);
        widths.push_back(
            std::max(titleWidth, static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, c, 0))));
        if (c != t.wrapColumn)
            others += widths.back();
    }
    if (t.wrapColumn >= 0)
        widths[t.wrapColumn] = std::clamp(widest - chrome - others, narrowestWrap,
                                          std::max(narrowestWrap, widths[t.wrapColumn]));
    int listWidth = chrome;
    for (int c = 0; c < static_cast<int>(widths.size()); ++c) {
        SendMessageW(list, LVM_SETCOLUMNWIDTH, c, widths[c]);
        listWidth += widths[c];
    }
    listWidth = std::min(listWidth, widest);

    // Measured at a size where the header and the rows have theirs.
    MoveWindow(list, 0, 0, listWidth, scaled(400, dpi), FALSE);
    RECT item{LVIR_BOUNDS, 0, 0, 0};
    SendMessageW(list, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
    RECT header{};
    GetWindowRect(reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0)), &header);
    const int rowHeight = item.bottom - item.top;
    const int rows = static_cast<int>(t.rows.size());
    const int detailHeight = detail ? 3 * rowHeight + 2 * dpi::systemMetric(SM_CYEDGE, dpi) : 0;
    const int detailSpace = detail ? detailHeight + margin : 0;
    int listHeight = (header.bottom - header.top) + rows * rowHeight +
                     2 * dpi::systemMetric(SM_CYEDGE, dpi) + dpi::systemMetric(SM_CYHSCROLL, dpi);
    const int highest = workHeight - frame.cy - 3 * margin - buttonHeight - detailSpace;
    listHeight = std::min(listHeight, highest);
    MoveWindow(list, margin, margin, listWidth, listHeight, FALSE);
    // A row more while the list still scrolls and the screen has room: the list's own
    // spacing may exceed what was measured.
    for (int more = 0;
         more < 3 && (GetWindowLongW(list, GWL_STYLE) & WS_VSCROLL) && listHeight < highest;
         ++more) {
        listHeight = std::min(listHeight + rowHeight, highest);
        MoveWindow(list, margin, margin, listWidth, listHeight, FALSE);
    }
    if (detail)
        MoveWindow(detail, margin, margin + listHeight + margin, listWidth, detailHeight, FALSE);
    const int clientWidth = listWidth + 2 * margin;
    const int clientHeight = listHeight + detailSpace + buttonHeight + 3 * margin;

    const int buttonsTop = clientHeight - margin - buttonHeight;
    MoveWindow(close, clientWidth - margin - buttonWidth, buttonsTop, buttonWidth, buttonHeight,
               FALSE);
    MoveWindow(copy, clientWidth - 2 * (margin + buttonWidth), buttonsTop, buttonWidth,
               buttonHeight, FALSE);

    const int width = clientWidth + frame.cx, height = clientHeight + frame.cy;
    RECT over = work;
    if (owner)
        GetWindowRect(owner, &over);
    const int left = std::clamp<int>((over.left + over.right - width) / 2, work.left,
                                     std::max<int>(work.left, work.right - width));
    const int top = std::clamp<int>((over.top + over.bottom - height) / 2, work.top,
                                    std::max<int>(work.top, work.bottom - height));
    SetWindowPos(dialog, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// The long column of the selected row, whole, below the list, after the row's name.
void showDetail(HWND dialog, const Table& t, int row) {
    const HWND detail = GetDlgItem(dialog, tableDetailId);
    if (!detail || row < 0 || row >= static_cast<int>(t.rows.size()))
        return;
    const TableRow& r = t.rows[row];
    const std::u16string text = r.cells[0] + u"：" + r.cells[t.wrapColumn];
    SetWindowTextW(detail, wide(text).c_str());
}

void fill(HWND dialog, const TableDialog& sheet) {
    const HINSTANCE instance =
        reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(dialog, GWLP_HINSTANCE));
    const HWND list = CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
                                      WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT |
                                          LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER,
                                      0, 0, 0, 0, dialog,
                                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(tableListId)),
                                      instance, nullptr);
    SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0,
                 LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES | LVS_EX_LABELTIP | LVS_EX_DOUBLEBUFFER);
    const Table& t = *sheet.table;
    for (int c = 0; c < static_cast<int>(t.columns.size()); ++c) {
        std::wstring title = wide(t.columns[c]);
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_SUBITEM | LVCF_FMT;
        column.fmt = LVCFMT_LEFT;
        column.pszText = title.data();
        column.iSubItem = c;
        SendMessageW(list, LVM_INSERTCOLUMNW, c, reinterpret_cast<LPARAM>(&column));
    }
    for (int r = 0; r < static_cast<int>(t.rows.size()); ++r) {
        for (int c = 0; c < static_cast<int>(t.columns.size()); ++c) {
            std::wstring text = wide(t.rows[r].cells[c]);
            LVITEMW item{};
            item.mask = LVIF_TEXT;
            item.iItem = r;
            item.iSubItem = c;
            item.pszText = text.data();
            SendMessageW(list, c == 0 ? LVM_INSERTITEMW : LVM_SETITEMTEXTW, c == 0 ? 0 : r,
                         reinterpret_cast<LPARAM>(&item));
        }
    }
    if (t.wrapColumn >= 0)
        CreateWindowExW(
            WS_EX_CLIENTEDGE, L"EDIT", L"",
            WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL, 0, 0,
            0, 0, dialog, reinterpret_cast<HMENU>(static_cast<INT_PTR>(tableDetailId)), instance,
            nullptr);
    LVITEMW first{};
    first.stateMask = first.state = LVIS_FOCUSED | LVIS_SELECTED;
    SendMessageW(list, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&first));

    const auto button = [&](const wchar_t* text, int id, DWORD type) {
        CreateWindowExW(0, L"BUTTON", text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | type, 0, 0, 0, 0,
                        dialog, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance,
                        nullptr);
    };
    button(wide(copyButtonText).c_str(), tableCopyId, BS_PUSHBUTTON);
    button(wide(closeButtonText).c_str(), tableCloseId, BS_DEFPUSHBUTTON);
    SendMessageW(dialog, DM_SETDEFID, tableCloseId, 0);
}

// A marked row (the step a calculation stopped at) in dark red and bold.
LRESULT drawRow(NMLVCUSTOMDRAW& draw, const TableDialog& sheet) {
    switch (draw.nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
        return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT: {
        const auto row = static_cast<std::size_t>(draw.nmcd.dwItemSpec);
        if (row < sheet.table->rows.size() && sheet.table->rows[row].marked) {
            draw.clrText = colour(markedRowColour);
            SelectObject(draw.nmcd.hdc, sheet.markedFont.get());
            return CDRF_NEWFONT;
        }
        return CDRF_DODEFAULT;
    }
    default:
        return CDRF_DODEFAULT;
    }
}

INT_PTR CALLBACK dialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* sheet = reinterpret_cast<TableDialog*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        sheet = reinterpret_cast<TableDialog*>(lParam);
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        SetWindowTextW(dialog, wide(sheet->table->title).c_str());
        fill(dialog, *sheet);
        layOut(dialog, *sheet, dpi::ofWindow(dialog));
        if (sheet->table->wrapColumn >= 0)
            showDetail(dialog, *sheet->table, 0);
        SetFocus(GetDlgItem(dialog, tableListId));
        return FALSE; // the focus is set
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case tableCopyId:
            if (HIWORD(wParam) == BN_CLICKED)
                copyToClipboard(dialog, sheet->table->copyText);
            return TRUE;
        case IDOK: // Enter on the list
        case IDCANCEL:
            EndDialog(dialog, 0);
            return TRUE;
        default:
            return FALSE;
        }
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (sheet && header->idFrom == tableListId && header->code == NM_CUSTOMDRAW) {
            SetWindowLongPtrW(dialog, DWLP_MSGRESULT,
                              drawRow(*reinterpret_cast<NMLVCUSTOMDRAW*>(lParam), *sheet));
            return TRUE;
        }
        if (sheet && header->idFrom == tableListId && header->code == LVN_ITEMCHANGED &&
            sheet->table->wrapColumn >= 0) {
            const auto* change = reinterpret_cast<const NMLISTVIEW*>(lParam);
            if ((change->uNewState & LVIS_SELECTED) && !(change->uOldState & LVIS_SELECTED))
                showDetail(dialog, *sheet->table, change->iItem);
            return TRUE;
        }
        return FALSE;
    }
    case WM_DPICHANGED:
        if (sheet)
            layOut(dialog, *sheet, HIWORD(wParam));
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace

void showTableDialog(HWND owner, const Table& table) {
    // An empty template: the controls are made, and the dialog sized, in pixels at the
    // monitor's DPI once it exists.
    // The shell's dialog font, as any dialog names it, and the controls get it too.
    struct alignas(4) Template {
        DLGTEMPLATE dialog;
        WORD menu, windowClass, title, pointSize;
        wchar_t face[13];
    } blank{{}, 0, 0, 0, 9, L"MS Shell Dlg"};
    blank.dialog.style = dialogStyle | DS_SETFONT | DS_SHELLFONT;
    blank.dialog.dwExtendedStyle = WS_EX_DLGMODALFRAME;
    TableDialog sheet{&table, nullptr, nullptr};
    DialogBoxIndirectParamW(reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(owner, GWLP_HINSTANCE)),
                            &blank.dialog, owner, &dialogProc, reinterpret_cast<LPARAM>(&sheet));
}
