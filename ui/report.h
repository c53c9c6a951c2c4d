#pragma once

// 计算书: the calculation report of one Calculate as one self-contained UTF-8 HTML file,
// made for printing on A4 and filing: a header with blank lines to sign, the entries as
// read, the checks of the analysis, the whole 计算过程 with each expression, the three
// results with their formula pictures (inline), 酸露点对比 with its assumptions, and a
// short note on the method. Built from the same rows the dialogs show; it loads nothing
// (no file, font, script or address outside itself). Standard library only.

#include "calc/acid.h"
#include "calc/sheet.h"

#include <array>
#include <string>
#include <string_view>

// Local time, to the minute, as the window's clock gives it.
struct ReportTime {
    int year = 2026, month = 1, day = 1, hour = 0, minute = 0;
};

// "酸露点计算书-20261212-1930.html"
std::u16string reportFileName(const ReportTime& time);

// The report, UTF-8, lines ended by "\n". `acidTexts` are 酸露点对比's entries as typed and
// `acid` the conditions they last read as.
std::string calculationReport(const SheetSource& source, const AcidConditions& acid,
                              const std::array<std::u16string, 4>& acidTexts,
                              const ReportTime& time);

// The message when the report cannot be written: the path and the system's reason.
std::u16string reportFailedMessage(std::u16string_view path, std::u16string_view reason);
