#pragma once

// 酸露点对比: the flue gas of one Calculate by the correlations engineers use today, built
// on the partial pressures of water vapour and SO3 (Verhoff–Banchero, Okkes, ZareNezhad),
// beside the window's three empirical formulas, the formulas as their
// pictures show them with the fly-ash coefficient Ka, and the water-vapour dew point by
// the cubic and by IAPWS-IF97. From the core's values of that Calculate: nothing is
// evaluated twice, and the three results stay exactly as they are.

#include "calc/calculate.h"
#include "calc/sheet.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The view's own entries: what the fuel analysis cannot tell.
struct AcidEntry {
    std::u16string_view name;
    std::u16string_view unit;
    std::u16string_view defaultText;
    std::u16string_view hint; // the entry's hover text: what it is
};

inline constexpr std::array<AcidEntry, 4> acidEntries{{
    {u"炉内 SO2→SO3 转化率", u"%", u"1",
     u"燃烧时在炉内被氧化成 SO3 的 SO2 所占的百分数（按体积），燃煤锅炉一般约为 1 %。"},
    {u"SCR 催化剂 SO2 氧化率", u"%", u"0",
     u"烟气流过 SCR 脱硝催化剂时又被氧化成 SO3 的 SO2 百分数（按体积），没有 SCR 时填 0。"},
    // Empty: estimated from the fuel's sulfur. The unit is chosen beside it (SO3Unit).
    {u"实测 SO3 浓度", u"ppm", u"",
     u"冷端前实测的烟气 SO3 浓度（按所选单位），填了就代替由硫分按转化率估算的值，不填则按估算。"},
    {u"烟气压力", u"kPa", u"101.325",
     u"烟气的绝对压力（不是表压），单位是 kPa，标准大气压为 101.325 kPa。"},
}};

// The units a measured SO3 is reported in: by volume in the wet gas, as the correlations
// take it, or by mass in the dry gas at 6 % O2, as emission measurements give it.
enum class SO3Unit { PpmWet, MgPerM3Dry6 };
inline constexpr std::array<std::u16string_view, 2> so3UnitNames{u"ppm（湿基）",
                                                                 u"mg/m³（干基，6 % O2）"};

struct AcidConditions {
    double furnaceRate = 1;            // % of the SO2 oxidised to SO3 in the furnace, by volume
    double scrRate = 0;                // % more oxidised on an SCR catalyst, by volume
    std::optional<double> measuredSO3; // in `measuredUnit`; none: estimated
    SO3Unit measuredUnit = SO3Unit::PpmWet;
    double pressure = 101.325; // kPa
};

// The flue-gas pressures the correlations are meant for, kPa (absolute). A figure outside
// is most likely typed in another unit (hPa, mbar, or a gauge pressure).
inline constexpr double lowestGasPressure = 50, highestGasPressure = 150;

// The entries read, or the message for the first one at fault and its place.
struct AcidReading {
    std::optional<AcidConditions> conditions;
    int badEntry = -1;
    std::u16string message;
};

// Reads the four texts with the Calculate command's number reader and messages; `unit` is
// the measured SO3's. A rate below 0 or above 100 %, rates adding to more than 100 %, a
// negative SO3 or a pressure outside lowestGasPressure..highestGasPressure are refused too.
AcidReading readAcidEntries(const std::array<std::u16string, 4>& texts, SO3Unit unit,
                            const NumberFormat& format);

// The correlations, exactly as published. Pressures in mmHg (Verhoff–Banchero,
// ZareNezhad) or atm (Okkes); temperatures in degC.
double verhoffBanchero(double pH2O, double pSO3);
double zareNezhad(double pH2O, double pSO3);
double okkes(double pH2O, double pSO3);

inline constexpr double mmHgPerKPa = 760 / 101.325;
inline constexpr double kPaPerAtm = 101.325;

// The flue gas as the correlations see it; a quantity the Calculate did not form is empty.
struct AcidGas {
    std::optional<double> Vy;          // wet flue-gas volume, m3/kg
    std::optional<double> h2oFraction; // by volume, 0..1
    std::optional<double> so2ppm;      // ppm by volume, wet
    std::optional<double> so3ppm;      // ppm by volume, wet; measured or estimated
    std::optional<double> pH2O, pSO3;  // kPa

    // As emission figures are given: the dry gas and its O2, and the SO2 and SO3 by mass
    // in the dry gas at 6 % O2.
    std::optional<double> dryVolume; // V_gy, m3/kg
    std::optional<double> o2Percent; // O2 of the dry gas, % by volume
    std::optional<double> so2mg;     // mg/m3
    std::optional<double> so3mg;     // mg/m3
    // 灰硫比: the fly ash per SO3, by mass; none without SO3.
    std::optional<double> ashToSO3;
    // The SO3 at which Verhoff–Banchero, at this gas's water vapour and pressure, gives
    // formula three's result: the SO3 the window's result stands for.
    std::optional<double> formulaThreeSO3ppm;
    std::optional<double> formulaThreeSO3mg;
};

// Molar masses, kg/kmol.
inline constexpr double molarMassSO2 = 64.06, molarMassSO3 = 80.06;

// A wet ppm by volume as mg/m3 in the dry gas at 6 % O2, and back, for a gas of molar
// mass `molarMass`. NaN when `gas` was not formed.
double wetPpmToMgDry6(double ppm, const AcidGas& gas, double molarMass);
double mgDry6ToWetPpm(double mg, const AcidGas& gas, double molarMass);

struct AcidRow {
    std::u16string method;
    std::optional<double> celsius; // none: it cannot apply, and `basis` says why
    std::u16string basis;          // the inputs it used, or why it cannot apply
    std::u16string source;
    bool waterVapour = false; // a water-vapour dew point, not an acid one
};

struct AcidComparison {
    AcidGas gas;
    // The window's formulas, their pictured forms, ts twice, then the three correlations.
    std::vector<AcidRow> rows;
};

// Where Verhoff–Banchero, ZareNezhad and Okkes stand among the rows, in that order.
inline constexpr std::size_t firstCorrelationRow = 8;
// The window's formula two among the rows.
inline constexpr std::size_t formulaTwoRow = 1;

AcidComparison compareAcidDewPoints(const SheetSource& source, const AcidConditions& conditions);
