#pragma once

// A table of the form model (ui/form.h) in a modal dialog: 计算过程 and the other views
// of a Calculate. "复制" puts the model's copy text on the clipboard, "关闭" and Esc close.
// It only shows what the model gives it.

#include "ui/form.h"

class QFont;
class QWidget;

void showTableDialog(QWidget* parent, const Table& table, const QFont& font);
