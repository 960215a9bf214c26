/*
 * Draws share one generator, which Randomize restarts for all callers.
 */
#include "platform/random.h"

#include <random>

namespace platform {

namespace {
std::mt19937 generator;
}

void Randomize(std::uint32_t seed) { generator.seed(seed); }

std::int32_t Random(std::int32_t n) {
    if (n <= 0) {
        return 0;
    }
    // Both bounds are inclusive: n = 6 gives 0..5.
    return std::uniform_int_distribution<std::int32_t>(0, n - 1)(generator);
}

}  // namespace platform
