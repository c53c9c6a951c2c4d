#pragma once

// 多煤种对比 in Win32: the form model's grid of coals (ui/coals.h) in a grid control of our
// own (ui/win32/grid.h), the model's buttons above and below it, and its note under it,
// wrapped. Every button goes to the model, whose message (if any) shows over the dialog;
// after each the grid, the note and which buttons may be pressed follow the model.

#include "ui/form.h"

#include <windows.h>

// The dialog's controls, for those who look into it.
inline constexpr int coalsGridId = 100;
inline constexpr int coalsNoteId = 101;
// A button's id: its place among the model's buttons after this; 关闭 is IDCANCEL, so that
// Esc closes too.
inline constexpr int coalsFirstButtonId = 110;
constexpr int coalsButtonId(CoalsButton button) {
    return button == CoalsButton::Close ? IDCANCEL : coalsFirstButtonId + static_cast<int>(button);
}

// Returns once the dialog is closed.
void showCoalsDialog(HWND owner, Form& form);
