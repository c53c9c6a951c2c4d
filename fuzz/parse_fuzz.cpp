// Text to number alone, on any UTF-16 text: no accepted text gives a non-finite value,
// what is accepted reads back the same after formatting, and a quoted text is never
// longer than its limit allows.

#include "calc/numtext.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    std::u16string text(size / 2, u'\0');
    std::memcpy(text.data(), data, text.size() * 2);
    for (char16_t separator : {u'.', u','}) {
        const std::optional<double> v = parseNumber(text, separator);
        if (!v)
            continue;
        if (!std::isfinite(*v))
            std::abort();
        const std::optional<double> back = parseNumber(formatNumber(*v, separator), separator);
        if (!back || std::memcmp(&*back, &*v, sizeof(double)) != 0)
            std::abort();
    }
    (void)readsAsGroupedDigits(text);
    if (quoteForMessage(text).size() > 2 * 40 + 1)
        std::abort();
    return 0;
}
