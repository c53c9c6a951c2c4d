#include "ui/win32/table_dialog.h"

#include "ui/win32/clipboard.h"
#include "ui/win32/dialog.h"
#include "ui/win32/dpi.h"
#include "ui/win32/gdi.h"
#include "ui/win32/message_box.h"
#include "ui/win32/text.h"

#include <commctrl.h>

#include <algorithm>
#include <string>

namespace {

struct TableDialog {
    Table table;              // as last shown
    const TableUpdate* first; // its message is shown once the dialog is open
    const Recalculate* again;
    FontHandle font, markedFont;
    int dpi = USER_DEFAULT_SCREEN_DPI;
};

// The dialog's own entries: label, field and unit k have these ids plus k.
constexpr int entryLabelId = 200, entryUnitId = 300;
// Sent to itself once open, to show the first update's message over it.
constexpr UINT showFirstMessage = WM_APP + 1;

// The narrowest the long column gets, however small the screen.
constexpr int narrowestWrap = 160;

COLORREF colour(unsigned rgb) {
    return RGB(rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF);
}

// The height `text` takes wrapped at `width` in `window`'s font.
int wrappedHeight(HWND window, const std::wstring& text, int width) {
    const HDC dc = GetDC(window);
    const HGDIOBJ previous =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)));
    RECT r{0, 0, width, 0};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r,
              DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(dc, previous);
    ReleaseDC(window, dc);
    return r.bottom;
}

// The entries in rows at the top, "计算" beside the last; then the note, wrapped at the
// list's width; then the list as large as its cells, the long column narrowed where the
// screen is not wide enough (its text shows whole below the list); the buttons at the
// bottom right; the dialog within its monitor's work area and centred over its owner.
void layOut(HWND dialog, TableDialog& d, int dpi) {
    d.dpi = dpi;
    // The message font, not the Song face: in the Song face O and 0 look alike ("VH2O0",
    // "SO2"). Windows draws its Chinese through the face's font links.
    FontHandle font = guiFont(dpi), marked = guiFont(dpi, true);
    const HWND list = GetDlgItem(dialog, tableListId);
    const HWND detail = GetDlgItem(dialog, tableDetailId);
    const HWND note = GetDlgItem(dialog, tableNoteId);
    const HWND copy = GetDlgItem(dialog, tableCopyId);
    const HWND close = GetDlgItem(dialog, tableCloseId);
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), FALSE);
    d.font = std::move(font);
    d.markedFont = std::move(marked);
    const Table& t = d.table;

    const DialogRoom room = roomFor(dialog, dpi);
    const int workWidth = room.work.right - room.work.left;
    const int workHeight = room.work.bottom - room.work.top;
    const SIZE frame = room.frame;
    const int margin = scaled(8, dpi), buttonWidth = scaled(88, dpi),
              buttonHeight = scaled(28, dpi);
    const int chrome = 2 * dpi::systemMetric(SM_CXEDGE, dpi) + dpi::systemMetric(SM_CXVSCROLL, dpi);
    const int widest = workWidth - frame.cx - 2 * margin;

    // Each column as wide as its widest cell or its title (the list's own "use the
    // header" would stretch the last column to whatever room is left, none yet).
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

    // The entries: label, field, unit, and "计算" beside the last.
    int top = margin;
    const int entryHeight = scaled(24, dpi), labelWidth = scaled(180, dpi),
              fieldWidth = scaled(120, dpi), unitWidth = scaled(48, dpi);
    for (int k = 0; k < static_cast<int>(t.entries.size()); ++k) {
        int left = margin;
        MoveWindow(GetDlgItem(dialog, entryLabelId + k), left, top + scaled(4, dpi), labelWidth,
                   entryHeight, FALSE);
        left += labelWidth;
        MoveWindow(GetDlgItem(dialog, tableEntryId + k), left, top, fieldWidth, entryHeight, FALSE);
        left += fieldWidth + scaled(6, dpi);
        MoveWindow(GetDlgItem(dialog, entryUnitId + k), left, top + scaled(4, dpi), unitWidth,
                   entryHeight, FALSE);
        left += unitWidth;
        if (k + 1 == static_cast<int>(t.entries.size()))
            MoveWindow(GetDlgItem(dialog, tableRecalculateId), left, top - scaled(2, dpi),
                       buttonWidth, buttonHeight, FALSE);
        top += entryHeight + scaled(6, dpi);
    }
    if (!t.entries.empty())
        listWidth =
            std::max(listWidth, labelWidth + fieldWidth + unitWidth + buttonWidth + scaled(6, dpi));
    if (note) {
        const int height = wrappedHeight(note, wide(t.note), listWidth);
        MoveWindow(note, margin, top, listWidth, height, FALSE);
        top += height + margin;
    }

    // Measured at a size where the header and the rows have theirs.
    MoveWindow(list, margin, top, listWidth, scaled(400, dpi), FALSE);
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
    const int highest = workHeight - frame.cy - top - 2 * margin - buttonHeight - detailSpace;
    listHeight = std::max(std::min(listHeight, highest), 3 * rowHeight);
    MoveWindow(list, margin, top, listWidth, listHeight, FALSE);
    // A row more while the list still scrolls and the screen has room: the list's own
    // spacing may exceed what was measured.
    for (int more = 0;
         more < 3 && (GetWindowLongW(list, GWL_STYLE) & WS_VSCROLL) && listHeight < highest;
         ++more) {
        listHeight = std::min(listHeight + rowHeight, highest);
        MoveWindow(list, margin, top, listWidth, listHeight, FALSE);
    }
    top += listHeight + margin;
    if (detail) {
        MoveWindow(detail, margin, top, listWidth, detailHeight, FALSE);
        top += detailSpace;
    }
    const int clientWidth = listWidth + 2 * margin;
    const int clientHeight = top + buttonHeight + margin;

    MoveWindow(close, clientWidth - margin - buttonWidth, top, buttonWidth, buttonHeight, FALSE);
    MoveWindow(copy, clientWidth - 2 * (margin + buttonWidth), top, buttonWidth, buttonHeight,
               FALSE);

    placeOverOwner(dialog, room, clientWidth, clientHeight);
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

// The rows of `t` into the list, the first selected; the note and the detail with them.
void fillRows(HWND dialog, const Table& t) {
    const HWND list = GetDlgItem(dialog, tableListId);
    SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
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
    LVITEMW first{};
    first.stateMask = first.state = LVIS_FOCUSED | LVIS_SELECTED;
    SendMessageW(list, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&first));
    if (const HWND note = GetDlgItem(dialog, tableNoteId))
        SetWindowTextW(note, wide(t.note).c_str());
    if (t.wrapColumn >= 0)
        showDetail(dialog, t, 0);
}

void fill(HWND dialog, const TableDialog& d) {
    const HINSTANCE instance =
        reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(dialog, GWLP_HINSTANCE));
    const auto make = [&](DWORD exStyle, const wchar_t* kind, const std::wstring& text, DWORD style,
                          int id) {
        return CreateWindowExW(exStyle, kind, text.c_str(), WS_CHILD | WS_VISIBLE | style, 0, 0, 0,
                               0, dialog, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                               instance, nullptr);
    };
    const Table& t = d.table;
    // In the order Tab walks: the entries, "计算", the list, the buttons.
    for (int k = 0; k < static_cast<int>(t.entries.size()); ++k) {
        make(0, L"STATIC", wide(t.entries[k].label), SS_LEFT | SS_NOPREFIX, entryLabelId + k);
        const HWND edit = make(WS_EX_CLIENTEDGE, L"EDIT", wide(t.entries[k].text),
                               WS_TABSTOP | ES_AUTOHSCROLL, tableEntryId + k);
        SendMessageW(edit, EM_SETLIMITTEXT, 0, 0); // no limit on what is typed or pasted
        make(0, L"STATIC", wide(t.entries[k].unit), SS_LEFT | SS_NOPREFIX, entryUnitId + k);
    }
    if (!t.entries.empty())
        make(0, L"BUTTON", L"计算", WS_TABSTOP | BS_DEFPUSHBUTTON, tableRecalculateId);
    if (!t.note.empty())
        make(0, L"STATIC", wide(t.note), SS_LEFT | SS_NOPREFIX, tableNoteId);

    const HWND list =
        make(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
             WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER,
             tableListId);
    SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0,
                 LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES | LVS_EX_LABELTIP | LVS_EX_DOUBLEBUFFER);
    for (int c = 0; c < static_cast<int>(t.columns.size()); ++c) {
        std::wstring title = wide(t.columns[c]);
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_SUBITEM | LVCF_FMT;
        column.fmt = LVCFMT_LEFT;
        column.pszText = title.data();
        column.iSubItem = c;
        SendMessageW(list, LVM_INSERTCOLUMNW, c, reinterpret_cast<LPARAM>(&column));
    }
    if (t.wrapColumn >= 0)
        make(WS_EX_CLIENTEDGE, L"EDIT", L"",
             WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL, tableDetailId);
    make(0, L"BUTTON", wide(copyButtonText), WS_TABSTOP | BS_PUSHBUTTON, tableCopyId);
    make(0, L"BUTTON", wide(closeButtonText), WS_TABSTOP | BS_PUSHBUTTON, tableCloseId);
    // Enter recomputes where there are entries; elsewhere it closes.
    SendMessageW(dialog, DM_SETDEFID, t.entries.empty() ? tableCloseId : tableRecalculateId, 0);
    fillRows(dialog, t);
}

// A marked row (the step a calculation stopped at) in dark red and bold.
LRESULT drawRow(NMLVCUSTOMDRAW& draw, const TableDialog& d) {
    switch (draw.nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
        return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT: {
        const auto row = static_cast<std::size_t>(draw.nmcd.dwItemSpec);
        if (row < d.table.rows.size() && d.table.rows[row].marked) {
            draw.clrText = colour(markedRowColour);
            SelectObject(draw.nmcd.hdc, d.markedFont.get());
            return CDRF_NEWFONT;
        }
        return CDRF_DODEFAULT;
    }
    default:
        return CDRF_DODEFAULT;
    }
}

// The message about an entry over the dialog, and the cursor to that entry.
void report(HWND dialog, const TableUpdate& u) {
    if (u.message.empty())
        return;
    showErrorBox(dialog, u.message);
    if (const HWND edit = GetDlgItem(dialog, tableEntryId + u.badEntry); edit && u.badEntry >= 0) {
        SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(edit), TRUE);
        SendMessageW(edit, EM_SETSEL, 0, -1);
    }
}

void recalculate(HWND dialog, TableDialog& d) {
    std::vector<std::u16string> texts;
    for (int k = 0; k < static_cast<int>(d.table.entries.size()); ++k)
        texts.push_back(utf16(windowText(GetDlgItem(dialog, tableEntryId + k))));
    const TableUpdate u = (*d.again)(texts);
    d.table = u.table;
    fillRows(dialog, d.table);
    layOut(dialog, d, d.dpi); // the note may take more lines
    report(dialog, u);
}

INT_PTR CALLBACK dialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* d = reinterpret_cast<TableDialog*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        d = reinterpret_cast<TableDialog*>(lParam);
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        SetWindowTextW(dialog, wide(d->table.title).c_str());
        fill(dialog, *d);
        layOut(dialog, *d, dpi::ofWindow(dialog));
        SetFocus(GetDlgItem(dialog, d->table.entries.empty() ? tableListId : tableEntryId));
        if (!d->first->message.empty())
            PostMessageW(dialog, showFirstMessage, 0, 0);
        return FALSE; // the focus is set
    case showFirstMessage:
        report(dialog, *d->first);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case tableCopyId:
            if (HIWORD(wParam) == BN_CLICKED)
                copyToClipboard(dialog, d->table.copyText);
            return TRUE;
        case tableRecalculateId:
            if (HIWORD(wParam) == BN_CLICKED && *d->again)
                recalculate(dialog, *d);
            return TRUE;
        case IDOK: // Enter on the list or a button that is not the default
        case IDCANCEL:
            EndDialog(dialog, 0);
            return TRUE;
        default:
            return FALSE;
        }
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (d && header->idFrom == tableListId && header->code == NM_CUSTOMDRAW) {
            SetWindowLongPtrW(dialog, DWLP_MSGRESULT,
                              drawRow(*reinterpret_cast<NMLVCUSTOMDRAW*>(lParam), *d));
            return TRUE;
        }
        if (d && header->idFrom == tableListId && header->code == LVN_ITEMCHANGED &&
            d->table.wrapColumn >= 0) {
            const auto* change = reinterpret_cast<const NMLISTVIEW*>(lParam);
            if ((change->uNewState & LVIS_SELECTED) && !(change->uOldState & LVIS_SELECTED))
                showDetail(dialog, d->table, change->iItem);
            return TRUE;
        }
        return FALSE;
    }
    case WM_DPICHANGED:
        if (d)
            layOut(dialog, *d, HIWORD(wParam));
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace

void showTableDialog(HWND owner, const TableUpdate& first, const Recalculate& again) {
    TableDialog d{first.table, &first, &again, nullptr, nullptr};
    runDialog(owner, &dialogProc, reinterpret_cast<LPARAM>(&d));
}
