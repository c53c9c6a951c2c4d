#pragma once

// The eleven entries, described once: the input each fills (Input, the member of
// DewPointInputs), its name as a Chinese boiler engineer says it, its symbol and unit, and
// the text the window's entry starts with (the legacy form's default). The
// Calculate command reads by this table, and messages and the calculation sheet name the
// entries from it. Which window control holds which entry is the window's (ui/controls.h).

#include "calc/dewpoint.h"

#include <array>
#include <string>
#include <string_view>

// The eleven entries, named by the input each fills, in the window's order.
enum class Input : int { Mt, Aar, Car, Har, Oar, Nar, Sar, Qnet, alpha, Ks, Ka };

struct Entry {
    Input input;
    double DewPointInputs::*field;
    std::u16string_view name;        // "收到基硫"
    std::u16string_view symbol;      // "St,ar"
    std::u16string_view unit;        // "" for a coefficient
    std::u16string_view defaultText; // what the window's entry starts with
};

// In the window's order, as Input numbers them. Messages, the sheet and the report name the
// entries as here; the window's own captions (ui/controls.h) keep the legacy form's words
// where they differ ("Qet,ar", "空气过量系数").
inline constexpr std::array<Entry, 11> entries{{
    {Input::Mt, &DewPointInputs::Mt, u"全水分", u"Mt", u"%", u"18.4"},
    {Input::Aar, &DewPointInputs::Aar, u"收到基灰分", u"Aar", u"%", u"6.79"},
    {Input::Car, &DewPointInputs::Car, u"收到基碳", u"Car", u"%", u"60.88"},
    {Input::Har, &DewPointInputs::Har, u"收到基氢", u"Har", u"%", u"3.49"},
    {Input::Oar, &DewPointInputs::Oar, u"收到基氧", u"Oar", u"%", u"9.46"},
    {Input::Nar, &DewPointInputs::Nar, u"收到基氮", u"Nar", u"%", u"0.7"},
    {Input::Sar, &DewPointInputs::Sar, u"收到基硫", u"St,ar", u"%", u"0.33"},
    {Input::Qnet, &DewPointInputs::Qnet, u"收到基低位发热量", u"Qnet,ar", u"kJ/kg", u"23570.0"},
    {Input::alpha, &DewPointInputs::alpha, u"除尘器出口过量空气系数", u"α", u"", u"1.4"},
    {Input::Ks, &DewPointInputs::Ks, u"SO2转化系数", u"Ks", u"", u"0.9"},
    {Input::Ka, &DewPointInputs::Ka, u"飞灰系数", u"Ka", u"", u"0.7"},
}};

constexpr std::size_t indexOf(Input input) {
    return static_cast<std::size_t>(input);
}

constexpr const Entry& entryOf(Input input) {
    return entries[indexOf(input)];
}

// Entries as bits, for the set of entries a quantity comes from: bit k is entries[k].
namespace entry {
inline constexpr unsigned Mt = 1u << 0, Aar = 1u << 1, Car = 1u << 2, Har = 1u << 3, Oar = 1u << 4,
                          Nar = 1u << 5, Sar = 1u << 6, Qnet = 1u << 7, alpha = 1u << 8,
                          Ks = 1u << 9, Ka = 1u << 10;
} // namespace entry

namespace detail {
constexpr bool followsInputs() {
    for (std::size_t k = 0; k < entries.size(); ++k)
        if (indexOf(entries[k].input) != k)
            return false;
    double DewPointInputs::*const byBit[] = {
        &DewPointInputs::Mt,    &DewPointInputs::Aar, &DewPointInputs::Car, &DewPointInputs::Har,
        &DewPointInputs::Oar,   &DewPointInputs::Nar, &DewPointInputs::Sar, &DewPointInputs::Qnet,
        &DewPointInputs::alpha, &DewPointInputs::Ks,  &DewPointInputs::Ka};
    for (std::size_t k = 0; k < entries.size(); ++k)
        if (entries[k].field != byBit[k])
            return false;
    return true;
}
static_assert(followsInputs(), "entries, Input and the entry:: bits follow one order");

// The Calculate command reads the coefficients first, then the analysis.
constexpr std::array<Entry, 11> inReadingOrder() {
    std::array<Entry, 11> order{};
    for (std::size_t k = 0; k < entries.size(); ++k)
        order[k] = entries[(k + 8) % entries.size()];
    return order;
}
} // namespace detail

// The order the Calculate command reads the entries in: α, Ks, Ka, then Mt … Qnet,ar. It
// is not the order of the window's rows.
inline constexpr std::array<Entry, 11> readingTable = detail::inReadingOrder();

// "收到基硫（St,ar）": the entry as messages, the sheet and the report name it.
inline std::u16string caption(const Entry& e) {
    std::u16string text(e.name);
    text += u'（';
    text += e.symbol;
    text += u'）';
    return text;
}
