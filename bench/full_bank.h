// The largest files the editor serves: a bank of 32767 questions whose every
// line and answer fills its 75 characters, a player file of 32767 players,
// the question text file an export of that bank gives, and an oversized text
// file (lines far longer than a question takes) for the import's memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace bench {

constexpr std::int32_t FullCount = 32767;

// Writes QUESTION.DAT and PLAYERS.DAT (record 0 blank, then FullCount
// records, all sound as check sees them) and a SPARKIT.CFG.
void WriteFullDataFiles(const std::string& directory);

// The text of the full bank, ten CR LF lines per question, as the export writes it.
void WriteFullQuestionText(const std::string& path);

// FullCount blocks whose first line is long enough that the file holds at
// least minimumBytes.
void WriteOversizedQuestionText(const std::string& path, std::size_t minimumBytes);

// A text that occurs in no question of the full bank, in any case.
inline const std::string TextFoundNowhere = "Nowhere#";

}  // namespace bench
