/*
 * Cold-end checks. readColdEndEntries turns the four entry texts into ColdEndConditions, or names
 * the first entry at fault. checkColdEnd then sets the wall temperature against each acid dew
 * point of the comparison. It gives each row its margin, its verdict, the lowest gas and medium
 * temperatures that would still clear it, and picks the design row. Per-surface defaults come from
 * surfaceTypes.
 */
#include "calc/coldend.h"

#include <algorithm>
#include <cmath>

namespace {

std::u16string caption(const ColdEndEntry& e) {
    std::u16string c(e.name);
    if (!e.unit.empty())
        c += u"（" + std::u16string(e.unit) + u"）";
    return c;
}

ColdEndReading refuse(int entry, std::u16string_view why) {
    ColdEndReading r;
    r.badEntry = entry;
    r.message = u"输入错误：“" + caption(coldEndEntries[entry]) + u"”" + std::u16string(why) +
                u"\n请改正后再按“计算”。";
    return r;
}

std::optional<double> ifFinite(double v) {
    return std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
}

} // namespace

const SurfaceType& surfaceType(Surface surface) {
    // Every Surface value is listed in surfaceTypes, so the search always finds one.
    return *std::find_if(surfaceTypes.begin(), surfaceTypes.end(),
                         [surface](const SurfaceType& s) { return s.surface == surface; });
}

std::array<std::u16string, 4> coldEndDefaultTexts(Surface surface, const NumberFormat& format) {
    const SurfaceType& s = surfaceType(surface);
    return {std::u16string(coldEndEntries[0].defaultText),
            formatNumber(s.mediumTemperature, format.decimal), formatNumber(s.k, format.decimal),
            std::u16string(coldEndEntries[3].defaultText)};
}

ColdEndReading readColdEndEntries(const std::array<std::u16string, 4>& texts,
                                  const NumberFormat& format) {
    double values[4] = {};
    for (int k = 0; k < 4; ++k) {
        // Entries are read in order, and the first text that is not a number ends the reading. Its
        // index goes into badEntry and conditions stays empty.
        if (std::optional<CalcFailure> bad = readNumber(texts[k], format, values[k])) {
            ColdEndReading r;
            r.badEntry = k;
            r.message = conversionMessage(*bad, caption(coldEndEntries[k]), format);
            return r;
        }
    }
    ColdEndConditions c;
    c.gasTemperature = values[0];
    c.mediumTemperature = values[1];
    c.k = values[2];
    c.margin = values[3];
    // Zero and negative k are refused, while a zero margin is accepted.
    if (!(c.k > 0))
        return refuse(2, u"必须大于零。");
    if (c.margin < 0)
        return refuse(3, u"不能为负数。");
    ColdEndReading r;
    r.conditions = c;
    return r;
}

double wallTemperature(double gasTemperature, double mediumTemperature, double k) {
    // For example, k 1, ϑ 125 and t 20 give 72.5 ℃. With k 0.02 and t 70 the wall is about 71.1 ℃,
    // close to the medium.
    return (k * gasTemperature + mediumTemperature) / (k + 1);
}

std::u16string_view verdict(const ColdEndRow& row) {
    if (!row.satisfied)
        return {};
    return *row.satisfied ? satisfiedText : notSatisfiedText;
}

ColdEndCheck checkColdEnd(const AcidComparison& comparison, const ColdEndConditions& conditions) {
    const double k = conditions.k, gas = conditions.gasTemperature,
                 medium = conditions.mediumTemperature;
    ColdEndCheck check;
    check.wall = wallTemperature(gas, medium, k);
    // The comparison is exact: only a ratio of exactly 1 gives the combined temperature.
    if (k == 1)
        check.combined = gas + medium;

    for (std::size_t i = 0; i < comparison.rows.size(); ++i) {
        const AcidRow& a = comparison.rows[i];
        if (a.waterVapour)
            continue;
        ColdEndRow r;
        r.method = a.method;
        r.comparisonRow = i;
        if (a.celsius) {
            // Both lowest temperatures solve wallTemperature = needed. For example, dew point 120,
            // Δ 10, k 1, t 20 and ϑ 125 give needed 130, margin −57.5, lowest gas 240 and lowest
            // medium 135. Rows without a dew point keep only their method and index.
            const double needed = *a.celsius + conditions.margin;
            r.dewPoint = a.celsius;
            r.margin = check.wall - needed;
            r.satisfied = check.wall >= needed;
            if (k < wallFollowsMediumBelowK)
                r.lowestGasWhyNot = wallFollowsMedium;
            else
                r.lowestGas = ifFinite((needed * (k + 1) - medium) / k);
            r.lowestMedium = needed * (k + 1) - k * gas;
        }
        check.rows.push_back(std::move(r));
    }

    const auto& rows = check.rows;
    // A chosen row that is out of range or has no dew point falls back to the highest dew point.
    // When no row has a dew point, design stays empty.
    if (const auto chosen = conditions.designRow;
        chosen && *chosen < rows.size() && rows[*chosen].dewPoint) {
        check.design = chosen;
    } else {
        // The first of the highest, so that a tie goes to the row listed first.
        std::optional<std::size_t> highest;
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].dewPoint && (!highest || *rows[i].dewPoint > *rows[*highest].dewPoint))
                highest = i;
        check.design = highest;
    }
    return check;
}

std::optional<double> formulaTwoRunsLow(double t1, double t2, double t3) {
    // For example, t1 130, t2 110 and t3 128 give 18, which is returned. A gap of 5 or less gives
    // none.
    const double low = std::min(t1, t3) - t2;
    if (low > formulaTwoCautionAbove)
        return low;
    return std::nullopt;
}

std::optional<double> formulaTwoRunsLow(const DewPointResults& r) {
    return r.formed == 3 ? formulaTwoRunsLow(r.t1, r.t2, r.t3) : std::nullopt;
}
