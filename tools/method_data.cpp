// Figures for the method pages, docs/method.md and docs/method.zh-CN.md, from the core
// library itself so the pages cannot drift from the program.
//   method_data --example [zh]       the worked example's table (Markdown)
//   method_data --sweeps DIR         one data file per plot, for gnuplot
//   method_data --check PAGE...      fails if a page's generated parts are not today's
//   method_data --update PAGE...     rewrites them in place
// A page whose name ends in ".zh-CN.md" gets its parts in Chinese. Each part sits between
// the lines <!-- NAME:begin --> and <!-- NAME:end -->; every page has all of them. Every
// mode first checks that the core still computes what the pages' prose says of it.

#include "calc/acid.h"
#include "calc/coldend.h"
#include "calc/dewpoint.h"
#include "calc/if97.h"
#include "calc/numtext.h"
#include "calc/quantities.h"
#include "testing/defaults.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using testing_support::defaultInputs;

const double third = 1.0 / 3; // the core's exponent for the cube roots

// The page is UTF-8; the core's texts are UTF-16.
std::string utf8(std::u16string_view text) {
    return toUtf8(text);
}

// As the result fields write it.
std::string shortest(double value) {
    return utf8(formatNumber(value, u'.'));
}

std::string fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value + 0.0); // no "-0.00"
    return text;
}

const char* say(bool zh, const char* english, const char* chinese) {
    return zh ? chinese : english;
}

// The cubic of step 7 in the core's grouping, for values of x that no default entry
// gives; facts() holds it to the core's own ts.
double cubic(double x) {
    return ((x * 8.4064 - 1.2102) - (x * 0.4794) * x) + ((x * 0.01042) * x) * x;
}

DewPointInputs with(double DewPointInputs::*field, double value) {
    DewPointInputs in = defaultInputs();
    in.*field = value;
    return in;
}

// Formula two as its picture reads: 125 ∛S2 / 1.05^(0.85 × A), A = Aar × 4187 / Qnet.
double pictured(const DewPointInputs& in, const DewPointSteps& s) {
    return std::pow(s[Step::S2], third) * 125 / std::pow(1.05, 0.85 * (in.Aar * 4187 / in.Qnet));
}

// The root of a function that changes sign once on [lo, hi].
double root(const std::function<double(double)>& f, double lo, double hi) {
    const bool rising = f(lo) < 0;
    for (int i = 0; i < 200 && hi - lo > 1e-12; ++i) {
        const double mid = (lo + hi) / 2;
        ((f(mid) < 0) == rising ? lo : hi) = mid;
    }
    return (lo + hi) / 2;
}

struct Sweep {
    const char* name;
    double DewPointInputs::*field;
    double from, to;
};

const Sweep sweepsPlotted[] = {{"sulfur", &DewPointInputs::Sar, 0.1, 5},
                               {"ash", &DewPointInputs::Aar, 2, 45},
                               {"moisture", &DewPointInputs::Mt, 2, 40},
                               {"excess_air", &DewPointInputs::alpha, 1.1, 2.0}};
constexpr int sweepSteps = 200;

double sweepValue(const Sweep& s, int i) {
    return s.from + (s.to - s.from) * i / sweepSteps;
}

// What the pages say of the core besides its numbers: the fly-ash shares in the ash terms,
// formula two dividing by its ash term, Ka entering nothing, and the cubic above being the
// core's. Checked on the defaults and every point plotted; false names what no longer holds.
bool facts() {
    bool hold = true;
    const auto fail = [&hold](const std::string& what, const DewPointInputs& in) {
        std::cerr << "the method pages no longer describe the core: " << what << " (Aar " << in.Aar
                  << ", Sar " << in.Sar << ", Mt " << in.Mt << ", alpha " << in.alpha << ")\n";
        hold = false;
    };
    std::vector<DewPointInputs> cases{defaultInputs()};
    for (const Sweep& s : sweepsPlotted)
        for (int i = 0; i <= sweepSteps; i += 10)
            cases.push_back(with(s.field, sweepValue(s, i)));
    for (const DewPointInputs& in : cases) {
        const DewPointResults r = computeDewPoints(in);
        const DewPointSteps& s = r.steps;
        if (r.formed != 3) {
            fail("a plotted point does not compute", in);
            continue;
        }
        if (cubic(s[Step::x]) != s[Step::ts])
            fail("ts is not the cubic in x", in);
        if (std::abs(s[Step::A1] / (in.Aar * 1000 / in.Qnet) - 0.9) > 1e-12)
            fail("A1 is not 0.9 times the ash per MJ", in);
        if (std::abs(s[Step::A2] / (in.Aar * 4187 / in.Qnet) - 1.05 * 0.85) > 1e-12)
            fail("A2 is not 1.05 x 0.85 times the ash per 1000 kcal", in);
        if (s[Step::d2] != std::pow(s[Step::S2], third) * 125 / s[Step::A2])
            fail("formula two does not divide by A2", in);
        if (s[Step::d1] != std::pow(s[Step::S1], third) * 201.5 / std::pow(1.25, s[Step::A1]) ||
            s[Step::d3] != std::pow(s[Step::S1], third) * 201.5 / std::pow(1.23, s[Step::A1]))
            fail("formulas one and three are not 201.5 S1^(1/3) / 1.25^A1 and / 1.23^A1", in);
        for (double ka : {0.0, 1.0, 1e6}) {
            DewPointInputs other = in;
            other.Ka = ka;
            const DewPointResults o = computeDewPoints(other);
            if (o.t1 != r.t1 || o.t2 != r.t2 || o.t3 != r.t3)
                fail("Ka changes a result", in);
        }
    }
    return hold;
}

std::string example(bool zh) {
    const DewPointResults r = computeDewPoints(defaultInputs());
    std::ostringstream out;
    if (zh) {
        // The 计算过程 view's own rows: its names, symbols and units, in its order.
        out << "| 符号 | 数值 | 单位 | 名称 |\n|---|---|---|---|\n";
        for (const Quantity& q : quantities)
            out << "| " << utf8(q.symbol) << " | " << shortest(r.steps[q.step]) << " | "
                << utf8(q.unit) << " | " << utf8(q.name) << " |\n";
        return out.str();
    }
    const DewPointSteps& s = r.steps;
    const struct {
        const char* symbol;
        double value;
        const char* meaning;
    } rows[] = {
        {"V0", s[Step::V0], "theoretical air, m³/kg"},
        {"VN2", s[Step::VN2], "nitrogen volume, m³/kg"},
        {"VCO2", s[Step::VCO2], "carbon dioxide volume, m³/kg"},
        {"VSO2", s[Step::VSO2], "sulfur dioxide volume, m³/kg"},
        {"VH2O0", s[Step::VH2O0], "theoretical water-vapour volume, m³/kg"},
        {"x", s[Step::x], "water-vapour share, % by volume"},
        {"ts", s[Step::ts], "water-vapour dew point, °C"},
        {"S1", s[Step::S1], "sulfur per MJ"},
        {"A1", s[Step::A1], "ash term of formulas one and three"},
        {"S2", s[Step::S2], "sulfur per 1000 kcal"},
        {"A2", s[Step::A2], "ash term of formula two"},
        {"d1", s[Step::d1], "increment of formula one, °C"},
        {"d2", s[Step::d2], "increment of formula two, °C"},
        {"d3", s[Step::d3], "increment of formula three, °C"},
        {"t1", r.t1, "acid dew point, formula one (公式一), °C"},
        {"t2", r.t2, "acid dew point, formula two (公式二), °C"},
        {"t3", r.t3, "acid dew point, formula three (公式三), °C"},
    };
    out << "| quantity | value | meaning |\n|---|---|---|\n";
    for (const auto& row : rows)
        out << "| " << row.symbol << " | " << shortest(row.value) << " | " << row.meaning << " |\n";
    return out.str();
}

// The arithmetic behind the formulas' constants.
std::string background(bool zh) {
    const struct {
        const char* arithmetic;
        double value;
        int decimals;
        const char* english;
        const char* chinese;
    } rows[] = {
        {"125 × ∛4.187", 125 * std::cbrt(4.187), 4, "201.5 in formulas one and three",
         "公式一、公式三的系数 201.5"},
        {"1.05^4.187", std::pow(1.05, 4.187), 4, "1.23 in formula three", "公式三的底数 1.23"},
        {"ln 1.25 / ln 1.05", std::log(1.25) / std::log(1.05), 4,
         "formula one's 1.25 is 1.05 to this power", "公式一的底数 1.25 是 1.05 的这个次方"},
        {"1000 × 0.9", 1000 * 0.9, 0, "900 in A1 = Aar × 900 / Qnet,ar",
         "A1 = Aar × 900 / Qnet,ar 中的 900"},
        {"4187 × 0.85 × 1.05", 4187 * 0.85 * 1.05, 4, "3736.8975 in A2 = Aar × 3736.8975 / Qnet,ar",
         "A2 = Aar × 3736.8975 / Qnet,ar 中的 3736.8975"},
    };
    std::ostringstream out;
    out << say(zh, "| arithmetic | result | in the program |\n", "| 算式 | 结果 | 程序中的常数 |\n")
        << "|---|---|---|\n";
    for (const auto& row : rows)
        out << "| " << row.arithmetic << " | " << fixed(row.value, row.decimals) << " | "
            << say(zh, row.english, row.chinese) << " |\n";
    return out.str();
}

// Three coals as Chinese design documents give them (a bituminous design coal, a lignite, a
// high-sulfur anthracite: the coals of testing/coal-tables), with the window's α, Ks and Ka.
struct TypicalCoal {
    const char* english;
    const char* chinese;
    DewPointInputs inputs;
};

// `analysis`: Mt, Aar, Car, Har, Oar, Nar, St,ar, Qnet,ar.
TypicalCoal typical(const char* english, const char* chinese, std::array<double, 8> analysis) {
    DewPointInputs in = defaultInputs();
    in.Mt = analysis[0], in.Aar = analysis[1], in.Car = analysis[2], in.Har = analysis[3];
    in.Oar = analysis[4], in.Nar = analysis[5], in.Sar = analysis[6], in.Qnet = analysis[7];
    return {english, chinese, in};
}

const TypicalCoal typicalCoals[] = {
    typical("bituminous", "烟煤", {15.55, 8.80, 61.70, 3.67, 8.56, 1.12, 0.60, 23440}),
    typical("lignite", "褐煤", {32.00, 17.50, 35.80, 2.50, 11.14, 0.66, 0.40, 12560}),
    typical("high-sulfur anthracite", "高硫无烟煤",
            {8.00, 27.00, 57.50, 2.10, 1.60, 0.80, 3.00, 21500}),
};

// Formula two against formulas one and three and against its picture, across the ash.
std::string formulaTwo(bool zh) {
    const DewPointInputs in = defaultInputs();
    const DewPointResults r = computeDewPoints(in);
    const double A = in.Aar * 4187 / in.Qnet;
    const double equalAt =
        root([](double a) { return 1.05 * 0.85 * a - std::pow(1.05, 0.85 * a); }, 0, 10);
    const auto dp = [](double v) {
        return fixed(v, 2);
    };
    std::ostringstream out;
    if (zh)
        out << "| 默认数据（Aar " << shortest(in.Aar) << "%，Qnet,ar " << shortest(in.Qnet)
            << " kJ/kg） | 数值 |\n|---|---|\n"
            << "| 每 1000 kcal 的折算灰分 A = Aar × 4187 / Qnet,ar | " << fixed(A, 4) << " |\n"
            << "| 程序的除数 1.05 × 0.85 × A，即 A2 | " << fixed(r.steps[Step::A2], 4) << " |\n"
            << "| 图示的除数 1.05^(0.85 × A) | " << fixed(std::pow(1.05, 0.85 * A), 4) << " |\n"
            << "| 程序算出的 Δt2 | " << dp(r.steps[Step::d2]) << " ℃ |\n"
            << "| 按图示算出的 Δt2 | " << dp(pictured(in, r.steps)) << " ℃ |\n\n"
            << "两个除数在 0.85 × A = 1，即 A = 1/0.85 = " << fixed(equalAt, 4)
            << " 处相等（1.05 × y 与 1.05^y 在 y = 1 处相交）；Qnet,ar = " << shortest(in.Qnet)
            << " kJ/kg 时，这相当于 Aar = " << dp(equalAt * in.Qnet / 4187) << "%。\n\n";
    else
        out << "| at the defaults (Aar " << shortest(in.Aar) << " %, Qnet,ar " << shortest(in.Qnet)
            << " kJ/kg) | value |\n|---|---|\n"
            << "| ash per 1000 kcal, A = Aar × 4187 / Qnet,ar | " << fixed(A, 4) << " |\n"
            << "| the program's divisor 1.05 × 0.85 × A, that is A2 | "
            << fixed(r.steps[Step::A2], 4) << " |\n"
            << "| the picture's divisor 1.05^(0.85 × A) | " << fixed(std::pow(1.05, 0.85 * A), 4)
            << " |\n"
            << "| d2 as the program computes it | " << dp(r.steps[Step::d2]) << " °C |\n"
            << "| d2 as the picture reads | " << dp(pictured(in, r.steps)) << " °C |\n\n"
            << "The two divisors are equal where 0.85 × A = 1, at A = 1/0.85 = "
            << fixed(equalAt, 4)
            << " (1.05 × y and 1.05^y cross at y = 1), which at Qnet,ar = " << shortest(in.Qnet)
            << " kJ/kg is Aar = " << dp(equalAt * in.Qnet / 4187) << " %.\n\n";

    out << say(zh, "| Aar, % | t1, °C | t3, °C | t2, °C | t2 as pictured, °C | t2 − t1, °C |\n",
               "| Aar，% | t1，℃ | t3，℃ | t2，℃ | 按图示的 t2，℃ | t2 − t1，℃ |\n")
        << "|---|---|---|---|---|---|\n";
    for (double ash : {3.0, 5.0, in.Aar, 10.0, 15.0, 20.0, 25.0, 30.0, 40.0}) {
        const DewPointInputs a = with(&DewPointInputs::Aar, ash);
        const DewPointResults ra = computeDewPoints(a);
        out << "| " << shortest(ash) << (ash == in.Aar ? say(zh, " (defaults)", "（默认）") : "")
            << " | " << dp(ra.t1) << " | " << dp(ra.t3) << " | " << dp(ra.t2) << " | "
            << dp(ra.steps[Step::ts] + pictured(a, ra.steps)) << " | " << dp(ra.t2 - ra.t1)
            << " |\n";
    }
    const auto crossing = [](double DewPointResults::*other) {
        return root(
            [other](double ash) {
                const DewPointResults ra = computeDewPoints(with(&DewPointInputs::Aar, ash));
                return ra.t2 - ra.*other;
            },
            2, 45);
    };
    out << "\n"
        << say(zh, "With every other entry at its default, t2 equals t1 at Aar = ",
               "其余数据取默认值时，t2 与 t1 在 Aar = ")
        << dp(crossing(&DewPointResults::t1))
        << say(zh, " % and t3 at Aar = ", "% 处相等，与 t3 在 Aar = ")
        << dp(crossing(&DewPointResults::t3)) << say(zh, " %.\n", "% 处相等。\n");

    // Typical coals, with the window's α, Ks and Ka: where formula two runs low.
    out << "\n"
        << say(zh,
               "| typical coal | Aar, % | Qnet,ar, kJ/kg | t1, °C | t3, °C | t2, °C | t2 below the "
               "lower of t1 and t3, °C |\n",
               "| 典型煤种 | Aar，% | Qnet,ar，kJ/kg | t1，℃ | t3，℃ | t2，℃ | "
               "t2 比 t1、t3 中较低者低，℃ |\n")
        << "|---|---|---|---|---|---|---|\n";
    for (const TypicalCoal& coal : typicalCoals) {
        const DewPointResults rc = computeDewPoints(coal.inputs);
        out << "| " << say(zh, coal.english, coal.chinese) << " | " << shortest(coal.inputs.Aar)
            << " | " << shortest(coal.inputs.Qnet) << " | " << dp(rc.t1) << " | " << dp(rc.t3)
            << " | " << dp(rc.t2) << " | " << dp(std::min(rc.t1, rc.t3) - rc.t2) << " |\n";
    }
    out << "\n"
        << say(zh, "α, Ks and Ka at the defaults. The program cautions where t2 lies more than ",
               "α、Ks、Ka 取默认值。t2 比 t1、t3 中较低者低 ")
        << shortest(formulaTwoCautionAbove)
        << say(zh, " °C below the lower of t1 and t3.\n", " ℃ 以上时，程序给出提示。\n");
    return out.str();
}

// The cubic of step 7 against IAPWS-IF97 at the vapour's partial pressure.
std::string steamTable(bool zh) {
    const DewPointResults r = computeDewPoints(defaultInputs());
    const double x0 = r.steps[Step::x];
    std::ostringstream out;
    out << say(zh, "| x, % | partial pressure, kPa | ts (cubic), °C | IF97, °C | IF97 − ts, °C |\n",
               "| x，% | 水蒸气分压力，kPa | ts（三次式），℃ | IF97 饱和温度，℃ | IF97 − ts，℃ |\n")
        << "|---|---|---|---|---|\n";
    std::vector<double> xs{2, 4, 6, 8, x0, 10, 12, 14, 16, 18, 20};
    for (double x : xs) {
        const double ts = x == x0 ? r.steps[Step::ts] : cubic(x);
        const double steam = if97::dewPointAtShare(x);
        out << "| " << fixed(x, 2) << (x == x0 ? say(zh, " (defaults)", "（默认）") : "") << " | "
            << fixed(x * 1.01325, 2) << " | " << fixed(ts, 2) << " | " << fixed(steam, 2) << " | "
            << fixed(steam - ts, 2) << " |\n";
    }
    double least = 1e9, most = -1e9, xLeast = 0, xMost = 0;
    for (int i = 0; i <= 18000; ++i) {
        const double x = 2 + i * 0.001;
        const double below = if97::dewPointAtShare(x) - cubic(x);
        if (below < least)
            least = below, xLeast = x;
        if (below > most)
            most = below, xMost = x;
    }
    double xLow = 1e9, xHigh = -1e9;
    const Sweep& moisture = sweepsPlotted[2];
    for (int i = 0; i <= sweepSteps; ++i) {
        const double x =
            computeDewPoints(with(moisture.field, sweepValue(moisture, i))).steps[Step::x];
        xLow = std::min(xLow, x);
        xHigh = std::max(xHigh, x);
    }
    const double steam0 = if97::dewPointAtShare(x0);
    const auto dp = [](double v) {
        return fixed(v, 2);
    };
    if (zh)
        out << "\n默认数据下 x = " << dp(x0) << "%，水蒸气分压力 " << dp(x0 * 1.01325)
            << " kPa：三次式得 ts = " << dp(r.steps[Step::ts]) << " ℃，IF97 得 " << dp(steam0)
            << " ℃，三次式低 " << dp(steam0 - r.steps[Step::ts])
            << " ℃。x 在 2%～20% 之间时，三次式比 IF97 低 " << dp(least) << " ℃（x = " << dp(xLeast)
            << "%）至 " << dp(most) << " ℃（x = " << dp(xMost)
            << "%）。全水分曲线（Mt 2%～40%，其余为默认数据）上 x 为 " << dp(xLow) << "%～"
            << dp(xHigh) << "%。\n";
    else
        out << "\nAt the defaults x = " << dp(x0) << " %, a partial pressure of "
            << dp(x0 * 1.01325) << " kPa: the cubic gives ts = " << dp(r.steps[Step::ts])
            << " °C, IF97 " << dp(steam0) << " °C, " << dp(steam0 - r.steps[Step::ts])
            << " °C higher. For x from 2 % to 20 % the cubic lies between " << dp(least)
            << " °C (at x = " << dp(xLeast) << " %) and " << dp(most) << " °C (at x = " << dp(xMost)
            << " %) below IF97. Along the moisture plot (Mt 2 % to 40 %, the rest at the defaults) "
               "x runs from "
            << dp(xLow) << " % to " << dp(xHigh) << " %.\n";
    return out.str();
}

// The Calculate of the default entries, as 酸露点对比 takes it.
SheetSource defaultSource() {
    Calculation calc;
    calc.computed = true;
    calc.inputs = defaultInputs();
    calc.results = computeDewPoints(calc.inputs);
    return SheetSource{calc, NumberFormat{u'.', u','}};
}

// The names of 酸露点对比's rows on the English page, in the rows' order.
const char* const englishRows[] = {"formula one (the window)",
                                   "formula two (the window)",
                                   "formula three (the window)",
                                   "formula one as pictured, with Ka",
                                   "formula three as pictured, with Ka",
                                   "formula two as pictured, with Ka",
                                   "water-vapour dew point ts (the cubic)",
                                   "water-vapour dew point (IAPWS-IF97)",
                                   "Verhoff–Banchero",
                                   "ZareNezhad",
                                   "Okkes"};

std::string rowName(const AcidComparison& c, std::size_t k, bool zh) {
    return zh ? utf8(c.rows[k].method) : englishRows[k];
}

// 酸露点对比 at the defaults, 1 % furnace conversion, no SCR, the SO3 estimated; the
// correlations at their users' check point.
std::string acidComparison(bool zh) {
    const AcidComparison c = compareAcidDewPoints(defaultSource(), AcidConditions{});
    const AcidGas& g = c.gas;
    const auto dp = [](double v) {
        return fixed(v, 2);
    };
    std::ostringstream out;
    out << say(zh, "| at the defaults, 1 % furnace conversion, no SCR | value |\n",
               "| 默认数据，炉内转化率 1%，无 SCR | 数值 |\n")
        << "|---|---|\n"
        << say(zh, "| wet flue gas Vy, m³/kg | ", "| 湿烟气量 Vy，m³/kg | ") << fixed(*g.Vy, 4)
        << " |\n"
        << say(zh, "| H2O, % by volume | ", "| H2O，体积% | ") << dp(*g.h2oFraction * 100) << " |\n"
        << say(zh, "| SO2, ppm by volume | ", "| SO2，ppm（体积） | ") << dp(*g.so2ppm) << " |\n"
        << say(zh, "| SO3 = SO2 × 1 %, ppm | ", "| SO3 = SO2 × 1%，ppm | ") << fixed(*g.so3ppm, 3)
        << " |\n"
        << say(zh, "| pH2O, kPa | ", "| pH2O，kPa | ") << fixed(*g.pH2O, 3) << " |\n"
        << say(zh, "| pSO3, Pa | ", "| pSO3，Pa | ") << fixed(*g.pSO3 * 1000, 4) << " |\n\n";
    out << say(zh, "| method | dew point, °C |\n", "| 方法 | 露点，℃ |\n") << "|---|---|\n";
    for (std::size_t k = 0; k < c.rows.size(); ++k)
        out << "| " << rowName(c, k, zh) << " | "
            << (c.rows[k].celsius ? dp(*c.rows[k].celsius) : "—") << " |\n";
    const double atm = 1, mmHg = 760;
    out << "\n"
        << say(zh, "At 101.325 kPa, 8 % H2O and 5 ppm SO3: Verhoff–Banchero ",
               "101.325 kPa、8% H2O、5 ppm SO3 时：Verhoff–Banchero ")
        << fixed(verhoffBanchero(0.08 * mmHg, 5e-6 * mmHg), 1)
        << say(zh, " °C, ZareNezhad ", " ℃，ZareNezhad ")
        << fixed(zareNezhad(0.08 * mmHg, 5e-6 * mmHg), 1) << say(zh, " °C, Okkes ", " ℃，Okkes ")
        << fixed(okkes(0.08 * atm, 5e-6 * atm), 1) << say(zh, " °C.\n", " ℃。\n");
    return out.str();
}

// The gas as emission figures give it, at the defaults: the dry gas and its O2, SO2 and SO3
// in mg/m3 at 6 % O2, the ash per SO3, the SO3 formula three stands for; then a measured
// 10 mg/m3 as the correlations take it.
std::string dryGas(bool zh) {
    const SheetSource source = defaultSource();
    const AcidComparison c = compareAcidDewPoints(source, AcidConditions{});
    const AcidGas& g = c.gas;
    AcidConditions measured;
    measured.measuredSO3 = 10;
    measured.measuredUnit = SO3Unit::MgPerM3Dry6;
    const AcidComparison m = compareAcidDewPoints(source, measured);
    std::ostringstream out;
    out << say(zh, "| at the defaults, 1 % furnace conversion, no SCR | value |\n",
               "| 默认数据，炉内转化率 1%，无 SCR | 数值 |\n")
        << "|---|---|\n"
        << say(zh, "| dry flue gas V_gy, m³/kg | ", "| 干烟气量 V_gy，m³/kg | ")
        << fixed(*g.dryVolume, 4) << " |\n"
        << say(zh, "| O2 in the dry gas, % by volume | ", "| 干烟气中的 O2，体积% | ")
        << fixed(*g.o2Percent, 2) << " |\n"
        << say(zh, "| SO2, mg/m³ (dry, 6 % O2) | ", "| SO2，mg/m³（干基，6% O2） | ")
        << fixed(*g.so2mg, 1) << " |\n"
        << say(zh, "| SO3, mg/m³ (dry, 6 % O2) | ", "| SO3，mg/m³（干基，6% O2） | ")
        << fixed(*g.so3mg, 3) << " |\n"
        << say(zh, "| 灰硫比, fly ash per SO3 by mass | ", "| 灰硫比（飞灰与 SO3 的质量比） | ")
        << fixed(*g.ashToSO3, 1) << " |\n"
        << say(zh, "| 公式三相当 SO3, ppm (wet) | ", "| 公式三相当 SO3，ppm（湿基） | ")
        << fixed(*g.formulaThreeSO3ppm, 5) << " |\n"
        << say(zh, "| the same, mg/m³ (dry, 6 % O2) | ", "| 同上，mg/m³（干基，6% O2） | ")
        << fixed(*g.formulaThreeSO3mg, 4) << " |\n\n"
        << say(zh, "A measured SO3 of ", "实测 SO3 为 ") << shortest(*measured.measuredSO3)
        << say(zh, " mg/m³ (dry, 6 % O2) is ", " mg/m³（干基，6% O2）时，相当于湿基 ")
        << fixed(*m.gas.so3ppm, 4)
        << say(zh, " ppm in the wet gas; Verhoff–Banchero then gives ",
               " ppm，Verhoff–Banchero 得 ")
        << fixed(*m.rows[firstCorrelationRow].celsius, 2)
        << say(zh, " °C (the estimate's ", " ℃（按估算的 ") << fixed(*g.so3mg, 3)
        << say(zh, " mg/m³ gives ", " mg/m³ 得 ") << fixed(*c.rows[firstCorrelationRow].celsius, 2)
        << say(zh, " °C).\n", " ℃）。\n");
    return out.str();
}

// A surface as the pages name it: the dialog's own name, and on the English page what it is.
std::string surfaceName(Surface surface, bool zh) {
    const std::string name = utf8(surfaceType(surface).name);
    if (zh)
        return name;
    const char* english = surface == Surface::RotaryAirHeater    ? "rotary air heater"
                          : surface == Surface::TubularAirHeater ? "tubular air heater"
                                                                 : "low-temperature economizer";
    return std::string(english) + " (" + name + ")";
}

// The surface's entries as 冷端校核 starts with them.
ColdEndConditions coldEndDefaults(Surface surface) {
    const NumberFormat format{u'.', u','};
    ColdEndConditions c =
        *readColdEndEntries(coldEndDefaultTexts(surface, format), format).conditions;
    c.surface = surface;
    return c;
}

// 冷端校核 at the defaults of 酸露点对比 and of the rotary air heater: every acid dew point
// against the wall, the design row marked; then the low-temperature economizer's.
std::string coldEnd(bool zh) {
    const AcidComparison c = compareAcidDewPoints(defaultSource(), AcidConditions{});
    const ColdEndConditions air = coldEndDefaults(Surface::RotaryAirHeater);
    const ColdEndCheck check = checkColdEnd(c, air);
    const auto dp = [](double v) {
        return fixed(v, 2);
    };
    const auto figure = [&dp](const std::optional<double>& v) {
        return v ? dp(*v) : std::string("—");
    };
    std::ostringstream out;
    out << say(zh, "| at the defaults, 1 % furnace conversion, no SCR, ",
               "| 默认数据，炉内转化率 1%，无 SCR，")
        << shortest(AcidConditions{}.pressure) << " kPa" << say(zh, "; ", "；")
        << surfaceName(air.surface, zh) << say(zh, " | value |\n", " | 数值 |\n") << "|---|---|\n"
        << say(zh, "| gas temperature ϑ, °C | ", "| 排烟温度 ϑ，℃ | ")
        << shortest(air.gasTemperature) << " |\n"
        << say(zh, "| medium temperature t, °C | ", "| 介质温度 t，℃ | ")
        << shortest(air.mediumTemperature) << " |\n"
        << say(zh, "| heat-transfer ratio k | ", "| 传热系数比 k | ") << shortest(air.k) << " |\n"
        << say(zh, "| margin Δ, °C | ", "| 裕量 Δ，℃ | ") << shortest(air.margin) << " |\n"
        << say(zh, "| wall t_w = (k ϑ + t) / (k + 1), °C | ",
               "| 冷端壁温 t_w = (kϑ + t) / (k + 1)，℃ | ")
        << dp(check.wall) << " |\n"
        << say(zh, "| 冷端综合温度 ϑ + t (k = 1), °C | ", "| 冷端综合温度 ϑ + t（k = 1），℃ | ")
        << shortest(*check.combined) << " |\n\n";
    out << say(zh,
               "| dew point | t_d, °C | margin t_w − (t_d + Δ), °C | verdict | ϑ_min, °C | "
               "t_min, °C |\n",
               "| 酸露点 | t_d，℃ | 裕度 t_w − (t_d + Δ)，℃ | 结论 | ϑ_min，℃ | t_min，℃ |\n")
        << "|---|---|---|---|---|---|\n";
    for (std::size_t i = 0; i < check.rows.size(); ++i) {
        const ColdEndRow& r = check.rows[i];
        const bool design = check.design && *check.design == i;
        out << "| " << rowName(c, r.comparisonRow, zh)
            << (design ? say(zh, " (design: the highest)", "（设计酸露点：最高值）") : "") << " | "
            << figure(r.dewPoint) << " | " << figure(r.margin) << " | " << utf8(verdict(r)) << " | "
            << figure(r.lowestGas) << " | " << figure(r.lowestMedium) << " |\n";
    }

    const ColdEndConditions water = coldEndDefaults(Surface::LowTemperatureEconomizer);
    const ColdEndCheck economizer = checkColdEnd(c, water);
    const ColdEndRow& one = economizer.rows.front();
    const ColdEndRow& design = economizer.rows[*economizer.design];
    out << "\n"
        << (zh ? surfaceName(water.surface, zh) + "的初始值为 k = "
               : "A " + surfaceName(water.surface, zh) + " starts with k = ")
        << shortest(water.k) << say(zh, " and t = ", "、t = ") << shortest(water.mediumTemperature)
        << say(zh, " °C: at ϑ = ", " ℃：ϑ = ") << shortest(water.gasTemperature)
        << say(zh, " °C the wall is t_w = ", " ℃ 时壁温 t_w = ") << dp(economizer.wall)
        << say(zh, " °C, near the water's temperature. With k below ", " ℃，接近水温。k 小于 ")
        << shortest(wallFollowsMediumBelowK)
        << say(zh, " no ϑ_min is given; the water must enter at no less than t_min = ",
               "，不给出 ϑ_min；进水温度至少应为 t_min = ")
        << dp(*one.lowestMedium) << say(zh, " °C for formula one, ", " ℃（公式一）、")
        << dp(*design.lowestMedium) << say(zh, " °C for ", " ℃（")
        << rowName(c, design.comparisonRow, zh) << say(zh, ".\n", "）。\n");
    return out.str();
}

// What the pages say of 酸露点对比's dry-gas rows and of 冷端校核, as formulas: held to the
// core's figures at several conversion rates, and on every surface at k on both sides of
// 0.1. False names what no longer holds.
bool concentrationAndColdEndFacts() {
    bool hold = true;
    const auto fail = [&hold](const std::string& what) {
        std::cerr << "the method pages no longer describe the core: " << what << "\n";
        hold = false;
    };
    const auto near = [](double a, double b) {
        return std::abs(a - b) <= 1e-12 * std::max(std::abs(a), std::abs(b));
    };
    const SheetSource source = defaultSource();
    const DewPointInputs& in = source.calculation.inputs;
    const DewPointResults& results = source.calculation.results;
    const DewPointSteps& s = results.steps;
    const double molarVolume = 22.414;
    for (double rate : {0.5, 1.0, 3.0}) {
        AcidConditions acid;
        acid.furnaceRate = rate;
        const AcidGas g = compareAcidDewPoints(source, acid).gas;
        const double dry =
            s[Step::VCO2] + s[Step::VSO2] + s[Step::VN2] + (in.alpha - 1) * s[Step::V0];
        const double o2 = 21 * (in.alpha - 1) * s[Step::V0] / dry;
        const auto atSixPercent = [&](double ppm, double molarMass) {
            return ppm * *g.Vy / dry * molarMass / molarVolume * (21 - 6) / (21 - o2);
        };
        if (!near(*g.dryVolume, dry) || !near(*g.o2Percent, o2))
            fail("V_gy is not VCO2 + VSO2 + VN2 + (alpha - 1) V0, or O2 not 21 (alpha - 1) V0 / "
                 "V_gy");
        if (molarMassSO2 != 64.06 || molarMassSO3 != 80.06 ||
            !near(*g.so2mg, atSixPercent(*g.so2ppm, molarMassSO2)) ||
            !near(*g.so3mg, atSixPercent(*g.so3ppm, molarMassSO3)))
            fail("mg/m3 at 6 % O2 are not ppm x Vy / V_gy x M / 22.414 x 15 / (21 - O2)");
        if (!near(*g.ashToSO3,
                  in.Aar / 100 * in.Ka / (s[Step::VSO2] * rate / 100 * molarMassSO3 / molarVolume)))
            fail("the ash per SO3 is not Aar / 100 x Ka over the SO3 per kg of fuel");
        const double pSO3 = *g.formulaThreeSO3ppm / 1e6 * acid.pressure * mmHgPerKPa;
        if (std::abs(verhoffBanchero(*g.pH2O * mmHgPerKPa, pSO3) - results.t3) > 1e-9)
            fail("the SO3 formula three stands for does not give t3 by Verhoff-Banchero");
    }

    const AcidComparison c = compareAcidDewPoints(source, AcidConditions{});
    for (const SurfaceType& type : surfaceTypes)
        for (double k : {0.02, 0.05, 0.1, 0.5, 1.0, 2.0}) {
            ColdEndConditions at = coldEndDefaults(type.surface);
            at.k = k;
            const ColdEndCheck check = checkColdEnd(c, at);
            const double gas = at.gasTemperature, medium = at.mediumTemperature;
            const double wall = (k * gas + medium) / (k + 1);
            if (!near(check.wall, wall))
                fail("t_w is not (k gas + medium) / (k + 1)");
            if (check.combined != (k == 1 ? std::optional<double>(gas + medium) : std::nullopt))
                fail("the combined temperature is not gas + medium for k = 1 alone");
            if (check.rows.size() != c.rows.size() - 2)
                fail("the check does not take every acid dew point of the comparison");
            double highest = -1e300;
            for (const ColdEndRow& r : check.rows) {
                const double needed = *r.dewPoint + at.margin;
                highest = std::max(highest, *r.dewPoint);
                if (!near(*r.margin, wall - needed) || *r.satisfied != (wall >= needed))
                    fail("the margin is not t_w - (t_d + margin), or the verdict not its sign");
                if (!near(*r.lowestMedium, needed * (k + 1) - k * gas))
                    fail("t_min is not (t_d + margin)(k + 1) - k gas");
                if (r.lowestGas.has_value() != (k >= wallFollowsMediumBelowK) ||
                    (r.lowestGas && !near(*r.lowestGas, (needed * (k + 1) - medium) / k)))
                    fail("gas_min is not ((t_d + margin)(k + 1) - medium) / k from k 0.1 up");
            }
            if (!check.design || *check.rows[*check.design].dewPoint != highest)
                fail("the design dew point is not the highest");
        }
    return hold;
}

struct Part {
    const char* name;
    std::string (*make)(bool zh);
};

const Part parts[] = {
    {"worked-example", example}, {"background", background},          {"formula-two", formulaTwo},
    {"steam-table", steamTable}, {"acid-comparison", acidComparison}, {"dry-gas", dryGas},
    {"cold-end", coldEnd}};

int sweeps(const std::string& dir) {
    for (const Sweep& s : sweepsPlotted) {
        std::ofstream f(dir + "/" + s.name + ".dat");
        f << "# " << s.name << " t1 t2 t3 ts\n";
        for (int i = 0; i <= sweepSteps; ++i) {
            const DewPointInputs in = with(s.field, sweepValue(s, i));
            const DewPointResults r = computeDewPoints(in);
            if (r.formed == 3)
                f << in.*s.field << ' ' << r.t1 << ' ' << r.t2 << ' ' << r.t3 << ' '
                  << r.steps[Step::ts] << '\n';
        }
        if (!f)
            return 1;
    }
    {
        const Sweep& ash = sweepsPlotted[1];
        std::ofstream f(dir + "/formula_two.dat");
        f << "# Aar t1 t2 t3 t2-as-pictured ts\n";
        for (int i = 0; i <= sweepSteps; ++i) {
            const DewPointInputs in = with(ash.field, sweepValue(ash, i));
            const DewPointResults r = computeDewPoints(in);
            f << in.Aar << ' ' << r.t1 << ' ' << r.t2 << ' ' << r.t3 << ' '
              << r.steps[Step::ts] + pictured(in, r.steps) << ' ' << r.steps[Step::ts] << '\n';
        }
        if (!f)
            return 1;
    }
    {
        // The correlations against SO3 at the defaults' water vapour, and the window's
        // three results, which do not depend on it.
        const SheetSource source = defaultSource();
        const DewPointResults& calc = source.calculation.results;
        std::ofstream f(dir + "/so3.dat");
        f << "# SO3-ppm Verhoff-Banchero ZareNezhad Okkes t1 t2 t3\n";
        for (int i = 0; i <= 100; ++i) {
            AcidConditions measured;
            measured.measuredSO3 = 0.5 * std::pow(100.0, i / 100.0); // 0.5 to 50 ppm
            const AcidComparison c = compareAcidDewPoints(source, measured);
            const AcidRow* correlations = &c.rows[firstCorrelationRow];
            f << *measured.measuredSO3 << ' ' << *correlations[0].celsius << ' '
              << *correlations[1].celsius << ' ' << *correlations[2].celsius << ' ' << calc.t1
              << ' ' << calc.t2 << ' ' << calc.t3 << '\n';
        }
        if (!f)
            return 1;
    }
    std::ofstream f(dir + "/steam.dat");
    f << "# x ts-cubic ts-IF97 difference\n";
    for (int i = 0; i <= 180; ++i) {
        const double x = 2 + i * 0.1;
        const double steam = if97::dewPointAtShare(x);
        f << x << ' ' << cubic(x) << ' ' << steam << ' ' << steam - cubic(x) << '\n';
    }
    return f ? 0 : 1;
}

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

int page(const std::string& path, bool update) {
    std::ifstream in(path);
    std::stringstream buf;
    buf << in.rdbuf();
    if (!in) {
        std::cerr << path << ": cannot be read\n";
        return 1;
    }
    std::string text = buf.str();
    const bool zh = endsWith(path, ".zh-CN.md");
    bool same = true;
    for (const Part& part : parts) {
        const std::string begin = std::string("<!-- ") + part.name + ":begin -->\n";
        const std::string end = std::string("<!-- ") + part.name + ":end -->\n";
        std::size_t from = text.find(begin);
        const std::size_t to = from == std::string::npos ? from : text.find(end, from);
        if (to == std::string::npos) {
            std::cerr << path << ": no " << part.name << " markers\n";
            return 1;
        }
        from += begin.size();
        const std::string today = part.make(zh);
        if (text.compare(from, to - from, today) == 0)
            continue;
        same = false;
        if (update)
            text.replace(from, to - from, today);
        else
            std::cerr << path << ": the " << part.name
                      << " part differs from what the core computes:\n"
                      << today;
    }
    if (update && !same)
        std::ofstream(path) << text;
    return update || same ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (!facts() || !concentrationAndColdEndFacts())
        return 1;
    if (mode == "--example") {
        std::cout << example(argc > 2 && std::string(argv[2]) == "zh");
        return 0;
    }
    if (argc > 2 && mode == "--sweeps")
        return sweeps(argv[2]);
    if (argc > 2 && (mode == "--check" || mode == "--update")) {
        int status = 0;
        for (int k = 2; k < argc; ++k)
            status |= page(argv[k], mode == "--update");
        return status;
    }
    std::cerr << "usage: method_data --example [zh] | --sweeps DIR | --check PAGE... | --update "
                 "PAGE...\n";
    return 2;
}
