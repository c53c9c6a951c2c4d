#include "ui/report.h"

#include "testing/memory_window.h"

#include <gtest/gtest.h>

namespace {

using testing_support::MemoryWindow;

const NumberFormat point{u'.', u','};
const ReportTime morning{2026, 12, 12, 9, 5};
const std::array<std::u16string, 4> acidDefaults{u"1", u"0", u"", u"101.325"};

std::string reportOf(MemoryWindow& w, const AcidConditions& acid = {}) {
    return calculationReport(*sheetSource(runCalculate(w, point), point), acid, acidDefaults,
                             morning);
}

bool has(const std::string& html, std::string_view text) {
    return html.find(text) != std::string::npos;
}

TEST(Report, NameCarriesTheLocalTimeToTheMinute) {
    EXPECT_EQ(reportFileName(morning), u"酸露点计算书-20261212-0905.html");
    EXPECT_EQ(reportFileName({2027, 1, 2, 23, 59}), u"酸露点计算书-20270102-2359.html");
}

// Every part a reader files: the header to sign, the entries, the checks, every quantity
// with its expression, the results, the comparison with its assumptions, the method.
TEST(Report, HoldsEveryPartOfTheCalculation) {
    MemoryWindow w;
    const std::string html = reportOf(w);
    for (std::string_view part : {"<h1>烟气酸露点计算书</h1>",
                                  "计算日期 2026-12-12 09:05",
                                  "Tarnovel 0.1",
                                  "工程名称",
                                  "煤种",
                                  "校核",
                                  "审核",
                                  "<td>收到基硫</td><td>St,ar</td><td>0.33</td>",
                                  "100.05",
                                  "792（3.5 %）",
                                  "<td>水蒸气容积份额</td><td>x</td><td>8.282494724486527</td>",
                                  "<td>41.449460785595555</td>",
                                  "((x × 8.4064 - 1.2102)",
                                  "<td>87.28481783477017</td>",
                                  "<td>86.55616282714003</td>",
                                  "<td>87.47689663904744</td>",
                                  "五、酸露点对比",
                                  "炉内 SO2→SO3 转化率 1 %",
                                  "实测 SO3 浓度 未填（由燃料硫分估算）",
                                  "烟气压力 101.325 kPa",
                                  "Verhoff–Banchero",
                                  "六、计算方法说明",
                                  "docs/method.zh-CN.md"})
        EXPECT_TRUE(has(html, part)) << part;
    EXPECT_EQ(html.substr(0, 15), "<!DOCTYPE html>");
    EXPECT_EQ(html.find('\r'), std::string::npos);
}

// It loads nothing from outside: every picture is inline, no script, no link, no address.
TEST(Report, IsSelfContained) {
    MemoryWindow w;
    const std::string html = reportOf(w);
    EXPECT_FALSE(has(html, "http:"));
    EXPECT_FALSE(has(html, "https:"));
    EXPECT_FALSE(has(html, "<script"));
    EXPECT_FALSE(has(html, "<link"));
    EXPECT_FALSE(has(html, "url("));
    int pictures = 0;
    for (std::size_t at = html.find("src=\""); at != std::string::npos;
         at = html.find("src=\"", at + 1), ++pictures)
        EXPECT_EQ(html.compare(at + 5, 33, "data:image/png;base64,iVBORw0KGgo"), 0);
    EXPECT_EQ(pictures, 3);
}

// What it quotes is text, never markup: "&" in a source's name is written as "&amp;".
TEST(Report, EscapesWhatItQuotes) {
    MemoryWindow w;
    const std::string html = reportOf(w);
    EXPECT_TRUE(has(html, "<td>Verhoff &amp; Banchero, Chem. Eng. Prog. 70 (8), 1974</td>"));
    EXPECT_FALSE(has(html, "Verhoff & Banchero"));
}

// After an arithmetic failure the report shows what was formed, marks the step, and says
// why the results are missing.
TEST(Report, AFailedCalculateReportsWhatItFormed) {
    MemoryWindow failed;
    failed.entries["Text2"] = u"0";
    const std::string report = reportOf(failed);
    EXPECT_TRUE(has(report, "计算未完成：计算错误（除以零）"));
    EXPECT_TRUE(
        has(report, "<tr class=\"failed\"><td>公式二露点升高值</td><td>Δt2</td><td>除以零</td>"));
    EXPECT_TRUE(has(report, "<td>公式一</td><td>—</td>"));
}

// The same Calculate gives the same bytes; the comparison follows its assumptions.
TEST(Report, IsTheSameForTheSameCalculate) {
    MemoryWindow a, b;
    EXPECT_EQ(reportOf(a), reportOf(b));
    AcidConditions measured;
    measured.measuredSO3 = 5;
    MemoryWindow c;
    EXPECT_TRUE(has(reportOf(c, measured), "实测 SO3 浓度 5 ppm"));
}

} // namespace
