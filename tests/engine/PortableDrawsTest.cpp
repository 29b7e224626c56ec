// The engine's draws are written out so the browser's standard library gives the same game as the
// desktop's: here they must match the desktop library's own distributions, draw for draw.
#include "engine/core/PortableDraws.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <utility>
#include <vector>

namespace {

TEST(PortableDraws, MatchTheDesktopLibrarysDistributions) {
    const std::vector<std::pair<int64_t, int64_t>> ranges{
        {0, 0}, {0, 1}, {0, 2}, {-3, 3}, {5, 9}, {0, 1 << 24}, {std::numeric_limits<int>::min(), std::numeric_limits<int>::max()},
        {0, (int64_t{1} << 62) + 12345}};
    for (uint64_t seed : {0ull, 7ull, 123456789ull}) {
        std::mt19937_64 ours(seed), theirs(seed);
        for (auto [lo, hi] : ranges)
            for (int i = 0; i < 200; ++i) {
                std::uniform_int_distribution<int64_t> d(lo, hi);
                ASSERT_EQ(nw::DrawBetween(ours, lo, hi), d(theirs)) << "seed " << seed << " [" << lo << ", " << hi << "]";
            }
        for (int i = 0; i < 200; ++i) {
            std::uniform_real_distribution<double> d(0.0, 1.0);
            ASSERT_EQ(nw::DrawUnit(ours), d(theirs)) << "seed " << seed;
        }
    }
}

}  // namespace
