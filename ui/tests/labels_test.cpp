#include "ui/labels.h"

#include "calc/numtext.h"

#include <gtest/gtest.h>

namespace {

enum : int { Mt, Aar, Car, Har, Oar, Nar, Sar, Qnet, Alpha, Ks, Ka, None = -1 };

struct Label {
    const char16_t* text;
    int entry;
    const char16_t* unit = u"";
    std::u16string_view why = {};
};

class ReadLabel : public testing::TestWithParam<Label> {};

// As Chinese design documents and coal reports write their row labels: symbol, name, or both,
// in any order and spacing, with the basis prefix or not, the unit in any bracket or none.
TEST_P(ReadLabel, NamesItsEntryAndUnitOrSaysWhyNone) {
    const Label& c = GetParam();
    const LabelMeaning m = readLabel(c.text);
    EXPECT_EQ(m.entry, c.entry) << toUtf8(c.text);
    EXPECT_EQ(m.unit, c.unit) << toUtf8(c.text);
    if (c.entry < 0) {
        EXPECT_EQ(m.why, c.why) << toUtf8(c.text);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ReadLabel,
    testing::Values(
        // name + symbol + unit, in the usual orders and brackets
        Label{u"收到基碳 Car %", Car, u"%"}, Label{u"碳Car（%）", Car, u"%"},
        Label{u"Car(%)", Car, u"%"}, Label{u"收到基碳（Car），%", Car, u"%"},
        Label{u"Car 收到基碳 %", Car, u"%"}, Label{u"Ｃａｒ　（％）", Car, u"%"}, Label{u"氮", Nar},
        Label{u"Har", Har}, Label{u"Har,%", Har, u"%"}, Label{u"全水分 Mt %", Mt, u"%"},
        Label{u"Mar", Mt}, Label{u"全水", Mt}, Label{u"收到基水分", Mt}, Label{u"Mt/%", Mt, u"%"},
        Label{u"收到基灰分 Aar %", Aar, u"%"}, Label{u"灰分", Aar},
        // sulfur's variants
        Label{u"全硫 St,ar %", Sar, u"%"}, Label{u"Sar", Sar}, Label{u"St", Sar}, Label{u"S", Sar},
        Label{u"St.ar", Sar}, Label{u"收到基硫（St,ar）", Sar},
        // the net calorific value's variants and units
        Label{u"收到基低位发热量 Qnet,ar MJ/kg", Qnet, u"MJ/kg"},
        Label{u"Qnet,ar (kJ/kg)", Qnet, u"kJ/kg"}, Label{u"Qnet.ar", Qnet}, Label{u"Qnet", Qnet},
        Label{u"Qet,ar", Qnet}, Label{u"Q低", Qnet}, Label{u"Q低 kcal/kg", Qnet, u"kcal/kg"},
        Label{u"低位发热量（J/g）", Qnet, u"J/g"}, Label{u"Qnet,ar Btu/lb", Qnet, u"Btu/lb"},
        Label{u"收到基低位发热量（Qet,ar），kJ/kg", Qnet, u"kJ/kg"},
        // the coefficients
        Label{u"α", Alpha}, Label{u"alpha", Alpha}, Label{u"过量空气系数", Alpha},
        Label{u"除尘器出口空气过量系数（α）", Alpha}, Label{u"Ks", Ks},
        Label{u"SO2转化系数（Ks）", Ks}, Label{u"Ka", Ka}, Label{u"飞灰系数", Ka},
        // another basis: never the as-received figure
        Label{u"Mad", None, u"", LabelMeaning::otherBasis},
        Label{u"空气干燥基水分 Mad %", None, u"%", LabelMeaning::otherBasis},
        Label{u"Aad(%)", None, u"%", LabelMeaning::otherBasis},
        Label{u"Ad", None, u"", LabelMeaning::otherBasis},
        Label{u"Cdaf", None, u"", LabelMeaning::otherBasis},
        Label{u"St,d(%)", None, u"%", LabelMeaning::otherBasis},
        Label{u"St,ad", None, u"", LabelMeaning::otherBasis},
        Label{u"Qnet,d(kJ/kg)", None, u"kJ/kg", LabelMeaning::otherBasis},
        Label{u"干燥基碳", None, u"", LabelMeaning::otherBasis},
        // quantities the formulas do not take
        Label{u"Qgr,ar", None, u"", LabelMeaning::notNeeded},
        Label{u"收到基高位发热量 Qgr,ar MJ/kg", None, u"MJ/kg", LabelMeaning::notNeeded},
        Label{u"干燥无灰基挥发分 Vdaf %", None, u"%", LabelMeaning::notNeeded},
        Label{u"FCad", None, u"", LabelMeaning::notNeeded},
        Label{u"哈氏可磨性指数 HGI", None, u"", LabelMeaning::notNeeded},
        Label{u"DT(℃)", None, u"℃", LabelMeaning::notNeeded},
        Label{u"软化温度 ST ℃", None, u"℃", LabelMeaning::notNeeded},
        // name and symbol that disagree: neither is taken
        Label{u"收到基氢 Car", None, u"", LabelMeaning::conflicting},
        Label{u"空气干燥基水分 Mt", None, u"", LabelMeaning::conflicting},
        // no label of coal tables
        Label{u"项目", None, u"", LabelMeaning::notAnEntry},
        Label{u"设计煤种 神华烟煤", None, u"", LabelMeaning::notAnEntry},
        Label{u"水分", None, u"", LabelMeaning::notAnEntry},
        Label{u"", None, u"", LabelMeaning::notAnEntry}));

struct UnitCase {
    int entry;
    const char16_t* unit;
    std::optional<UnitConversion> conversion;
};

class ConversionFor : public testing::TestWithParam<UnitCase> {};

// Percent entries take "%" only; the net calorific value kJ/kg (and J/g, the same figure),
// MJ/kg and kcal/kg; any other unit is refused.
TEST_P(ConversionFor, TakesOnlyTheUnitsTheEntryCanBeGivenIn) {
    EXPECT_EQ(conversionFor(GetParam().entry, GetParam().unit), GetParam().conversion);
}

INSTANTIATE_TEST_SUITE_P(
    Units, ConversionFor,
    testing::Values(UnitCase{Car, u"%", UnitConversion::AsIs},
                    UnitCase{Car, u"", UnitConversion::AsIs}, UnitCase{Car, u"‰", std::nullopt},
                    UnitCase{Car, u"MJ/kg", std::nullopt},
                    UnitCase{Qnet, u"kJ/kg", UnitConversion::AsIs},
                    UnitCase{Qnet, u"KJ/KG", UnitConversion::AsIs},
                    UnitCase{Qnet, u"J/g", UnitConversion::AsIs},
                    UnitCase{Qnet, u"MJ/kg", UnitConversion::Thousand},
                    UnitCase{Qnet, u"kcal/kg", UnitConversion::Kilocalorie},
                    UnitCase{Qnet, u"Btu/lb", std::nullopt}, UnitCase{Qnet, u"%", std::nullopt},
                    UnitCase{Alpha, u"", UnitConversion::AsIs}, UnitCase{Ks, u"%", std::nullopt}));

} // namespace
