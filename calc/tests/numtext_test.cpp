/*
 * Tests the number-text routines. parseNumber reads a typed number with the user's decimal
 * separator, and formatNumber writes a double in its shortest form; a round-trip test over random
 * bit patterns ties the two together. quoteForMessage prepares typed text for showing inside a
 * message. readsAsGroupedDigits spots texts that read a thousand times too small where '.' groups
 * digits, and scaledDecimal rescales a figure on its digits. formatForPeople rounds figures for
 * display, and fromUtf8 is checked against toUtf8.
 */
#include "calc/numtext.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

namespace {

struct Accepted {
    const char16_t* text;
    char16_t separator;
    double value;
};

class ParseAccepted : public testing::TestWithParam<Accepted> {};

TEST_P(ParseAccepted, ReadsTheValue) {
    const std::optional<double> v = parseNumber(GetParam().text, GetParam().separator);
    ASSERT_TRUE(v) << testing::PrintToString(GetParam().text);
    // Compares bits, not values with ==, so "-0" must give −0.0 and not 0.0.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(*v), std::bit_cast<std::uint64_t>(GetParam().value))
        << testing::PrintToString(GetParam().text) << " read as " << *v;
}

// '.' reads as a decimal point whatever the separator, and the user's separator is accepted beside
// it. Full-width digits, signs, point and exponent letter read like their ASCII forms, and
// ideographic spaces count as blanks. Exponents too small for a double round to the nearest
// double, zero keeping its sign, instead of being refused.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseAccepted,
    testing::Values(
        // every default text, with either separator
        Accepted{u"18.4", u'.', 18.4}, Accepted{u"6.79", u'.', 6.79},
        Accepted{u"60.88", u'.', 60.88}, Accepted{u"3.49", u'.', 3.49},
        Accepted{u"9.46", u'.', 9.46}, Accepted{u"0.7", u',', 0.7}, Accepted{u"0.33", u',', 0.33},
        Accepted{u"23570.0", u',', 23570.0}, Accepted{u"1.4", u'.', 1.4},
        Accepted{u"0.9", u'.', 0.9},
        // the user's separator, and '.' beside it
        Accepted{u"0,33", u',', 0.33}, Accepted{u"23570", u',', 23570.0},
        // signs, exponents, bare points
        Accepted{u"-10", u'.', -10.0}, Accepted{u"+2.5", u'.', 2.5}, Accepted{u"1e3", u'.', 1000.0},
        Accepted{u"1.5E-2", u'.', 0.015}, Accepted{u"2,5e+1", u',', 25.0},
        Accepted{u".5", u'.', 0.5}, Accepted{u"5.", u'.', 5.0}, Accepted{u"-0", u'.', -0.0},
        Accepted{u"007", u'.', 7.0},
        // blanks around it
        Accepted{u"  18.4\t", u'.', 18.4}, Accepted{u"\u300018.4\u3000", u'.', 18.4},
        // full-width forms typed by a Chinese input method
        Accepted{u"１８．４", u'.', 18.4}, Accepted{u"－０．３３", u',', -0.33},
        Accepted{u"＋１Ｅ２", u'.', 100.0}, Accepted{u"２ｅ－１", u'.', 0.2},
        // too small for a double: the nearest double
        Accepted{u"1e-400", u'.', 0.0}, Accepted{u"-1e-99999999999999999999", u'.', -0.0},
        Accepted{u"4e-324", u'.', 4.9406564584124654e-324},
        Accepted{u"0.0000000000000000000000000000000001e-300", u'.', 0.0},
        Accepted{u"1.7976931348623157e308", u'.', 1.7976931348623157e308}));

struct Rejected {
    const char16_t* text;
    char16_t separator;
};

class ParseRejected : public testing::TestWithParam<Rejected> {};

TEST_P(ParseRejected, IsNotANumber) {
    EXPECT_FALSE(parseNumber(GetParam().text, GetParam().separator))
        << testing::PrintToString(GetParam().text);
}

// With '.' as separator a ',' is always refused, and with ',' a text holding both is refused, so
// grouping never passes for a decimal point. Infinities, NaN, hex floats and anything that
// overflows are refused. Control characters, direction marks, a lone surrogate and a character
// beyond the BMP are refused too.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseRejected,
    testing::Values(
        Rejected{u"", u'.'}, Rejected{u"   ", u'.'}, Rejected{u"\u3000", u','},
        Rejected{u"abc", u'.'}, Rejected{u"18.4%", u'.'}, Rejected{u"１８.４Ａ", u'.'},
        // digit grouping is never taken for a decimal point
        Rejected{u"23,570", u'.'}, Rejected{u"1,5", u'.'}, Rejected{u"1.234,5", u','},
        Rejected{u"1 000", u'.'}, Rejected{u"1.2.3", u'.'},
        // malformed signs and exponents
        Rejected{u"+", u'.'}, Rejected{u"-", u'.'}, Rejected{u".", u'.'}, Rejected{u"+-1", u'.'},
        Rejected{u"1e", u'.'}, Rejected{u"1e+", u'.'}, Rejected{u"e5", u'.'},
        Rejected{u"1e5.0", u'.'}, Rejected{u"1-", u'.'}, Rejected{u"--1", u'.'},
        // values that are no finite double
        Rejected{u"inf", u'.'}, Rejected{u"-INF", u'.'}, Rejected{u"Infinity", u'.'},
        Rejected{u"nan", u'.'}, Rejected{u"NaN", u','}, Rejected{u"0x1p3", u'.'},
        Rejected{u"1e309", u'.'}, Rejected{u"-1e400", u'.'},
        Rejected{u"1e99999999999999999999", u'.'},
        Rejected{u"17976931348623159077293051907890247336179769789423065727343008115773267580550096"
                 u"31327084773224075360211201138798713933576587897688144166224928474306394741243777"
                 u"67893424865485276302219601246094119453082952085005768838150682342462881473913110"
                 u"540827237163350510684586298239947245938479716304835356329624224137216",
                 u'.'},
        // other characters: control, direction marks, a lone surrogate, a letter beyond the BMP
        Rejected{u"1\n", u'.'}, Rejected{u"\u202E1", u'.'}, Rejected{u"1\xD800", u'.'},
        Rejected{u"\U0001D7CF", u'.'}));

TEST(ParseNumber, DoublesBeyondTheLargestAreTooLargeAndBelowTheSmallestRoundToZero) {
    // Just past DBL_MAX's rounding boundary is an overflow; just past half the
    // smallest subnormal rounds to it.
    EXPECT_FALSE(parseNumber(u"1.797693134862315808e308", u'.'));
    // A value just above half of denorm_min rounds up to it, not down to zero.
    EXPECT_EQ(parseNumber(u"2.4703282292062328e-324", u'.'),
              std::numeric_limits<double>::denorm_min());
}

struct Formatted {
    double value;
    char16_t separator;
    const char16_t* text;
};

class FormatNumber : public testing::TestWithParam<Formatted> {};

TEST_P(FormatNumber, WritesTheShortestGeneralForm) {
    EXPECT_EQ(formatNumber(GetParam().value, GetParam().separator), GetParam().text);
}

// The separator stands in for '.', any character, even U+066B, and whole values drop the fraction.
// 0.0001 stays fixed, but 1e-5 and 1.5e20 take an exponent with a sign and at least two digits.
INSTANTIATE_TEST_SUITE_P(Values, FormatNumber,
                         testing::Values(Formatted{87.28481783477017, u'.', u"87.28481783477017"},
                                         Formatted{86.55616282714003, u',', u"86,55616282714003"},
                                         Formatted{41.4, u'\u066B', u"41\u066B4"},
                                         Formatted{-3.0, u'.', u"-3"},
                                         Formatted{0.0001, u'.', u"0.0001"},
                                         Formatted{1e-5, u',', u"1e-05"},
                                         Formatted{1.5e20, u',', u"1,5e+20"}));

// Every finite double survives the trip to text and back, with either separator.
TEST(FormatNumber, ReadsBackToTheSameDouble) {
    std::mt19937_64 rng(7);
    for (int n = 0; n < 100000; ++n) {
        // Random 64-bit patterns cover every exponent, subnormals and both zeros included;
        // infinities and NaNs are skipped.
        const double v = std::bit_cast<double>(rng());
        if (!std::isfinite(v))
            continue;
        for (char16_t sep : {u'.', u','}) {
            const std::optional<double> back = parseNumber(formatNumber(v, sep), sep);
            // ASSERT stops at the first failing value, so one fault cannot print thousands of
            // lines.
            ASSERT_TRUE(back) << testing::PrintToString(formatNumber(v, sep));
            ASSERT_EQ(std::bit_cast<std::uint64_t>(*back), std::bit_cast<std::uint64_t>(v))
                << testing::PrintToString(formatNumber(v, sep));
        }
    }
}

TEST(QuoteForMessage, KeepsShortTextAsTyped) {
    // Short text comes back as typed, with a separator, Han characters or a character beyond the
    // BMP alike.
    EXPECT_EQ(quoteForMessage(u"0,33"), u"0,33");
    EXPECT_EQ(quoteForMessage(u"收到基硫"), u"收到基硫");
    EXPECT_EQ(quoteForMessage(u"🔥1"), u"🔥1");
}

TEST(QuoteForMessage, NeutralisesCharactersThatWouldGarbleTheMessage) {
    // Controls, the line separator U+2028, direction marks and overrides each become one U+FFFD,
    // so the quoted text cannot break the message's own layout.
    EXPECT_EQ(quoteForMessage(u"1\n2\t3\u2028"), u"1\uFFFD2\uFFFD3\uFFFD");
    EXPECT_EQ(quoteForMessage(u"\u202Eabc\u2066\u200F"), u"\uFFFDabc\uFFFD\uFFFD");
    // unpaired surrogates, high and low
    const char16_t lone[] = {u'a', 0xD83D, u'b', 0xDD25, 0};
    EXPECT_EQ(quoteForMessage(lone), u"a\uFFFDb\uFFFD");
}

TEST(QuoteForMessage, CutsLongTextByCharactersNeverInsideAPair) {
    const std::u16string longText(1 << 20, u'x');
    EXPECT_EQ(quoteForMessage(longText, 5), u"xxxxx\u2026");
    // The default limit is 40 characters, plus the ellipsis U+2026 that marks the cut.
    EXPECT_EQ(quoteForMessage(longText).size(), 40u + 1u);
    std::u16string han;
    for (int i = 0; i < 50; ++i)
        han += u"硫";
    // The limit counts characters, so three Han characters are kept whole.
    EXPECT_EQ(quoteForMessage(han, 3), u"硫硫硫\u2026");
    // 🔥 is two UTF-16 units and one character
    EXPECT_EQ(quoteForMessage(u"1🔥🔥🔥", 2), u"1🔥\u2026");
    // When the limit falls just before a pair, the whole pair is dropped, never half of it.
    EXPECT_EQ(quoteForMessage(u"12🔥", 2), u"12\u2026");
}

struct Grouped {
    const char16_t* text;
    bool grouped;
};

class GroupedDigits : public testing::TestWithParam<Grouped> {};

// Where '.' groups digits these texts are a thousand times what they would read as.
TEST_P(GroupedDigits, AreOneToThreeDigitsDotThreeDigits) {
    EXPECT_EQ(readsAsGroupedDigits(GetParam().text), GetParam().grouped);
}

// The form is 1 to 3 digits, '.', then exactly 3 digits, with blanks and full-width forms allowed.
// "23.570" qualifies, reading as 23.57 where 23570 was meant. A sign, a lone leading 0, more or
// fewer digits after the point, a second group, or ',' do not.
INSTANTIATE_TEST_SUITE_P(Texts, GroupedDigits,
                         testing::Values(Grouped{u"23.570", true}, Grouped{u"1.234", true},
                                         Grouped{u"999.000", true}, Grouped{u" 23.570\u3000", true},
                                         Grouped{u"２３．５７０", true},
                                         // the defaults and other decimals stay decimals
                                         Grouped{u"23570.0", false}, Grouped{u"6.79", false},
                                         Grouped{u"0.330", false}, Grouped{u"0.7", false},
                                         Grouped{u"1234.567", false}, Grouped{u"23.5700", false},
                                         Grouped{u"23.57", false}, Grouped{u"-23.570", false},
                                         Grouped{u"1.234.567", false}, Grouped{u"23,570", false},
                                         Grouped{u".570", false}, Grouped{u"", false}));

struct Scaled {
    const char16_t* text;
    char16_t decimal;
    unsigned factor;
    // Places to move the point, right when positive and left when negative.
    int shift;
    // The expected text, or nullptr when the input is no number and the result must be empty.
    const char16_t* product; // nullptr: not a number
};

class ScaledDecimal : public testing::TestWithParam<Scaled> {};

// MJ/kg and kcal/kg become kJ/kg on the figure's digits: the text reads as exactly what
// typing the product reads as, whatever the product's double would print as.
TEST_P(ScaledDecimal, MovesThePointOnTheDigits) {
    const Scaled& c = GetParam();
    // The result is the text's digits times factor, with the point moved shift places, written
    // with the decimal given.
    const std::optional<std::u16string> out = scaledDecimal(c.text, c.decimal, c.factor, c.shift);
    if (!c.product) {
        // The streamed message runs only on failure, when out holds a value, so *out is then
        // defined.
        EXPECT_FALSE(out) << testing::PrintToString(*out);
        return;
    }
    ASSERT_TRUE(out);
    EXPECT_EQ(*out, c.product);
    // It must also read as the same double as typing the product directly.
    EXPECT_EQ(parseNumber(*out, c.decimal), parseNumber(c.product, c.decimal));
}

// Worked: 5600 × 41868 = 234460800, and moving the point four places left gives 23446.08; 5135
// gives 214992180 and so 21499.218. Trailing zeros after the point go, so 3000.0 gives 12560.4. An
// exponent stays an exponent, so 1e-40 gives 1e-37, and the output uses the decimal given, so
// 22,3456 gives 22345,6.
INSTANTIATE_TEST_SUITE_P(
    Texts, ScaledDecimal,
    testing::Values(Scaled{u"22.35", u'.', 1, 3, u"22350"}, Scaled{u"23.44", u'.', 1, 3, u"23440"},
                    Scaled{u"0.5", u'.', 1, 3, u"500"}, Scaled{u"22,3456", u',', 1, 3, u"22345,6"},
                    Scaled{u" ２２．３５ ", u'.', 1, 3, u"22350"},
                    Scaled{u"-0.0004", u'.', 1, 3, u"-0.4"},
                    Scaled{u"2.235e1", u'.', 1, 3, u"22350"}, Scaled{u"0", u'.', 1, 3, u"0"},
                    Scaled{u"5600", u'.', 41868, -4, u"23446.08"},
                    Scaled{u"5135", u'.', 41868, -4, u"21499.218"},
                    Scaled{u"3000.0", u'.', 41868, -4, u"12560.4"},
                    Scaled{u"1e-40", u'.', 1, 3, u"1e-37"}, Scaled{u"23,440", u'.', 1, 3, nullptr},
                    Scaled{u"abc", u'.', 1, 3, nullptr}, Scaled{u"", u'.', 1, 3, nullptr}));

struct People {
    double value;
    Figure figure;
    const char16_t* shown;
};

class ForPeople : public testing::TestWithParam<People> {};

// Temperatures to 0.1 ℃, percentages to 0.01 %, the rest to four significant figures; never
// "-0.0".
TEST_P(ForPeople, RoundsAsTheFigureAllows) {
    EXPECT_EQ(formatForPeople(GetParam().value, GetParam().figure, u'.'), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Figures, ForPeople,
    testing::Values(
        People{87.28481783477017, Figure::Temperature, u"87.3"},
        People{-0.04, Figure::Temperature, u"0.0"}, People{-59.636, Figure::Temperature, u"-59.6"},
        People{100.05, Figure::Percent, u"100.05"}, People{-0.001, Figure::Percent, u"0.00"},
        People{8.32197, Figure::Quantity, u"8.322"}, People{798.04, Figure::Quantity, u"798.0"},
        People{576.05, Figure::Quantity, u"576.0"}, People{0.044609, Figure::Quantity, u"0.04461"},
        People{22778.3, Figure::Quantity, u"22780"}, People{9.99996, Figure::Quantity, u"10.00"},
        People{2.5e-6, Figure::Quantity, u"2.500e-6"},
        People{-0.00004, Figure::Quantity, u"-4.000e-5"}, People{0.0, Figure::Quantity, u"0.000"},
        People{-0.0, Figure::Quantity, u"0.000"}));

TEST(FromUtf8, ReadsBackWhatToUtf8WroteAndMarksWhatIsNotUtf8) {
    const std::u16string text = u"收到基低位发热量 Qnet,ar MJ/kg 🔥 α ℃";
    // The round trip through UTF-8 keeps Han characters, a character beyond the BMP, α and ℃.
    EXPECT_EQ(fromUtf8(toUtf8(text)), text);
    // Each invalid byte becomes one U+FFFD: the stray 0xFF, both bytes of the overlong C0 80, and
    // both of the truncated E6 94. The literal is split after \x80 because the hex escape would
    // otherwise swallow the following 'b'.
    EXPECT_EQ(fromUtf8("a\xff\xc0\x80"
                       "b\xe6\x94"),
              u"a\uFFFD\uFFFD\uFFFDb\uFFFD\uFFFD");
}

} // namespace
