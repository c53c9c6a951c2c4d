/*
 * Turns the window's button clicks and menu choices into work done through FormView. The model
 * reads entries, writes results and opens dialogs only through that view. calculate passes this
 * object to runCalculate as its CalcWindow, whose private overrides at the end of the file forward
 * to the view; it then marks cautions and keeps the result in sheet_. The 计算过程, 酸露点对比, 冷端校核 and
 * 保存计算书 items need sheet_, and a failed calculation leaves it empty. The two comparison dialogs
 * re-read their typed entries on every update and keep the last conditions that read well, and
 * saving a report reads both before building ReportData.
 */
#include "ui/form.h"

#include "calc/checks.h"

// Each formula adds a line of its name label's text, the result, and its unit label's text,
// separated by tabs. lineEnd follows every line, the last included. The results are indexed by the
// formula's enum value.
std::u16string copyAllText(const std::array<std::u16string, 3>& results,
                           std::u16string_view lineEnd) {
    std::u16string text;
    for (Formula f : formulas) {
        text += findControl(resultControl(f).name)->text;
        text += u'\t';
        text += results[static_cast<std::size_t>(f)];
        text += u'\t';
        text += findControl(resultControl(f).unit)->text;
        text += lineEnd;
    }
    return text;
}

Form::Form(FormView& view, std::u16string_view lineEnd)
    : view_(view)
    , lineEnd_(lineEnd)
    , coldInputs_(defaultColdEndInputs(view.numberFormat())) {}

void Form::press(Button button) {
    if (button == Button::Calculate)
        calculate();
    else
        view_.requestExit();
}

void Form::calculate() {
    const NumberFormat format = view_.numberFormat();
    // While it runs, runCalculate writes results through setResultText, which also sets each
    // tooltip to the full value; showCautions then adds to those tooltips.
    Calculation c = runCalculate(*this, format);
    showCautions(c, format);
    // The qualified name reaches the free function rather than the member accessor; `c` is moved,
    // so it is not used after this.
    sheet_ = ::sheetSource(std::move(c), format);
}

void Form::showCautions(const Calculation& c, const NumberFormat& format) {
    // Without a computed calculation the list is empty, so every entry's marking is cleared below.
    const std::vector<Caution> cautions =
        c.computed ? plausibilityChecks(c.inputs, format.decimal) : std::vector<Caution>{};
    for (const Entry& e : entries)
        view_.markEntry(e.input, cautionText(cautions, 1u << indexOf(e.input)));
    std::u16string note;
    if (!cautions.empty()) {
        note = u"注意：";
        // Two cautions A and B give "注意：A；B。" followed by a newline.
        for (std::size_t k = 0; k < cautions.size(); ++k)
            note += (k ? u"；" : u"") + cautions[k].text;
        note += u"。\n";
    }
    // Formula two's own caution stands on its result alone; its value is never changed.
    const std::u16string two = c.computed ? formulaTwoCaution(c.results, format.decimal) : u"";
    for (Formula f : formulas) {
        const std::u16string value = view_.resultText(f);
        const std::u16string own = f == Formula::Two && !two.empty() ? two + u"\n" : u"";
        // A tooltip is rewritten only when the field has text and there is a note or formula two's
        // own caution to put before the value. Otherwise it keeps the value setResultText gave it.
        if (!value.empty() && (!note.empty() || !own.empty()))
            view_.setResultToolTip(f, note + own + value);
    }
}

std::vector<MenuItem> Form::resultsMenu(Formula formula) const {
    bool anyResult = false;
    for (Formula f : formulas)
        anyResult = anyResult || !view_.resultText(f).empty();
    // Copying one result needs text in that row's field, and copying all needs text in any field.
    // The four items that depend on the calculation need sheet_. Opening a report and 多煤种对比 are
    // always enabled, and 计算过程 and 多煤种对比 start a new group.
    return {
        {MenuCommand::CopyResult, copyOneItem, !view_.resultText(formula).empty()},
        {MenuCommand::CopyAll, copyAllItem, anyResult},
        {MenuCommand::Sheet, sheetItem, sheet_.has_value(), true},
        {MenuCommand::Acid, acidItem, sheet_.has_value()},
        {MenuCommand::ColdEnd, coldEndItem, sheet_.has_value()},
        {MenuCommand::Report, reportItem, sheet_.has_value()},
        {MenuCommand::OpenReport, openReportItem, true},
        {MenuCommand::Coals, coalsItem, true, true},
    };
}

void Form::choose(MenuCommand command, Formula formula) {
    switch (command) {
    case MenuCommand::CopyResult:
        view_.setClipboardText(view_.resultText(formula));
        break;
    case MenuCommand::CopyAll: {
        std::array<std::u16string, 3> texts;
        for (Formula f : formulas)
            texts[static_cast<std::size_t>(f)] = view_.resultText(f);
        view_.setClipboardText(copyAllText(texts, lineEnd_));
        break;
    }
    case MenuCommand::Sheet:
        if (sheet_)
            view_.showTable({sheetTable(*sheet_, lineEnd_), -1, {}}, {});
        break;
    case MenuCommand::Acid:
        if (sheet_)
            view_.showTable(acidUpdate(), [this](const std::vector<TableInput>& inputs) {
                acidInputs_ = acidInputsFrom(inputs, acidInputs_);
                return acidUpdate();
            });
        break;
    case MenuCommand::ColdEnd:
        if (sheet_) {
            // This is set on opening, even if the user changes nothing, so the report can tell
            // whether 冷端校核 was left at its defaults.
            coldEndOpened_ = true;
            view_.showTable(coldEndUpdate(), [this](const std::vector<TableInput>& inputs) {
                coldInputs_ = coldEndInputsFrom(inputs, coldInputs_, view_.numberFormat());
                return coldEndUpdate();
            });
        }
        break;
    case MenuCommand::Report:
        if (sheet_)
            saveReport();
        break;
    case MenuCommand::OpenReport:
        openReport();
        break;
    case MenuCommand::Coals:
        // The grid is seeded from the main entries only the first time; later opens keep it as the
        // user left it.
        if (!coals_.started())
            coals_.start(mainEntries());
        view_.showCoals(*this);
        break;
    }
}

EntryTexts Form::mainEntries() const {
    EntryTexts texts;
    for (const Entry& e : entries)
        texts[indexOf(e.input)] = view_.entryText(e.input);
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
        // Paste is the only press that can return a message; every other case falls through to the
        // empty return.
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
        for (const Entry& e : entries)
            view_.setEntryText(e.input, coals_.entries(coals_.current().column)[indexOf(e.input)]);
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

TitleBlock Form::rememberedTitle() const {
    TitleBlock title;
    for (std::size_t k = 0; k < title.fields.size(); ++k)
        title.fields[k] = view_.setting(settings::titleKeys[k]);
    const std::u16string lines = view_.setting(settings::basis);
    for (std::size_t from = 0; from < lines.size();) {
        // When no newline is left, find returns npos and min clamps it to the size, so end + 1
        // passes the size and the loop stops. "a\nb\n" gives {"a","b"}, "a\n\nb" keeps the empty
        // middle line, and empty text gives no lines.
        const std::size_t end = std::min(lines.find(u'\n', from), lines.size());
        title.basis.push_back(lines.substr(from, end - from));
        from = end + 1;
    }
    return title;
}

void Form::remember(const TitleBlock& title) {
    for (std::size_t k = 0; k < title.fields.size(); ++k)
        view_.setSetting(settings::titleKeys[k], title.fields[k]);
    std::u16string lines;
    for (const std::u16string& line : title.basis)
        lines += line + u"\n";
    view_.setSetting(settings::basis, lines);
}

namespace {

// The folder of `path`, as the next dialog starts in it.
std::u16string folderOf(std::u16string_view path) {
    // Both slash kinds count. "C:\\r\\a.html" gives "C:\\r", and a bare name gives empty text,
    // which the dialogs take as the documents folder.
    const std::size_t slash = path.find_last_of(u"/\\");
    return std::u16string(slash == std::u16string_view::npos ? std::u16string_view()
                                                             : path.substr(0, slash));
}

} // namespace

void Form::saveReport() {
    if (!sheet_)
        return; // no Calculate to report: the menu item is greyed
    const std::optional<TitleBlock> title = view_.editTitleBlock(rememberedTitle());
    if (!title)
        return;
    // The title is kept before the path is asked for, so cancelling the save dialog still
    // remembers what was typed.
    remember(*title);
    const ReportTime now = view_.localTime();
    const std::optional<std::u16string> path =
        view_.chooseSavePath(reportFileName(now), view_.setting(settings::folder));
    if (!path)
        return;
    // The folder is remembered before writing, so a failed write still opens there next time.
    view_.setSetting(settings::folder, folderOf(*path));
    readAcidEntries(); // the comparisons at their entries as they last read well
    readColdEndEntries();
    const ReportData data{*sheet_,         acidInputs_,    acidConditions_, coldInputs_,
                          coldConditions_, coldEndOpened_, *title,          now};
    // writeFile returns a reason only when it fails.
    if (const std::optional<std::u16string> reason =
            view_.writeFile(*path, calculationReport(data)))
        view_.showError(reportFailedMessage(*path, *reason));
}

void Form::openReport() {
    const std::optional<std::u16string> path =
        view_.chooseOpenPath(view_.setting(settings::folder));
    if (!path)
        return;
    const FileContents file = view_.readFile(*path);
    if (!file.bytes) {
        view_.showError(reportOpenFailedMessage(*path, file.reason));
        return;
    }
    const ReportReading reading = readReport(*file.bytes, view_.numberFormat());
    if (!reading.report) {
        view_.showError(reportOpenFailedMessage(*path, reading.reason));
        return;
    }
    // Everything back as it was typed, then calculated as 计算 would.
    view_.setSetting(settings::folder, folderOf(*path));
    const ReopenedReport& r = *reading.report;
    for (const Entry& e : entries)
        view_.setEntryText(e.input, r.entries[indexOf(e.input)]);
    acidInputs_ = r.acidInputs;
    coldInputs_ = r.coldInputs;
    coldEndOpened_ = r.coldEndOpened;
    remember(r.title);
    // Recalculating rebuilds sheet_ and the cautions from the restored entries.
    calculate();
}

AcidReading Form::readAcidEntries() {
    AcidReading reading =
        ::readAcidEntries(acidInputs_.texts, acidInputs_.unit, view_.numberFormat());
    // A failed reading leaves the last good conditions in place; the caller still gets its bad
    // entry and message.
    if (reading.conditions)
        acidConditions_ = *reading.conditions;
    return reading;
}

TableUpdate Form::acidUpdate() {
    TableUpdate u;
    if (!sheet_)
        return u;
    AcidReading reading = readAcidEntries();
    // The table uses acidConditions_ after the read, so a bad entry shows the last conditions that
    // read well.
    u.table = acidTable(*sheet_, acidConditions_, acidInputs_, lineEnd_);
    u.badEntry = reading.badEntry;
    u.message = std::move(reading.message);
    return u;
}

ColdEndReading Form::readColdEndEntries() {
    ColdEndReading reading = ::readColdEndEntries(coldInputs_.texts, view_.numberFormat());
    if (reading.conditions) {
        coldConditions_ = *reading.conditions;
        coldConditions_.surface = coldInputs_.surface;
        // design counts from 1 and 0 means none: design 2 selects row 1.
        coldConditions_.designRow = coldInputs_.design > 0
                                        ? std::optional<std::size_t>(coldInputs_.design - 1)
                                        : std::nullopt;
    }
    return reading;
}

TableUpdate Form::coldEndUpdate() {
    TableUpdate u;
    if (!sheet_)
        return u;
    // The cold-end table also takes the acid conditions, so those are refreshed first.
    readAcidEntries(); // 酸露点对比's rows at its entries as they last read well
    ColdEndReading reading = readColdEndEntries();
    u.table = coldEndTable(*sheet_, acidConditions_, coldConditions_, coldInputs_, lineEnd_);
    // The choices come first among the dialog's entries: the figures stand one place on.
    u.badEntry = reading.badEntry < 0 ? -1 : reading.badEntry + 1;
    u.message = std::move(reading.message);
    return u;
}

std::u16string Form::entryText(Input input) const {
    return view_.entryText(input);
}

// The fields are narrow ("103.6460" of 103.64601808217839): hovering shows the whole value.
void Form::setResultText(Formula formula, std::u16string_view text) {
    view_.setResultText(formula, text);
    // The tooltip starts as the full value; showCautions may put a note in front of it after the
    // calculation.
    view_.setResultToolTip(formula, text);
}

void Form::showError(std::u16string_view message) {
    view_.showError(message);
}

void Form::focusEntry(Input input) {
    view_.focusEntry(input);
}
