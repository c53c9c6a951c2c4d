#pragma once

// The default entries, as the control table holds them: the texts the window starts
// with, and the numbers they read as. Tests, benchmarks, fuzzing and tools take them
// from here.

#include "calc/calculate.h"
#include "ui/controls.h"

#include <string>
#include <string_view>

namespace testing_support {

// The text a control starts with ("" for a result field).
inline std::u16string defaultText(std::string_view control) {
    return std::u16string(findControl(control)->text);
}

// The default entries read as numbers, exactly as a Calculate reads them.
inline DewPointInputs defaultInputs() {
    DewPointInputs in;
    for (const Entry& e : readingTable)
        in.*e.field = *parseNumber(defaultText(e.control), u'.');
    return in;
}

} // namespace testing_support
