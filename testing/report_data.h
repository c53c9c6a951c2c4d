#pragma once

// A report's data as a window would gather it after 计算 with the entries of `w`: the
// comparisons at their defaults, a title block filled as an engineer fills it, a fixed time.
// The report tests, the sample the browser prints and the Windows build's report take it.

#include "testing/memory_window.h"
#include "ui/report.h"

namespace testing_support {

inline TitleBlock sampleTitle() {
    TitleBlock t;
    t.fields = {u"某电厂 2×660 MW 机组 <扩建> & 改造", u"JS-2026-017", u"设计煤种", u"BMCR", u"张工",
                u"", u"", u""};
    t.basis = {u"业主提供的煤质分析报告（2026 年 11 月）"};
    return t;
}

inline ReportData reportData(MemoryWindow& w, const TitleBlock& title = sampleTitle(),
                             const AcidConditions& acid = {}) {
    const NumberFormat point{u'.', u','};
    ColdEndConditions coldEnd;
    return ReportData{*sheetSource(runCalculate(w, point), point),
                      defaultAcidInputs(),
                      acid,
                      defaultColdEndInputs(point),
                      coldEnd,
                      false,
                      title,
                      ReportTime{2026, 12, 12, 9, 5}};
}

// An ash-rich lean coal: formula two runs far below formulas one and three.
inline void typeLeanCoal(MemoryWindow& w) {
    const std::pair<const char*, const char16_t*> lean[] = {
        {"Text1", u"7"},    {"Text2", u"28"},   {"Text3", u"56"},    {"Text4", u"2.6"},
        {"Text5", u"2.5"},  {"Text6", u"0.9"},  {"Text7", u"3"},     {"Text8", u"21500"},
        {"Text9", u"1.35"}, {"Text10", u"0.9"}, {"Text11", u"0.9"}};
    for (const auto& [control, text] : lean)
        w.entries[control] = text;
}

} // namespace testing_support
