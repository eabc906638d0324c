// The bounds and defaults of a run as users give them, on vessa-run's
// command line and in Kestrel's machine settings alike.
#ifndef VESSA_RUNBOUNDS_H
#define VESSA_RUNBOUNDS_H

#include <cstdint>

struct RunBounds {
    static constexpr long long kLastAddress = 4095;
    // Any count a run could reach in years at full speed.
    static constexpr long long kMostCycles = 1ll << 62;
    static constexpr std::uint64_t kDefaultMaxCycles = 10'000'000;
    static constexpr unsigned kDefaultStackDepth = 5;
};

#endif
