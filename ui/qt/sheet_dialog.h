#pragma once

// 计算过程: the calculation sheet of one Calculate (calc/sheet.h) in a modal table, with
// "复制" (the whole table as spreadsheet cells) and "关闭". It only shows the rows.

#include "calc/sheet.h"

#include <vector>

class QFont;
class QWidget;

void showSheetDialog(QWidget* parent, const std::vector<SheetRow>& rows, const QFont& font);
