/*
 * Translates a player between its fixed 65-byte stored form and the struct the program works on.
 * Decoding and encoding go through the same offset table, so a field moved there moves for both
 * directions at once. The blanking routine works on the struct alone and writes no bytes itself.
 */
#include "data/player_record.h"

#include "data/little_endian.h"

namespace data {

namespace {

constexpr std::size_t NumberOffset = 0;
constexpr std::size_t NameOffset = 2;
// The fields are packed without padding: the name's 36 bytes from 2 end at 38, and this single
// byte puts the next 32-bit value at odd offset 39. The struct in memory is laid out differently,
// so fields are moved one by one instead of copying it whole.
constexpr std::size_t TurnOnFactorOffset = 38;
constexpr std::size_t LastQuestionOffset = 39;
constexpr std::size_t TimesRightOffset = 43;
constexpr std::size_t TimesWrongOffset = 47;
constexpr std::size_t PlayerSexOffset = 51;
constexpr std::size_t LastPlayedOffset = 52;
constexpr std::size_t RecycledOffset = 63;
constexpr std::size_t PartnerSexOffset = 64;

constexpr std::size_t NameSize = PascalString<PlayerNameRoom>::Size;
constexpr std::size_t DateSize = PascalString<DateRoom>::Size;

}  // namespace

PlayerRecord DecodePlayer(std::span<const std::uint8_t, PlayerRecordSize> bytes) {
    PlayerRecord record;
    record.PlayerNumber = LoadUint16(bytes, NumberOffset);
    record.PlayerName.Load(bytes.subspan(NameOffset, NameSize));
    record.TurnOnFactor = bytes[TurnOnFactorOffset];
    // The cast keeps the bit pattern, so four bytes of FF become -1 and are encoded back
    // unchanged.
    record.LastQuestion = static_cast<std::int32_t>(LoadUint32(bytes, LastQuestionOffset));
    record.TimesRight = static_cast<std::int32_t>(LoadUint32(bytes, TimesRightOffset));
    record.TimesWrong = static_cast<std::int32_t>(LoadUint32(bytes, TimesWrongOffset));
    record.PlayerSex = bytes[PlayerSexOffset];
    record.LastPlayed.Load(bytes.subspan(LastPlayedOffset, DateSize));
    record.Recycled = bytes[RecycledOffset];
    record.PartnerSex = bytes[PartnerSexOffset];
    return record;
}

PlayerBytes EncodePlayer(const PlayerRecord& record) {
    PlayerBytes bytes{};
    const std::span<std::uint8_t> out(bytes);
    StoreUint16(out, NumberOffset, record.PlayerNumber);
    record.PlayerName.Store(out.subspan(NameOffset, NameSize));
    out[TurnOnFactorOffset] = record.TurnOnFactor;
    StoreUint32(out, LastQuestionOffset, static_cast<std::uint32_t>(record.LastQuestion));
    StoreUint32(out, TimesRightOffset, static_cast<std::uint32_t>(record.TimesRight));
    StoreUint32(out, TimesWrongOffset, static_cast<std::uint32_t>(record.TimesWrong));
    out[PlayerSexOffset] = record.PlayerSex;
    record.LastPlayed.Store(out.subspan(LastPlayedOffset, DateSize));
    out[RecycledOffset] = record.Recycled;
    out[PartnerSexOffset] = record.PartnerSex;
    return bytes;
}

void BlankPlayer(PlayerRecord& record) {
    record.PlayerNumber = 0;
    record.PlayerName.Set("");
    record.TurnOnFactor = 0;
    record.LastQuestion = 0;
    record.TimesRight = 0;
    record.TimesWrong = 0;
    record.PlayerSex = 0;
    // Ten characters, exactly DateRoom: the separators stand in place and the digits are spaces.
    record.LastPlayed.Set("  /  /    ");
    record.Recycled = 0;
    record.PartnerSex = 0;
}

}  // namespace data
