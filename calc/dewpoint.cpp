#include "calc/dewpoint.h"

#include "calc/fpenv.h"

namespace {

FailureKind kindOf(unsigned faults) {
    // When one step raised several, invalid operation names it before division by zero
    // before overflow.
    return (faults & fpenv::Invalid)          ? FailureKind::InvalidOperation
           : (faults & fpenv::DivisionByZero) ? FailureKind::DivisionByZero
                                              : FailureKind::Overflow;
}

// Step 11. The sums are formed in the order t1, t2, t3.
template <class Check> void evaluateSums(DewPointSteps& s, Check& c) {
    using enum Step;
    if (c.step(t1, s, s[ts] + s[d1]) && c.step(t2, s, s[ts] + s[d2]))
        c.step(t3, s, s[ts] + s[d3]);
}

// The fast pass: straight through, the flags are tested once afterwards.
struct Straight {
    bool step(Step step, DewPointSteps& s, double value) {
        s[step] = value;
        return true;
    }
};

// The step-by-step pass, run only when the fast pass raised a fault: a flag test after
// each quantity, and at the first fault the step and its kind are recorded, the quantity
// is not stored, and the evaluation stops.
struct StepByStep {
    std::optional<CalcFailure>& failure;

    bool step(Step step, DewPointSteps& s, double value) {
        // The value is computed before the flags are read: the compiler would otherwise
        // be free to sink the arithmetic below the test.
#if defined(__GNUC__)
        asm volatile("" ::"m"(value));
#else
        volatile const double computed = value;
        (void)computed;
#endif
        if (const unsigned raised = fpenv::faults()) {
            failure = CalcFailure{kindOf(raised), step, {}, {}};
            return false;
        }
        s[step] = value;
        return true;
    }
};

// The formulas, written once: each quantity in the order and grouping of the method,
// every operation a double operation (no contraction, no reassociation). Operands are
// read from `in` and `s`, so in the step-by-step pass each step's loads follow the
// previous step's flag test.
template <class Check> void evaluate(const DewPointInputs& in, DewPointSteps& s, Check& c) {
    using enum Step;
    if (!c.step(V0, s,
                (in.Sar * 0.375 * in.Ks + in.Car) * 0.0889 + in.Har * 0.265 - in.Oar * 0.0333))
        return;
    if (!c.step(VN2, s, in.Nar * 0.008 + s[V0] * 0.79))
        return;
    if (!c.step(VCO2, s, in.Car * 1.866 / 100))
        return;
    if (!c.step(VSO2, s, in.Sar * 0.7 / 100))
        return;
    if (!c.step(VH2O0, s, in.Har * 0.111 + in.Mt * 0.0124 + s[V0] * 0.0161))
        return;
    if (!c.step(x, s,
                ((in.alpha - 1) * 0.0161 * s[V0] + s[VH2O0]) * 100 /
                    (s[VCO2] + s[VN2] + s[VSO2] + s[VH2O0] + (in.alpha - 1) * 1.0161 * s[V0])))
        return;
    if (!c.step(ts, s,
                ((s[x] * 8.4064 - 1.2102) - (s[x] * 0.4794) * s[x]) +
                    ((s[x] * 0.01042) * s[x]) * s[x]))
        return;

    const double third = 1.0 / 3; // one value for all three cube roots
    if (!c.step(S1, s, in.Sar * 1000 / in.Qnet))
        return;
    if (!c.step(A1, s, in.Aar * 900 / in.Qnet))
        return;
    if (!c.step(d1, s, fpenv::power(s[S1], third) * 201.5 / fpenv::power(1.25, s[A1])))
        return;
    if (!c.step(d3, s, fpenv::power(s[S1], third) * 201.5 / fpenv::power(1.23, s[A1])))
        return;
    if (!c.step(S2, s, in.Sar * 4187 / in.Qnet))
        return;
    if (!c.step(A2, s, in.Aar * 3736.8975 / in.Qnet))
        return;
    if (!c.step(d2, s, fpenv::power(s[S2], third) * 125 / s[A2]))
        return;
    evaluateSums(s, c);
}

// Out of line, so that the environment switch before and the flag read after cannot be
// moved into the middle of the arithmetic.
[[gnu::noinline]] void evaluateStraight(const DewPointInputs& in, DewPointSteps& s) {
    Straight c;
    evaluate(in, s, c);
}
[[gnu::noinline]] void evaluateStepByStep(const DewPointInputs& in, DewPointResults& r) {
    StepByStep c{r.failure};
    evaluate(in, r.steps, c);
}

// After a fault: the sums formed before the failing step count, the rest stay 0.
void takeSums(DewPointResults& r) {
    r.formed = formedStep(r, Step::t1) + formedStep(r, Step::t2) + formedStep(r, Step::t3);
    r.t1 = r.steps[Step::t1];
    r.t2 = r.steps[Step::t2];
    r.t3 = r.steps[Step::t3];
}

// By their bits, without a branch per entry and without touching the flags.
bool allFinite(const DewPointInputs& in) {
    using fpenv::isFinite;
    return isFinite(in.alpha) & isFinite(in.Ks) & isFinite(in.Ka) & isFinite(in.Mt) &
           isFinite(in.Aar) & isFinite(in.Car) & isFinite(in.Har) & isFinite(in.Oar) &
           isFinite(in.Nar) & isFinite(in.Sar) & isFinite(in.Qnet);
}

} // namespace

// Step 11 alone, step by step, as computeDewPoints ends. Declared for the tests only
// (testing/core_hooks.h): with real entries no sum can overflow, so this is how a failing
// sum is reached. The fault flags must be clear when it is called.
void formSums(double ts, double d1, double d2, double d3, DewPointResults& r) {
    r.steps[Step::ts] = ts;
    r.steps[Step::d1] = d1;
    r.steps[Step::d2] = d2;
    r.steps[Step::d3] = d3;
    StepByStep c{r.failure};
    evaluateSums(r.steps, c);
    takeSums(r);
}

DewPointResults computeDewPoints(const DewPointInputs& in) {
    // An infinity or NaN would pass through the formulas without raising a flag and come
    // out looking like a result.
    if (!allFinite(in)) {
        DewPointResults r;
        r.failure = CalcFailure{FailureKind::InvalidOperation, std::nullopt, {}, {}};
        return r;
    }
    fpenv::DefaultEnvironment env;
    DewPointSteps formed; // not cleared: the straight pass writes every value before use
    evaluateStraight(in, formed);
    if (fpenv::faults() == 0)
        return DewPointResults(formed);
    // Rare: find the step that raised it, and what was formed before it.
    fpenv::clearFaults();
    DewPointResults r;
    evaluateStepByStep(in, r);
    takeSums(r);
    return r;
}
