#pragma once

// What both windows do with the three results beyond showing them: which row of Frame3
// a point is in, and what the results' right-click menu offers and copies. Standard
// library only; each window draws the menu and fills the clipboard its own way.

#include "ui/controls.h"

#include <array>
#include <string>
#include <string_view>

// One row of Frame3: the result field with its name, unit and formula picture, which
// share the field's top.
struct ResultRow {
    const ControlRow* field;
    const ControlRow* name;
    const ControlRow* unit;
    const ControlRow* picture;
};

constexpr std::array<ResultRow, 3> resultRows() {
    std::array<ResultRow, 3> rows{};
    int k = 0;
    for (const ControlRow& c : controlTable)
        if (c.kind == ControlKind::Result)
            rows[k++].field = &c;
    for (ResultRow& r : rows) {
        for (const ControlRow& c : controlTable) {
            if (c.container != r.field->container || c.top != r.field->top || &c == r.field)
                continue;
            if (c.kind == ControlKind::Picture)
                r.picture = &c;
            else if (c.buddy == r.field->name)
                r.name = &c;
            else if (c.kind == ControlKind::Label)
                r.unit = &c;
        }
    }
    return rows;
}

// The row whose band (the field's height, across the whole frame) holds the point `y`,
// in twips from the top of Frame3; -1 outside every row.
constexpr int resultRowAt(int yTwips) {
    const std::array<ResultRow, 3> rows = resultRows();
    for (int k = 0; k < 3; ++k)
        if (yTwips >= rows[k].field->top && yTwips < rows[k].field->top + rows[k].field->height)
            return k;
    return -1;
}

// The results' right-click menu.
inline constexpr std::u16string_view copyOneItem = u"复制此结果";
inline constexpr std::u16string_view copyAllItem = u"复制全部结果";
inline constexpr std::u16string_view sheetItem = u"计算过程…";

// "复制全部结果": one line per formula, its name, the result as the field holds it and the
// unit, tab-separated, so that it pastes into a spreadsheet as cells.
inline std::u16string copyAllText(const std::array<std::u16string, 3>& results,
                                  std::u16string_view lineEnd) {
    const std::array<ResultRow, 3> rows = resultRows();
    std::u16string text;
    for (int k = 0; k < 3; ++k) {
        text += rows[k].name->text;
        text += u'\t';
        text += results[k];
        text += u'\t';
        text += rows[k].unit->text;
        text += lineEnd;
    }
    return text;
}
