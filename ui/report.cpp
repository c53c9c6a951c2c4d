#include "ui/report.h"

#include "ui/form.h"
#include "ui/report_pictures.h"

#include <algorithm>
#include <cstdio>

#ifndef TARNOVEL_VERSION
#define TARNOVEL_VERSION "0"
#endif

namespace {

// Whatever the report quotes, typed by the user or not, is text, never markup.
std::string escaped(std::u16string_view text) {
    std::string out;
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
    for (const EmbeddedPicture& p : embeddedPictures)
        if (p.name == name)
            return "data:image/png;base64," + base64(p.data, p.size);
    return {};
}

std::string twoDigits(int n) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", n);
    return text;
}

std::string dateText(const ReportTime& t) {
    return std::to_string(t.year) + "-" + twoDigits(t.month) + "-" + twoDigits(t.day) + " " +
           twoDigits(t.hour) + ":" + twoDigits(t.minute);
}

// One table: a header row, then a row per entry of `rows`, cells escaped; a marked row
// gets the class "failed".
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
        html += r.mark == CellMark::Fault     ? "<tr class=\"failed\">"
                : r.mark == CellMark::Caution ? "<tr class=\"caution\">"
                                              : "<tr>";
        for (const std::u16string& c : r.cells)
            html += "<td>" + escaped(c) + "</td>";
        html += "</tr>\n";
    }
    return html + "</tbody>\n</table>\n";
}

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
table.sign td { border: none; font-family: inherit; font-size: 10.5pt; padding: 2mm 1mm; }
table.sign td.line { border-bottom: 0.5pt solid #000; width: 30%; }
.results img { height: 6mm; vertical-align: middle; }
.note { font-size: 9pt; }
</style>
)";

} // namespace

std::u16string reportFileName(const ReportTime& t) {
    const std::string stamp = std::to_string(t.year) + twoDigits(t.month) + twoDigits(t.day) + "-" +
                              twoDigits(t.hour) + twoDigits(t.minute);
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

std::string calculationReport(const SheetSource& source, const AcidConditions& acid,
                              const std::array<std::u16string, 4>& acidTexts,
                              const ReportTime& time) {
    const Table sheet = sheetTable(source, u"\n");
    const Table comparison = acidTable(source, acid, acidTexts, u"\n");

    std::string html = "<!DOCTYPE html>\n<html lang=\"zh-CN\">\n<head>\n<meta charset=\"utf-8\">\n";
    // Nothing outside the file may load, whatever a later edit puts in it.
    html += "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
            "img-src data:; style-src 'unsafe-inline'\">\n";
    html += "<title>烟气酸露点计算书</title>\n";
    html += style;
    html += "</head>\n<body>\n<h1>烟气酸露点计算书</h1>\n";
    html += "<p class=\"meta\">计算日期 " + dateText(time) + "　·　计算程序 Tarnovel " +
            TARNOVEL_VERSION + "（烟气酸露点计算器）</p>\n";
    html +=
        "<table class=\"sign\">\n"
        "<tr><td>工程名称</td><td class=\"line\"></td><td>煤种</td><td class=\"line\"></td></tr>\n"
        "<tr><td>计算</td><td class=\"line\"></td><td>校核</td><td class=\"line\"></td></tr>\n"
        "<tr><td>审核</td><td class=\"line\"></td><td></td><td></td></tr>\n</table>\n";

    // The sheet's rows by kind: the entries, the checks, then the quantities in the order formed.
    const std::vector<SheetRow> sheetRows = calculationSheet(source);
    const auto part = [&](std::initializer_list<SheetRowKind> kinds, bool withExpression) {
        std::vector<TableRow> rows;
        for (const SheetRow& r : sheetRows)
            if (std::find(kinds.begin(), kinds.end(), r.kind) != kinds.end()) {
                TableRow row{{r.name, r.symbol, r.value, r.unit}, CellMark::None, {}};
                if (withExpression)
                    row.cells.push_back(r.expression);
                row.mark = r.failed                          ? CellMark::Fault
                           : r.kind == SheetRowKind::Caution ? CellMark::Caution
                                                             : CellMark::None;
                rows.push_back(std::move(row));
            }
        return rows;
    };
    html += "<h2>一、输入数据</h2>\n<p>燃料收到基成分与发热量、锅炉系数，按程序读取的顺序：</p>\n";
    html +=
        table({sheet.columns.begin(), sheet.columns.end() - 1}, part({SheetRowKind::Entry}, false));

    html += "<h2>二、分析数据核对</h2>\n<p>仅供核对，不影响计算：收到基成分之和应为 100 "
            "%；门捷列夫公式估算的低位发热量应与输入值相近。</p>\n";
    html += table(sheet.columns, part({SheetRowKind::Check, SheetRowKind::Caution}, true));

    html += "<h2>三、计算过程</h2>\n<p>各量按计算顺序列出，算式中的括号与先后顺序即程序的运算顺序；"
            "每步均为 IEEE 754 双精度运算。</p>\n";
    html += table(sheet.columns, part({SheetRowKind::Step}, true));

    html += "<h2>四、计算结果</h2>\n";
    const DewPointResults& r = source.calculation.results;
    const double t[3] = {r.t1, r.t2, r.t3};
    html += "<table class=\"results\">\n<thead><tr><th>公式</th><th>烟气酸露点（℃）</th><th>"
            "公式图示</th></tr></thead>\n<tbody>\n";
    for (int k = 0; k < 3; ++k) {
        const ResultRow& row = resultRows[k];
        html += "<tr><td>" + escaped(findControl(row.name)->text) + "</td><td>" +
                escaped(k < r.formed ? formatNumber(t[k], source.format.decimal)
                                     : std::u16string(notFormed)) +
                "</td><td><img alt=\"" + escaped(findControl(row.picture)->accessibleName) +
                "\" src=\"" + pictureUri(std::string(findControl(row.picture)->picture) + "@2x") +
                "\"></td></tr>\n";
    }
    html += "</tbody>\n</table>\n";
    if (r.failure)
        html += "<p>计算未完成：" + escaped(failureMessage(*r.failure, source.format)) + "</p>\n";

    html += "<h2>五、酸露点对比</h2>\n<p>假定条件：";
    for (std::size_t k = 0; k < acidEntries.size(); ++k) {
        html += escaped(acidEntries[k].name) + " ";
        if (k == 2 && !acid.measuredSO3)
            html += "未填（由燃料硫分估算）";
        else
            html += escaped(formatNumber(k == 0   ? acid.furnaceRate
                                         : k == 1 ? acid.scrRate
                                         : k == 2 ? *acid.measuredSO3
                                                  : acid.pressure,
                                         source.format.decimal)) +
                    " " + escaped(acidEntries[k].unit);
        html += k + 1 < acidEntries.size() ? "；" : "。";
    }
    html += "</p>\n<p class=\"note\">" + escaped(comparison.note) + "</p>\n";
    html += table(comparison.columns, comparison.rows);

    html += "<h2>六、计算方法说明</h2>\n"
            "<p>三个酸露点均为水蒸气露点 ts 加露点升高值 Δt。ts 由烟气中水蒸气的容积份额 x "
            "按三次式算出；Δt 由每单位发热量的折算硫分和灰分项算出（公式一、三按每 MJ，"
            "公式二按每 1000 kcal），是 1973 年《锅炉机组热力计算标准方法》中的经验公式，"
            "适用于燃用固体燃料的锅炉。公式二只在默认灰分附近与公式一、三一致；灰分很低的燃料，"
            "公式二的结果偏高，应以公式一、三为主。飞灰系数 Ka 不进入这三个结果。</p>\n"
            "<p>酸露点对比中的 Verhoff–Banchero、ZareNezhad 与 Okkes 关联式基于烟气中水蒸气和 "
            "SO3 的分压力，其结果取决于假定或实测的 SO3 浓度；经验公式拟合时未计飞灰对 SO3 "
            "的吸收与 SCR 催化剂对 SO2 的氧化，两类结果可相差 30 ℃ 以上。</p>\n"
            "<p>各步公式、常数的由来和算例见程序文档《烟气酸露点的计算方法》（docs/"
            "method.zh-CN.md）。</p>\n";
    html += "</body>\n</html>\n";
    return html;
}
