#pragma once

// 计算书: the calculation report of one Calculate as one self-contained UTF-8 HTML file a
// design institute files: a title block to sign, 计算依据, 原始数据 as typed, 核对, the whole
// 计算过程 with each expression and its numbers, the results and 酸露点对比, 冷端校核,
// 结论与建议 made from the figures, and an appendix of every figure whole. Numbers are
// rounded for people (calc/numtext.h) outside the appendix. The file carries its entries in
// a block a browser does not show, in the tab-separated form the paste reader reads, so
// that 打开计算书… brings a checked calculation back. It loads nothing outside itself.
// Standard library only.

#include "calc/acid.h"
#include "calc/coldend.h"
#include "calc/sheet.h"
#include "ui/paste.h"
#include "ui/tables.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Local time, to the minute, as the window's clock gives it.
struct ReportTime {
    int year = 2026, month = 1, day = 1, hour = 0, minute = 0;
};

// The title block: what the calculation is for, and who computes, checks, reviews and
// approves it (a line to sign where no name is given). Typed once and remembered.
inline constexpr std::array<std::u16string_view, 8> titleFields{
    u"工程名称", u"计算书编号", u"煤种", u"工况", u"计算", u"校核", u"审核", u"批准"};
inline constexpr std::size_t firstSignature = 4; // 计算 …: the ones who sign

struct TitleBlock {
    std::array<std::u16string, 8> fields;
    std::vector<std::u16string> basis; // 计算依据 lines the user adds
    bool operator==(const TitleBlock&) const = default;
};

// Everything a report is made of, and all it carries to be reopened.
struct ReportData {
    SheetSource source;
    AcidInputs acidInputs;
    AcidConditions acid;
    ColdEndInputs coldInputs;
    ColdEndConditions coldEnd;
    bool coldEndOpened = false; // never opened: the report says its figures are the defaults
    TitleBlock title;
    ReportTime time;
};

// "酸露点计算书-20261212-1930.html"
std::u16string reportFileName(const ReportTime& time);

// The report, UTF-8, lines ended by "\n": the same bytes on every platform for the same data.
std::string calculationReport(const ReportData& data);

// The sentences of 结论与建议, one per item, made from the figures.
std::vector<std::u16string> reportConclusions(const ReportData& data);

// What a saved report brings back: the entries as typed, 酸露点对比's and 冷端校核's, the
// title block.
struct ReopenedReport {
    EntryTexts entries;
    AcidInputs acidInputs;
    ColdEndInputs coldInputs;
    bool coldEndOpened = false;
    TitleBlock title;
};

// The title block dialog's caption, in both windows.
inline constexpr std::u16string_view titleDialogCaption = u"计算书的标题栏";

// A report read back, or why it cannot be (not one of this program's reports, or one whose
// block of entries is damaged).
struct ReportReading {
    std::optional<ReopenedReport> report;
    std::u16string reason;
};
ReportReading readReport(std::string_view html, const NumberFormat& format);

// The message when the report cannot be written: the path and the system's reason.
std::u16string reportFailedMessage(std::u16string_view path, std::u16string_view reason);
// The message when the name typed in the save dialog holds a double quote, which the dialog
// would read as a second name: the report is written where the user chose or not at all.
std::u16string quotedNameMessage(std::u16string_view name);
// The message when a file cannot be opened as a report: the path and why.
std::u16string reportOpenFailedMessage(std::u16string_view path, std::u16string_view reason);
