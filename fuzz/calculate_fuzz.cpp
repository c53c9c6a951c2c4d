// The Calculate command on an in-memory window, on any eleven texts. The first byte
// picks the number format; the rest, read as UTF-16 units, splits at '\n' into the
// entries in reading order (missing ones are empty).

#include "calc/calculate.h"
#include "testing/memory_window.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void check(bool ok) {
    if (!ok)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    if (size == 0)
        return 0;
    NumberFormat format;
    if (data[0] & 1)
        format = {u',', u'.'}; // a German-style locale
    std::u16string units((size - 1) / 2, u'\0');
    std::memcpy(units.data(), data + 1, units.size() * 2);
    std::u16string_view rest = units;

    testing_support::MemoryWindow w;
    for (const Entry& e : readingTable) {
        const std::size_t cut = rest.find(u'\n');
        w.entry(e.input) = rest.substr(0, cut);
        rest = cut == std::u16string_view::npos ? std::u16string_view() : rest.substr(cut + 1);
    }
    for (std::u16string& text : w.results)
        text = u"stale";
    const auto typed = w.entries;

    const Calculation c = runCalculate(w, format);

    DewPointInputs in;
    const bool readable = !readEntries(w, format, in);
    check(readable == c.computed);
    const DewPointResults r = readable ? computeDewPoints(in) : DewPointResults{};
    check(w.entries == typed);
    check(w.messages.size() == (readable && !r.failure ? 0u : 1u));
    for (Formula f : formulas) {
        const std::u16string& shown = w.result(f);
        if (!r.formedResult(f)) {
            check(shown.empty());
            continue;
        }
        const double t = r.result(f);
        check(std::isfinite(t));
        const std::optional<double> back = parseNumber(shown, format.decimal);
        check(back && *back == t && std::signbit(*back) == std::signbit(t));
    }
    return 0;
}
