#pragma once

// The Calculate command: the eleven entry texts in, through the formulas
// (calc/dewpoint.h), the three result texts or a message out. It reaches the window
// only through CalcWindow, so it runs and is tested without a toolkit, and both windows
// share it. Text is UTF-16, as the toolkits hold it.

#include "calc/dewpoint.h"
#include "calc/entries.h"
#include "calc/numtext.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

// What the Calculate command needs of a window: its entries by the input each fills, its
// results by formula.
class CalcWindow {
public:
    virtual std::u16string entryText(Input input) const = 0;
    virtual void setResultText(Formula formula, std::u16string_view text) = 0;
    // Modal: returns once the user has closed the message.
    virtual void showError(std::u16string_view message) = 0;
    virtual void focusEntry(Input input) = 0;

protected:
    ~CalcWindow() = default;
};

// What one Calculate read and computed.
struct Calculation {
    bool computed = false; // false: it stopped at an entry that is not a number
    DewPointInputs inputs; // the numbers it computed with
    // The entries' texts as it read them, by Input: what a person typed, which views and
    // the report show as typed.
    std::array<std::u16string, 11> texts;
    DewPointResults results;
};

// Reads one entry's text as a number, in the user's format, into `value`; the failure
// (with no entry named yet) when the text is not a number.
std::optional<CalcFailure> readNumber(std::u16string text, const NumberFormat& format,
                                      double& value);

// Reads each entry once, in reading order, into `in`, keeping each text read in `texts`
// (by the entries' order), if given. Returns the failure of the first entry whose text is
// not a number; entries after it are not read.
std::optional<CalcFailure> readEntries(const CalcWindow& w, const NumberFormat& format,
                                       DewPointInputs& in,
                                       std::array<std::u16string, 11>* texts = nullptr);

// Writes the formed results, clears the fields not formed, and reports a failure
// (focus goes to the entry at fault).
void showResults(CalcWindow& w, const DewPointResults& r, const NumberFormat& format);

// The failure's kind as messages name it: 数字转换, 无效运算, 除以零, 溢出.
std::u16string_view failureKindName(FailureKind kind);

// The message for a text that is not a number, naming the entry by `caption`.
std::u16string conversionMessage(const CalcFailure& f, std::u16string_view caption,
                                 const NumberFormat& format);

// The message shown for a failure, in the window's language: its kind, and for an
// arithmetic failure the quantity that could not be formed and the entries it comes from.
std::u16string failureMessage(const CalcFailure& f, const NumberFormat& format);

// The Calculate command: read, compute, show. A failure is reported and the program
// goes on with every entry as typed.
Calculation runCalculate(CalcWindow& w, const NumberFormat& format);
