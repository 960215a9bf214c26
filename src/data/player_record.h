// One player as the game stores it: 65 bytes, little-endian.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "data/pascal_string.h"

namespace data {

constexpr std::size_t PlayerRecordSize = 65;
constexpr std::size_t PlayerNameRoom = 35;
constexpr std::size_t DateRoom = 10;
// The game's turn-on factors run from 0 to this.
constexpr std::int32_t HighestTurnOnFactor = 25;

struct PlayerRecord {
    std::uint16_t PlayerNumber = 0;
    PascalString<PlayerNameRoom> PlayerName;
    std::uint8_t TurnOnFactor = 0;
    std::int32_t LastQuestion = 0;
    std::int32_t TimesRight = 0;
    std::int32_t TimesWrong = 0;
    std::uint8_t PlayerSex = 0;
    PascalString<DateRoom> LastPlayed;
    std::uint8_t Recycled = 0;
    std::uint8_t PartnerSex = 0;

    bool operator==(const PlayerRecord&) const = default;
};

using PlayerBytes = std::array<std::uint8_t, PlayerRecordSize>;

PlayerRecord DecodePlayer(std::span<const std::uint8_t, PlayerRecordSize> bytes);
PlayerBytes EncodePlayer(const PlayerRecord& record);

// The blank player: number 0, empty name, zero counts and flags, date "  /  /    ".
void BlankPlayer(PlayerRecord& record);

inline PlayerRecord PlayerBuffer;

}  // namespace data
