#pragma once

// Every quantity the formulas form, described for people: its name as a Chinese boiler
// engineer says it, its symbol and unit, its expression in the entries' symbols in the
// grouping the core evaluates it in, and the entries it is computed from. Messages and
// the calculation sheet are written from this one table.

#include "calc/dewpoint.h"
#include "calc/entries.h"

#include <array>
#include <string_view>

struct Quantity {
    Step step;
    std::u16string_view name;
    std::u16string_view symbol;
    std::u16string_view unit;
    std::u16string_view expression;
    unsigned entries; // entry:: bits, followed through the quantities it uses
};

namespace detail {
inline constexpr unsigned airEntries =
    entry::Sar | entry::Ks | entry::Car | entry::Har | entry::Oar;                         // V0
inline constexpr unsigned gasEntries = airEntries | entry::alpha | entry::Mt | entry::Nar; // x
inline constexpr unsigned heatEntries = entry::Sar | entry::Aar | entry::Qnet;             // S, A
} // namespace detail

inline constexpr std::array<Quantity, stepCount> quantities{{
    {Step::V0, u"理论空气量", u"V0", u"m³/kg",
     u"(St,ar × 0.375 × Ks + Car) × 0.0889 + Har × 0.265 - Oar × 0.0333", detail::airEntries},
    {Step::VN2, u"理论氮气容积", u"VN2", u"m³/kg", u"Nar × 0.008 + V0 × 0.79",
     detail::airEntries | entry::Nar},
    {Step::VCO2, u"二氧化碳容积", u"VCO2", u"m³/kg", u"Car × 1.866 / 100", entry::Car},
    {Step::VSO2, u"二氧化硫容积", u"VSO2", u"m³/kg", u"St,ar × 0.7 / 100", entry::Sar},
    {Step::VH2O0, u"理论水蒸气容积", u"VH2O0", u"m³/kg", u"Har × 0.111 + Mt × 0.0124 + V0 × 0.0161",
     detail::airEntries | entry::Mt},
    {Step::x, u"水蒸气容积份额", u"x", u"%",
     u"((α - 1) × 0.0161 × V0 + VH2O0) × 100 / (VCO2 + VN2 + VSO2 + VH2O0 + (α - 1) × 1.0161 × V0)",
     detail::gasEntries},
    {Step::ts, u"水蒸气露点", u"ts", u"℃",
     u"((x × 8.4064 - 1.2102) - (x × 0.4794) × x) + ((x × 0.01042) × x) × x", detail::gasEntries},
    {Step::S1, u"折算硫分（每 MJ）", u"S1", u"%/(MJ/kg)", u"St,ar × 1000 / Qnet,ar",
     entry::Sar | entry::Qnet},
    {Step::A1, u"灰分项（每 MJ）", u"A1", u"%/(MJ/kg)", u"Aar × 900 / Qnet,ar",
     entry::Aar | entry::Qnet},
    {Step::d1, u"公式一露点升高值", u"Δt1", u"℃", u"S1^(1/3) × 201.5 / 1.25^A1",
     detail::heatEntries},
    {Step::d3, u"公式三露点升高值", u"Δt3", u"℃", u"S1^(1/3) × 201.5 / 1.23^A1",
     detail::heatEntries},
    {Step::S2, u"折算硫分（每 1000 kcal）", u"S2", u"%/(1000 kcal/kg)", u"St,ar × 4187 / Qnet,ar",
     entry::Sar | entry::Qnet},
    {Step::A2, u"灰分项（每 1000 kcal）", u"A2", u"%/(1000 kcal/kg)", u"Aar × 3736.8975 / Qnet,ar",
     entry::Aar | entry::Qnet},
    {Step::d2, u"公式二露点升高值", u"Δt2", u"℃", u"S2^(1/3) × 125 / A2", detail::heatEntries},
    {Step::t1, u"公式一酸露点", u"t1", u"℃", u"ts + Δt1", detail::gasEntries | detail::heatEntries},
    {Step::t2, u"公式二酸露点", u"t2", u"℃", u"ts + Δt2", detail::gasEntries | detail::heatEntries},
    {Step::t3, u"公式三酸露点", u"t3", u"℃", u"ts + Δt3", detail::gasEntries | detail::heatEntries},
}};

namespace detail {
constexpr bool followsStepOrder() {
    for (int k = 0; k < stepCount; ++k)
        if (quantities[k].step != static_cast<Step>(k))
            return false;
    return true;
}
static_assert(followsStepOrder(), "one description per step, in the order of Step");
} // namespace detail

inline constexpr const Quantity& quantity(Step step) {
    return quantities[static_cast<int>(step)];
}
