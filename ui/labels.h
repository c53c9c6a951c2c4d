#pragma once

// A coal table's row label read as Chinese design documents and coal reports write it: the
// entry's symbol, its Chinese name, or both, in any order and spacing, with or without the
// basis prefix (收到基) and the unit, in half- or full-width brackets. A symbol of another
// basis (Mad, Cdaf, St,d, Qnet,d) or a quantity the formulas do not take (Vdaf, Qgr,ar,
// HGI, DT) names no entry and says why, so that it is never taken for the as-received
// figure. Standard library only.

#include <optional>
#include <string>
#include <string_view>

struct LabelMeaning {
    int entry = -1;      // the entry named (index into `entries`), or -1
    std::u16string unit; // the unit the label gives, as written ("MJ/kg"); empty when none
    // Why a label names no entry: "非收到基", "不需要", "名称与符号不一致", "不是输入项".
    std::u16string_view why;
    // Whether the label is a quantity of coal tables at all (an entry, another basis, one
    // not needed), as against text that is no label (a coal's name, a title).
    bool known() const { return entry >= 0 || why != notAnEntry; }

    static constexpr std::u16string_view otherBasis = u"非收到基";
    static constexpr std::u16string_view notNeeded = u"不需要";
    static constexpr std::u16string_view conflicting = u"名称与符号不一致";
    static constexpr std::u16string_view notAnEntry = u"不是输入项";
};

LabelMeaning readLabel(std::u16string_view label);

// The unit `text` is by itself ("%", "（%）", "kJ/kg", "℃"), as a unit column holds it, in the
// form a label's unit takes; none when it is no unit.
std::optional<std::u16string> unitOf(std::u16string_view text);

// How an entry's figure given in `unit` becomes the entry's own unit.
enum class UnitConversion {
    AsIs,        // the entry's unit, or none given (kJ/kg and J/g for Qnet,ar)
    Thousand,    // MJ/kg: the decimal point moves three places
    Kilocalorie, // kcal/kg: × 4.1868, the international-table calorie
};

// None: the entry cannot take `unit` (a percentage in "‰", a heat unit not known).
std::optional<UnitConversion> conversionFor(int entry, std::u16string_view unit);

// 1 kcal = 4.1868 kJ, the international-table calorie, as digits and a power of ten: the
// conversion is worked on the figure's decimal digits, so that it is exact.
inline constexpr unsigned kilojoulesPerKilocalorieDigits = 41868;
inline constexpr int kilojoulesPerKilocalorieShift = -4;
