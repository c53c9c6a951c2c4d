/*
 * Builds the saved calculation report as one self-contained HTML page and reads its entries back.
 * calculationReport assembles numbered sections from the calculation sheet, the acid comparison
 * table and the cold-end table. It escapes every quoted text, embeds pictures as base64 data
 * addresses and takes its closing sentences from reportConclusions. At the end it writes the
 * inputs as a tab-separated block inside a template element, in the paste reader's form.
 * readReport finds that block, unescapes it, parses it with readBlock and maps its labelled lines
 * back onto a ReopenedReport. Both sides take their labels from the same constants and label
 * functions, so they must change together.
 */
#include "ui/report.h"

#include "calc/checks.h"
#include "calc/entries.h"
#include "ui/form.h"
#include "ui/report_pictures.h"
#include "ui/tables.h"

#include <algorithm>
#include <cstdio>

#ifndef TARNOVEL_VERSION
// Used in the report's meta line; a build that defines no version is named "0".
#define TARNOVEL_VERSION "0"
#endif

namespace {

// Whatever the report quotes, typed by the user or not, is text, never markup.
std::string escaped(std::u16string_view text) {
    std::string out;
    // Works on the UTF-8 bytes. Every byte of a multi-byte sequence is 0x80 or above, so only the
    // five ASCII characters are replaced and Chinese text passes through unchanged.
    for (char c : toUtf8(text)) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string base64(const unsigned char* data, std::size_t size) {
    static constexpr char digits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Each group of three bytes forms a 24-bit number that is split into four 6-bit digits. A
    // short last group is padded with '=', so the two bytes "Ma" give "TWE=". Empty input gives an
    // empty string.
    for (std::size_t i = 0; i < size; i += 3) {
        const unsigned n = data[i] << 16 | (i + 1 < size ? data[i + 1] << 8 : 0) |
                           (i + 2 < size ? data[i + 2] : 0);
        out += digits[n >> 18 & 63];
        out += digits[n >> 12 & 63];
        out += i + 1 < size ? digits[n >> 6 & 63] : '=';
        out += i + 2 < size ? digits[n & 63] : '=';
    }
    return out;
}

// The picture as a data: address, so that the file needs nothing beside it.
std::string pictureUri(std::string_view name) {
    // Looks the name up among the embedded pictures; with no match the result is empty and the img
    // gets an empty src.
    for (const EmbeddedPicture& p : embeddedPictures)
        if (p.name == name)
            return "data:image/png;base64," + base64(p.data, p.size);
    return {};
}

std::string twoDigits(int n) {
    char text[16];
    // "%02d" pads to at least two digits, so 7 becomes "07".
    std::snprintf(text, sizeof text, "%02d", n);
    return text;
}

std::string dateText(const ReportTime& t) {
    // Gives "YYYY-MM-DD HH:MM" with month, day, hour and minute zero-padded; the sign-off row
    // later keeps only the first ten characters.
    return std::to_string(t.year) + "-" + twoDigits(t.month) + "-" + twoDigits(t.day) + " " +
           twoDigits(t.hour) + ":" + twoDigits(t.minute);
}

// One table: a header row, then a row per entry of `rows`, the cells as shown, escaped; a
// marked row gets its class.
std::string table(const std::vector<std::u16string>& columns, const std::vector<TableRow>& rows,
                  std::string_view className = {}) {
    std::string html = "<table";
    if (!className.empty())
        html += " class=\"" + std::string(className) + "\"";
    html += ">\n<thead><tr>";
    for (const std::u16string& c : columns)
        html += "<th>" + escaped(c) + "</th>";
    html += "</tr></thead>\n<tbody>\n";
    for (const TableRow& r : rows) {
        // These classes match the style sheet: failed rows are red and bold, caution rows shaded
        // and design rows bold.
        html += r.mark == CellMark::Fault      ? "<tr class=\"failed\">"
                : r.mark == CellMark::Caution  ? "<tr class=\"caution\">"
                : r.mark == CellMark::Emphasis ? "<tr class=\"design\">"
                                               : "<tr>";
        for (const std::u16string& c : r.cells)
            html += "<td>" + escaped(c) + "</td>";
        html += "</tr>\n";
    }
    return html + "</tbody>\n</table>\n";
}

std::string paragraph(std::u16string_view text, std::string_view className = {}) {
    std::string html = className.empty() ? "<p>" : "<p class=\"" + std::string(className) + "\">";
    return html + escaped(text) + "</p>\n";
}

std::string list(const std::vector<std::u16string>& items) {
    std::string html = "<ol>\n";
    for (const std::u16string& item : items)
        html += "<li>" + escaped(item) + "</li>\n";
    return html + "</ol>\n";
}

// A text kept in the block of entries: one cell, whatever was typed.
std::u16string cellText(std::u16string_view text) {
    std::u16string out(text);
    for (char16_t& c : out)
        if (c == u'\t' || c == u'\r' || c == u'\n' || c < 0x20)
            c = u' ';
    return out;
}

constexpr std::u16string_view reportTitle = u"计算书";
constexpr std::u16string_view so3UnitLabel = u"实测 SO3 单位";
constexpr std::u16string_view surfaceLabel = u"受热面";
constexpr std::u16string_view designLabel = u"设计酸露点序号";
constexpr std::u16string_view openedLabel = u"冷端校核已打开";
constexpr std::u16string_view basisLabel = u"计算依据";

std::u16string acidLabel(std::size_t k) {
    std::u16string c(acidEntries[k].name);
    // Entry 2 carries no unit in its label because its unit is written on its own line under
    // so3UnitLabel. readReport matches labels with this same function, so the label reads the same
    // both ways.
    if (!acidEntries[k].unit.empty() && k != 2)
        c += u"（" + std::u16string(acidEntries[k].unit) + u"）";
    return c;
}

std::u16string coldLabel(std::size_t k) {
    std::u16string c(coldEndEntries[k].name);
    if (!coldEndEntries[k].unit.empty())
        c += u"（" + std::u16string(coldEndEntries[k].unit) + u"）";
    return c;
}

// The entries of a report, as the paste reader reads them back: the conditions, then the
// coal in a column.
std::u16string dataBlock(const ReportData& d) {
    // The first line names the block and its coals-per-column layout; readReport accepts the block
    // only if its title reads back as reportTitle.
    std::u16string text =
        std::u16string(reportTitle) + u"\t" + std::u16string(coalsPerColumn) + u"\n";
    const auto line = [&text](std::u16string_view label, std::u16string_view value) {
        text += std::u16string(label) + u"\t" + cellText(value) + u"\n";
    };
    for (std::size_t k = 0; k < acidEntries.size(); ++k)
        line(acidLabel(k), d.acidInputs.texts[k]);
    // Enum values index the name tables here, and readReport turns the names back into values by
    // searching the same tables.
    line(so3UnitLabel, so3UnitNames[static_cast<std::size_t>(d.acidInputs.unit)]);
    line(surfaceLabel, surfaceType(d.coldInputs.surface).name);
    for (std::size_t k = 0; k < coldEndEntries.size(); ++k)
        line(coldLabel(k), d.coldInputs.texts[k]);
    line(designLabel, decimalText(d.coldInputs.design));
    line(openedLabel, d.coldEndOpened ? u"是" : u"否");
    for (std::size_t k = 0; k < titleFields.size(); ++k)
        line(titleFields[k], d.title.fields[k]);
    for (const std::u16string& b : d.title.basis)
        line(basisLabel, b);
    // The empty line ends the conditions. What follows is the single coal column, headed by the
    // coal name, or by 设计煤种 when the title block's coal field is empty.
    text += u"\n";
    line(u"煤种", d.title.fields[2].empty() ? u"设计煤种" : d.title.fields[2]);
    for (std::size_t k = 0; k < entries.size(); ++k)
        line(entryRowLabel(k), d.source.calculation.texts[k]);
    return text;
}

// Undoes escaped's five entities in one left-to-right pass, and an '&' that starts none of them is
// kept. The index skips the rest of a matched entity, so "&amp;lt;" becomes "&lt;", not "<".
std::string unescaped(std::string_view html) {
    std::string out;
    for (std::size_t i = 0; i < html.size(); ++i) {
        if (html[i] != '&') {
            out += html[i];
            continue;
        }
        bool known = false;
        for (const auto& [entity, c] : {std::pair{"&amp;", '&'},
                                        {"&lt;", '<'},
                                        {"&gt;", '>'},
                                        {"&quot;", '"'},
                                        {"&#39;", '\''}})
            if (html.substr(i).starts_with(entity)) {
                out += c;
                i += std::string_view(entity).size() - 1;
                known = true;
                break;
            }
        if (!known)
            out += '&';
    }
    return out;
}

// Browsers parse a template element but do not render it. escaped turns every '<' into "&lt;", so
// the escaped block cannot contain dataClose, and the first dataClose after dataOpen ends it.
constexpr std::string_view dataOpen = "<template id=\"tarnovel-data\">";
constexpr std::string_view dataClose = "</template>";

// Print style: A4 pages with a page counter at the bottom, table headers repeated on each page and
// rows kept whole. The classes styled here are the ones the builders below emit.
constexpr std::string_view style = R"(<style>
@page { size: A4; margin: 18mm 16mm 20mm 16mm;
  @bottom-center { content: "第 " counter(page) " 页，共 " counter(pages) " 页"; font-size: 9pt; } }
html { font-family: "SimSun", "宋体", "AR PL UMing CN", "Noto Serif CJK SC", serif; font-size: 10.5pt;
  color: #000; background: #fff; }
body { max-width: 178mm; margin: 0 auto; }
h1 { font-size: 18pt; text-align: center; letter-spacing: 0.3em; margin: 0 0 4mm; }
h2 { font-size: 12pt; margin: 6mm 0 2mm; break-after: avoid; }
p { margin: 1.5mm 0; line-height: 1.5; }
.meta { text-align: center; font-size: 9pt; }
table { border-collapse: collapse; width: 100%; margin: 1mm 0 2mm; }
th, td { border: 0.5pt solid #000; padding: 1mm 1.5mm; text-align: left; vertical-align: top; }
th { background: #eee; font-weight: bold; }
thead { display: table-header-group; }
tr { break-inside: avoid; }
td { font-family: "DejaVu Sans", "Segoe UI", "Microsoft YaHei", sans-serif; font-size: 9pt; }
.failed td { color: #b00000; font-weight: bold; }
.caution td { background: #fff0c0; }
.design td { font-weight: bold; }
table.title td { font-family: inherit; font-size: 10.5pt; }
table.title td.label { width: 18%; background: #f4f4f4; }
table.sign td { border: none; font-family: inherit; font-size: 10.5pt; padding: 3mm 1mm 1mm; }
table.sign td.line { border-bottom: 0.5pt solid #000; width: 16%; }
.answer { font-weight: bold; }
.results img { height: 6mm; vertical-align: middle; }
.note { font-size: 9pt; }
</style>
)";

} // namespace

std::u16string reportFileName(const ReportTime& t) {
    const std::string stamp = std::to_string(t.year) + twoDigits(t.month) + twoDigits(t.day) + "-" +
                              twoDigits(t.hour) + twoDigits(t.minute);
    // The stamp is "YYYYMMDD-HHMM". It holds only ASCII digits and '-', so widening each char to
    // char16_t keeps the same text.
    return u"酸露点计算书-" + std::u16string(stamp.begin(), stamp.end()) + u".html";
}

std::u16string reportFailedMessage(std::u16string_view path, std::u16string_view reason) {
    std::u16string m = u"计算书没有保存：\n“";
    m += path;
    m += u"”\n";
    m += reason;
    m += u"\n已有的同名文件不受影响。请换一个文件夹或文件名再试。";
    return m;
}

std::u16string quotedNameMessage(std::u16string_view name) {
    return u"文件名不能含双引号 (\")：\n“" + std::u16string(name) +
           u"”\n保存对话框会把引号里的部分当作另一个文件名。请换一个文件名再试。";
}

std::u16string reportOpenFailedMessage(std::u16string_view path, std::u16string_view reason) {
    std::u16string m = u"计算书没有打开：\n“";
    m += path;
    m += u"”\n";
    m += reason;
    m += u"\n窗口中的数据没有改变。";
    return m;
}

namespace {

// An expression with the figures of its symbols put in, rounded for people: "(0.33 × 0.375
// × 0.9 + 60.88) × 0.0889 + …". The symbols are the entries' and the quantities' own; the
// longest is taken first ("VH2O0" before "V0"), and only where it stands as a word.
std::u16string substituted(std::u16string_view expression,
                           const std::vector<std::pair<std::u16string, std::u16string>>& values) {
    const auto partOfWord = [](char16_t c) {
        return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') ||
               c == u',' || c == u'Δ' || c == u'α' || c == u'.';
    };
    std::u16string out;
    for (std::size_t i = 0; i < expression.size();) {
        // A symbol may only start where the previous character is not part of a word, so "V0" is
        // not replaced inside "VV0".
        const bool start = i == 0 || !partOfWord(expression[i - 1]);
        const std::pair<std::u16string, std::u16string>* found = nullptr;
        // A match must also end at the end of the expression, before a non-word character, or
        // before a comma. Among the matches the longest wins, and of two equally long ones the
        // first in values stays, since only a strictly longer one replaces it.
        for (const auto& v : values)
            if (start && expression.substr(i).starts_with(v.first) &&
                (i + v.first.size() == expression.size() ||
                 !partOfWord(expression[i + v.first.size()]) ||
                 expression[i + v.first.size()] == u',') &&
                (!found || v.first.size() > found->first.size()))
                found = &v;
        if (found) {
            out += found->second;
            i += found->first.size();
        } else {
            // An unmatched character is copied alone and the scan moves one step, so the next
            // position is tried as a fresh start.
            out += expression[i++];
        }
    }
    return out;
}

} // namespace

std::vector<std::u16string> reportConclusions(const ReportData& d) {
    const char16_t dec = d.source.format.decimal;
    const auto t = [dec](double v) {
        return formatForPeople(v, Figure::Temperature, dec);
    };
    const auto q = [dec](double v) {
        return formatForPeople(v, Figure::Quantity, dec);
    };
    std::vector<std::u16string> sentences;
    const AcidComparison comparison = compareAcidDewPoints(d.source, d.acid);
    const ColdEndCheck check = checkColdEnd(comparison, d.coldEnd);
    const DewPointResults& r = d.source.calculation.results;
    // A failed calculation is reported first, but the conclusions go on whenever a design dew
    // point exists.
    if (r.failure)
        sentences.push_back(u"计算没有全部完成：" + failureMessage(*r.failure, d.source.format));
    // Without a design row the list ends here, holding at most the failure note and this sentence.
    if (!check.design) {
        sentences.push_back(u"没有可用的酸露点，无法给出冷端结论。");
        return sentences;
    }
    // The design row's dew point, satisfied flag, margin and lowest medium temperature are
    // dereferenced, so checkColdEnd's design row must carry them.
    const ColdEndRow& design = check.rows[*check.design];
    sentences.push_back(
        u"设计酸露点取 " + design.method + u" 的 " + t(*design.dewPoint) + u" ℃：" +
        (d.coldEnd.designRow ? u"为设计者指定。" : u"为各方法中的最高值，按最不利情况设计。"));
    const SurfaceType& surface = surfaceType(d.coldEnd.surface);
    std::u16string wall = u"冷端壁温 t_w = (k·ϑ + t) / (k + 1) = " + t(check.wall) + u" ℃（" +
                          std::u16string(surface.name) + u"，排烟温度 ϑ = " +
                          t(d.coldEnd.gasTemperature) + u" ℃，介质温度 t = " +
                          t(d.coldEnd.mediumTemperature) + u" ℃，k = " + q(d.coldEnd.k) +
                          u"），裕量 Δ = " + t(d.coldEnd.margin) + u" ℃：";
    // The margin is shown as a positive figure either way; it is negated when the wall falls
    // short.
    wall += *design.satisfied ? u"满足，壁温比酸露点加裕量高 " + t(*design.margin) + u" ℃。"
                              : u"不满足，壁温比酸露点加裕量低 " + t(-*design.margin) + u" ℃。";
    sentences.push_back(wall);
    // Both remedies are stated when a lowest gas temperature exists; otherwise only the
    // medium-temperature bound is given.
    if (design.lowestGas)
        sentences.push_back(u"要使壁温不低于酸露点加裕量，在现有介质温度下排烟温度不应低于 " +
                            t(*design.lowestGas) + u" ℃；或在现有排烟温度下介质进口温度不应低于 " +
                            t(*design.lowestMedium) + u" ℃。");
    else
        sentences.push_back(u"k 很小，壁温随介质温度变化：介质进口温度不应低于 " +
                            t(*design.lowestMedium) + u" ℃，靠提高排烟温度无法使壁温达到要求。");
    const AcidGas& g = comparison.gas;
    // The SO3 sentence appears only when the comparison produced a ppm figure. The mg/m³ figure is
    // added when present, and the source is given as either measured or estimated from the two
    // conversion rates.
    if (g.so3ppm) {
        std::u16string so3 = u"关联式所用 SO3 为 " + q(*g.so3ppm) + u" ppm（湿基）";
        if (g.so3mg)
            so3 += u"，即 " + q(*g.so3mg) + u" mg/m³（干基，6 % O2）";
        so3 += d.acid.measuredSO3
                   ? u"，取自实测值。"
                   : u"，由燃料硫分按炉内转化率 " + formatNumber(d.acid.furnaceRate, dec) +
                         u" %、SCR 氧化率 " + formatNumber(d.acid.scrRate, dec) +
                         u" % 估算；有实测值时宜按实测值复核。";
        sentences.push_back(so3);
    }
    if (std::u16string two = formulaTwoCaution(r, dec); !two.empty())
        sentences.push_back(std::move(two));
    // Only the number of failed plausibility checks is stated; the checks themselves appear in
    // section 三.
    if (const std::vector<Caution> cautions = plausibilityChecks(d.source.calculation.inputs, dec);
        !cautions.empty())
        sentences.push_back(u"原始数据有 " + decimalText(cautions.size()) +
                            u" 项核对未通过（见“核对”），结论须在复核原始数据之后采用。");
    sentences.push_back(u"壁温按一维传热估算，受热面材料与涂层的耐腐蚀性能没有计入。");
    return sentences;
}

std::string calculationReport(const ReportData& d) {
    const SheetSource& source = d.source;
    const char16_t dec = source.format.decimal;
    const Calculation& c = source.calculation;
    // The sheet and the two tables are built once and shared by several sections and by the
    // appendix.
    const std::vector<SheetRow> sheet = calculationSheet(source);
    const Table comparison = acidTable(source, d.acid, d.acidInputs, u"\n");
    const Table cold = coldEndTable(source, d.acid, d.coldEnd, d.coldInputs, u"\n");

    std::string html = "<!DOCTYPE html>\n<html lang=\"zh-CN\">\n<head>\n<meta charset=\"utf-8\">\n";
    // Nothing outside the file may load, whatever a later edit puts in it.
    html += "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
            "img-src data:; style-src 'unsafe-inline'\">\n";
    html += "<title>烟气酸露点计算书</title>\n";
    html += style;
    html += "</head>\n<body>\n<h1>烟气酸露点计算书</h1>\n";
    html += "<p class=\"meta\">计算日期 " + dateText(d.time) + "　·　计算程序 Tarnovel " +
            TARNOVEL_VERSION + "（烟气酸露点计算器）</p>\n";

    // The title block, and the names that sign (a line where none is given).
    const auto field = [&](std::size_t k) {
        return escaped(d.title.fields[k]);
    };
    html += "<table class=\"title\">\n";
    html += "<tr><td class=\"label\">工程名称</td><td colspan=\"3\">" + field(0) + "</td></tr>\n";
    html += "<tr><td class=\"label\">计算书编号</td><td>" + field(1) +
            "</td><td class=\"label\">煤种</td><td>" + field(2) + "</td></tr>\n";
    html += "<tr><td class=\"label\">工况</td><td colspan=\"3\">" + field(3) + "</td></tr>\n";
    html += "</table>\n<table class=\"sign\">\n<tr>";
    // Each signature field from firstSignature on gets a label and an underlined cell. An empty
    // field leaves the cell blank, so only its bottom border shows, as the line to sign on.
    for (std::size_t k = firstSignature; k < titleFields.size(); ++k)
        html += "<td>" + escaped(titleFields[k]) + "</td><td class=\"line\">" + field(k) + "</td>";
    // The first ten characters of dateText are the date without the time, for a four-digit year.
    html += "</tr>\n<tr><td colspan=\"8\">日期 " + dateText(d.time).substr(0, 10) + "</td></tr>\n";
    html += "</table>\n";

    html += "<h2>一、计算依据</h2>\n";
    std::vector<std::u16string> basis{
        u"烟气容积与水蒸气露点：燃料收到基成分按完全燃烧计算理论空气量与烟气各组分容积，"
        u"水蒸气露点 ts 由水蒸气容积份额 x 按三次式算出。",
        u"公式一、二、三（主窗口的三个结果）：经验公式 t = ts + Δt，Δt 由每单位发热量的折算硫分与"
        u"灰分项算出；灰分项表示飞灰对 SO3 的吸收。公式二的灰分项直接作除数，灰分高的燃料结果偏低 "
        u"20～60 ℃，此时应以公式一、三为主。",
        u"Verhoff–Banchero、ZareNezhad、Okkes 关联式：由烟气中水蒸气和 SO3 的分压力计算硫酸露点，"
        u"不计飞灰的吸收；SO3 由燃料硫分按转化率估算或取实测值。",
        u"水蒸气露点的核对：IAPWS-IF97 水蒸气饱和线。",
        u"原始数据的核对：收到基成分之和，门捷列夫公式估算的低位发热量 QM = 339·Car + 1030·Har − "
        u"109·(Oar − St,ar) − 25·Mt。",
        u"冷端校核：冷端壁温 t_w = (k·ϑ + t) / (k + 1)，按设计酸露点加裕量判断。"};
    // The user's basis lines follow the program's own, in the order typed.
    for (const std::u16string& line : d.title.basis)
        basis.push_back(line);
    html += list(basis);

    // 原始数据: every entry as typed, with its unit; the comparison's and the check's entries.
    html += "<h2>二、原始数据</h2>\n";
    std::vector<TableRow> raw;
    for (const Entry& e : readingTable) {
        // Entries are listed in readingTable's order, but each typed text is found through the
        // entry's input index into the calculation's texts.
        const std::size_t at = indexOf(e.input);
        raw.push_back({{caption(e), c.texts[at], std::u16string(e.unit)}, CellMark::None, {}, {}});
    }
    for (std::size_t k = 0; k < acidEntries.size(); ++k)
        raw.push_back(
            {{std::u16string(acidEntries[k].name),
              d.acidInputs.texts[k].empty() ? u"（未填，由燃料硫分估算）" : d.acidInputs.texts[k],
              k == 2 ? std::u16string(so3UnitNames[static_cast<std::size_t>(d.acidInputs.unit)])
                     : std::u16string(acidEntries[k].unit)},
             CellMark::None,
             {},
             {}});
    raw.push_back({{u"受热面", std::u16string(surfaceType(d.coldInputs.surface).name), {}},
                   CellMark::None,
                   {},
                   {}});
    for (std::size_t k = 0; k < coldEndEntries.size(); ++k)
        raw.push_back({{std::u16string(coldEndEntries[k].name), d.coldInputs.texts[k],
                        std::u16string(coldEndEntries[k].unit)},
                       CellMark::None,
                       {},
                       {}});
    // The design dew point row shows the text of the cold-end table's last entry.
    raw.push_back({{u"设计酸露点", cold.entries.back().text, {}}, CellMark::None, {}, {}});
    html += table({u"项目", u"输入值", u"单位"}, raw);
    if (!d.coldEndOpened)
        html += paragraph(u"冷端校核没有打开过：其输入为默认值。", "note");

    // 核对: the checks of the analysis, and every check that failed.
    html += "<h2>三、核对</h2>\n";
    html +=
        paragraph(u"仅供核对，不影响计算：收到基成分之和应为 100 %（99.5～100.5 %）；门捷列夫公式"
                  u"估算的低位发热量应与输入值相差不超过 ±10 %。");
    std::vector<TableRow> checks;
    // Only the sheet's check and caution rows go here, and caution rows get the caution class.
    for (const SheetRow& r : sheet)
        if (r.kind == SheetRowKind::Check || r.kind == SheetRowKind::Caution)
            checks.push_back({{r.name, r.symbol, r.value, r.unit, r.expression},
                              r.kind == SheetRowKind::Caution ? CellMark::Caution : CellMark::None,
                              {},
                              {}});
    html += table({u"名称", u"符号", u"数值", u"单位", u"说明"}, checks);

    // 计算过程: each step's expression, with its figures put in, and its value.
    html += "<h2>四、计算过程</h2>\n";
    html +=
        paragraph(u"各量按计算顺序列出；算式中的括号与先后顺序即程序的运算顺序，每步均为 IEEE 754 "
                  u"双精度运算。代入的数值已按有效数字修约，全精度数值见附录。");
    std::vector<std::pair<std::u16string, std::u16string>> figures;
    for (const Entry& e : entries) // as typed, in the shortest form that reads back the same
        figures.emplace_back(e.symbol, formatNumber(c.inputs.*e.field, dec));
    std::vector<TableRow> steps;
    for (const SheetRow& r : sheet) {
        if (r.kind != SheetRowKind::Step)
            continue;
        // A step counts as formed when it has a whole-precision value. An unformed step shows
        // notFormed in place of the substituted expression and adds no figure, so later
        // expressions keep its symbol as written.
        const bool formed = !r.whole.empty();
        steps.push_back({{r.name, r.symbol, r.expression,
                          formed ? substituted(r.expression, figures) : std::u16string(notFormed),
                          r.value, r.unit},
                         r.failed ? CellMark::Fault : CellMark::None,
                         {},
                         {}});
        // Each formed step adds its symbol and rounded value after its own substitution, so an
        // expression can only draw on entries and earlier steps. Because equally long matches keep
        // the first, a step that reuses an entry's symbol still gets the entry's figure
        // substituted.
        if (formed)
            figures.emplace_back(r.symbol, r.value);
    }
    html += table({u"名称", u"符号", u"算式", u"代入数值", u"数值", u"单位"}, steps);

    // 计算结果: the three formulas with their pictures; then 酸露点对比.
    html += "<h2>五、计算结果</h2>\n";
    const DewPointResults& r = c.results;
    // The amount by which formula two reads low; it is shown only in formula two's row.
    const std::optional<double> twoLow = formulaTwoRunsLow(r);
    html +=
        "<table class=\"results\">\n<thead><tr><th>公式</th><th>烟气酸露点（℃）</th><th>说明</th>"
        "<th>公式图示</th></tr></thead>\n<tbody>\n";
    for (Formula f : formulas) {
        const ResultControls& row = resultControl(f);
        // Each row's formula name and picture come from the window's controls, and the picture is
        // looked up under the control's picture name plus "@2x".
        html += "<tr><td>" + escaped(findControl(row.name)->text) + "</td><td>" +
                escaped(r.formedResult(f) ? formatForPeople(r.result(f), Figure::Temperature, dec)
                                          : std::u16string(notFormed)) +
                "</td><td>" +
                (f == Formula::Two && twoLow
                     ? escaped(u"偏低 " + formatForPeople(*twoLow, Figure::Temperature, dec) +
                               u" ℃（灰分项直接作除数）")
                     : std::string()) +
                "</td><td><img alt=\"" + escaped(findControl(row.picture)->accessibleName) +
                "\" src=\"" + pictureUri(std::string(findControl(row.picture)->picture) + "@2x") +
                "\"></td></tr>\n";
    }
    html += "</tbody>\n</table>\n";
    if (r.failure)
        html += paragraph(u"计算未完成：" + failureMessage(*r.failure, source.format));
    html += "<h3>酸露点对比</h3>\n";
    std::u16string conditions = u"条件：";
    for (const auto& [label, value] : acidConditionTexts(d.acid, dec))
        conditions += label + u" " + (value.empty() ? u"未填（由燃料硫分估算）" : value) + u"；";
    // Replaces the final "；" with a full stop.
    conditions.back() = u'。';
    html += paragraph(conditions, "note") + paragraph(comparison.note, "note");
    html += table(comparison.columns, comparison.rows);

    html += "<h2>六、冷端校核</h2>\n";
    if (!d.coldEndOpened)
        html += paragraph(u"冷端校核没有打开过：下表按其默认输入（回转式空气预热器）。", "note");
    html += paragraph(cold.answer, "answer") + paragraph(cold.note, "note");
    html += table(cold.columns, cold.rows);

    html += "<h2>七、结论与建议</h2>\n";
    html += list(reportConclusions(d));

    // 附录: every entry and every figure computed, whole, as the window writes them.
    html += "<h2>附录 全精度数值</h2>\n";
    std::vector<TableRow> whole;
    const auto add = [&](std::u16string name, std::u16string symbol, std::u16string value,
                         std::u16string unit) {
        whole.push_back({{std::move(name), std::move(symbol), std::move(value), std::move(unit)},
                         CellMark::None,
                         {},
                         {}});
    };
    // The appendix gathers whole-precision values from three sources. These are the sheet rows
    // that have one, the comparison rows whose second whole is filled (with the unit from the
    // third cell), and each cold-end cell from column 1 on that has a whole, named by its column
    // header and given in ℃.
    for (const SheetRow& s : sheet)
        if (!s.whole.empty())
            add(s.name, s.symbol, s.whole, s.unit);
    for (const TableRow& row : comparison.rows)
        if (!row.wholes.empty() && !row.wholes[1].empty())
            add(row.cells[0], {}, row.wholes[1], row.cells[2]);
    for (const TableRow& row : cold.rows)
        for (std::size_t k = 1; k < row.cells.size(); ++k)
            if (k < row.wholes.size() && !row.wholes[k].empty())
                add(u"冷端校核：" + row.cells[0], cold.columns[k], row.wholes[k], u"℃");
    html += table({u"名称", u"符号", u"全精度数值", u"单位"}, whole, "appendix");

    // The entries, for 打开计算书…: a block no browser shows, in the paste reader's form.
    html += std::string(dataOpen) + "\n" + escaped(dataBlock(d)) + std::string(dataClose) + "\n";
    html += "</body>\n</html>\n";
    return html;
}

ReportReading readReport(std::string_view html, const NumberFormat& format) {
    ReportReading reading;
    // The first dataOpen is the one used; a page without one is rejected as not saved by this
    // program.
    const std::size_t open = html.find(dataOpen);
    if (open == std::string_view::npos) {
        reading.reason = u"这不是本程序保存的计算书：文件里没有计算数据。";
        return reading;
    }
    const std::size_t from = open + dataOpen.size();
    // The closing tag is searched for only after the opening tag, so text before the block cannot
    // end it.
    const std::size_t close = html.find(dataClose, from);
    const auto damaged = [&reading](std::u16string_view why) {
        reading.reason = u"计算书中的计算数据已损坏：" + std::u16string(why);
        return reading;
    };
    if (close == std::string_view::npos)
        return damaged(u"数据不完整。");
    // The unescaped text is parsed with the window's number format.
    const PastedBlock block =
        readBlock(fromUtf8(unescaped(html.substr(from, close - from))), format);
    // The block is accepted only as a coal block titled reportTitle with exactly one coal.
    // readBlock's own message is passed on when it gave one.
    if (block.kind != PastedBlock::Kind::Coals || block.title != reportTitle ||
        block.coals.size() != 1)
        return damaged(block.message.empty() ? u"数据的格式不对。" : block.message);
    const PastedCoal& coal = block.coals.front();
    // Every calculation entry must be present; the first missing one is named and no report is
    // returned.
    for (std::size_t k = 0; k < entries.size(); ++k)
        if (!coal.given[k])
            return damaged(u"缺少" + caption(entries[k]) + u"。");

    ReopenedReport r;
    r.entries = coal.texts;
    // Conditions start from the defaults, so any label that is absent keeps its default and
    // unknown labels are ignored. A repeated label keeps its last value, except basis lines, which
    // accumulate in order.
    r.acidInputs = defaultAcidInputs();
    r.coldInputs = defaultColdEndInputs(format);
    for (const auto& [label, value] : block.conditions) {
        for (std::size_t k = 0; k < acidEntries.size(); ++k)
            if (label == acidLabel(k))
                r.acidInputs.texts[k] = value;
        // An SO3 unit or surface name that matches none of the tables leaves the default in place.
        for (std::size_t k = 0; k < so3UnitNames.size(); ++k)
            if (label == so3UnitLabel && value == so3UnitNames[k])
                r.acidInputs.unit = static_cast<SO3Unit>(k);
        for (const SurfaceType& s : surfaceTypes)
            if (label == surfaceLabel && value == s.name)
                r.coldInputs.surface = s.surface;
        for (std::size_t k = 0; k < coldEndEntries.size(); ++k)
            if (label == coldLabel(k))
                r.coldInputs.texts[k] = value;
        if (label == designLabel)
            if (const std::optional<double> n = parseNumber(value, u'.'); n && *n >= 0 && *n < 100)
                r.coldInputs.design = static_cast<std::size_t>(*n);
        for (std::size_t k = 0; k < titleFields.size(); ++k)
            if (label == titleFields[k])
                r.title.fields[k] = value;
        if (label == basisLabel)
            r.title.basis.push_back(value);
        if (label == openedLabel)
            r.coldEndOpened = value == u"是";
    }
    reading.report = std::move(r);
    return reading;
}
