// The two data files the program keeps open from start-up to shutdown, with
// typed access through the records of each kind.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "data/player_record.h"
#include "data/question_record.h"
#include "data/record_file.h"

namespace data {

// The most questions and players the program puts into its files: the
// records carry their own position in 16 bits, and the game counts them in
// 16-bit signed numbers. Larger files made elsewhere still open.
constexpr std::int32_t MostQuestions = 32767;
constexpr std::int32_t MostPlayers = 32767;

// The bank's name in the program's directory.
constexpr std::string_view QuestionBankName = "QUESTION.DAT";
constexpr std::string_view PlayerFileName = "PLAYERS.DAT";
// The game's configuration, read and written by the configuration form; no
// export may replace it.
constexpr std::string_view GameConfigName = "SPARKIT.CFG";

// How long work on the bank waits for other work that holds it (see
// platform::DosFile::LockForWork): an export for an import under way, an
// import for an export, before it gives up.
constexpr int WaitForOtherWorkMilliseconds = 5000;

inline RecordFile QuestionBank{QuestionRecordSize};
inline RecordFile PlayerFile{PlayerRecordSize};

int ReadQuestion(std::int32_t position, QuestionRecord& record);
int WriteQuestion(std::int32_t position, const QuestionRecord& record);
int ReadPlayer(std::int32_t position, PlayerRecord& record);
int WritePlayer(std::int32_t position, const PlayerRecord& record);

// A form's save of the record at position, when the file may have changed
// while the form was open: the record is read again and edited becomes it,
// with the fields the form changed from opened taken from edited
// (data/record_merge.h). The read's error number, or 0; edited is left as it
// was when the read fails.
int MergeWithQuestionInFile(std::int32_t position, const QuestionRecord& opened, QuestionRecord& edited);
int MergeWithPlayerInFile(std::int32_t position, const PlayerRecord& opened, PlayerRecord& edited);

// The name is that of one of the two open data files, or of a file of the
// game in the working directory (the data files, SPARKIT.CFG, the bank's
// backup) that is not open now.
bool IsDataFile(const std::string& name);

// Where the bank's backup is kept (QUESTION.DAT~).
std::string QuestionBankBackupName();

// Opens an existing file unchanged, whatever its length, or (when it does
// not exist) creates it holding only blankRecord and opens that. The first
// error number, or 0.
int OpenOrCreate(RecordFile& file, const std::string& name, std::span<const std::uint8_t> blankRecord);

// Number of questions: records minus 1, never below 0.
std::int32_t QuestionCount();

}  // namespace data
