// Looking over SPARKIT.CFG for what the game or the configuration screen
// would trip on; only reads. Each finding is one line that names the file.
#pragma once

#include <string>
#include <vector>

#include "config/game_config.h"

namespace config {

// A file that cannot be read, one in UTF-16, fewer than the seven value
// lines, a flag line that is neither Y nor N, minutes that are no whole
// number or do not fit the game's 16 bits.
std::vector<std::string> CheckGameConfig(const std::string& fileName = ConfigFileName);

}  // namespace config
