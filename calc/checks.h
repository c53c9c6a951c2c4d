#pragma once

// Checks of what a Calculate was given, written once for the main window, 计算过程, 多煤种对比
// and the report: a mistyped analysis (a unit slip, a figure in the wrong entry) gives
// plausible-looking dew points, and only these checks say so. They are shown, never
// enforced: the figures are computed exactly as without them.

#include "calc/dewpoint.h"

#include <string>
#include <vector>

// Mt + Aar + Car + Har + Oar + Nar + St,ar, % by mass: an as-received analysis adds up to 100.
double analysisSum(const DewPointInputs& in);

// Mendeleev's estimate of the net calorific value, kJ/kg:
// QM = 339·Car + 1030·Har − 109·(Oar − St,ar) − 25·Mt.
double mendeleevEstimate(const DewPointInputs& in);

// (Qnet,ar − QM) / QM × 100: how far the entered value lies from the estimate.
double mendeleevDeviation(const DewPointInputs& in);

inline constexpr double lowestSum = 99.5, highestSum = 100.5;
inline constexpr double mendeleevTolerance = 10;   // %
inline constexpr double lowestNetCalorific = 1000; // kJ/kg: below, MJ/kg was typed
inline constexpr double lowestAlpha = 1, highestAlpha = 3;

enum class CautionKind {
    None,
    Range, // a percentage outside 0–100, α outside 1–3, Ks or Ka outside 0–1
    Sum,   // the analysis does not add up to 100 %
    Heat,  // Qnet,ar far from Mendeleev's estimate, or below 1000 kJ/kg
};

// One failed check: what it checks, the entries it concerns (entry:: bits) and what is
// implausible.
struct Caution {
    CautionKind kind = CautionKind::None;
    unsigned entries = 0;
    std::u16string text;
};

// Every check that fails for `in`, in the order of the entries; none for a plausible
// analysis. Figures are written with `decimalSeparator`.
std::vector<Caution> plausibilityChecks(const DewPointInputs& in, char16_t decimalSeparator);

// The cautions about the entry `bit` alone (not the sum, which no one entry is at fault
// for), one per line.
std::u16string cautionText(const std::vector<Caution>& cautions, unsigned bit);
