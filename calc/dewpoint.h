#pragma once

// The dew-point formulas: from the fuel analysis and the boiler coefficients to the
// flue-gas volumes, the water-vapour dew point and three acid dew points. Pure
// computation on doubles, standard library only; the Calculate command
// (calc/calculate.h) feeds it from the window.

#include <optional>
#include <string>

// The eleven entry values, in the order the Calculate command reads them.
struct DewPointInputs {
    double alpha = 0; // excess-air coefficient at the dust-collector outlet
    double Ks = 0;    // SO2 conversion coefficient
    double Ka = 0;    // fly-ash coefficient (read and checked, used by no formula)
    double Mt = 0;    // total moisture, % by mass
    double Aar = 0;   // ash, as received, %
    double Car = 0;   // carbon, as received, %
    double Har = 0;   // hydrogen, as received, %
    double Oar = 0;   // oxygen, as received, %
    double Nar = 0;   // nitrogen, as received, %
    double Sar = 0;   // sulfur, as received, %
    double Qnet = 0;  // net calorific value, as received, kJ/kg
};

// The quantities in the order they are computed, each followed by a flag test.
enum class Step { V0, VN2, VCO2, VSO2, VH2O0, x, ts, S1, A1, d1, d3, S2, A2, d2, t1, t2, t3 };
inline constexpr int stepCount = 17;

enum class FailureKind { Conversion, InvalidOperation, DivisionByZero, Overflow };

// Why a Calculate stopped.
struct CalcFailure {
    FailureKind kind = FailureKind::InvalidOperation;
    // Arithmetic: the quantity that could not be formed. Empty when an entry value is
    // not finite (then `entry` names it) and for conversion failures.
    std::optional<Step> step;
    std::string entry;          // control name of the entry at fault (conversion, non-finite value)
    std::u16string text;        // the text typed there (conversion only)
    bool groupedDigits = false; // conversion: the text reads as digit grouping ("23.570")
};

// The intermediate quantities; the ones a failure cut short stay 0.
struct DewPointSteps {
    double V0 = 0;                 // theoretical air, m3/kg
    double VN2 = 0;                // nitrogen volume
    double VCO2 = 0;               // carbon dioxide volume
    double VSO2 = 0;               // sulfur dioxide volume
    double VH2O0 = 0;              // theoretical water-vapour volume
    double x = 0;                  // water-vapour share of the flue gas, % by volume
    double ts = 0;                 // water-vapour dew point, degC
    double S1 = 0, A1 = 0, d1 = 0; // formula one
    double d3 = 0;                 // formula three (same S1, A1)
    double S2 = 0, A2 = 0, d2 = 0; // formula two
};

struct DewPointResults {
    double t1 = 0, t2 = 0, t3 = 0; // acid dew points of formulas one, two, three, degC
    int formed = 0;                // how many of t1, t2, t3 (leading) are valid
    std::optional<CalcFailure> failure;
    DewPointSteps steps;

    DewPointResults() = default;
    // All three formed, no failure. Member by member: an aggregate initialization would
    // clear all 240 bytes first, which costs as much as the flag handling.
    DewPointResults(double t1, double t2, double t3, const DewPointSteps& steps)
        : t1(t1)
        , t2(t2)
        , t3(t3)
        , formed(3)
        , steps(steps) {}
};

// The value of one quantity in `r` (0 where it was not formed).
double stepValue(const DewPointResults& r, Step step);

// Pure and reentrant. Runs in the default floating-point environment (round to
// nearest, no traps) and gives the caller's environment back as it found it. A fault
// (invalid operation, division by zero, overflow) stops the computation at the step
// that raised it.
DewPointResults computeDewPoints(const DewPointInputs& in);

// Step 11 alone, t1 = ts + d1, t2 = ts + d2, t3 = ts + d3 with a flag test after each,
// exactly as computeDewPoints ends. With real entries no sum can overflow, so this is
// how a failing sum is reached. The fault flags must be clear when it is called.
void formSums(double ts, double d1, double d2, double d3, DewPointResults& r);
