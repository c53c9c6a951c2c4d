/*
 * Tests computeDewPoints against reference::plain, a plain evaluation of the same formulas, to the
 * bit. The comparison covers every intermediate step in DewPointSteps and the three dew points t1,
 * t2 and t3. A failing operation stops the computation at the step that raised it, reported as a
 * FailureKind and that Step; earlier steps stay formed and later ones stay zero. Separate tests
 * set unusual rounding modes, flags, traps and x87 control words, and check that the core hands
 * the caller's floating-point environment back unchanged. formSums is driven directly to show that
 * a failing sum keeps the sums formed before it.
 */
#include "calc/dewpoint.h"
#include "testing/core_hooks.h"
#include "testing/defaults.h"
#include "testing/reference.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#if defined(__x86_64__)
#include <xmmintrin.h>
#endif

namespace {

DewPointInputs defaults() {
    return testing_support::defaultInputs();
}
using reference::plain;

// Compares bit patterns, so 0.0 and −0.0 and differing NaNs count as different.
std::uint64_t bits(double v) {
    return std::bit_cast<std::uint64_t>(v);
}

// Also streams both values, so a failure shows them as numbers and not only as bits.
#define EXPECT_SAME_DOUBLE(a, b) EXPECT_EQ(bits(a), bits(b)) << (a) << " vs " << (b)

// Every quantity, to the bit.
void expectMatchesPlain(const DewPointInputs& in, const DewPointResults& r) {
    const DewPointSteps p = plain(in);
    // Walks the whole value array by index, including steps no named check looks at.
    for (int k = 0; k < stepCount; ++k)
        EXPECT_SAME_DOUBLE(r.steps.value[k], p.value[k]) << "step " << k;
    EXPECT_SAME_DOUBLE(r.t1, p[Step::t1]);
    EXPECT_SAME_DOUBLE(r.t2, p[Step::t2]);
    EXPECT_SAME_DOUBLE(r.t3, p[Step::t3]);
}

TEST(Formulas, DefaultEntriesGiveTheKnownFigures) {
    const DewPointResults r = computeDewPoints(defaults());
    ASSERT_FALSE(r.failure);
    // formed counts the dew points formed, 3 when t1, t2 and t3 all are.
    EXPECT_EQ(r.formed, 3);
    EXPECT_SAME_DOUBLE(r.steps[Step::x], 8.282494724486527);
    EXPECT_SAME_DOUBLE(r.steps[Step::ts], 41.449460785595555);
    EXPECT_SAME_DOUBLE(r.t1, 87.28481783477017);
    EXPECT_SAME_DOUBLE(r.t2, 86.55616282714003);
    EXPECT_SAME_DOUBLE(r.t3, 87.47689663904744);
    expectMatchesPlain(defaults(), r);
}

// Realistic coals and far-off analyses alike must agree with the plain evaluation
// bit for bit, whatever the order of growth of the terms.
TEST(Formulas, RandomInputsMatchThePlainFormulasExactly) {
    // The fixed seed keeps the 20000 cases the same on every run, so a reported case number can be
    // rerun.
    std::mt19937_64 rng(20261211);
    std::uniform_real_distribution<double> pct(0.0, 80.0), small(0.01, 10.0), coef(0.5, 3.0),
        heat(5000.0, 40000.0), wide(-1e6, 1e6), mag(-30.0, 30.0);
    int formed = 0;
    for (int n = 0; n < 20000; ++n) {
        DewPointInputs in;
        // Even cases draw realistic ranges. Odd cases draw each member as up to 1e6 times 10 to a
        // power between −30 and 30, of either sign, to reach magnitudes far outside any coal.
        if (n % 2 == 0) {
            in = {coef(rng),  coef(rng) / 3, coef(rng) / 3, pct(rng),   pct(rng), pct(rng),
                  small(rng), small(rng),    small(rng),    small(rng), heat(rng)};
        } else {
            const auto any = [&] {
                return wide(rng) * std::pow(10.0, mag(rng));
            };
            in = {any(), any(), any(), any(),           any(), any(),
                  any(), any(), any(), std::abs(any()), any()};
        }
        const DewPointResults r = computeDewPoints(in);
        if (r.formed < 3)
            continue; // the plain evaluation has no defined figures to compare here
        ++formed;
        expectMatchesPlain(in, r);
        // FAIL returns from the test, so the loop stops at the first mismatching case instead of
        // flooding the output.
        if (HasFailure())
            FAIL() << "first mismatch at case " << n;
    }
    // At least half the cases must be fully formed, so the comparison cannot pass by skipping most
    // of them.
    EXPECT_GT(formed, 10000);
}

TEST(Formulas, NoSulfurLeavesOnlyTheWaterDewPoint) {
    DewPointInputs in = defaults();
    in.Sar = 0;
    const DewPointResults r = computeDewPoints(in);
    ASSERT_EQ(r.formed, 3);
    EXPECT_EQ(r.steps[Step::d1], 0.0);
    EXPECT_EQ(r.steps[Step::d2], 0.0);
    EXPECT_EQ(r.steps[Step::d3], 0.0);
    // With every sulfur term zero, each dew point is the water-vapour dew point ts itself.
    EXPECT_EQ(r.t1, r.steps[Step::ts]);
    EXPECT_EQ(r.t2, r.steps[Step::ts]);
    EXPECT_EQ(r.t3, r.steps[Step::ts]);
}

TEST(Formulas, NoExcessAirDropsBothExcessTerms) {
    DewPointInputs in = defaults();
    in.alpha = 1;
    const DewPointResults r = computeDewPoints(in);
    ASSERT_EQ(r.formed, 3);
    const DewPointSteps& s = r.steps;
    using enum Step;
    // At α = 1, x is the water vapour's share of the theoretical flue gas: its volume times 100
    // over the sum of the four volumes.
    EXPECT_SAME_DOUBLE(s[x], s[VH2O0] * 100 / (s[VCO2] + s[VN2] + s[VSO2] + s[VH2O0]));
}

TEST(Formulas, KsEntersOnlyTheTheoreticalAir) {
    DewPointInputs in = defaults();
    in.Ks = 0;
    const DewPointResults r = computeDewPoints(in);
    ASSERT_EQ(r.formed, 3);
    // With Ks at 0 the theoretical air is made of carbon, hydrogen and oxygen alone, so sulfur
    // reaches V0 only through Ks.
    EXPECT_SAME_DOUBLE(r.steps[Step::V0], in.Car * 0.0889 + in.Har * 0.265 - in.Oar * 0.0333);

    in.Sar *= 2; // sulfur still moves the SO2 volume and every formula
    const DewPointResults more = computeDewPoints(in);
    EXPECT_SAME_DOUBLE(more.steps[Step::V0], r.steps[Step::V0]);
    EXPECT_GT(more.steps[Step::VSO2], r.steps[Step::VSO2]);
    EXPECT_GT(more.t1, r.t1);
    EXPECT_GT(more.t2, r.t2);
    EXPECT_GT(more.t3, r.t3);
}

TEST(Formulas, KaChangesNothing) {
    const DewPointResults base = computeDewPoints(defaults());
    // Ka leaves the figures untouched even at 1e300, yet the NanEntry case still fails, so entries
    // are checked for finiteness before any step.
    for (double ka : {0.0, -5.0, 1e300}) {
        DewPointInputs in = defaults();
        in.Ka = ka;
        const DewPointResults r = computeDewPoints(in);
        EXPECT_SAME_DOUBLE(r.t1, base.t1);
        EXPECT_SAME_DOUBLE(r.t2, base.t2);
        EXPECT_SAME_DOUBLE(r.t3, base.t3);
    }
}

TEST(Formulas, NegativeAndOverfullAnalysesAreComputed) {
    DewPointInputs in = defaults();
    in.Mt = -10;
    in.Car = 95; // percentages now add up to well over 100
    const DewPointResults r = computeDewPoints(in);
    EXPECT_EQ(r.formed, 3);
    EXPECT_FALSE(r.failure);
    expectMatchesPlain(in, r);
}

struct FailureCase {
    const char* name;
    void (*change)(DewPointInputs&);
    FailureKind kind;
    // The step that raised the fault, or empty when the entries themselves are refused before any
    // step.
    std::optional<Step> step;
};

class FormulaFailure : public testing::TestWithParam<FailureCase> {};

// The failure names the step that raised the fault; every quantity before it is formed
// exactly as the plain formulas give it, and nothing from that step on.
TEST_P(FormulaFailure, StopsAtTheStepThatRaisedItWithEverythingBeforeItFormed) {
    DewPointInputs in = defaults();
    GetParam().change(in);
    const DewPointResults r = computeDewPoints(in);
    ASSERT_TRUE(r.failure);
    EXPECT_EQ(r.failure->kind, GetParam().kind);
    EXPECT_EQ(r.failure->step, GetParam().step);
    // None of these failures forms a dew point.
    EXPECT_EQ(r.formed, 0);
    if (!GetParam().step)
        return;
    const DewPointSteps expected = plain(in);
    for (int k = 0; k < stepCount; ++k) {
        const double v = r.steps.value[k];
        // The cast relies on Step's order matching the indices of value, so "before the step"
        // means a lower index.
        if (k < static_cast<int>(*GetParam().step))
            EXPECT_SAME_DOUBLE(v, expected.value[k]);
        else
            EXPECT_EQ(bits(v), 0u) << "step " << k << " formed after the failure";
    }
}

constexpr double inf = std::numeric_limits<double>::infinity();

// NoHeat divides by Qnet = 0 at S1; clearing sulfur too turns it into 0 / 0, so S1's numerator
// vanishes with sulfur, and ash does the same at d2. With a huge ash, 1.25^A1 overflows at d1, and
// a heat value of 1e-306 overflows at S1 rather than dividing by zero. Non-finite entries, even
// Ka, which no formula uses, fail before any step.
INSTANTIATE_TEST_SUITE_P(
    Inputs, FormulaFailure,
    testing::Values(
        FailureCase{"NoHeat", [](DewPointInputs& i) { i.Qnet = 0; }, FailureKind::DivisionByZero,
                    Step::S1},
        FailureCase{"NoHeatNoSulfur", [](DewPointInputs& i) { i.Qnet = 0, i.Sar = 0; },
                    FailureKind::InvalidOperation, Step::S1},
        FailureCase{"NoAsh", [](DewPointInputs& i) { i.Aar = 0; }, FailureKind::DivisionByZero,
                    Step::d2},
        FailureCase{"NoAshNoSulfur", [](DewPointInputs& i) { i.Aar = 0, i.Sar = 0; },
                    FailureKind::InvalidOperation, Step::d2},
        FailureCase{"NegativeSulfur", [](DewPointInputs& i) { i.Sar = -0.33; },
                    FailureKind::InvalidOperation, Step::d1},
        FailureCase{"EmptyFlueGas",
                    [](DewPointInputs& i) { i.Mt = i.Car = i.Har = i.Oar = i.Nar = i.Sar = 0; },
                    FailureKind::InvalidOperation, Step::x},
        FailureCase{"HugeSulfurAir", [](DewPointInputs& i) { i.Sar = 1e308, i.Ks = 1e10; },
                    FailureKind::Overflow, Step::V0},
        FailureCase{"HugeCarbon", [](DewPointInputs& i) { i.Car = 1e308; }, FailureKind::Overflow,
                    Step::VCO2},
        FailureCase{"HugeMoisture", [](DewPointInputs& i) { i.Mt = 1.7e308; },
                    FailureKind::Overflow, Step::x},
        FailureCase{"HugeAshPower", [](DewPointInputs& i) { i.Aar = 1e6; }, FailureKind::Overflow,
                    Step::d1},
        // 1.25^A1 underflows to 0, which is no failure, but then divides.
        FailureCase{"HugeNegativeAsh", [](DewPointInputs& i) { i.Aar = -1e6; },
                    FailureKind::DivisionByZero, Step::d1},
        FailureCase{"TinyHeat", [](DewPointInputs& i) { i.Qnet = 1e-306; }, FailureKind::Overflow,
                    Step::S1},
        FailureCase{"InfiniteEntry", [](DewPointInputs& i) { i.Nar = inf; },
                    FailureKind::InvalidOperation, std::nullopt},
        FailureCase{"NanEntry", [](DewPointInputs& i) { i.Ka = std::nan(""); },
                    FailureKind::InvalidOperation, std::nullopt}),
    [](const testing::TestParamInfo<FailureCase>& p) { return p.param.name; });

TEST(Formulas, NoAshStillFormsFormulasOneAndThree) {
    DewPointInputs in = defaults();
    in.Aar = 0;
    const DewPointResults r = computeDewPoints(in);
    ASSERT_TRUE(r.failure);
    const DewPointSteps p = plain(in);
    // Only ash's division at d2 fails here, so the other terms are still formed.
    EXPECT_SAME_DOUBLE(r.steps[Step::d1], p[Step::d1]); // 1.25^0 = 1: finite
    EXPECT_SAME_DOUBLE(r.steps[Step::d3], p[Step::d3]);
    EXPECT_EQ(r.steps[Step::d2], 0.0); // never formed
}

TEST(Formulas, FailingSumKeepsTheEarlierResults) {
    constexpr double big = std::numeric_limits<double>::max();
    // Flags are cleared first so that none left by an earlier test is present.
    std::feclearexcept(FE_ALL_EXCEPT);
    DewPointResults r;
    // Both calls fit each dew point being the first argument plus one of the other three. Here big
    // + 0 forms t1 and big + big overflows, so formed stays 1 and t1 keeps its value.
    formSums(big, 0, big, 1, r);
    EXPECT_EQ(r.formed, 1);
    EXPECT_EQ(r.t1, big);
    ASSERT_TRUE(r.failure);
    EXPECT_EQ(r.failure->kind, FailureKind::Overflow);

    std::feclearexcept(FE_ALL_EXCEPT);
    DewPointResults last;
    // Here −big + 0 forms t1 and t2, and −big − big overflows at the third, so formed is 2.
    formSums(-big, 0, 0, -big, last);
    EXPECT_EQ(last.formed, 2);
    EXPECT_EQ(last.t2, -big);
    ASSERT_TRUE(last.failure);
    EXPECT_EQ(last.failure->kind, FailureKind::Overflow);
}

// The caller's rounding mode and flags must neither change the figures nor be changed.
TEST(Formulas, CallersFloatingPointEnvironmentIsKept) {
    std::feclearexcept(FE_ALL_EXCEPT);
    // ASSERT, since without upward rounding the test would prove nothing.
    ASSERT_EQ(std::fesetround(FE_UPWARD), 0);
    // Flags already up, which the core must neither clear nor add to.
    std::feraiseexcept(FE_DIVBYZERO | FE_INEXACT);

    const DewPointResults r = computeDewPoints(defaults());
    DewPointInputs bad = defaults();
    bad.Sar = -1;
    const DewPointResults failed = computeDewPoints(bad);

    // Read before restoring, so the restore cannot hide a change the core made.
    const int round = std::fegetround();
    const int flags = std::fetestexcept(FE_ALL_EXCEPT);
    // Back to the defaults before any EXPECT, so a failing expectation still leaves later tests in
    // the usual environment.
    std::fesetround(FE_TONEAREST);
    std::feclearexcept(FE_ALL_EXCEPT);

    EXPECT_EQ(round, FE_UPWARD);
    EXPECT_EQ(flags, FE_DIVBYZERO | FE_INEXACT);
    EXPECT_EQ(r.formed, 3);
    EXPECT_FALSE(r.failure);
    // The same bits as in the default environment: the core's figures do not follow the caller's
    // rounding.
    EXPECT_SAME_DOUBLE(r.t1, 87.28481783477017);
    ASSERT_TRUE(failed.failure);
    EXPECT_EQ(failed.failure->kind, FailureKind::InvalidOperation);
}

#if defined(__x86_64__)
struct Environment {
    // MXCSR plus the x87 control and status words, compared as a whole.
    unsigned csr;
    std::uint16_t x87Control, x87Status;
    bool operator==(const Environment&) const = default;
};

Environment readEnvironment() {
    Environment e;
    e.csr = _mm_getcsr();
    // The x87 unit keeps its own control and status words apart from MXCSR, so both are read.
    asm volatile("fnstcw %0" : "=m"(e.x87Control));
    asm volatile("fnstsw %0" : "=m"(e.x87Status));
    return e;
}

// A caller with an unusual environment: rounding toward zero, flush-to-zero and
// denormals-are-zero, the invalid and division-by-zero traps enabled, denormal and
// inexact flags already up, and the x87 unit rounding upward at double precision. The
// core computes in the default environment regardless, traps nothing, and hands every
// bit back; subnormal entries neither change a figure nor raise a flag in the caller's.
TEST(Formulas, CallersEnvironmentComesBackBitForBitSubnormalEntriesIncluded) {
    DewPointInputs subnormal = defaults();
    // The smallest positive subnormal; under denormals-are-zero it would read as 0.
    subnormal.Ka = 4.9406564584124654e-324;
    // A subnormal sulfur: if denormals-are-zero stayed in force, sulfur would read as 0 and d1
    // would drop to 0.
    subnormal.Sar = 1e-310;
    DewPointInputs noHeat = subnormal;
    noHeat.Qnet = 0;

    // Saved so the unusual environment is undone before any expectation runs.
    const unsigned savedCsr = _mm_getcsr();
    std::fenv_t saved;
    std::fegetenv(&saved);
    const std::uint16_t x87Control = 0x0A7F;
    asm volatile("fldcw %0" ::"m"(x87Control));
    _mm_setcsr(0x6000 | 0x8000 | 0x0040 | (0x1F80 & ~0x0280u) | 0x0022);
    // Read after the environment is set, so the comparison is against the environment exactly as
    // the hardware holds it.
    const Environment before = readEnvironment();
    const DewPointResults r = computeDewPoints(subnormal);
    // A division by zero with that trap enabled must still come back as a reported failure.
    const DewPointResults failed = computeDewPoints(noHeat);
    const Environment after = readEnvironment();
    std::fesetenv(&saved);
    _mm_setcsr(savedCsr);

    EXPECT_EQ(after.csr, before.csr);
    EXPECT_EQ(after.x87Control, before.x87Control);
    EXPECT_EQ(after.x87Status, before.x87Status);
    ASSERT_EQ(r.formed, 3);
    expectMatchesPlain(subnormal, r); // the plain formulas, in the default environment
    EXPECT_GT(r.steps[Step::d1], 0.0) << "the subnormal sulfur was read as zero";
    ASSERT_TRUE(failed.failure);
    EXPECT_EQ(failed.failure->kind, FailureKind::DivisionByZero);
}
#endif

} // namespace
