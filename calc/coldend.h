#pragma once

// 冷端校核: whether the cold end of the last heating surface stays above the acid dew
// point. The wall sits between the flue gas and the medium it heats (air, or water), nearer
// the side that transfers heat better; it must clear each acid dew point of 酸露点对比 by a
// margin. For each dew point: how far the wall is from it, and the lowest gas and medium
// temperatures that would keep it clear.

#include "calc/acid.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class Surface { RotaryAirHeater, TubularAirHeater, LowTemperatureEconomizer };

// A surface, with its usual heat-transfer ratio and medium inlet temperature, ℃.
struct SurfaceType {
    Surface surface;
    std::u16string_view name;
    double k;
    double mediumTemperature;
};

inline constexpr std::array<SurfaceType, 3> surfaceTypes{{
    {Surface::RotaryAirHeater, u"回转式空气预热器", 1.0, 20},
    {Surface::TubularAirHeater, u"管式空气预热器", 1.0, 20},
    {Surface::LowTemperatureEconomizer, u"低温省煤器/烟气冷却器", 0.02, 70},
}};

const SurfaceType& surfaceType(Surface surface);

struct ColdEndConditions {
    Surface surface = Surface::RotaryAirHeater;
    double gasTemperature = 125;          // 排烟温度 ϑ, ℃
    double mediumTemperature = 20;        // 介质温度 t, ℃ (air inlet, or water inlet)
    double k = 1;                         // 传热系数比
    double margin = 10;                   // 裕量 Δ, ℃
    std::optional<std::size_t> designRow; // index into the rows; none: the highest dew point
};

// The check's entries, in reading order.
struct ColdEndEntry {
    std::u16string_view name;
    std::u16string_view unit;        // "" for a ratio
    std::u16string_view defaultText; // "": the surface's (coldEndDefaultTexts)
    std::u16string_view hint;        // the entry's hover text: what it is
};

inline constexpr std::array<ColdEndEntry, 4> coldEndEntries{{
    {u"排烟温度 ϑ", u"℃", u"125", u"烟气离开冷端受热面时的温度，即排烟温度。"},
    {u"介质温度 t", u"℃", u"",
     u"冷端受热面另一侧介质的进口温度：空气预热器为进口空气温度，低温省煤器为进水温度。"},
    {u"传热系数比 k", u"", u"",
     u"k =（烟气侧传热系数 × 烟气侧受热面份额）÷（介质侧传热系数 × 介质侧受热面份额），"
     u"空气预热器约为 1，水冷受热面约为 0.02。"},
    {u"裕量 Δ", u"℃", u"10", u"壁温至少应高出酸露点的温度，用来留出测量和计算的误差。"},
}};

// The entries' texts to begin with, and after choosing `surface`: its t and k.
std::array<std::u16string, 4> coldEndDefaultTexts(Surface surface, const NumberFormat& format);

// The entries read, or the message for the first one at fault and its place.
struct ColdEndReading {
    std::optional<ColdEndConditions> conditions;
    int badEntry = -1;
    std::u16string message;
};

// Reads the four texts with the Calculate command's number reader and messages; k not
// above zero and a negative Δ are refused too. The surface and the design row are not
// entries: they keep their defaults, for the caller to set.
ColdEndReading readColdEndEntries(const std::array<std::u16string, 4>& texts,
                                  const NumberFormat& format);

// The wall's cold-end temperature: (k ϑ + t) / (k + 1).
double wallTemperature(double gasTemperature, double mediumTemperature, double k);

// One acid dew point against the wall. With no dew point the rest is empty too.
struct ColdEndRow {
    std::u16string method;
    std::size_t comparisonRow = 0; // where it stands among 酸露点对比's rows
    std::optional<double> dewPoint;
    std::optional<double> margin;    // t_w − (t_d + Δ)
    std::optional<bool> satisfied;   // t_w ≥ t_d + Δ
    std::optional<double> lowestGas; // ϑ_min = ((t_d + Δ)(k + 1) − t) / k
    std::u16string_view lowestGasWhyNot;
    std::optional<double> lowestMedium; // t_min = (t_d + Δ)(k + 1) − k ϑ
};

// Below this k the wall follows the medium: the gas temperature hardly moves it, and a
// lowest gas temperature would be a figure no boiler reaches.
inline constexpr double wallFollowsMediumBelowK = 0.1;
inline constexpr std::u16string_view wallFollowsMedium =
    u"k 很小，壁温几乎只随介质温度变化，靠提高排烟温度无法使壁温达到要求，应提高介质进口温度。";

inline constexpr std::u16string_view satisfiedText = u"满足", notSatisfiedText = u"不满足";

// "满足", "不满足", or "" for a row with no dew point.
std::u16string_view verdict(const ColdEndRow& row);

struct ColdEndCheck {
    double wall = 0;                   // t_w, ℃
    std::optional<double> combined;    // 冷端综合温度 ϑ + t, for k == 1
    std::vector<ColdEndRow> rows;      // one per acid dew point, in the comparison's order
    std::optional<std::size_t> design; // the row the surface is designed against
};

// The rows are every acid dew point of `comparison` (not the water-vapour ones). The design
// row is `conditions.designRow` when that row has a dew point, else the highest dew point.
ColdEndCheck checkColdEnd(const AcidComparison& comparison, const ColdEndConditions& conditions);

// Formula two's caution: how far it runs below the lower of formulas one and three, when
// that is more than 5 ℃.
std::optional<double> formulaTwoRunsLow(double t1, double t2, double t3);
// The same for a Calculate's results; none unless all three formulas were formed.
std::optional<double> formulaTwoRunsLow(const DewPointResults& r);
inline constexpr double formulaTwoCautionAbove = 5;
inline constexpr std::u16string_view formulaTwoRunsLowWhy =
    u"公式二的灰分项 A2 直接作除数（Δt2 = S2^(1/3) × 125 / A2），灰分高的煤会把它压得很低，"
    u"此时宜以公式一、三或关联式为准。";
