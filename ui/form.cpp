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

Table acidTable(const SheetSource& source, const AcidConditions& conditions,
                const std::array<std::u16string, 4>& texts, std::u16string_view lineEnd) {
    const AcidComparison c = compareAcidDewPoints(source, conditions);
    Table t;
    t.name = "Acid";
    t.title = u"酸露点对比";
    t.columns = {u"方法", u"露点（℃）", u"依据", u"来源"};
    t.wrapColumn = 2;
    for (const AcidRow& r : c.rows)
        t.rows.push_back({{r.method,
                           r.celsius ? formatNumber(*r.celsius, source.format.decimal)
                                     : std::u16string(notFormed),
                           r.basis, r.source}});
    t.copyText = tableText(t.columns, t.rows, lineEnd);
    for (std::size_t k = 0; k < acidEntries.size(); ++k)
        t.entries.push_back(
            {std::u16string(acidEntries[k].name), std::u16string(acidEntries[k].unit), texts[k]});
    t.note = acidGasText(c, conditions, source.format);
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
    , lineEnd_(lineEnd) {
    for (std::size_t k = 0; k < acidEntries.size(); ++k)
        acidTexts_[k] = acidEntries[k].defaultText;
}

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
        {MenuCommand::Acid, acidItem, sheet_.has_value()},
        {MenuCommand::Report, reportItem, sheet_.has_value()},
        {MenuCommand::Coals, coalsItem, true, true},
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
            view_.showTable({sheetTable(*sheet_, lineEnd_), -1, {}}, {});
        break;
    case MenuCommand::Acid:
        if (sheet_)
            view_.showTable(acidUpdate(), [this](const std::vector<std::u16string>& texts) {
                for (std::size_t k = 0; k < acidTexts_.size() && k < texts.size(); ++k)
                    acidTexts_[k] = texts[k];
                return acidUpdate();
            });
        break;
    case MenuCommand::Report:
        if (sheet_)
            saveReport();
        break;
    case MenuCommand::Coals:
        if (!coals_.started())
            coals_.start(mainEntries());
        view_.showCoals(*this);
        break;
    }
}

EntryTexts Form::mainEntries() const {
    EntryTexts texts;
    for (std::size_t k = 0; k < entries.size(); ++k)
        texts[k] = view_.text(entries[k].control);
    return texts;
}

void Form::calculateCoals() {
    readAcidEntries(); // 酸露点对比's rows at its entries as they last read well
    coals_.calculate(view_.numberFormat(), acidConditions_);
}

void Form::pasteCoals(std::u16string_view text) {
    coals_.paste(text, mainEntries());
}

void Form::useCoal(int column) {
    for (std::size_t k = 0; k < entries.size(); ++k)
        view_.setText(entries[k].control, coals_.entries(column)[k]);
}

void Form::saveReport() {
    const ReportTime now = view_.localTime();
    const std::optional<std::u16string> path = view_.chooseSavePath(reportFileName(now));
    if (!path)
        return;
    readAcidEntries(); // the comparison at the entries as they last read well
    const std::string html = calculationReport(*sheet_, acidConditions_, acidTexts_, now);
    if (const std::optional<std::u16string> reason = view_.writeFile(*path, html))
        view_.showError(reportFailedMessage(*path, *reason));
}

AcidReading Form::readAcidEntries() {
    AcidReading reading = ::readAcidEntries(acidTexts_, view_.numberFormat());
    if (reading.conditions)
        acidConditions_ = *reading.conditions;
    return reading;
}

TableUpdate Form::acidUpdate() {
    TableUpdate u;
    if (!sheet_)
        return u;
    AcidReading reading = readAcidEntries();
    u.table = acidTable(*sheet_, acidConditions_, acidTexts_, lineEnd_);
    u.badEntry = reading.badEntry;
    u.message = std::move(reading.message);
    return u;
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
