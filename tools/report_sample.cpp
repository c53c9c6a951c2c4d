// The calculation report of the default entries (or, with --lean, of an ash-rich lean coal)
// with a title block filled, as the window saves it, at a fixed time (2026-12-12 09:05): for
// the test that reads it in a real browser, for the picture of its first page in docs/, and
// for holding the Windows build's report against Linux's.
//   report_sample OUT.html [--lean]

#include "testing/report_data.h"

#include <fstream>
#include <iostream>
#include <string_view>

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3 || (argc == 3 && std::string_view(argv[2]) != "--lean")) {
        std::cerr << "usage: report_sample OUT.html [--lean]\n";
        return 2;
    }
    testing_support::MemoryWindow w;
    if (argc == 3)
        testing_support::typeLeanCoal(w);
    const std::string html = calculationReport(testing_support::reportData(w));
    std::ofstream out(argv[1], std::ios::binary);
    out << html;
    return out ? 0 : 1;
}
