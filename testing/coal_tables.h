#pragma once

// Coal tables laid out as Chinese design documents and coal reports lay them out
// (testing/coal-tables/, its README says what each tries), compiled into the tests, and
// what each must read as: the coals an engineer would type for it, in kJ/kg, and the rows
// that must be named as not read.

#include <array>
#include <string_view>
#include <vector>

struct EmbeddedText {
    std::string_view name; // the file's name
    std::string_view text; // UTF-8
};

extern const std::array<EmbeddedText, 9> coalTableFiles;

namespace testing_support {

// A coal as an engineer types it into the window: Mt, Aar, Car, Har, Oar, Nar, St,ar and
// Qnet,ar in kJ/kg, in the window's order.
using TypedAnalysis = std::array<std::u16string_view, 8>;

inline constexpr TypedAnalysis designCoal{u"15.55", u"8.80", u"61.70", u"3.67",
                                          u"8.56",  u"1.12", u"0.60",  u"23440"};
inline constexpr TypedAnalysis lignite{u"32.00", u"17.50", u"35.80", u"2.50",
                                       u"11.14", u"0.66",  u"0.40",  u"12560"};
inline constexpr TypedAnalysis anthracite{u"8.00", u"27.00", u"57.50", u"2.10",
                                          u"1.60", u"0.80",  u"3.00",  u"21500"};

struct ReadCoal {
    std::u16string_view name;
    TypedAnalysis typed; // empty: the coal is read but cannot be computed (a bad cell)
};

struct TableReading {
    std::string_view file;
    std::vector<ReadCoal> coals;              // in the table's order
    std::vector<std::u16string_view> notRead; // every row label the note must name
};

inline TypedAnalysis withHeat(TypedAnalysis a, std::u16string_view kilojoules) {
    a[7] = kilojoules;
    return a;
}

inline const std::vector<TableReading>& coalTableReadings() {
    static const std::vector<std::u16string_view> other{
        u"空气干燥基水分 Mad %", u"干燥无灰基挥发分 Vdaf %", u"哈氏可磨性指数 HGI",
        u"变形温度 DT ℃",        u"软化温度 ST ℃",           u"流动温度 FT ℃"};
    const auto with = [](std::vector<std::u16string_view> a, std::u16string_view b) {
        a.push_back(b);
        return a;
    };
    static const std::vector<TableReading> readings{
        {"coals-A-MJ.tsv",
         {{u"设计煤种 神华烟煤", designCoal},
          {u"校核煤种1 褐煤", lignite},
          {u"校核煤种2 高硫无烟煤", anthracite}},
         with(other, u"收到基高位发热量 Qgr,ar MJ/kg")},
        // 5600, 3000 and 5135 kcal/kg × 4.1868, as a person works them out.
        {"coals-B-kcal.tsv",
         {{u"设计煤种 神华烟煤", withHeat(designCoal, u"23446.08")},
          {u"校核煤种1 褐煤", withHeat(lignite, u"12560.4")},
          {u"校核煤种2 高硫无烟煤", withHeat(anthracite, u"21499.218")}},
         with(other, u"收到基高位发热量 Qgr,ar kcal/kg")},
        {"coals-C-kJ.tsv",
         {{u"设计煤种 神华烟煤", designCoal},
          {u"校核煤种1 褐煤", lignite},
          {u"校核煤种2 高硫无烟煤", anthracite}},
         with(other, u"收到基高位发热量 Qgr,ar kJ/kg")},
        {"coals-D-spaced-labels.tsv",
         {{u"设计煤种 神华烟煤", designCoal},
          {u"校核煤种1 褐煤", lignite},
          {u"校核煤种2 高硫无烟煤", anthracite}},
         {u"空气干燥基水分 Mad %", u"干燥无灰基挥发分 Vdaf %", u"哈氏可磨性指数 HGI",
          u"软化温度 ST ℃"}},
        {"coals-H-transposed-kJ.tsv",
         {{u"设计煤种 神华烟煤", designCoal},
          {u"校核煤种1 褐煤", lignite},
          {u"校核煤种2 高硫无烟煤", anthracite}},
         {u"Mad(%)", u"Vdaf(%)", u"Qgr,ar(kJ/kg)", u"HGI", u"DT(℃)", u"ST(℃)", u"FT(℃)"}},
        {"coals-I-bad-cells.tsv",
         {{u"煤A 空格", {}},
          {u"煤B 破折号", {}},
          {u"煤C 斜杠", {}},
          {u"煤D 逗号小数", designCoal},
          {u"煤E 无硫", {u"15.55", u"8.80", u"61.70", u"3.67", u"8.56", u"1.12", u"0", u"23440"}}},
         {}},
        {"coals-J-other-bases.tsv",
         {{u"神华(收到基+其他基)", designCoal}},
         {u"Mad(%)", u"Aad(%)", u"Ad(%)", u"Cad(%)", u"Had(%)", u"St,d(%)", u"St,ad(%)",
          u"Qgr,ad(kJ/kg)", u"Qnet,d(kJ/kg)"}},
        {"coals-K-crlf.tsv",
         {{u"设计煤种 神华烟煤", designCoal},
          {u"校核煤种1 褐煤", lignite},
          {u"校核煤种2 高硫无烟煤", anthracite}},
         {u"Mad(%)", u"Vdaf(%)", u"Qgr,ar(kJ/kg)", u"HGI", u"DT(℃)", u"ST(℃)", u"FT(℃)"}},
        {"coals-L-spaced-labels-CHONS-order.tsv",
         {{u"设计煤种 神华烟煤", designCoal},
          {u"校核煤种1 褐煤", lignite},
          {u"校核煤种2 高硫无烟煤", anthracite}},
         {}},
    };
    return readings;
}

} // namespace testing_support
