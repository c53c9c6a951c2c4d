/*
 * Converts between UTF-16 entry texts and doubles, and between UTF-16 and UTF-8, with no state
 * kept between calls. Reading runs through asciiForm and asciiNumber, which fold the text to
 * trimmed ASCII, then wellFormed, which checks its grammar, then read, which converts it with
 * from_chars. When from_chars reports the value out of range, read uses tooLarge to tell overflow
 * from underflow. parseNumber and beyondDoubleRange share read and differ only in which outcome
 * they report. scaledDecimal multiplies on the decimal digit string itself, while formatNumber,
 * formatFixed and formatForPeople write doubles through to_chars.
 */
#include "calc/numtext.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

namespace {

// The ASCII character a UTF-16 unit of a number stands for: ' ' for a blank, '.' for a
// decimal point, 'e' for an exponent mark; 0 if it cannot be part of a number.
// Surrogates never can, so no pair needs decoding.
char asciiForm(char16_t c, char16_t decimalSeparator) {
    // The locale's separator is tested first, so with ',' as the decimal point "18,4" reads as
    // 18.4. '.' and the full-width full stop are taken as a decimal point under every locale.
    if (c == decimalSeparator || c == u'.' || c == u'\uFF0E')
        return '.';
    if (c >= u'0' && c <= u'9')
        return static_cast<char>(c);
    // Full-width digits map by their offset from U+FF10, so U+FF13 becomes '3'.
    if (c >= u'\uFF10' && c <= u'\uFF19')
        return static_cast<char>('0' + (c - u'\uFF10'));
    switch (c) {
    case u'+':
    case u'\uFF0B':
        return '+';
    case u'-':
    case u'\uFF0D':
        return '-';
    case u'e':
    case u'E':
    case u'\uFF25':
    case u'\uFF45':
        return 'e';
    case u' ':
    case u'\t':
    case u'\u3000':
        return ' ';
    default:
        return 0;
    }
}

// The text in ASCII form without the blanks around it; nullopt if some character
// cannot be part of a number.
std::optional<std::string> asciiNumber(std::u16string_view text, char16_t decimalSeparator) {
    std::string ascii;
    ascii.reserve(text.size());
    for (char16_t c : text) {
        const char a = asciiForm(c, decimalSeparator);
        if (a == 0)
            return std::nullopt;
        ascii += a;
    }
    // Empty or all-blank text yields "", which wellFormed rejects because it has no mantissa
    // digits. Blanks inside the text are kept, so "1 2" fails later.
    const std::size_t first = ascii.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::string();
    ascii.erase(ascii.find_last_not_of(' ') + 1);
    ascii.erase(0, first);
    return ascii;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Whether `s` is [sign] (digits [. digits] | . digits) [e [sign] digits].
bool wellFormed(std::string_view s) {
    std::size_t i = 0;
    const auto digits = [&] {
        const std::size_t start = i;
        while (i < s.size() && isDigit(s[i]))
            ++i;
        return i - start;
    };
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    // The mantissa counts the digits on both sides of the point: ".5" and "5." pass, while "." and
    // "+" alone have zero digits.
    std::size_t mantissa = digits();
    if (i < s.size() && s[i] == '.') {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0)
        return false;
    // An exponent mark needs at least one digit after its sign, so "1e" and "1e+" fail.
    if (i < s.size() && s[i] == 'e') {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            ++i;
        if (digits() == 0)
            return false;
    }
    return i == s.size();
}

// For a well-formed number that from_chars found out of range: whether it is too
// large (rather than too small). The decimal exponent of its first significant digit
// decides; exponents are saturated, as only their sign matters here.
bool tooLarge(std::string_view s) {
    std::size_t i = (s[0] == '+' || s[0] == '-') ? 1 : 0;
    const std::size_t dot = s.find('.');
    const std::size_t mantissaEnd = std::min(s.find('e'), s.size());
    const std::size_t intEnd = std::min(dot, mantissaEnd);
    // decimal exponent of the digit at i, before the 'e' part
    long long position = static_cast<long long>(intEnd - i) - 1;
    // Leading zeros move the position down by one each. For "0.00123e-400" the digit '1' sits at
    // -3, and -3 - 400 < 0 means too small. For "123e400" the position is 2, and 2 + 400 >= 0
    // means too large.
    for (; i < mantissaEnd; ++i) {
        if (s[i] == '.')
            continue;
        if (s[i] != '0')
            break;
        --position;
    }
    long long exponent = 0;
    if (mantissaEnd < s.size()) {
        std::size_t j = mantissaEnd + 1;
        const bool negative = s[j] == '-';
        if (s[j] == '+' || s[j] == '-')
            ++j;
        // The cap stops the exponent from overflowing long long when it has many digits. The
        // position can never offset a value that large.
        constexpr long long cap = 1'000'000'000'000LL;
        for (; j < s.size() && exponent < cap; ++j)
            exponent = exponent * 10 + (s[j] - '0');
        if (negative)
            exponent = -exponent;
    }
    return position + exponent >= 0;
}

bool isSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDFFF;
}

// Covers C0 and C1 controls, the line and paragraph separators, the left-to-right and
// right-to-left marks, the embedding and override marks, the isolates, and the Arabic letter mark.
bool unsafeToQuote(char16_t c) {
    const bool control = c < 0x20 || (c >= 0x7F && c < 0xA0);
    const bool lineOrDirection = c == 0x2028 || c == 0x2029 || (c >= 0x200E && c <= 0x200F) ||
                                 (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) ||
                                 c == 0x061C;
    return control || lineOrDirection;
}

} // namespace

namespace {

enum class Reading { Number, NotANumber, TooLarge };

Reading read(std::u16string_view text, char16_t decimalSeparator, double& value) {
    const std::optional<std::string> ascii = asciiNumber(text, decimalSeparator);
    if (!ascii || !wellFormed(*ascii))
        return Reading::NotANumber;
    const std::string_view number = *ascii;

    // from_chars takes no '+'; wellFormed has already checked what follows it.
    const std::string_view digits = number[0] == '+' ? number.substr(1) : number;
    // general accepts both fixed and exponent forms. The text has already been folded to ASCII
    // with '.' as its point, so from_chars needs no locale.
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value,
                                           std::chars_format::general);
    // The whole text must be consumed. Otherwise a prefix would read as a number.
    if (end != digits.data() + digits.size())
        return Reading::NotANumber;
    // On result_out_of_range, from_chars leaves `value` untouched. An underflow therefore gets its
    // signed zero set explicitly below.
    if (ec == std::errc::result_out_of_range) {
        if (tooLarge(number))
            return Reading::TooLarge;
        value = number[0] == '-' ? -0.0 : 0.0;
        return Reading::Number;
    }
    return ec == std::errc() ? Reading::Number : Reading::NotANumber;
}

} // namespace

std::optional<double> parseNumber(std::u16string_view text, char16_t decimalSeparator) {
    double value = 0;
    if (read(text, decimalSeparator, value) != Reading::Number)
        return std::nullopt;
    return value;
}

bool beyondDoubleRange(std::u16string_view text, char16_t decimalSeparator) {
    double value = 0;
    return read(text, decimalSeparator, value) == Reading::TooLarge;
}

// "23.570" passes: the point is at 2 and the size is 2+4. "023.570", "1234.567", "23.57" and
// "-23.570" fail. The full-width full stop also counts as the mark, and the surrounding blanks are
// trimmed.
bool readsAsGroupedDigits(std::u16string_view text) {
    // The grouping mark itself is '.', so no other character stands for it here.
    const std::optional<std::string> ascii = asciiNumber(text, u'.');
    if (!ascii)
        return false;
    const std::string& s = *ascii;
    const std::size_t dot = s.find('.');
    if (dot == std::string::npos || dot < 1 || dot > 3 || s.size() != dot + 4 || s[0] == '0')
        return false;
    return std::all_of(s.begin(), s.begin() + dot, isDigit) &&
           std::all_of(s.begin() + dot + 1, s.end(), isDigit);
}

namespace {

template <class... Format>
std::u16string writeNumber(double value, char16_t decimalSeparator, Format... format) {
    // If the text does not fit in the buffer, for example with a large `decimals`, to_chars
    // reports an error and the result is empty.
    char buf[400]; // room for any double in fixed notation
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, format...);
    std::u16string out;
    if (ec != std::errc())
        return out;
    // Only the point is localised. Signs and the exponent's 'e' stay ASCII.
    for (const char* p = buf; p != end; ++p)
        out += *p == '.' ? decimalSeparator : static_cast<char16_t>(*p);
    return out;
}

} // namespace

std::u16string formatNumber(double value, char16_t decimalSeparator) {
    return writeNumber(value, decimalSeparator, std::chars_format::general);
}

std::u16string formatFixed(double value, int decimals, char16_t decimalSeparator) {
    return writeNumber(value, decimalSeparator, std::chars_format::fixed, decimals);
}

std::optional<std::u16string> scaledDecimal(std::u16string_view text, char16_t decimalSeparator,
                                            unsigned factor, int shift) {
    const std::optional<std::string> ascii = asciiNumber(text, decimalSeparator);
    if (!ascii || !wellFormed(*ascii))
        return std::nullopt;
    std::string_view s = *ascii;
    const bool negative = s[0] == '-';
    if (s[0] == '+' || s[0] == '-')
        s.remove_prefix(1);
    // The value as digits × 10^exponent.
    const std::size_t e = std::min(s.find('e'), s.size());
    // `shift` seeds the exponent, and a written exponent then adds to it.
    long long exponent = shift;
    if (e < s.size()) {
        long long written = 0;
        std::string_view x = s.substr(e + 1);
        const bool down = !x.empty() && x[0] == '-';
        if (!x.empty() && (x[0] == '+' || x[0] == '-'))
            x.remove_prefix(1);
        for (char c : x)
            written = std::min(written * 10 + (c - '0'), 1'000'000LL);
        exponent += down ? -written : written;
    }
    std::string digits(s.substr(0, e));
    if (const std::size_t dot = digits.find('.'); dot != std::string::npos) {
        // Each fraction digit lowers the exponent by one. With "22.35" and shift 3, the digits
        // become "2235" and the exponent 1, which gives "22350".
        exponent -= static_cast<long long>(digits.size() - dot - 1);
        digits.erase(dot, 1);
    }
    // digits × factor, by hand: the digits may be more than any integer holds.
    unsigned long long carry = 0;
    // The multiplication runs right to left, one digit at a time. 9 × factor + carry fits in
    // unsigned long long for any unsigned factor. "5600" × 41868 gives "234460800".
    for (std::size_t i = digits.size(); i-- > 0;) {
        const unsigned long long d =
            static_cast<unsigned long long>(digits[i] - '0') * factor + carry;
        digits[i] = static_cast<char>('0' + d % 10);
        carry = d / 10;
    }
    for (; carry > 0; carry /= 10)
        digits.insert(digits.begin(), static_cast<char>('0' + carry % 10));
    // Leading zeros are stripped, but at least one digit is kept, so "000" becomes "0".
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
    // Trailing zeros of a fraction say nothing: "23446.0800" is "23446.08".
    while (exponent < 0 && digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
        ++exponent;
    }
    // A zero result never carries a minus sign.
    std::string out = negative && digits != "0" ? "-" : "";
    if (exponent >= 0 && exponent <= 30) {
        out += digits + (digits == "0" ? "" : std::string(static_cast<std::size_t>(exponent), '0'));
    } else if (exponent < 0 && -exponent <= 30) {
        const std::size_t point = static_cast<std::size_t>(-exponent);
        if (digits.size() <= point)
            digits.insert(0, point - digits.size() + 1, '0');
        out += digits.substr(0, digits.size() - point) + '.' + digits.substr(digits.size() - point);
    } else {
        // Beyond 30 places either way the value is written as digits followed by 'e' and the
        // exponent.
        out += digits + 'e' + std::to_string(exponent);
    }
    std::u16string result;
    for (char c : out)
        result += c == '.' ? decimalSeparator : static_cast<char16_t>(c);
    return result;
}

std::u16string formatForPeople(double value, Figure kind, char16_t decimalSeparator) {
    // Infinities and NaN take formatNumber's text, because rounding does not apply to them.
    if (!std::isfinite(value))
        return formatNumber(value, decimalSeparator);
    std::u16string text;
    if (kind != Figure::Quantity) {
        // Temperatures are shown to one place and percents to two.
        text = formatFixed(value, kind == Figure::Temperature ? 1 : 2, decimalSeparator);
    } else {
        // Four significant figures, correctly rounded, as d.ddde±X; then written out in
        // full from 10^-3 to below 10^15 ("0.04461", "798.0", "22780").
        char buf[32];
        const auto [end, ec] =
            std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 3);
        if (ec != std::errc())
            return text;
        const std::string_view s(buf, static_cast<std::size_t>(end - buf));
        const std::size_t e = s.find('e');
        const bool negative = s[0] == '-';
        std::string digits;
        for (char c : s.substr(0, e))
            if (isDigit(c))
                digits += c;
        int exponent = 0;
        // from_chars accepts no '+', so an exponent's '+' is skipped.
        std::from_chars(s.data() + e + (s[e + 1] == '+' ? 2 : 1), s.data() + s.size(), exponent);
        std::string out = negative ? "-" : "";
        // For example, 2.278e4 becomes "2278" plus one zero, which is "22780".
        if (exponent >= 4 && exponent < 15) {
            out += digits + std::string(static_cast<std::size_t>(exponent - 3), '0');
        } else if (exponent >= 0 && exponent < 4) {
            out += digits.substr(0, static_cast<std::size_t>(exponent) + 1);
            if (exponent < 3)
                out += '.' + digits.substr(static_cast<std::size_t>(exponent) + 1);
        } else if (exponent < 0 && exponent >= -3) {
            out += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
        } else {
            out += digits.substr(0, 1) + '.' + digits.substr(1) + 'e' + std::to_string(exponent);
        }
        for (char c : out)
            text += c == '.' ? decimalSeparator : static_cast<char16_t>(c);
    }
    // A figure that rounds to zero is zero, whichever side it came from: never "-0.0".
    if (!text.empty() && text[0] == u'-' &&
        text.find_first_of(u"123456789") == std::u16string::npos)
        text.erase(0, 1);
    return text;
}

std::u16string quoteForMessage(std::u16string_view text, std::size_t maxChars) {
    std::u16string out;
    std::size_t count = 0;
    // A surrogate pair counts as one character. The ellipsis is added only when text remains after
    // `maxChars` characters, so a text of exactly `maxChars` is kept whole.
    for (std::size_t i = 0; i < text.size(); ++count) {
        if (count == maxChars) {
            out += u'\u2026';
            break;
        }
        const char16_t c = text[i];
        // Only a high surrogate followed by a low one is kept as a pair. Either half standing
        // alone becomes U+FFFD below.
        const bool pair = c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() &&
                          text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
        if (pair) {
            out.append(text.substr(i, 2));
            i += 2;
            continue;
        }
        out += isSurrogate(c) || unsafeToQuote(c) ? u'\uFFFD' : c;
        ++i;
    }
    return out;
}

std::string toUtf8(std::u16string_view text) {
    std::string out;
    // One UTF-16 unit needs at most three bytes, and a pair of two units needs four, so three per
    // unit always suffices.
    out.reserve(text.size() * 3);
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // A pair combines into one code point: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        else if (c >= 0xD800 && c < 0xE000)
            c = 0xFFFD;
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | c >> 6);
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | c >> 12);
            out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | c >> 18);
            out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
            out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::u16string fromUtf8(std::string_view bytes) {
    std::u16string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const unsigned char lead = static_cast<unsigned char>(bytes[i]);
        // Lead bytes C0 and C1 are rejected because they could only start overlong two-byte forms.
        // Leads from F5 upward are rejected because they exceed U+10FFFF. A stray continuation
        // byte also gives length 0.
        const int length = lead < 0x80                   ? 1
                           : lead >= 0xC2 && lead < 0xE0 ? 2
                           : lead >= 0xE0 && lead < 0xF0 ? 3
                           : lead >= 0xF0 && lead < 0xF5 ? 4
                                                         : 0;
        char32_t c = length == 1   ? lead
                     : length == 2 ? lead & 0x1F
                     : length == 3 ? lead & 0x0F
                                   : lead & 0x07;
        // A sequence cut off by the end of the input is not well formed.
        bool wellFormed = length > 0 && i + static_cast<std::size_t>(length) <= bytes.size();
        for (int k = 1; wellFormed && k < length; ++k) {
            const unsigned char next =
                static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(k)]);
            wellFormed = (next & 0xC0) == 0x80;
            // Each continuation byte adds six bits below those gathered so far.
            c = c << 6 | (next & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not well formed either.
        wellFormed = wellFormed && !(length == 3 && (c < 0x800 || (c >= 0xD800 && c < 0xE000))) &&
                     !(length == 4 && (c < 0x10000 || c > 0x10FFFF));
        // On failure only one byte is consumed, so decoding resumes at the next byte, and each bad
        // byte gives one U+FFFD.
        if (!wellFormed) {
            out += u'\uFFFD';
            ++i;
            continue;
        }
        // Code points above the BMP are split into a high and a low surrogate.
        if (c >= 0x10000) {
            out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
        i += static_cast<std::size_t>(length);
    }
    return out;
}
