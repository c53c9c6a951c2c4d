#include "ui/win32/coals_dialog.h"

#include "ui/win32/dialog.h"
#include "ui/win32/dpi.h"
#include "ui/win32/gdi.h"
#include "ui/win32/grid.h"
#include "ui/win32/message_box.h"
#include "ui/win32/text.h"

#include <algorithm>
#include <vector>

namespace {

struct CoalsDialog {
    Form& form;
    FontHandle font;
    int dpi = USER_DEFAULT_SCREEN_DPI;
};

// The first four buttons lie above the grid, the rest below it.
bool above(CoalsButton button) {
    return button == CoalsButton::Paste || button == CoalsButton::Add ||
           button == CoalsButton::Remove || button == CoalsButton::Use;
}

HWND gridOf(HWND dialog) {
    return GetDlgItem(dialog, coalsGridId);
}

// A button as wide as its text needs, and never narrower than the others' usual width.
int buttonWidth(HWND button, int dpi) {
    const std::wstring text = windowText(button);
    const HDC dc = GetDC(button);
    const HGDIOBJ previous =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(button, WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, previous);
    ReleaseDC(button, dc);
    return std::max<int>(scaled(spacing::buttonWidth, dpi),
                         size.cx + scaled(spacing::buttonPadding, dpi));
}

// The buttons above, the grid as large as its cells where the screen has room (it scrolls
// inside where not), the note under it wrapped at its width, the buttons below: 计算 at
// the left, the others at the right. `centre`: placed over the owner, as on opening;
// otherwise the dialog grows where it stands, so that it does not jump under the mouse.
void layOut(HWND dialog, CoalsDialog& d, int dpi, bool centre) {
    if (dpi != d.dpi || !d.font) {
        FontHandle font = guiFont(dpi);
        setChildrenFont(dialog, font.get());
        d.font = std::move(font); // the old one goes once no control uses it
        d.dpi = dpi;
    }
    const HWND grid = gridOf(dialog), note = GetDlgItem(dialog, coalsNoteId);
    const DialogRoom room = roomFor(dialog, dpi);
    const int margin = scaled(spacing::margin, dpi),
              buttonHeight = scaled(spacing::buttonHeight, dpi);
    const int roomWidth = room.work.right - room.work.left - room.frame.cx;
    const int roomHeight = room.work.bottom - room.work.top - room.frame.cy;

    int aboveWidth = 0, belowWidth = 0;
    std::vector<std::pair<HWND, int>> top, bottom;
    for (const CoalsButtonItem& item : d.form.coalsButtons()) {
        const HWND button = GetDlgItem(dialog, coalsButtonId(item.button));
        const int width = buttonWidth(button, dpi);
        (above(item.button) ? top : bottom).push_back({button, width});
        (above(item.button) ? aboveWidth : belowWidth) += width + margin;
    }
    belowWidth += 2 * margin; // a gap between 计算 and the rest

    // The grid whole where it fits; a scroll bar takes room where it does not.
    SIZE content{};
    SendMessageW(grid, gridGetContentSize, 0, reinterpret_cast<LPARAM>(&content));
    const int edge = 2 * dpi::systemMetric(SM_CXEDGE, dpi);
    const int widest = roomWidth - 2 * margin;
    int gridWidth = content.cx + edge, gridHeight = content.cy + edge;
    const bool sideways = gridWidth > widest;
    if (sideways)
        gridHeight += dpi::systemMetric(SM_CYHSCROLL, dpi);
    RECT client{};
    GetClientRect(dialog, &client);
    const int keptWidth = centre ? 0 : client.right - 2 * margin;
    gridWidth = std::min(std::max({gridWidth, aboveWidth - margin, belowWidth - margin,
                                   scaled(spacing::narrowestGrid, dpi), keptWidth}),
                         widest);
    const int noteHeight = wrappedHeight(note, windowText(note), gridWidth);
    const int fixed = 4 * margin + 2 * buttonHeight + (noteHeight ? noteHeight + margin : 0);
    const int highest = std::max(roomHeight - fixed, 4 * buttonHeight);
    if (gridHeight > highest) {
        gridWidth =
            std::min(gridWidth + (sideways ? 0 : dpi::systemMetric(SM_CXVSCROLL, dpi)), widest);
        gridHeight = highest;
    }
    if (!centre)
        gridHeight = std::clamp<int>(client.bottom - fixed, gridHeight, highest);

    int x = margin;
    for (const auto& [button, width] : top) {
        MoveWindow(button, x, margin, width, buttonHeight, FALSE);
        x += width + margin;
    }
    const int gridTop = 2 * margin + buttonHeight;
    MoveWindow(grid, margin, gridTop, gridWidth, gridHeight, FALSE);
    int y = gridTop + gridHeight + margin;
    MoveWindow(note, margin, y, gridWidth, noteHeight, FALSE);
    ShowWindow(note, noteHeight ? SW_SHOWNA : SW_HIDE);
    if (noteHeight)
        y += noteHeight + margin;
    const int width = gridWidth + 2 * margin;
    // 计算 on the left, the rest from the right edge in their order.
    x = width - margin;
    for (auto it = bottom.rbegin(); it != bottom.rend(); ++it) {
        const bool first = it + 1 == bottom.rend();
        const int left = first ? margin : x - it->second;
        MoveWindow(it->first, left, y, it->second, buttonHeight, FALSE);
        x = left - margin;
    }
    const int height = y + buttonHeight + margin;
    if (centre)
        placeOverOwner(dialog, room, width, height);
    else
        resizeWithin(dialog, room, width, height);
}

// After each change the dialog follows the model: the grid (unless it changed itself), the
// note, which buttons may be pressed, the sizes.
void refresh(HWND dialog, CoalsDialog& d, bool reloadGrid) {
    const HWND grid = gridOf(dialog);
    if (reloadGrid)
        SendMessageW(grid, gridReload, 0, 0);
    SetDlgItemTextW(dialog, coalsNoteId, wide(d.form.coals().note()).c_str());
    for (const CoalsButtonItem& item : d.form.coalsButtons())
        EnableWindow(GetDlgItem(dialog, coalsButtonId(item.button)), item.enabled);
    // A button that has just been disabled leaves the focus to the grid.
    if (const HWND focus = GetFocus(); !focus || !IsWindowEnabled(focus))
        SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(grid), TRUE);
    layOut(dialog, d, d.dpi, false);
}

void press(HWND dialog, CoalsDialog& d, CoalsButton button) {
    SendMessageW(gridOf(dialog), gridEndEdit, TRUE, 0); // what is being typed counts
    if (button == CoalsButton::Close) {
        EndDialog(dialog, 0);
        return;
    }
    const std::u16string message = d.form.press(button);
    refresh(dialog, d, true);
    if (!message.empty())
        showErrorBox(dialog, message);
}

void create(HWND dialog, CoalsDialog& d) {
    const auto make = [dialog](const wchar_t* kind, std::u16string_view text, DWORD style, int id) {
        makeControl(dialog, 0, kind, wide(text), style, id);
    };
    // In the order Tab walks: the buttons above, the grid, the buttons below.
    const std::vector<CoalsButtonItem> buttons = d.form.coalsButtons();
    for (const CoalsButtonItem& item : buttons)
        if (above(item.button))
            make(L"BUTTON", item.text, WS_TABSTOP | BS_PUSHBUTTON, coalsButtonId(item.button));
    createCoalGrid(dialog, coalsGridId, d.form.coals());
    make(L"STATIC", u"", SS_LEFT | SS_NOPREFIX | SS_EDITCONTROL, coalsNoteId);
    for (const CoalsButtonItem& item : buttons)
        if (!above(item.button))
            make(L"BUTTON", item.text, WS_TABSTOP | BS_PUSHBUTTON, coalsButtonId(item.button));
}

INT_PTR CALLBACK dialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* d = reinterpret_cast<CoalsDialog*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        d = reinterpret_cast<CoalsDialog*>(lParam);
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        SetWindowTextW(dialog, wide(coalsItem.substr(0, coalsItem.size() - 1)).c_str()); // no "…"
        create(dialog, *d);
        layOut(dialog, *d, dpi::ofWindow(dialog), false); // the fonts, before the texts count
        refresh(dialog, *d, true);
        layOut(dialog, *d, d->dpi, true);
        SetFocus(gridOf(dialog));
        return FALSE; // the focus is set
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        if (id == coalsGridId) {
            if (HIWORD(wParam) == gridPasteRequested)
                press(dialog, *d, CoalsButton::Paste);
            else if (HIWORD(wParam) == gridEdited)
                refresh(dialog, *d, false);
            return TRUE;
        }
        if (id == IDOK) // Enter where no button has the focus
            return TRUE;
        for (const CoalsButtonItem& item : d->form.coalsButtons())
            if (id == coalsButtonId(item.button) && HIWORD(wParam) == BN_CLICKED) {
                press(dialog, *d, item.button);
                return TRUE;
            }
        return FALSE;
    }
    case DM_GETDEFID:
        // Enter presses the focused button, none otherwise.
        if (const HWND focus = GetFocus(); focus && GetParent(focus) == dialog &&
                                           (SendMessageW(focus, WM_GETDLGCODE, 0, 0) &
                                            (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)))
            SetWindowLongPtrW(dialog, DWLP_MSGRESULT,
                              MAKELRESULT(GetDlgCtrlID(focus), DC_HASDEFID));
        else
            SetWindowLongPtrW(dialog, DWLP_MSGRESULT, 0);
        return TRUE;
    case WM_DPICHANGED:
        if (d)
            layOut(dialog, *d, HIWORD(wParam), true);
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace

void showCoalsDialog(HWND owner, Form& form) {
    CoalsDialog d{form, nullptr};
    runDialog(owner, &dialogProc, reinterpret_cast<LPARAM>(&d));
}
