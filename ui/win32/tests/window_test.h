#pragma once

// What the Win32 window's tests share: the real window, made fresh for each test and
// looked at through its child windows; the guard for its modal windows; what it draws; the
// form model beside it, whose views the window's dialogs must draw.

#include "modal_guard.h"
#include "testing/memory_view.h"
#include "ui/controls.h"
#include "ui/win32/clipboard.h"
#include "ui/win32/form1.h"
#include "ui/win32/gdi.h"
#include "ui/win32/picture.h"
#include "ui/win32/table_dialog.h"
#include "ui/win32/text.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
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

// The first and last columns of `r` in `shown` that hold a pixel `inked` takes for ink;
// -1, -1 for none.
inline std::pair<int, int> inkColumns(const Capture& shown, const RECT& r,
                                      const std::function<bool(COLORREF)>& inked) {
    int left = -1, right = -1;
    for (int y = std::max<int>(r.top, 0); y < std::min<int>(r.bottom, shown.height()); ++y)
        for (int x = std::max<int>(r.left, 0); x < std::min<int>(r.right, shown.width()); ++x)
            if (inked(shown.at(x, y))) {
                left = left < 0 ? x : std::min(left, x);
                right = std::max(right, x);
            }
    return {left, right};
}

// How wide the ink is across `r` of `shown`: from its first column to its last.
inline int inkWidth(const Capture& shown, const RECT& r,
                    const std::function<bool(COLORREF)>& inked) {
    const auto [left, right] = inkColumns(shown, r, inked);
    return left < 0 ? 0 : right - left + 1;
}

// How wide the ink of `text` is, drawn alone and whole in `font`, in `ink` on `background`.
inline int inkWidth(HFONT font, const std::wstring& text, COLORREF ink, COLORREF background,
                    const std::function<bool(COLORREF)>& inked) {
    constexpr int width = 2000, height = 100;
    const HDC dc = CreateCompatibleDC(nullptr);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof info.bmiHeader, width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    const HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HGDIOBJ previousBitmap = SelectObject(dc, bitmap);
    const HGDIOBJ previousFont = SelectObject(dc, font);
    const HBRUSH brush = CreateSolidBrush(background);
    RECT all{0, 0, width, height};
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ink);
    RECT at{10, 10, width, height};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &at, DT_SINGLELINE | DT_NOPREFIX);
    GdiFlush();
    const auto* p = static_cast<const std::uint32_t*>(bits);
    int left = -1, right = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (const std::uint32_t v = p[y * width + x];
                inked(RGB(v >> 16 & 0xFF, v >> 8 & 0xFF, v & 0xFF))) {
                left = left < 0 ? x : std::min(left, x);
                right = std::max(right, x);
            }
    SelectObject(dc, previousFont);
    SelectObject(dc, previousBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return left < 0 ? 0 : right - left + 1;
}

// Dark ink, as black text is drawn: darker than a mid grey.
inline bool darkInk(COLORREF c) {
    return GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 0x60;
}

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

// The system's words for `error`, as the messages must quote them: FormatMessage's text
// without the line end and blanks it adds.
inline std::wstring systemWordsFor(DWORD error) {
    wchar_t* text = nullptr;
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                       FORMAT_MESSAGE_IGNORE_INSERTS,
                   nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring words = text ? text : L"";
    LocalFree(text);
    while (!words.empty() &&
           (words.back() == L'\n' || words.back() == L'\r' || words.back() == L' '))
        words.pop_back();
    return words;
}

// Colours alike within `within` summed over the channels.
inline bool alike(COLORREF a, COLORREF b, int within) {
    return std::abs(GetRValue(a) - GetRValue(b)) + std::abs(GetGValue(a) - GetGValue(b)) +
               std::abs(GetBValue(a) - GetBValue(b)) <=
           within;
}

// The tips that tooltips owned by `owner` hold for its tools, by the control they are for.
inline std::map<HWND, std::wstring> tipsOf(HWND owner) {
    std::vector<HWND> tooltips;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM list) -> BOOL {
            wchar_t kind[32] = {};
            GetClassNameW(window, kind, 32);
            if (std::wstring_view(kind) == TOOLTIPS_CLASSW)
                reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&tooltips));
    std::map<HWND, std::wstring> tips;
    for (HWND tooltip : tooltips) {
        if (GetWindow(tooltip, GW_OWNER) != owner)
            continue;
        for (int k = 0; k < SendMessageW(tooltip, TTM_GETTOOLCOUNT, 0, 0); ++k) {
            std::wstring text(4096, L'\0');
            TTTOOLINFOW tool{};
            tool.cbSize = sizeof tool;
            tool.lpszText = text.data();
            SendMessageW(tooltip, TTM_ENUMTOOLSW, k, reinterpret_cast<LPARAM>(&tool));
            if (tool.hwnd == owner) // not the tools a control's own tooltip keeps
                tips[reinterpret_cast<HWND>(tool.uId)] = text.c_str();
        }
    }
    return tips;
}

inline std::wstring cellText(HWND list, int row, int column) {
    std::wstring text(4096, L'\0');
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = text.data();
    item.cchTextMax = static_cast<int>(text.size());
    SendMessageW(list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
    return text.c_str();
}

inline std::wstring columnTitle(HWND list, int column) {
    wchar_t title[256] = {};
    LVCOLUMNW c{};
    c.mask = LVCF_TEXT;
    c.pszText = title;
    c.cchTextMax = 256;
    SendMessageW(list, LVM_GETCOLUMNW, column, reinterpret_cast<LPARAM>(&c));
    return title;
}

inline int columnCount(HWND list) {
    return static_cast<int>(SendMessageW(
        reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0)), HDM_GETITEMCOUNT, 0, 0));
}

inline std::vector<std::wstring> comboItems(HWND box) {
    std::vector<std::wstring> items;
    for (int k = 0; k < SendMessageW(box, CB_GETCOUNT, 0, 0); ++k) {
        std::wstring item(static_cast<std::size_t>(SendMessageW(box, CB_GETLBTEXTLEN, k, 0)) + 1,
                          L'\0');
        item.resize(static_cast<std::size_t>(
            SendMessageW(box, CB_GETLBTEXT, k, reinterpret_cast<LPARAM>(item.data()))));
        items.push_back(item);
    }
    return items;
}

inline bool isComboBox(HWND w) {
    wchar_t kind[32] = {};
    GetClassNameW(w, kind, 32);
    return CompareStringOrdinal(kind, -1, WC_COMBOBOXW, -1, TRUE) == CSTR_EQUAL;
}

// Item `k` of a drop-down list chosen as a user chooses it: the selection, then the
// notification the list sends its dialog.
inline void choose(HWND box, int k) {
    SendMessageW(box, CB_SETCURSEL, k, 0);
    SendMessageW(GetParent(box), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(box), CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(box));
}

// What a table dialog tells its list for row `row` when the list asks how to draw it.
struct RowLook {
    bool bold = false;
    COLORREF text = CLR_DEFAULT, background = CLR_DEFAULT;
};
inline RowLook rowLook(HWND dialog, int row) {
    const HWND list = GetDlgItem(dialog, tableListId);
    const HDC dc = CreateCompatibleDC(nullptr);
    const HGDIOBJ previous =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(list, WM_GETFONT, 0, 0)));
    NMLVCUSTOMDRAW draw{};
    draw.nmcd.hdr = {list, static_cast<UINT_PTR>(tableListId), static_cast<UINT>(NM_CUSTOMDRAW)};
    draw.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
    draw.nmcd.hdc = dc;
    draw.nmcd.dwItemSpec = static_cast<DWORD_PTR>(row);
    draw.clrText = draw.clrTextBk = CLR_DEFAULT;
    SendMessageW(dialog, WM_NOTIFY, tableListId, reinterpret_cast<LPARAM>(&draw));
    LOGFONTW font{};
    GetObjectW(GetCurrentObject(dc, OBJ_FONT), sizeof font, &font);
    SelectObject(dc, previous);
    DeleteDC(dc);
    return {font.lfWeight >= FW_BOLD, draw.clrText, draw.clrTextBk};
}

// The hover text of the list's cell, as the mouse over it brings it.
inline std::wstring cellTip(HWND dialog, int row, int column) {
    const HWND list = GetDlgItem(dialog, tableListId);
    SendMessageW(list, LVM_ENSUREVISIBLE, row, FALSE);
    RECT r{column == 0 ? LVIR_LABEL : LVIR_BOUNDS, column, 0, 0};
    SendMessageW(list, LVM_GETSUBITEMRECT, row, reinterpret_cast<LPARAM>(&r));
    RECT client{};
    GetClientRect(list, &client);
    const int x = (std::max(r.left, client.left) + std::min(r.right, client.right)) / 2;
    SendMessageW(list, WM_MOUSEMOVE, 0, MAKELPARAM(x, (r.top + r.bottom) / 2));
    const std::map<HWND, std::wstring> tips = tipsOf(dialog);
    const auto found = tips.find(list);
    return found == tips.end() ? L"(no tool for the list)" : found->second;
}

// The dialog draws `t`: its title and columns, every cell with its hover text and mark, its
// entries (texts, choices and the one chosen, units, what each is on hover), its answer in
// bold and its note; "复制" gives the model's copy.
inline void expectDrawn(HWND dialog, const Table& t) {
    EXPECT_EQ(windowText(dialog), wide(t.title));
    const HWND list = GetDlgItem(dialog, tableListId);
    ASSERT_TRUE(list);
    ASSERT_EQ(columnCount(list), static_cast<int>(t.columns.size()));
    for (int c = 0; c < columnCount(list); ++c)
        EXPECT_EQ(columnTitle(list, c), wide(t.columns[c]));
    ASSERT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), static_cast<LRESULT>(t.rows.size()));
    for (int r = 0; r < static_cast<int>(t.rows.size()); ++r) {
        const TableRow& row = t.rows[r];
        for (int c = 0; c < static_cast<int>(t.columns.size()); ++c) {
            EXPECT_EQ(cellText(list, r, c), wide(row.cells[c]))
                << t.name << " (" << r << ", " << c << ")";
            EXPECT_EQ(cellTip(dialog, r, c), wide(row.tip(c)))
                << t.name << " (" << r << ", " << c << ")";
        }
        const RowLook look = rowLook(dialog, r);
        EXPECT_EQ(look.bold, row.mark == CellMark::Fault || row.mark == CellMark::Emphasis)
            << t.name << " row " << r;
        EXPECT_EQ(look.text, row.mark == CellMark::Fault ? colour(markedRowColour) : CLR_DEFAULT)
            << t.name << " row " << r;
        EXPECT_EQ(look.background,
                  row.mark == CellMark::Caution ? colour(cautionColour) : CLR_DEFAULT)
            << t.name << " row " << r;
    }
    const std::map<HWND, std::wstring> tips = tipsOf(dialog);
    const auto tipOf = [&tips](HWND w) {
        const auto found = tips.find(w);
        return found == tips.end() ? std::wstring() : found->second;
    };
    for (int k = 0; k < static_cast<int>(t.entries.size()); ++k) {
        const TableEntry& e = t.entries[k];
        const HWND label = GetDlgItem(dialog, tableEntryLabelId + k);
        const HWND field = GetDlgItem(dialog, tableEntryId + k);
        const HWND unit = GetDlgItem(dialog, tableUnitId + k);
        ASSERT_TRUE(label && field && unit) << "entry " << k;
        EXPECT_EQ(windowText(label), wide(e.label));
        EXPECT_EQ(tipOf(label), wide(e.hint)) << "entry " << k;
        EXPECT_EQ(tipOf(field), wide(e.hint)) << "entry " << k;
        EXPECT_EQ(isComboBox(field), !e.choices.empty()) << "entry " << k;
        if (isComboBox(field)) {
            std::vector<std::wstring> choices;
            for (const std::u16string& choice : e.choices)
                choices.push_back(wide(choice));
            EXPECT_EQ(comboItems(field), choices) << "entry " << k;
            EXPECT_EQ(windowText(field), wide(e.text)) << "entry " << k;
        } else {
            EXPECT_EQ(windowText(field), wide(e.text)) << "entry " << k;
        }
        EXPECT_EQ(isComboBox(unit), !e.unitChoices.empty()) << "entry " << k;
        if (isComboBox(unit)) {
            std::vector<std::wstring> units;
            for (const std::u16string& choice : e.unitChoices)
                units.push_back(wide(choice));
            EXPECT_EQ(comboItems(unit), units) << "entry " << k;
        }
        EXPECT_EQ(windowText(unit), wide(e.unit)) << "entry " << k;
    }
    EXPECT_FALSE(GetDlgItem(dialog, tableEntryId + static_cast<int>(t.entries.size())));
    const HWND answer = GetDlgItem(dialog, tableAnswerId);
    EXPECT_EQ(windowText(answer), wide(t.answer));
    EXPECT_EQ(IsWindowVisible(answer) != FALSE, !t.answer.empty());
    LOGFONTW answerFont{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(answer, WM_GETFONT, 0, 0)), sizeof answerFont,
               &answerFont);
    EXPECT_GE(answerFont.lfWeight, FW_BOLD);
    EXPECT_EQ(windowText(GetDlgItem(dialog, tableNoteId)), wide(t.note));
    SendMessageW(GetDlgItem(dialog, tableCopyId), BM_CLICK, 0, 0);
    EXPECT_EQ(clipboardText(dialog), t.copyText);
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override { open(0); }

    void TearDown() override {
        form.reset();
        RegDeleteTreeW(HKEY_CURRENT_USER, settingsKey().c_str());
        EXPECT_TRUE(guard.allAppeared())
            << "an expected message box, menu or dialog never appeared";
        for (const std::wstring& stray : guard.takeStrays())
            ADD_FAILURE() << "unexpected window: " << narrow(stray);
    }

    // A new window at `dpi` (0: the monitor's), shown and active, as program start leaves it.
    void open(int dpi) {
        form.reset();
        form = std::make_unique<Form1>(GetModuleHandleW(nullptr), dpi);
        form->setSettingsKey(settingsKey());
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
    // The controls by role, found through the control table.
    HWND entryField(Input input) const { return child(entryControl(input).name); }
    HWND resultField(Formula formula) const { return child(resultControl(formula).field); }
    HWND button(Button b) const { return child(buttonControl(b).name); }
    std::wstring entryText(Input input) const { return windowText(entryField(input)); }
    void setEntry(Input input, const std::wstring& text) {
        SetWindowTextW(entryField(input), text.c_str());
    }
    std::vector<std::wstring> results() const {
        std::vector<std::wstring> texts;
        for (Formula f : formulas)
            texts.push_back(windowText(resultField(f)));
        return texts;
    }
    std::vector<std::wstring> entries() const {
        std::vector<std::wstring> texts;
        for (const Entry& e : ::entries)
            texts.push_back(entryText(e.input));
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
        SendMessageW(button(Button::Calculate), BM_CLICK, 0, 0);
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
    void rightClickResult(Formula formula = Formula::One) {
        const HWND field = resultField(formula);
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

    // The form model beside the window: the window's entries typed into a window of no
    // toolkit, and 计算 pressed there. What its views hold is what the window must draw.
    struct Model {
        testing_support::MemoryView view;
        Form form{view, u"\r\n"};
    };
    std::unique_ptr<Model> modelOfWindow(bool calculated = true,
                                         NumberFormat format = {u'.', u','}) const {
        auto m = std::make_unique<Model>();
        m->view.format = format;
        for (const Entry& e : ::entries)
            m->view.entry(e.input) = utf16(entryText(e.input));
        if (calculated)
            m->form.calculate();
        return m;
    }
    // The results the model gives for the window's entries as they stand.
    std::vector<std::wstring> modelResults(NumberFormat format = {u'.', u','}) const {
        const auto m = modelOfWindow(true, format);
        std::vector<std::wstring> texts;
        for (Formula f : formulas)
            texts.push_back(wide(m->view.result(f)));
        return texts;
    }
    // The table the model shows for `command`, after `typed` in its entries, if given.
    static Table tableOf(Model& m, MenuCommand command,
                         std::vector<std::vector<TableInput>> typed = {}) {
        m.view.typed = std::move(typed);
        m.form.choose(command, Formula::One);
        return m.view.tables.back();
    }
    // The text of the menu item that runs `command`, as the model names it.
    static std::wstring itemOf(MenuCommand command) {
        testing_support::MemoryView view;
        Form form(view, u"\r\n");
        for (const MenuItem& item : form.resultsMenu(Formula::One))
            if (item.command == command)
                return wide(item.text);
        return L"(no item)";
    }
    // Opens the view of `command` through the results' menu; `act` works in the dialog,
    // then it is closed.
    void openView(MenuCommand command, const std::function<void(HWND)>& act) {
        guard.expectMenu(form->handle(), itemOf(command));
        guard.expect([act](HWND dialog) {
            act(dialog);
            PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        });
        rightClickResult();
    }
    // Where the window under test keeps its settings: a key of the test run's own, deleted
    // after each test, never the user's.
    static std::wstring settingsKey() {
        return L"Software\\Tarnovel-test-" + std::to_wstring(GetCurrentProcessId());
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
