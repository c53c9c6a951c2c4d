/*
 * Makes the window's fonts at a given DPI and picks a grey text colour that stays legible on a
 * face colour, judged by WCAG contrast.
 */
#include "ui/win32/gdi.h"

#include "ui/win32/dpi.h"

#include <algorithm>
#include <cmath>

FontHandle songFont(double points, int dpi, bool bold) {
    LOGFONTW f{};
    // Points become pixels, negative so the character height is matched: 12 points at 96 DPI gives
    // -16.
    f.lfHeight = -static_cast<LONG>(std::lround(points * dpi / 72));
    f.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    f.lfCharSet = GB2312_CHARSET;
    f.lfOutPrecision = OUT_DEFAULT_PRECIS;
    f.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    f.lfQuality = DEFAULT_QUALITY;
    f.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    std::copy(std::begin(songFace), std::end(songFace), f.lfFaceName);
    return FontHandle(CreateFontIndirectW(&f));
}

FontHandle guiFont(int dpi, bool bold) {
    LOGFONTW f = dpi::messageFont(dpi);
    if (bold)
        f.lfWeight = FW_BOLD;
    return FontHandle(CreateFontIndirectW(&f));
}

namespace {

// Relative luminance, 0 to 1, with each channel linearised before weighting.
double luminance(COLORREF c) {
    const auto linear = [](int channel) {
        const double v = channel / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(GetRValue(c)) + 0.7152 * linear(GetGValue(c)) +
           0.0722 * linear(GetBValue(c));
}

// Rounded blend per channel: percentOfB 35 mixes 0 and 255 into 89.
COLORREF mix(COLORREF a, COLORREF b, int percentOfB) {
    const auto channel = [percentOfB](int x, int y) {
        return static_cast<BYTE>((x * (100 - percentOfB) + y * percentOfB + 50) / 100);
    };
    return RGB(channel(GetRValue(a), GetRValue(b)), channel(GetGValue(a), GetGValue(b)),
               channel(GetBValue(a), GetBValue(b)));
}

} // namespace

// WCAG's contrast ratio of two colours, 1 to 21. Declared for the tests only
// (ui/win32/tests/window_test.h).
double contrastRatio(COLORREF a, COLORREF b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Tries mixes from 35% toward face down to 5%, returning the first that keeps at least 5:1 against
// face; if none does, the text colour is kept.
COLORREF legibleGreyText(COLORREF text, COLORREF face) {
    // A margin over 4.5:1, so that no rounding of the drawn colour falls below it.
    for (int eased = 35; eased > 0; eased -= 5)
        if (const COLORREF grey = mix(text, face, eased); contrastRatio(grey, face) >= 5.0)
            return grey;
    return text;
}
