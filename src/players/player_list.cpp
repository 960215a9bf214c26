#include "players/player_list.h"

#include <cstdint>
#include <string>

#include "console/record_list.h"
#include "console/text.h"
#include "data/data_files.h"
#include "data/record_removal.h"
#include "players/player_form.h"

namespace players {

namespace {

std::int32_t PlayerRecords() { return data::PlayerFile.RecordCount(); }

console::RecordRemoval RemovePlayers(std::int32_t position, std::int32_t count) {
    const data::RemovalOutcome outcome = data::RemoveRecord(data::PlayerFile, position, count);
    return {outcome.error, outcome.failedReading, outcome.fileAsBefore, outcome.mayBeDamaged};
}

bool WriteDamaged() { return data::PlayerFile.LastWriteDamaged(); }

bool PlayerFileReplaced() { return data::PlayerFile.IsReplaced(); }

// The game appends callers and counts their answers while the list is open.
platform::FileStamp PlayerFileStamp() { return data::PlayerFile.Stamp(); }

int ReadIntoBuffer(std::int32_t position) { return data::ReadPlayer(position, data::PlayerBuffer); }

int WriteFromBuffer(std::int32_t position) { return data::WritePlayer(position, data::PlayerBuffer); }

void RenumberBuffer(std::int32_t number) { data::PlayerBuffer.PlayerNumber = static_cast<std::uint16_t>(number); }

// Starts from a cleared record, so that no byte of the player last read
// (the unused room of the name) is carried into the new one.
void BlankBuffer(std::int32_t number) {
    data::PlayerBuffer = data::PlayerRecord{};
    data::BlankPlayer(data::PlayerBuffer);
    RenumberBuffer(number);
}

// The player as the form got it, for the merge of its save.
data::PlayerRecord OpenedPlayer;

bool EditBuffer() {
    OpenedPlayer = data::PlayerBuffer;
    return EditPlayer(data::PlayerBuffer);
}

int MergeBufferWithFile(std::int32_t position) {
    return data::MergeWithPlayerInFile(position, OpenedPlayer, data::PlayerBuffer);
}

// A row past the last player still shows its position, so the SYSOP sees
// where Enter would put a new one. The date is written as stored: a short
// one moves the rest of the row left.
std::string PlayerRow(std::int32_t position, std::int32_t count) {
    if (position > count) return console::RightAligned(position, 5) + std::string(68, ' ');
    data::ReadPlayer(position, data::PlayerBuffer);
    const data::PlayerRecord& player = data::PlayerBuffer;
    return console::RightAligned(position, 5) + "  " + console::PadRight(player.PlayerName.Value().substr(0, 30), 32) +
           player.LastPlayed.Value() + std::string(8, ' ') + (player.Recycled != 0 ? "Y" : "N") + "  " +
           console::RightAligned(player.TimesRight, 5) + "  " + console::RightAligned(player.TimesWrong, 5);
}

const console::RecordList PlayerListing{
    .Title = " Select Player ",
    .LegendLine1 = " PgDn PgUp to Move     ENTER to Edit     INS to Insert New Player      ",
    .LegendLine2 = "                          G to Goto #       DEL to Delete Player          ",
    .Header = " ##### Player Name                         Last On     Rec?  Right  Wrong ",
    .DeleteQuestion = " You are about to PERMENANTLY erase this player.  Are you sure? ",
    .GotoLabel = " Goto player #     ",
    .GotoHint = " Move directly to a specific player #",
    .FileName = "PLAYERS.DAT",
    .MostRecords = data::MostPlayers,
    .FullLine1 = "The player file is full (32767 players).",
    .FullLine2 = "Player NOT added.",
    .RecordCount = PlayerRecords,
    .Remove = RemovePlayers,
    .FileReplaced = PlayerFileReplaced,
    .Read = ReadIntoBuffer,
    .Write = WriteFromBuffer,
    .WriteDamaged = WriteDamaged,
    .Blank = BlankBuffer,
    .Renumber = RenumberBuffer,
    .Edit = EditBuffer,
    .MergeWithFile = MergeBufferWithFile,
    .RowText = PlayerRow,
    .Stamp = PlayerFileStamp,
};

}  // namespace

void PlayerList() { console::RunRecordList(PlayerListing); }

}  // namespace players
