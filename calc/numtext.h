#pragma once

// Conversions between entry texts and doubles, with the user's number format. Text is
// UTF-16, as both toolkits hold it (QString, and Win32's wchar_t), so no codec is needed:
// every character a number may hold is a single UTF-16 unit.

#include <optional>
#include <string>
#include <string_view>

// The user's number format, from the toolkit's locale.
struct NumberFormat {
    char16_t decimal = u'.';
    char16_t group = u','; // digit-grouping mark; 0 where the locale has none
};

// A plain decimal number: optional blanks around it (space, tab, ideographic space),
// an optional sign, digits with `decimalSeparator` or '.' as the decimal point, and an
// optional exponent. The full-width digits, signs, full stop and 'E'/'e' of a Chinese
// input method read as their ASCII forms. Not numbers: empty text, digit grouping,
// "inf", "nan", hex floats, and values too large for a double. A value too small for
// a double reads as the nearest double.
std::optional<double> parseNumber(std::u16string_view text, char16_t decimalSeparator);

// Whether `text` is written as a number but its value is too large for a double
// ("1e999", 400 digits): parseNumber refuses it, and a message should say why.
bool beyondDoubleRange(std::u16string_view text, char16_t decimalSeparator);

// Whether `text` reads as digits grouped by '.': one to three digits not starting with
// 0, '.', exactly three digits, and nothing else but blanks around ("23.570"). Where the
// locale groups digits with '.', such a text means a thousand times what '.' as a
// decimal point would read.
bool readsAsGroupedDigits(std::u16string_view text);

// The shortest text that reads back to the same double, in general form (as %g
// chooses between fixed and exponent notation), with `decimalSeparator`.
std::u16string formatNumber(double value, char16_t decimalSeparator);

// `value` rounded to `decimals` places, with `decimalSeparator`: for figures shown as
// checks, never for results.
std::u16string formatFixed(double value, int decimals, char16_t decimalSeparator);

// The number `text` reads as, times factor × 10^shift, worked out on its decimal digits
// and written back as a plain decimal ("22.35" × 1 × 10^3 gives "22350", "5600" × 41868 ×
// 10^-4 gives "23446.08"), so that the result reads as exactly what typing the product
// would; none when `text` is not a number. ASCII digits and `decimalSeparator`.
std::optional<std::u16string> scaledDecimal(std::u16string_view text, char16_t decimalSeparator,
                                            unsigned factor, int shift);

// What a figure measures, which decides how far a person is shown it.
enum class Figure {
    Temperature, // 0.1 ℃
    Percent,     // 0.01 %
    Quantity,    // volumes, concentrations, ratios and the rest: 4 significant figures
};

// `value` rounded for a person to read, as `kind` says, with `decimalSeparator`; never
// "-0.0". The whole value stays formatNumber's.
std::u16string formatForPeople(double value, Figure kind, char16_t decimalSeparator);

// `text` made safe to quote in a message: control, line-break and direction-override
// characters and unpaired surrogates are replaced by U+FFFD, and anything past
// `maxChars` characters is cut off with an ellipsis, never inside a surrogate pair.
std::u16string quoteForMessage(std::u16string_view text, std::size_t maxChars = 40);

// `text` in UTF-8, for files the program writes; an unpaired surrogate becomes U+FFFD.
std::string toUtf8(std::u16string_view text);

// UTF-8 `bytes` as UTF-16, for files the program reads back; a byte that is no part of a
// well-formed sequence becomes U+FFFD.
std::u16string fromUtf8(std::string_view bytes);
