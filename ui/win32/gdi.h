#pragma once

// Fonts the windows are drawn with, and GDI objects that delete themselves.

#include <windows.h>

#include <memory>
#include <type_traits>

struct GdiObjectDeleter {
    void operator()(HGDIOBJ object) const { DeleteObject(object); }
};
using FontHandle = std::unique_ptr<std::remove_pointer_t<HFONT>, GdiObjectDeleter>;

struct IconDeleter {
    void operator()(HICON icon) const { DestroyIcon(icon); }
};
using IconHandle = std::unique_ptr<std::remove_pointer_t<HICON>, IconDeleter>;

// A colour written 0xRRGGBB, as the model gives its colours.
constexpr COLORREF colour(unsigned rgb) {
    return RGB(rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF);
}

// The face the captions were laid out for: "宋体" (SimSun), with GB2312_CHARSET, at
// `points` for `dpi`.
inline constexpr wchar_t songFace[] = L"宋体";
FontHandle songFont(double points, int dpi, bool bold = false);

// The font of message boxes at `dpi`: the window's default GUI font.
FontHandle guiFont(int dpi, bool bold = false);

// The text colour of a read-only field: the button text eased towards the face, so it
// reads as inactive, but never below 4.5:1 against `face` (WCAG's ratio for text).
COLORREF legibleGreyText(COLORREF text, COLORREF face);
