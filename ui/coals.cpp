#include "ui/coals.h"

#include "calc/entries.h"
#include "calc/quantities.h"

#include <algorithm>

namespace {

bool isBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\u3000' || c == u'\r';
}

std::u16string trimmed(std::u16string_view s) {
    std::size_t from = 0, to = s.size();
    while (from < to && isBlank(s[from]))
        ++from;
    while (to > from && isBlank(s[to - 1]))
        --to;
    return std::u16string(s.substr(from, to - from));
}

char16_t folded(char16_t c) {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

bool sameLetters(std::u16string_view a, std::u16string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](char16_t x, char16_t y) { return folded(x) == folded(y); });
}

// What spreadsheets write for each entry: symbols (any case), then names.
struct Names {
    std::vector<std::u16string_view> symbols, names;
};

const std::array<Names, 11>& entryNames() {
    static const std::array<Names, 11> table{{
        {{u"Mt", u"Mt,ar", u"Mar"}, {u"全水分", u"全水", u"水分"}},
        {{u"Aar", u"A,ar"}, {u"灰分"}},
        {{u"Car", u"C,ar"}, {u"碳"}},
        {{u"Har", u"H,ar"}, {u"氢"}},
        {{u"Oar", u"O,ar"}, {u"氧"}},
        {{u"Nar", u"N,ar"}, {u"氮"}},
        {{u"St,ar", u"Sar", u"St", u"S,ar", u"St.ar"}, {u"硫", u"全硫"}},
        {{u"Qnet,ar", u"Qet,ar", u"Qnet", u"Qnet.ar", u"Qar,net", u"Qnet,v,ar"},
         {u"低位发热量", u"低位发热值"}},
        {{u"α", u"alpha"}, {u"除尘器出口空气过量系数", u"空气过量系数", u"过量空气系数"}},
        {{u"Ks"}, {u"SO2转化系数"}},
        {{u"Ka"}, {u"飞灰系数"}},
    }};
    return table;
}

int entryOfWord(std::u16string_view word) {
    if (word.empty())
        return -1;
    const auto& table = entryNames();
    for (int k = 0; k < 11; ++k) {
        for (std::u16string_view s : table[k].symbols)
            if (sameLetters(word, s))
                return k;
        for (std::u16string_view n : table[k].names)
            if (word == n)
                return k;
    }
    return -1;
}

// A label without its unit ("%", "kJ/kg") and the separators before it, and without the
// 收到基 prefix.
std::u16string bare(std::u16string text) {
    for (std::u16string_view unit : {u"kJ/kg", u"％", u"%"})
        if (text.size() >= unit.size() &&
            sameLetters(std::u16string_view(text).substr(text.size() - unit.size()), unit))
            text.erase(text.size() - unit.size());
    while (!text.empty() && (text.back() == u',' || text.back() == u'，' || text.back() == u'/' ||
                             text.back() == u'、' || isBlank(text.back())))
        text.pop_back();
    if (text.starts_with(u"收到基"))
        text.erase(0, 3);
    return text;
}

std::u16string kindAndWhat(const CalcFailure& f) {
    std::u16string t(failureKindName(f.kind));
    t += u"：";
    if (f.kind == FailureKind::Conversion)
        t += caption(*entryAt(f.entry));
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
    std::u16string entryText(std::string_view control) const override {
        return texts_[entryAt(control) - entries.data()];
    }
    void setResultText(std::string_view, std::u16string_view) override {}
    void showError(std::u16string_view) override {}
    void focusEntry(std::string_view) override {}

private:
    const EntryTexts& texts_;
};

constexpr std::array<std::u16string_view, 8> resultLabels{
    u"水蒸气容积份额 x，%", u"水蒸气露点 ts，℃",    u"公式一，℃",     u"公式二，℃",
    u"公式三，℃",           u"Verhoff–Banchero，℃", u"ZareNezhad，℃", u"Okkes，℃"};

using Grid = std::vector<std::vector<std::u16string>>;

Grid cellsOf(std::u16string_view text) {
    Grid grid;
    std::size_t from = 0;
    while (from <= text.size()) {
        std::size_t end = text.find(u'\n', from);
        if (end == std::u16string_view::npos)
            end = text.size();
        std::u16string_view line = text.substr(from, end - from);
        if (!line.empty() && line.back() == u'\r')
            line.remove_suffix(1);
        std::vector<std::u16string> row;
        for (std::size_t at = 0;;) {
            const std::size_t tab = line.find(u'\t', at);
            row.emplace_back(
                line.substr(at, tab == std::u16string_view::npos ? line.npos : tab - at));
            if (tab == std::u16string_view::npos)
                break;
            at = tab + 1;
        }
        grid.push_back(std::move(row));
        if (end == text.size())
            break;
        from = end + 1;
    }
    // A spreadsheet ends its copy with a line end: no empty line after the last.
    while (!grid.empty() && grid.back().size() == 1 && trimmed(grid.back()[0]).empty())
        grid.pop_back();
    return grid;
}

bool emptyRow(const std::vector<std::u16string>& row) {
    return std::all_of(row.begin(), row.end(),
                       [](const std::u16string& c) { return trimmed(c).empty(); });
}

// The grid turned over: columns become rows.
Grid transposed(const Grid& grid) {
    std::size_t width = 0;
    for (const auto& row : grid)
        width = std::max(width, row.size());
    Grid t(width, std::vector<std::u16string>(grid.size()));
    for (std::size_t r = 0; r < grid.size(); ++r)
        for (std::size_t c = 0; c < grid[r].size(); ++c)
            t[c][r] = grid[r][c];
    return t;
}

// Rows are items, columns are coals. With labels, the first column names the entries.
PastedCoals read(const Grid& grid, bool labelled, const EntryTexts& main) {
    PastedCoals p;
    std::size_t width = 0;
    for (const auto& row : grid)
        width = std::max(width, row.size());
    const std::size_t first = labelled ? 1 : 0;
    const std::size_t count = width > first ? width - first : 0;
    p.coals.assign(count, EntryTexts{});
    std::array<bool, 11> given{};
    int nextUnlabelled = 0;
    bool namesSeen = false;
    const auto at = [](const std::vector<std::u16string>& row, std::size_t c) {
        return c < row.size() ? trimmed(row[c]) : std::u16string();
    };
    for (std::size_t r = 0; r < grid.size(); ++r) {
        const auto& row = grid[r];
        if (emptyRow(row)) {
            const std::string n = std::to_string(r + 1);
            p.unmatched.push_back(u"第 " + std::u16string(n.begin(), n.end()) + u" 行（空行）");
            continue;
        }
        int entry = labelled ? entryOfLabel(row[0]) : -1;
        bool numbers = false;
        for (std::size_t c = first; c < width; ++c)
            numbers = numbers || parseNumber(at(row, c), u'.') || parseNumber(at(row, c), u',');
        if (entry < 0 && !namesSeen && !numbers && (labelled || nextUnlabelled == 0)) {
            // A row of coal names, first among the rows that name no entry.
            namesSeen = true;
            for (std::size_t c = 0; c < count; ++c)
                p.names.push_back(at(row, first + c));
            continue;
        }
        if (!labelled && nextUnlabelled < 11)
            entry = nextUnlabelled++;
        if (entry < 0 || given[entry]) {
            p.unmatched.push_back(labelled ? trimmed(row[0]) : at(row, 0));
            continue;
        }
        given[entry] = true;
        for (std::size_t c = 0; c < count; ++c)
            p.coals[c][entry] = at(row, first + c);
    }
    // The boiler's coefficients, where the table has none, are the window's.
    for (EntryTexts& coal : p.coals)
        for (int k = 8; k < 11; ++k)
            if (trimmed(coal[k]).empty())
                coal[k] = main[k];
    return p;
}

} // namespace

int entryOfLabel(std::u16string_view label) {
    std::u16string text = trimmed(label);
    // "收到基硫（St,ar）", "Qnet,ar (kJ/kg)": the part in brackets may be the symbol, or a unit.
    std::u16string inner;
    for (const auto& [open, close] : {std::pair{u'（', u'）'}, std::pair{u'(', u')'}})
        if (const std::size_t o = text.find(open); o != std::u16string::npos)
            if (const std::size_t c = text.find(close, o); c != std::u16string::npos) {
                inner = trimmed(std::u16string_view(text).substr(o + 1, c - o - 1));
                text = trimmed(text.substr(0, o) + text.substr(c + 1));
            }
    if (const int k = entryOfWord(bare(inner)); k >= 0)
        return k;
    return entryOfWord(bare(text));
}

PastedCoals parseCoals(std::u16string_view text, const EntryTexts& main) {
    const Grid grid = cellsOf(text);
    int byRow = 0, byColumn = 0;
    for (const auto& row : grid)
        byRow += !row.empty() && entryOfLabel(row[0]) >= 0;
    if (!grid.empty())
        for (const std::u16string& c : grid[0])
            byColumn += entryOfLabel(c) >= 0;
    if (byRow >= byColumn && byRow > 0)
        return read(grid, true, main);
    if (byColumn > 0)
        return read(transposed(grid), true, main);
    return read(grid, false, main);
}

void CoalComparison::start(const EntryTexts& main) {
    coals_.push_back({u"设计煤种", main, {}, -1});
}

int CoalComparison::rows() const {
    return firstResultRow + static_cast<int>(resultLabels.size());
}

std::u16string CoalComparison::rowLabel(int row) const {
    if (row == nameRow)
        return u"煤种";
    if (row < firstResultRow) {
        const Entry& e = ::entries[row - firstEntryRow];
        return e.unit.empty() ? caption(e) : caption(e) + u"，" + std::u16string(e.unit);
    }
    return std::u16string(resultLabels[row - firstResultRow]);
}

std::u16string CoalComparison::cell(int row, int column) const {
    const Column& c = coals_[column];
    if (row == nameRow)
        return c.name;
    if (row < firstResultRow)
        return c.texts[row - firstEntryRow];
    const std::size_t k = row - firstResultRow;
    return k < c.results.size() ? c.results[k] : std::u16string();
}

bool CoalComparison::marked(int row, int column) const {
    return coals_[column].faultRow == row;
}

std::optional<std::pair<int, int>> CoalComparison::firstFault() const {
    for (int c = 0; c < columns(); ++c)
        if (coals_[c].faultRow >= 0)
            return std::pair{coals_[c].faultRow, c};
    return std::nullopt;
}

void CoalComparison::edit(int row, int column, std::u16string text) {
    Column& c = coals_[column];
    if (row == nameRow)
        c.name = std::move(text);
    else if (row < firstResultRow)
        c.texts[row - firstEntryRow] = std::move(text);
}

std::u16string CoalComparison::nextName() const {
    for (int n = 1;; ++n) {
        const std::string digits = std::to_string(n);
        std::u16string name = u"校核煤种" + std::u16string(digits.begin(), digits.end());
        if (std::none_of(coals_.begin(), coals_.end(),
                         [&](const Column& c) { return c.name == name; }))
            return name;
    }
}

bool CoalComparison::addCoal() {
    if (columns() >= maxCoals)
        return false;
    Column c{nextName(), coals_.empty() ? EntryTexts{} : coals_.back().texts, {}, -1};
    coals_.push_back(std::move(c));
    return true;
}

void CoalComparison::removeCoal(int column) {
    if (column >= 0 && column < columns())
        coals_.erase(coals_.begin() + column);
}

void CoalComparison::paste(std::u16string_view text, const EntryTexts& main) {
    PastedCoals p = parseCoals(text, main);
    int added = 0;
    for (std::size_t k = 0; k < p.coals.size() && columns() < maxCoals; ++k, ++added) {
        std::u16string name = k < p.names.size() ? p.names[k] : std::u16string();
        if (name.empty())
            name = nextName();
        coals_.push_back({std::move(name), std::move(p.coals[k]), {}, -1});
    }
    note_.clear();
    if (added < static_cast<int>(p.coals.size())) {
        const std::string n = std::to_string(maxCoals);
        note_ += u"最多 " + std::u16string(n.begin(), n.end()) + u" 个煤种，其余未读入。";
    }
    if (!p.unmatched.empty()) {
        note_ += u"以下各行不是程序的输入项，没有读入：";
        for (std::size_t k = 0; k < p.unmatched.size(); ++k)
            note_ += (k ? u"、" : u"") + (p.unmatched[k].empty() ? u"（无标题）" : p.unmatched[k]);
        note_ += u"。";
    }
}

void CoalComparison::calculate(const NumberFormat& format, const AcidConditions& acid) {
    for (Column& c : coals_) {
        ColumnWindow window(c.texts);
        const Calculation calc = runCalculate(window, format);
        c.results.assign(resultLabels.size(), std::u16string());
        c.faultRow = -1;
        const std::optional<CalcFailure>& f = calc.results.failure;
        if (!calc.computed) {
            for (std::u16string& r : c.results)
                r = kindAndWhat(*f);
            c.faultRow = firstEntryRow + static_cast<int>(entryAt(f->entry) - ::entries.data());
            continue;
        }
        const SheetSource source{calc, format};
        const AcidComparison comparison = compareAcidDewPoints(source, acid);
        const DewPointResults& r = calc.results;
        const bool formedX = formedStep(r, Step::x);
        const bool formedTs = formedStep(r, Step::ts);
        const auto write = [&](std::size_t k, bool formed, double value) {
            if (formed) {
                c.results[k] = formatNumber(value, format.decimal);
            } else {
                c.results[k] = kindAndWhat(*f);
                if (c.faultRow < 0)
                    c.faultRow = firstResultRow + static_cast<int>(k);
            }
        };
        write(0, formedX, r.steps[Step::x]);
        write(1, formedTs, r.steps[Step::ts]);
        write(2, r.formed > 0, r.t1);
        write(3, r.formed > 1, r.t2);
        write(4, r.formed > 2, r.t3);
        for (std::size_t k = 0; k < 3; ++k) {
            const AcidRow& row = comparison.rows[firstCorrelationRow + k];
            if (row.celsius)
                c.results[5 + k] = formatNumber(*row.celsius, format.decimal);
            else if (!formedX)
                c.results[5 + k] = kindAndWhat(*f);
            else
                c.results[5 + k] = std::u16string(notFormed);
        }
    }
}

std::u16string CoalComparison::copyText(std::u16string_view lineEnd) const {
    std::u16string text;
    for (int r = 0; r < rows(); ++r) {
        text += rowLabel(r);
        for (int c = 0; c < columns(); ++c)
            text += u'\t' + cell(r, c);
        text += lineEnd;
    }
    return text;
}
