#include "ui/win32/dialog.h"

#include "ui/win32/dpi.h"
#include "ui/win32/text.h"

#include <commctrl.h>
#include <shlobj.h>

#include <algorithm>

int scaled(int pixelsAt96, int dpi) {
    return MulDiv(pixelsAt96, dpi, USER_DEFAULT_SCREEN_DPI);
}

DialogRoom roomFor(HWND dialog, int dpi) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    const HWND owner = GetWindow(dialog, GW_OWNER);
    GetMonitorInfoW(MonitorFromWindow(owner ? owner : dialog, MONITOR_DEFAULTTONEAREST), &monitor);
    return {monitor.rcWork, dpi::windowSize(0, 0, dialogStyle, WS_EX_DLGMODALFRAME, dpi)};
}

void placeOverOwner(HWND dialog, const DialogRoom& room, int width, int height) {
    const RECT& work = room.work;
    const int outerWidth = width + room.frame.cx, outerHeight = height + room.frame.cy;
    RECT over = work;
    if (const HWND owner = GetWindow(dialog, GW_OWNER))
        GetWindowRect(owner, &over);
    const int left = std::clamp<int>((over.left + over.right - outerWidth) / 2, work.left,
                                     std::max<int>(work.left, work.right - outerWidth));
    const int top = std::clamp<int>((over.top + over.bottom - outerHeight) / 2, work.top,
                                    std::max<int>(work.top, work.bottom - outerHeight));
    SetWindowPos(dialog, nullptr, left, top, outerWidth, outerHeight,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void resizeWithin(HWND dialog, const DialogRoom& room, int width, int height) {
    const RECT& work = room.work;
    const int outerWidth = width + room.frame.cx, outerHeight = height + room.frame.cy;
    RECT now{};
    GetWindowRect(dialog, &now);
    const int left =
        std::clamp<int>(now.left, work.left, std::max<int>(work.left, work.right - outerWidth));
    const int top =
        std::clamp<int>(now.top, work.top, std::max<int>(work.top, work.bottom - outerHeight));
    SetWindowPos(dialog, nullptr, left, top, outerWidth, outerHeight,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void runDialog(HWND owner, DLGPROC procedure, LPARAM parameter) {
    // An empty template: the controls are made, and the dialog sized, in pixels at the
    // monitor's DPI once it exists. The shell's dialog font, as any dialog names it.
    struct alignas(4) Template {
        DLGTEMPLATE dialog;
        WORD menu, windowClass, title, pointSize;
        wchar_t face[13];
    } blank{{}, 0, 0, 0, 9, L"MS Shell Dlg"};
    blank.dialog.style = dialogStyle | DS_SETFONT | DS_SHELLFONT;
    blank.dialog.dwExtendedStyle = WS_EX_DLGMODALFRAME;
    DialogBoxIndirectParamW(reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(owner, GWLP_HINSTANCE)),
                            &blank.dialog, owner, procedure, parameter);
}

HWND makeControl(HWND dialog, DWORD exStyle, const wchar_t* kind, const std::wstring& text,
                 DWORD style, int id) {
    return CreateWindowExW(exStyle, kind, text.c_str(), WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0,
                           dialog, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                           reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(dialog, GWLP_HINSTANCE)),
                           nullptr);
}

void setChildrenFont(HWND dialog, HFONT font) {
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
}

int wrappedHeight(HWND window, const std::wstring& text, int width) {
    if (text.empty())
        return 0;
    const HDC dc = GetDC(window);
    const HGDIOBJ previous =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)));
    RECT r{0, 0, width, 0};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r,
              DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX);
    SelectObject(dc, previous);
    ReleaseDC(window, dc);
    return r.bottom;
}

void setTip(HWND tooltip, HWND owner, HWND control, std::u16string_view text) {
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = owner;
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    SendMessageW(tooltip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    if (text.empty())
        return;
    std::wstring shown = wide(text);
    tool.lpszText = shown.data();
    SendMessageW(tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

std::wstring startingFolder(std::u16string_view folder) {
    std::wstring start = wide(folder);
    const DWORD attributes =
        start.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(start.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        start.clear();
        wchar_t* documents = nullptr;
        if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Documents, 0, nullptr, &documents)))
            start = documents;
        CoTaskMemFree(documents);
    }
    return start;
}
