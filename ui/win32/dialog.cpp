#include "ui/win32/dialog.h"

#include "ui/win32/dpi.h"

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
