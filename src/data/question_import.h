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
    bool notText = false;                    // refused: the file holds NUL bytes
    int backupError = 0;                     // refused: the bank's backup could not be made
    std::string backupName;                  // the bank's backup, when one was made
    platform::TextSurvey survey;             // how the file was read, and what it holds that was not
    std::int64_t unmappable = 0;             // characters of the file stored as "?"
    RepeatHandling repeatHandling = RepeatHandling::Store;
    std::int32_t repeats = 0;                // questions of the file the bank held already, stored or skipped
    std::int32_t firstRepeatStoredAs = 0;    // where the first of them was stored; 0 when skipped
    std::int32_t firstRepeatOf = 0;          // the question of the bank that it repeats
    int journalError = 0;                    // refused: the import's journal could not be made
    bool bankBusy = false;                   // refused: an export held the bank for too long
    bool stopped = false;                    // told to stop: the bank is put back as it was
                                             // (unless error says why not; the journal then stays)
    std::int32_t firstWithUnmappable = 0;    // the question number of the first holding one
    std::int32_t cutLines = 0;               // text lines longer than their field, cut to it
    std::int32_t firstWithCutLine = 0;       // the question number of the first holding one
};

// Why a file is not read as a question text file.
enum class FileRefusal {
    None,
    DataFile,  // one of the data files (or the bank's backup, or SPARKIT.CFG)
    Utf16,     // in UTF-16, which no line of could be read as text
    NotText,   // holds NUL bytes: an archive, a program, UTF-16 without its mark
};

struct QuestionFileOpening {
    int error = 0;  // the error number, 0 when the file may be read
    FileRefusal refusal = FileRefusal::None;
};

// Opens the question text file and looks through it in encoding; a file
// refused (see FileRefusal) is closed again with the bank untouched.
QuestionFileOpening OpenQuestionFile(platform::TextReader& file, const std::string& name,
                                     platform::TextEncoding encoding = platform::TextEncoding::Auto);
// The same look and refusals for a file opened otherwise (standard input);
// the caller closes it.
QuestionFileOpening CheckQuestionFile(platform::TextReader& file, platform::TextEncoding encoding);

// The name of an encoding as the user is told it ("UTF-8").
const char* EncodingName(platform::TextEncoding encoding);

// Where the first imported question goes: question 1 when overwriting,
// after the last question when appending.
std::int32_t FirstImportPosition(ImportMode mode);

// The text file read is one of the data files (open, or in the working
// directory), SPARKIT.CFG, or the bank's backup, by whatever name or link it
// was opened.
bool ReadsADataFile(const platform::TextReader& file);

// Reads every block of the open file into QuestionBank through
// QuestionBuffer, the first at record position (at least 1), and cuts the
// bank after the last block stored. A block of nothing but empty lines is no
// question and is passed over. Blocks beyond question MostQuestions are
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
// ReadQuestionsIntoBank. The file's text is first taken as encoding says;
// a file with NUL bytes is refused first (notText).
// All or nothing (data/import_journal.h): a journal notes the bank before
// the first question is stored, and an import that stop ends is undone.
ImportResult ImportQuestionFile(platform::TextReader& file, ImportMode mode,
                                platform::TextEncoding encoding = platform::TextEncoding::Auto,
                                const ProgressReport& progress = {},
                                RepeatHandling repeats = RepeatHandling::Store, const StopRequest& stop = {});

// What the user is told after an import that stored questions without a
// right answer, stored characters as "?", cut lines, stopped at a Ctrl-Z,
// read stray bytes of a UTF-8 file, met questions the bank held already,
// left questions out or failed after its backup: the lines of the report,
// empty when there is nothing to say. The first of them says how the file
// was read.
std::vector<std::string> ImportReport(const ImportResult& result);

// A count of questions in words: "1 question", "3 questions".
std::string Questions(std::int64_t count);

// "Read as UTF-8.": how the file's text was taken.
std::string ReadAs(platform::TextEncoding encoding);

// The import did not take the whole file: the bank was full, or a Ctrl-Z
// ended the file before its last lines. A caller that goes on after
// success (a script removing the file) would lose what is missing.
bool ImportLeftSomethingOut(const ImportResult& result);

}  // namespace data
