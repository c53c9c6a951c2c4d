#include "modal_guard.h"

#include "ui/win32/text.h"

#include <string_view>

namespace {

constexpr UINT runHandler = WM_APP;
constexpr UINT_PTR timerId = 1;

std::wstring classOf(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

bool isMenu(HWND window) {
    return classOf(window) == L"#32768";
}

// A message box's text is its static control 0xFFFF.
std::wstring messageText(HWND box) {
    return windowText(GetDlgItem(box, 0xFFFF));
}

std::vector<HWND> buttonsOf(HWND box) {
    std::vector<HWND> buttons;
    EnumChildWindows(
        box,
        [](HWND child, LPARAM list) -> BOOL {
            if (CompareStringOrdinal(classOf(child).c_str(), -1, L"Button", -1, TRUE) == CSTR_EQUAL)
                reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&buttons));
    return buttons;
}

void closeModal(HWND window) {
    if (isMenu(window))
        EndMenu();
    else
        PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
}

} // namespace

ModalGuard::ModalGuard() {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &ModalGuard::windowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"TarnovelModalGuard";
    RegisterClassExW(&windowClass); // fails harmlessly for the second guard
    window_ = CreateWindowExW(0, windowClass.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE,
                              nullptr, windowClass.hInstance, this);
    SetTimer(window_, timerId, 20, nullptr);
}

ModalGuard::~ModalGuard() {
    DestroyWindow(window_);
}

void ModalGuard::expect(Handler handler) {
    expected_.push_back(std::move(handler));
}

void ModalGuard::expectMessage(std::wstring* text, std::vector<std::wstring>* buttons) {
    expect([text, buttons](HWND box) {
        if (isMenu(box) || GetDlgItem(box, 0xFFFF) == nullptr) {
            *text = L"(not a message box: " + windowText(box) + L")";
            closeModal(box);
            return;
        }
        *text = messageText(box);
        const std::vector<HWND> shown = buttonsOf(box);
        if (buttons)
            for (HWND b : shown)
                buttons->push_back(windowText(b));
        if (!shown.empty())
            SendMessageW(shown.front(), BM_CLICK, 0, 0);
        else
            closeModal(box);
    });
}

void ModalGuard::expectMenu(HWND owner, std::wstring item, std::map<std::wstring, bool>* enabled) {
    expect([this, owner, item, enabled](HWND window) {
        if (!isMenu(window)) {
            if (enabled)
                (*enabled)[L"(not a menu: " + windowText(window) + L")"] = true;
            closeModal(window);
            return;
        }
        const auto menu = reinterpret_cast<HMENU>(SendMessageW(window, MN_GETHMENU, 0, 0));
        UINT chosen = 0;
        for (int k = 0; k < GetMenuItemCount(menu); ++k) {
            MENUITEMINFOW info{};
            info.cbSize = sizeof info;
            info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_STRING;
            wchar_t text[64] = {};
            info.dwTypeData = text;
            info.cch = 64;
            GetMenuItemInfoW(menu, static_cast<UINT>(k), TRUE, &info);
            if (info.fType & MFT_SEPARATOR)
                continue;
            const bool on = !(info.fState & (MFS_GRAYED | MFS_DISABLED));
            if (enabled)
                (*enabled)[text] = on;
            if (text == item && on)
                chosen = info.wID;
        }
        EndMenu();
        if (chosen)
            commands_.push_back({owner, chosen});
    });
}

std::vector<std::wstring> ModalGuard::takeStrays() {
    std::vector<std::wstring> strays;
    strays.swap(strays_);
    return strays;
}

LRESULT CALLBACK ModalGuard::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE)
        SetWindowLongPtrW(
            window, GWLP_USERDATA,
            reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
    auto* guard = reinterpret_cast<ModalGuard*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (guard && message == WM_TIMER && wParam == timerId) {
        guard->tick();
        return 0;
    }
    if (guard && message == runHandler && !guard->pending_.empty()) {
        // Run from the loop, not inside the tick: what the handler opens next must find
        // the timer running.
        auto [modal, handler] = std::move(guard->pending_.front());
        guard->pending_.pop_front();
        if (IsWindow(modal))
            handler(modal);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void ModalGuard::tick() {
    std::vector<HWND> modals;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM list) -> BOOL {
            const std::wstring kind = classOf(window);
            if (IsWindowVisible(window) && (kind == L"#32770" || kind == L"#32768"))
                reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&modals));

    bool menuOpen = false;
    for (HWND modal : modals) {
        menuOpen = menuOpen || isMenu(modal);
        if (!handled_.insert(modal).second)
            continue;
        if (expected_.empty()) {
            strays_.push_back(isMenu(modal) ? L"(menu)" : messageText(modal) + windowText(modal));
            closeModal(modal);
            continue;
        }
        pending_.push_back({modal, std::move(expected_.front())});
        expected_.pop_front();
        PostMessageW(window_, runHandler, 0, 0);
    }
    // A chosen item's command, as the menu sends it once it has closed.
    if (!menuOpen) {
        for (const Command& c : commands_)
            PostMessageW(c.owner, WM_COMMAND, c.id, 0);
        commands_.clear();
    }
    for (auto it = handled_.begin(); it != handled_.end();)
        it = IsWindow(*it) ? std::next(it) : handled_.erase(it);
}

void pump(HWND dialog) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (!IsDialogMessageW(dialog, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
}

bool pumpUntil(HWND dialog, const std::function<bool()>& done) {
    // Only a bound against a hang: how long anything takes is not under test.
    const ULONGLONG giveUp = GetTickCount64() + 10000;
    while (!done()) {
        if (GetTickCount64() > giveUp)
            return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        pump(dialog);
    }
    return true;
}
