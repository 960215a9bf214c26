// Reading a question text file into the open question bank, over its
// questions or after them. No screen here: the import screen, the command
// line and the demo-data tool share it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/question_text.h"
#include "platform/text_file.h"

namespace data {

enum class ImportMode { Overwrite, Append };

// What becomes of a question of the file that the bank already holds (the
// same text as one of its questions, or as one stored before it).
enum class RepeatHandling { Store, Skip };

// Asked before each question is stored: true when the import is to stop
// (a signal came) and the bank to be put back as it was.
using StopRequest = std::function<bool()>;

struct ImportResult {
    int error = 0;                           // the first failure's error number, 0 when all went well
    bool textFileFailed = false;             // that failure was the text file's, not the bank's
    std::int32_t stored = 0;                 // questions written to the bank
    std::int32_t withoutRightAnswer = 0;     // of them, those whose right answer is not 1 to 4
    std::int32_t firstWithoutRightAnswer = 0;  // the question number of the first of those
    std::int32_t leftOut = 0;                // questions of the file beyond the bank's limit
    bool noQuestion = false;                 // refused: the file holds no complete question
    int backupError = 0;                     // refused: the bank's backup could not be made
    std::string backupName;                  // the bank's backup, when one was made
    std::int64_t unmappable = 0;             // characters of the file stored as "?"
    RepeatHandling repeatHandling = RepeatHandling::Store;
    std::int32_t repeats = 0;                // questions of the file the bank held already, stored or skipped
    std::int32_t firstRepeatStoredAs = 0;    // where the first of them was stored; 0 when skipped
    std::int32_t firstRepeatOf = 0;          // the question of the bank that it repeats
    int journalError = 0;                    // refused: the import's journal could not be made
    bool bankBusy = false;                   // refused: an export held the bank for too long
    bool stopped = false;                    // told to stop: the bank is put back as it was
                                             // (unless error says why not; the journal then stays)
};

// Opens the question text file; one in UTF-16, which no line of could be
// read as text, is refused (13) with the bank untouched.
int OpenQuestionFile(platform::TextReader& file, const std::string& name);
// The same refusal for a file opened otherwise (standard input).
int RefuseUtf16(const platform::TextReader& file);

// Where the first imported question goes: question 1 when overwriting,
// after the last question when appending.
std::int32_t FirstImportPosition(ImportMode mode);

// The text file read is one of the data files (open, or in the working
// directory), or the bank's backup, by whatever name or link it was opened.
bool ReadsADataFile(const platform::TextReader& file);

// Reads every block of the open file into QuestionBank through
// QuestionBuffer, the first at record position (at least 1), and cuts the
// bank after the last block stored. Blocks beyond question MostQuestions are
// counted, not stored. A block whose question the bank holds already (among
// the questions before position, or stored before it) is counted, and
// stored or skipped as repeats says. Stops at the first read or write
// failure; the block being handled then is not kept. Progress is reported in
// bytes of the file after each block. Stops, leaving the bank as it stands
// then, when stop says so (stopped).
ImportResult ReadQuestionsIntoBank(platform::TextReader& file, std::int32_t position,
                                   const ProgressReport& progress = {},
                                   RepeatHandling repeats = RepeatHandling::Store, const StopRequest& stop = {});

// The import as the user asks for it. Overwrite first makes sure that the
// file holds at least one complete question (all nine lines of its first
// block) and keeps the bank in its backup (QUESTION.DAT~); when either
// fails, the bank is not touched (noQuestion or backupError). Then as
// ReadQuestionsIntoBank. The file's text is first taken as encoding says.
// All or nothing (data/import_journal.h): a journal notes the bank before
// the first question is stored, and an import that stop ends is undone.
ImportResult ImportQuestionFile(platform::TextReader& file, ImportMode mode,
                                platform::TextEncoding encoding = platform::TextEncoding::Auto,
                                const ProgressReport& progress = {},
                                RepeatHandling repeats = RepeatHandling::Store, const StopRequest& stop = {});

// What the user is told after an import that stored questions without a
// right answer, stored characters as "?", met questions the bank held
// already, left questions out or failed after its backup: the lines of the
// report, empty when there is nothing to say.
std::vector<std::string> ImportReport(const ImportResult& result);

}  // namespace data
