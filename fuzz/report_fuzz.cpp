// 打开计算书 on any file, in both number formats: a saved report is hostile input. The reader
// never crashes or hangs; it gives a report or a reason, never both or neither; and a report
// it reads, opened in the window and saved again, reads back to the same entries, the same
// views' entries and the same title block.

#include "testing/memory_view.h"
#include "ui/form.h"
#include "ui/report.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// Which property failed, before the abort, so that a finding says what it is.
void check(bool ok, const char* what) {
    if (ok)
        return;
    std::fprintf(stderr, "report_fuzz: %s\n", what);
    std::abort();
}

void sameReport(const ReopenedReport& a, const ReopenedReport& b) {
    check(a.entries == b.entries, "the entries read back differ");
    check(a.acidInputs.texts == b.acidInputs.texts && a.acidInputs.unit == b.acidInputs.unit,
          "酸露点对比's entries read back differ");
    check(a.coldInputs.texts == b.coldInputs.texts && a.coldInputs.surface == b.coldInputs.surface,
          "冷端校核's entries read back differ");
    check(a.title.fields == b.title.fields && a.title.basis == b.title.basis,
          "the title block read back differs");
}

void checkFile(std::string_view bytes, const NumberFormat& format) {
    const ReportReading reading = readReport(bytes, format);
    check(reading.report.has_value() == reading.reason.empty(),
          "a report and a reason, or neither");
    if (!reading.report)
        return;

    // Opened as the window opens it: the entries as the report holds them.
    testing_support::MemoryView view;
    view.format = format;
    view.written[u"in.html"] = std::string(bytes);
    view.openPath = u"in.html";
    Form form(view, u"\n");
    form.choose(MenuCommand::OpenReport, Formula::One);
    check(view.entries == reading.report->entries, "the window's entries are not the report's");
    if (!form.sheetSource())
        return; // nothing computed: there is no report to save

    // Saved again with the title block it brought, then read: the same report.
    view.titleTyped = reading.report->title;
    view.savePath = u"out.html";
    form.choose(MenuCommand::Report, Formula::One);
    const auto saved = view.written.find(u"out.html");
    check(saved != view.written.end(), "the report was not saved again");
    const ReportReading again = readReport(saved->second, format);
    check(again.report.has_value(), "a report saved again does not read back");
    sameReport(*reading.report, *again.report);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    checkFile(bytes, NumberFormat{u'.', u','});
    checkFile(bytes, NumberFormat{u',', u'.'});
    return 0;
}
