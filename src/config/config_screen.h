// The configuration editor and the state it keeps for the run.
#pragma once

#include <cstdint>

namespace config {

inline std::uint8_t ConfigRow = 1;

void EditConfiguration();

}  // namespace config
