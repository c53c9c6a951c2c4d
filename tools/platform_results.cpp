// Prints the results of the same pseudo-random inputs, one line each, as the bits of the
// doubles: built for Linux and for Windows, the two outputs show where the platforms'
// pow differ. Usage: platform_results [COUNT]. The inputs come from integer arithmetic
// and exact scalings only, so both builds compute with the same numbers.

#include "calc/dewpoint.h"

#include <bit>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// splitmix64: the same sequence on every platform.
std::uint64_t next(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
}

// A value in [from, from + 2^k × span / 2^20): a 20-bit integer times an exact power of two.
double draw(std::uint64_t& state, double from, double span) {
    return from + static_cast<double>(next(state) >> 44) * (span / 1048576.0);
}

} // namespace

int main(int argc, char** argv) {
    const long count = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 200000;
    std::uint64_t state = 20261212;
    for (long n = 0; n < count; ++n) {
        DewPointInputs in;
        in.alpha = draw(state, 1, 1);
        in.Ks = draw(state, 0, 1);
        in.Ka = draw(state, 0, 1);
        in.Mt = draw(state, 2, 64);
        in.Aar = draw(state, 2, 64);
        in.Car = draw(state, 16, 64);
        in.Har = draw(state, 0.5, 4);
        in.Oar = draw(state, 0.5, 16);
        in.Nar = draw(state, 0.25, 2);
        in.Sar = draw(state, 0.125, 4);
        in.Qnet = draw(state, 8192, 32768);
        const DewPointResults r = computeDewPoints(in);
        std::printf("%ld %d %016" PRIx64 " %016" PRIx64 " %016" PRIx64 "\n", n, r.formed,
                    std::bit_cast<std::uint64_t>(r.t1), std::bit_cast<std::uint64_t>(r.t2),
                    std::bit_cast<std::uint64_t>(r.t3));
    }
    return 0;
}
