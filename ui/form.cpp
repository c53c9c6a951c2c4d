#include "ui/form.h"

#include "calc/checks.h"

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
                          row.failed                          ? CellMark::Fault
                          : row.kind == SheetRowKind::Caution ? CellMark::Caution
                                                              : CellMark::None,
                          {}});
    t.copyText = tableText(t.columns, t.rows, lineEnd);
    return t;
}

std::vector<std::pair<std::u16string, std::u16string>>
acidConditionTexts(const AcidConditions& conditions, char16_t decimal) {
    const double figures[] = {conditions.furnaceRate, conditions.scrRate,
                              conditions.measuredSO3.value_or(0), conditions.pressure};
    std::vector<std::pair<std::u16string, std::u16string>> texts;
    for (std::size_t k = 0; k < acidEntries.size(); ++k) {
        std::u16string label(acidEntries[k].name);
        const std::u16string_view unit =
            k == 2 ? so3UnitNames[static_cast<std::size_t>(conditions.measuredUnit)]
                   : acidEntries[k].unit;
        if (!unit.empty())
            label += u"（" + std::u16string(unit) + u"）";
        const bool none = k == 2 && !conditions.measuredSO3; // estimated from the rates
        texts.emplace_back(std::move(label), none ? u"" : formatNumber(figures[k], decimal));
    }
    return texts;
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
                           r.basis, r.source},
                          CellMark::None,
                          {}});
    // The conditions above the table, so that the copy says what it was computed at.
    t.copyText = std::u16string(t.title) + std::u16string(lineEnd);
    for (const auto& [label, text] : acidConditionTexts(conditions, source.format.decimal))
        t.copyText += label + u"\t" + text + std::u16string(lineEnd);
    t.copyText += lineEnd;
    t.copyText += tableText(t.columns, t.rows, lineEnd);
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
    Calculation c = runCalculate(*this, format);
    showCautions(c, format);
    sheet_ = ::sheetSource(std::move(c), format);
}

void Form::showCautions(const Calculation& c, const NumberFormat& format) {
    const std::vector<Caution> cautions =
        c.computed ? plausibilityChecks(c.inputs, format.decimal) : std::vector<Caution>{};
    for (std::size_t k = 0; k < entries.size(); ++k)
        view_.markEntry(entries[k].control, cautionText(cautions, 1u << k));
    if (cautions.empty())
        return;
    std::u16string note = u"注意：";
    for (std::size_t k = 0; k < cautions.size(); ++k)
        note += (k ? u"；" : u"") + cautions[k].text;
    note += u"。";
    for (const ResultRow& r : resultRows)
        if (const std::u16string value = view_.text(r.field); !value.empty())
            view_.setToolTip(r.field, note + u"\n" + value);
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

std::vector<CoalsButtonItem> Form::coalsButtons() const {
    return {
        {CoalsButton::Paste, u"粘贴", "Paste", true},
        {CoalsButton::Add, u"添加煤种", "Add", coals_.canAdd()},
        {CoalsButton::Remove, u"删除煤种", "Remove", coals_.canRemove()},
        {CoalsButton::Use, u"用此煤种", "Use", coals_.started()},
        {CoalsButton::Calculate, u"计算", "Calculate", true},
        {CoalsButton::Copy, copyButtonText, "Copy", true},
        {CoalsButton::Close, closeButtonText, "Close", true},
    };
}

std::u16string Form::press(CoalsButton button) {
    switch (button) {
    case CoalsButton::Paste:
        return coals_.paste(view_.clipboardText(), mainEntries(), view_.numberFormat());
    case CoalsButton::Add:
        coals_.addCoal();
        break;
    case CoalsButton::Remove:
        coals_.removeCoal();
        break;
    case CoalsButton::Use:
        // The coal into the window's entries, and calculated there at once: no result of
        // the entries before stays beside them.
        for (std::size_t k = 0; k < entries.size(); ++k)
            view_.setText(entries[k].control, coals_.entries(coals_.current().column)[k]);
        calculate();
        break;
    case CoalsButton::Calculate:
        readAcidEntries(); // 酸露点对比's rows at its entries as they last read well
        coals_.calculate(view_.numberFormat(), acidConditions_);
        break;
    case CoalsButton::Copy:
        readAcidEntries();
        view_.setClipboardText(
            coals_.copyText(acidConditionTexts(coals_.computedAt().value_or(acidConditions_),
                                               view_.numberFormat().decimal),
                            lineEnd_));
        break;
    case CoalsButton::Close:
        break;
    }
    return {};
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
    AcidReading reading = ::readAcidEntries(acidTexts_, acidUnit_, view_.numberFormat());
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
