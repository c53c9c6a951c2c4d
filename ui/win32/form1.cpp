#include "ui/win32/form1.h"

#include "ui/controls.h"
#include "ui/win32/clipboard.h"
#include "ui/win32/coals_dialog.h"
#include "ui/win32/dialog.h"
#include "ui/win32/dpi.h"
#include "ui/win32/message_box.h"
#include "ui/win32/open_file.h"
#include "ui/win32/save_file.h"
#include "ui/win32/settings.h"
#include "ui/win32/table_dialog.h"
#include "ui/win32/text.h"
#include "ui/win32/title_dialog.h"

#include <commctrl.h>
#include <commdlg.h>
#include <shlobj.h>
#include <windowsx.h>

#include <algorithm>
#include <array>

namespace {

constexpr wchar_t className[] = L"TarnovelForm1";
constexpr DWORD windowStyle =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr DWORD windowExStyle = 0;
constexpr int iconResource = 1;

// Control ids: the row's place in the table, past the dialog manager's IDOK and IDCANCEL.
constexpr int firstControlId = 100;
// The results' menu: its items' places in the model's list.
constexpr int firstMenuCommand = 1000;
// Subclass ids.
constexpr UINT_PTR resultSubclass = 1, frameSubclass = 2;

// Above this DPI the 2x drawings are drawn, or the 1x ones at twice their size.
constexpr int doubleSizeAboveDpi = 144;

HFONT fontOf(const ControlRow& row, HFONT song12, HFONT song1425, HFONT gui) {
    switch (row.font) {
    case FontKind::Song12:
        return song12;
    case FontKind::Song1425:
        return song1425;
    case FontKind::Default:
        break;
    }
    return gui;
}

} // namespace

Form1::Form1(HINSTANCE instance, int dpi)
    : instance_(instance) {
    const INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX),
                                       ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&classes);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    if (!GetClassInfoExW(instance, className, &windowClass)) {
        windowClass.lpfnWndProc = &Form1::windowProc;
        windowClass.hInstance = instance;
        windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(iconResource));
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.lpszClassName = className;
        RegisterClassExW(&windowClass);
    }

    const std::wstring caption = wide(windowCaption);
    CreateWindowExW(windowExStyle, className, caption.c_str(), windowStyle, CW_USEDEFAULT,
                    CW_USEDEFAULT, twipsToPixels(clientWidth, USER_DEFAULT_SCREEN_DPI),
                    twipsToPixels(clientHeight, USER_DEFAULT_SCREEN_DPI), nullptr, nullptr,
                    instance, this);

    // Every drawing the table names, 1x and, where there is one, 2x.
    std::vector<std::string_view> names{backgroundPicture};
    for (const ControlRow& row : controlTable)
        if (!row.picture.empty())
            names.push_back(row.picture);
    const Picture::Loader load(instance);
    for (std::string_view name : names)
        for (std::string drawing : {std::string(name), std::string(name) + "@2x"})
            if (Picture p = load(drawing); p)
                pictures_.emplace(std::move(drawing), std::move(p));

    createControls();
    arrangeTabOrder();
    applyDpi(dpi > 0 ? dpi : dpi::ofWindow(window_));
    lastFocus_ = control(initialFocus);
}

Form1::~Form1() {
    if (window_)
        DestroyWindow(window_);
}

HWND Form1::control(std::string_view name) const {
    const auto found = controls_.find(name);
    return found == controls_.end() ? nullptr : found->second;
}

void Form1::show(int how) {
    ShowWindow(window_, how);
    UpdateWindow(window_);
}

void Form1::createControls() {
    for (std::size_t i = 0; i < controlTable.size(); ++i) {
        const ControlRow& row = controlTable[i];
        if (isDecoration(row)) {
            decorations_.push_back({POINT{}, row.name}); // painted by the window
            continue;
        }
        const wchar_t* kind = L"STATIC";
        DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, exStyle = 0;
        std::wstring text = wide(row.text);
        switch (row.kind) {
        case ControlKind::Frame:
            kind = L"BUTTON";
            style |= BS_GROUPBOX;
            break;
        case ControlKind::Label:
            style |= SS_LEFT | SS_NOPREFIX;
            if (!row.tooltip.empty())
                style |= SS_NOTIFY; // a static without it lets the mouse through to the window
            break;
        case ControlKind::Entry:
            kind = L"EDIT";
            style |= ES_AUTOHSCROLL | WS_TABSTOP | WS_GROUP;
            exStyle = WS_EX_CLIENTEDGE;
            break;
        case ControlKind::Result:
            // Disabled: no focus, no typing; a right-click reaches the window.
            kind = L"EDIT";
            style |= ES_AUTOHSCROLL | ES_READONLY | WS_DISABLED;
            exStyle = WS_EX_CLIENTEDGE;
            break;
        case ControlKind::Button:
            kind = L"BUTTON";
            style |= BS_PUSHBUTTON | BS_NOTIFY | WS_TABSTOP | WS_GROUP;
            break;
        case ControlKind::Picture:
            // Drawn by the window; its text is what a screen reader says.
            style |= SS_OWNERDRAW;
            text = wide(row.accessibleName);
            break;
        }
        const int id = firstControlId + static_cast<int>(i);
        const HWND child =
            CreateWindowExW(exStyle, kind, text.c_str(), style, 0, 0, 0, 0, window_,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance_, nullptr);
        controls_.emplace(row.name, child);
        names_.emplace(id, row.name);
        if (row.kind == ControlKind::Entry)
            SendMessageW(child, EM_SETLIMITTEXT, 0, 0); // no limit on what is typed or pasted
        else if (row.kind == ControlKind::Result)
            SetWindowSubclass(child, &Form1::childProc, resultSubclass,
                              reinterpret_cast<DWORD_PTR>(this));
        else if (row.kind == ControlKind::Frame)
            SetWindowSubclass(child, &Form1::childProc, frameSubclass,
                              reinterpret_cast<DWORD_PTR>(this));
    }

    // TTS_ALWAYSTIP: the result fields' tips show though the fields are disabled.
    tooltip_ =
        CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                        WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, window_, nullptr, instance_, nullptr);
    for (const ControlRow& row : controlTable)
        if (!row.tooltip.empty())
            setTip(tooltip_, window_, control(row.name), row.tooltip);
}

// The dialog manager walks the controls in z-order, so z-order is the tab order: within a
// frame, the frame's own place in the order first. Each field comes right after its
// caption, which screen readers take as the field's name. Frames lie under everything.
void Form1::arrangeTabOrder() {
    std::vector<std::string_view> order;
    const auto place = [&](std::string_view name) {
        if (const ControlRow* caption = captionOf(name))
            order.push_back(caption->name);
        order.push_back(name);
    };
    for (std::string_view name : tabOrder())
        place(name);
    for (const ResultControls& result : resultControls)
        place(result.field);
    for (const ControlRow& row : controlTable)
        if (row.kind != ControlKind::Frame &&
            std::find(order.begin(), order.end(), row.name) == order.end())
            order.push_back(row.name);
    for (const ControlRow& row : controlTable)
        if (row.kind == ControlKind::Frame)
            order.push_back(row.name);

    HWND after = HWND_TOP;
    for (std::string_view name : order)
        if (const HWND child = control(name)) {
            SetWindowPos(child, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            after = child;
        }
}

void Form1::applyDpi(int dpi, std::optional<POINT> at) {
    dpi_ = dpi;
    FontHandle song12 = songFont(12, dpi), song1425 = songFont(14.25, dpi), gui = guiFont(dpi);
    std::map<std::string_view, POINT> origins; // of the frames, in the client area
    for (const ControlRow& row : controlTable) {
        POINT p{twipsToPixels(row.left, dpi), twipsToPixels(row.top, dpi)};
        if (!row.container.empty()) {
            p.x += origins.at(row.container).x;
            p.y += origins.at(row.container).y;
        }
        if (row.kind == ControlKind::Frame)
            origins.emplace(row.name, p);
        const HWND child = control(row.name);
        if (!child) {
            for (auto& [where, name] : decorations_)
                if (name == row.name)
                    where = p;
            continue;
        }
        SetWindowPos(child, nullptr, p.x, p.y, twipsToPixels(row.width, dpi),
                     twipsToPixels(row.height, dpi), SWP_NOZORDER | SWP_NOACTIVATE);
        SendMessageW(child, WM_SETFONT,
                     reinterpret_cast<WPARAM>(fontOf(row, song12.get(), song1425.get(), gui.get())),
                     FALSE);
    }
    SendMessageW(tooltip_, WM_SETFONT, reinterpret_cast<WPARAM>(song12.get()), FALSE);
    SendMessageW(tooltip_, TTM_SETMAXTIPWIDTH, 0, MulDiv(400, dpi, USER_DEFAULT_SCREEN_DPI));
    for (Formula f : formulas) {
        TTTOOLINFOW tool = resultTip(f);
        SendMessageW(tooltip_, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&tool));
    }
    // The old fonts go only once no control uses them.
    song12_ = std::move(song12);
    song1425_ = std::move(song1425);
    gui_ = std::move(gui);

    const auto icon = [this, dpi](int metric) {
        const int size = dpi::systemMetric(metric, dpi);
        return IconHandle(static_cast<HICON>(LoadImageW(instance_, MAKEINTRESOURCEW(iconResource),
                                                        IMAGE_ICON, size, size, LR_DEFAULTCOLOR)));
    };
    IconHandle smallIcon = icon(SM_CXSMICON), bigIcon = icon(SM_CXICON);
    SendMessageW(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon.get()));
    SendMessageW(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(bigIcon.get()));
    smallIcon_ = std::move(smallIcon);
    bigIcon_ = std::move(bigIcon);

    const int width = twipsToPixels(clientWidth, dpi), height = twipsToPixels(clientHeight, dpi);
    const SIZE size = dpi::windowSize(width, height, windowStyle, windowExStyle, dpi);
    SetWindowPos(window_, nullptr, at ? at->x : 0, at ? at->y : 0, size.cx, size.cy,
                 SWP_NOZORDER | SWP_NOACTIVATE | (at ? 0 : SWP_NOMOVE));
    // Where the frame drawn is not the frame computed (a system that scales no frame per
    // monitor), the client area still gets its exact size.
    RECT client, outer;
    GetClientRect(window_, &client);
    GetWindowRect(window_, &outer);
    if (client.right != width || client.bottom != height)
        SetWindowPos(window_, nullptr, 0, 0, outer.right - outer.left + width - client.right,
                     outer.bottom - outer.top + height - client.bottom,
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

std::pair<const Picture*, int> Form1::pictureAt(std::string_view name) const {
    static const Picture none;
    const bool large = dpi_ > doubleSizeAboveDpi;
    if (large)
        if (const auto found = pictures_.find(std::string(name) + "@2x"); found != pictures_.end())
            return {&found->second, 1};
    const auto found = pictures_.find(name);
    return {found == pictures_.end() ? &none : &found->second, large ? 2 : 1};
}

RECT Form1::childRect(HWND child) const {
    RECT r{};
    GetWindowRect(child, &r);
    MapWindowPoints(HWND_DESKTOP, window_, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

void Form1::paint(HDC dc) const {
    RECT client;
    GetClientRect(window_, &client);
    const HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
    FillRect(dc, &client, face);
    const auto [background, scale] = pictureAt(backgroundPicture);
    background->draw(dc, 0, 0, scale);
    // The frames are opaque: what a themed frame asks its parent to draw under it is the
    // face, never the background picture.
    for (const ControlRow& row : controlTable)
        if (row.kind == ControlKind::Frame) {
            const RECT frame = childRect(control(row.name));
            FillRect(dc, &frame, face);
        }
    for (const auto& [at, name] : decorations_) {
        const auto [picture, times] = pictureAt(findControl(name)->picture);
        picture->draw(dc, at.x, at.y, times);
    }
}

void Form1::paintFrame(HWND frame, HDC dc) const {
    RECT r;
    GetClientRect(frame, &r);
    FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
    DefSubclassProc(frame, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
}

// A disabled edit draws its text in the system's grey text colour, 1.6:1 or so on its
// face: the result is drawn here instead, darker, on the same face, from its start.
void Form1::paintResult(HWND field, HDC dc) const {
    RECT r;
    GetClientRect(field, &r);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
    RECT text = r;
    SendMessageW(field, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&text));
    const HGDIOBJ previous =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(field, WM_GETFONT, 0, 0)));
    SetTextColor(dc, legibleGreyText(GetSysColor(COLOR_BTNTEXT), face));
    SetBkMode(dc, TRANSPARENT);
    const std::wstring shown = windowText(field);
    // From the start, as a text box shows a text once it is set: "87.2848…", never
    // "…3477017".
    DrawTextW(dc, shown.c_str(), static_cast<int>(shown.size()), &text,
              DT_SINGLELINE | DT_NOPREFIX | DT_LEFT | DT_TOP);
    SelectObject(dc, previous);
}

void Form1::drawPicture(const DRAWITEMSTRUCT& item) const {
    FillRect(item.hDC, &item.rcItem, GetSysColorBrush(COLOR_BTNFACE));
    const auto found = names_.find(static_cast<int>(item.CtlID));
    if (found == names_.end())
        return;
    const auto [picture, scale] = pictureAt(findControl(found->second)->picture);
    picture->draw(item.hDC, item.rcItem.left, item.rcItem.top, scale);
}

LRESULT CALLBACK Form1::childProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                  UINT_PTR id, DWORD_PTR form) {
    const auto* self = reinterpret_cast<const Form1*>(form);
    const auto paint = [&](HDC dc) {
        if (id == resultSubclass)
            self->paintResult(window, dc);
        else
            self->paintFrame(window, dc);
    };
    switch (message) {
    case WM_ERASEBKGND:
        return 1; // painted whole below
    case WM_PAINT: {
        PAINTSTRUCT ps;
        const HDC dc = BeginPaint(window, &ps);
        paint(dc);
        EndPaint(window, &ps);
        return 0;
    }
    case WM_PRINTCLIENT:
        paint(reinterpret_cast<HDC>(wParam));
        return 0;
    case WM_NCDESTROY:
        RemoveWindowSubclass(window, &Form1::childProc, id);
        break;
    default:
        break;
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

LRESULT CALLBACK Form1::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Form1* form = nullptr;
    if (message == WM_NCCREATE) {
        form = static_cast<Form1*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        form->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    } else {
        form = reinterpret_cast<Form1*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    }
    if (!form)
        return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        form->window_ = nullptr;
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return form->handle(message, wParam, lParam);
}

LRESULT Form1::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND:
        return 1; // painted whole in WM_PAINT
    case WM_PAINT: {
        PAINTSTRUCT ps;
        const HDC dc = BeginPaint(window_, &ps);
        paint(dc);
        EndPaint(window_, &ps);
        return 0;
    }
    case WM_PRINTCLIENT:
        paint(reinterpret_cast<HDC>(wParam));
        return 0;
    case WM_DRAWITEM:
        drawPicture(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_CTLCOLOREDIT:
        // An entry the checks marked, on the tint; the others as the system draws them.
        if (marked_.contains(reinterpret_cast<HWND>(lParam))) {
            const HDC dc = reinterpret_cast<HDC>(wParam);
            SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
            SetBkColor(dc, colour(cautionColour));
            return reinterpret_cast<LRESULT>(cautionBrush_.get());
        }
        break;
    case WM_COMMAND:
        command(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
        return 0;
    case DM_GETDEFID:
        // The dialog manager asks which button Enter presses: the focused one, if any.
        if (const HWND focus = GetFocus(); focus && GetParent(focus) == window_)
            if (const auto found = names_.find(GetDlgCtrlID(focus));
                found != names_.end() && findControl(found->second)->kind == ControlKind::Button)
                return MAKELRESULT(found->first, DC_HASDEFID);
        return 0;
    case WM_CONTEXTMENU:
        // From the keyboard (-1, -1) no result row is meant.
        if (lParam != -1)
            openResultsMenu({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_ACTIVATE:
        // As a dialog does: the focus leaves with the window and comes back with it.
        if (LOWORD(wParam) == WA_INACTIVE) {
            if (const HWND focus = GetFocus(); focus && IsChild(window_, focus))
                lastFocus_ = focus;
        } else if (!HIWORD(wParam)) {
            SetFocus(lastFocus_);
        }
        return 0;
    case WM_SETFOCUS:
        SetFocus(lastFocus_);
        return 0;
    case WM_DPICHANGED: {
        const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
        applyDpi(HIWORD(wParam), POINT{suggested->left, suggested->top});
        return 0;
    }
    case WM_GETMINMAXINFO: {
        // The window keeps its size even where it is larger than the screen.
        auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
        const SIZE size =
            dpi::windowSize(twipsToPixels(clientWidth, dpi_), twipsToPixels(clientHeight, dpi_),
                            windowStyle, windowExStyle, dpi_);
        // With room for a frame drawn larger than computed.
        limits->ptMaxTrackSize.x = std::max<LONG>(limits->ptMaxTrackSize.x, 2 * size.cx);
        limits->ptMaxTrackSize.y = std::max<LONG>(limits->ptMaxTrackSize.y, 2 * size.cy);
        return 0;
    }
    case WM_SETTINGCHANGE:
        if (wParam == SPI_SETNONCLIENTMETRICS)
            applyDpi(dpi_); // the default GUI font may have changed
        break;
    case WM_SYSCOLORCHANGE:
    case WM_THEMECHANGED:
        RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        break;
    case WM_CLOSE:
        requestExit();
        return 0;
    default:
        break;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

void Form1::command(int id, int code, HWND from) {
    if (!from) { // the results' menu
        const int item = id - firstMenuCommand;
        if (item >= 0 && item < static_cast<int>(menuItems_.size()))
            form_.choose(menuItems_[item].command, menuRow_);
        return; // IDOK and IDCANCEL, Enter in an entry and Esc: nothing
    }
    const auto found = names_.find(id);
    if (found == names_.end() || findControl(found->second)->kind != ControlKind::Button)
        return;
    switch (code) {
    case BN_CLICKED:
        for (Button b : {Button::Calculate, Button::Exit})
            if (buttonControl(b).name == found->second)
                form_.press(b);
        break;
    case BN_SETFOCUS:
    case BN_KILLFOCUS: {
        // The focused button looks the default one, however the focus came (a click
        // too), as DM_GETDEFID says it is.
        const LONG type = code == BN_SETFOCUS ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
        const LONG style = GetWindowLongW(from, GWL_STYLE) & 0xFFFF & ~BS_TYPEMASK;
        SendMessageW(from, BM_SETSTYLE, static_cast<WPARAM>(style | type), TRUE);
        break;
    }
    default:
        break;
    }
}

// The result fields are disabled, so a right-click on one reaches the window, as one on a
// caption, a unit or a formula picture does: the row is found by where the click is.
void Form1::openResultsMenu(POINT screen) {
    POINT p = screen;
    ScreenToClient(window_, &p);
    const RECT frame = childRect(control(resultsFrame));
    if (!PtInRect(&frame, p))
        return;
    const std::optional<Formula> row = resultRowAt(p.y - frame.top, dpi_);
    if (!row)
        return;
    menuRow_ = *row;
    menuItems_ = form_.resultsMenu(*row);
    const HMENU menu = CreatePopupMenu();
    for (std::size_t k = 0; k < menuItems_.size(); ++k) {
        const MenuItem& item = menuItems_[k];
        if (item.separatorBefore)
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenuW(menu, MF_STRING | (item.enabled ? MF_ENABLED : MF_GRAYED), firstMenuCommand + k,
                    wide(item.text).c_str());
    }
    // The chosen item comes back as WM_COMMAND.
    TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, 0,
                   window_, nullptr);
    DestroyMenu(menu);
}

std::u16string Form1::entryText(Input input) const {
    return utf16(windowText(entry(input)));
}

void Form1::setEntryText(Input input, std::u16string_view text) {
    SetWindowTextW(entry(input), wide(text).c_str());
}

std::u16string Form1::resultText(Formula formula) const {
    return utf16(windowText(result(formula)));
}

void Form1::setResultText(Formula formula, std::u16string_view text) {
    SetWindowTextW(result(formula), wide(text).c_str());
}

// A result field is disabled, so the mouse over it reaches the window: its tip is the
// window's, over the field's rectangle.
TTTOOLINFOW Form1::resultTip(Formula formula) const {
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_SUBCLASS;
    tool.hwnd = window_;
    tool.uId = reinterpret_cast<UINT_PTR>(result(formula));
    tool.rect = childRect(result(formula));
    return tool;
}

void Form1::setResultToolTip(Formula formula, std::u16string_view text) {
    TTTOOLINFOW tool = resultTip(formula);
    SendMessageW(tooltip_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    if (text.empty())
        return;
    std::wstring shown = wide(text);
    tool.lpszText = shown.data();
    SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void Form1::showError(std::u16string_view message) {
    showErrorBox(window_, message);
}

void Form1::focusEntry(Input input) {
    lastFocus_ = entry(input);
    SetFocus(lastFocus_);
}

NumberFormat Form1::numberFormat() const {
    const wchar_t* locale = localeName_.empty() ? LOCALE_NAME_USER_DEFAULT : localeName_.c_str();
    wchar_t text[8];
    NumberFormat format;
    // A one-character mark only; the lengths count the closing null.
    format.decimal = GetLocaleInfoEx(locale, LOCALE_SDECIMAL, text, 8) == 2
                         ? static_cast<char16_t>(text[0])
                         : u'.';
    format.group = GetLocaleInfoEx(locale, LOCALE_STHOUSAND, text, 8) == 2
                       ? static_cast<char16_t>(text[0])
                       : u'\0';
    return format;
}

void Form1::setClipboardText(std::u16string_view text) {
    copyToClipboard(window_, text);
}

std::u16string Form1::clipboardText() const {
    return ::clipboardText(window_);
}

// The tint through WM_CTLCOLOREDIT; the checks as the entry's own tip, one line each.
void Form1::markEntry(Input input, std::u16string_view caution) {
    const HWND entry = this->entry(input);
    setTip(tooltip_, window_, entry, caution);
    if (caution.empty()) {
        marked_.erase(entry);
    } else {
        if (!cautionBrush_)
            cautionBrush_.reset(CreateSolidBrush(colour(cautionColour)));
        marked_.insert(entry);
    }
    InvalidateRect(entry, nullptr, TRUE);
}

void Form1::showTable(const TableUpdate& first, const Recalculate& again) {
    showTableDialog(window_, first, again);
}

void Form1::requestExit() {
    if (exitRequested_)
        exitRequested_();
}

void Form1::showCoals(Form& form) {
    showCoalsDialog(window_, form);
}

ReportTime Form1::localTime() const {
    SYSTEMTIME now;
    GetLocalTime(&now);
    return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute};
}

std::optional<TitleBlock> Form1::editTitleBlock(const TitleBlock& title) {
    return showTitleDialog(window_, title);
}

std::optional<std::u16string> Form1::chooseSavePath(std::u16string_view suggestedName,
                                                    std::u16string_view folder) {
    return chooseReportPath(window_, suggestedName, folder);
}

std::optional<std::u16string> Form1::chooseOpenPath(std::u16string_view folder) {
    return chooseReportToOpen(window_, folder);
}

FileContents Form1::readFile(std::u16string_view path) {
    return readWholeFile(path);
}

std::u16string Form1::setting(std::string_view key) const {
    return readSetting(settingsKey_, key);
}

// A setting the registry refuses is lost: the next run asks for it again.
void Form1::setSetting(std::string_view key, std::u16string_view value) {
    writeSetting(settingsKey_, key, value);
}

std::optional<std::u16string> Form1::writeFile(std::u16string_view path, std::string_view bytes) {
    return saveFile(path, bytes);
}
