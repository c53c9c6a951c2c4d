#include "ui/win32/message_box.h"

#include "ui/controls.h"
#include "ui/win32/text.h"

namespace {

// The box showErrorBox is opening: its owner (the top-level window a box is owned by), and
// the hook that waits for it.
struct Pending {
    HWND owner = nullptr;
    HHOOK hook = nullptr;
};
thread_local Pending pending;

// The box's OK button in Chinese whatever the system's language. The hook renames the
// first message box that becomes active over the owner, which is ours, and then goes:
// a box or dialog that something opens while ours is shown keeps its own buttons' names.
LRESULT CALLBACK nameOkInChinese(int code, WPARAM wParam, LPARAM lParam) {
    const HHOOK hook = pending.hook;
    if (code == HCBT_ACTIVATE && hook) {
        const HWND box = reinterpret_cast<HWND>(wParam);
        wchar_t kind[16] = {};
        GetClassNameW(box, kind, 16);
        if (std::wstring_view(kind) == L"#32770" && GetWindow(box, GW_OWNER) == pending.owner) {
            if (const HWND ok = GetDlgItem(box, IDOK))
                SetWindowTextW(ok, L"确定");
            UnhookWindowsHookEx(hook);
            pending.hook = nullptr;
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

} // namespace

void showErrorBox(HWND owner, std::u16string_view message) {
    pending = {owner ? GetAncestor(owner, GA_ROOT) : nullptr,
               SetWindowsHookExW(WH_CBT, &nameOkInChinese, nullptr, GetCurrentThreadId())};
    MessageBoxW(owner, wide(message).c_str(), wide(windowCaption).c_str(), MB_OK | MB_ICONERROR);
    if (pending.hook) // the box never became active
        UnhookWindowsHookEx(pending.hook);
    pending = {};
}
