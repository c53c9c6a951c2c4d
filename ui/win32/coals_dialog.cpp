#include "ui/win32/coals_dialog.h"

#include "ui/form.h"
#include "ui/win32/clipboard.h"
#include "ui/win32/dialog.h"
#include "ui/win32/dpi.h"
#include "ui/win32/gdi.h"
#include "ui/win32/text.h"

#include <commctrl.h>

#include <algorithm>
#include <utility>

namespace {

constexpr UINT_PTR listSubclass = 1, editSubclass = 2;

struct CoalsDialog {
    Form& form;
    FontHandle font, markedFont;
    int row = CoalComparison::firstEntryRow, column = 0; // the current cell
    HWND edit = nullptr;                                 // over the cell being edited
    int editRow = -1, editColumn = -1;
};

HWND list(HWND dialog) {
    return GetDlgItem(dialog, coalsListId);
}

void setCellText(HWND view, int row, int subItem, const std::u16string& text) {
    std::wstring w = wide(text);
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = row;
    item.iSubItem = subItem;
    item.pszText = w.data();
    SendMessageW(view, subItem == 0 ? LVM_INSERTITEMW : LVM_SETITEMTEXTW, subItem == 0 ? 0 : row,
                 reinterpret_cast<LPARAM>(&item));
}

// The list from the grid: a label column, then a column per coal.
void fill(HWND dialog, CoalsDialog& d) {
    const CoalComparison& grid = d.form.coals();
    const HWND view = list(dialog);
    SendMessageW(view, WM_SETREDRAW, FALSE, 0);
    SendMessageW(view, LVM_DELETEALLITEMS, 0, 0);
    while (SendMessageW(view, LVM_DELETECOLUMN, 0, 0)) {
    }
    for (int c = 0; c <= grid.columns(); ++c) {
        LVCOLUMNW column{};
        column.mask = LVCF_FMT | LVCF_WIDTH;
        column.fmt = LVCFMT_LEFT;
        column.cx = scaled(c == 0 ? 230 : 120, dpi::ofWindow(dialog));
        SendMessageW(view, LVM_INSERTCOLUMNW, c, reinterpret_cast<LPARAM>(&column));
    }
    for (int r = 0; r < grid.rows(); ++r) {
        setCellText(view, r, 0, grid.rowLabel(r));
        for (int c = 0; c < grid.columns(); ++c)
            setCellText(view, r, c + 1, grid.cell(r, c));
    }
    d.column = std::clamp(d.column, 0, grid.columns() - 1);
    LVITEMW state{};
    state.stateMask = state.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(view, LVM_SETITEMSTATE, d.row, reinterpret_cast<LPARAM>(&state));
    SendMessageW(view, LVM_ENSUREVISIBLE, d.row, FALSE);
    SendMessageW(view, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(view, nullptr, TRUE);
    const std::u16string& note = grid.note();
    SetDlgItemTextW(dialog, coalsNoteId, wide(note).c_str());
}

// The cell under a point of the list: row and coal column (-1 for the label column).
std::pair<int, int> cellAt(HWND view, POINT at) {
    LVHITTESTINFO hit{};
    hit.pt = at;
    SendMessageW(view, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    return {hit.iItem, hit.iSubItem - 1};
}

void endEdit(HWND dialog, CoalsDialog& d, bool keep) {
    if (!d.edit)
        return;
    const HWND edit = std::exchange(d.edit, nullptr);
    if (keep) {
        d.form.coals().edit(d.editRow, d.editColumn, utf16(windowText(edit)));
        setCellText(list(dialog), d.editRow, d.editColumn + 1,
                    d.form.coals().cell(d.editRow, d.editColumn));
    }
    DestroyWindow(edit);
    SetFocus(list(dialog));
}

LRESULT CALLBACK subclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                              DWORD_PTR data);

void beginEdit(HWND dialog, CoalsDialog& d) {
    if (!d.form.coals().editable(d.row) || d.column < 0 || d.column >= d.form.coals().columns())
        return;
    endEdit(dialog, d, true);
    const HWND view = list(dialog);
    RECT cell{LVIR_BOUNDS, d.column + 1, 0, 0}; // in: which part, of which column
    SendMessageW(view, LVM_GETSUBITEMRECT, d.row, reinterpret_cast<LPARAM>(&cell));
    d.editRow = d.row;
    d.editColumn = d.column;
    d.edit = CreateWindowExW(0, L"EDIT", wide(d.form.coals().cell(d.row, d.column)).c_str(),
                             WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, cell.left,
                             cell.top, cell.right - cell.left, cell.bottom - cell.top, view,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(coalsEditId)),
                             reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(dialog, GWLP_HINSTANCE)),
                             nullptr);
    SendMessageW(d.edit, WM_SETFONT, reinterpret_cast<WPARAM>(d.font.get()), FALSE);
    SendMessageW(d.edit, EM_SETLIMITTEXT, 0, 0);
    SendMessageW(d.edit, EM_SETSEL, 0, -1);
    SetWindowSubclass(d.edit, &subclassProc, editSubclass, reinterpret_cast<DWORD_PTR>(dialog));
    SetFocus(d.edit);
}

void paste(HWND dialog, CoalsDialog& d) {
    endEdit(dialog, d, true);
    d.form.pasteCoals(clipboardText(dialog));
    fill(dialog, d);
}

// Ctrl+V and F2 on the list; Enter, Esc and leaving on the field over a cell.
LRESULT CALLBACK subclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                              DWORD_PTR data) {
    const HWND dialog = reinterpret_cast<HWND>(data);
    auto* d = reinterpret_cast<CoalsDialog*>(GetWindowLongPtrW(dialog, DWLP_USER));
    if (message == WM_NCDESTROY)
        RemoveWindowSubclass(window, &subclassProc, id);
    else if (id == listSubclass && message == WM_KEYDOWN) {
        if (wParam == 'V' && (GetKeyState(VK_CONTROL) & 0x8000)) {
            paste(dialog, *d);
            return 0;
        }
        if (wParam == VK_F2) {
            beginEdit(dialog, *d);
            return 0;
        }
        if (wParam == VK_LEFT || wParam == VK_RIGHT) { // the current cell moves across coals
            d->column = std::clamp(d->column + (wParam == VK_RIGHT ? 1 : -1), 0,
                                   d->form.coals().columns() - 1);
            InvalidateRect(window, nullptr, FALSE);
            return 0;
        }
    } else if (id == editSubclass) {
        if (message == WM_GETDLGCODE)
            return DLGC_WANTALLKEYS; // Enter and Esc are the field's, not the dialog's
        if (message == WM_KEYDOWN && (wParam == VK_RETURN || wParam == VK_ESCAPE)) {
            endEdit(dialog, *d, wParam == VK_RETURN);
            return 0;
        }
        if (message == WM_KILLFOCUS) {
            const LRESULT result = DefSubclassProc(window, message, wParam, lParam);
            PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(coalsEditId, EN_KILLFOCUS),
                         reinterpret_cast<LPARAM>(window));
            return result;
        }
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

// Marked cells (where a Calculate stopped) in dark red and bold; result rows on grey.
LRESULT drawCell(NMLVCUSTOMDRAW& draw, const CoalsDialog& d) {
    switch (draw.nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
        return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT:
        // The current cell is drawn here, not the list's whole selected row.
        draw.nmcd.uItemState &= ~(CDIS_SELECTED | CDIS_FOCUS);
        return CDRF_NOTIFYSUBITEMDRAW;
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM: {
        const CoalComparison& grid = d.form.coals();
        const int row = static_cast<int>(draw.nmcd.dwItemSpec), column = draw.iSubItem - 1;
        draw.clrText = GetSysColor(COLOR_WINDOWTEXT);
        draw.clrTextBk = row < grid.rows() && !grid.editable(row) && column >= 0
                             ? GetSysColor(COLOR_BTNFACE)
                             : GetSysColor(COLOR_WINDOW);
        SelectObject(draw.nmcd.hdc, d.font.get());
        if (column >= 0 && row < grid.rows() && grid.marked(row, column)) {
            draw.clrText = RGB(markedRowColour >> 16 & 0xFF, markedRowColour >> 8 & 0xFF,
                               markedRowColour & 0xFF);
            SelectObject(draw.nmcd.hdc, d.markedFont.get());
        }
        if (row == d.row && column == d.column) {
            draw.clrTextBk = GetSysColor(COLOR_HIGHLIGHT);
            if (!(column >= 0 && grid.marked(row, column)))
                draw.clrText = GetSysColor(COLOR_HIGHLIGHTTEXT);
        }
        return CDRF_NEWFONT;
    }
    default:
        return CDRF_DODEFAULT;
    }
}

void layOut(HWND dialog, CoalsDialog& d, int dpi) {
    FontHandle font = guiFont(dpi), marked = guiFont(dpi, true);
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), FALSE);
    d.font = std::move(font);
    d.markedFont = std::move(marked);

    const DialogRoom room = roomFor(dialog, dpi);
    const RECT& work = room.work;
    const SIZE frame = room.frame;
    const int margin = scaled(8, dpi), buttonWidth = scaled(88, dpi),
              buttonHeight = scaled(28, dpi);
    const int coals = d.form.coals().columns();
    const int listWidth = std::min<int>(scaled(230 + 120 * std::max(coals, 3), dpi) + 4 * margin,
                                        (work.right - work.left) * 9 / 10 - frame.cx - 2 * margin);
    const int listHeight = std::min<int>(scaled(22 * 20 + 28, dpi),
                                         (work.bottom - work.top) * 9 / 10 - frame.cy - 4 * margin -
                                             2 * buttonHeight - scaled(40, dpi));
    int x = margin;
    for (int id : {coalsPasteId, coalsAddId, coalsRemoveId, coalsUseId}) {
        MoveWindow(GetDlgItem(dialog, id), x, margin, buttonWidth, buttonHeight, FALSE);
        x += buttonWidth + margin;
    }
    const int listTop = 2 * margin + buttonHeight;
    MoveWindow(list(dialog), margin, listTop, listWidth, listHeight, FALSE);
    const int noteTop = listTop + listHeight + margin, noteHeight = scaled(40, dpi);
    MoveWindow(GetDlgItem(dialog, coalsNoteId), margin, noteTop, listWidth, noteHeight, FALSE);
    const int buttonsTop = noteTop + noteHeight + margin;
    const int width = listWidth + 2 * margin;
    MoveWindow(GetDlgItem(dialog, coalsCalculateId), margin, buttonsTop, buttonWidth, buttonHeight,
               FALSE);
    MoveWindow(GetDlgItem(dialog, coalsCloseId), width - margin - buttonWidth, buttonsTop,
               buttonWidth, buttonHeight, FALSE);
    MoveWindow(GetDlgItem(dialog, coalsCopyId), width - 2 * (margin + buttonWidth), buttonsTop,
               buttonWidth, buttonHeight, FALSE);
    const int height = buttonsTop + buttonHeight + margin;
    placeOverOwner(dialog, room, width, height);
}

void create(HWND dialog) {
    const HINSTANCE instance =
        reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(dialog, GWLP_HINSTANCE));
    const auto make = [&](DWORD exStyle, const wchar_t* kind, std::u16string_view text, DWORD style,
                          int id) {
        return CreateWindowExW(exStyle, kind, wide(text).c_str(), WS_CHILD | WS_VISIBLE | style, 0,
                               0, 0, 0, dialog, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                               instance, nullptr);
    };
    make(0, L"BUTTON", u"粘贴", WS_TABSTOP | BS_PUSHBUTTON, coalsPasteId);
    make(0, L"BUTTON", u"添加煤种", WS_TABSTOP | BS_PUSHBUTTON, coalsAddId);
    make(0, L"BUTTON", u"删除煤种", WS_TABSTOP | BS_PUSHBUTTON, coalsRemoveId);
    make(0, L"BUTTON", u"用此煤种", WS_TABSTOP | BS_PUSHBUTTON, coalsUseId);
    const HWND view =
        make(WS_EX_CLIENTEDGE, WC_LISTVIEWW, u"",
             WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOCOLUMNHEADER,
             coalsListId);
    SendMessageW(view, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_GRIDLINES | LVS_EX_DOUBLEBUFFER);
    SetWindowSubclass(view, &subclassProc, listSubclass, reinterpret_cast<DWORD_PTR>(dialog));
    make(0, L"STATIC", u"", SS_LEFT | SS_NOPREFIX, coalsNoteId);
    make(0, L"BUTTON", u"计算", WS_TABSTOP | BS_PUSHBUTTON, coalsCalculateId);
    make(0, L"BUTTON", copyButtonText, WS_TABSTOP | BS_PUSHBUTTON, coalsCopyId);
    make(0, L"BUTTON", closeButtonText, WS_TABSTOP | BS_PUSHBUTTON, coalsCloseId);
}

INT_PTR CALLBACK dialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* d = reinterpret_cast<CoalsDialog*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        d = reinterpret_cast<CoalsDialog*>(lParam);
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        SetWindowTextW(dialog, L"多煤种对比");
        create(dialog);
        layOut(dialog, *d, dpi::ofWindow(dialog));
        fill(dialog, *d);
        SetFocus(list(dialog));
        return FALSE;
    case WM_COMMAND: {
        CoalComparison& grid = d->form.coals();
        switch (LOWORD(wParam)) {
        case coalsEditId:
            if (HIWORD(wParam) == EN_KILLFOCUS && d->edit == reinterpret_cast<HWND>(lParam))
                endEdit(dialog, *d, true);
            return TRUE;
        case coalsPasteId:
            paste(dialog, *d);
            return TRUE;
        case coalsAddId:
            endEdit(dialog, *d, true);
            grid.addCoal();
            d->column = grid.columns() - 1;
            d->row = CoalComparison::nameRow;
            fill(dialog, *d);
            return TRUE;
        case coalsRemoveId:
            endEdit(dialog, *d, false);
            if (grid.columns() > 1) // one coal stays, to type into
                grid.removeCoal(d->column);
            fill(dialog, *d);
            return TRUE;
        case coalsUseId:
            endEdit(dialog, *d, true);
            d->form.useCoal(d->column);
            return TRUE;
        case coalsCalculateId:
            endEdit(dialog, *d, true);
            d->form.calculateCoals();
            if (const auto fault = grid.firstFault()) {
                d->row = fault->first;
                d->column = fault->second;
            }
            fill(dialog, *d);
            return TRUE;
        case coalsCopyId:
            endEdit(dialog, *d, true);
            copyToClipboard(dialog, d->form.coalsCopyText());
            return TRUE;
        case IDOK: // Enter on the list: edit the current cell
            if (GetFocus() == list(dialog))
                beginEdit(dialog, *d);
            return TRUE;
        case IDCANCEL:
            endEdit(dialog, *d, false);
            EndDialog(dialog, 0);
            return TRUE;
        default:
            return FALSE;
        }
    }
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (!d || header->idFrom != coalsListId)
            return FALSE;
        if (header->code == NM_CUSTOMDRAW) {
            SetWindowLongPtrW(dialog, DWLP_MSGRESULT,
                              drawCell(*reinterpret_cast<NMLVCUSTOMDRAW*>(lParam), *d));
            return TRUE;
        }
        if (header->code == NM_CLICK || header->code == NM_DBLCLK) {
            const auto* click = reinterpret_cast<const NMITEMACTIVATE*>(lParam);
            const auto [row, column] = cellAt(list(dialog), click->ptAction);
            if (row >= 0 && column >= 0) {
                d->row = row;
                d->column = column;
                if (header->code == NM_DBLCLK)
                    beginEdit(dialog, *d);
            }
            return TRUE;
        }
        if (header->code == LVN_ITEMCHANGED) {
            const auto* change = reinterpret_cast<const NMLISTVIEW*>(lParam);
            if ((change->uNewState & LVIS_SELECTED) && change->iItem >= 0)
                d->row = change->iItem;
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

void showCoalsDialog(HWND owner, Form& form) {
    CoalsDialog d{form, nullptr, nullptr};
    runDialog(owner, &dialogProc, reinterpret_cast<LPARAM>(&d));
}
