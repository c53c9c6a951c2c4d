#pragma once

// A table of the form model (ui/form.h) in a modal dialog over its owner: a list view
// with one row per table row, the long column's text of the selected row shown whole
// below it (a list view cannot wrap a cell), "复制" (the model's copy text) and "关闭"
// (Esc too). It only shows what the model gives it.

#include "ui/form.h"

#include <windows.h>

// The dialog's controls, for those who look into it.
inline constexpr int tableListId = 100;
inline constexpr int tableCopyId = 101;
inline constexpr int tableDetailId = 102;
inline constexpr int tableCloseId = IDCANCEL;

// Returns once the dialog is closed.
void showTableDialog(HWND owner, const Table& table);
