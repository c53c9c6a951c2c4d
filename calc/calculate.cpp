#include "calc/calculate.h"

#include "calc/quantities.h"

#include <algorithm>
#include <bit>

namespace {

std::u16string captionOf(unsigned bit) {
    return caption(entries[std::countr_zero(bit)]);
}

// What usually makes a step fail: any step can overflow; some fail with an invalid
// operation or a division by zero for a reason worth naming.
std::u16string hintFor(Step step, FailureKind kind) {
    if (kind == FailureKind::Overflow)
        return u"数值太大，超出了计算范围。";
    switch (step) {
    case Step::x:
        return u"全水分、碳、氢、氧、氮、硫全为零时烟气容积为零，无法计算。";
    case Step::S1:
    case Step::A1:
    case Step::S2:
    case Step::A2:
        return captionOf(entry::Qnet) + u"不能为零。";
    case Step::d1:
    case Step::d3:
        return u"折算硫分 S1 为负数时不能开立方：" + captionOf(entry::Sar) + u"和" +
               captionOf(entry::Qnet) + u"都不能为负数。";
    case Step::d2:
        return u"公式二要除以灰分项 A2 = Aar × 3736.8975 / Qnet,ar，" + captionOf(entry::Aar) +
               u"为零时无法计算。";
    default:
        return {};
    }
}

std::u16string arithmeticMessage(const CalcFailure& f) {
    std::u16string m = u"计算错误（";
    m += failureKindName(f.kind);
    m += u"）：";
    if (!f.step) {
        m += u"输入的数值不是有限数。\n请检查输入数据后再按“计算”。";
        return m;
    }
    const Quantity& q = quantity(*f.step);
    m += u"无法算出";
    m += q.name;
    if (!q.name.ends_with(u'）')) // a full-width bracket already sets the symbol apart
        m += u' ';
    m += q.symbol;
    m += u"。\n它由";
    int named = 0;
    for (const Entry& e : entries) {
        if (!(q.entries & (1u << (&e - entries.data()))))
            continue;
        if (named++ > 0)
            m += u'、';
        m += caption(e);
    }
    m += u"算出。";
    m += hintFor(*f.step, f.kind);
    m += u"\n未算出的结果栏已清空，请检查这些数据后再按“计算”。";
    return m;
}

bool isBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\u3000';
}

} // namespace

std::u16string conversionMessage(const CalcFailure& f, std::u16string_view caption,
                                 const NumberFormat& format) {
    std::u16string m = u"输入错误（";
    m += failureKindName(f.kind);
    m += u"）：\n“";
    m += caption;
    m += u"”";
    if (f.text.empty()) {
        m += u"没有填写数值。";
    } else if (f.groupedDigits) {
        // Both readings, written so that neither can be mistaken.
        std::u16string whole, decimal;
        for (char16_t c : f.text) {
            if (isBlank(c))
                continue;
            const bool dot = c == u'.' || c == u'\uFF0E';
            if (!dot)
                whole += c;
            decimal += dot ? format.decimal : c;
        }
        m += u"中的“" + quoteForMessage(f.text) + u"”有歧义：本机的数字格式用“.”分隔千位、用“";
        m += format.decimal;
        m += u"”作小数点。\n如果是整数，请写作“" + whole + u"”；如果是小数，请写作“" + decimal +
             u"”。";
    } else if (f.tooLarge) {
        m += u"中的“" + quoteForMessage(f.text) +
             u"”超出了数值的表示范围：绝对值不能超过约 1.8 × 10^308。";
    } else {
        m += u"中的“" + quoteForMessage(f.text) + u"”不是数字。";
        // "6,79" where '.' is the decimal point: say which mark this machine reads.
        const char16_t other = format.decimal == u'.' ? u',' : u'.';
        if (f.text.find(other) != std::u16string::npos && parseNumber(f.text, other))
            m += u"本机的数字格式用“" + std::u16string(1, format.decimal) + u"”作小数点。";
    }
    m += u"\n请改正后再按“计算”。";
    return m;
}

std::u16string_view failureKindName(FailureKind kind) {
    switch (kind) {
    case FailureKind::Conversion:
        return u"数字转换";
    case FailureKind::InvalidOperation:
        return u"无效运算";
    case FailureKind::DivisionByZero:
        return u"除以零";
    case FailureKind::Overflow:
        return u"溢出";
    }
    return {};
}

std::optional<CalcFailure> readNumber(std::u16string text, const NumberFormat& format,
                                      double& value) {
    // Where '.' groups digits, "23.570" may mean 23570: neither reading is safe.
    const bool grouped = format.group == u'.' && readsAsGroupedDigits(text);
    const std::optional<double> read = grouped ? std::nullopt : parseNumber(text, format.decimal);
    if (!read) {
        const bool tooLarge = !grouped && beyondDoubleRange(text, format.decimal);
        return CalcFailure{FailureKind::Conversion, std::nullopt, {},
                           std::move(text),         grouped,      tooLarge};
    }
    value = *read;
    return std::nullopt;
}

std::optional<CalcFailure> readEntries(const CalcWindow& w, const NumberFormat& format,
                                       DewPointInputs& in, std::array<std::u16string, 11>* texts) {
    for (const Entry& e : readingTable) {
        std::u16string text = w.entryText(e.input);
        if (texts)
            (*texts)[indexOf(e.input)] = text;
        if (std::optional<CalcFailure> bad = readNumber(std::move(text), format, in.*e.field)) {
            bad->entry = e.input;
            return bad;
        }
    }
    return std::nullopt;
}

std::u16string failureMessage(const CalcFailure& f, const NumberFormat& format) {
    return f.kind == FailureKind::Conversion
               ? conversionMessage(f, caption(entryOf(*f.entry)), format)
               : arithmeticMessage(f);
}

void showResults(CalcWindow& w, const DewPointResults& r, const NumberFormat& format) {
    for (Formula f : formulas)
        w.setResultText(f, r.formedResult(f) ? formatNumber(r.result(f), format.decimal) : u"");
    if (!r.failure)
        return;
    w.showError(failureMessage(*r.failure, format));
    if (r.failure->kind == FailureKind::Conversion)
        w.focusEntry(*r.failure->entry);
}

Calculation runCalculate(CalcWindow& w, const NumberFormat& format) {
    Calculation c;
    if (std::optional<CalcFailure> bad = readEntries(w, format, c.inputs, &c.texts)) {
        c.results.failure = std::move(bad);
        showResults(w, c.results, format);
        return c;
    }
    c.computed = true;
    c.results = computeDewPoints(c.inputs);
    showResults(w, c.results, format);
    return c;
}
