// Looking over QUESTION.DAT and PLAYERS.DAT for what the game or the editor
// may trip on. Only reads: the files are opened read-only and nothing is
// written. Each finding is one line that names the file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace data {

// An import, a shuffle or a delete of the bank that was cut short, or is
// under way: its journal is beside the bank, which may be half imported or
// hold a question twice until the editor finishes or undoes it.
std::vector<std::string> CheckQuestionJournals(const std::string& name);

// A shuffle or delete cut short (its journal beside the bank), a partial
// last record, a missing or non-blank placeholder record 0, a length byte
// past its field's room, a right answer outside 1..4, a question number
// that differs from its position, a text holding a code below 32 other
// than a tab, more questions than the game can count; and what spoils a
// question for callers (see question_doctor.h), a question repeating an
// earlier one among them. In the order of the questions.
std::vector<std::string> CheckQuestionBank(const std::string& name);

// A delete cut short (its journal beside the file), a partial last record,
// a missing or non-blank placeholder record 0, more players than the game
// can count, a length byte past its field's room, a player number that
// differs from its position, a last question past the bank's questionCount
// questions, a name holding control codes (shown as escapes), a turn-on
// factor or a sex byte the game does not know. In the order of the players.
std::vector<std::string> CheckPlayerFile(const std::string& name, std::int32_t questionCount);

// The number of whole question records after record 0 of the named file,
// 0 when it cannot be read.
std::int32_t QuestionsInFile(const std::string& name);

}  // namespace data
