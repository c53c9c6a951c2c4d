#pragma once

// 酸露点对比: the flue gas of one Calculate by the correlations engineers use today, built
// on the partial pressures of water vapour and SO3 (Verhoff & Banchero 1974, Okkes 1987,
// ZareNezhad 2009), beside the window's three empirical formulas, the formulas as their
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
};

inline constexpr std::array<AcidEntry, 4> acidEntries{{
    {u"炉内 SO2→SO3 转化率", u"%", u"1"},
    {u"SCR 催化剂 SO2 氧化率", u"%", u"0"},
    {u"实测 SO3 浓度", u"ppm", u""}, // empty: estimated from the fuel's sulfur
    {u"烟气压力", u"kPa", u"101.325"},
}};

struct AcidConditions {
    double furnaceRate = 1;            // % of the SO2 oxidised to SO3 in the furnace, by volume
    double scrRate = 0;                // % more oxidised on an SCR catalyst, by volume
    std::optional<double> measuredSO3; // ppm by volume; none: estimated
    double pressure = 101.325;         // kPa
};

// The entries read, or the message for the first one at fault and its place.
struct AcidReading {
    std::optional<AcidConditions> conditions;
    int badEntry = -1;
    std::u16string message;
};

// Reads the four texts with the Calculate command's number reader and messages; a
// negative rate, rates adding to more than 100 %, a negative SO3 or a pressure not above
// zero are refused too.
AcidReading readAcidEntries(const std::array<std::u16string, 4>& texts, const NumberFormat& format);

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
    std::optional<double> so2ppm;      // ppm by volume
    std::optional<double> so3ppm;      // ppm by volume, measured or estimated
    std::optional<double> pH2O, pSO3;  // kPa
};

struct AcidRow {
    std::u16string method;
    std::optional<double> celsius; // none: it cannot apply, and `basis` says why
    std::u16string basis;          // the inputs it used, or why it cannot apply
    std::u16string source;
};

struct AcidComparison {
    AcidGas gas;
    // The window's formulas, their pictured forms, ts twice, then the three correlations.
    std::vector<AcidRow> rows;
};

// Where Verhoff–Banchero, ZareNezhad and Okkes stand among the rows, in that order.
inline constexpr std::size_t firstCorrelationRow = 8;

AcidComparison compareAcidDewPoints(const SheetSource& source, const AcidConditions& conditions);

// The gas above as one line of text for the dialog: Vy, the fractions, the SO3 and how it
// was found, the partial pressures.
std::u16string acidGasText(const AcidComparison& c, const AcidConditions& conditions,
                           const NumberFormat& format);
