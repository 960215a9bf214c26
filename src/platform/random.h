// The pseudo-random source: uniform whole numbers, seeded once.
#pragma once

#include <cstdint>

namespace platform {

void Randomize(std::uint32_t seed);
// Uniform in 0..n-1; 0 for n <= 0.
std::int32_t Random(std::int32_t n);

}  // namespace platform
