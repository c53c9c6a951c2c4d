// The Win32 window, created for real and looked at through its child windows: placement
// at 96 and 192 DPI, fonts, pictures, tooltip, keyboard, Calculate and its failures, the
// results' menu, and 计算书 saved with its title block and opened again. Run under Wine's
// null graphics driver here.

#include "window_test.h"

#include "testing/memory_view.h"
#include "testing/report_data.h"
#include "ui/form.h"
#include "ui/report.h"
#include "ui/win32/dpi.h"
#include "ui/win32/gdi.h"
#include "ui/win32/message_box.h"
#include "ui/win32/open_file.h"
#include "ui/win32/picture.h"
#include "ui/win32/settings.h"
#include "ui/win32/title_dialog.h"

#include <commctrl.h>
#include <commdlg.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>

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

TEST_F(WindowTest, OnlyTheFlyAshCaptionHasATooltip) {
    EXPECT_EQ(tipsOf(form->handle()),
              (std::map<HWND, std::wstring>{
                  {child("Label13"), L"循环流化床飞灰系数一般0.6-0.8，一般取0.7"}}));
    // A static lets the mouse through unless it asks for notifications.
    EXPECT_TRUE(GetWindowLongW(child("Label13"), GWL_STYLE) & SS_NOTIFY);
}

// The fields are narrow ("103.6460" of 103.64601808217839): once a result is written,
// hovering over its field shows the whole value; a result cleared takes its tip along.
TEST_F(WindowTest, EachResultShowsItsWholeValueWhenHovered) {
    calculate();
    const std::map<HWND, std::wstring> tips = tipsOf(form->handle());
    EXPECT_EQ(tips.size(), 4u);
    EXPECT_EQ(tips.at(child("Text12")), L"87.28481783477017");
    EXPECT_EQ(tips.at(child("Text13")), L"86.55616282714003");
    EXPECT_EQ(tips.at(child("Text14")), L"87.47689663904744");

    setText("Text2", L"0");
    std::wstring message;
    guard.expectMessage(&message);
    calculate();
    EXPECT_EQ(tipsOf(form->handle()).size(), 1u);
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

// The results' menu is the model's: its items in order, each enabled as the model says, the
// separators where it puts them; before a Calculate, after one, after a mistyped entry.
TEST_F(WindowTest, TheResultsMenuIsTheModels) {
    const auto shown = [this](int row) {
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
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(shown(row), ofModel(modelOfWindow(false)->form.resultsMenu(row))) << row;
    calculate();
    EXPECT_EQ(shown(1), ofModel(modelOfWindow()->form.resultsMenu(1)));
    setText("Text7", L"abc");
    std::wstring message;
    guard.expectMessage(&message);
    calculate();
    EXPECT_EQ(shown(2), ofModel(modelOfWindow()->form.resultsMenu(2)));
}

// On the field or anywhere in its row: one result at full precision, or all three as the
// model copies them.
TEST_F(WindowTest, RightClickOnAResultRowCopies) {
    calculate();
    guard.expectMenu(form->handle(), wide(copyOneItem));
    rightClickResult(1);
    EXPECT_EQ(clipboardText(), results()[1]);

    // The row's caption and picture lead to the same row's result.
    guard.expectMenu(form->handle(), wide(copyOneItem));
    rightClick(child("Label16"), {5, 5});
    EXPECT_EQ(clipboardText(), results()[2]);
    guard.expectMenu(form->handle(), wide(copyOneItem));
    rightClick(child("Image1"), {150, 10});
    EXPECT_EQ(clipboardText(), results()[0]);

    guard.expectMenu(form->handle(), wide(copyAllItem));
    rightClickResult(0);
    const auto model = modelOfWindow();
    model->form.choose(MenuCommand::CopyAll, 0);
    EXPECT_EQ(clipboardText(), wide(model->view.clipboard));
}

TEST_F(WindowTest, NoMenuOutsideTheResults) {
    // Between the rows, on the other frames, on a caption elsewhere: no menu (a stray
    // would be reported).
    rightClick(child("Frame3"), {200, 55});
    rightClick(child("Frame2"), {200, 120});
    rightClick(child("Label1"), {5, 5});
}

// An implausible figure (全水分 150 %) still calculates, as the model does, but its entry is
// tinted and says what is wrong on hover, and the results' hover begins with the caution;
// the default typed back, the entry looks as it did.
TEST_F(WindowTest, AnImplausibleEntryIsTintedAndSaysWhy) {
    testing_support::MemoryView model;
    model.texts.at("Text1") = u"150";
    Form(model, u"\r\n").press("Command1");
    ASSERT_TRUE(model.cautions.contains("Text1"));
    ASSERT_FALSE(model.texts.at("Text12").empty());

    const Capture plain(child("Text1"), false);
    setText("Text1", L"150");
    calculate();
    const Capture tinted(child("Text1"), false);
    const std::map<HWND, std::wstring> tips = tipsOf(form->handle());
    EXPECT_TRUE(
        alike(tinted.at(tinted.width() - 3, tinted.height() / 2), RGB(0xFF, 0xF0, 0xC0), 0));
    EXPECT_EQ(tips.contains(child("Text1")) ? tips.at(child("Text1")) : L"(none)",
              wide(model.cautions.at("Text1")));
    EXPECT_EQ(text("Text12"), wide(model.texts.at("Text12")));
    EXPECT_EQ(tips.at(child("Text12")).rfind(L"注意：", 0), 0u);

    setText("Text1", wide(testing_support::defaultText("Text1")));
    calculate();
    EXPECT_TRUE(Capture(child("Text1"), false) == plain);
    EXPECT_FALSE(tipsOf(form->handle()).contains(child("Text1")));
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

// 计算书 on the Win32 window: saved with the title block typed, opened again with its entries
// and results; what is not a report, or a damaged one, refused with a message that names it;
// the title block and the folder kept between runs, under the test's own registry key.

// A file dialog's file-name field (cmb13, or edt1 in an old-style dialog).
constexpr int fileNameCombo = 0x47C, fileNameEdit = 0x480;

std::string bytesOf(const std::wstring& path) {
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const std::wstring& path, std::string_view bytes) {
    std::ofstream(std::filesystem::path(path), std::ios::binary) << bytes;
}

// A report without its dates, which only the clock decides.
std::string undated(const std::string& html) {
    return std::regex_replace(html, std::regex("[0-9]{4}-[0-9]{2}-[0-9]{2}( [0-9]{2}:[0-9]{2})?"),
                              "(date)");
}

// The folder a file dialog shows.
std::wstring folderShown(HWND dialog) {
    std::wstring folder(32768, L'\0');
    SendMessageW(dialog, CDM_GETFOLDERPATH, folder.size(), reinterpret_cast<LPARAM>(folder.data()));
    return folder.c_str();
}

// `title` typed into the title block dialog, the basis lines with an empty one between.
void typeTitle(HWND dialog, const TitleBlock& title) {
    for (int k = 0; k < static_cast<int>(titleFields.size()); ++k)
        SetDlgItemTextW(dialog, titleFieldId + k, wide(title.fields[k]).c_str());
    std::u16string basis;
    for (const std::u16string& line : title.basis)
        basis += line + u"\r\n\r\n";
    SetDlgItemTextW(dialog, titleBasisId, wide(basis).c_str());
}

TitleBlock typedTitle() {
    TitleBlock t = testing_support::sampleTitle();
    t.basis.push_back(u"锅炉厂提供的热力计算汇总表");
    return t;
}

class ReportFileTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        folder = std::wstring(temp) + L"tarnovel-reports-" + std::to_wstring(GetTickCount64());
        CreateDirectoryW(folder.c_str(), nullptr);
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(std::filesystem::path(folder), ignored);
        WindowTest::TearDown();
    }

    // 保存计算书 through the results' menu: `onTitle` works in the title block dialog, which
    // is then confirmed; `path` is typed into the save dialog, whose folder is kept in
    // `start` if asked for.
    void save(const std::wstring& path, std::function<void(HWND)> onTitle = {},
              std::wstring* start = nullptr) {
        guard.expectMenu(form->handle(), itemOf(MenuCommand::Report));
        guard.expect([onTitle](HWND dialog) {
            if (onTitle)
                onTitle(dialog);
            PostMessageW(dialog, WM_COMMAND, IDOK, 0);
        });
        guard.expect([path, start](HWND dialog) { choosePath(dialog, path, start); });
        rightClickResult(0);
    }
    // 打开计算书… through the results' menu, `path` typed into the open dialog; the message
    // that follows, if asked for.
    void openFile(const std::wstring& path, std::wstring* message = nullptr) {
        guard.expectMenu(form->handle(), itemOf(MenuCommand::OpenReport));
        guard.expect([path](HWND dialog) { choosePath(dialog, path, nullptr); });
        if (message)
            guard.expectMessage(message);
        rightClickResult(0);
    }
    static void choosePath(HWND dialog, const std::wstring& path, std::wstring* start) {
        if (start)
            *start = folderShown(dialog);
        const int field = GetDlgItem(dialog, fileNameCombo) ? fileNameCombo : fileNameEdit;
        SetDlgItemTextW(dialog, field, path.c_str());
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    }

    std::wstring folder;
};

// Saved with the title block and 酸露点对比's entries as typed, byte for byte what the model
// writes for them; an entry changed and calculated; the report opened: the entries and the
// results are back, and 酸露点对比's entries with them.
TEST_F(ReportFileTest, ASavedReportOpensAgainWithItsEntriesAndResults) {
    setText("Text1", L"20.5");
    setText("Text7", L"0.8");
    calculate();
    const std::vector<std::wstring> typed = entries(), computed = results();
    const std::vector<TableInput> acid{u"1", u"0", TableInput(u"10", -1, 1), u"101.325"};
    openView(MenuCommand::Acid, [](HWND dialog) {
        SetWindowTextW(GetDlgItem(dialog, tableEntryId + 2), L"10");
        choose(GetDlgItem(dialog, tableUnitId + 2), 1);
    });
    const TitleBlock title = typedTitle();
    const std::wstring path = folder + L"\\计算书 1.html";
    save(path, [&title](HWND dialog) { typeTitle(dialog, title); });

    const auto model = modelOfWindow();
    tableOf(*model, MenuCommand::Acid, {acid});
    model->view.titleTyped = title;
    model->view.savePath = u"report.html";
    model->form.choose(MenuCommand::Report, 0);
    const std::string saved = bytesOf(path);
    ASSERT_FALSE(saved.empty());
    EXPECT_EQ(undated(saved), undated(model->view.written.at(u"report.html")));

    setText("Text7", L"1.5");
    calculate();
    ASSERT_NE(results(), computed);
    openFile(path);
    EXPECT_EQ(entries(), typed);
    EXPECT_EQ(results(), computed);

    Model reopened;
    reopened.view.written[utf16(path)] = saved;
    reopened.view.openPath = utf16(path);
    reopened.form.choose(MenuCommand::OpenReport, 0);
    ASSERT_TRUE(reopened.view.messages.empty());
    const Table t = tableOf(reopened, MenuCommand::Acid);
    openView(MenuCommand::Acid, [&t](HWND dialog) { expectDrawn(dialog, t); });
}

// A page that is not a report, and a report whose hidden block of entries is cut: each
// raises the model's message naming the file, and the window stays as it was.
TEST_F(ReportFileTest, WhatIsNotAReportOrIsDamagedIsRefusedAndChangesNothing) {
    calculate();
    const std::wstring good = folder + L"\\good.html";
    save(good);
    const std::string report = bytesOf(good);
    const std::size_t block = report.find("tarnovel-data");
    const std::size_t end = report.find("</template>", block);
    ASSERT_NE(end, std::string::npos) << "no block of entries found: this proves nothing";
    const std::pair<std::wstring, std::string> files[] = {
        {folder + L"\\not-a-report.html",
         "<!DOCTYPE html>\n<html><body><p>酸露点</p></body></html>\n"},
        {folder + L"\\damaged.html", report.substr(0, (block + end) / 2)},
    };
    setText("Text7", L"1.5");
    calculate();
    const std::vector<std::wstring> before = entries(), shown = results();
    std::vector<std::u16string> reasons;
    for (const auto& [path, bytes] : files) {
        writeBytes(path, bytes);
        std::wstring message;
        openFile(path, &message);
        const ReportReading reading = readReport(bytes, NumberFormat{u'.', u','});
        ASSERT_FALSE(reading.report);
        EXPECT_EQ(message, wide(reportOpenFailedMessage(utf16(path), reading.reason)));
        EXPECT_EQ(entries(), before);
        EXPECT_EQ(results(), shown);
        reasons.push_back(reading.reason);
    }
    EXPECT_NE(reasons[0], reasons[1]);
}

// The title block typed once is offered again in a new window (the same settings), and
// 打开计算书… starts in the folder the last report went to.
TEST_F(ReportFileTest, TheTitleBlockAndTheFolderAreKeptBetweenRuns) {
    calculate();
    const TitleBlock title = typedTitle();
    save(folder + L"\\a.html", [&title](HWND dialog) { typeTitle(dialog, title); });

    open(0);
    calculate();
    std::vector<std::u16string> fields;
    std::wstring basis, openedIn;
    guard.expectMenu(form->handle(), itemOf(MenuCommand::Report));
    guard.expect([&](HWND dialog) {
        for (int k = 0; k < static_cast<int>(titleFields.size()); ++k)
            fields.push_back(utf16(windowText(GetDlgItem(dialog, titleFieldId + k))));
        basis = windowText(GetDlgItem(dialog, titleBasisId));
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    rightClickResult(0);
    EXPECT_EQ(fields, std::vector<std::u16string>(title.fields.begin(), title.fields.end()));
    EXPECT_EQ(basis, wide(title.basis[0] + u"\r\n" + title.basis[1]));

    guard.expectMenu(form->handle(), itemOf(MenuCommand::OpenReport));
    guard.expect([&openedIn](HWND dialog) {
        openedIn = folderShown(dialog);
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    rightClickResult(0);
    EXPECT_EQ(CompareStringOrdinal(openedIn.c_str(), -1, folder.c_str(), -1, TRUE), CSTR_EQUAL)
        << narrow(openedIn);
}

TEST_F(ReportFileTest, TheSaveDialogStartsInTheFolderLastSavedTo) {
    calculate();
    save(folder + L"\\a.html");
    std::wstring start;
    save(folder + L"\\b.html", {}, &start);
    EXPECT_EQ(CompareStringOrdinal(start.c_str(), -1, folder.c_str(), -1, TRUE), CSTR_EQUAL)
        << narrow(start);
}

// The title block dialog: over the window, labelled as the report's fields, filled with what
// was kept. Esc cancels (no save dialog, nothing kept); in the basis Enter starts a new line;
// in a field Enter confirms, and the save dialog follows.
TEST_F(ReportFileTest, TheTitleDialogOffersWhatWasKeptAndTakesTheKeyboard) {
    calculate();
    writeSetting(settingsKey(), settings::titleKeys[0], u"一期工程");
    writeSetting(settingsKey(), settings::basis, u"甲\n乙\n");

    std::vector<std::wstring> labels;
    std::wstring project, basis;
    bool labelled = true, overOwner = false;
    guard.expectMenu(form->handle(), itemOf(MenuCommand::Report));
    guard.expect([&](HWND dialog) {
        EXPECT_EQ(GetWindow(dialog, GW_OWNER), form->handle());
        RECT owner, shown;
        GetWindowRect(form->handle(), &owner);
        GetWindowRect(dialog, &shown);
        overOwner = std::abs((owner.left + owner.right) - (shown.left + shown.right)) <= 2 &&
                    std::abs((owner.top + owner.bottom) - (shown.top + shown.bottom)) <= 2;
        for (int k = 0; k < static_cast<int>(titleFields.size()); ++k) {
            const HWND label = GetDlgItem(dialog, titleLabelId + k);
            labels.push_back(windowText(label));
            // A screen reader names a field after the label just before it.
            labelled =
                labelled && GetWindow(GetDlgItem(dialog, titleFieldId + k), GW_HWNDPREV) == label;
        }
        project = windowText(GetDlgItem(dialog, titleFieldId));
        basis = windowText(GetDlgItem(dialog, titleBasisId));
        SetDlgItemTextW(dialog, titleFieldId + 1, L"JS-9");
        PostMessageW(GetFocus(), WM_KEYDOWN, VK_ESCAPE, 1);
    });
    rightClickResult(0);
    std::vector<std::wstring> expected;
    for (std::u16string_view f : titleFields)
        expected.push_back(wide(f));
    EXPECT_EQ(labels, expected);
    EXPECT_TRUE(labelled);
    EXPECT_TRUE(overOwner);
    EXPECT_EQ(project, L"一期工程");
    EXPECT_EQ(basis, L"甲\r\n乙");
    EXPECT_EQ(readSetting(settingsKey(), settings::titleKeys[1]), u"");

    bool stillOpen = false;
    guard.expectMenu(form->handle(), itemOf(MenuCommand::Report));
    guard.expect([&](HWND dialog) {
        const HWND lines = GetDlgItem(dialog, titleBasisId);
        SetFocus(lines);
        const int end = GetWindowTextLengthW(lines);
        SendMessageW(lines, EM_SETSEL, end, end);
        PostMessageW(lines, WM_KEYDOWN, VK_RETURN, 1);
        pump(dialog);
        stillOpen = IsWindowVisible(dialog);
        SendMessageW(lines, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"丙"));
        const HWND number = GetDlgItem(dialog, titleFieldId + 1);
        SetFocus(number);
        SetWindowTextW(number, L"JS-9");
        PostMessageW(number, WM_KEYDOWN, VK_RETURN, 1);
    });
    guard.expect([](HWND saveDialog) { PostMessageW(saveDialog, WM_COMMAND, IDCANCEL, 0); });
    rightClickResult(0);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(readSetting(settingsKey(), settings::titleKeys[1]), u"JS-9");
    EXPECT_EQ(readSetting(settingsKey(), settings::basis), u"甲\n乙\n丙\n");
}

// The registry: each key's '/' parts as subkeys, the last the value's name, a REG_SZ of the
// text as given, however long; a key never written reads as empty.
TEST(Settings, KeptInTheRegistryAsGiven) {
    const std::wstring root =
        L"Software\\Tarnovel-test-settings-" + std::to_wstring(GetCurrentProcessId());
    const std::pair<std::string_view, std::u16string> kept[] = {
        {"report/project", u"某电厂 2×660 MW 机组 <扩建> & 改造"},
        {"report/basis", u"甲\n乙\n"},
        {"report/folder", u"C:\\" + std::u16string(300, u'文')},
        {"window", u""},
        {"a/b/c", std::u16string(20000, u'7')},
    };
    for (const auto& [key, value] : kept)
        EXPECT_TRUE(writeSetting(root, key, value)) << key;
    for (const auto& [key, value] : kept)
        EXPECT_EQ(readSetting(root, key), value) << key;
    EXPECT_EQ(readSetting(root, "report/none"), u"");
    wchar_t text[64] = {};
    DWORD size = sizeof text;
    EXPECT_EQ(RegGetValueW(HKEY_CURRENT_USER, (root + L"\\report").c_str(), L"basis", RRF_RT_REG_SZ,
                           nullptr, text, &size),
              ERROR_SUCCESS);
    EXPECT_STREQ(text, L"甲\n乙\n");
    RegDeleteTreeW(HKEY_CURRENT_USER, root.c_str());
}

// A file read whole, every byte as it is; a file that is not there gives the system's words.
TEST(ReadWholeFile, EveryByteOrTheSystemsReason) {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring path =
        std::wstring(temp) + L"tarnovel-read-" + std::to_wstring(GetTickCount64());
    constexpr char start[] = "<!DOCTYPE html>\r\n\0\xff"; // a NUL, and no UTF-8
    std::string bytes(start, sizeof start - 1);
    bytes += std::string(std::size_t{200000}, 'x'); // more than one read takes
    writeBytes(path, bytes);
    const FileContents read = readWholeFile(utf16(path));
    DeleteFileW(path.c_str());
    ASSERT_TRUE(read.bytes);
    EXPECT_EQ(*read.bytes, bytes);
    EXPECT_TRUE(read.reason.empty());

    const FileContents missing = readWholeFile(utf16(path));
    EXPECT_FALSE(missing.bytes);
    wchar_t* words = nullptr;
    FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, ERROR_FILE_NOT_FOUND, 0, reinterpret_cast<wchar_t*>(&words), 0, nullptr);
    std::wstring expected = words;
    LocalFree(words);
    while (!expected.empty() &&
           (expected.back() == L'\n' || expected.back() == L'\r' || expected.back() == L' '))
        expected.pop_back();
    EXPECT_EQ(missing.reason, utf16(expected));
}

} // namespace
