#pragma once

// 多煤种对比's grid as a control of its own, drawn with GDI: the model's CoalComparison
// (ui/coals.h), its row labels in a column that stays put while the coals scroll sideways,
// the rows scrolling up and down with their labels. It draws what the model says (cells,
// marks, hover texts, the current cell) and passes the keyboard and the mouse back as the
// model's requests: the current cell moved, a cell edited in place. Every rule is the
// model's.
//
// Keys: the arrows move the current cell; F2, Enter or a character typed edit it in place;
// there Enter and Tab keep the text and move down or right, Esc drops it, and the focus
// going elsewhere keeps it. Ctrl+V asks the parent to paste. A click makes a cell current,
// a double-click edits it.

#include "ui/coals.h"

#include <windows.h>

#include <string>

// Creates the grid as child `id` of `parent`, over `model`, which outlives it. Its font
// (WM_SETFONT) sets the size of everything: the rows, the columns and the margins.
HWND createCoalGrid(HWND parent, int id, CoalComparison& model);

// The grid's messages.
// The model changed (a paste, a coal added or removed, a 计算): the columns measured again,
// the current cell taken from the model and scrolled into view, all drawn again.
inline constexpr UINT gridReload = WM_USER + 1;
// The edit in place ended: its text kept (wParam TRUE) or dropped. The parent sends it
// before it acts on the model, so that nothing typed is lost under a button.
inline constexpr UINT gridEndEdit = WM_USER + 2;
// lParam: SIZE*, the size the cells take whole (labels and every coal), without borders
// or scroll bars.
inline constexpr UINT gridGetContentSize = WM_USER + 3;

// What the grid draws of one cell: its text and its place in the client area (wherever it
// lies, scrolled out of view too). For those who look into the grid (screen readers'
// helpers, tests), as a list view answers LVM_GETSUBITEMRECT.
struct GridCellInfo {
    int row = 0, column = 0; // column -1: the row's label
    std::wstring text;       // out
    RECT rect{};             // out
};
// lParam: GridCellInfo*; returns FALSE for a cell the grid does not have.
inline constexpr UINT gridGetCell = WM_USER + 4;

// Notifications to the parent, as WM_COMMAND with the grid's id and these codes.
inline constexpr WORD gridPasteRequested = 1; // Ctrl+V
inline constexpr WORD gridEdited = 2;         // a cell's text went to the model
