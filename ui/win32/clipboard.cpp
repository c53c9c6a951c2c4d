#include "ui/win32/clipboard.h"

#include <cstring>

bool copyToClipboard(HWND owner, std::u16string_view text) {
    // Another program may hold the clipboard for a moment.
    for (int tries = 0; !OpenClipboard(owner); ++tries) {
        if (tries == 20)
            return false;
        Sleep(10);
    }
    EmptyClipboard();
    bool copied = false;
    if (const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(char16_t))) {
        auto* target = static_cast<char16_t*>(GlobalLock(memory));
        std::memcpy(target, text.data(), text.size() * sizeof(char16_t));
        target[text.size()] = u'\0';
        GlobalUnlock(memory);
        copied = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
        if (!copied)
            GlobalFree(memory);
    }
    CloseClipboard();
    return copied;
}

std::u16string clipboardText(HWND owner) {
    for (int tries = 0; !OpenClipboard(owner); ++tries) {
        if (tries == 20)
            return {};
        Sleep(10);
    }
    // Read by the memory's size, not up to the first NUL: a block holding one reaches the
    // reader of pastes whole, which refuses it and says why. The closing NULs are dropped.
    std::u16string text;
    if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* chars = static_cast<const char16_t*>(GlobalLock(data))) {
            text.assign(chars, GlobalSize(data) / sizeof(char16_t));
            GlobalUnlock(data);
        }
    }
    text.erase(text.find_last_not_of(u'\0') + 1);
    CloseClipboard();
    return text;
}
