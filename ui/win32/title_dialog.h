#pragma once

// The report's title block in a modal dialog over its owner: a labelled field for each of
// titleFields (ui/report.h) and "计算依据", one line a basis, in a field of several lines;
// 确定 (Enter, outside that field, where Enter starts a new line) and 取消 (Esc).

#include "ui/report.h"

#include <windows.h>

#include <optional>

// The dialog's controls, for those who look into it.
inline constexpr int titleFieldId = 100; // + the field's place in titleFields
inline constexpr int titleLabelId = 200; // + the field's place in titleFields
inline constexpr int titleBasisId = 120;
inline constexpr int titleBasisLabelId = 220;

// The block as confirmed, filled from `title` to begin with: each field as typed, the basis
// a line each, empty lines left out. None when the user cancels.
std::optional<TitleBlock> showTitleDialog(HWND owner, const TitleBlock& title);
