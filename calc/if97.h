#pragma once

// IAPWS-IF97, region 4: the saturation temperature of water at a given pressure (the
// backward equation of the saturation line). The window's water-vapour dew point keeps
// the method's cubic; 酸露点对比 and the method pages hold it against this.

#include <array>
#include <cmath>

namespace if97 {

inline constexpr std::array<double, 10> n{
    0.11670521452767e4,  -0.72421316703206e6, -0.17073846940092e2, 0.12020824702470e5,
    -0.32325550322333e7, 0.14915108613530e2,  -0.48232657361591e4, 0.40511340542057e6,
    -0.23855557567849,   0.65017534844798e3};

// Where the equation holds: from the triple point to the critical point, in MPa.
inline constexpr double lowestPressure = 611.213e-6, highestPressure = 22.064;

// Saturation temperature in K at the pressure `p` in MPa, for 611.213 Pa <= p <= 22.064 MPa.
inline double saturationTemperature(double p) {
    const double beta = std::sqrt(std::sqrt(p)); // (p / 1 MPa)^(1/4)
    const double E = beta * beta + n[2] * beta + n[5];
    const double F = n[0] * beta * beta + n[3] * beta + n[6];
    const double G = n[1] * beta * beta + n[4] * beta + n[7];
    const double D = 2 * G / (-F - std::sqrt(F * F - 4 * E * G));
    return (n[9] + D - std::sqrt((n[9] + D) * (n[9] + D) - 4 * (n[8] + n[9] * D))) / 2;
}

// The saturation temperature in ℃ of water vapour that makes up `percent` % by volume of
// a gas at 101.325 kPa: its partial pressure is that share of the total.
inline double dewPointAtShare(double percent) {
    return saturationTemperature(percent / 100 * 0.101325) - 273.15;
}

} // namespace if97
