// The configuration form over SPARKIT.CFG, and the row it keeps highlighted
// for the run.
#pragma once

#include <cstdint>

namespace config {

inline std::uint8_t ConfigRow = 1;

void EditConfiguration();

}  // namespace config
