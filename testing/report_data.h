#pragma once

// A report's data as a window would gather it after 计算 with the entries of `w`: the
// comparisons at their defaults, a title block filled as an engineer fills it, a fixed time.
// The report tests, the sample the browser prints and the Windows build's report take it.

#include "testing/memory_window.h"
#include "ui/report.h"

namespace testing_support {

inline TitleBlock sampleTitle() {
    TitleBlock t;
    t.fields = {u"某电厂 2×660 MW 机组 <扩建> & 改造",
                u"JS-2026-017",
                u"设计煤种",
                u"BMCR",
                u"张工",
                u"",
                u"",
                u""};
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

// The ash-rich lean coal typed into `w` (testing/defaults.h).
inline void typeLeanCoal(MemoryWindow& w) {
    w.entries = leanCoalTexts();
}

} // namespace testing_support
