#pragma once

// What the window does, written once for both toolkits. The control table (ui/controls.h)
// says what the window holds; this model says how it behaves: the focus and Tab order,
// which command a button runs, the results' rows, the results' menu and what each of its
// items copies or shows, and the tables the dialogs show. It keeps the one piece of
// state the window has beyond its fields: the last Calculate, for 计算过程.
//
// Each window implements FormView with its toolkit's calls and keeps only drawing,
// events and the clipboard call; it passes each button's click and each menu choice here.
// The model names the window's parts by role (an entry by its input, a result by formula,
// a button by what it does); which control plays which role is ui/controls.h's.
// Standard library only.

#include "calc/acid.h"
#include "calc/calculate.h"
#include "calc/sheet.h"
#include "ui/coals.h"
#include "ui/controls.h"
#include "ui/report.h"
#include "ui/tables.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Decorative pictures are painted by the window under the frames and named by nothing,
// so screen readers never meet them.
constexpr bool isDecoration(const ControlRow& row) {
    return row.kind == ControlKind::Picture && row.accessibleName.empty();
}

// Whether the control takes keyboard focus: entries and buttons. The result fields are
// disabled; labels, frames and pictures never take it.
constexpr bool takesFocus(const ControlRow& row) {
    return row.tabIndex >= 0 && (row.kind == ControlKind::Entry || row.kind == ControlKind::Button);
}

inline constexpr std::size_t focusableCount = [] {
    std::size_t n = 0;
    for (const ControlRow& row : controlTable)
        n += takesFocus(row) ? 1 : 0;
    return n;
}();

// The controls that take focus, in Tab order: a control inside a frame takes the frame's
// place in the order, then its own tab index decides within the frame.
constexpr std::array<std::string_view, focusableCount> tabOrder() {
    struct Place {
        int outer, inner;
        std::string_view name;
    };
    std::array<Place, focusableCount> places{};
    std::size_t n = 0;
    for (const ControlRow& row : controlTable) {
        if (!takesFocus(row))
            continue;
        const int outer =
            row.container.empty() ? row.tabIndex : findControl(row.container)->tabIndex;
        places[n++] = {outer, row.tabIndex, row.name};
    }
    for (std::size_t i = 1; i < n; ++i) // insertion sort: constexpr and stable
        for (std::size_t j = i; j > 0 && (places[j].outer < places[j - 1].outer ||
                                          (places[j].outer == places[j - 1].outer &&
                                           places[j].inner < places[j - 1].inner));
             --j) {
            const Place p = places[j];
            places[j] = places[j - 1];
            places[j - 1] = p;
        }
    std::array<std::string_view, focusableCount> order{};
    for (std::size_t i = 0; i < n; ++i)
        order[i] = places[i].name;
    return order;
}

// Where the focus is when the window opens.
inline constexpr std::string_view initialFocus = tabOrder().front();

// Twips from pixels at `dpi`: where a click lands, in the table's measure.
constexpr int pixelsToTwips(int pixels, int dpi) {
    return pixels * twipsPerInch / dpi;
}

// The result row whose band (the field's height, across the whole frame) holds the point
// `y`, in pixels at `dpi` from the top of the results' frame; none outside every row.
constexpr std::optional<Formula> resultRowAt(int yPixels, int dpi) {
    const int y = pixelsToTwips(yPixels, dpi);
    for (Formula f : formulas) {
        const ControlRow& field = *findControl(resultControl(f).field);
        if (y >= field.top && y < field.top + field.height)
            return f;
    }
    return std::nullopt;
}

inline constexpr std::u16string_view copyButtonText = u"复制";
inline constexpr std::u16string_view closeButtonText = u"关闭";

// The results' right-click menu.
enum class MenuCommand { CopyResult, CopyAll, Sheet, Acid, ColdEnd, Report, OpenReport, Coals };

struct MenuItem {
    MenuCommand command;
    std::u16string_view text;
    bool enabled;
    bool separatorBefore = false;
};

inline constexpr std::u16string_view copyOneItem = u"复制此结果";
inline constexpr std::u16string_view copyAllItem = u"复制全部结果";
inline constexpr std::u16string_view sheetItem = u"计算过程…";
inline constexpr std::u16string_view acidItem = u"酸露点对比…";
inline constexpr std::u16string_view coldEndItem = u"冷端校核…";
inline constexpr std::u16string_view reportItem = u"保存计算书…";
inline constexpr std::u16string_view openReportItem = u"打开计算书…";
inline constexpr std::u16string_view coalsItem = u"多煤种对比…";

// "复制全部结果": one line per formula, its name, the result as the field holds it and the
// unit, tab-separated, so that it pastes into a spreadsheet as cells.
std::u16string copyAllText(const std::array<std::u16string, 3>& results,
                           std::u16string_view lineEnd);

// 多煤种对比's buttons, in the order the dialog shows them: the first four above the grid,
// the rest below it.
enum class CoalsButton { Paste, Add, Remove, Use, Calculate, Copy, Close };

struct CoalsButtonItem {
    CoalsButton button;
    std::u16string_view text;
    std::string_view name; // the control's object name, for tests and screen readers
    bool enabled;
};

// A file read: its bytes, or the system's reason it could not be read.
struct FileContents {
    std::optional<std::string> bytes;
    std::u16string reason;
};

// What the program keeps between runs, by key: the title block, the 计算依据 lines, the
// folder a report was last saved in or opened from.
namespace settings {
inline constexpr std::array<std::string_view, 8> titleKeys{
    "report/project",      "report/number",    "report/coal",       "report/condition",
    "report/calculatedBy", "report/checkedBy", "report/reviewedBy", "report/approvedBy"};
inline constexpr std::string_view basis = "report/basis"; // lines, each ended by "\n"
inline constexpr std::string_view folder = "report/folder";
} // namespace settings

class Form;

// What the model needs of a window: its entries and results by role (the window binds each
// to its control through ui/controls.h).
class FormView {
public:
    // The entries by the input each fills; the results by formula.
    virtual std::u16string entryText(Input input) const = 0;
    virtual void setEntryText(Input input, std::u16string_view text) = 0;
    virtual std::u16string resultText(Formula formula) const = 0;
    // A result's text, shown from its start ("87.2848…"), and its hover text.
    virtual void setResultText(Formula formula, std::u16string_view text) = 0;
    virtual void setResultToolTip(Formula formula, std::u16string_view text) = 0;
    // Modal: returns once the user has closed the message.
    virtual void showError(std::u16string_view message) = 0;
    virtual void focusEntry(Input input) = 0;
    // The user's number format, from the toolkit's locale.
    virtual NumberFormat numberFormat() const = 0;
    virtual void setClipboardText(std::u16string_view text) = 0;
    virtual std::u16string clipboardText() const = 0;
    // An entry's background tinted (cautionColour) and its hover text set to `caution`, one
    // line per failed check; an empty `caution` gives the entry back its own look.
    virtual void markEntry(Input input, std::u16string_view caution) = 0;
    // Modal: returns once the dialog is closed. A dialog with entries shows `first`'s
    // message, if any, once it is open, and asks `again` for the table when "计算" is
    // pressed; a dialog without entries has no `again`.
    virtual void showTable(const TableUpdate& first, const Recalculate& again) = 0;
    // "退出" and the close box: program start decides what ending means.
    virtual void requestExit() = 0;
    // The local time, to the minute.
    virtual ReportTime localTime() const = 0;
    // The report's title block, modal, filled with `title`: the block as confirmed, or none
    // when the user cancels.
    virtual std::optional<TitleBlock> editTitleBlock(const TitleBlock& title) = 0;
    // The platform's save dialog, in `folder` (empty: the user's documents folder),
    // offering `suggestedName`: the path chosen, or none when the user cancels.
    virtual std::optional<std::u16string> chooseSavePath(std::u16string_view suggestedName,
                                                         std::u16string_view folder) = 0;
    // The platform's open dialog for a report (*.html), in `folder` (empty: the documents
    // folder): the path chosen, or none.
    virtual std::optional<std::u16string> chooseOpenPath(std::u16string_view folder) = 0;
    // A file's bytes, or the system's reason.
    virtual FileContents readFile(std::u16string_view path) = 0;
    // The platform's settings store, kept between runs (QSettings; the registry under
    // HKEY_CURRENT_USER\Software on Windows): the text kept under `key`, empty when none.
    virtual std::u16string setting(std::string_view key) const = 0;
    virtual void setSetting(std::string_view key, std::u16string_view value) = 0;
    // Writes `bytes` to `path` through a temporary file beside it, renamed over it once
    // complete: a failure leaves no half file and an earlier file whole. The system's
    // reason when it fails.
    virtual std::optional<std::u16string> writeFile(std::u16string_view path,
                                                    std::string_view bytes) = 0;
    // 多煤种对比, modal: draws form.coals() and passes the user's edits and buttons to
    // `form`.
    virtual void showCoals(Form& form) = 0;

protected:
    ~FormView() = default;
};

class Form : private CalcWindow {
public:
    // `lineEnd` ends each line of copied text: "\n", or "\r\n" as Windows programs expect.
    Form(FormView& view, std::u16string_view lineEnd);
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    // A button's Click: "计算" calculates, "退出" asks to end the program.
    void press(Button button);
    void calculate();

    // The items of the results' menu opened on the row of `formula`, enabled or not.
    std::vector<MenuItem> resultsMenu(Formula formula) const;
    void choose(MenuCommand command, Formula formula);

    // What the last Calculate computed with, while it computed anything.
    const std::optional<SheetSource>& sheetSource() const { return sheet_; }

    // 酸露点对比 and 冷端校核 as their entries' texts make them.
    TableUpdate acidUpdate();
    TableUpdate coldEndUpdate();
    // 保存计算书: asks for the title block and a path, writes the report there, says what
    // went wrong. 打开计算书: asks for a report, puts its entries back and calculates them,
    // or says why it cannot.
    void saveReport();
    void openReport();

    // 多煤种对比: the grid, kept while the program runs; its buttons, enabled or not, and
    // what each does. A press returns the message to show over the dialog, if any.
    CoalComparison& coals() { return coals_; }
    std::vector<CoalsButtonItem> coalsButtons() const;
    std::u16string press(CoalsButton button);

private:
    // What the Calculate command reads and writes, passed on to the view.
    std::u16string entryText(Input input) const override;
    void setResultText(Formula formula, std::u16string_view text) override;
    void showError(std::u16string_view message) override;
    void focusEntry(Input input) override;

    FormView& view_;
    std::u16string lineEnd_;
    std::optional<SheetSource> sheet_;
    // 酸露点对比's and 冷端校核's entries as the user last typed them, and the last that read
    // well: kept while the program runs.
    AcidInputs acidInputs_ = defaultAcidInputs();
    AcidConditions acidConditions_;
    ColdEndInputs coldInputs_;
    ColdEndConditions coldConditions_;
    bool coldEndOpened_ = false; // the report says when 冷端校核 was left at its defaults
    CoalComparison coals_;

    EntryTexts mainEntries() const;
    // The title block as last typed, kept between runs.
    TitleBlock rememberedTitle() const;
    void remember(const TitleBlock& title);
    // The checks of what the last Calculate read: each entry marked, the results' hover.
    void showCautions(const Calculation& c, const NumberFormat& format);
    // 酸露点对比's and 冷端校核's entries as typed, read; the conditions kept where they read
    // well.
    AcidReading readAcidEntries();
    ColdEndReading readColdEndEntries();
};
