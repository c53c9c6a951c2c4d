#include "ui/form.h"

std::u16string tableText(const std::vector<std::u16string>& columns,
                         const std::vector<TableRow>& rows, std::u16string_view lineEnd) {
    std::u16string text;
    const auto line = [&](const std::vector<std::u16string>& cells) {
        for (std::size_t c = 0; c < cells.size(); ++c) {
            if (c > 0)
                text += u'\t';
            text += cells[c];
        }
        text += lineEnd;
    };
    line(columns);
    for (const TableRow& row : rows)
        line(row.cells);
    return text;
}

Table sheetTable(const SheetSource& source, std::u16string_view lineEnd) {
    Table t;
    t.name = "Sheet";
    t.title = u"计算过程";
    t.columns = {u"名称", u"符号", u"数值", u"单位", u"算式"};
    t.wrapColumn = 4;
    for (SheetRow& row : calculationSheet(source))
        t.rows.push_back({{std::move(row.name), std::move(row.symbol), std::move(row.value),
                           std::move(row.unit), std::move(row.expression)},
                          row.failed});
    t.copyText = tableText(t.columns, t.rows, lineEnd);
    return t;
}

std::u16string copyAllText(const std::array<std::u16string, 3>& results,
                           std::u16string_view lineEnd) {
    std::u16string text;
    for (std::size_t k = 0; k < resultRows.size(); ++k) {
        text += findControl(resultRows[k].name)->text;
        text += u'\t';
        text += results[k];
        text += u'\t';
        text += findControl(resultRows[k].unit)->text;
        text += lineEnd;
    }
    return text;
}

Form::Form(FormView& view, std::u16string_view lineEnd)
    : view_(view)
    , lineEnd_(lineEnd) {}

void Form::press(std::string_view button) {
    if (button == "Command1")
        calculate();
    else if (button == "Command3")
        view_.requestExit();
}

void Form::calculate() {
    const NumberFormat format = view_.numberFormat();
    sheet_ = ::sheetSource(runCalculate(*this, format), format);
}

std::vector<MenuItem> Form::resultsMenu(int row) const {
    bool anyResult = false;
    for (const ResultRow& r : resultRows)
        anyResult = anyResult || !view_.text(r.field).empty();
    return {
        {MenuCommand::CopyResult, copyOneItem, !view_.text(resultRows[row].field).empty()},
        {MenuCommand::CopyAll, copyAllItem, anyResult},
        {MenuCommand::Sheet, sheetItem, sheet_.has_value(), true},
    };
}

void Form::choose(MenuCommand command, int row) {
    switch (command) {
    case MenuCommand::CopyResult:
        view_.setClipboardText(view_.text(resultRows[row].field));
        break;
    case MenuCommand::CopyAll: {
        std::array<std::u16string, 3> texts;
        for (std::size_t k = 0; k < resultRows.size(); ++k)
            texts[k] = view_.text(resultRows[k].field);
        view_.setClipboardText(copyAllText(texts, lineEnd_));
        break;
    }
    case MenuCommand::Sheet:
        if (sheet_)
            view_.showTable(sheetTable(*sheet_, lineEnd_));
        break;
    }
}

std::u16string Form::entryText(std::string_view control) const {
    return view_.text(control);
}

// The fields are narrow ("103.6460" of 103.64601808217839): hovering shows the whole value.
void Form::setResultText(std::string_view control, std::u16string_view text) {
    view_.setText(control, text);
    view_.setToolTip(control, text);
}

void Form::showError(std::u16string_view message) {
    view_.showError(message);
}

void Form::focusEntry(std::string_view control) {
    view_.focus(control);
}
