#include "ui/win32/table_dialog.h"

#include "ui/win32/clipboard.h"
#include "ui/win32/dialog.h"
#include "ui/win32/dpi.h"
#include "ui/win32/gdi.h"
#include "ui/win32/message_box.h"
#include "ui/win32/text.h"

#include <commctrl.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// An entry's controls: its field (an edit, or a drop-down list where the model offers
// choices) and, where the unit is chosen, the unit's drop-down list.
struct EntryControls {
    HWND field = nullptr;
    bool choice = false;
    HWND unit = nullptr; // none where the unit is fixed
};

struct TableDialog {
    Table table;                        // as last shown
    const TableUpdate* first = nullptr; // its message is shown once the dialog is open
    const Recalculate* again = nullptr;
    std::vector<EntryControls> entries;
    FontHandle font, boldFont;
    HWND tooltip = nullptr;
    std::optional<std::pair<int, int>> hovered; // the cell whose hover text is up, if any
    std::wstring tip;
    int dpi = 0;
};

// Sent to itself once open, to show the first update's message over it.
constexpr UINT showFirstMessage = WM_APP + 1;
constexpr UINT_PTR listSubclass = 1;

// The narrowest the long column gets, however small the screen, in pixels at 96 DPI: the
// same as the Qt window's, about ten Chinese characters a line.
constexpr int narrowestWrap = 160;

// The width of `texts`' widest, on one line in `window`'s font.
int widestText(HWND window, const std::vector<std::u16string>& texts) {
    const HDC dc = GetDC(window);
    const HGDIOBJ previous =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)));
    int widest = 0;
    for (const std::u16string& text : texts) {
        SIZE size{};
        GetTextExtentPoint32W(dc, reinterpret_cast<const wchar_t*>(text.data()),
                              static_cast<int>(text.size()), &size);
        widest = std::max<int>(widest, size.cx);
    }
    SelectObject(dc, previous);
    ReleaseDC(window, dc);
    return widest;
}

int height(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return r.bottom - r.top;
}

// The entries first, then "计算" beside the last; the answer and the note, wrapped at the
// list's width; the list as large as its cells, the long column narrowed where the screen is
// not wide enough (its text shows whole below the list); the buttons at the bottom right; the
// dialog within its monitor's work area. `centre`: over its owner, as on opening; otherwise
// it keeps its place, so that it does not jump under the mouse.
void layOut(HWND dialog, TableDialog& d, int dpi, bool centre) {
    const HWND list = GetDlgItem(dialog, tableListId);
    const HWND detail = GetDlgItem(dialog, tableDetailId);
    const HWND answer = GetDlgItem(dialog, tableAnswerId);
    const HWND note = GetDlgItem(dialog, tableNoteId);
    const HWND copy = GetDlgItem(dialog, tableCopyId);
    const HWND close = GetDlgItem(dialog, tableCloseId);
    if (dpi != d.dpi || !d.font) {
        // The message font, not the Song face: in the Song face O and 0 look alike ("VH2O0",
        // "SO2"). Windows draws its Chinese through the face's font links.
        FontHandle font = guiFont(dpi), bold = guiFont(dpi, true);
        for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            SendMessageW(child, WM_SETFONT,
                         reinterpret_cast<WPARAM>(child == answer ? bold.get() : font.get()),
                         FALSE);
        SendMessageW(d.tooltip, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), FALSE);
        SendMessageW(d.tooltip, TTM_SETMAXTIPWIDTH, 0, scaled(480, dpi));
        d.font = std::move(font); // the old ones go once no control uses them
        d.boldFont = std::move(bold);
        d.dpi = dpi;
    }
    const Table& t = d.table;

    const DialogRoom room = roomFor(dialog, dpi);
    const int workWidth = room.work.right - room.work.left;
    const int workHeight = room.work.bottom - room.work.top;
    const SIZE frame = room.frame;
    const int margin = scaled(spacing::margin, dpi), gap = scaled(spacing::gap, dpi),
              buttonWidth = scaled(spacing::buttonWidth, dpi),
              buttonHeight = scaled(spacing::buttonHeight, dpi);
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
    if (t.wrapColumn >= 0) {
        const int narrowest = scaled(narrowestWrap, dpi);
        widths[t.wrapColumn] = std::clamp(widest - chrome - others, narrowest,
                                          std::max(narrowest, widths[t.wrapColumn]));
    }
    int listWidth = chrome;
    for (int c = 0; c < static_cast<int>(widths.size()); ++c) {
        SendMessageW(list, LVM_SETCOLUMNWIDTH, c, widths[c]);
        listWidth += widths[c];
    }
    listWidth = std::min(listWidth, widest);

    // The entries, a row each: the label, the field, the unit; each column as wide as its
    // widest text (a drop-down list's items with room for its arrow).
    int top = margin;
    if (!d.entries.empty()) {
        const int arrow = dpi::systemMetric(SM_CXVSCROLL, dpi) + scaled(12, dpi);
        std::vector<std::u16string> labels, fixedUnits;
        int fieldWidth = scaled(spacing::fieldWidth, dpi),
            unitWidth = scaled(spacing::unitWidth, dpi);
        int rowHeight = scaled(spacing::rowHeight, dpi);
        for (std::size_t k = 0; k < d.entries.size(); ++k) {
            const TableEntry& e = t.entries[k];
            const EntryControls& c = d.entries[k];
            labels.push_back(e.label);
            if (c.choice) {
                fieldWidth = std::max(fieldWidth, widestText(c.field, e.choices) + arrow);
                rowHeight = std::max(rowHeight, height(c.field));
            }
            if (c.unit) {
                unitWidth = std::max(unitWidth, widestText(c.unit, e.unitChoices) + arrow);
                rowHeight = std::max(rowHeight, height(c.unit));
            } else {
                fixedUnits.push_back(e.unit);
            }
        }
        const HWND firstLabel = GetDlgItem(dialog, tableEntryLabelId);
        const int labelWidth = widestText(firstLabel, labels) + scaled(spacing::textPadding, dpi);
        unitWidth = std::max(unitWidth, widestText(firstLabel, fixedUnits) +
                                            scaled(spacing::textPadding, dpi));
        const int textHeight = wrappedHeight(firstLabel, L"计", scaled(100, dpi));
        // A drop-down list's height is its list's too: a few items at a time.
        const auto dropped = [&](HWND box) {
            const int items = static_cast<int>(SendMessageW(box, CB_GETCOUNT, 0, 0));
            const int itemHeight = static_cast<int>(SendMessageW(box, CB_GETITEMHEIGHT, 0, 0));
            return rowHeight + std::min(std::max(items, 1), 12) * itemHeight + scaled(4, dpi);
        };
        for (std::size_t k = 0; k < d.entries.size(); ++k) {
            const EntryControls& c = d.entries[k];
            const int id = static_cast<int>(k);
            int left = margin;
            const int textTop = top + (rowHeight - textHeight) / 2;
            MoveWindow(GetDlgItem(dialog, tableEntryLabelId + id), left, textTop, labelWidth,
                       textHeight, FALSE);
            left += labelWidth + gap;
            MoveWindow(c.field, left, top, fieldWidth, c.choice ? dropped(c.field) : rowHeight,
                       FALSE);
            left += fieldWidth + gap;
            if (c.unit)
                MoveWindow(c.unit, left, top, unitWidth, dropped(c.unit), FALSE);
            else
                MoveWindow(GetDlgItem(dialog, tableUnitId + id), left, textTop, unitWidth,
                           textHeight, FALSE);
            left += unitWidth + gap;
            if (k + 1 == d.entries.size()) {
                MoveWindow(GetDlgItem(dialog, tableRecalculateId), left,
                           top + (rowHeight - buttonHeight) / 2, buttonWidth, buttonHeight, FALSE);
                listWidth = std::min(std::max(listWidth, left + buttonWidth - margin), widest);
            }
            top += rowHeight + gap;
        }
        top += margin - gap;
    }
    for (HWND text : {answer, note}) {
        const int h = wrappedHeight(text, windowText(text), listWidth);
        MoveWindow(text, margin, top, listWidth, h, FALSE);
        ShowWindow(text, h ? SW_SHOWNA : SW_HIDE);
        if (h)
            top += h + margin;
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

    if (centre)
        placeOverOwner(dialog, room, clientWidth, clientHeight);
    else
        resizeWithin(dialog, room, clientWidth, clientHeight);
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

// The rows of `t` into the list, the first selected; the answer, the note and the detail
// with them.
void fillRows(HWND dialog, TableDialog& d) {
    const Table& t = d.table;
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
    SetDlgItemTextW(dialog, tableAnswerId, wide(t.answer).c_str());
    SetDlgItemTextW(dialog, tableNoteId, wide(t.note).c_str());
    if (t.wrapColumn >= 0)
        showDetail(dialog, t, 0);
    d.hovered.reset(); // the cell under the mouse may say something else now
}

// `box`'s items made `items`, `chosen` selected. Items are replaced one by one, not all
// cleared, so that a list the user has dropped stays open.
void fillChoices(HWND box, const std::vector<std::u16string>& items, const std::u16string& chosen) {
    const int count = static_cast<int>(items.size());
    while (SendMessageW(box, CB_GETCOUNT, 0, 0) > count)
        SendMessageW(box, CB_DELETESTRING, count, 0);
    int at = -1;
    for (int k = 0; k < count; ++k) {
        const std::wstring item = wide(items[k]);
        if (items[k] == chosen && at < 0)
            at = k;
        if (k < SendMessageW(box, CB_GETCOUNT, 0, 0)) {
            std::wstring shown(
                static_cast<std::size_t>(SendMessageW(box, CB_GETLBTEXTLEN, k, 0)) + 1, L'\0');
            shown.resize(static_cast<std::size_t>(
                SendMessageW(box, CB_GETLBTEXT, k, reinterpret_cast<LPARAM>(shown.data()))));
            if (shown == item)
                continue;
            SendMessageW(box, CB_DELETESTRING, k, 0);
        }
        SendMessageW(box, CB_INSERTSTRING, k, reinterpret_cast<LPARAM>(item.c_str()));
    }
    if (SendMessageW(box, CB_GETCURSEL, 0, 0) != at)
        SendMessageW(box, CB_SETCURSEL, at, 0);
}

// The entries as the model has them: a choice's items and the one chosen, the units chosen;
// a text only where the model changed it, so that what is being typed stays as it is.
void showEntries(HWND dialog, TableDialog& d) {
    for (std::size_t k = 0; k < d.entries.size() && k < d.table.entries.size(); ++k) {
        const TableEntry& e = d.table.entries[k];
        const EntryControls& c = d.entries[k];
        if (c.choice)
            fillChoices(c.field, e.choices, e.text);
        else if (windowText(c.field) != wide(e.text))
            SetWindowTextW(c.field, wide(e.text).c_str());
        if (c.unit)
            fillChoices(c.unit, e.unitChoices, e.unit);
        else
            SetDlgItemTextW(dialog, tableUnitId + static_cast<int>(k), wide(e.unit).c_str());
    }
}

LRESULT CALLBACK listProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                          DWORD_PTR data);

void create(HWND dialog, TableDialog& d) {
    const auto make = [dialog](DWORD exStyle, const wchar_t* kind, const std::wstring& text,
                               DWORD style, int id) {
        return makeControl(dialog, exStyle, kind, text, style, id);
    };
    // Owned by the dialog, it goes with it. TTS_ALWAYSTIP: the tips show while another
    // window of the program is active too.
    d.tooltip = CreateWindowExW(
        WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, dialog, nullptr,
        reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(dialog, GWLP_HINSTANCE)), nullptr);
    const Table& t = d.table;
    // In the order Tab walks: the entries, "计算", the list, the buttons. Each field comes
    // right after its label, which screen readers take as its name.
    for (int k = 0; k < static_cast<int>(t.entries.size()); ++k) {
        const TableEntry& e = t.entries[k];
        // SS_NOTIFY: a static without it lets the mouse through, and shows no tip.
        const HWND label = make(0, L"STATIC", wide(e.label), SS_LEFT | SS_NOPREFIX | SS_NOTIFY,
                                tableEntryLabelId + k);
        EntryControls c;
        c.choice = !e.choices.empty();
        if (c.choice) {
            c.field = make(0, WC_COMBOBOXW, L"", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST,
                           tableEntryId + k);
        } else {
            c.field =
                make(WS_EX_CLIENTEDGE, L"EDIT", L"", WS_TABSTOP | ES_AUTOHSCROLL, tableEntryId + k);
            SendMessageW(c.field, EM_SETLIMITTEXT, 0, 0); // no limit on what is typed or pasted
        }
        if (!e.unitChoices.empty()) {
            c.unit = make(0, WC_COMBOBOXW, L"", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST,
                          tableUnitId + k);
            setTip(d.tooltip, dialog, c.unit, e.hint);
        } else {
            make(0, L"STATIC", L"", SS_LEFT | SS_NOPREFIX, tableUnitId + k);
        }
        setTip(d.tooltip, dialog, label, e.hint);
        setTip(d.tooltip, dialog, c.field, e.hint);
        d.entries.push_back(c);
    }
    if (!t.entries.empty())
        make(0, L"BUTTON", L"计算", WS_TABSTOP | BS_DEFPUSHBUTTON, tableRecalculateId);
    make(0, L"STATIC", L"", SS_LEFT | SS_NOPREFIX | SS_EDITCONTROL, tableAnswerId);
    make(0, L"STATIC", L"", SS_LEFT | SS_NOPREFIX | SS_EDITCONTROL, tableNoteId);

    const HWND list =
        make(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
             WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER,
             tableListId);
    // No label tips of the list's own: the cells' hover texts are the dialog's.
    SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0,
                 LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES | LVS_EX_DOUBLEBUFFER);
    for (int c = 0; c < static_cast<int>(t.columns.size()); ++c) {
        std::wstring title = wide(t.columns[c]);
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_SUBITEM | LVCF_FMT;
        column.fmt = LVCFMT_LEFT;
        column.pszText = title.data();
        column.iSubItem = c;
        SendMessageW(list, LVM_INSERTCOLUMNW, c, reinterpret_cast<LPARAM>(&column));
    }
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = dialog;
    tool.uId = reinterpret_cast<UINT_PTR>(list);
    tool.lpszText = d.tip.data();
    SendMessageW(d.tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    SetWindowSubclass(list, &listProc, listSubclass, reinterpret_cast<DWORD_PTR>(&d));

    if (t.wrapColumn >= 0)
        make(WS_EX_CLIENTEDGE, L"EDIT", L"",
             WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL, tableDetailId);
    make(0, L"BUTTON", wide(copyButtonText), WS_TABSTOP | BS_PUSHBUTTON, tableCopyId);
    make(0, L"BUTTON", wide(closeButtonText), WS_TABSTOP | BS_PUSHBUTTON, tableCloseId);
    // Enter recomputes where there are entries; elsewhere it closes.
    SendMessageW(dialog, DM_SETDEFID, t.entries.empty() ? tableCloseId : tableRecalculateId, 0);
    showEntries(dialog, d);
    fillRows(dialog, d);
}

// The tip follows the cell under the mouse: the one shown goes, the next cell's comes after
// the usual pause.
void hover(HWND list, TableDialog& d, POINT p) {
    LVHITTESTINFO hit{};
    hit.pt = p;
    SendMessageW(list, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    std::optional<std::pair<int, int>> at;
    if (hit.iItem >= 0 && hit.iItem < static_cast<int>(d.table.rows.size()))
        at = std::pair(hit.iItem, hit.iSubItem);
    if (at == d.hovered)
        return;
    d.hovered = at;
    d.tip = at ? wide(d.table.rows[at->first].tip(static_cast<std::size_t>(at->second))) : L"";
    SendMessageW(d.tooltip, TTM_POP, 0, 0);
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = GetParent(list);
    tool.uId = reinterpret_cast<UINT_PTR>(list);
    tool.lpszText = d.tip.data();
    SendMessageW(d.tooltip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}

LRESULT CALLBACK listProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                          DWORD_PTR data) {
    if (message == WM_MOUSEMOVE)
        hover(list, *reinterpret_cast<TableDialog*>(data),
              {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
    else if (message == WM_NCDESTROY)
        RemoveWindowSubclass(list, &listProc, id);
    return DefSubclassProc(list, message, wParam, lParam);
}

// Each row as the model marks it: a fault (the step a calculation stopped at) in dark red
// and bold, the row the answer rests on in bold, a failed check on the caution tint.
LRESULT drawRow(NMLVCUSTOMDRAW& draw, const TableDialog& d) {
    switch (draw.nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
        return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT: {
        const auto row = static_cast<std::size_t>(draw.nmcd.dwItemSpec);
        if (row >= d.table.rows.size())
            return CDRF_DODEFAULT;
        switch (d.table.rows[row].mark) {
        case CellMark::Caution:
            draw.clrTextBk = colour(cautionColour);
            return CDRF_DODEFAULT;
        case CellMark::Fault:
            draw.clrText = colour(markedRowColour);
            SelectObject(draw.nmcd.hdc, d.boldFont.get());
            return CDRF_NEWFONT;
        case CellMark::Emphasis:
            SelectObject(draw.nmcd.hdc, d.boldFont.get());
            return CDRF_NEWFONT;
        default:
            return CDRF_DODEFAULT;
        }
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
    if (const HWND field = GetDlgItem(dialog, tableEntryId + u.badEntry);
        field && u.badEntry >= 0) {
        SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(field), TRUE);
        SendMessageW(field, EM_SETSEL, 0, -1);
    }
}

int chosen(HWND box) {
    return box ? static_cast<int>(SendMessageW(box, CB_GETCURSEL, 0, 0)) : -1;
}

void recalculate(HWND dialog, TableDialog& d) {
    std::vector<TableInput> inputs;
    for (const EntryControls& c : d.entries) {
        TableInput& input = inputs.emplace_back();
        if (c.choice)
            input.choice = chosen(c.field);
        else
            input.text = utf16(windowText(c.field));
        input.unitChoice = chosen(c.unit);
    }
    const TableUpdate u = (*d.again)(inputs);
    d.table = u.table;
    showEntries(dialog, d);
    fillRows(dialog, d);
    layOut(dialog, d, d.dpi, false); // the answer and the note may take more lines
    report(dialog, u);
}

INT_PTR CALLBACK dialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* d = reinterpret_cast<TableDialog*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        d = reinterpret_cast<TableDialog*>(lParam);
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        SetWindowTextW(dialog, wide(d->table.title).c_str());
        create(dialog, *d);
        layOut(dialog, *d, dpi::ofWindow(dialog), true);
        SetFocus(GetDlgItem(dialog, d->table.entries.empty() ? tableListId : tableEntryId));
        if (!d->first->message.empty())
            PostMessageW(dialog, showFirstMessage, 0, 0);
        return FALSE; // the focus is set
    case showFirstMessage:
        report(dialog, *d->first);
        return TRUE;
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        const int entries = static_cast<int>(d->entries.size());
        const bool choiceMade = HIWORD(wParam) == CBN_SELCHANGE &&
                                ((id >= tableEntryId && id < tableEntryId + entries) ||
                                 (id >= tableUnitId && id < tableUnitId + entries));
        if (choiceMade && *d->again) {
            recalculate(dialog, *d);
            return TRUE;
        }
        switch (id) {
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
            layOut(dialog, *d, HIWORD(wParam), true);
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace

void showTableDialog(HWND owner, const TableUpdate& first, const Recalculate& again) {
    TableDialog d;
    d.table = first.table;
    d.first = &first;
    d.again = &again;
    runDialog(owner, &dialogProc, reinterpret_cast<LPARAM>(&d));
}
