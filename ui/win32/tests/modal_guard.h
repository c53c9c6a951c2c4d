#pragma once

// Every message box, popup menu and dialog that a test opens goes through this guard: a
// test says what to do with the next ones it expects; any other is closed and recorded,
// so a stray window can neither hang the run nor pass unseen. The guard looks from a
// timer of a message-only window, which each modal loop of the thread runs.

#include <windows.h>

#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

class ModalGuard {
public:
    using Handler = std::function<void(HWND)>;

    ModalGuard();
    ~ModalGuard();
    ModalGuard(const ModalGuard&) = delete;
    ModalGuard& operator=(const ModalGuard&) = delete;

    // The next modal window goes to `handler`, called from the message loop it runs in.
    void expect(Handler handler);
    // The next window is a message box: its text and its buttons' texts are kept, and its
    // button pressed.
    void expectMessage(std::wstring* text, std::vector<std::wstring>* buttons = nullptr);
    // The next window is a popup menu: each item's enabled state is kept, and `item` is
    // chosen if it is enabled (its command goes to `owner` once the menu has closed, as
    // the menu sends it); otherwise the menu is closed.
    void expectMenu(HWND owner, std::wstring item, std::map<std::wstring, bool>* enabled = nullptr);

    bool allAppeared() const { return expected_.empty() && pending_.empty() && commands_.empty(); }
    // The windows nobody expected, by their text, since the last call.
    std::vector<std::wstring> takeStrays();

private:
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void tick();

    HWND window_ = nullptr;
    std::deque<Handler> expected_;
    std::deque<std::pair<HWND, Handler>> pending_; // found, to be handled from the loop
    std::set<HWND> handled_;
    std::vector<std::wstring> strays_;
    struct Command {
        HWND owner;
        UINT id;
    };
    std::vector<Command> commands_; // chosen menu items, sent once no menu is open
};

// Pumps the thread's messages as the program's loop does (IsDialogMessageW for `dialog`)
// until `done` holds or a generous limit passes; returns whether `done` held.
bool pumpUntil(HWND dialog, const std::function<bool()>& done);
// Pumps what is waiting now.
void pump(HWND dialog);
