#include "ui/coals.h"

#include "calc/checks.h"
#include "calc/entries.h"
#include "calc/quantities.h"

#include <algorithm>

namespace {

// The coefficients' places among the entries: α, Ks, Ka.
constexpr std::size_t firstCoefficient = 8;

std::u16string kindAndWhat(const CalcFailure& f) {
    std::u16string t(failureKindName(f.kind));
    t += u"：";
    if (f.kind == FailureKind::Conversion)
        t += caption(entryOf(*f.entry));
    else if (f.step)
        t += std::u16string(quantity(*f.step).name) + u" " +
             std::u16string(quantity(*f.step).symbol);
    else
        t += u"输入值不是有限数";
    return t;
}

// One coal's texts as the Calculate command reads them; what it writes and says is kept.
class ColumnWindow final : public CalcWindow {
public:
    explicit ColumnWindow(const EntryTexts& texts)
        : texts_(texts) {}
    std::u16string entryText(Input input) const override { return texts_[indexOf(input)]; }
    void setResultText(Formula, std::u16string_view) override {}
    void showError(std::u16string_view) override {}
    void focusEntry(Input) override {}

private:
    const EntryTexts& texts_;
};

struct RowLabel {
    std::u16string_view text;
    Figure figure;
};

constexpr std::array<RowLabel, CoalComparison::resultRows + CoalComparison::checkRows> computedRows{
    {
        {u"水蒸气容积份额 x，%", Figure::Percent},
        {u"水蒸气露点 ts，℃", Figure::Temperature},
        {u"公式一，℃", Figure::Temperature},
        {u"公式二，℃", Figure::Temperature},
        {u"公式三，℃", Figure::Temperature},
        {u"Verhoff–Banchero，℃", Figure::Temperature},
        {u"ZareNezhad，℃", Figure::Temperature},
        {u"Okkes，℃", Figure::Temperature},
        {u"收到基成分之和，%", Figure::Percent},
        {u"门捷列夫估算值 QM，kJ/kg", Figure::Quantity},
        {u"Qnet,ar − QM，kJ/kg", Figure::Quantity},
        {u"Qnet,ar − QM，%", Figure::Percent},
    }};

constexpr std::u16string_view coefficientsRow = u"α、Ks、Ka 取自";

// At most 20 items, then how many more: a note a person reads, not a dump of the block.
std::u16string joinedNote(const std::vector<std::u16string>& items, std::u16string_view head,
                          std::u16string_view between) {
    constexpr std::size_t shown = 20;
    std::u16string note(head);
    for (std::size_t k = 0; k < items.size() && k < shown; ++k)
        note += (k ? std::u16string(between) : u"") + items[k];
    if (items.size() > shown)
        note += u"，另有 " + decimalText(items.size() - shown) + u" 行";
    return note + u"。";
}

} // namespace

std::u16string entryRowLabel(std::size_t k) {
    const Entry& e = ::entries[k];
    return e.unit.empty() ? caption(e) : caption(e) + u"，" + std::u16string(e.unit);
}

void CoalComparison::start(const EntryTexts& main) {
    Column c;
    c.name = u"设计煤种";
    c.texts = main;
    c.coefficientsGiven = {true, true, true};
    coals_.push_back(std::move(c));
    current_ = {firstEntryRow, 0};
}

std::u16string CoalComparison::rowLabel(int row) const {
    if (row == nameRow)
        return u"煤种";
    if (row < firstResultRow)
        return entryRowLabel(static_cast<std::size_t>(row - firstEntryRow));
    return std::u16string(computedRows[row - firstResultRow].text);
}

std::u16string CoalComparison::cell(int row, int column) const {
    const Column& c = coals_[column];
    if (row == nameRow)
        return c.name;
    if (row < firstResultRow)
        return c.texts[row - firstEntryRow];
    const std::size_t k = row - firstResultRow;
    return k < c.results.size() ? c.results[k].shown : std::u16string();
}

std::u16string CoalComparison::toolTip(int row, int column) const {
    const Column& c = coals_[column];
    std::u16string tip;
    const auto line = [&tip](std::u16string_view text) {
        if (!text.empty())
            tip += (tip.empty() ? u"" : u"\n") + std::u16string(text);
    };
    if (row == nameRow)
        return tip;
    if (row < firstResultRow) {
        const std::size_t k = row - firstEntryRow;
        if (!c.sources[k].empty())
            line(u"粘贴的是“" + c.sources[k] + u"”，已换算为 " + c.texts[k]);
        if (k >= firstCoefficient && !c.coefficientsGiven[k - firstCoefficient])
            line(u"粘贴的表格没有这一项：取自主窗口");
        line(c.cautions[k]);
        if (row == c.faultRow)
            line(c.faultWhy);
        return tip;
    }
    const std::size_t k = row - firstResultRow;
    if (row == c.faultRow)
        line(c.faultWhy);
    if (k < c.results.size()) {
        line(c.results[k].why);
        if (c.results[k].whole != c.results[k].shown)
            line(c.results[k].whole);
    }
    return tip;
}

CellMark CoalComparison::mark(int row, int column) const {
    const Column& c = coals_[column];
    if (row == c.faultRow)
        return CellMark::Fault;
    if (row > nameRow && row < firstResultRow)
        return c.cautions[row - firstEntryRow].empty() ? CellMark::None : CellMark::Caution;
    const std::size_t k = row - firstResultRow;
    return row >= firstResultRow && k < c.results.size() ? c.results[k].mark : CellMark::None;
}

void CoalComparison::setCurrent(CellPlace place) {
    current_.row = std::clamp(place.row, 0, rows() - 1);
    current_.column = std::clamp(place.column, 0, std::max(columns() - 1, 0));
}

void CoalComparison::edit(int row, int column, std::u16string text) {
    if (column < 0 || column >= columns() || row < 0 || !editable(row))
        return;
    Column& c = coals_[column];
    if (row == nameRow) {
        c.name = std::move(text);
        return;
    }
    const std::size_t k = row - firstEntryRow;
    if (c.texts[k] == text)
        return;
    c.texts[k] = std::move(text);
    c.sources[k].clear();
    if (k >= firstCoefficient)
        c.coefficientsGiven[k - firstCoefficient] = true;
    c.results.clear();
    c.cautions = {};
    c.faultRow = -1;
    c.faultWhy.clear();
}

std::u16string CoalComparison::nextName() const {
    for (std::size_t n = 1;; ++n) {
        std::u16string name = u"校核煤种" + decimalText(n);
        if (std::none_of(coals_.begin(), coals_.end(),
                         [&](const Column& c) { return c.name == name; }))
            return name;
    }
}

void CoalComparison::addCoal() {
    if (!canAdd())
        return;
    Column c;
    c.name = nextName();
    if (!coals_.empty()) {
        c.texts = coals_.back().texts;
        c.coefficientsGiven = coals_.back().coefficientsGiven;
    }
    coals_.push_back(std::move(c));
    current_ = {nameRow, columns() - 1};
}

void CoalComparison::removeCoal() {
    if (!canRemove())
        return;
    coals_.erase(coals_.begin() + current_.column);
    setCurrent(current_);
}

void CoalComparison::addColumns(std::vector<PastedCoal> pasted, const EntryTexts& main,
                                std::size_t& leftOut, std::u16string& firstLeftOut,
                                std::u16string& lastLeftOut) {
    for (std::size_t k = 0; k < pasted.size(); ++k) {
        PastedCoal& p = pasted[k];
        if (!canAdd()) {
            const std::u16string name = u"第 " + decimalText(k + 1) + u" 个" +
                                        (p.name.empty() ? u"" : u"“" + p.name + u"”");
            if (leftOut++ == 0)
                firstLeftOut = name;
            lastLeftOut = name;
            continue;
        }
        Column c;
        c.name = p.name.empty() ? nextName() : std::move(p.name);
        c.texts = std::move(p.texts);
        c.sources = std::move(p.sources);
        // The boiler's coefficients, where the table has none, are the window's.
        for (std::size_t e = firstCoefficient; e < c.texts.size(); ++e) {
            c.coefficientsGiven[e - firstCoefficient] = p.given[e];
            if (!p.given[e])
                c.texts[e] = main[e];
        }
        coals_.push_back(std::move(c));
    }
}

void CoalComparison::fill(const Cells& cells, const NumberFormat& format) {
    const CellPlace from = current_;
    bool cut = false;
    for (std::size_t r = 0; r < cells.size(); ++r) {
        const int row = from.row + static_cast<int>(r);
        for (std::size_t k = 0; k < cells[r].size(); ++k) {
            const int column = from.column + static_cast<int>(k);
            if (!editable(row)) {
                cut = true;
                continue;
            }
            while (column >= columns() && canAdd())
                addCoal();
            if (column >= columns()) {
                cut = true;
                continue;
            }
            // As a labelled block reads it: a decimal comma as the user's point.
            const std::optional<std::u16string> comma = decimalComma(cells[r][k], format);
            edit(row, column, comma.value_or(cells[r][k]));
            if (comma && row > nameRow)
                coals_[static_cast<std::size_t>(column)].sources[row - firstEntryRow] = cells[r][k];
        }
    }
    current_ = from;
    if (cut)
        note_ = u"粘贴的数据超出了可以填写的格子（输入项之外，或多于 100 "
                u"个煤种），超出的部分没有读入。";
}

std::u16string CoalComparison::paste(std::u16string_view text, const EntryTexts& main,
                                     const NumberFormat& format) {
    PastedBlock block = readBlock(text, format, computedRowLabels());
    if (block.kind == PastedBlock::Kind::Refused)
        return block.message;
    note_.clear();
    if (block.kind == PastedBlock::Kind::Cells) {
        if (started()) {
            fill(block.cells, format);
            return {};
        }
        block = coalsInWindowOrder(block.cells, format);
    }
    const int before = columns();
    std::size_t leftOut = 0;
    std::u16string first, last;
    addColumns(std::move(block.coals), main, leftOut, first, last);
    if (columns() > before)
        current_ = {firstEntryRow, before};
    if (leftOut > 0)
        note_ += u"最多 " + decimalText(maxCoals) + u" 个煤种：粘贴的煤种中" + first +
                 (leftOut > 1 ? u"到" + last : u"") + u"（共 " + decimalText(leftOut) +
                 u" 个）没有读入。";
    if (!block.notRead.empty())
        note_ += joinedNote(block.notRead, u"没有读入的行：", u"、");
    if (!block.remarks.empty())
        note_ += joinedNote(block.remarks, u"请注意：", u"；");
    return {};
}

std::vector<std::u16string_view> CoalComparison::computedRowLabels() const {
    std::vector<std::u16string_view> labels{coefficientsRow};
    for (const RowLabel& r : computedRows)
        labels.push_back(r.text);
    return labels;
}

void CoalComparison::calculate(const NumberFormat& format, const AcidConditions& acid) {
    computedAt_ = acid;
    const auto shown = [&](std::size_t k, double value) {
        return formatForPeople(value, computedRows[k].figure, format.decimal);
    };
    for (Column& c : coals_) {
        ColumnWindow window(c.texts);
        const Calculation calc = runCalculate(window, format);
        c.results.assign(computedRows.size(), Result{});
        c.cautions = {};
        c.faultRow = -1;
        c.faultWhy.clear();
        const std::optional<CalcFailure>& f = calc.results.failure;
        if (!calc.computed) {
            for (Result& r : c.results)
                r.shown = kindAndWhat(*f);
            c.faultRow = firstEntryRow + static_cast<int>(indexOf(*f->entry));
            c.faultWhy = failureMessage(*f, format);
            continue;
        }
        const DewPointInputs& in = calc.inputs;
        const std::vector<Caution> cautions = plausibilityChecks(in, format.decimal);
        for (std::size_t k = 0; k < c.cautions.size(); ++k)
            c.cautions[k] = cautionText(cautions, 1u << k);

        const AcidComparison comparison = compareAcidDewPoints({calc, format}, acid);
        const DewPointResults& r = calc.results;
        const auto write = [&](std::size_t k, bool formed, double value) {
            Result& result = c.results[k];
            if (formed) {
                result.shown = shown(k, value);
                result.whole = formatNumber(value, format.decimal);
                return;
            }
            result.shown = kindAndWhat(*f);
            if (c.faultRow < 0) {
                c.faultRow = firstResultRow + static_cast<int>(k);
                c.faultWhy = failureMessage(*f, format);
            }
        };
        write(0, formedStep(r, Step::x), r.steps[Step::x]);
        write(1, formedStep(r, Step::ts), r.steps[Step::ts]);
        write(2, r.formed > 0, r.t1);
        write(3, r.formed > 1, r.t2);
        write(4, r.formed > 2, r.t3);
        for (std::size_t k = 0; k < 3; ++k) {
            const AcidRow& row = comparison.rows[firstCorrelationRow + k];
            Result& result = c.results[5 + k];
            if (row.celsius) {
                result.shown = shown(5 + k, *row.celsius);
                result.whole = formatNumber(*row.celsius, format.decimal);
            } else {
                result.shown = formedStep(r, Step::x) ? std::u16string(notFormed) : kindAndWhat(*f);
                result.why = row.basis;
            }
        }

        // The checks, under the results; a failed one is marked and says why.
        const auto check = [&](std::size_t k, double value, CautionKind kind) {
            Result& result = c.results[k];
            result.shown = shown(k, value);
            result.whole = formatNumber(value, format.decimal);
            for (const Caution& caution : cautions)
                if (caution.kind == kind)
                    result.why += (result.why.empty() ? u"" : u"\n") + caution.text;
            if (!result.why.empty())
                result.mark = CellMark::Caution;
        };
        const double estimate = mendeleevEstimate(in);
        check(resultRows, analysisSum(in), CautionKind::Sum);
        check(resultRows + 1, estimate, CautionKind::None);
        check(resultRows + 2, in.Qnet - estimate, CautionKind::Heat);
        check(resultRows + 3, mendeleevDeviation(in), CautionKind::Heat);
    }
    for (int col = 0; col < columns(); ++col)
        if (coals_[col].faultRow >= 0) {
            current_ = {coals_[col].faultRow, col};
            break;
        }
}

std::u16string
CoalComparison::copyText(const std::vector<std::pair<std::u16string, std::u16string>>& conditions,
                         std::u16string_view lineEnd) const {
    std::u16string text = std::u16string(coalsTitle) + u"\t" + std::u16string(coalsPerColumn);
    text += lineEnd;
    for (const auto& [label, value] : conditions)
        text += label + u"\t" + value + std::u16string(lineEnd);
    text += lineEnd;
    const auto line = [&](std::u16string label, auto&& cellOf) {
        text += label;
        for (int c = 0; c < columns(); ++c)
            text += u'\t' + cellOf(c);
        text += lineEnd;
    };
    for (int r = nameRow; r < firstResultRow; ++r)
        line(rowLabel(r), [&](int c) { return cell(r, c); });
    line(std::u16string(coefficientsRow), [&](int c) {
        std::u16string from;
        for (std::size_t k = 0; k < 3; ++k)
            if (!coals_[c].coefficientsGiven[k])
                from += (from.empty() ? u"" : u"、") +
                        std::u16string(::entries[firstCoefficient + k].symbol);
        return from.empty() ? std::u16string(u"本列") : from + u" 取自主窗口";
    });
    for (int r = firstResultRow; r < rows(); ++r)
        line(rowLabel(r), [&](int c) {
            const std::size_t k = r - firstResultRow;
            const auto& results = coals_[c].results;
            if (k >= results.size())
                return std::u16string();
            return results[k].whole.empty() ? results[k].shown : results[k].whole;
        });
    return text;
}
