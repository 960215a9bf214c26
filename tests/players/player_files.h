// Player records and PLAYERS.DAT files for the tests of the player screens.
#pragma once

#include <string>
#include <vector>

#include "data/player_record.h"

namespace player_tests {

// Starts from BlankPlayer, so the fields without a parameter, such as LastQuestion, TurnOnFactor
// and both sexes, hold what a blank player holds.
inline data::PlayerRecord MakePlayer(std::uint16_t number, const std::string& name, const std::string& date,
                                     std::int32_t right, std::int32_t wrong, std::uint8_t recycled = 0) {
    data::PlayerRecord player;
    data::BlankPlayer(player);
    player.PlayerNumber = number;
    player.PlayerName.Set(name);
    player.LastPlayed.Set(date);
    player.TimesRight = right;
    player.TimesWrong = wrong;
    player.Recycled = recycled;
    return player;
}

// Encoding both sides of a comparison this way covers the whole record, not just the fields a test
// names.
inline std::string RecordBytes(const data::PlayerRecord& player) {
    const data::PlayerBytes bytes = data::EncodePlayer(player);
    return {bytes.begin(), bytes.end()};
}

inline std::string BlankRecordBytes(std::uint16_t number) {
    data::PlayerRecord player;
    data::BlankPlayer(player);
    player.PlayerNumber = number;
    return RecordBytes(player);
}

// The placeholder record 0 and then the players as given.
inline std::string PlayerFileBytes(const std::vector<data::PlayerRecord>& players) {
    // Record 0 comes first, so the first player given lands in record 1; the players' own numbers
    // are written as they are, not adjusted to their place.
    std::string bytes = BlankRecordBytes(0);
    for (const data::PlayerRecord& player : players) bytes += RecordBytes(player);
    return bytes;
}

}  // namespace player_tests
