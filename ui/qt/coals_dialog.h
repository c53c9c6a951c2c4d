#pragma once

// 多煤种对比 in Qt: the form model's grid of coals (ui/coals.h) in an editable table, with
// 粘贴 (Ctrl+V too), 添加煤种, 删除煤种, 用此煤种, 计算, 复制 and 关闭. Every edit and button
// goes to the model; the table only shows the grid.

class Form;
class QFont;
class QWidget;

void showCoalsDialog(QWidget* parent, Form& form, const QFont& font);
