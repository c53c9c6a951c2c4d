#include "ui/win32/sheet_dialog.h"

#include "ui/win32/clipboard.h"
#include "ui/win32/dpi.h"
#include "ui/win32/gdi.h"
#include "ui/win32/text.h"

#include <commctrl.h>

#include <algorithm>
#include <string>

namespace {

struct SheetDialog {
    const std::vector<SheetRow>* rows;
    FontHandle font, failedFont;
    int dpi = USER_DEFAULT_SCREEN_DPI;
};

constexpr DWORD dialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;

int scaled(int pixelsAt96, int dpi) {
    return MulDiv(pixelsAt96, dpi, USER_DEFAULT_SCREEN_DPI);
}

// The list as large as its cells, the buttons at its bottom right, the dialog within 90 %
// of its monitor's work area and centred over its owner.
void layOut(HWND dialog, SheetDialog& sheet, int dpi) {
    sheet.dpi = dpi;
    FontHandle font = songFont(10.5, dpi), failed = songFont(10.5, dpi, true);
    const HWND list = GetDlgItem(dialog, sheetListId);
    const HWND copy = GetDlgItem(dialog, sheetCopyId);
    const HWND close = GetDlgItem(dialog, sheetCloseId);
    for (HWND control : {list, copy, close})
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), FALSE);
    sheet.font = std::move(font);
    sheet.failedFont = std::move(failed);

    int listWidth = 2 * dpi::systemMetric(SM_CXEDGE, dpi) + dpi::systemMetric(SM_CXVSCROLL, dpi);
    // Each column as wide as its widest cell or its title (the list's own "use the
    // header" would stretch the last column to whatever room is left, none yet).
    for (int c = 0; c < static_cast<int>(sheetColumns.size()); ++c) {
        SendMessageW(list, LVM_SETCOLUMNWIDTH, c, LVSCW_AUTOSIZE);
        const std::wstring title = wide(sheetColumns[c]);
        const int titleWidth =
            static_cast<int>(SendMessageW(list, LVM_GETSTRINGWIDTHW, 0,
                                          reinterpret_cast<LPARAM>(title.c_str()))) +
            scaled(16, dpi);
        const int width =
            std::max(titleWidth, static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, c, 0)));
        SendMessageW(list, LVM_SETCOLUMNWIDTH, c, width);
        listWidth += width;
    }
    // Measured at a size where the header and the rows have theirs.
    MoveWindow(list, 0, 0, listWidth, scaled(400, dpi), FALSE);
    RECT item{LVIR_BOUNDS, 0, 0, 0};
    SendMessageW(list, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
    RECT header{};
    GetWindowRect(reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0)), &header);
    const int rows = static_cast<int>(sheet.rows->size());
    int listHeight = (header.bottom - header.top) + rows * (item.bottom - item.top) +
                     2 * dpi::systemMetric(SM_CYEDGE, dpi) + dpi::systemMetric(SM_CYHSCROLL, dpi);

    const int margin = scaled(8, dpi), buttonWidth = scaled(88, dpi),
              buttonHeight = scaled(28, dpi);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    const HWND owner = GetWindow(dialog, GW_OWNER);
    GetMonitorInfoW(MonitorFromWindow(owner ? owner : dialog, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT work = monitor.rcWork;
    const int workWidth = work.right - work.left, workHeight = work.bottom - work.top;
    const SIZE frame = dpi::windowSize(0, 0, dialogStyle, WS_EX_DLGMODALFRAME, dpi);
    const int frameWidth = frame.cx, frameHeight = frame.cy;
    listWidth = std::min(listWidth, workWidth * 9 / 10 - frameWidth - 2 * margin);
    const int highest = workHeight * 9 / 10 - frameHeight - 3 * margin - buttonHeight;
    listHeight = std::min(listHeight, highest);
    MoveWindow(list, margin, margin, listWidth, listHeight, FALSE);
    // A row more while the list still scrolls and the screen has room: the list's own
    // spacing may exceed what was measured.
    for (int more = 0;
         more < 3 && (GetWindowLongW(list, GWL_STYLE) & WS_VSCROLL) && listHeight < highest;
         ++more) {
        listHeight = std::min(listHeight + static_cast<int>(item.bottom - item.top), highest);
        MoveWindow(list, margin, margin, listWidth, listHeight, FALSE);
    }
    const int clientWidth = listWidth + 2 * margin;
    const int clientHeight = listHeight + buttonHeight + 3 * margin;

    const int buttonsTop = margin + listHeight + margin;
    MoveWindow(close, clientWidth - margin - buttonWidth, buttonsTop, buttonWidth, buttonHeight,
               FALSE);
    MoveWindow(copy, clientWidth - 2 * (margin + buttonWidth), buttonsTop, buttonWidth,
               buttonHeight, FALSE);

    const int width = clientWidth + frameWidth, height = clientHeight + frameHeight;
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

void fill(HWND dialog, const SheetDialog& sheet) {
    const HINSTANCE instance =
        reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(dialog, GWLP_HINSTANCE));
    const HWND list = CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
                                      WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT |
                                          LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER,
                                      0, 0, 0, 0, dialog,
                                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(sheetListId)),
                                      instance, nullptr);
    SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0,
                 LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES | LVS_EX_LABELTIP | LVS_EX_DOUBLEBUFFER);
    for (int c = 0; c < static_cast<int>(sheetColumns.size()); ++c) {
        std::wstring title = wide(sheetColumns[c]);
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_SUBITEM | LVCF_FMT;
        column.fmt = LVCFMT_LEFT;
        column.pszText = title.data();
        column.iSubItem = c;
        SendMessageW(list, LVM_INSERTCOLUMNW, c, reinterpret_cast<LPARAM>(&column));
    }
    for (int r = 0; r < static_cast<int>(sheet.rows->size()); ++r) {
        const SheetRow& row = (*sheet.rows)[r];
        const std::u16string* cells[] = {&row.name, &row.symbol, &row.value, &row.unit,
                                         &row.expression};
        for (int c = 0; c < static_cast<int>(sheetColumns.size()); ++c) {
            std::wstring text = wide(*cells[c]);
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
    first.stateMask = first.state = LVIS_FOCUSED;
    SendMessageW(list, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&first));

    const auto button = [&](const wchar_t* text, int id, DWORD type) {
        CreateWindowExW(0, L"BUTTON", text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | type, 0, 0, 0, 0,
                        dialog, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance,
                        nullptr);
    };
    button(L"复制", sheetCopyId, BS_PUSHBUTTON);
    button(L"关闭", sheetCloseId, BS_DEFPUSHBUTTON);
    SendMessageW(dialog, DM_SETDEFID, sheetCloseId, 0);
}

// The row the calculation stopped at, in dark red and bold: its value names the failure.
LRESULT drawRow(NMLVCUSTOMDRAW& draw, const SheetDialog& sheet) {
    switch (draw.nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
        return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT: {
        const auto row = static_cast<std::size_t>(draw.nmcd.dwItemSpec);
        if (row < sheet.rows->size() && (*sheet.rows)[row].failed) {
            draw.clrText = RGB(0xB0, 0x00, 0x00);
            SelectObject(draw.nmcd.hdc, sheet.failedFont.get());
            return CDRF_NEWFONT;
        }
        return CDRF_DODEFAULT;
    }
    default:
        return CDRF_DODEFAULT;
    }
}

INT_PTR CALLBACK dialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* sheet = reinterpret_cast<SheetDialog*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        sheet = reinterpret_cast<SheetDialog*>(lParam);
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        SetWindowTextW(dialog, wide(sheetTitle).c_str());
        fill(dialog, *sheet);
        layOut(dialog, *sheet, dpi::ofWindow(dialog));
        SetFocus(GetDlgItem(dialog, sheetListId));
        return FALSE; // the focus is set
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case sheetCopyId:
            if (HIWORD(wParam) == BN_CLICKED)
                copyToClipboard(dialog, sheetText(*sheet->rows, u"\r\n"));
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
        if (sheet && header->idFrom == sheetListId && header->code == NM_CUSTOMDRAW) {
            SetWindowLongPtrW(dialog, DWLP_MSGRESULT,
                              drawRow(*reinterpret_cast<NMLVCUSTOMDRAW*>(lParam), *sheet));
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

void showSheetDialog(HWND owner, const std::vector<SheetRow>& rows) {
    // An empty template: the controls are made, and the dialog sized, in pixels at the
    // monitor's DPI once it exists.
    // The shell's dialog font, as any dialog names it; the controls get the Song face.
    struct alignas(4) Template {
        DLGTEMPLATE dialog;
        WORD menu, windowClass, title, pointSize;
        wchar_t face[13];
    } blank{{}, 0, 0, 0, 9, L"MS Shell Dlg"};
    blank.dialog.style = dialogStyle | DS_SETFONT | DS_SHELLFONT;
    blank.dialog.dwExtendedStyle = WS_EX_DLGMODALFRAME;
    SheetDialog sheet{&rows, nullptr, nullptr};
    DialogBoxIndirectParamW(reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(owner, GWLP_HINSTANCE)),
                            &blank.dialog, owner, &dialogProc, reinterpret_cast<LPARAM>(&sheet));
}
