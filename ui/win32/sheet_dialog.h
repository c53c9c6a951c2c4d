#pragma once

// 计算过程: the calculation sheet of one Calculate (calc/sheet.h) in a modal dialog over
// its owner: a list view with one row per quantity, "复制" (the whole table as spreadsheet
// cells) and "关闭" (Esc too). It only shows the rows.

#include "calc/sheet.h"

#include <windows.h>

#include <vector>

// The dialog's controls, for those who look into it.
inline constexpr int sheetListId = 100;
inline constexpr int sheetCopyId = 101;
inline constexpr int sheetCloseId = IDCANCEL;

// Returns once the dialog is closed.
void showSheetDialog(HWND owner, const std::vector<SheetRow>& rows);
