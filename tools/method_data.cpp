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
#include "calc/dewpoint.h"
#include "calc/if97.h"
#include "calc/numtext.h"
#include "calc/quantities.h"
#include "testing/defaults.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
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

// The Okkes variant that circulates (205.25, 27.06, 10.86), for the pages only: it reads
// about 2.4 °C above the published form.
double okkesVariant(double pH2O, double pSO3) {
    const double lw = std::log10(pH2O), ls = std::log10(pSO3);
    return 205.25 + 27.06 * lw + 10.86 * ls + 1.06 * std::pow(ls + 8, 2.19);
}

// 酸露点对比 at the defaults, 1 % furnace conversion, no SCR, the SO3 estimated; the
// correlations at their users' check point; the Okkes variant beside the published form.
std::string acidComparison(bool zh) {
    const AcidComparison c = compareAcidDewPoints(defaultSource(), AcidConditions{});
    const AcidGas& g = c.gas;
    const auto dp = [](double v) {
        return fixed(v, 2);
    };
    const char* english[] = {"formula one (the window)",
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
        out << "| " << (zh ? utf8(c.rows[k].method) : english[k]) << " | "
            << (c.rows[k].celsius ? dp(*c.rows[k].celsius) : "—") << " |\n";
    const double atm = 1, mmHg = 760;
    out << "\n"
        << say(zh, "At 101.325 kPa, 8 % H2O and 5 ppm SO3: Verhoff–Banchero ",
               "101.325 kPa、8% H2O、5 ppm SO3 时：Verhoff–Banchero ")
        << fixed(verhoffBanchero(0.08 * mmHg, 5e-6 * mmHg), 1)
        << say(zh, " °C, ZareNezhad ", " ℃，ZareNezhad ")
        << fixed(zareNezhad(0.08 * mmHg, 5e-6 * mmHg), 1) << say(zh, " °C, Okkes ", " ℃，Okkes ")
        << fixed(okkes(0.08 * atm, 5e-6 * atm), 1)
        << say(zh, " °C. The Okkes variant with 205.25, 27.06 and 10.86 gives ",
               " ℃。常见的 Okkes 变体（205.25、27.06、10.86）在此得 ")
        << fixed(okkesVariant(0.08 * atm, 5e-6 * atm), 1)
        << say(zh, " °C there and ", " ℃，在默认数据下得 ")
        << dp(okkesVariant(*g.pH2O / kPaPerAtm, *g.pSO3 / kPaPerAtm))
        << say(zh, " °C at the defaults, ", " ℃，比本文所用形式高 ")
        << dp(okkesVariant(*g.pH2O / kPaPerAtm, *g.pSO3 / kPaPerAtm) - *c.rows.back().celsius)
        << say(zh, " °C above the form used here.\n", " ℃。\n");
    return out.str();
}

struct Part {
    const char* name;
    std::string (*make)(bool zh);
};

const Part parts[] = {{"worked-example", example},
                      {"background", background},
                      {"formula-two", formulaTwo},
                      {"steam-table", steamTable},
                      {"acid-comparison", acidComparison}};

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
    if (!facts())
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
