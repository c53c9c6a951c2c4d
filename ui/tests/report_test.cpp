#include "ui/report.h"

#include "testing/report_data.h"
#include "ui/form.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

using testing_support::MemoryWindow;

const NumberFormat point{u'.', u','};

std::string reportOf(MemoryWindow& w, const AcidConditions& acid = {}) {
    return calculationReport(testing_support::reportData(w, testing_support::sampleTitle(), acid));
}

bool has(const std::string& html, std::string_view text) {
    return html.find(text) != std::string::npos;
}

// The report without the appendix and the hidden block: what a reader reads as rounded.
std::string body(const std::string& html) {
    return html.substr(0, html.find("<h2>附录"));
}

TEST(Report, NamesTheFileByTheTime) {
    EXPECT_EQ(reportFileName({2026, 12, 12, 9, 5}), u"酸露点计算书-20261212-0905.html");
    EXPECT_EQ(reportFileName({2027, 1, 2, 23, 59}), u"酸露点计算书-20270102-2359.html");
}

// Every part a design institute files, in order, with the title block's values.
TEST(Report, HoldsEveryPartInOrder) {
    MemoryWindow w;
    const std::string html = reportOf(w);
    std::size_t at = 0;
    for (std::string_view part :
         {"<h1>烟气酸露点计算书</h1>",
          "计算日期 2026-12-12 09:05",
          "工程名称",
          "某电厂 2×660 MW 机组 &lt;扩建&gt; &amp; 改造",
          "计算书编号",
          "JS-2026-017",
          "工况",
          "BMCR",
          "计算",
          "张工",
          "校核",
          "审核",
          "批准",
          "<h2>一、计算依据</h2>",
          "业主提供的煤质分析报告（2026 年 11 月）",
          "<h2>二、原始数据</h2>",
          "<td>23570.0</td>",
          "烟气压力",
          "受热面",
          "<h2>三、核对</h2>",
          "<h2>四、计算过程</h2>",
          "(0.33 × 0.375 × 0.9 + 60.88) × 0.0889 + 3.49 × 0.265 - 9.46 × 0.0333",
          "<h2>五、计算结果</h2>",
          "<td>87.3</td>",
          "酸露点对比",
          "SO3（干基，6 % O2）",
          "<h2>六、冷端校核</h2>",
          "设计酸露点：Verhoff–Banchero",
          "<h2>七、结论与建议</h2>",
          "<h2>附录 全精度数值</h2>",
          "<td>87.28481783477017</td>",
          "<template id=\"tarnovel-data\">"}) {
        const std::size_t found = html.find(part, at);
        EXPECT_NE(found, std::string::npos) << part;
        if (found != std::string::npos)
            at = found;
    }
    EXPECT_EQ(html.substr(0, 15), "<!DOCTYPE html>");
    EXPECT_EQ(html.find('\r'), std::string::npos);
}

// Outside the appendix every figure is rounded for people: no number of 10 or more
// significant digits, and never "-0.0".
TEST(Report, NoFigureOutsideTheAppendixRunsToTenDigits) {
    for (bool lean : {false, true}) {
        MemoryWindow w;
        if (lean)
            testing_support::typeLeanCoal(w);
        const std::string text = body(reportOf(w));
        const std::regex number("[0-9][0-9.]*");
        for (auto it = std::sregex_iterator(text.begin(), text.end(), number);
             it != std::sregex_iterator(); ++it) {
            std::string digits = it->str();
            std::erase(digits, '.');
            digits.erase(0, digits.find_first_not_of('0'));
            EXPECT_LT(digits.size(), 10u) << it->str();
        }
        EXPECT_FALSE(has(text, "-0.0<")) << lean;
    }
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

// After an arithmetic failure the report shows what was formed, marks the step, and says
// why the results are missing.
TEST(Report, AFailedCalculateReportsWhatItFormed) {
    MemoryWindow failed;
    failed.entry(Input::Aar) = u"0";
    const std::string report = reportOf(failed);
    EXPECT_TRUE(has(report, "计算未完成：计算错误（除以零）"));
    EXPECT_TRUE(has(report, "<tr class=\"failed\"><td>公式二露点升高值</td><td>Δt2</td>"));
    EXPECT_TRUE(has(report, "<td>公式一</td><td>—</td>"));
}

// The same data give the same bytes; the comparison follows its assumptions.
TEST(Report, IsTheSameForTheSameData) {
    MemoryWindow a, b;
    EXPECT_EQ(reportOf(a), reportOf(b));
    AcidConditions measured;
    measured.measuredSO3 = 5;
    MemoryWindow c;
    EXPECT_TRUE(has(reportOf(c, measured), "实测 SO3 浓度（ppm（湿基）） 5"));
}

// 结论与建议 from the figures: the design dew point and why, the wall and its verdict, the
// lowest temperatures, what the SO3 rests on; for the lean coal, formula two's caution.
TEST(Report, ConcludesFromTheFigures) {
    MemoryWindow defaults;
    const std::vector<std::u16string> d = reportConclusions(testing_support::reportData(defaults));
    ASSERT_GE(d.size(), 5u);
    EXPECT_EQ(d[0],
              u"设计酸露点取 Verhoff–Banchero 的 122.1 ℃：为各方法中的最高值，按最不利情况设计。");
    EXPECT_NE(d[1].find(u"72.5 ℃"), std::u16string::npos);
    EXPECT_NE(d[1].find(u"不满足，壁温比酸露点加裕量低 59.6 ℃"), std::u16string::npos);
    EXPECT_NE(d[2].find(u"244.3 ℃"), std::u16string::npos);
    EXPECT_NE(d[2].find(u"139.3 ℃"), std::u16string::npos);
    EXPECT_NE(d[3].find(u"由燃料硫分按炉内转化率 1 %"), std::u16string::npos);
    for (const std::u16string& s : d)
        EXPECT_EQ(s.find(u"公式二比"), std::u16string::npos);

    MemoryWindow lean;
    testing_support::typeLeanCoal(lean);
    const std::vector<std::u16string> l = reportConclusions(testing_support::reportData(lean));
    EXPECT_TRUE(std::any_of(l.begin(), l.end(), [](const std::u16string& s) {
        return s.starts_with(u"公式二比公式一、三中较低者偏低 59.0 ℃");
    }));
}

// A saved report reads back to its entries as typed, 酸露点对比's and 冷端校核's entries and
// the title block; one that is not a report, or whose block is damaged, says why.
TEST(Report, ReadsBackWhatItWasMadeFrom) {
    MemoryWindow w;
    w.entry(Input::Qnet) = u"２３５７０"; // as typed, full-width
    ReportData data = testing_support::reportData(w);
    data.acidInputs.texts[2] = u"10";
    data.acidInputs.unit = SO3Unit::MgPerM3Dry6;
    data.coldInputs.surface = Surface::LowTemperatureEconomizer;
    data.coldInputs.texts = {u"118", u"70", u"0.02", u"8"};
    data.coldInputs.design = 2;
    data.coldEndOpened = true;
    data.title.basis.push_back(u"第二行\t含制表符");
    const std::string html = calculationReport(data);
    const ReportReading reading = readReport(html, point);
    ASSERT_TRUE(reading.report) << toUtf8(reading.reason);
    const ReopenedReport& r = *reading.report;
    EXPECT_EQ(r.entries, data.source.calculation.texts);
    EXPECT_EQ(r.acidInputs.texts, data.acidInputs.texts);
    EXPECT_EQ(r.acidInputs.unit, data.acidInputs.unit);
    EXPECT_EQ(r.coldInputs.surface, data.coldInputs.surface);
    EXPECT_EQ(r.coldInputs.texts, data.coldInputs.texts);
    EXPECT_EQ(r.coldInputs.design, data.coldInputs.design);
    EXPECT_TRUE(r.coldEndOpened);
    EXPECT_EQ(r.title.fields, data.title.fields);
    EXPECT_EQ(r.title.basis.back(), u"第二行 含制表符");

    EXPECT_NE(readReport("<html><body>别的网页</body></html>", point)
                  .reason.find(u"这不是本程序保存的计算书"),
              std::u16string::npos);
    const std::string cut = html.substr(0, html.rfind("全水分（Mt）"));
    EXPECT_NE(readReport(cut, point).reason.find(u"已损坏"), std::u16string::npos);
    std::string noHeat = html;
    const std::string_view heat = "收到基低位发热量（Qnet,ar），kJ/kg";
    noHeat.replace(noHeat.rfind(heat), heat.size(), "热值");
    EXPECT_NE(readReport(noHeat, point).reason.find(u"缺少收到基低位发热量"), std::u16string::npos);
}

} // namespace
