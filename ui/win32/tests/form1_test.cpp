// The Win32 window, created for real and looked at through its child windows: placement
// at 96 and 192 DPI, fonts, pictures, tooltip, keyboard, Calculate and its failures, and
// the results' menu. Run under Wine's null graphics driver here.

#include "window_test.h"

#include "ui/form.h"
#include "ui/win32/dpi.h"
#include "ui/win32/gdi.h"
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

TEST_P(DpiTest, EveryControlHasTheSongFaceAskedForButLabel10) {
    const LOGFONTW gui = dpi::messageFont(dpi());
    for (const ControlRow& r : controlTable) {
        const HWND control = form->control(r.name);
        if (!control || r.kind == ControlKind::Picture)
            continue;
        const LOGFONTW f = fontOf(control);
        if (r.name == "Label10") {
            EXPECT_STREQ(f.lfFaceName, gui.lfFaceName);
            EXPECT_EQ(f.lfHeight, gui.lfHeight);
            continue;
        }
        EXPECT_STREQ(f.lfFaceName, L"宋体") << r.name;
        EXPECT_EQ(f.lfCharSet, GB2312_CHARSET) << r.name;
        EXPECT_EQ(f.lfWeight, FW_NORMAL) << r.name;
        // 12 pt, and 14.25 pt for Frame2's caption, in pixels at the DPI.
        const int pixels = r.name == "Frame2" ? dpi() * 1425 / 7200 : dpi() / 6;
        EXPECT_EQ(f.lfHeight, -pixels) << r.name;
    }
}

// At 200 % the formulas come from their 2x drawings, so they stay crisp; the decorative
// pictures are their 1x drawings at twice the size, so the layout holds.
TEST_P(DpiTest, FormulaPicturesAreTheirDrawingsForTheDpiAtNaturalSize) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    for (const char* name : {"Image1", "Image2", "Image3"}) {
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
        if (!control || r.kind == ControlKind::Picture || r.name == "Label10" || r.text.empty())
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
        const int em = r.name == "Frame2" ? 19 : 16;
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
    EXPECT_EQ(windowText(child("Label7")), L"收到基硫（St,ar）");
    EXPECT_EQ(windowText(child("Label13")), L"飞灰系数（Ka）");
}

TEST_F(WindowTest, TheFramesCoverTheBackgroundAndTheDecorationShows) {
    const Capture shown(form->handle());
    const PictureOverWhite background(GetModuleHandleW(nullptr), "background");
    const PictureOverWhite decoration(GetModuleHandleW(nullptr), "decoration");
    EXPECT_TRUE(alike(shown.at(5, 5), background.at(5, 5), 6));
    EXPECT_TRUE(alike(shown.at(608 + 150, 296 + 60), decoration.at(150, 60), 6));
    // Inside Frame1 and inside the background picture's rectangle, clear of captions and
    // of the frame's line, the face shows, as where no picture lies under a frame.
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    EXPECT_TRUE(alike(shown.at(300, 200), face, 0));
    for (POINT p : {POINT{30, 40}, POINT{30, 90}, POINT{120, 38}, POINT{200, 95}}) {
        EXPECT_TRUE(alike(shown.at(p.x, p.y), face, 0)) << p.x << "," << p.y;
        EXPECT_FALSE(alike(background.at(p.x, p.y), face, 6)); // or this proves nothing
    }
}

// The tips the window's tooltip control holds, by the control they are for.
std::map<HWND, std::wstring> windowTips(HWND form) {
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
        if (GetWindow(tooltip, GW_OWNER) != form)
            continue;
        for (int k = 0; k < SendMessageW(tooltip, TTM_GETTOOLCOUNT, 0, 0); ++k) {
            wchar_t text[1024] = {};
            TTTOOLINFOW tool{};
            tool.cbSize = sizeof tool;
            tool.lpszText = text;
            SendMessageW(tooltip, TTM_ENUMTOOLSW, k, reinterpret_cast<LPARAM>(&tool));
            tips[reinterpret_cast<HWND>(tool.uId)] = text;
        }
    }
    return tips;
}

TEST_F(WindowTest, OnlyTheFlyAshCaptionHasATooltip) {
    EXPECT_EQ(windowTips(form->handle()),
              (std::map<HWND, std::wstring>{
                  {child("Label13"), L"循环流化床飞灰系数一般0.6-0.8，一般取0.7"}}));
    // A static lets the mouse through unless it asks for notifications.
    EXPECT_TRUE(GetWindowLongW(child("Label13"), GWL_STYLE) & SS_NOTIFY);
}

// The fields are narrow ("103.6460" of 103.64601808217839): once a result is written,
// hovering over its field shows the whole value; a result cleared takes its tip along.
TEST_F(WindowTest, EachResultShowsItsWholeValueWhenHovered) {
    calculate();
    const std::map<HWND, std::wstring> tips = windowTips(form->handle());
    EXPECT_EQ(tips.size(), 4u);
    EXPECT_EQ(tips.at(child("Text12")), L"87.28481783477017");
    EXPECT_EQ(tips.at(child("Text13")), L"86.55616282714003");
    EXPECT_EQ(tips.at(child("Text14")), L"87.47689663904744");

    setText("Text2", L"0");
    std::wstring message;
    guard.expectMessage(&message);
    calculate();
    EXPECT_EQ(windowTips(form->handle()).size(), 1u);
}

TEST_F(WindowTest, FocusStartsInText1AndTabWalksTheEntriesThenTheButtons) {
    EXPECT_EQ(focusName(), "Text1");
    for (const char* next : {"Text2", "Text3", "Text4", "Text5", "Text6", "Text7", "Text8", "Text9",
                             "Text10", "Text11", "Command1", "Command3", "Text1"}) {
        key(VK_TAB);
        EXPECT_EQ(focusName(), next);
    }
    key(VK_TAB, true);
    EXPECT_EQ(focusName(), "Command3");
    key(VK_TAB, true);
    EXPECT_EQ(focusName(), "Command1");
}

TEST_F(WindowTest, ResultsAreDisabledReadOnlyAndOutOfTheTabOrder) {
    for (std::string_view name : resultFields) {
        const HWND field = child(name);
        EXPECT_FALSE(IsWindowEnabled(field));
        EXPECT_TRUE(GetWindowLongW(field, GWL_STYLE) & ES_READONLY);
        EXPECT_FALSE(GetWindowLongW(field, GWL_STYLE) & WS_TABSTOP);
    }
    // Disabled windows take no mouse: a point on a result belongs to the window.
    RECT r;
    GetWindowRect(child("Text12"), &r);
    EXPECT_NE(WindowFromPoint({r.left + 5, r.top + 5}), child("Text12"));
}

TEST_F(WindowTest, CalculateWithTheDefaultsFillsTheResults) {
    calculate();
    const std::vector<std::wstring> expected = {L"87.28481783477017", L"86.55616282714003",
                                                L"87.47689663904744"};
    EXPECT_EQ(results(), expected);
    setText("Text7", L"2"); // editing leaves the results standing
    EXPECT_EQ(results(), expected);
}

TEST_F(WindowTest, FullWidthTypingCalculatesLikeAscii) {
    setText("Text1", L"１８．４");
    calculate();
    EXPECT_EQ(results()[0], L"87.28481783477017");
    EXPECT_EQ(text("Text1"), L"１８．４");
}

// A result reads from its start ("87.2848…"), never from its end ("…3477017"): the field
// draws what it would draw holding only the characters that fit.
TEST_F(WindowTest, ResultFieldsShowTheStartOfTheirText) {
    calculate();
    for (std::string_view name : resultFields) {
        const HWND field = child(name);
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
    const Capture drawn(child("Text12"), false);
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
    const Capture entry(child("Text1"), false);
    EXPECT_NE(entry.at(entry.width() - 2, 1), face);
    EXPECT_FALSE(IsWindowEnabled(child("Text12")));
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

TEST_F(WindowTest, MistypedEntryIsReportedAndTheWindowGoesOn) {
    calculate();
    setText("Text7", L"0.3x");
    const std::vector<std::wstring> typed = entries();
    std::wstring message;
    std::vector<std::wstring> buttons;
    guard.expectMessage(&message, &buttons);
    calculate();
    EXPECT_NE(message.find(L"收到基硫（St,ar）"), std::wstring::npos) << narrow(message);
    EXPECT_NE(message.find(L"“0.3x”"), std::wstring::npos) << narrow(message);
    EXPECT_EQ(buttons, std::vector<std::wstring>{L"确定"}); // Chinese whatever the locale
    EXPECT_TRUE(IsWindowVisible(form->handle()));
    EXPECT_EQ(entries(), typed);
    EXPECT_EQ(results(), (std::vector<std::wstring>{L"", L"", L""}));
    EXPECT_EQ(focusName(), "Text7");
    EXPECT_EQ(exits, 0);
}

// The message names the quantity that could not be formed and the entry behind it.
TEST_F(WindowTest, ArithmeticFailureNamesTheEntryAtFault) {
    setText("Text8", L"0");
    std::wstring message;
    std::vector<std::wstring> buttons;
    guard.expectMessage(&message, &buttons);
    calculate();
    EXPECT_EQ(message.rfind(L"计算错误（除以零）：无法算出折算硫分（每 MJ）S1。", 0), 0u)
        << narrow(message);
    EXPECT_NE(message.find(L"收到基低位发热量（Qet,ar）不能为零。"), std::wstring::npos);
    EXPECT_EQ(buttons, std::vector<std::wstring>{L"确定"});
    EXPECT_EQ(results(), (std::vector<std::wstring>{L"", L"", L""}));
    EXPECT_EQ(text("Text8"), L"0");
}

// Where '.' groups digits, "23.570" is refused as ambiguous, while the defaults still read
// as the decimals they are and the results use the locale's ','.
TEST_F(WindowTest, GermanStyleLocaleRefusesGroupedDigits) {
    form->setLocaleName(L"de-DE");
    calculate();
    EXPECT_EQ(results(), (std::vector<std::wstring>{L"87,28481783477017", L"86,55616282714003",
                                                    L"87,47689663904744"}));
    setText("Text8", L"23.570");
    std::wstring message;
    guard.expectMessage(&message);
    calculate();
    EXPECT_NE(message.find(L"“23.570”有歧义"), std::wstring::npos) << narrow(message);
    EXPECT_NE(message.find(L"请写作“23570”"), std::wstring::npos);
    EXPECT_NE(message.find(L"请写作“23,570”"), std::wstring::npos);
    EXPECT_EQ(results(), (std::vector<std::wstring>{L"", L"", L""}));
    EXPECT_EQ(focusName(), "Text8");
}

// Enter presses the focused button, as on the desktop the users come from; in an entry it
// does nothing, and Esc does nothing anywhere.
TEST_F(WindowTest, EnterPressesTheFocusedButtonOnly) {
    key(VK_RETURN);
    key(VK_ESCAPE);
    EXPECT_EQ(focusName(), "Text1");
    EXPECT_EQ(results(), (std::vector<std::wstring>{L"", L"", L""}));

    SetFocus(child("Text11"));
    key(VK_TAB);
    ASSERT_EQ(focusName(), "Command1");
    // Shown as the default button while it has the focus.
    EXPECT_TRUE(SendMessageW(child("Command1"), WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON);
    EXPECT_FALSE(SendMessageW(child("Command3"), WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON);
    key(VK_ESCAPE);
    EXPECT_EQ(results(), (std::vector<std::wstring>{L"", L"", L""}));
    key(VK_RETURN);
    EXPECT_EQ(results()[0], L"87.28481783477017");
    EXPECT_EQ(exits, 0);

    key(VK_TAB);
    ASSERT_EQ(focusName(), "Command3");
    EXPECT_FALSE(SendMessageW(child("Command1"), WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON);
    key(VK_RETURN);
    EXPECT_EQ(exits, 1);
}

TEST_F(WindowTest, ExitAndTheCloseBoxRequestTheEndAtOnce) {
    SendMessageW(child("Command3"), BM_CLICK, 0, 0);
    EXPECT_EQ(exits, 1);
    SendMessageW(form->handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(exits, 2);
}

TEST_F(WindowTest, EntriesTakeTextOfAnyLength) {
    const std::wstring paste(40000, L'7'); // past the 30,000 an edit takes by default
    SendMessageW(child("Text8"), EM_SETSEL, 0, -1);
    SendMessageW(child("Text8"), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(paste.c_str()));
    EXPECT_EQ(text("Text8"), paste);
}

// The results' right-click menu, on the field or anywhere in its row: one result at full
// precision, or all three as spreadsheet cells.
TEST_F(WindowTest, RightClickOnAResultRowCopies) {
    calculate();
    std::map<std::wstring, bool> enabled;
    guard.expectMenu(form->handle(), L"复制此结果", &enabled);
    rightClickResult(1);
    EXPECT_EQ(enabled, (std::map<std::wstring, bool>{{L"复制此结果", true},
                                                     {L"复制全部结果", true},
                                                     {L"计算过程…", true},
                                                     {L"酸露点对比…", true},
                                                     {L"保存计算书…", true},
                                                     {L"多煤种对比…", true}}));
    EXPECT_EQ(clipboardText(), L"86.55616282714003");

    // The row's caption and picture lead to the same row's result.
    guard.expectMenu(form->handle(), L"复制此结果");
    rightClick(child("Label16"), {5, 5});
    EXPECT_EQ(clipboardText(), L"87.47689663904744");
    guard.expectMenu(form->handle(), L"复制此结果");
    rightClick(child("Image1"), {150, 10});
    EXPECT_EQ(clipboardText(), L"87.28481783477017");

    guard.expectMenu(form->handle(), L"复制全部结果");
    rightClickResult(0);
    EXPECT_EQ(clipboardText(), L"公式一\t87.28481783477017\t℃\r\n"
                               L"公式二\t86.55616282714003\t℃\r\n"
                               L"公式三\t87.47689663904744\t℃\r\n");
}

TEST_F(WindowTest, NothingToCopyBeforeACalculateAndNoMenuOutsideTheResults) {
    std::map<std::wstring, bool> enabled;
    guard.expectMenu(form->handle(), L"复制此结果", &enabled);
    rightClickResult(2);
    EXPECT_EQ(enabled, (std::map<std::wstring, bool>{{L"复制此结果", false},
                                                     {L"复制全部结果", false},
                                                     {L"计算过程…", false},
                                                     {L"酸露点对比…", false},
                                                     {L"保存计算书…", false},
                                                     {L"多煤种对比…", true}}));
    // Between the rows, on the other frames, on a caption elsewhere: no menu (a stray
    // would be reported).
    rightClick(child("Frame3"), {200, 55});
    rightClick(child("Frame2"), {200, 120});
    rightClick(child("Label1"), {5, 5});
}

} // namespace
