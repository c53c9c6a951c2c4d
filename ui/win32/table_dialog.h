#pragma once

// A table of the form model (ui/form.h) in a modal dialog over its owner: 计算过程, 酸露点对比
// and 冷端校核. Above the table, the dialog's own entries (if any): each a text field or a
// drop-down list of the model's choices, its unit beside it (a drop-down list where the unit
// is chosen), what it is on hover, and "计算", which asks the model for the table the
// entries make; a choice changed asks at once. Then the table's answer in bold and its note;
// the list view with one row per table row, each cell's hover text and each row's mark as
// the model gives them, and the long column's text of the selected row whole below it (a
// list view cannot wrap a cell); "复制" (the model's copy text) and "关闭" (Esc too). It
// only shows what the model gives it.

#include "ui/form.h"

#include <windows.h>

// The dialog's controls, for those who look into it.
inline constexpr int tableListId = 100;
inline constexpr int tableCopyId = 101;
inline constexpr int tableDetailId = 102;
inline constexpr int tableNoteId = 103;
inline constexpr int tableRecalculateId = 104;
inline constexpr int tableAnswerId = 105;
inline constexpr int tableEntryId = 110;      // + the entry's place: an edit or a drop-down list
inline constexpr int tableEntryLabelId = 200; // + the entry's place
inline constexpr int tableUnitId = 300;       // + the entry's place: a static or a drop-down list
inline constexpr int tableCloseId = IDCANCEL;

// Returns once the dialog is closed.
void showTableDialog(HWND owner, const TableUpdate& first, const Recalculate& again);
