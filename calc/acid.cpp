#include "calc/acid.h"

#include "calc/if97.h"
#include "calc/quantities.h"

#include <cmath>
#include <limits>

namespace {

constexpr std::u16string_view blanks = u" \t\u3000";

std::u16string caption(const AcidEntry& e) {
    std::u16string c(e.name);
    if (!e.unit.empty())
        c += u"（" + std::u16string(e.unit) + u"）";
    return c;
}

// "炉内 SO2→SO3 转化率（%）": the entry as messages name it; the measured SO3 by the unit it
// was read in.
std::u16string entryCaption(int entry, SO3Unit unit) {
    if (entry == 2 && unit == SO3Unit::MgPerM3Dry6)
        return std::u16string(acidEntries[2].name) + u"（mg/m³）";
    return caption(acidEntries[entry]);
}

AcidReading refuse(int entry, std::u16string_view subject, std::u16string_view why) {
    AcidReading r;
    r.badEntry = entry;
    r.message =
        u"输入错误：" + std::u16string(subject) + std::u16string(why) + u"\n请改正后再按“计算”。";
    return r;
}

// What a row needs of the Calculate, and whether that was formed.
struct Formed {
    const DewPointResults& r;

    bool has(Step step) const { return formedStep(r, step); }
    std::optional<double> operator[](Step step) const {
        return has(step) ? std::optional<double>(r.steps[step]) : std::nullopt;
    }
    std::u16string whyNot() const {
        if (!r.failure || !r.failure->step)
            return u"未算出：输入值不是有限数";
        return u"未算出：计算在 " + std::u16string(quantity(*r.failure->step).symbol) +
               u" 处停止（" + std::u16string(failureKindName(r.failure->kind)) + u"）";
    }
};

// The figures a row's basis quotes, to four significant figures: the basis says what a
// dew point came from; the figures whole are the sheet's and the comparison's own rows.
struct Writer {
    char16_t decimal;
    std::u16string operator()(double v) const {
        return formatForPeople(v, Figure::Quantity, decimal);
    }
};

AcidRow row(std::u16string method, std::u16string source) {
    return AcidRow{std::move(method), std::nullopt, {}, std::move(source), false};
}

// A value that came out of a correlation as infinite or NaN is no dew point.
void setValue(AcidRow& row, double value, std::u16string basis) {
    if (std::isfinite(value)) {
        row.celsius = value;
        row.basis = std::move(basis);
    } else {
        row.basis = u"结果不是有限数";
    }
}

// What each formula is. A publication is named only where its title, venue and year were
// checked against its own record; none of these was, so each says what it computes.
constexpr std::u16string_view methodSource = u"经验公式 t = ts + Δt（主窗口的结果）";
constexpr std::u16string_view pictureSource =
    u"主窗口公式图片的写法，Ka 作飞灰份额（本程序的解读）";

} // namespace

AcidReading readAcidEntries(const std::array<std::u16string, 4>& texts, SO3Unit unit,
                            const NumberFormat& format) {
    const bool measured = texts[2].find_first_not_of(blanks) != std::u16string::npos;
    double values[4] = {};
    for (int k = 0; k < 4; ++k) {
        if (k == 2 && !measured)
            continue; // no measured SO3: estimated
        if (std::optional<CalcFailure> bad = readNumber(texts[k], format, values[k])) {
            AcidReading r;
            r.badEntry = k;
            r.message = conversionMessage(*bad, entryCaption(k, unit), format);
            return r;
        }
    }
    AcidConditions c;
    c.furnaceRate = values[0];
    c.scrRate = values[1];
    if (measured)
        c.measuredSO3 = values[2];
    c.measuredUnit = unit;
    c.pressure = values[3];
    const auto quoted = [unit](int entry) {
        return u"“" + entryCaption(entry, unit) + u"”";
    };
    for (int k : {0, 1}) {
        const double rate = values[k];
        if (rate < 0)
            return refuse(k, quoted(k), u"不能为负数。");
        if (rate > 100)
            return refuse(k, quoted(k), u"不能大于 100 %。");
    }
    if (c.furnaceRate + c.scrRate > 100)
        return refuse(1, quoted(0) + u"与" + quoted(1),
                      u"之和超过了 100 %：转化的 SO2 不能多于烟气中的 SO2。");
    if (c.measuredSO3 && *c.measuredSO3 < 0)
        return refuse(2, quoted(2), u"不能为负数；不填则由燃料硫分估算。");
    if (!(c.pressure >= lowestGasPressure && c.pressure <= highestGasPressure)) {
        // Most often a figure in another unit (hPa, mbar) or a gauge pressure: show what
        // was typed beside the unit expected.
        const std::size_t first = texts[3].find_first_not_of(blanks);
        const std::size_t last = texts[3].find_last_not_of(blanks);
        return refuse(3, quoted(3),
                      u"应在 " + formatNumber(lowestGasPressure, format.decimal) + u"～" +
                          formatNumber(highestGasPressure, format.decimal) +
                          u" kPa 之间（绝对压力；单位是 kPa，输入的是“" +
                          quoteForMessage(texts[3].substr(first, last - first + 1)) + u"”）。");
    }
    AcidReading r;
    r.conditions = c;
    return r;
}

namespace {

// Verhoff–Banchero's coefficients: 1000 / T = a - b ln pH2O - c ln pSO3 + d ln pH2O ln pSO3,
// T in K, pressures in mmHg. Also solved for pSO3 (formula three's equivalent SO3).
constexpr double vbA = 2.276, vbB = 0.0294, vbC = 0.0858, vbD = 0.0062;

double verhoffBancheroInverse(double pH2O, double pSO3) {
    const double lw = std::log(pH2O), ls = std::log(pSO3);
    return vbA - vbB * lw - vbC * ls + vbD * lw * ls;
}

// Volumes of gas at 0 degC and 101.325 kPa, m3/kmol.
constexpr double molarVolume = 22.414;
// O2 in air, and the O2 emission figures are referred to, % by volume.
constexpr double airO2Percent = 21, referenceO2Percent = 6;

std::optional<double> ifFinite(double v) {
    return std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
}

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

} // namespace

double wetPpmToMgDry6(double ppm, const AcidGas& gas, double molarMass) {
    if (!gas.Vy || !gas.dryVolume || !gas.o2Percent)
        return notANumber;
    return ppm * *gas.Vy / *gas.dryVolume * molarMass / molarVolume *
           (airO2Percent - referenceO2Percent) / (airO2Percent - *gas.o2Percent);
}

double mgDry6ToWetPpm(double mg, const AcidGas& gas, double molarMass) {
    if (!gas.Vy || !gas.dryVolume || !gas.o2Percent)
        return notANumber;
    return mg * (airO2Percent - *gas.o2Percent) / (airO2Percent - referenceO2Percent) *
           molarVolume / molarMass * *gas.dryVolume / *gas.Vy;
}

double verhoffBanchero(double pH2O, double pSO3) {
    return 1000 / verhoffBancheroInverse(pH2O, pSO3) - 273.15;
}

double zareNezhad(double pH2O, double pSO3) {
    const double lw = std::log(pH2O), ls = std::log(pSO3);
    return 150 + 11.664 * ls + 8.1328 * lw - 0.383226 * ls * lw;
}

double okkes(double pH2O, double pSO3) {
    const double lw = std::log10(pH2O), ls = std::log10(pSO3);
    return 203.25 + 27.6 * lw + 10.83 * ls + 1.06 * std::pow(ls + 8, 2.19);
}

AcidComparison compareAcidDewPoints(const SheetSource& source, const AcidConditions& conditions) {
    using enum Step;
    const DewPointInputs& in = source.calculation.inputs;
    const Formed f{source.calculation.results};
    const Writer w{source.format.decimal};
    AcidComparison c;
    AcidGas& g = c.gas;

    if (f.has(x)) {
        const DewPointSteps& s = source.calculation.results.steps;
        g.Vy = s[VCO2] + s[VN2] + s[VSO2] + s[VH2O0] + (in.alpha - 1) * 1.0161 * s[V0];
        g.h2oFraction = s[x] / 100;
        g.so2ppm = s[VSO2] / *g.Vy * 1e6;
        g.dryVolume = ifFinite(s[VCO2] + s[VSO2] + s[VN2] + (in.alpha - 1) * s[V0]);
        // The excess air's O2; 21 × ... is 100 × 0.21 × ... to the last bit.
        if (g.dryVolume)
            g.o2Percent = ifFinite(airO2Percent * (in.alpha - 1) * s[V0] / *g.dryVolume);
        const bool measuredMg =
            conditions.measuredSO3 && conditions.measuredUnit == SO3Unit::MgPerM3Dry6;
        // The SO3 per kg of fuel, kg/kg: the correlations' ppm are by volume, the ash is by mass.
        double so3PerKg = 0;
        if (conditions.measuredSO3) {
            g.so3ppm = measuredMg
                           ? ifFinite(mgDry6ToWetPpm(*conditions.measuredSO3, g, molarMassSO3))
                           : conditions.measuredSO3;
            if (g.so3ppm)
                so3PerKg = *g.so3ppm * 1e-6 * *g.Vy * molarMassSO3 / molarVolume;
        } else {
            const double rate = conditions.furnaceRate + conditions.scrRate;
            g.so3ppm = s[VSO2] / *g.Vy * rate / 100 * 1e6;
            so3PerKg = s[VSO2] * rate / 100 * molarMassSO3 / molarVolume;
        }
        g.pH2O = *g.h2oFraction * conditions.pressure;
        if (g.so3ppm)
            g.pSO3 = *g.so3ppm / 1e6 * conditions.pressure;

        g.so2mg = ifFinite(wetPpmToMgDry6(*g.so2ppm, g, molarMassSO2));
        // A figure measured in mg/m3 is shown as it was typed, not as converted twice.
        g.so3mg = measuredMg ? conditions.measuredSO3
                  : g.so3ppm ? ifFinite(wetPpmToMgDry6(*g.so3ppm, g, molarMassSO3))
                             : std::nullopt;
        if (g.so3ppm)
            g.ashToSO3 = ifFinite(in.Aar / 100 * in.Ka / so3PerKg);
        if (f.has(t3)) {
            const double P = conditions.pressure * mmHgPerKPa;
            const double L = std::log(*g.pH2O * mmHgPerKPa);
            const double M = (vbA - vbB * L - 1000 / (s[t3] + 273.15)) / (vbC - vbD * L);
            g.formulaThreeSO3ppm = ifFinite(std::exp(M) / P * 1e6);
            if (g.formulaThreeSO3ppm)
                g.formulaThreeSO3mg =
                    ifFinite(wetPpmToMgDry6(*g.formulaThreeSO3ppm, g, molarMassSO3));
        }
    }

    // The window's three results, as on screen.
    const struct {
        const char16_t* method;
        Step result, S, A;
    } window[] = {{u"公式一（主窗口）", t1, S1, A1},
                  {u"公式二（主窗口）", t2, S2, A2},
                  {u"公式三（主窗口）", t3, S1, A1}};
    for (const auto& formula : window) {
        AcidRow r = row(formula.method, std::u16string(methodSource));
        if (f.has(formula.result))
            setValue(r, *f[formula.result],
                     u"ts = " + w(*f[ts]) + u" ℃，" + std::u16string(quantity(formula.S).symbol) +
                         u" = " + w(*f[formula.S]) + u"，" +
                         std::u16string(quantity(formula.A).symbol) + u" = " + w(*f[formula.A]));
        else
            r.basis = f.whyNot();
        c.rows.push_back(std::move(r));
    }

    // The forms the pictures show, with the fly ash's share Ka in the ash term.
    const double third = 1.0 / 3;
    const struct {
        const char16_t* method;
        Step S;
        double coefficient, base, heat;
        const char16_t* ash;
    } pictured[] = {{u"公式一按图示（含 Ka）", S1, 201.5, 1.25, 1000, u"Ka × Aar × 1000 / Qnet,ar"},
                    {u"公式三按图示（含 Ka）", S1, 201.5, 1.23, 1000, u"Ka × Aar × 1000 / Qnet,ar"},
                    {u"公式二按图示（含 Ka）", S2, 125, 1.05, 4187, u"Ka × Aar × 4187 / Qnet,ar"}};
    for (const auto& p : pictured) {
        AcidRow r = row(p.method, std::u16string(pictureSource));
        if (f.has(ts) && f.has(p.S)) {
            const double ash = in.Ka * in.Aar * p.heat / in.Qnet;
            const double t =
                *f[ts] + p.coefficient * std::pow(*f[p.S], third) / std::pow(p.base, ash);
            setValue(r, t,
                     u"ts = " + w(*f[ts]) + u" ℃，" + std::u16string(quantity(p.S).symbol) +
                         u" = " + w(*f[p.S]) + u"，Ka = " + w(in.Ka) + u"，" + p.ash + u" = " +
                         w(ash));
        } else {
            r.basis = f.whyNot();
        }
        c.rows.push_back(std::move(r));
    }

    // The water-vapour dew point: the method's cubic, and the steam tables.
    {
        AcidRow r = row(u"水蒸气露点 ts（三次式）", std::u16string(methodSource));
        r.waterVapour = true;
        if (f.has(ts))
            setValue(r, *f[ts], u"x = " + w(*f[x]) + u" %");
        else
            r.basis = f.whyNot();
        c.rows.push_back(std::move(r));
    }
    {
        AcidRow r = row(u"水蒸气露点（IAPWS-IF97）", u"IAPWS-IF97 饱和线（第 4 区）");
        r.waterVapour = true;
        if (!g.pH2O)
            r.basis = f.whyNot();
        else if (const double mpa = *g.pH2O / 1000;
                 !(mpa >= if97::lowestPressure && mpa <= if97::highestPressure))
            r.basis = u"水蒸气分压力 " + w(*g.pH2O) +
                      u" kPa 超出 IAPWS-IF97 饱和线的范围（0.611213 kPa～22.064 MPa）";
        else
            setValue(r, if97::saturationTemperature(mpa) - 273.15,
                     u"pH2O = " + w(*g.pH2O) + u" kPa");
        c.rows.push_back(std::move(r));
    }

    // The correlations on the partial pressures.
    const struct {
        const char16_t* method;
        double (*t)(double, double);
        double perKPa;
        const char16_t* unit;
        const char16_t* source;
    } correlations[] = {
        {u"Verhoff–Banchero", verhoffBanchero, mmHgPerKPa, u"mmHg",
         u"1000/T = 2.276 − 0.0294 ln pH2O − 0.0858 ln pSO3 + 0.0062 ln pH2O·ln pSO3（mmHg）"},
        {u"ZareNezhad", zareNezhad, mmHgPerKPa, u"mmHg",
         u"t = 150 + 11.664 ln pSO3 + 8.1328 ln pH2O − 0.383226 ln pSO3·ln pH2O（mmHg）"},
        {u"Okkes", okkes, 1 / kPaPerAtm, u"atm",
         u"t = 203.25 + 27.6 lg pH2O + 10.83 lg pSO3 + 1.06 (lg pSO3 + 8)^2.19（atm）"},
    };
    for (const auto& k : correlations) {
        AcidRow r = row(k.method, k.source);
        if (!g.pH2O) {
            r.basis = f.whyNot();
        } else if (!g.pSO3) {
            r.basis = u"实测 SO3 无法由 mg/m³ 换算为 ppm：干烟气量或其 O2 含量无意义";
        } else if (*g.pSO3 <= 0) {
            r.basis = *g.pSO3 < 0 ? u"SO3 分压为负数（硫分为负）：对数无定义"
                      : conditions.measuredSO3
                          ? u"实测 SO3 浓度为 0：ln 0 无定义"
                          : u"烟气中没有 SO3（硫分为零或两项转化率都为零）：ln 0 无定义";
        } else if (*g.pH2O <= 0) {
            r.basis = u"水蒸气分压力不大于零：对数无定义";
        } else {
            const double pw = *g.pH2O * k.perKPa, ps = *g.pSO3 * k.perKPa;
            const std::u16string basis =
                u"pH2O = " + w(pw) + u" " + k.unit + u"，pSO3 = " + w(ps) + u" " + k.unit;
            if (k.t == okkes && std::log10(ps) + 8 < 0)
                r.basis = u"SO3 分压低于 10^-8 atm，超出 Okkes 公式的范围";
            else if (k.t == verhoffBanchero && !(verhoffBancheroInverse(pw, ps) > 0))
                r.basis = u"1000 / T 不大于零，超出公式的范围";
            else
                setValue(r, k.t(pw, ps), basis);
        }
        c.rows.push_back(std::move(r));
    }
    return c;
}
