#include "ui/win32/message_box.h"

#include "ui/controls.h"
#include "ui/win32/text.h"

namespace {

// The message box's only button in Chinese whatever the system's language: renamed as the
// box becomes active, while the hook lives (only around the MessageBoxW call).
LRESULT CALLBACK nameButtonsInChinese(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE) {
        const HWND box = reinterpret_cast<HWND>(wParam);
        wchar_t name[16] = {};
        GetClassNameW(box, name, 16);
        if (std::wstring_view(name) == L"#32770")
            EnumChildWindows(
                box,
                [](HWND child, LPARAM) -> BOOL {
                    wchar_t kind[16] = {};
                    GetClassNameW(child, kind, 16);
                    if (CompareStringOrdinal(kind, -1, L"Button", -1, TRUE) == CSTR_EQUAL)
                        SetWindowTextW(child, L"确定");
                    return TRUE;
                },
                0);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

} // namespace

void showErrorBox(HWND owner, std::u16string_view message) {
    const HHOOK hook =
        SetWindowsHookExW(WH_CBT, &nameButtonsInChinese, nullptr, GetCurrentThreadId());
    MessageBoxW(owner, wide(message).c_str(), wide(windowCaption).c_str(), MB_OK | MB_ICONERROR);
    if (hook)
        UnhookWindowsHookEx(hook);
}
