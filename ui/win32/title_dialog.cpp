#include "ui/win32/title_dialog.h"

#include "ui/win32/dialog.h"
#include "ui/win32/dpi.h"
#include "ui/win32/gdi.h"
#include "ui/win32/text.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr std::u16string_view caption = titleDialogCaption;
constexpr std::u16string_view basisLabel = u"计算依据";
constexpr int basisLines = 6;
// A title field holds a project's name as design institutes write it, "某电厂 2×660 MW 机组
// 扩建工程", about 24 Chinese characters of the message font, at 96 DPI.
constexpr int titleFieldWidth = 360;

struct TitleDialog {
    TitleBlock title; // as given, then as confirmed
    bool confirmed = false;
    FontHandle font;
    int dpi = 0;
};

int textWidth(HWND window, std::u16string_view text) {
    const HDC dc = GetDC(window);
    const HGDIOBJ previous =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32W(dc, reinterpret_cast<const wchar_t*>(text.data()),
                          static_cast<int>(text.size()), &size);
    SelectObject(dc, previous);
    ReleaseDC(window, dc);
    return size.cx;
}

int lineHeight(HWND window) {
    const HDC dc = GetDC(window);
    const HGDIOBJ previous =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, previous);
    ReleaseDC(window, dc);
    return metrics.tmHeight;
}

// A label and its field a row, the labels' column as wide as the widest; the basis under
// them, several lines high; 确定 and 取消 at the bottom right; over the owner.
void layOut(HWND dialog, TitleDialog& d, int dpi) {
    if (dpi != d.dpi || !d.font) {
        FontHandle font = guiFont(dpi);
        setChildrenFont(dialog, font.get());
        d.font = std::move(font); // the old one goes once no control uses it
        d.dpi = dpi;
    }
    const int margin = scaled(spacing::margin, dpi), gap = scaled(spacing::gap, dpi),
              buttonWidth = scaled(spacing::buttonWidth, dpi),
              buttonHeight = scaled(spacing::buttonHeight, dpi),
              rowHeight = scaled(spacing::rowHeight, dpi),
              fieldWidth = scaled(titleFieldWidth, dpi);
    const HWND firstLabel = GetDlgItem(dialog, titleLabelId);
    int labelWidth = textWidth(firstLabel, basisLabel);
    for (std::u16string_view label : titleFields)
        labelWidth = std::max(labelWidth, textWidth(firstLabel, label));
    labelWidth += scaled(8, dpi);
    const int text = lineHeight(firstLabel);

    int top = margin;
    const int fieldLeft = margin + labelWidth + gap;
    for (int k = 0; k < static_cast<int>(titleFields.size()); ++k) {
        MoveWindow(GetDlgItem(dialog, titleLabelId + k), margin, top + (rowHeight - text) / 2,
                   labelWidth, text, FALSE);
        MoveWindow(GetDlgItem(dialog, titleFieldId + k), fieldLeft, top, fieldWidth, rowHeight,
                   FALSE);
        top += rowHeight + gap;
    }
    const int basisHeight =
        basisLines * text + 2 * dpi::systemMetric(SM_CYEDGE, dpi) + scaled(4, dpi);
    MoveWindow(GetDlgItem(dialog, titleBasisLabelId), margin, top + scaled(3, dpi), labelWidth,
               text, FALSE);
    MoveWindow(GetDlgItem(dialog, titleBasisId), fieldLeft, top, fieldWidth, basisHeight, FALSE);
    top += basisHeight + margin + gap;

    const int width = fieldLeft + fieldWidth + margin;
    MoveWindow(GetDlgItem(dialog, IDCANCEL), width - margin - buttonWidth, top, buttonWidth,
               buttonHeight, FALSE);
    MoveWindow(GetDlgItem(dialog, IDOK), width - 2 * (margin + buttonWidth), top, buttonWidth,
               buttonHeight, FALSE);
    placeOverOwner(dialog, roomFor(dialog, dpi), width, top + buttonHeight + margin);
}

void create(HWND dialog, const TitleDialog& d) {
    const auto make = [dialog](DWORD exStyle, const wchar_t* kind, const std::wstring& text,
                               DWORD style, int id) {
        return makeControl(dialog, exStyle, kind, text, style, id);
    };
    // In the order Tab walks; each field right after its label, which screen readers take as
    // its name.
    for (int k = 0; k < static_cast<int>(titleFields.size()); ++k) {
        make(0, L"STATIC", wide(titleFields[k]), SS_LEFT | SS_NOPREFIX, titleLabelId + k);
        const HWND field = make(WS_EX_CLIENTEDGE, L"EDIT", wide(d.title.fields[k]),
                                WS_TABSTOP | ES_AUTOHSCROLL, titleFieldId + k);
        SendMessageW(field, EM_SETLIMITTEXT, 0, 0); // no limit on what is typed or pasted
    }
    std::u16string lines;
    for (const std::u16string& line : d.title.basis)
        lines += (lines.empty() ? u"" : u"\r\n") + line;
    make(0, L"STATIC", wide(basisLabel), SS_LEFT | SS_NOPREFIX, titleBasisLabelId);
    // ES_WANTRETURN: Enter starts a new line here, and confirms everywhere else.
    const HWND basis =
        make(WS_EX_CLIENTEDGE, L"EDIT", wide(lines),
             WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN, titleBasisId);
    SendMessageW(basis, EM_SETLIMITTEXT, 0, 0);
    make(0, L"BUTTON", L"确定", WS_TABSTOP | BS_DEFPUSHBUTTON, IDOK);
    make(0, L"BUTTON", L"取消", WS_TABSTOP | BS_PUSHBUTTON, IDCANCEL);
}

// The lines of `text`, whatever ends them, without the empty ones.
std::vector<std::u16string> linesOf(const std::u16string& text) {
    std::vector<std::u16string> lines;
    for (std::size_t from = 0; from <= text.size();) {
        const std::size_t end = std::min(text.find_first_of(u"\r\n", from), text.size());
        if (const std::u16string line = text.substr(from, end - from);
            line.find_first_not_of(u" \t\u3000") != std::u16string::npos)
            lines.push_back(line);
        from = end + 1;
    }
    return lines;
}

void confirm(HWND dialog, TitleDialog& d) {
    for (int k = 0; k < static_cast<int>(titleFields.size()); ++k)
        d.title.fields[k] = utf16(windowText(GetDlgItem(dialog, titleFieldId + k)));
    d.title.basis = linesOf(utf16(windowText(GetDlgItem(dialog, titleBasisId))));
    d.confirmed = true;
}

INT_PTR CALLBACK dialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* d = reinterpret_cast<TitleDialog*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        d = reinterpret_cast<TitleDialog*>(lParam);
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        SetWindowTextW(dialog, wide(caption).c_str());
        create(dialog, *d);
        layOut(dialog, *d, dpi::ofWindow(dialog));
        SendMessageW(dialog, WM_NEXTDLGCTL,
                     reinterpret_cast<WPARAM>(GetDlgItem(dialog, titleFieldId)), TRUE);
        return FALSE; // the focus is set, in the first field, its text selected
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK:
            confirm(dialog, *d);
            EndDialog(dialog, IDOK);
            return TRUE;
        case IDCANCEL: // 取消, Esc and the close box
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        default:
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

std::optional<TitleBlock> showTitleDialog(HWND owner, const TitleBlock& title) {
    TitleDialog d;
    d.title = title;
    runDialog(owner, &dialogProc, reinterpret_cast<LPARAM>(&d));
    if (!d.confirmed)
        return std::nullopt;
    return d.title;
}
