#pragma once

// The dew-point formulas: from the fuel analysis and the boiler coefficients to the
// flue-gas volumes, the water-vapour dew point and three acid dew points. Pure
// computation on doubles, standard library only; the Calculate command
// (calc/calculate.h) feeds it from the window.

#include <array>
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
inline constexpr int stepCount = static_cast<int>(Step::t3) + 1;

enum class FailureKind { Conversion, InvalidOperation, DivisionByZero, Overflow };

// The entries, by the input each fills (calc/entries.h).
enum class Input : int;

// Why a Calculate stopped.
struct CalcFailure {
    FailureKind kind = FailureKind::InvalidOperation;
    // Arithmetic: the quantity that could not be formed. Empty when an entry value is
    // not finite and for conversion failures.
    std::optional<Step> step;
    std::optional<Input> entry; // conversion: the entry whose text is not a number
    std::u16string text;        // the text typed there (conversion only)
    bool groupedDigits = false; // conversion: the text reads as digit grouping ("23.570")
    bool tooLarge = false;      // conversion: a number too large for a double ("1e999")
};

// Every quantity as formed, by step: theoretical air V0 and the gas volumes VN2, VCO2,
// VSO2, VH2O0 (m3/kg), the water-vapour share x (% by volume), the water-vapour dew point
// ts (degC), S1, A1, d1, d3 of formulas one and three, S2, A2, d2 of formula two, and the
// sums t1, t2, t3. The ones a failure cut short are 0.
struct DewPointSteps {
    std::array<double, stepCount> value;

    double operator[](Step s) const { return value[static_cast<int>(s)]; }
    double& operator[](Step s) { return value[static_cast<int>(s)]; }
};

// The three acid dew points, by formula: "公式一", "公式二", "公式三".
enum class Formula { One, Two, Three };
inline constexpr std::array<Formula, 3> formulas{Formula::One, Formula::Two, Formula::Three};

struct DewPointResults {
    double t1 = 0, t2 = 0, t3 = 0; // acid dew points of formulas one, two, three, degC
    int formed = 0;                // how many of t1, t2, t3 (leading) are valid
    std::optional<CalcFailure> failure;
    DewPointSteps steps{};

    double result(Formula f) const { return f == Formula::One ? t1 : f == Formula::Two ? t2 : t3; }
    // Whether the result of `f` was formed (the leading `formed` of them were).
    bool formedResult(Formula f) const { return static_cast<int>(f) < formed; }

    DewPointResults() = default;
    // All three formed, no failure. Member by member: an aggregate initialization would
    // clear all its bytes first, which costs as much as the flag handling.
    explicit DewPointResults(const DewPointSteps& formedSteps)
        : t1(formedSteps[Step::t1])
        , t2(formedSteps[Step::t2])
        , t3(formedSteps[Step::t3])
        , formed(3)
        , steps(formedSteps) {}
};

// Pure and reentrant. Runs in the default floating-point environment (round to
// nearest, no traps) and gives the caller's environment back as it found it. A fault
// (invalid operation, division by zero, overflow) stops the computation at the step
// that raised it.
DewPointResults computeDewPoints(const DewPointInputs& in);

// Whether `r` holds the value of `step`: every step after a success, the steps before
// the one a fault stopped at, none when an entry value was not finite.
inline bool formedStep(const DewPointResults& r, Step step) {
    return !r.failure || (r.failure->step && step < *r.failure->step);
}
