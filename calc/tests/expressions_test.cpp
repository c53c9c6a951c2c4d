// The expressions the sheet and the report print are what the core computes: each one,
// read by an evaluator of this test's own with every symbol's whole value, gives the core's
// value of its step. A constant changed on one side only fails here.

#include "calc/entries.h"
#include "calc/quantities.h"
#include "testing/defaults.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <stdexcept>

namespace {

// Numbers, symbols (letters, digits, ',', 'Δ', 'α'), + - × / ^ and brackets; a product and a
// quotient bind tighter than a sum, a power tighter still; each chain left to right.
class Evaluator {
public:
    // values is held by reference, so the map must outlive the evaluator; each one here is a
    // temporary used within one statement.
    Evaluator(std::u16string_view text, const std::map<std::u16string, double>& values)
        : text_(text)
        , values_(values) {}

    // The whole text must be consumed; anything left over, such as the second '^' of a^b^c, throws
    // instead of being ignored.
    double evaluate() {
        const double v = sum();
        skipBlanks();
        if (at_ != text_.size())
            throw std::runtime_error("text after the expression");
        return v;
    }

private:
    void skipBlanks() {
        while (at_ < text_.size() && text_[at_] == u' ')
            ++at_;
    }
    // Skips blanks first, so blanks may stand before any operator or bracket.
    bool take(char16_t c) {
        skipBlanks();
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }
    // Each loop folds to the left: a − b − c is (a − b) − c.
    double sum() {
        double v = product();
        for (;;) {
            if (take(u'+'))
                v = v + product();
            else if (take(u'-'))
                v = v - product();
            else
                return v;
        }
    }
    double product() {
        double v = power();
        for (;;) {
            if (take(u'×'))
                v = v * power();
            else if (take(u'/'))
                v = v / power();
            else
                return v;
        }
    }
    // Base and exponent are both primaries, so an exponent holding an operator needs brackets, and
    // a second '^' is left unread and makes evaluate throw.
    double power() {
        const double base = primary();
        return take(u'^') ? std::pow(base, primary()) : base;
    }
    static bool symbolic(char16_t c) {
        return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'Δ' || c == u'α';
    }
    // There is no unary minus: a leading '-' reaches the number branch with no digits and throws.
    double primary() {
        skipBlanks();
        if (take(u'(')) {
            const double v = sum();
            if (!take(u')'))
                throw std::runtime_error("no closing bracket");
            return v;
        }
        const std::size_t from = at_;
        // A symbol starts with a letter, Δ or α and may then hold digits and commas, so text after
        // a comma belongs to the symbol.
        if (at_ < text_.size() && symbolic(text_[at_])) {
            while (at_ < text_.size() && (symbolic(text_[at_]) || text_[at_] == u',' ||
                                          (text_[at_] >= u'0' && text_[at_] <= u'9')))
                ++at_;
            const auto found = values_.find(std::u16string(text_.substr(from, at_ - from)));
            if (found == values_.end())
                throw std::runtime_error("unknown symbol " +
                                         toUtf8(text_.substr(from, at_ - from)));
            return found->second;
        }
        // Numbers are digits and '.' only, with no exponent; parseNumber reads them with '.', and
        // an empty span throws.
        while (at_ < text_.size() &&
               ((text_[at_] >= u'0' && text_[at_] <= u'9') || text_[at_] == u'.'))
            ++at_;
        const std::optional<double> n = parseNumber(text_.substr(from, at_ - from), u'.');
        if (!n)
            throw std::runtime_error("no number at " + std::to_string(from));
        return *n;
    }

    std::u16string_view text_;
    const std::map<std::u16string, double>& values_;
    std::size_t at_ = 0;
};

struct Coal {
    const char* name;
    DewPointInputs in;
};

void PrintTo(const Coal& c, std::ostream* out) {
    *out << c.name;
}

class PrintedExpression : public testing::TestWithParam<Coal> {};

TEST_P(PrintedExpression, GivesTheCoresValueOfItsStep) {
    const DewPointInputs& in = GetParam().in;
    const DewPointResults r = computeDewPoints(in);
    ASSERT_FALSE(r.failure);
    std::map<std::u16string, double> values;
    // Every entry's symbol starts out as its input value.
    for (const Entry& e : entries)
        values[std::u16string(e.symbol)] = in.*e.field;
    for (const Quantity& q : quantities) {
        // One evaluator per expression, each starting at the text's beginning.
        const double printed = Evaluator(q.expression, values).evaluate();
        const double core = r.steps[q.step];
        // The tolerance is relative at 1e-12, so a step whose core value is 0 must come out as
        // exactly 0.
        EXPECT_NEAR(printed, core, 1e-12 * std::abs(core))
            << toUtf8(q.symbol) << " = " << toUtf8(q.expression);
        values[std::u16string(q.symbol)] = core; // later steps take the core's value, whole
    }
}

DewPointInputs lean() {
    DewPointInputs in;
    const std::array<std::u16string, 11> texts = testing_support::leanCoalTexts();
    for (const Entry& e : entries)
        in.*e.field = *parseNumber(texts[indexOf(e.input)], u'.');
    return in;
}

DewPointInputs lignite() {
    DewPointInputs in;
    // Comma operators set several fields in one statement.
    in.Mt = 32, in.Aar = 17.5, in.Car = 35.8, in.Har = 2.5, in.Oar = 11.14, in.Nar = 0.66;
    in.Sar = 0.4, in.Qnet = 12560, in.alpha = 1.25, in.Ks = 0.85, in.Ka = 0.6;
    return in;
}

// The name generator uses each coal's name, which must stay a valid test name.
INSTANTIATE_TEST_SUITE_P(Coals, PrintedExpression,
                         testing::Values(Coal{"defaults", testing_support::defaultInputs()},
                                         Coal{"lean", lean()}, Coal{"lignite", lignite()}),
                         [](const testing::TestParamInfo<Coal>& info) { return info.param.name; });

} // namespace
