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

// The fast pass: straight through, the flags are tested once afterwards.
struct Straight {
    bool step(Step, double& slot, double value) {
        slot = value;
        return true;
    }
};

// The step-by-step pass, run only when the fast pass raised a fault: a flag test after
// each quantity, and at the first fault the step and its kind are recorded, the quantity
// is not stored, and the evaluation stops.
struct StepByStep {
    DewPointResults& r;

    bool step(Step step, double& slot, double value) {
        // The value is computed before the flags are read: the compiler would otherwise
        // be free to sink the arithmetic below the test.
#if defined(__GNUC__)
        asm volatile("" ::"m"(value));
#else
        volatile const double computed = value;
        (void)computed;
#endif
        if (const unsigned raised = fpenv::faults()) {
            r.failure = CalcFailure{kindOf(raised), step, {}, {}};
            return false;
        }
        slot = value;
        return true;
    }
};

// Step 11. The sums are formed in the order t1, t2, t3; each counts once it stands.
template <class Check, class Results> void evaluateSums(Results& r, Check& c) {
    const auto& s = r.steps;
    if (!c.step(Step::t1, r.t1, s.ts + s.d1))
        return;
    r.formed = 1;
    if (!c.step(Step::t2, r.t2, s.ts + s.d2))
        return;
    r.formed = 2;
    if (!c.step(Step::t3, r.t3, s.ts + s.d3))
        return;
    r.formed = 3;
}

// The formulas, written once: each quantity in the order and grouping of the method,
// every operation a double operation (no contraction, no reassociation). Operands are
// read from `in` and `r.steps`, so in the step-by-step pass each step's loads follow the
// previous step's flag test.
template <class Check, class Results>
void evaluate(const DewPointInputs& in, Results& r, Check& c) {
    auto& s = r.steps;
    if (!c.step(Step::V0, s.V0,
                (in.Sar * 0.375 * in.Ks + in.Car) * 0.0889 + in.Har * 0.265 - in.Oar * 0.0333))
        return;
    if (!c.step(Step::VN2, s.VN2, in.Nar * 0.008 + s.V0 * 0.79))
        return;
    if (!c.step(Step::VCO2, s.VCO2, in.Car * 1.866 / 100))
        return;
    if (!c.step(Step::VSO2, s.VSO2, in.Sar * 0.7 / 100))
        return;
    if (!c.step(Step::VH2O0, s.VH2O0, in.Har * 0.111 + in.Mt * 0.0124 + s.V0 * 0.0161))
        return;
    if (!c.step(Step::x, s.x,
                ((in.alpha - 1) * 0.0161 * s.V0 + s.VH2O0) * 100 /
                    (s.VCO2 + s.VN2 + s.VSO2 + s.VH2O0 + (in.alpha - 1) * 1.0161 * s.V0)))
        return;
    if (!c.step(Step::ts, s.ts,
                ((s.x * 8.4064 - 1.2102) - (s.x * 0.4794) * s.x) + ((s.x * 0.01042) * s.x) * s.x))
        return;

    const double third = 1.0 / 3; // one value for all three cube roots
    if (!c.step(Step::S1, s.S1, in.Sar * 1000 / in.Qnet))
        return;
    if (!c.step(Step::A1, s.A1, in.Aar * 900 / in.Qnet))
        return;
    if (!c.step(Step::d1, s.d1, fpenv::power(s.S1, third) * 201.5 / fpenv::power(1.25, s.A1)))
        return;
    if (!c.step(Step::d3, s.d3, fpenv::power(s.S1, third) * 201.5 / fpenv::power(1.23, s.A1)))
        return;
    if (!c.step(Step::S2, s.S2, in.Sar * 4187 / in.Qnet))
        return;
    if (!c.step(Step::A2, s.A2, in.Aar * 3736.8975 / in.Qnet))
        return;
    if (!c.step(Step::d2, s.d2, fpenv::power(s.S2, third) * 125 / s.A2))
        return;
    evaluateSums(r, c);
}

// What the straight pass forms, shaped like DewPointResults but with nothing zeroed
// first: every member is written before it is read.
struct Formed {
    struct {
        double V0, VN2, VCO2, VSO2, VH2O0, x, ts, S1, A1, d1, d3, S2, A2, d2;
    } steps;
    double t1, t2, t3;
    int formed;
};

// Out of line, so that the environment switch before and the flag read after cannot be
// moved into the middle of the arithmetic.
[[gnu::noinline]] void evaluateStraight(const DewPointInputs& in, Formed& r) {
    Straight c;
    evaluate(in, r, c);
}
[[gnu::noinline]] void evaluateStepByStep(const DewPointInputs& in, DewPointResults& r) {
    StepByStep c{r};
    evaluate(in, r, c);
}

// By their bits, without a branch per entry and without touching the flags.
bool allFinite(const DewPointInputs& in) {
    using fpenv::isFinite;
    return isFinite(in.alpha) & isFinite(in.Ks) & isFinite(in.Ka) & isFinite(in.Mt) &
           isFinite(in.Aar) & isFinite(in.Car) & isFinite(in.Har) & isFinite(in.Oar) &
           isFinite(in.Nar) & isFinite(in.Sar) & isFinite(in.Qnet);
}

} // namespace

double stepValue(const DewPointResults& r, Step step) {
    const DewPointSteps& s = r.steps;
    const double values[stepCount] = {s.V0, s.VN2, s.VCO2, s.VSO2, s.VH2O0, s.x,  s.ts, s.S1, s.A1,
                                      s.d1, s.d3,  s.S2,   s.A2,   s.d2,    r.t1, r.t2, r.t3};
    return values[static_cast<int>(step)];
}

void formSums(double ts, double d1, double d2, double d3, DewPointResults& r) {
    r.steps.ts = ts;
    r.steps.d1 = d1;
    r.steps.d2 = d2;
    r.steps.d3 = d3;
    StepByStep c{r};
    evaluateSums(r, c);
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
    Formed f;
    evaluateStraight(in, f);
    if (fpenv::faults() == 0) {
        const auto& s = f.steps;
        return DewPointResults(f.t1, f.t2, f.t3,
                               DewPointSteps{s.V0, s.VN2, s.VCO2, s.VSO2, s.VH2O0, s.x, s.ts, s.S1,
                                             s.A1, s.d1, s.d3, s.S2, s.A2, s.d2});
    }
    // Rare: find the step that raised it, and what was formed before it.
    fpenv::clearFaults();
    DewPointResults r;
    evaluateStepByStep(in, r);
    return r;
}
