#pragma once

// The eleven entries, described once: the member of DewPointInputs each fills, its name
// as a Chinese boiler engineer says it, its symbol and unit, and the window control that
// holds its text. The Calculate command reads by this table, and messages and the
// calculation sheet name the entries from it.

#include "calc/dewpoint.h"

#include <array>
#include <string>
#include <string_view>

struct Entry {
    double DewPointInputs::*field;
    std::u16string_view name;   // "收到基硫"
    std::u16string_view symbol; // "St,ar"
    std::u16string_view unit;   // "" for a coefficient
    std::string_view control;   // "Text7"
};

// In the window's row order: entry k is control Text(k+1).
inline constexpr std::array<Entry, 11> entries{{
    {&DewPointInputs::Mt, u"全水分", u"Mt", u"%", "Text1"},
    {&DewPointInputs::Aar, u"收到基灰分", u"Aar", u"%", "Text2"},
    {&DewPointInputs::Car, u"收到基碳", u"Car", u"%", "Text3"},
    {&DewPointInputs::Har, u"收到基氢", u"Har", u"%", "Text4"},
    {&DewPointInputs::Oar, u"收到基氧", u"Oar", u"%", "Text5"},
    {&DewPointInputs::Nar, u"收到基氮", u"Nar", u"%", "Text6"},
    {&DewPointInputs::Sar, u"收到基硫", u"St,ar", u"%", "Text7"},
    {&DewPointInputs::Qnet, u"收到基低位发热量", u"Qet,ar", u"kJ/kg", "Text8"},
    {&DewPointInputs::alpha, u"除尘器出口空气过量系数", u"α", u"", "Text9"},
    {&DewPointInputs::Ks, u"SO2转化系数", u"Ks", u"", "Text10"},
    {&DewPointInputs::Ka, u"飞灰系数", u"Ka", u"", "Text11"},
}};

// Entries as bits, for the set of entries a quantity comes from: bit k is entries[k].
namespace entry {
inline constexpr unsigned Mt = 1u << 0, Aar = 1u << 1, Car = 1u << 2, Har = 1u << 3, Oar = 1u << 4,
                          Nar = 1u << 5, Sar = 1u << 6, Qnet = 1u << 7, alpha = 1u << 8,
                          Ks = 1u << 9, Ka = 1u << 10;
} // namespace entry

namespace detail {
constexpr bool bitsFollowTable() {
    double DewPointInputs::*const byBit[] = {
        &DewPointInputs::Mt,    &DewPointInputs::Aar, &DewPointInputs::Car, &DewPointInputs::Har,
        &DewPointInputs::Oar,   &DewPointInputs::Nar, &DewPointInputs::Sar, &DewPointInputs::Qnet,
        &DewPointInputs::alpha, &DewPointInputs::Ks,  &DewPointInputs::Ka};
    for (std::size_t k = 0; k < entries.size(); ++k)
        if (entries[k].field != byBit[k])
            return false;
    return true;
}
static_assert(bitsFollowTable(), "entry:: bits name the entries in the table's order");

// The Calculate command reads the coefficients first, then the analysis.
constexpr std::array<Entry, 11> inReadingOrder() {
    std::array<Entry, 11> order{};
    for (std::size_t k = 0; k < entries.size(); ++k)
        order[k] = entries[(k + 8) % entries.size()];
    return order;
}
} // namespace detail

// The order the Calculate command reads the entries in: α, Ks, Ka, then Mt … Qet,ar. It is
// not the order of the window's rows.
inline constexpr std::array<Entry, 11> readingTable = detail::inReadingOrder();

// The entry held by `control`, or nullptr.
constexpr const Entry* entryAt(std::string_view control) {
    for (const Entry& e : entries)
        if (e.control == control)
            return &e;
    return nullptr;
}

// "收到基硫（St,ar）": the entry as messages name it, and as its caption in the window reads.
inline std::u16string caption(const Entry& e) {
    std::u16string text(e.name);
    text += u'（';
    text += e.symbol;
    text += u'）';
    return text;
}
