// The calculation report of the default entries, as the window saves it, at a fixed time
// (2026-12-12 09:05): for the test that reads it in a real browser, for the picture of
// its first page in docs/, and for holding the Windows build's report against Linux's.
//   report_sample OUT.html

#include "testing/memory_window.h"
#include "ui/report.h"

#include <fstream>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: report_sample OUT.html\n";
        return 2;
    }
    testing_support::MemoryWindow defaults;
    const NumberFormat point{u'.', u','};
    const std::string html =
        calculationReport(*sheetSource(runCalculate(defaults, point), point), AcidConditions{},
                          {u"1", u"0", u"", u"101.325"}, ReportTime{2026, 12, 12, 9, 5});
    std::ofstream out(argv[1], std::ios::binary);
    out << html;
    return out ? 0 : 1;
}
