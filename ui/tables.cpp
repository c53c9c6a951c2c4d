#include "ui/tables.h"

#include "calc/entries.h"

#include <algorithm>

namespace {

// One figure as a cell: rounded for people, whole for "复制" and hover.
struct Figures {
    char16_t decimal;

    std::pair<std::u16string, std::u16string> operator()(double value, Figure kind) const {
        return {formatForPeople(value, kind, decimal), formatNumber(value, decimal)};
    }
};

// A row under construction, cell by cell.
class RowBuilder {
public:
    RowBuilder& text(std::u16string cell, std::u16string tip = {}) {
        row_.cells.push_back(std::move(cell));
        row_.wholes.emplace_back();
        row_.tips.push_back(std::move(tip));
        return *this;
    }
    RowBuilder& figure(const std::pair<std::u16string, std::u16string>& f,
                       std::u16string tip = {}) {
        row_.cells.push_back(f.first);
        row_.wholes.push_back(f.second);
        row_.tips.push_back(std::move(tip));
        return *this;
    }
    RowBuilder& mark(CellMark m) {
        row_.mark = m;
        return *this;
    }
    TableRow done() { return std::move(row_); }

private:
    TableRow row_;
};

std::u16string caption(std::u16string_view name, std::u16string_view unit) {
    std::u16string c(name);
    if (!unit.empty())
        c += u"（" + std::u16string(unit) + u"）";
    return c;
}

Figure figureOf(std::u16string_view unit) {
    return unit == u"℃" ? Figure::Temperature : unit == u"%" ? Figure::Percent : Figure::Quantity;
}

constexpr std::u16string_view highestChoice = u"最高值";

} // namespace

std::u16string TableRow::tip(std::size_t c) const {
    const std::u16string& w = c < wholes.size() ? wholes[c] : std::u16string();
    const std::u16string& t = c < tips.size() ? tips[c] : std::u16string();
    const bool shown = c < cells.size() && cells[c] == w;
    if (t.empty())
        return shown ? std::u16string() : w;
    return w.empty() || shown ? t : t + u"\n" + w;
}

const std::u16string& TableRow::whole(std::size_t c) const {
    return c < wholes.size() && !wholes[c].empty() ? wholes[c] : cells[c];
}

std::u16string tableText(const std::vector<std::u16string>& columns,
                         const std::vector<TableRow>& rows, std::u16string_view lineEnd) {
    std::u16string text;
    const auto line = [&](std::size_t count, auto&& cell) {
        for (std::size_t c = 0; c < count; ++c) {
            if (c > 0)
                text += u'\t';
            text += cell(c);
        }
        text += lineEnd;
    };
    line(columns.size(), [&](std::size_t c) { return columns[c]; });
    for (const TableRow& row : rows)
        line(row.cells.size(), [&](std::size_t c) { return row.whole(c); });
    return text;
}

std::u16string viewText(std::u16string_view title, const Conditions& conditions,
                        const std::vector<std::u16string>& columns,
                        const std::vector<TableRow>& rows, std::u16string_view lineEnd) {
    std::u16string text(title);
    text += lineEnd;
    for (const auto& [label, value] : conditions)
        text += label + u"\t" + value + std::u16string(lineEnd);
    text += lineEnd;
    return text + tableText(columns, rows, lineEnd);
}

Table sheetTable(const SheetSource& source, std::u16string_view lineEnd) {
    Table t;
    t.name = "Sheet";
    t.title = u"计算过程";
    t.columns = {u"名称", u"符号", u"数值", u"单位", u"算式"};
    t.wrapColumn = 4;
    for (SheetRow& row : calculationSheet(source)) {
        RowBuilder r;
        r.text(std::move(row.name)).text(std::move(row.symbol));
        if (row.whole.empty())
            r.text(std::move(row.value));
        else
            r.figure({std::move(row.value), std::move(row.whole)});
        r.text(std::move(row.unit)).text(std::move(row.expression));
        r.mark(row.failed                          ? CellMark::Fault
               : row.kind == SheetRowKind::Caution ? CellMark::Caution
                                                   : CellMark::None);
        t.rows.push_back(r.done());
    }
    t.copyText = tableText(t.columns, t.rows, lineEnd);
    return t;
}

AcidInputs defaultAcidInputs() {
    AcidInputs in;
    for (std::size_t k = 0; k < acidEntries.size(); ++k)
        in.texts[k] = acidEntries[k].defaultText;
    return in;
}

Conditions acidConditionTexts(const AcidConditions& conditions, char16_t decimal) {
    const double figures[] = {conditions.furnaceRate, conditions.scrRate,
                              conditions.measuredSO3.value_or(0), conditions.pressure};
    Conditions texts;
    for (std::size_t k = 0; k < acidEntries.size(); ++k) {
        const std::u16string_view unit =
            k == 2 ? so3UnitNames[static_cast<std::size_t>(conditions.measuredUnit)]
                   : acidEntries[k].unit;
        const bool none = k == 2 && !conditions.measuredSO3; // estimated from the rates
        texts.emplace_back(caption(acidEntries[k].name, unit),
                           none ? u"" : formatNumber(figures[k], decimal));
    }
    return texts;
}

std::u16string formulaTwoCaution(const DewPointResults& r, char16_t decimal) {
    const std::optional<double> low = formulaTwoRunsLow(r);
    if (!low)
        return {};
    return u"公式二比公式一、三中较低者偏低 " +
           formatForPeople(*low, Figure::Temperature, decimal) + u" ℃：" +
           std::u16string(formulaTwoRunsLowWhy);
}

Table acidTable(const SheetSource& source, const AcidConditions& conditions,
                const AcidInputs& inputs, std::u16string_view lineEnd) {
    const AcidComparison c = compareAcidDewPoints(source, conditions);
    const Figures f{source.format.decimal};
    Table t;
    t.name = "Acid";
    t.title = u"酸露点对比";
    t.columns = {u"项目", u"数值", u"单位", u"依据", u"来源"};
    t.wrapColumn = 3;
    const std::optional<double> twoLow = formulaTwoRunsLow(source.calculation.results);
    for (std::size_t k = 0; k < c.rows.size(); ++k) {
        const AcidRow& row = c.rows[k];
        RowBuilder r;
        r.text(row.method);
        if (row.celsius)
            r.figure(f(*row.celsius, Figure::Temperature));
        else
            r.text(std::u16string(notFormed));
        r.text(u"℃");
        if (k == formulaTwoRow && twoLow)
            r.text(u"偏低 " + f(*twoLow, Figure::Temperature).first + u" ℃；" + row.basis,
                   std::u16string(formulaTwoRunsLowWhy));
        else
            r.text(row.basis);
        t.rows.push_back(r.text(row.source).done());
    }

    // The gas the correlations see, then as emission figures are given.
    const AcidGas& g = c.gas;
    const std::u16string so3Basis =
        !conditions.measuredSO3 ? u"由 SO2 按转化率估算"
        : conditions.measuredUnit == SO3Unit::PpmWet
            ? u"实测"
            : u"实测 " + formatNumber(*conditions.measuredSO3, source.format.decimal) +
                  u" mg/m³（干基，6 % O2）换算";
    const std::u16string whyNot = u"烟气组成未算出：计算在水蒸气份额之前停止";
    struct GasRow {
        std::u16string_view name;
        std::optional<double> value;
        std::u16string_view unit;
        Figure figure;
        std::u16string basis, tip;
    };
    const std::optional<double> h2o =
        g.h2oFraction ? std::optional<double>(*g.h2oFraction * 100) : std::nullopt;
    const GasRow gas[] = {
        {u"湿烟气量 Vy", g.Vy, u"m³/kg", Figure::Quantity, u"每千克燃料，标准状态", {}},
        {u"水蒸气容积份额", h2o, u"%", Figure::Percent, u"即主窗口计算的 x", {}},
        {u"SO2（湿基）", g.so2ppm, u"ppm", Figure::Quantity, u"燃料硫全部燃烧成 SO2", {}},
        {u"SO3（湿基）", g.so3ppm, u"ppm", Figure::Quantity, so3Basis, {}},
        {u"水蒸气分压力 pH2O", g.pH2O, u"kPa", Figure::Quantity, u"水蒸气份额 × 烟气压力", {}},
        {u"SO3 分压力 pSO3", g.pSO3, u"kPa", Figure::Quantity, u"SO3 份额 × 烟气压力", {}},
        {u"干烟气量 Vgy",
         g.dryVolume,
         u"m³/kg",
         Figure::Quantity,
         u"VCO2 + VSO2 + VN2 + (α − 1) × V0",
         {}},
        {u"干烟气 O2", g.o2Percent, u"%", Figure::Percent, u"21 × (α − 1) × V0 / Vgy", {}},
        {u"SO2（干基，6 % O2）",
         g.so2mg,
         u"mg/m³",
         Figure::Quantity,
         u"湿基 ppm × Vy / Vgy × 64.06 / 22.414 × 15 / (21 − O2)",
         {}},
        {u"SO3（干基，6 % O2）",
         g.so3mg,
         u"mg/m³",
         Figure::Quantity,
         u"湿基 ppm × Vy / Vgy × 80.06 / 22.414 × 15 / (21 − O2)",
         {}},
        {u"灰硫比", g.ashToSO3, u"", Figure::Quantity,
         u"飞灰质量 ÷ SO3 质量（Aar / 100 × Ka ÷ 每千克燃料的 SO3）",
         u"灰硫比大于约 100 时，烟气冷却到酸露点以下之前，大部分 SO3 会被飞灰吸收"
         u"（除尘器前冷却烟气时的通常情形）。"},
        {u"公式三相当 SO3", g.formulaThreeSO3ppm, u"ppm", Figure::Quantity,
         g.formulaThreeSO3mg
             ? u"即 " + f(*g.formulaThreeSO3mg, Figure::Quantity).first + u" mg/m³（干基，6 % O2）"
             : std::u16string(),
         u"Verhoff–Banchero 在本烟气的水蒸气分压力和压力下，给出公式三结果所需的 SO3 浓度："
         u"可见经验公式所含的 SO3 很少。"},
    };
    for (const GasRow& row : gas) {
        RowBuilder r;
        r.text(std::u16string(row.name));
        if (row.value)
            r.figure(f(*row.value, row.figure), row.tip);
        else
            r.text(std::u16string(notFormed), row.tip);
        // Not formed: the gas was not, or (the gas formed) there is no SO3 to go by.
        const std::u16string why = !g.Vy ? whyNot
                                   : row.name == u"公式三相当 SO3"
                                       ? u"公式三没有算出"
                                       : u"烟气中没有 SO3（硫分为零，或转化率为零）";
        t.rows.push_back(
            r.text(std::u16string(row.unit)).text(row.value ? row.basis : why).text({}).done());
    }

    for (std::size_t k = 0; k < acidEntries.size(); ++k) {
        TableEntry e{std::u16string(acidEntries[k].name),
                     std::u16string(acidEntries[k].unit),
                     inputs.texts[k],
                     std::u16string(acidEntries[k].hint),
                     {},
                     {}};
        if (k == 2) { // the measured SO3, in either unit
            e.unit = so3UnitNames[static_cast<std::size_t>(inputs.unit)];
            e.unitChoices.assign(so3UnitNames.begin(), so3UnitNames.end());
        }
        t.entries.push_back(std::move(e));
    }
    t.note = (conditions.measuredSO3 ? u"SO3 为实测值。" : u"SO3 由 SO2 按转化率估算。") +
             std::u16string(u"转化率按体积（摩尔）计：按质量计的转化率须先乘以 64/80 换算。");
    t.copyText = viewText(t.title, acidConditionTexts(conditions, source.format.decimal), t.columns,
                          t.rows, lineEnd);
    return t;
}

ColdEndInputs defaultColdEndInputs(const NumberFormat& format) {
    ColdEndInputs in;
    in.texts = coldEndDefaultTexts(in.surface, format);
    return in;
}

AcidInputs acidInputsFrom(const std::vector<TableInput>& inputs, const AcidInputs& before) {
    AcidInputs in = before;
    for (std::size_t k = 0; k < in.texts.size() && k < inputs.size(); ++k)
        in.texts[k] = inputs[k].text;
    if (inputs.size() > 2 && inputs[2].unitChoice >= 0 &&
        inputs[2].unitChoice < static_cast<int>(so3UnitNames.size()))
        in.unit = static_cast<SO3Unit>(inputs[2].unitChoice);
    return in;
}

ColdEndInputs coldEndInputsFrom(const std::vector<TableInput>& inputs, const ColdEndInputs& before,
                                const NumberFormat& format) {
    ColdEndInputs in = before;
    if (inputs.size() < 2 + in.texts.size())
        return in;
    for (std::size_t k = 0; k < in.texts.size(); ++k)
        in.texts[k] = inputs[1 + k].text;
    const int surface = inputs.front().choice;
    if (surface >= 0 && surface < static_cast<int>(surfaceTypes.size()) &&
        surfaceTypes[static_cast<std::size_t>(surface)].surface != before.surface) {
        // A surface chosen anew brings its own k and medium temperature.
        in.surface = surfaceTypes[static_cast<std::size_t>(surface)].surface;
        const std::array<std::u16string, 4> defaults = coldEndDefaultTexts(in.surface, format);
        in.texts[1] = defaults[1];
        in.texts[2] = defaults[2];
    }
    if (const int design = inputs.back().choice; design >= 0)
        in.design = static_cast<std::size_t>(design);
    return in;
}

ColdEndCheck coldEndCheck(const SheetSource& source, const AcidConditions& acid,
                          const ColdEndConditions& conditions) {
    return checkColdEnd(compareAcidDewPoints(source, acid), conditions);
}

Table coldEndTable(const SheetSource& source, const AcidConditions& acid,
                   const ColdEndConditions& conditions, const ColdEndInputs& inputs,
                   std::u16string_view lineEnd) {
    const AcidComparison comparison = compareAcidDewPoints(source, acid);
    const ColdEndCheck check = checkColdEnd(comparison, conditions);
    const Figures f{source.format.decimal};
    const auto temperature = [&](double v) {
        return f(v, Figure::Temperature);
    };
    const auto shown = [&](double v) {
        return temperature(v).first;
    };
    Table t;
    t.name = "ColdEnd";
    t.title = u"冷端校核";
    t.columns = {u"方法", u"酸露点（℃）",       u"裕度（℃）",
                 u"结论", u"最低排烟温度（℃）", u"最低介质温度（℃）",
                 u"说明"};
    t.wrapColumn = 6;
    const std::optional<double> twoLow = formulaTwoRunsLow(source.calculation.results);
    for (std::size_t k = 0; k < check.rows.size(); ++k) {
        const ColdEndRow& row = check.rows[k];
        RowBuilder r;
        r.text(row.method);
        if (!row.dewPoint) {
            const std::u16string why = comparison.rows[row.comparisonRow].basis;
            r.text(std::u16string(notFormed), why);
            for (int c = 0; c < 4; ++c)
                r.text(std::u16string(notFormed));
            t.rows.push_back(r.text(why).done());
            continue;
        }
        r.figure(temperature(*row.dewPoint)).figure(temperature(*row.margin));
        r.text(std::u16string(verdict(row)));
        if (row.lowestGas)
            r.figure(temperature(*row.lowestGas));
        else
            r.text(std::u16string(notFormed), std::u16string(row.lowestGasWhyNot));
        r.figure(temperature(*row.lowestMedium));
        if (row.comparisonRow == formulaTwoRow && twoLow)
            r.text(u"偏低 " + shown(*twoLow) + u" ℃", std::u16string(formulaTwoRunsLowWhy));
        else
            r.text({});
        if (check.design && *check.design == k)
            r.mark(CellMark::Emphasis);
        t.rows.push_back(r.done());
    }

    // The entries: the surface, the four figures, the design dew point.
    TableEntry surface{
        u"受热面",
        {},
        std::u16string(surfaceType(inputs.surface).name),
        u"冷端受热面的型式：选定后，介质温度和传热系数比取该型式的常用值，可再修改。",
        {},
        {}};
    for (const SurfaceType& s : surfaceTypes)
        surface.choices.emplace_back(s.name);
    t.entries.push_back(std::move(surface));
    for (std::size_t k = 0; k < coldEndEntries.size(); ++k)
        t.entries.push_back({std::u16string(coldEndEntries[k].name),
                             std::u16string(coldEndEntries[k].unit),
                             inputs.texts[k],
                             std::u16string(coldEndEntries[k].hint),
                             {},
                             {}});
    TableEntry design{u"设计酸露点",
                      {},
                      {},
                      u"设计所依据的酸露点：默认取表中最高的一个，也可指定任一行。",
                      {},
                      {}};
    std::u16string highest(highestChoice);
    for (const ColdEndRow& row : check.rows)
        if (!conditions.designRow && check.design && &row == &check.rows[*check.design])
            highest += u"（" + row.method + u"）";
    design.choices.push_back(highest);
    for (const ColdEndRow& row : check.rows)
        design.choices.push_back(row.method);
    design.text = design.choices[std::min(inputs.design, design.choices.size() - 1)];
    t.entries.push_back(std::move(design));

    // The answer: the design row's verdict and lowest temperatures.
    if (check.design) {
        const ColdEndRow& d = check.rows[*check.design];
        t.answer =
            u"设计酸露点：" + d.method + u" " + shown(*d.dewPoint) + u" ℃" +
            (conditions.designRow ? u"" : u"（最高值）") + u"。冷端壁温 " + shown(check.wall) +
            u" ℃，裕量 " + shown(conditions.margin) + u" ℃：" + std::u16string(verdict(d)) +
            (*d.satisfied ? u"，富余 " : u"，差 ") + shown(*d.margin < 0 ? -*d.margin : *d.margin) +
            u" ℃。最低排烟温度 " +
            (d.lowestGas ? shown(*d.lowestGas) + u" ℃" : std::u16string(u"—（壁温随介质温度）")) +
            u"，最低介质温度 " + shown(*d.lowestMedium) + u" ℃。";
    } else {
        t.answer = u"没有可用的酸露点：" + comparison.rows.front().basis;
    }
    t.note = u"冷端壁温 t_w = (k·ϑ + t) / (k + 1) = " + shown(check.wall) + u" ℃";
    if (check.combined)
        t.note += u"；冷端综合温度 ϑ + t = " + shown(*check.combined) + u" ℃";
    t.note += u"。";
    if (check.design) {
        const ColdEndRow& d = check.rows[*check.design];
        const AcidGas& g = comparison.gas;
        if (d.comparisonRow >= firstCorrelationRow && g.so3ppm && g.so3mg)
            t.note += u"该酸露点所用 SO3：" + f(*g.so3ppm, Figure::Quantity).first +
                      u" ppm（湿基），" + f(*g.so3mg, Figure::Quantity).first +
                      u" mg/m³（干基，6 % O2）。";
        else if (d.comparisonRow == 2 && g.formulaThreeSO3ppm)
            t.note +=
                u"公式三相当于 SO3 " + f(*g.formulaThreeSO3ppm, Figure::Quantity).first + u" ppm。";
    }
    t.note += u"壁温是一维估算；受热面材料与涂层没有计入。";

    Conditions conditionsText{{u"受热面", std::u16string(surfaceType(inputs.surface).name)}};
    for (std::size_t k = 0; k < coldEndEntries.size(); ++k)
        conditionsText.emplace_back(caption(coldEndEntries[k].name, coldEndEntries[k].unit),
                                    inputs.texts[k]);
    conditionsText.emplace_back(u"设计酸露点", t.entries.back().text);
    conditionsText.emplace_back(u"冷端壁温 t_w（℃）",
                                formatNumber(check.wall, source.format.decimal));
    if (check.combined)
        conditionsText.emplace_back(u"冷端综合温度 ϑ + t（℃）",
                                    formatNumber(*check.combined, source.format.decimal));
    for (auto& c : acidConditionTexts(acid, source.format.decimal))
        conditionsText.push_back(std::move(c));
    t.copyText = viewText(t.title, conditionsText, t.columns, t.rows, lineEnd);
    (void)figureOf;
    return t;
}
