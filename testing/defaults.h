#pragma once

// The default entries, as the entries' table holds them (calc/entries.h, which the control
// table shows): the texts the window starts with, and the numbers they read as. Tests,
// benchmarks, fuzzing and tools take them from here. Core only: no window on the way.

#include "calc/calculate.h"

#include <array>
#include <string>

namespace testing_support {

// The text an entry starts with.
inline std::u16string defaultText(Input input) {
    return std::u16string(entryOf(input).defaultText);
}

// All eleven, by Input.
inline std::array<std::u16string, 11> defaultTexts() {
    std::array<std::u16string, 11> texts;
    for (const Entry& e : entries)
        texts[indexOf(e.input)] = e.defaultText;
    return texts;
}

// The default entries read as numbers, exactly as a Calculate reads them.
inline DewPointInputs defaultInputs() {
    DewPointInputs in;
    for (const Entry& e : readingTable)
        in.*e.field = *parseNumber(e.defaultText, u'.');
    return in;
}

// An ash-rich lean coal, as typed: formula two runs far below formulas one and three.
inline std::array<std::u16string, 11> leanCoalTexts() {
    return {u"7", u"28", u"56", u"2.6", u"2.5", u"0.9", u"3", u"21500", u"1.35", u"0.9", u"0.9"};
}

} // namespace testing_support
