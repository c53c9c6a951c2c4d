// The paste reader of 多煤种对比 on any text, in both number formats: it never crashes or
// hangs, it reads nothing that is not in the block, a figure it writes reads as typing it
// would, and the grid's own copy pastes back as the same coals. Input beginning FF FE (a
// UTF-16 file's byte-order mark) is the rest as UTF-16 units; any other input is UTF-8, as
// the coal tables in testing/coal-tables/ are saved.

#include "calc/calculate.h"
#include "calc/entries.h"
#include "calc/numtext.h"
#include "testing/defaults.h"
#include "ui/coals.h"
#include "ui/form.h"
#include "ui/labels.h"
#include "ui/paste.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace {

// Which property failed, before the abort, so that a finding says what it is.
void check(bool ok, const char* what) {
    if (ok)
        return;
    std::fprintf(stderr, "paste_fuzz: %s\n", what);
    std::abort();
}

bool isBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\u3000';
}

// The block's cells as a spreadsheet takes them, worked out apart from the reader: between
// tabs and line ends (LF, CR LF, a lone CR), blanks trimmed. The empty cell is among them.
std::unordered_set<std::u16string> cellsOf(std::u16string_view text) {
    std::unordered_set<std::u16string> cells{u""};
    std::size_t from = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != u'\t' && text[i] != u'\r' && text[i] != u'\n')
            continue;
        std::u16string_view cell = text.substr(from, i - from);
        while (!cell.empty() && isBlank(cell.front()))
            cell.remove_prefix(1);
        while (!cell.empty() && isBlank(cell.back()))
            cell.remove_suffix(1);
        cells.emplace(cell);
        from = i + 1;
    }
    return cells;
}

std::optional<std::uint64_t> bits(const std::optional<double>& v) {
    if (!v)
        return std::nullopt;
    std::uint64_t b;
    std::memcpy(&b, &*v, sizeof b);
    return b;
}

// Both none, or the same double; a zero's sign aside, which a converted figure drops ("-0"
// MJ/kg is "0" kJ/kg).
bool sameFigure(const std::optional<double>& a, const std::optional<double>& b) {
    return bits(a) == bits(b) || (a && b && *a == 0 && *b == 0);
}

// `text` with its first comma as the format's decimal point.
std::u16string withPoint(std::u16string text, const NumberFormat& format) {
    if (const std::size_t comma = text.find(u','); comma != std::u16string::npos)
        text[comma] = format.decimal;
    return text;
}

bool hasExponent(std::u16string_view text) {
    return text.find_first_of(u"eEｅＥ") != std::u16string_view::npos;
}

// A figure given in MJ/kg or kcal/kg: `source` is "<cell> <unit>", and `text` is that
// number in kJ/kg, reading as typing the exact product would.
void checkConverted(const std::u16string& text, const std::u16string& source,
                    const std::unordered_set<std::u16string>& cells, const NumberFormat& format) {
    const std::size_t space = source.rfind(u' ');
    check(space != std::u16string::npos, "a converted figure's source names no unit");
    const std::u16string raw = source.substr(0, space);
    std::u16string unit = source.substr(space + 1);
    for (char16_t& c : unit)
        c = c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
    check(unit == u"mj/kg" || unit == u"kcal/kg", "a figure converted from another unit");
    check(cells.contains(raw), "a converted figure's source is no cell of the block");
    const std::u16string number = parseNumber(raw, format.decimal) ? raw : withPoint(raw, format);
    const std::optional<double> given = parseNumber(number, format.decimal);
    if (!given) {
        // Written as a number too large for a double: its product is too large as well.
        check(beyondDoubleRange(number, format.decimal) && beyondDoubleRange(text, format.decimal),
              "a figure converted from text that is no number");
        return;
    }
    // Typed into an entry, the figure would be read by the Calculate command: a text that
    // it refuses (digits grouped by '.') must not be converted as though it were read.
    double typed = 0;
    check(!readNumber(number, format, typed), "a figure converted that typed would be refused");

    const bool thousand = unit == u"mj/kg";
    const std::optional<double> read = parseNumber(text, format.decimal);
    check(read || beyondDoubleRange(text, format.decimal), "a converted figure is no number");
    // The same product worked another way round gives the same double.
    std::optional<std::u16string> other;
    if (thousand)
        other = scaledDecimal(number, format.decimal, 1000, 0);
    else if (const auto digits =
                 scaledDecimal(number, format.decimal, kilojoulesPerKilocalorieDigits, 0))
        other = scaledDecimal(*digits, format.decimal, 1, kilojoulesPerKilocalorieShift);
    check(other && sameFigure(parseNumber(*other, format.decimal), read),
          "the product depends on how it is worked out");
    check(scaledDecimal(text, format.decimal, 1, 0) == text, "a converted figure is not plain");
    // The decimal point moved three places is the number typed with "e3".
    if (thousand && !hasExponent(number))
        check(sameFigure(parseNumber(number + u"e3", format.decimal), read),
              "MJ/kg × 1000 reads otherwise than typed");
    if (read) {
        const long double factor = thousand ? 1000.0L : 4.1868L;
        const long double product = static_cast<long double>(*given) * factor;
        check(std::fabs(static_cast<long double>(*read) - product) <=
                  1e-12L * std::fabs(product) + 1e-300L,
              "a converted figure is not the product");
    }
}

// Every text of `coal` came from the block, and reads as typing it would.
void checkCoal(const PastedCoal& coal, const std::unordered_set<std::u16string>& cells,
               const NumberFormat& format) {
    check(cells.contains(coal.name), "a coal's name is no cell of the block");
    for (std::size_t k = 0; k < coal.texts.size(); ++k) {
        const std::u16string& text = coal.texts[k];
        const std::u16string& source = coal.sources[k];
        const bool decimalComma = format.decimal != u',' &&
                                  source.find(u',') != std::u16string::npos &&
                                  cells.contains(source) && text == withPoint(source, format);
        if (source.empty())
            check(cells.contains(text), "an entry's text is no cell of the block");
        else if (!decimalComma)
            checkConverted(text, source, cells, format);

        const std::optional<double> read = parseNumber(text, format.decimal);
        if (!read)
            continue;
        double typed = 0;
        if (readNumber(text, format, typed)) {
            // Only a text left as the block gave it may be one the Calculate command refuses.
            check(format.group == u'.' && readsAsGroupedDigits(text) && source.empty(),
                  "an entry's text the Calculate command refuses");
            continue;
        }
        check(bits(typed) == bits(read), "an entry's text reads otherwise when typed");
    }
}

// Lines as a table has them: a line end at the very end starts none.
std::size_t linesOf(std::u16string_view text) {
    std::size_t lines = 1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        if ((text[i] == u'\r' || text[i] == u'\n') && i + 1 < text.size())
            ++lines;
    }
    return lines;
}

void checkText(std::u16string_view text) {
    static const EntryTexts main = testing_support::defaultTexts();
    static const std::vector<std::u16string_view> ownRows = CoalComparison().computedRowLabels();
    const std::unordered_set<std::u16string> cells = cellsOf(text);
    const bool tooLong = linesOf(text) > maxPasteLines;
    for (const NumberFormat format : {NumberFormat{u'.', u','}, NumberFormat{u',', u'.'}}) {
        const PastedBlock block = readBlock(text, format, ownRows);
        check(!tooLong || block.kind == PastedBlock::Kind::Refused,
              "a block of more lines than a paste takes was read");
        if (block.kind == PastedBlock::Kind::Refused) {
            check(!block.message.empty(), "a block refused without a message");
        } else {
            check(cells.contains(block.title), "the title is no cell of the block");
            for (const auto& [label, value] : block.conditions)
                check(cells.contains(label) && cells.contains(value),
                      "a condition is no cell of the block");
            for (const auto& row : block.cells)
                for (const std::u16string& cell : row)
                    check(cells.contains(cell), "a bare value is no cell of the block");
            const PastedBlock coals = block.kind == PastedBlock::Kind::Cells
                                          ? coalsInWindowOrder(block.cells, format)
                                          : block;
            for (const PastedCoal& coal : coals.coals)
                checkCoal(coal, cells, format);
        }

        // The round trip: pasted into a grid as the dialog opens it, copied, and pasted
        // into a fresh one. A refused block leaves the grid as it was.
        CoalComparison grid;
        grid.start(main);
        const auto conditions = acidConditionTexts(AcidConditions{}, format.decimal);
        const std::u16string before = grid.copyText(conditions, u"\n");
        const std::u16string message = grid.paste(text, main, format);
        check(message.empty() == (block.kind != PastedBlock::Kind::Refused),
              "the grid and the reader disagree on refusing the block");
        const std::u16string copy = grid.copyText(conditions, u"\n");
        if (!message.empty()) {
            check(copy == before, "a refused block changed the grid");
            continue;
        }
        CoalComparison fresh;
        check(fresh.paste(copy, main, format).empty(), "the grid's own copy is refused");
        check(fresh.columns() == grid.columns(), "the copy pastes back as other coals");
        for (int c = 0; c < grid.columns(); ++c) {
            check(fresh.cell(CoalComparison::nameRow, c) == grid.cell(CoalComparison::nameRow, c),
                  "a coal's name changed in the round trip");
            check(fresh.entries(c) == grid.entries(c),
                  "a coal's entries changed in the round trip");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    if (size >= 2 && data[0] == 0xFF && data[1] == 0xFE) {
        std::u16string text((size - 2) / 2, u'\0');
        std::memcpy(text.data(), data + 2, text.size() * 2);
        checkText(text);
    } else {
        checkText(fromUtf8(std::string_view(reinterpret_cast<const char*>(data), size)));
    }
    return 0;
}
