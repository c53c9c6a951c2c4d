// The Win32 window, created for real and looked at through its child windows: placement
// at 96 and 192 DPI, fonts, pictures, tooltip, keyboard, Calculate and its failures, the
// results' menu, and 计算书 saved with its title block and opened again. Run under Wine's
// null graphics driver here.

#include "window_test.h"

#include "testing/memory_view.h"
#include "ui/form.h"
#include "ui/win32/dpi.h"
#include "ui/win32/gdi.h"
#include "ui/win32/message_box.h"
#include "ui/win32/picture.h"

#include <commctrl.h>

#include <algorithm>
#include <map>

namespace {

const ControlRow& row(std::string_view name) {
    return *findControl(name);
}

// A child's rectangle in its container: the frame that holds it, or the client area.
RECT placeIn(const Form1& form, std::string_view name) {
    RECT r{};
    GetWindowRect(form.control(name), &r);
    MapWindowPoints(HWND_DESKTOP, form.handle(), reinterpret_cast<POINT*>(&r), 2);
    if (const std::string_view container = row(name).container; !container.empty()) {
        RECT frame{};
        GetWindowRect(form.control(container), &frame);
        MapWindowPoints(HWND_DESKTOP, form.handle(), reinterpret_cast<POINT*>(&frame), 2);
        OffsetRect(&r, -frame.left, -frame.top);
    }
    return r;
}

LOGFONTW fontOf(HWND control) {
    LOGFONTW f{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof f, &f);
    return f;
}

std::string show(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + " " +
           std::to_string(r.right - r.left) + "x" + std::to_string(r.bottom - r.top);
}

struct Placement {
    const char* name;
    RECT at96; // left, top, right, bottom in its container
};

// Where each control lies at 96 DPI, worked out by hand from the twips (15 to a pixel,
// thirds of a pixel rounded): the same places as the Qt window's.
constexpr Placement placedAt96[] = {
    {"Frame1", {24, 16, 24 + 369, 16 + 353}},      {"Frame2", {400, 16, 400 + 401, 16 + 129}},
    {"Frame3", {400, 152, 400 + 401, 152 + 137}},  {"Command1", {408, 296, 408 + 185, 296 + 33}},
    {"Command3", {408, 344, 408 + 185, 344 + 33}}, {"Label1", {16, 32, 16 + 113, 32 + 17}},
    {"Text1", {248, 32, 248 + 73, 32 + 25}},       {"Label9(0)", {328, 32, 328 + 17, 32 + 25}},
    {"Label2", {16, 71, 16 + 145, 71 + 17}},       {"Text2", {248, 71, 248 + 73, 71 + 25}},
    {"Text3", {248, 111, 248 + 73, 111 + 25}},     {"Label6", {16, 231, 16 + 129, 231 + 25}},
    {"Label8", {16, 311, 16 + 225, 311 + 17}},     {"Text8", {248, 311, 248 + 73, 311 + 25}},
    {"Label10", {328, 312, 328 + 41, 312 + 25}},   {"Label11", {8, 32, 8 + 225, 32 + 33}},
    {"Text9", {304, 24, 304 + 65, 24 + 25}},       {"Label13", {8, 96, 8 + 153, 96 + 25}},
    {"Text11", {304, 88, 304 + 65, 88 + 25}},      {"Label14", {16, 24, 16 + 57, 24 + 25}},
    {"Text12", {96, 24, 96 + 65, 24 + 25}},        {"Label17(0)", {168, 24, 168 + 33, 24 + 25}},
    {"Image1", {200, 24, 200 + 192, 24 + 23}},     {"Image2", {200, 64, 200 + 192, 64 + 25}},
    {"Label16", {16, 104, 16 + 49, 104 + 17}},     {"Text14", {96, 104, 96 + 65, 104 + 25}},
    {"Image3", {200, 104, 200 + 192, 104 + 23}},
};

// A window made at one DPI and shown at another: at `created`, then, where the two
// differ, moved to a monitor at `shown` (WM_DPICHANGED, as Windows sends it).
struct DpiCase {
    int created, shown;
};

class DpiTest : public WindowTest, public ::testing::WithParamInterface<DpiCase> {
protected:
    void SetUp() override {
        open(GetParam().created);
        if (GetParam().shown != GetParam().created) {
            const int dpi = GetParam().shown;
            RECT r;
            GetWindowRect(form->handle(), &r);
            const SIZE size =
                dpi::windowSize(twipsToPixels(clientWidth, dpi), twipsToPixels(clientHeight, dpi),
                                GetWindowLongW(form->handle(), GWL_STYLE),
                                GetWindowLongW(form->handle(), GWL_EXSTYLE), dpi);
            RECT suggested{r.left, r.top, r.left + size.cx, r.top + size.cy};
            SendMessageW(form->handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                         reinterpret_cast<LPARAM>(&suggested));
            pump(form->handle());
        }
    }
    int dpi() const { return GetParam().shown; }
};

INSTANTIATE_TEST_SUITE_P(Dpi, DpiTest,
                         ::testing::Values(DpiCase{96, 96}, DpiCase{192, 192}, DpiCase{96, 192},
                                           DpiCase{192, 96}),
                         [](const auto& info) {
                             return "made_at_" + std::to_string(info.param.created) + "_shown_at_" +
                                    std::to_string(info.param.shown);
                         });

TEST_P(DpiTest, ControlsLieWhereTheTwipsPutThem) {
    RECT client;
    GetClientRect(form->handle(), &client);
    EXPECT_EQ(client.right, twipsToPixels(clientWidth, dpi()));
    EXPECT_EQ(client.bottom, twipsToPixels(clientHeight, dpi()));
    if (dpi() == 96) {
        EXPECT_EQ(client.right, 834);
        EXPECT_EQ(client.bottom, 386);
        for (const Placement& p : placedAt96)
            EXPECT_EQ(show(placeIn(*form, p.name)), show(p.at96)) << p.name;
    }
    for (const ControlRow& r : controlTable) {
        if (!form->control(r.name))
            continue;
        const RECT expected{twipsToPixels(r.left, dpi()), twipsToPixels(r.top, dpi()),
                            twipsToPixels(r.left, dpi()) + twipsToPixels(r.width, dpi()),
                            twipsToPixels(r.top, dpi()) + twipsToPixels(r.height, dpi())};
        EXPECT_EQ(show(placeIn(*form, r.name)), show(expected)) << r.name;
    }
}

// Each control in the face and size its row names; the system's message font where the
// row asks for the window's default.
TEST_P(DpiTest, EveryControlHasTheFaceItsRowAsksFor) {
    const LOGFONTW gui = dpi::messageFont(dpi());
    for (const ControlRow& r : controlTable) {
        const HWND control = form->control(r.name);
        if (!control || r.kind == ControlKind::Picture)
            continue;
        const LOGFONTW f = fontOf(control);
        if (r.font == FontKind::Default) {
            EXPECT_STREQ(f.lfFaceName, gui.lfFaceName);
            EXPECT_EQ(f.lfHeight, gui.lfHeight);
            continue;
        }
        EXPECT_STREQ(f.lfFaceName, L"宋体") << r.name;
        EXPECT_EQ(f.lfCharSet, GB2312_CHARSET) << r.name;
        EXPECT_EQ(f.lfWeight, FW_NORMAL) << r.name;
        // 12 pt or 14.25 pt, in pixels at the DPI.
        const int pixels = r.font == FontKind::Song1425 ? dpi() * 1425 / 7200 : dpi() / 6;
        EXPECT_EQ(f.lfHeight, -pixels) << r.name;
    }
}

// At 200 % the formulas come from their 2x drawings, so they stay crisp; the decorative
// pictures are their 1x drawings at twice the size, so the layout holds.
TEST_P(DpiTest, FormulaPicturesAreTheirDrawingsForTheDpiAtNaturalSize) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    for (Formula formula : formulas) {
        const std::string_view name = resultControl(formula).picture;
        const Picture drawing =
            Picture::Loader(instance)(std::string(row(name).picture) + (dpi() > 144 ? "@2x" : ""));
        ASSERT_TRUE(drawing) << name;
        const RECT place = placeIn(*form, name);
        EXPECT_EQ(drawing.width(), place.right - place.left) << name;
        EXPECT_EQ(drawing.height(), place.bottom - place.top) << name;
        const Capture shown(child(name), false);
        const PictureOverWhite expected(instance, std::string(row(name).picture) +
                                                      (dpi() > 144 ? "@2x" : ""));
        int unlike = 0;
        for (int y = 0; y < drawing.height(); ++y)
            for (int x = 0; x < drawing.width(); ++x)
                unlike += !alike(shown.at(x, y), expected.at(x, y), 6);
        EXPECT_EQ(unlike, 0) << name;
    }
    const PictureOverWhite background(instance, backgroundPicture);
    const Capture window(form->handle());
    const int scale = dpi() > 144 ? 2 : 1;
    EXPECT_TRUE(alike(window.at(5 * scale, 5 * scale), background.at(5, 5), 6));
}

TEST_F(WindowTest, WindowHasItsCaptionAFixedSizeAndAnIcon) {
    EXPECT_EQ(windowText(form->handle()), L"Tarnovel");
    const LONG style = GetWindowLongW(form->handle(), GWL_STYLE);
    EXPECT_FALSE(style & WS_THICKFRAME);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    EXPECT_TRUE(SendMessageW(form->handle(), WM_GETICON, ICON_BIG, 0));
    EXPECT_TRUE(SendMessageW(form->handle(), WM_GETICON, ICON_SMALL, 0));
}

// Every caption character is drawn by the face that 宋体 stands for, which has it (no
// boxes), with SimSun's 16 px line at 12 pt, and every caption fits its control.
TEST_F(WindowTest, CaptionsAreDrawnWholeInTheirPlaces) {
    const HDC dc = GetDC(form->handle());
    for (const ControlRow& r : controlTable) {
        const HWND control = form->control(r.name);
        if (!control || r.kind == ControlKind::Picture || r.font == FontKind::Default ||
            r.text.empty())
            continue;
        const HGDIOBJ previous =
            SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
        const std::wstring caption = windowText(control);
        std::vector<WORD> glyphs(caption.size());
        GetGlyphIndicesW(dc, caption.c_str(), static_cast<int>(caption.size()), glyphs.data(),
                         GGI_MARK_NONEXISTING_GLYPHS);
        EXPECT_EQ(std::count(glyphs.begin(), glyphs.end(), WORD{0xFFFF}), 0) << r.name;
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        const int em = r.font == FontKind::Song1425 ? 19 : 16;
        EXPECT_GE(metrics.tmHeight, em) << r.name;
        EXPECT_LE(metrics.tmHeight, em + 1) << r.name;
        if (r.kind == ControlKind::Label) {
            RECT place;
            GetClientRect(control, &place);
            RECT needed = place;
            DrawTextW(dc, caption.c_str(), -1, &needed, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
            EXPECT_LE(needed.bottom, place.bottom) << r.name;
            EXPECT_LE(needed.right, place.right) << r.name;
        }
        SelectObject(dc, previous);
    }
    ReleaseDC(form->handle(), dc);
}

TEST_F(WindowTest, CaptionsAndDefaultTextsAreTheTables) {
    for (const ControlRow& r : controlTable) {
        const HWND control = form->control(r.name);
        if (r.kind == ControlKind::Picture) {
            // A formula picture's text is its formula, for screen readers; a decorative
            // one is no window at all, only painted.
            if (r.accessibleName.empty())
                EXPECT_FALSE(control) << r.name;
            else
                EXPECT_EQ(windowText(control), wide(r.accessibleName)) << r.name;
            continue;
        }
        EXPECT_EQ(windowText(control), wide(r.text)) << r.name;
    }
}

// A screen reader names a field after the caption just before it in z-order, as the
// Calculate command's messages do.
TEST_F(WindowTest, FieldsAreNamedByTheirCaptions) {
    for (const ControlRow& r : controlTable) {
        const ControlRow* caption = captionOf(r.name);
        if (!caption)
            continue;
        EXPECT_EQ(GetWindow(child(r.name), GW_HWNDPREV), child(caption->name)) << r.name;
    }
    // Every entry and result has its caption.
    for (const Entry& e : ::entries)
        EXPECT_TRUE(captionOf(entryControl(e.input).name)) << toUtf8(e.symbol);
    for (Formula f : formulas)
        EXPECT_TRUE(captionOf(resultControl(f).field));
}

TEST_F(WindowTest, TheFramesCoverTheBackgroundAndTheDecorationShows) {
    const Capture shown(form->handle());
    const PictureOverWhite background(GetModuleHandleW(nullptr), "background");
    const PictureOverWhite decoration(GetModuleHandleW(nullptr), "decoration");
    EXPECT_TRUE(alike(shown.at(5, 5), background.at(5, 5), 6));
    EXPECT_TRUE(alike(shown.at(608 + 150, 296 + 60), decoration.at(150, 60), 6));
    // Inside the fuel frame and inside the background picture's rectangle, clear of captions and
    // of the frame's line, the face shows, as where no picture lies under a frame.
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    EXPECT_TRUE(alike(shown.at(300, 200), face, 0));
    for (POINT p : {POINT{30, 40}, POINT{30, 90}, POINT{120, 38}, POINT{200, 95}}) {
        EXPECT_TRUE(alike(shown.at(p.x, p.y), face, 0)) << p.x << "," << p.y;
        EXPECT_FALSE(alike(background.at(p.x, p.y), face, 6)); // or this proves nothing
    }
}

// The hover texts are the table's (the fly-ash caption's), and none elsewhere.
TEST_F(WindowTest, OnlyTheTablesHoverTextsShow) {
    std::map<HWND, std::wstring> wanted;
    for (const ControlRow& r : controlTable)
        if (!r.tooltip.empty()) {
            wanted[child(r.name)] = wide(r.tooltip);
            // A static lets the mouse through unless it asks for notifications.
            EXPECT_TRUE(GetWindowLongW(child(r.name), GWL_STYLE) & SS_NOTIFY) << r.name;
        }
    EXPECT_FALSE(wanted.empty());
    EXPECT_EQ(tipsOf(form->handle()), wanted);
}

// The fields are narrow ("103.6460" of 103.64601808217839): once a result is written,
// hovering over its field shows the whole value; a result cleared takes its tip along.
TEST_F(WindowTest, EachResultShowsItsWholeValueWhenHovered) {
    calculate();
    const auto model = modelOfWindow();
    const std::map<HWND, std::wstring> tips = tipsOf(form->handle());
    EXPECT_EQ(tips.size(), formulas.size() + 1); // and the fly-ash caption's
    for (Formula f : formulas) {
        EXPECT_EQ(tips.at(resultField(f)), wide(model->view.toolTip(f)));
        EXPECT_EQ(tips.at(resultField(f)), results()[static_cast<std::size_t>(f)]);
    }

    setEntry(Input::Aar, L"0");
    std::wstring message;
    guard.expectMessage(&message);
    calculate();
    EXPECT_EQ(tipsOf(form->handle()).size(), 1u);
}

// The focus starts where the model says and Tab walks its order round; Shift+Tab back.
TEST_F(WindowTest, FocusStartsWhereTheModelSaysAndTabWalksItsOrder) {
    constexpr auto order = tabOrder();
    EXPECT_EQ(focusName(), initialFocus);
    for (std::size_t k = 1; k <= order.size(); ++k) {
        key(VK_TAB);
        EXPECT_EQ(focusName(), order[k % order.size()]);
    }
    key(VK_TAB, true);
    EXPECT_EQ(focusName(), order.back());
    key(VK_TAB, true);
    EXPECT_EQ(focusName(), order[order.size() - 2]);
}

TEST_F(WindowTest, ResultsAreDisabledReadOnlyAndOutOfTheTabOrder) {
    for (Formula f : formulas) {
        const HWND field = resultField(f);
        EXPECT_FALSE(IsWindowEnabled(field));
        EXPECT_TRUE(GetWindowLongW(field, GWL_STYLE) & ES_READONLY);
        EXPECT_FALSE(GetWindowLongW(field, GWL_STYLE) & WS_TABSTOP);
    }
    // Disabled windows take no mouse: a point on a result belongs to the window.
    RECT r;
    GetWindowRect(resultField(Formula::One), &r);
    EXPECT_NE(WindowFromPoint({r.left + 5, r.top + 5}), resultField(Formula::One));
}

TEST_F(WindowTest, CalculateWithTheDefaultsFillsTheResults) {
    const std::vector<std::wstring> expected = modelResults();
    EXPECT_FALSE(expected[0].empty());
    calculate();
    EXPECT_EQ(results(), expected);
    setEntry(Input::Sar, L"2"); // editing leaves the results standing
    EXPECT_EQ(results(), expected);
}

// Full-width digits, as a Chinese input method gives them, read as their ASCII twins and
// stay as typed.
TEST_F(WindowTest, FullWidthTypingCalculatesLikeAscii) {
    const std::vector<std::wstring> expected = modelResults(); // 全水分 "18.4"
    setEntry(Input::Mt, L"１８．４");
    calculate();
    EXPECT_EQ(results(), expected);
    EXPECT_EQ(entryText(Input::Mt), L"１８．４");
}

// A result reads from its start ("87.2848…"), never from its end ("…3477017"): the field
// draws what it would draw holding only the characters that fit.
TEST_F(WindowTest, ResultFieldsShowTheStartOfTheirText) {
    calculate();
    for (Formula f : formulas) {
        const HWND field = resultField(f);
        const std::wstring full = windowText(field);
        const Capture whole(field, false);
        std::wstring fits = full;
        const HDC dc = GetDC(field);
        const HGDIOBJ previous =
            SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(field, WM_GETFONT, 0, 0)));
        SIZE extent{};
        GetTextExtentPoint32W(dc, full.c_str(), static_cast<int>(full.size()), &extent);
        EXPECT_GT(extent.cx, whole.width()) << "the whole text fits: this proves nothing";
        do {
            fits.pop_back();
            GetTextExtentPoint32W(dc, fits.c_str(), static_cast<int>(fits.size()), &extent);
        } while (extent.cx > whole.width() - 8);
        SelectObject(dc, previous);
        ReleaseDC(field, dc);
        ASSERT_GE(fits.size(), 5u);

        SetWindowTextW(field, fits.c_str());
        const Capture start(field, false);
        SetWindowTextW(field, full.c_str());
        int unlike = 0;
        for (int y = 0; y < whole.height(); ++y)
            for (int x = 0; x < extent.cx + 1; ++x)
                unlike += whole.at(x, y) != start.at(x, y);
        EXPECT_EQ(unlike, 0) << narrow(full) << " does not show as " << narrow(fits) << "…";
    }
}

// Disabled, but legible: the text is drawn at least 4.5:1 against the field, and the
// field's face is still unlike an entry's.
TEST_F(WindowTest, ResultTextIsLegibleAndTheFieldStillReadsAsReadOnly) {
    calculate();
    const Capture drawn(resultField(Formula::One), false);
    const COLORREF face = drawn.at(drawn.width() - 2, 1);
    COLORREF darkest = face;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            if (contrastRatio(drawn.at(x, y), face) > contrastRatio(darkest, face))
                darkest = drawn.at(x, y);
    EXPECT_GE(contrastRatio(darkest, face), 4.5);
    // The colour chosen, and the system's own grey that it replaces.
    const COLORREF set = legibleGreyText(GetSysColor(COLOR_BTNTEXT), GetSysColor(COLOR_BTNFACE));
    EXPECT_GE(contrastRatio(set, GetSysColor(COLOR_BTNFACE)), 4.5);
    EXPECT_NE(set, GetSysColor(COLOR_BTNTEXT)) << "plain button text: no longer reads as inactive";
    const Capture entry(entryField(Input::Mt), false);
    EXPECT_NE(entry.at(entry.width() - 2, 1), face);
    EXPECT_FALSE(IsWindowEnabled(resultField(Formula::One)));
}

// For any text colour and face, including high-contrast ones, the grey chosen keeps 4.5:1.
TEST(LegibleGreyText, KeepsTheContrastOnAnyFace) {
    const COLORREF pairs[][2] = {{RGB(0, 0, 0), RGB(240, 240, 240)},
                                 {RGB(0, 0, 0), RGB(212, 208, 200)},
                                 {RGB(255, 255, 255), RGB(0, 0, 0)},
                                 {RGB(255, 255, 0), RGB(0, 0, 128)},
                                 {RGB(90, 90, 90), RGB(160, 160, 160)}};
    for (const auto& [text, face] : pairs) {
        const COLORREF grey = legibleGreyText(text, face);
        EXPECT_GE(contrastRatio(grey, face), std::min(4.5, contrastRatio(text, face)));
    }
    EXPECT_DOUBLE_EQ(contrastRatio(RGB(0, 0, 0), RGB(255, 255, 255)), 21.0);
}

// A mistyped entry and an arithmetic failure: the model's message, in a box with a
// Chinese button; the entries stay as typed, the results empty, the cursor where the model
// puts it.
TEST_F(WindowTest, AFailureShowsTheModelsMessageAndTheWindowGoesOn) {
    for (const auto& [input, text] : {std::pair{Input::Sar, L"0.3x"}, {Input::Qnet, L"0"}}) {
        calculate();
        setEntry(input, text);
        const std::vector<std::wstring> typed = entries();
        const auto model = modelOfWindow();
        ASSERT_EQ(model->view.messages.size(), 1u);
        const std::wstring wanted = wide(model->view.messages.front());
        EXPECT_NE(wanted.find(wide(caption(entryOf(input)))), std::wstring::npos);
        std::wstring message;
        std::vector<std::wstring> buttons;
        guard.expectMessage(&message, &buttons);
        calculate();
        EXPECT_EQ(message, wanted);
        EXPECT_EQ(buttons, std::vector<std::wstring>{L"确定"}); // Chinese whatever the locale
        EXPECT_TRUE(IsWindowVisible(form->handle()));
        EXPECT_EQ(entries(), typed);
        EXPECT_EQ(results(), (std::vector<std::wstring>{L"", L"", L""}));
        if (model->view.focused) { // a mistyped entry gets the cursor
            EXPECT_EQ(*model->view.focused, input);
            EXPECT_EQ(GetFocus(), entryField(input));
        }
        EXPECT_EQ(exits, 0);
        setEntry(input, wide(testing_support::defaultText(input)));
    }
}

// The window reads and writes numbers in its locale's format: where '.' groups digits the
// results use ',' and "23.570" is refused as the model refuses it.
TEST_F(WindowTest, GermanStyleLocaleReadsAsTheModelDoes) {
    form->setLocaleName(L"de-DE");
    const NumberFormat german{u',', u'.'};
    calculate();
    EXPECT_EQ(results(), modelResults(german));
    EXPECT_NE(results()[0].find(L','), std::wstring::npos);
    setEntry(Input::Qnet, L"23.570");
    const auto model = modelOfWindow(true, german);
    ASSERT_EQ(model->view.messages.size(), 1u);
    std::wstring message;
    guard.expectMessage(&message);
    calculate();
    EXPECT_EQ(message, wide(model->view.messages.front()));
    EXPECT_EQ(results(), (std::vector<std::wstring>{L"", L"", L""}));
    EXPECT_EQ(GetFocus(), entryField(Input::Qnet));
}

// Enter presses the focused button, as on the desktop the users come from; in an entry it
// does nothing, and Esc does nothing anywhere.
TEST_F(WindowTest, EnterPressesTheFocusedButtonOnly) {
    key(VK_RETURN);
    key(VK_ESCAPE);
    EXPECT_EQ(focusName(), initialFocus);
    EXPECT_EQ(results(), (std::vector<std::wstring>{L"", L"", L""}));

    const HWND calculate = button(Button::Calculate), exit = button(Button::Exit);
    SetFocus(entryField(Input::Ka));
    key(VK_TAB);
    ASSERT_EQ(GetFocus(), calculate);
    // Shown as the default button while it has the focus.
    EXPECT_TRUE(SendMessageW(calculate, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON);
    EXPECT_FALSE(SendMessageW(exit, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON);
    key(VK_ESCAPE);
    EXPECT_EQ(results(), (std::vector<std::wstring>{L"", L"", L""}));
    key(VK_RETURN);
    EXPECT_EQ(results(), modelResults());
    EXPECT_EQ(exits, 0);

    key(VK_TAB);
    ASSERT_EQ(GetFocus(), exit);
    EXPECT_FALSE(SendMessageW(calculate, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON);
    key(VK_RETURN);
    EXPECT_EQ(exits, 1);
}

TEST_F(WindowTest, ExitAndTheCloseBoxRequestTheEndAtOnce) {
    SendMessageW(button(Button::Exit), BM_CLICK, 0, 0);
    EXPECT_EQ(exits, 1);
    SendMessageW(form->handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(exits, 2);
}

TEST_F(WindowTest, EntriesTakeTextOfAnyLength) {
    const std::wstring paste(40000, L'7'); // past the 30,000 an edit takes by default
    SendMessageW(entryField(Input::Qnet), EM_SETSEL, 0, -1);
    SendMessageW(entryField(Input::Qnet), EM_REPLACESEL, TRUE,
                 reinterpret_cast<LPARAM>(paste.c_str()));
    EXPECT_EQ(entryText(Input::Qnet), paste);
}

// The results' menu is the model's: its items in order, each enabled as the model says, the
// separators where it puts them; before a Calculate, after one, after a mistyped entry.
TEST_F(WindowTest, TheResultsMenuIsTheModels) {
    const auto shown = [this](Formula row) {
        std::vector<std::wstring> items;
        guard.expect([&items](HWND window) {
            wchar_t kind[16] = {};
            GetClassNameW(window, kind, 16);
            if (std::wstring_view(kind) != L"#32768") {
                items.push_back(L"(not a menu)");
                PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
                return;
            }
            const auto menu = reinterpret_cast<HMENU>(SendMessageW(window, MN_GETHMENU, 0, 0));
            for (int k = 0; k < GetMenuItemCount(menu); ++k) {
                wchar_t text[64] = {};
                MENUITEMINFOW info{};
                info.cbSize = sizeof info;
                info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_STRING;
                info.dwTypeData = text;
                info.cch = 64;
                GetMenuItemInfoW(menu, static_cast<UINT>(k), TRUE, &info);
                const bool on = !(info.fState & (MFS_GRAYED | MFS_DISABLED));
                items.push_back(
                    (info.fType & MFT_SEPARATOR) ? L"|" : text + std::wstring(on ? L"+" : L"-"));
            }
            EndMenu();
        });
        rightClickResult(row);
        return items;
    };
    const auto ofModel = [](const std::vector<MenuItem>& menu) {
        std::vector<std::wstring> items;
        for (const MenuItem& item : menu) {
            if (item.separatorBefore)
                items.push_back(L"|");
            items.push_back(wide(item.text) + (item.enabled ? L"+" : L"-"));
        }
        return items;
    };
    for (Formula row : formulas)
        EXPECT_EQ(shown(row), ofModel(modelOfWindow(false)->form.resultsMenu(row)));
    calculate();
    EXPECT_EQ(shown(Formula::Two), ofModel(modelOfWindow()->form.resultsMenu(Formula::Two)));
    setEntry(Input::Sar, L"abc");
    std::wstring message;
    guard.expectMessage(&message);
    calculate();
    EXPECT_EQ(shown(Formula::Three), ofModel(modelOfWindow()->form.resultsMenu(Formula::Three)));
}

// On the field or anywhere in its row: one result at full precision, or all three as the
// model copies them.
TEST_F(WindowTest, RightClickOnAResultRowCopies) {
    calculate();
    const auto model = modelOfWindow();
    const std::wstring copyOne = itemOf(MenuCommand::CopyResult);
    guard.expectMenu(form->handle(), copyOne);
    rightClickResult(Formula::Two);
    model->form.choose(MenuCommand::CopyResult, Formula::Two);
    EXPECT_EQ(clipboardText(), wide(model->view.clipboard));

    // The row's caption and picture lead to the same row's result.
    guard.expectMenu(form->handle(), copyOne);
    rightClick(child(resultControl(Formula::Three).name), {5, 5});
    EXPECT_EQ(clipboardText(), results()[2]);
    guard.expectMenu(form->handle(), copyOne);
    rightClick(child(resultControl(Formula::One).picture), {150, 10});
    EXPECT_EQ(clipboardText(), results()[0]);

    guard.expectMenu(form->handle(), itemOf(MenuCommand::CopyAll));
    rightClickResult();
    model->form.choose(MenuCommand::CopyAll, Formula::One);
    EXPECT_EQ(clipboardText(), wide(model->view.clipboard));
}

TEST_F(WindowTest, NoMenuOutsideTheResults) {
    // Between the rows, on the other frames, on a caption elsewhere: no menu (a stray
    // would be reported).
    rightClick(child(resultsFrame), {200, 55});
    rightClick(child(boilerFrame), {200, 120});
    rightClick(child(captionOf(entryControl(Input::Mt).name)->name), {5, 5});
}

// An implausible figure (全水分 150 %) still calculates, as the model does, but its entry is
// tinted and says what is wrong on hover, and the results' hover begins with the caution;
// the default typed back, the entry looks as it did.
TEST_F(WindowTest, AnImplausibleEntryIsTintedAndSaysWhy) {
    const HWND moisture = entryField(Input::Mt);
    const Capture plain(moisture, false);
    setEntry(Input::Mt, L"150");
    const auto model = modelOfWindow();
    ASSERT_TRUE(model->view.cautions.contains(Input::Mt));
    ASSERT_FALSE(model->view.result(Formula::One).empty());
    calculate();
    const Capture tinted(moisture, false);
    const std::map<HWND, std::wstring> tips = tipsOf(form->handle());
    EXPECT_TRUE(
        alike(tinted.at(tinted.width() - 3, tinted.height() / 2), colour(cautionColour), 0));
    EXPECT_EQ(tips.contains(moisture) ? tips.at(moisture) : L"(none)",
              wide(model->view.cautions.at(Input::Mt)));
    EXPECT_EQ(results(), modelResults());
    for (Formula f : formulas)
        EXPECT_EQ(tips.at(resultField(f)), wide(model->view.toolTip(f)));
    EXPECT_EQ(tips.at(resultField(Formula::One)).rfind(L"注意：", 0), 0u);

    setEntry(Input::Mt, wide(testing_support::defaultText(Input::Mt)));
    calculate();
    EXPECT_TRUE(Capture(moisture, false) == plain);
    EXPECT_FALSE(tipsOf(form->handle()).contains(moisture));
}

// The error box says 确定 in every language, and only its own button does: a Yes/No box
// shown while it is open keeps the names the system gives it.
TEST_F(WindowTest, TheErrorBoxRenamesOnlyItsOwnButton) {
    const auto buttonsOf = [](HWND box) {
        std::vector<std::wstring> names;
        EnumChildWindows(
            box,
            [](HWND child, LPARAM list) -> BOOL {
                wchar_t kind[16] = {};
                GetClassNameW(child, kind, 16);
                if (CompareStringOrdinal(kind, -1, L"Button", -1, TRUE) == CSTR_EQUAL)
                    reinterpret_cast<std::vector<std::wstring>*>(list)->push_back(
                        windowText(child));
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&names));
        return names;
    };
    std::wstring text;
    std::vector<std::wstring> systems;
    guard.expectMessage(&text, &systems);
    MessageBoxW(form->handle(), L"?", L"Tarnovel", MB_YESNO);
    ASSERT_EQ(systems.size(), 2u);

    std::vector<std::wstring> ours, meanwhile;
    guard.expect([&](HWND box) {
        ours = buttonsOf(box);
        guard.expectMessage(&text, &meanwhile);
        MessageBoxW(box, L"?", L"Tarnovel", MB_YESNO);
        SendMessageW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
    });
    showErrorBox(form->handle(), u"出错了");
    EXPECT_EQ(ours, std::vector<std::wstring>{L"确定"});
    EXPECT_EQ(meanwhile, systems);
    EXPECT_TRUE(std::find(systems.begin(), systems.end(), L"确定") == systems.end())
        << "the system says 确定 itself: this proves nothing";
}

} // namespace
