#pragma once

// The report's title block in Qt: 工程名称 … 批准 as labelled entries and the 计算依据 lines,
// filled as last typed; 确定 gives them back, 取消 or Esc gives nothing.

#include "ui/report.h"

#include <optional>

class QFont;
class QWidget;

std::optional<TitleBlock> editTitleBlock(QWidget* parent, const TitleBlock& title,
                                         const QFont& font);
