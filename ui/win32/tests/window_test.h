#pragma once

// What the Win32 window's tests share: the real window, made fresh for each test and
// looked at through its child windows; the guard for its modal windows; what it draws.

#include "modal_guard.h"
#include "ui/controls.h"
#include "ui/win32/form1.h"
#include "ui/win32/picture.h"
#include "ui/win32/text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

// What a window draws of its client area, with its child windows drawn over it from the
// bottom of the z-order up, as they lie on screen (borders left out).
class Capture {
public:
    explicit Capture(HWND window, bool children = true) {
        RECT client;
        GetClientRect(window, &client);
        width_ = client.right;
        height_ = client.bottom;
        BITMAPINFO info{};
        info.bmiHeader = {sizeof info.bmiHeader, width_, -height_, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        const HDC screen = GetDC(nullptr);
        const HDC dc = CreateCompatibleDC(screen);
        ReleaseDC(nullptr, screen);
        const HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        const HGDIOBJ previous = SelectObject(dc, bitmap);
        PatBlt(dc, 0, 0, width_, height_, WHITENESS);
        SendMessageW(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc),
                     PRF_CLIENT | PRF_ERASEBKGND);
        if (children) {
            for (HWND child = GetWindow(GetWindow(window, GW_CHILD), GW_HWNDLAST); child;
                 child = GetWindow(child, GW_HWNDPREV)) {
                if (!IsWindowVisible(child))
                    continue;
                POINT origin{0, 0};
                MapWindowPoints(child, window, &origin, 1);
                RECT inner;
                GetClientRect(child, &inner);
                const int saved = SaveDC(dc);
                SetViewportOrgEx(dc, origin.x, origin.y, nullptr);
                IntersectClipRect(dc, 0, 0, inner.right, inner.bottom);
                SendMessageW(child, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc),
                             PRF_CLIENT | PRF_ERASEBKGND);
                RestoreDC(dc, saved);
            }
        }
        GdiFlush();
        const auto* p = static_cast<const std::uint32_t*>(bits);
        pixels_.assign(p, p + std::size_t(width_) * height_);
        SelectObject(dc, previous);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }

    int width() const { return width_; }
    int height() const { return height_; }
    COLORREF at(int x, int y) const {
        const std::uint32_t p = pixels_[std::size_t(y) * width_ + x];
        return RGB(p >> 16 & 0xFF, p >> 8 & 0xFF, p & 0xFF);
    }
    bool operator==(const Capture&) const = default;

private:
    int width_ = 0, height_ = 0;
    std::vector<std::uint32_t> pixels_;
};

// WCAG's contrast ratio of two colours, 1 to 21 (ui/win32/gdi.cpp).
double contrastRatio(COLORREF a, COLORREF b);

// A picture as it must show over white: the test program's bitmap resource of its name,
// which ImageMagick flattened from the PNG at build time (tests/over_white.rc), so that
// the program's decoding and blending are checked against another's.
class PictureOverWhite {
public:
    PictureOverWhite(HINSTANCE instance, std::string_view name) {
        const std::wstring resource = Picture::resourceName(name);
        const auto bitmap = static_cast<HBITMAP>(
            LoadImageW(instance, resource.c_str(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
        if (!bitmap)
            return;
        BITMAP size{};
        GetObjectW(bitmap, sizeof size, &size);
        width_ = size.bmWidth;
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = size.bmWidth;
        info.bmiHeader.biHeight = -size.bmHeight; // top row first
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        std::vector<std::uint32_t> bgr(std::size_t(size.bmWidth) * size.bmHeight);
        const HDC screen = GetDC(nullptr);
        GetDIBits(screen, bitmap, 0, size.bmHeight, bgr.data(), &info, DIB_RGB_COLORS);
        ReleaseDC(nullptr, screen);
        DeleteObject(bitmap);
        for (std::uint32_t p : bgr)
            pixels_.push_back(RGB(p >> 16 & 0xff, p >> 8 & 0xff, p & 0xff));
    }
    COLORREF at(int x, int y) const { return pixels_[std::size_t(y) * width_ + x]; }

private:
    int width_ = 0;
    std::vector<COLORREF> pixels_;
};

// Colours alike within `within` summed over the channels.
inline bool alike(COLORREF a, COLORREF b, int within) {
    return std::abs(GetRValue(a) - GetRValue(b)) + std::abs(GetGValue(a) - GetGValue(b)) +
               std::abs(GetBValue(a) - GetBValue(b)) <=
           within;
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override { open(0); }

    void TearDown() override {
        form.reset();
        EXPECT_TRUE(guard.allAppeared())
            << "an expected message box, menu or dialog never appeared";
        for (const std::wstring& stray : guard.takeStrays())
            ADD_FAILURE() << "unexpected window: " << narrow(stray);
    }

    // A new window at `dpi` (0: the monitor's), shown and active, as program start leaves it.
    void open(int dpi) {
        form.reset();
        form = std::make_unique<Form1>(GetModuleHandleW(nullptr), dpi);
        form->onExitRequested([this] { ++exits; });
        form->show(SW_SHOW);
        SetForegroundWindow(form->handle());
        pump(form->handle());
    }

    HWND child(std::string_view name) const {
        const HWND w = form->control(name);
        EXPECT_TRUE(w) << "no control " << name;
        return w;
    }
    std::wstring text(std::string_view name) const { return windowText(child(name)); }
    void setText(std::string_view name, const std::wstring& text) {
        SetWindowTextW(child(name), text.c_str());
    }
    std::vector<std::wstring> results() const {
        return {text("Text12"), text("Text13"), text("Text14")};
    }
    std::vector<std::wstring> entries() const {
        std::vector<std::wstring> texts;
        for (int i = 1; i <= 11; ++i)
            texts.push_back(text("Text" + std::to_string(i)));
        return texts;
    }
    std::string focusName() const {
        const HWND focus = GetFocus();
        for (const ControlRow& row : controlTable)
            if (form->control(row.name) == focus && focus)
                return std::string(row.name);
        return focus == form->handle() ? "(the window)" : "(elsewhere)";
    }

    // A click on "计算", as the mouse gives it.
    void calculate() {
        SendMessageW(child("Command1"), BM_CLICK, 0, 0);
        pump(form->handle());
    }
    // A key as the program's message loop gets it: the dialog manager first.
    void key(WPARAM virtualKey, bool shift = false) {
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        keys[VK_SHIFT] = shift ? 0x80 : 0;
        SetKeyboardState(keys);
        MSG down{GetFocus(), WM_KEYDOWN, virtualKey, 1, 0, {}};
        if (!IsDialogMessageW(form->handle(), &down)) {
            TranslateMessage(&down);
            DispatchMessageW(&down);
        }
        MSG up{GetFocus(), WM_KEYUP, virtualKey, 0xC0000001, 0, {}};
        if (!IsDialogMessageW(form->handle(), &up))
            DispatchMessageW(&up);
        keys[VK_SHIFT] = 0;
        SetKeyboardState(keys);
        pump(form->handle());
    }
    // A right-click as the window system delivers it: to the window under the point that
    // takes the mouse (not a disabled one, not one that lets it through), which passes the
    // menu request up.
    void rightClick(HWND over, POINT at) {
        POINT screen = at;
        ClientToScreen(over, &screen);
        const HWND target = WindowFromPoint(screen);
        ASSERT_TRUE(target);
        POINT local = screen;
        ScreenToClient(target, &local);
        const LPARAM where = MAKELPARAM(local.x, local.y);
        SendMessageW(target, WM_RBUTTONDOWN, MK_RBUTTON, where);
        SendMessageW(target, WM_RBUTTONUP, 0, where);
        ASSERT_TRUE(pumpUntil(form->handle(), [this] { return guard.allAppeared(); }))
            << "an expected menu or dialog never appeared";
    }
    void rightClickResult(int row) {
        const HWND field = child(resultFields[row]);
        RECT r;
        GetClientRect(field, &r);
        rightClick(field, {r.right / 2, r.bottom / 2});
    }
    std::wstring clipboardText() const {
        std::wstring text;
        if (OpenClipboard(nullptr)) {
            if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
                text = static_cast<const wchar_t*>(GlobalLock(data));
                GlobalUnlock(data);
            }
            CloseClipboard();
        }
        return text;
    }

    static std::string narrow(std::wstring_view text) {
        std::string s(static_cast<std::size_t>(WideCharToMultiByte(CP_UTF8, 0, text.data(),
                                                                   static_cast<int>(text.size()),
                                                                   nullptr, 0, nullptr, nullptr)),
                      '\0');
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), s.data(),
                            static_cast<int>(s.size()), nullptr, nullptr);
        return s;
    }

    ModalGuard guard;
    std::unique_ptr<Form1> form;
    int exits = 0;
};
