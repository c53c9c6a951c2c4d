#include "ui/labels.h"

#include "calc/entries.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

// Entry indexes, in the window's order.
enum : int { Mt, Aar, Car, Har, Oar, Nar, Sar, Qnet, Alpha, Ks, Ka };

// Full-width ASCII and the ideographic space as their half-width forms, so that "（%）",
// "Ｃａｒ" and "Car" read alike.
std::u16string halfWidth(std::u16string_view text) {
    std::u16string out;
    for (char16_t c : text) {
        if (c >= u'\uFF01' && c <= u'\uFF5E')
            c = static_cast<char16_t>(c - 0xFEE0);
        else if (c == u'\u3000')
            c = u' ';
        else if (c == u'\u3001') // "、"
            c = u',';
        out += c;
    }
    return out;
}

char16_t lower(char16_t c) {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

bool sameIgnoringCase(std::u16string_view a, std::u16string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](char16_t x, char16_t y) { return lower(x) == lower(y); });
}

bool isLatin(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
           c == u',' || c == u'.' || c == u'/' || c == u'_' || c == u'-' || c == u'α' ||
           c == u'³' || c == u'°';
}

// Units engineers write beside a coal's figures.
constexpr std::array<std::u16string_view, 11> knownUnits{
    u"%", u"‰", u"kJ/kg", u"MJ/kg", u"kcal/kg", u"J/g", u"cal/g", u"℃", u"°C", u"mg/m³", u"mg/m3"};

bool isKnownUnit(std::u16string_view token) {
    return std::any_of(knownUnits.begin(), knownUnits.end(),
                       [&](std::u16string_view u) { return sameIgnoringCase(token, u); });
}

// A label's tokens: runs of Latin characters (symbols, units), runs of the rest (names),
// "%" and "℃" alone; brackets and blanks only separate. "Q低" and "Q高" stay one token.
std::vector<std::u16string> tokens(std::u16string_view text) {
    std::vector<std::u16string> out;
    std::u16string run;
    int runKind = 0; // 1 Latin, 2 name
    const auto flush = [&] {
        while (!run.empty() && (run.back() == u',' || run.back() == u'.' || run.back() == u'/' ||
                                run.back() == u'-' || run.back() == u'_'))
            run.pop_back();
        if (!run.empty())
            out.push_back(run);
        run.clear();
        runKind = 0;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u' ' || c == u'\t' || c == u'(' || c == u')' || c == u'[' || c == u']' ||
            c == u'【' || c == u'】' || c == u'：' || c == u':') {
            flush();
            continue;
        }
        if (c == u'%' || c == u'℃' || c == u'‰') {
            flush();
            out.emplace_back(1, c);
            continue;
        }
        const int kind = isLatin(c) ? 1 : 2;
        const bool qJoined = kind == 2 && (c == u'低' || c == u'高') && run == u"Q";
        if (runKind != 0 && kind != runKind && !qJoined)
            flush();
        if (!(run.empty() && kind == 1 && (c == u',' || c == u'.' || c == u'/' || c == u'-')))
            run += c;
        runKind = qJoined ? 1 : kind;
        if (run.empty())
            runKind = 0;
    }
    flush();
    return out;
}

// What a symbol means: an entry, a reason it names none, or nothing known.
struct SymbolMeaning {
    int entry = -1;
    std::u16string_view why; // empty with entry -1: not a symbol
};

SymbolMeaning readSymbol(std::u16string_view s) {
    // Upper-case abbreviations first: ST (softening temperature) is not St (sulfur).
    for (std::u16string_view other : {u"DT", u"ST", u"HT", u"FT", u"HGI"})
        if (s == other)
            return {-1, LabelMeaning::notNeeded};
    if (s == u"α" || sameIgnoringCase(s, u"alpha"))
        return {Alpha, {}};
    if (sameIgnoringCase(s, u"Ks"))
        return {Ks, {}};
    if (sameIgnoringCase(s, u"Ka"))
        return {Ka, {}};
    // Base, then the basis: "Mad" is M, ad; "St,d" is St, d; "Qnet,ar" is Qnet, ar.
    struct Base {
        std::u16string_view text;
        int entry; // -1: a quantity the formulas do not take
    };
    static constexpr Base bases[] = {
        {u"Qnet,v", Qnet}, {u"Qnet,p", Qnet}, {u"Qgr,v", -1}, {u"Qgr,p", -1}, {u"Qnet", Qnet},
        {u"Qgr", -1},      {u"Qet", Qnet},    {u"Qdw", Qnet}, {u"Qgw", -1},   {u"Q低", Qnet},
        {u"Q高", -1},      {u"Qb", -1},       {u"FC", -1},    {u"Mt", Mt},    {u"St", Sar},
        {u"M", Mt},        {u"A", Aar},       {u"C", Car},    {u"H", Har},    {u"O", Oar},
        {u"N", Nar},       {u"S", Sar},       {u"V", -1}};
    // "Qar,net": the basis before the kind, as some reports write it.
    if (sameIgnoringCase(s, u"Qar,net") || sameIgnoringCase(s, u"Qar.net"))
        return {Qnet, {}};
    if (sameIgnoringCase(s, u"Qar,gr") || sameIgnoringCase(s, u"Qar.gr"))
        return {-1, LabelMeaning::notNeeded};
    for (const Base& base : bases) {
        if (s.size() < base.text.size() ||
            !sameIgnoringCase(s.substr(0, base.text.size()), base.text))
            continue;
        std::u16string_view basis = s.substr(base.text.size());
        if (!basis.empty() && (basis[0] == u',' || basis[0] == u'.' || basis[0] == u'_'))
            basis.remove_prefix(1);
        bool known = basis.empty();
        for (std::u16string_view b : {u"ar", u"ad", u"d", u"daf", u"dmmf"})
            known = known || sameIgnoringCase(basis, b);
        if (!known)
            continue; // "Nitrogen", "Aa": no symbol of this base
        if (base.entry < 0)
            return {-1, LabelMeaning::notNeeded};
        if (!basis.empty() && !sameIgnoringCase(basis, u"ar"))
            return {-1, LabelMeaning::otherBasis};
        // "M" alone is no symbol: moisture is Mt, or M with its basis.
        if (base.text == u"M" && basis.empty())
            continue;
        return {base.entry, {}};
    }
    return {};
}

// A name with its basis words: "收到基" (and the older "应用基") is the entries' own basis;
// any other basis word makes the figure one of another basis.
SymbolMeaning readName(std::u16string name) {
    bool asReceived = false;
    for (std::u16string_view own : {u"收到基", u"应用基"})
        for (std::size_t at; (at = name.find(own)) != std::u16string::npos;) {
            name.erase(at, own.size());
            asReceived = true;
        }
    for (std::u16string_view other : {u"空气干燥基", u"空干基", u"干燥无灰基", u"干燥无矿物质基",
                                      u"干燥基", u"干基", u"分析基", u"可燃基", u"无灰基"})
        if (name.find(other) != std::u16string::npos)
            return {-1, LabelMeaning::otherBasis};
    struct Name {
        std::u16string_view text;
        int entry;
    };
    static constexpr Name names[] = {{u"全水分", Mt},
                                     {u"全水", Mt},
                                     {u"灰分", Aar},
                                     {u"灰", Aar},
                                     {u"碳", Car},
                                     {u"氢", Har},
                                     {u"氧", Oar},
                                     {u"氮", Nar},
                                     {u"硫", Sar},
                                     {u"全硫", Sar},
                                     {u"低位发热量", Qnet},
                                     {u"低位发热值", Qnet},
                                     {u"低位热值", Qnet},
                                     {u"除尘器出口空气过量系数", Alpha},
                                     {u"空气过量系数", Alpha},
                                     {u"过量空气系数", Alpha},
                                     {u"SO2转化系数", Ks},
                                     {u"飞灰系数", Ka}};
    for (const Name& n : names)
        if (name == n.text)
            return {n.entry, {}};
    // Moisture without "全" is the as-received total only where the label says so.
    if (asReceived && name == u"水分")
        return {Mt, {}};
    for (std::u16string_view other :
         {u"高位发热量", u"高位发热值", u"弹筒发热量", u"挥发分", u"固定碳", u"哈氏可磨性指数",
          u"可磨性指数", u"变形温度", u"软化温度", u"半球温度", u"流动温度", u"灰熔点"})
        if (name == other)
            return {-1, LabelMeaning::notNeeded};
    return {};
}

} // namespace

std::optional<std::u16string> unitOf(std::u16string_view text) {
    std::vector<std::u16string> t = tokens(halfWidth(text));
    if (t.size() != 1 || !isKnownUnit(t[0]))
        return std::nullopt;
    return std::move(t[0]);
}

LabelMeaning readLabel(std::u16string_view label) {
    LabelMeaning m;
    m.why = LabelMeaning::notAnEntry;
    std::u16string name;
    SymbolMeaning symbol;
    bool symbolSeen = false, conflict = false;
    for (const std::u16string& t : tokens(halfWidth(label))) {
        const SymbolMeaning s = readSymbol(t);
        const bool symbolic = s.entry >= 0 || !s.why.empty();
        // A unit: one engineers write, or any other "a/b" ("Btu/lb"), to be refused by name.
        if (isKnownUnit(t) || (!symbolic && t.find(u'/') != std::u16string::npos)) {
            if (!m.unit.empty() && !sameIgnoringCase(m.unit, t))
                conflict = true;
            m.unit = t;
            continue;
        }
        if (!symbolic) {
            name += t; // not a symbol: part of the name ("SO2" of "SO2转化系数")
            continue;
        }
        if (symbolSeen && (s.entry != symbol.entry || s.why != symbol.why))
            conflict = true;
        symbol = s;
        symbolSeen = true;
    }
    const SymbolMeaning named = name.empty() ? SymbolMeaning{} : readName(name);
    const bool nameKnown = named.entry >= 0 || !named.why.empty();
    // "空气干燥基水分 Mt" or "收到基氢 Car": one of them is wrong, and which is not known. Two
    // reasons for no entry ("干燥无灰基挥发分 Vdaf") do not conflict; the symbol's is said.
    if (conflict || (symbolSeen && nameKnown && (named.entry >= 0 || symbol.entry >= 0) &&
                     named.entry != symbol.entry)) {
        m.why = LabelMeaning::conflicting;
        return m;
    }
    const SymbolMeaning& meaning = symbolSeen ? symbol : named;
    if (!symbolSeen && !nameKnown)
        return m;
    m.entry = meaning.entry;
    m.why = meaning.entry >= 0 ? std::u16string_view() : meaning.why;
    return m;
}

std::optional<UnitConversion> conversionFor(int entry, std::u16string_view unit) {
    if (unit.empty())
        return UnitConversion::AsIs;
    if (entry == Qnet) {
        if (sameIgnoringCase(unit, u"kJ/kg") || sameIgnoringCase(unit, u"J/g"))
            return UnitConversion::AsIs;
        if (sameIgnoringCase(unit, u"MJ/kg"))
            return UnitConversion::Thousand;
        if (sameIgnoringCase(unit, u"kcal/kg"))
            return UnitConversion::Kilocalorie;
        return std::nullopt;
    }
    if (entry >= 0 && entry < Qnet && unit == u"%")
        return UnitConversion::AsIs;
    return std::nullopt;
}
