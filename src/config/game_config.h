// The game's configuration file SPARKIT.CFG: seven values, one per line,
// followed by lines that explain them to a SYSOP reading the file.
#pragma once

#include <cstdint>
#include <string>

namespace config {

constexpr const char* ConfigFileName = "SPARKIT.CFG";

struct GameConfig {
    std::string BbsName;
    std::string SysopName;
    std::string AsciiBulletinPath;
    std::string AnsiBulletinPath;
    bool InitFossil = true;
    std::int16_t MinutesAllowed = 0;
    bool MonthlyReset = true;
};

// The values a new installation starts from when there is no file yet.
GameConfig DefaultGameConfig();

// Reads the seven values; returns the DOS error number of the open (2 when
// there is no file, 13 for a file in UTF-16), and leaves the values
// untouched unless it is 0.
int ReadGameConfig(GameConfig& values, const std::string& fileName = ConfigFileName);

// Writes the whole file through a temporary one, so that the old file stays
// as it was unless every line reached the disk; returns the first error.
// leftDamaged, when given, tells after a failure whether the file may be
// damaged: rewritten in place (its directory takes no new files), it could
// not be given its old bytes back.
int WriteGameConfig(const GameConfig& values, const std::string& fileName = ConfigFileName,
                    bool* leftDamaged = nullptr);

}  // namespace config
