#pragma once

// A table of the form model (ui/form.h) in a modal dialog: 计算过程 and 酸露点对比. Above
// the table, the dialog's own entries (if any) with "计算", which asks the model for the
// table those texts make, and the table's note. "复制" puts the model's copy text on the
// clipboard, "关闭" and Esc close. It only shows what the model gives it.

#include "ui/form.h"

class QFont;
class QWidget;

void showTableDialog(QWidget* parent, const TableUpdate& first, const Recalculate& again,
                     const QFont& font);
