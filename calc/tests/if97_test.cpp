#include "calc/if97.h"

#include <gtest/gtest.h>

namespace {

// The verification values of the saturation-temperature equation (IAPWS-IF97, table 36);
// a wrong digit in any coefficient moves at least one of them.
struct Verification {
    const char* name;
    double pressure;    // MPa
    double temperature; // K
};

class If97 : public testing::TestWithParam<Verification> {};

TEST_P(If97, SaturationTemperatureMatchesTheVerificationValue) {
    EXPECT_NEAR(if97::saturationTemperature(GetParam().pressure), GetParam().temperature, 5e-7);
}

INSTANTIATE_TEST_SUITE_P(VerificationValues, If97,
                         testing::Values(Verification{"At0_1MPa", 0.1, 372.755919},
                                         Verification{"At1MPa", 1, 453.035632},
                                         Verification{"At10MPa", 10, 584.149488}),
                         [](const testing::TestParamInfo<Verification>& p) {
                             return p.param.name;
                         });

// As the method pages use it: water vapour alone at 101.325 kPa condenses at its normal
// boiling point, 99.974 ℃ on ITS-90.
TEST(If97, WholeAtmosphereOfVapourCondensesAtTheBoilingPoint) {
    EXPECT_NEAR(if97::dewPointAtShare(100), 99.974, 5e-4);
}

} // namespace
