/*
 * Turns pasted text into coals or bare cells. readBlock first refuses text past the size or line
 * caps, or text holding a control character. It then splits the text into trimmed cells, takes off
 * a header naming the title and orientation, drops empty rows, and picks the orientation by
 * counting known labels down the first column and along the first row. A labelled block is turned
 * so that each row is one entry; then its names row, unit column and coal columns are found, and
 * each entry row is converted into every coal. Every refusal goes through refused(); decimalComma
 * is shared with coalsInWindowOrder.
 */
#include "ui/paste.h"

#include "calc/entries.h"
#include "ui/labels.h"

#include <algorithm>
#include <optional>

namespace {

// The ideographic space U+3000 counts as blank, so full-width padding around a cell is trimmed
// like ordinary spaces.
bool isBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\u3000';
}

// A cell of blanks alone trims to empty, which emptyRow then treats as nothing.
std::u16string trimmed(std::u16string_view s) {
    std::size_t from = 0, to = s.size();
    while (from < to && isBlank(s[from]))
        ++from;
    while (to > from && isBlank(s[to - 1]))
        --to;
    return std::u16string(s.substr(from, to - from));
}

// Characters no table holds: C0 and C1 controls but tab and the line ends, NUL among them
// (a clipboard's text cut there, or a binary file's bytes).
bool isControl(char16_t c) {
    // Tab, CR and LF are spared because split reads cells and lines by them; 0x7F to 0x9F covers
    // DEL and the C1 controls.
    return (c < 0x20 && c != u'\t' && c != u'\r' && c != u'\n') || (c >= 0x7F && c < 0xA0);
}

// Always four hex digits: 0x1B gives 0, 0, 1, B for shifts 12, 8, 4, 0, so "U+001B".
std::u16string hex(char16_t c) {
    static constexpr char16_t digits[] = u"0123456789ABCDEF";
    std::u16string out = u"U+";
    for (int shift = 12; shift >= 0; shift -= 4)
        out += digits[c >> shift & 0xF];
    return out;
}

// Every refusal ends by saying the table did not change, since a refused block writes nothing.
PastedBlock refused(std::u16string message) {
    PastedBlock b;
    b.kind = PastedBlock::Kind::Refused;
    b.message = std::move(message) + u"\n表格没有改变。";
    return b;
}

std::u16string megabytes(std::size_t bytes) {
    // Rounds to the nearest tenth of a MiB by adding half of 2^20 before the shift: 1,572,864
    // bytes gives (15,728,640 + 524,288) >> 20 = 15, so "1.5 MB".
    const std::size_t tenths = (bytes * 10 + (1 << 19)) >> 20;
    return decimalText(tenths / 10) + u"." + decimalText(tenths % 10) + u" MB";
}

// The lines and their cells; a lone CR ends a line as LF and CR LF do.
Cells split(std::u16string_view text) {
    Cells rows;
    std::vector<std::u16string> row;
    std::u16string cell;
    // A tab closes a cell and a line end closes both the cell and the row; a CR directly followed
    // by LF skips the LF, so CR LF ends a single line.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u'\t') {
            row.push_back(trimmed(cell));
            cell.clear();
        } else if (c == u'\r' || c == u'\n') {
            row.push_back(trimmed(cell));
            cell.clear();
            rows.push_back(std::move(row));
            row.clear();
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else {
            cell += c;
        }
    }
    // A last line without a line end is kept if it holds text or a tab; a trailing line end adds
    // no empty row, so "a\tb\n" gives one row ["a", "b"].
    if (!cell.empty() || !row.empty()) {
        row.push_back(trimmed(cell));
        rows.push_back(std::move(row));
    }
    return rows;
}

bool emptyRow(const std::vector<std::u16string>& row) {
    return std::all_of(row.begin(), row.end(), [](const std::u16string& c) { return c.empty(); });
}

// A comma also counts as a decimal point here, so "15,55" is seen as a figure even where '.' is
// the point; decimalComma later decides whether it is read.
bool isNumber(std::u16string_view text, const NumberFormat& format) {
    return parseNumber(text, format.decimal) || parseNumber(text, u',');
}

Cells transposed(const Cells& rows) {
    std::size_t width = 0;
    for (const auto& row : rows)
        width = std::max(width, row.size());
    // Rows shorter than the widest leave empty strings, so every turned row has one cell for each
    // original row.
    Cells t(width, std::vector<std::u16string>(rows.size()));
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c)
            t[c][r] = rows[r][c];
    return t;
}

// Ragged rows are allowed: a cell past a row's end reads as empty.
std::u16string at(const std::vector<std::u16string>& row, std::size_t c) {
    return c < row.size() ? row[c] : std::u16string();
}

} // namespace

std::optional<std::u16string> decimalComma(std::u16string_view text, const NumberFormat& format) {
    // Nothing to rewrite when ',' is already the user's point, the text has no comma, it already
    // parses as typed, or it does not parse with a comma as the point.
    if (format.decimal == u',' || text.find(u',') == std::u16string_view::npos ||
        parseNumber(text, format.decimal) || !parseNumber(text, u','))
        return std::nullopt;
    const std::size_t comma = text.find(u',');
    const std::u16string_view after = text.substr(comma + 1);
    // One to four digits before the comma and exactly three digits after could be grouping:
    // "23,440" is left alone, while "15,55" becomes "15.55". Only the first comma is looked at.
    const bool groupingShape =
        comma >= 1 && comma <= 4 && after.size() == 3 &&
        std::all_of(after.begin(), after.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
    if (groupingShape)
        return std::nullopt;
    std::u16string out(text);
    out[comma] = format.decimal;
    return out;
}

namespace {

// A line of the rows (or, turned, the columns) as messages name it: "第 3 行".
struct Place {
    bool turned = false;
    std::vector<std::size_t> lines; // each row's line (or column) number, from 1

    // `row` indexes the kept rows; after turning, lines holds column numbers, so the message says
    // 列.
    std::u16string operator()(std::size_t row) const {
        return u"第 " + decimalText(lines[row]) + (turned ? u" 列" : u" 行");
    }
};

std::u16string quoted(std::u16string_view text) {
    return u"“" + quoteForMessage(text) + u"”";
}

} // namespace

std::u16string decimalText(std::size_t n) {
    // to_string yields ASCII digits, so widening each char gives the same digits in UTF-16.
    const std::string digits = std::to_string(n);
    return std::u16string(digits.begin(), digits.end());
}

PastedBlock coalsInWindowOrder(const Cells& cells, const NumberFormat& format) {
    PastedBlock b;
    b.kind = PastedBlock::Kind::Coals;
    std::size_t width = 0;
    for (const auto& row : cells)
        width = std::max(width, row.size());
    b.coals.resize(width);
    // Row r fills entry r for every column's coal. Rows past the entries are listed as not read,
    // and a cell is marked given even when it is empty.
    for (std::size_t r = 0; r < cells.size(); ++r) {
        if (r >= entries.size()) {
            b.notRead.push_back(u"第 " + decimalText(r + 1) + u" 行（多于 11 个输入项）");
            continue;
        }
        for (std::size_t c = 0; c < width; ++c) {
            PastedCoal& coal = b.coals[c];
            coal.texts[r] = at(cells[r], c);
            // Where a decimal comma is rewritten, the text as pasted is kept in sources.
            if (const auto comma = decimalComma(coal.texts[r], format)) {
                coal.sources[r] = coal.texts[r];
                coal.texts[r] = *comma;
            }
            coal.given[r] = true;
        }
    }
    return b;
}

PastedBlock readBlock(std::u16string_view text, const NumberFormat& format,
                      const std::vector<std::u16string_view>& ownRows) {
    // The cap is on UTF-16 bytes, two for each code unit.
    if (text.size() * sizeof(char16_t) > maxPasteBytes)
        return refused(u"粘贴的内容有 " + megabytes(text.size() * sizeof(char16_t)) +
                       u"，超过了 1 MB 的上限，没有读入。");
    std::size_t lines = 1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        // A CR directly before LF is not a line end, so CR LF counts once. A line end that is the
        // last character adds no line, so a trailing newline cannot go past the cap. `lines` is
        // also the line number a control character is reported in.
        const bool lineEnd =
            c == u'\n' || (c == u'\r' && (i + 1 == text.size() || text[i + 1] != u'\n'));
        if (lineEnd && i + 1 < text.size() && ++lines > maxPasteLines)
            return refused(u"粘贴的内容超过了 1000 行的上限，没有读入。");
        if (isControl(c))
            return refused(u"粘贴的内容第 " + decimalText(lines) + u" 行有控制字符（" + hex(c) +
                           u"），不是表格的文字，没有读入。");
    }

    Cells rows = split(text);
    PastedBlock b;
    b.kind = PastedBlock::Kind::Coals;

    // A copy of this program's: its title and orientation, then its conditions up to an
    // empty line, then its table. Empty lines before it are nothing.
    std::size_t leading = 0;
    // Blank lines are dropped before the header check, so a header may follow them.
    while (leading < rows.size() && emptyRow(rows[leading]))
        ++leading;
    rows.erase(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(leading));
    std::optional<bool> turned;
    if (!rows.empty() && rows[0].size() >= 2 &&
        (rows[0][1] == coalsPerColumn || rows[0][1] == coalsPerRow)) {
        b.title = rows[0][0];
        turned = rows[0][1] == coalsPerRow;
        std::size_t r = 1;
        for (; r < rows.size() && !emptyRow(rows[r]); ++r)
            b.conditions.emplace_back(rows[r][0], at(rows[r], 1));
        // Conditions run up to the first empty row; that row stays and is dropped with the other
        // empty rows below.
        rows.erase(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(r));
    }

    Place place;
    Cells kept;
    // Line numbers count from the first row left after the header, not from the start of the
    // pasted text.
    for (std::size_t r = 0; r < rows.size(); ++r)
        if (!emptyRow(rows[r])) {
            kept.push_back(std::move(rows[r]));
            place.lines.push_back(r + 1);
        }
    // A copy of this program's that has a title but no table is still returned, with its title and
    // conditions.
    if (kept.empty() && b.title.empty())
        return refused(u"粘贴的内容里没有数据，什么也没有读入。");

    // Every kept row has at least one cell, since an empty vector counts as an empty row, so
    // row[0] is safe.
    if (!turned) {
        std::size_t byRow = 0, byColumn = 0;
        for (const auto& row : kept)
            byRow += readLabel(row[0]).known();
        if (!kept.empty())
            for (const std::u16string& c : kept[0])
                byColumn += readLabel(c).known();
        if (byRow == 0 && byColumn == 0) {
            const bool bare = std::all_of(kept.begin(), kept.end(), [&](const auto& row) {
                return row[0].empty() || isNumber(row[0], format);
            });
            std::size_t width = 0;
            for (const auto& row : kept)
                width = std::max(width, row.size());
            // Unlabelled values go back as cells when the first column is empty or numbers, or the
            // block is a single row or a single column; any other unlabelled block is refused with
            // at most 20 of its headings.
            if (bare || kept.size() == 1 || width == 1) {
                b.kind = PastedBlock::Kind::Cells;
                b.cells = std::move(kept);
                return b;
            }
            std::u16string seen;
            std::size_t shown = 0;
            for (const auto& row : kept)
                if (!row[0].empty() && shown++ < 20)
                    seen += (seen.empty() ? u"" : u"、") + quoted(row[0]);
            return refused(u"粘贴的内容里没有一行标题是程序的输入项，没有读入。\n看到的行标题：" +
                           seen +
                           u"。\n请用符号（Mt、Aar、Car、Har、Oar、Nar、St,ar、Qnet,ar）或名称"
                           u"（全水分、收到基灰分……）作标题。");
        }
        // A tie keeps coals in columns: 3 labels each way reads labels down the first column.
        turned = byColumn > byRow;
    }
    if (*turned) {
        kept = transposed(kept);
        place.turned = true;
        place.lines.clear();
        for (std::size_t c = 0; c < kept.size(); ++c)
            place.lines.push_back(c + 1);
    }

    std::size_t width = 0;
    for (const auto& row : kept)
        width = std::max(width, row.size());

    // The first row that names nothing and holds no figure names the coals; a column whose
    // heading is "单位", or whose cells are all units, gives each row's unit.
    std::optional<std::size_t> namesRow;
    // The names row must come before the first labelled row; it is the first row whose cells after
    // the first hold no figure.
    for (std::size_t r = 0; r < kept.size(); ++r) {
        if (readLabel(kept[r][0]).known())
            break;
        const bool figures = std::any_of(kept[r].begin() + 1, kept[r].end(),
                                         [&](const auto& c) { return isNumber(c, format); });
        if (!figures) {
            namesRow = r;
            break;
        }
    }
    std::optional<std::size_t> unitColumn;
    // The unit column is the first whose non-empty cells are all units, with at least one unit or
    // a "单位" heading in the names row.
    for (std::size_t c = 1; c < width && !unitColumn; ++c) {
        bool units = false, others = false;
        for (std::size_t r = 0; r < kept.size(); ++r) {
            const std::u16string cell = at(kept[r], c);
            if (namesRow && r == *namesRow) {
                units = units || cell == u"单位";
                continue;
            }
            if (!cell.empty())
                (unitOf(cell) ? units : others) = true;
        }
        if (units && !others)
            unitColumn = c;
    }
    std::vector<std::size_t> coalColumns;
    // A column is a coal if it is not the unit column and any cell in it, its name included, holds
    // text.
    for (std::size_t c = 1; c < width; ++c) {
        if (unitColumn && c == *unitColumn)
            continue;
        const bool any = std::any_of(kept.begin(), kept.end(),
                                     [&](const auto& row) { return !at(row, c).empty(); });
        if (any)
            coalColumns.push_back(c);
    }
    b.coals.resize(coalColumns.size());
    for (std::size_t k = 0; k < coalColumns.size(); ++k)
        if (namesRow)
            b.coals[k].name = at(kept[*namesRow], coalColumns[k]);

    // Records which kept row gave each entry, to catch a second row naming it and to report
    // missing ones.
    std::array<std::optional<std::size_t>, 11> rowOf{};
    std::vector<bool> commaCoals(coalColumns.size());
    const auto coalName = [&](std::size_t k) {
        return b.coals[k].name.empty() ? u"第 " + decimalText(k + 1) + u" 个煤种"
                                       : u"“" + b.coals[k].name + u"”";
    };
    for (std::size_t r = 0; r < kept.size(); ++r) {
        if (namesRow && r == *namesRow)
            continue;
        const std::u16string& label = kept[r][0];
        if (std::find(ownRows.begin(), ownRows.end(), label) != ownRows.end()) {
            // Result rows are noted only in a block without a title, since a copy of this
            // program's holds them by design.
            if (b.title.empty())
                b.notRead.push_back(quoted(label) + u"（计算结果）");
            continue;
        }
        LabelMeaning m = readLabel(label);
        const std::u16string columnUnit =
            unitColumn ? unitOf(at(kept[r], *unitColumn)).value_or(std::u16string())
                       : std::u16string();
        // A unit in the label wins when the unit column gives none; two different units make the
        // row unread rather than guessed.
        if (m.unit.empty())
            m.unit = columnUnit;
        else if (!columnUnit.empty() && columnUnit != m.unit)
            m.why = u"单位不一致", m.entry = -1;
        if (m.entry < 0) {
            b.notRead.push_back((label.empty() ? u"（无标题）" : quoted(label)) + u"（" +
                                std::u16string(m.why) + u"）");
            continue;
        }
        const Entry& e = entries[static_cast<std::size_t>(m.entry)];
        // A second row naming the same entry refuses the whole block.
        if (rowOf[m.entry])
            return refused(place(*rowOf[m.entry]) + quoted(kept[*rowOf[m.entry]][0]) + u"和" +
                           place(r) + quoted(label) + u"都是" + caption(e) +
                           u"：不知道该用哪一个，没有读入。请删去其中一个再粘贴。");
        const std::optional<UnitConversion> conversion = conversionFor(m.entry, m.unit);
        if (!conversion) {
            std::u16string why = place(r) + quoted(label) + u"的单位“" + m.unit + u"”";
            why += m.entry == 7 ? u"不认识：低位发热量请用 kJ/kg、MJ/kg、kcal/kg 或 J/g，没有读入。"
                   : e.unit.empty() ? u"不对：" + caption(e) + u"没有单位，没有读入。"
                                    : u"不对：" + caption(e) + u"的单位是 " +
                                          std::u16string(e.unit) + u"，没有读入。";
            return refused(why);
        }
        rowOf[m.entry] = r;
        bool converted = false;
        std::u16string notNumbers;
        for (std::size_t k = 0; k < coalColumns.size(); ++k) {
            PastedCoal& coal = b.coals[k];
            const std::u16string raw = at(kept[r], coalColumns[k]);
            std::u16string number = raw;
            if (const auto decimal = decimalComma(raw, format)) {
                number = *decimal;
                commaCoals[k] = true;
            }
            std::optional<std::u16string> taken = number;
            // "5.600" where '.' groups digits is refused when typed, and stays so here.
            const bool ambiguous = format.group == u'.' && readsAsGroupedDigits(number);
            if (ambiguous)
                taken = number;
            else if (*conversion == UnitConversion::Thousand)
                taken = scaledDecimal(number, format.decimal, 1, 3);
            else if (*conversion == UnitConversion::Kilocalorie)
                taken = scaledDecimal(number, format.decimal, kilojoulesPerKilocalorieDigits,
                                      kilojoulesPerKilocalorieShift);
            // The check runs on the figure after the comma rewrite; an empty cell is reported as
            // 空着 but still marked given.
            if (!parseNumber(number, format.decimal))
                notNumbers += (notNumbers.empty() ? u"" : u"、") + coalName(k) +
                              (raw.empty() ? u"空着" : u"为" + quoted(raw));
            // If scaling gives nothing, the cell keeps the text as pasted.
            coal.texts[m.entry] = taken ? *taken : raw;
            coal.given[m.entry] = true;
            // A unit conversion records the figure with its unit, such as "22.35 MJ/kg"; a comma
            // rewrite alone records just the pasted text.
            if (coal.texts[m.entry] != raw) {
                const bool unitConverted = *conversion != UnitConversion::AsIs;
                coal.sources[m.entry] = unitConverted ? raw + u" " + m.unit : raw;
                converted = converted || unitConverted;
            }
        }
        // One remark for each entry, however many coals were converted.
        if (converted)
            b.remarks.push_back(
                caption(e) + u"按 " + m.unit + u" 换算为 kJ/kg" +
                (*conversion == UnitConversion::Thousand ? u"（× 1000）" : u"（× 4.1868）"));
        if (!notNumbers.empty())
            b.remarks.push_back(caption(e) + u"：" + notNumbers + u"，不是数字，无法计算");
    }
    std::u16string commas;
    for (std::size_t k = 0; k < commaCoals.size(); ++k)
        if (commaCoals[k])
            commas += (commas.empty() ? u"" : u"、") + coalName(k);
    if (!commas.empty())
        b.remarks.push_back(commas + u"的逗号按小数点读入");
    // Only the first eight entries are reported missing, and only when there is a coal to leave
    // empty.
    if (!coalColumns.empty())
        for (std::size_t k = 0; k < 8; ++k)
            if (!rowOf[k])
                b.remarks.push_back(u"没有" + caption(entries[k]) +
                                    u"一行：这些煤种的这一项是空的");
    return b;
}
