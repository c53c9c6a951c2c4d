#pragma once

// What the program's modal dialogs share: an empty template filled at run time, sizes
// at the monitor's DPI, and a place over the owner within the monitor's work area.

#include <windows.h>

#include <string>
#include <string_view>

inline constexpr DWORD dialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;

// Pixels at 96 DPI, at `dpi`.
int scaled(int pixelsAt96, int dpi);

// The dialogs' spacing, in pixels at 96 DPI, scaled to the monitor's. The legacy form had
// no dialogs: these are the program's own, chosen by eye at 96 DPI against the system's
// message font the dialogs use, and kept alike in every dialog.
namespace spacing {
inline constexpr int margin = 8;         // round the client area, and between blocks
inline constexpr int gap = 6;            // between buttons side by side
inline constexpr int buttonWidth = 88;   // the narrowest button: "复制" and "关闭" alike
inline constexpr int buttonHeight = 28;  // a line of the message font and its 3D border
inline constexpr int buttonPadding = 24; // either side of a longer caption, together
inline constexpr int rowHeight = 24;     // an edit or a drop-down list with its label
inline constexpr int textPadding = 4;    // beside a measured text, so it never clips
inline constexpr int fieldWidth = 120;   // the narrowest entry field: "101.325" and more
inline constexpr int unitWidth = 40;     // the narrowest unit: "kPa", "℃"
// The narrowest 多煤种对比's grid gets where the screen has room: the entries' labels and
// about three coals.
inline constexpr int narrowestGrid = 560;
} // namespace spacing

// The work area of the monitor the dialog (or its owner) is on, and the size its frame adds.
struct DialogRoom {
    RECT work;
    SIZE frame;
};
DialogRoom roomFor(HWND dialog, int dpi);

// Sizes the dialog for a client area of `width` × `height` and centres it over its owner,
// within the work area.
void placeOverOwner(HWND dialog, const DialogRoom& room, int width, int height);

// Sizes the dialog for a client area of `width` × `height` where it stands, moved only as
// far as keeps it within the work area.
void resizeWithin(HWND dialog, const DialogRoom& room, int width, int height);

// A child control of `dialog`, visible, with its id; placed and given its font later.
HWND makeControl(HWND dialog, DWORD exStyle, const wchar_t* kind, const std::wstring& text,
                 DWORD style, int id);

// Every child of `dialog` in `font`.
void setChildrenFont(HWND dialog, HFONT font);

// The height `text` takes wrapped at `width` in `window`'s font, as a static draws it.
int wrappedHeight(HWND window, const std::wstring& text, int width);

// `tooltip`'s tool for `control` (a child of `owner`), showing `text`; empty: none.
void setTip(HWND tooltip, HWND owner, HWND control, std::u16string_view text);

// Where a file dialog starts: `folder`, or the user's documents folder where it is empty or
// no longer a folder (a setting kept from a folder since removed).
std::wstring startingFolder(std::u16string_view folder);

// Runs a modal dialog over `owner` from an empty template: `procedure` makes its controls
// on WM_INITDIALOG, where `parameter` reaches it. Returns once the dialog is closed.
void runDialog(HWND owner, DLGPROC procedure, LPARAM parameter);
