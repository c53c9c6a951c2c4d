#pragma once

// The floating-point environment as the core needs it, cheap and exact on the platforms
// the program ships for:
//   - x86-64 glibc: the SSE control and status register (MXCSR) is the whole environment
//     that double arithmetic and glibc's pow touch, so it is read and written directly;
//   - x86-64 mingw-w64: its libm computes with the x87 unit too, so both units are saved,
//     set, read and restored, and a pow that returns NaN from non-NaN operands without
//     raising the invalid flag is made to raise it;
//   - anywhere else: <cfenv>, and wherever TARNOVEL_FPENV_PORTABLE is defined, so that the
//     tests run this path too on the machines that build the others.
// The caller's environment (rounding, flags, exception masks, denormal modes) comes back
// bit for bit.

#include <bit>
#include <cmath>
#include <cstdint>

#if !defined(TARNOVEL_FPENV_PORTABLE) && defined(__x86_64__) && defined(__GNUC__) &&               \
    (defined(__GLIBC__) || defined(__MINGW64__))
#define TARNOVEL_FPENV_SSE 1
#if defined(__MINGW64__)
#define TARNOVEL_FPENV_X87 1
#endif
#else
#include <cfenv>
#endif

namespace fpenv {

// The faults that stop a calculation; underflow and inexact are not among them.
enum Fault : unsigned {
    Invalid = 1,
    DivisionByZero = 2,
    Overflow = 4,
};

// An IEEE double's bits say whether it is finite, without a floating-point compare
// (which would raise the denormal flag for a subnormal value in the caller's environment).
inline bool isFinite(double v) {
    return (std::bit_cast<std::uint64_t>(v) & 0x7FF0000000000000u) != 0x7FF0000000000000u;
}
inline bool isNaN(double v) {
    return (std::bit_cast<std::uint64_t>(v) & 0x7FFFFFFFFFFFFFFFu) > 0x7FF0000000000000u;
}

#if TARNOVEL_FPENV_SSE

namespace detail {

// The status bits are the same in MXCSR and the x87 status word: IE 1, ZE 4, OE 8.
constexpr unsigned invalidBit = 0x01, divisionByZeroBit = 0x04, overflowBit = 0x08;
constexpr unsigned statusBits = 0x3F;
// Denormal, underflow and inexact flags: no fault, and raised by nearly every calculation.
constexpr unsigned harmlessFlags = 0x02 | 0x10 | 0x20;
constexpr unsigned defaultCsr = 0x1F80; // every exception masked, round to nearest, no FTZ/DAZ

// The "memory" clobbers keep the compiler from moving loads and stores across these.
inline unsigned readCsr() {
    unsigned csr;
    asm volatile("stmxcsr %0" : "=m"(csr)::"memory");
    return csr;
}
inline void writeCsr(unsigned csr) {
    asm volatile("ldmxcsr %0" ::"m"(csr) : "memory");
}

#if TARNOVEL_FPENV_X87
struct X87Environment { // as fnstenv stores it in 64-bit mode
    std::uint16_t control, unused0, status, unused1, tags, unused2;
    std::uint32_t instructionOffset;
    std::uint16_t instructionSelector, opcode;
    std::uint32_t dataOffset;
    std::uint16_t dataSelector, unused3;
};
inline unsigned x87Status() {
    std::uint16_t status;
    asm volatile("fnstsw %0" : "=m"(status)::"memory");
    return status;
}
#endif

inline unsigned faultsOf(unsigned status) {
    return ((status & invalidBit) ? Invalid : 0u) |
           ((status & divisionByZeroBit) ? DivisionByZero : 0u) |
           ((status & overflowBit) ? Overflow : 0u);
}

} // namespace detail

// Saves the caller's environment and sets the default one, fault flags clear; the
// destructor gives the caller's back.
class DefaultEnvironment {
public:
    DefaultEnvironment() {
#if TARNOVEL_FPENV_X87
        // fnstenv masks the x87 exceptions as it stores; fninit then sets the default.
        asm volatile("fnstenv %0\n\tfninit" : "=m"(x87_)::"memory");
#endif
        // Writing MXCSR costs more than all the reads: it is written only where the caller's
        // controls or fault flags differ from the default (inexact is nearly always up).
        csr_ = detail::readCsr();
        if ((csr_ & ~detail::harmlessFlags) != detail::defaultCsr)
            detail::writeCsr(detail::defaultCsr);
    }
    ~DefaultEnvironment() {
        if (detail::readCsr() != csr_)
            detail::writeCsr(csr_);
#if TARNOVEL_FPENV_X87
        asm volatile("fldenv %0" ::"m"(x87_) : "memory");
#endif
    }
    DefaultEnvironment(const DefaultEnvironment&) = delete;
    DefaultEnvironment& operator=(const DefaultEnvironment&) = delete;

private:
    unsigned csr_;
#if TARNOVEL_FPENV_X87
    detail::X87Environment x87_;
#endif
};

// The faults raised since the flags were last cleared.
inline unsigned faults() {
#if TARNOVEL_FPENV_X87
    return detail::faultsOf(detail::readCsr() | detail::x87Status());
#else
    return detail::faultsOf(detail::readCsr());
#endif
}

inline void clearFaults() {
#if TARNOVEL_FPENV_X87
    asm volatile("fnclex" ::: "memory");
#endif
    detail::writeCsr(detail::readCsr() & ~detail::statusBits);
}

// The general real power, raising the invalid flag wherever it gives NaN from non-NaN
// operands (mingw-w64's pow returns NaN for a negative base and raises nothing).
inline double power(double base, double exponent) {
    const double p = std::pow(base, exponent);
#if TARNOVEL_FPENV_X87
    if (isNaN(p) && !isNaN(base) && !isNaN(exponent))
        detail::writeCsr(detail::readCsr() | detail::invalidBit);
#endif
    return p;
}

#else // <cfenv>

class DefaultEnvironment {
public:
    DefaultEnvironment() {
        std::fegetenv(&caller_);
        std::fesetenv(FE_DFL_ENV);
    }
    ~DefaultEnvironment() { std::fesetenv(&caller_); }
    DefaultEnvironment(const DefaultEnvironment&) = delete;
    DefaultEnvironment& operator=(const DefaultEnvironment&) = delete;

private:
    std::fenv_t caller_;
};

inline unsigned faults() {
    const int raised = std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
    return ((raised & FE_INVALID) ? Invalid : 0u) |
           ((raised & FE_DIVBYZERO) ? DivisionByZero : 0u) |
           ((raised & FE_OVERFLOW) ? Overflow : 0u);
}

inline void clearFaults() {
    std::feclearexcept(FE_ALL_EXCEPT);
}

inline double power(double base, double exponent) {
    return std::pow(base, exponent);
}

#endif

} // namespace fpenv
