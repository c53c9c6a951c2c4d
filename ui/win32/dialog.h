#pragma once

// What the program's modal dialogs share: an empty template filled at run time, sizes
// at the monitor's DPI, and a place over the owner within the monitor's work area.

#include <windows.h>

inline constexpr DWORD dialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;

// Pixels at 96 DPI, at `dpi`.
int scaled(int pixelsAt96, int dpi);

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

// Runs a modal dialog over `owner` from an empty template: `procedure` makes its controls
// on WM_INITDIALOG, where `parameter` reaches it. Returns once the dialog is closed.
void runDialog(HWND owner, DLGPROC procedure, LPARAM parameter);
