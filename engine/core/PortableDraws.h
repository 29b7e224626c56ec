#pragma once
// Draws from the engine's generator that come out the same on every standard library, so one seed
// gives one game on the desktop and in the browser (the bot's seeded runs, replays, the scripts).
// The standard distributions are each library's own: these are the algorithms the desktop's
// library uses for a 64-bit generator, written out.
#include <cmath>
#include <cstdint>
#include <random>

namespace nw {

// Uniform in [0, range), range > 0: Lemire's multiply-and-reject.
inline uint64_t DrawBelow(std::mt19937_64& g, uint64_t range) {
    unsigned __int128 product = static_cast<unsigned __int128>(g()) * range;
    uint64_t low = static_cast<uint64_t>(product);
    if (low < range) {
        const uint64_t threshold = (0 - range) % range;
        while (low < threshold) {
            product = static_cast<unsigned __int128>(g()) * range;
            low = static_cast<uint64_t>(product);
        }
    }
    return static_cast<uint64_t>(product >> 64);
}

// Uniform in [lo, hi], lo <= hi.
inline int64_t DrawBetween(std::mt19937_64& g, int64_t lo, int64_t hi) {
    const uint64_t span = static_cast<uint64_t>(hi) - static_cast<uint64_t>(lo);
    if (span == UINT64_MAX) return static_cast<int64_t>(g());
    return static_cast<int64_t>(static_cast<uint64_t>(lo) + DrawBelow(g, span + 1));
}

// Uniform in [0, 1): one draw over 2^64, kept below 1.
inline double DrawUnit(std::mt19937_64& g) {
    const double u = static_cast<double>(g()) / 18446744073709551616.0;
    return u >= 1.0 ? std::nextafter(1.0, 0.0) : u;
}

}  // namespace nw
