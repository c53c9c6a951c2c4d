#pragma once

// 多煤种对比 in Win32: the form model's grid of coals (ui/coals.h) in a list view whose
// cells are edited in place (double-click, F2 or Enter; Enter keeps, Esc drops), with
// 粘贴 (Ctrl+V too), 添加煤种, 删除煤种, 用此煤种, 计算, 复制 and 关闭. Every edit and button
// goes to the model; the list only shows the grid. Column 0 holds the rows' labels.

#include <windows.h>

class Form;

// The dialog's controls, for those who look into it.
inline constexpr int coalsListId = 100;
inline constexpr int coalsNoteId = 101;
inline constexpr int coalsPasteId = 102;
inline constexpr int coalsAddId = 103;
inline constexpr int coalsRemoveId = 104;
inline constexpr int coalsUseId = 105;
inline constexpr int coalsCalculateId = 106;
inline constexpr int coalsCopyId = 107;
inline constexpr int coalsEditId = 108; // the field over a cell while it is edited
inline constexpr int coalsCloseId = IDCANCEL;

// Returns once the dialog is closed.
void showCoalsDialog(HWND owner, Form& form);
