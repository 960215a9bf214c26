#include "data/question_import.h"

#include <algorithm>
#include <string>
#include <vector>

#include "data/data_files.h"
#include "data/question_doctor.h"
#include "data/import_journal.h"
#include "data/record_runs.h"
#include "platform/backup_file.h"
#include "platform/dos_error.h"
#include "platform/dos_file.h"

namespace data {

namespace {

// Lines of a question before its separator.
constexpr int QuestionLines = 9;

bool HasRightAnswer(const QuestionRecord& question) {
    return question.CorrectAnswer >= 1 && question.CorrectAnswer <= 4;
}

// Reads the next block into record, all but its separator. False at the
// end of the file, where no block begins, and on a failure, whose error
// number is left in block.error.
bool ReadNextBlock(platform::TextReader& file, QuestionRecord& record, BlockReading& block) {
    // Whole, so that no byte of an earlier question stays behind its texts.
    record = QuestionRecord{};
    BlankQuestion(record);
    std::string firstLine;
    block = {};
    block.error = file.ReadLine(firstLine);
    if (block.error != platform::DosOk || file.AtEnd()) return false;
    block = ReadRestOfBlock(file, firstLine, record);
    return block.error == platform::DosOk;
}

int SkipSeparator(platform::TextReader& file) {
    std::string separator;
    return file.ReadLine(separator);
}

void NoteStored(ImportResult& result, std::int32_t position) {
    ++result.stored;
    if (HasRightAnswer(QuestionBuffer)) return;
    if (result.withoutRightAnswer == 0) result.firstWithoutRightAnswer = position;
    ++result.withoutRightAnswer;
}

// The file holds a question: a block whose nine lines are all in the file
// (the separator after it may be missing) and not all empty. Reads that
// far and goes back to the start.
bool HoldsACompleteQuestion(platform::TextReader& file, int& error) {
    QuestionRecord scratch;
    BlockReading block;
    bool found = false;
    while (!found && ReadNextBlock(file, scratch, block) && block.whole) {
        found = !block.blank;
        block.error = SkipSeparator(file);
        if (block.error != platform::DosOk) break;
    }
    error = block.error;
    file.Rewind();
    return found && error == platform::DosOk;
}

// The questions the bank holds before position end, by their text.
int IndexBank(std::int32_t end, RepeatIndex& index) {
    RecordReader bank(QuestionBank, 1);
    QuestionBytes bytes{};
    for (std::int32_t n = 1; n < end; ++n) {
        if (const int error = bank.Next(bytes)) return error;
        index.Note(n, DecodeQuestion(bytes));
    }
    return platform::DosOk;
}

// A question of the file that the bank held already.
struct Repeat {
    std::int32_t storedAs;  // 0 when skipped
    std::int32_t of;
};

void NoteRepeats(ImportResult& result, const std::vector<Repeat>& repeats) {
    result.repeats = static_cast<std::int32_t>(repeats.size());
    if (repeats.empty()) return;
    result.firstRepeatStoredAs = repeats.front().storedAs;
    result.firstRepeatOf = repeats.front().of;
}

}  // namespace

QuestionFileOpening CheckQuestionFile(platform::TextReader& file, platform::TextEncoding encoding) {
    // Read as text, the bank would be cut (Overwrite) before it is read, or
    // garbage appended from it; decided on the file that was opened.
    if (ReadsADataFile(file)) return {platform::DosAccessDenied, FileRefusal::DataFile};
    if (file.IsUtf16()) return {platform::DosInvalidData, FileRefusal::Utf16};
    if (file.Decode(encoding).holdsNul) return {platform::DosInvalidData, FileRefusal::NotText};
    return {};
}

QuestionFileOpening OpenQuestionFile(platform::TextReader& file, const std::string& name,
                                     platform::TextEncoding encoding) {
    if (const int error = file.Open(name)) return {error, FileRefusal::None};
    const QuestionFileOpening opening = CheckQuestionFile(file, encoding);
    if (opening.error != platform::DosOk) file.Close();
    return opening;
}

const char* EncodingName(platform::TextEncoding encoding) {
    switch (encoding) {
        case platform::TextEncoding::Utf8: return "UTF-8";
        case platform::TextEncoding::Latin1: return "Latin-1";
        case platform::TextEncoding::Windows1252: return "Windows-1252";
        case platform::TextEncoding::Auto: return "auto";
        case platform::TextEncoding::Cp437: break;
    }
    return "code page 437";
}

bool ReadsADataFile(const platform::TextReader& file) {
    const platform::FileIdentity& read = file.Identity();
    // The backup is records too, and Overwrite would replace it with the
    // bank before reading it: the older bank it holds would be gone.
    return read == QuestionBank.Identity() || read == PlayerFile.Identity() ||
           read == platform::IdentityOf(std::string(QuestionBankName)) ||
           read == platform::IdentityOf(std::string(PlayerFileName)) ||
           read == platform::IdentityOf(std::string(GameConfigName)) ||
           read == platform::IdentityOf(QuestionBankBackupName());
}

std::int32_t FirstImportPosition(ImportMode mode) {
    return mode == ImportMode::Overwrite ? 1 : QuestionBank.RecordCount();
}

ImportResult ReadQuestionsIntoBank(platform::TextReader& file, std::int32_t position,
                                   const ProgressReport& progress, RepeatHandling repeatHandling,
                                   const StopRequest& stop) {
    ImportResult result;
    result.repeatHandling = repeatHandling;
    // Without its placeholder nothing is written and the bank keeps what it held.
    QuestionRecord placeholder;
    BlankQuestion(placeholder);
    result.error = EnsurePlaceholder(QuestionBank, EncodeQuestion(placeholder));
    if (result.error != platform::DosOk) return result;
    position = std::max(position, 1);
    // Nothing is written before the bank's questions are known: a repeat
    // that is to be skipped must not be stored unseen.
    RepeatIndex index;
    result.error = IndexBank(position, index);
    if (result.error != platform::DosOk) return result;
    std::vector<Repeat> repeats;

    int error = platform::DosOk;
    bool bankFailed = false;
    // The questions go to the bank a run at a time; a failure is still the
    // failing question's own, and the cut below starts at it.
    RecordWriter bank(QuestionBank, position);
    const std::int32_t firstPosition = position;
    // The questions without a right answer, for the count of those stored
    // should a run fail after they were read.
    std::vector<std::int32_t> withoutRightAnswer;
    const auto bankFailedAt = [&](int writeError) {
        error = writeError;
        bankFailed = true;
        position = bank.FailedPosition();
        result.stored = position - firstPosition;
        while (!withoutRightAnswer.empty() && withoutRightAnswer.back() >= position) withoutRightAnswer.pop_back();
        result.withoutRightAnswer = static_cast<std::int32_t>(withoutRightAnswer.size());
        result.firstWithoutRightAnswer = withoutRightAnswer.empty() ? 0 : withoutRightAnswer.front();
        // Neither a repeat cut off nor one of a question cut off is in the bank.
        std::erase_if(repeats, [&](const Repeat& repeat) { return repeat.storedAs >= position || repeat.of >= position; });
    };
    BlockReading block;
    std::int64_t unmappable = file.Unmappable();
    while (ReadNextBlock(file, QuestionBuffer, block)) {
        if (stop && stop()) {
            result.stopped = true;
            return result;
        }
        const bool newUnmappable = file.Unmappable() > unmappable;
        unmappable = file.Unmappable();
        const RepeatIndex::Key key = block.blank ? std::nullopt : RepeatIndex::KeyOf(QuestionBuffer);
        const std::int32_t repeatOf = index.Repeated(key);
        if (block.blank) {
            // Empty lines between questions, or after the last, are none.
        } else if (repeatOf != 0 && repeatHandling == RepeatHandling::Skip) {
            repeats.push_back({0, repeatOf});
        } else if (position > MostQuestions) {
            // Past the limit the rest of the file is only counted, so the
            // user learns how much of it is missing.
            ++result.leftOut;
        } else {
            QuestionBuffer.QuestionNumber = static_cast<std::uint16_t>(position);
            if (const int writeError = bank.Put(EncodeQuestion(QuestionBuffer))) {
                bankFailedAt(writeError);
                break;
            }
            NoteStored(result, position);
            if (!HasRightAnswer(QuestionBuffer)) withoutRightAnswer.push_back(position);
            if (repeatOf != 0) repeats.push_back({position, repeatOf});
            index.Note(position, key);
            if (newUnmappable && result.firstWithUnmappable == 0) result.firstWithUnmappable = position;
            if (block.cutLines > 0 && result.firstWithCutLine == 0) result.firstWithCutLine = position;
            result.cutLines += block.cutLines;
            ++position;
        }
        if (progress) progress(file.BytesRead(), file.Size());

        block.error = SkipSeparator(file);
        if (block.error != platform::DosOk) break;
    }
    if (!bankFailed) error = block.error;
    result.unmappable = file.Unmappable();
    // The questions read before a failure of the text file are kept.
    if (!bankFailed) {
        if (const int writeError = bank.Flush()) bankFailedAt(writeError);
    }
    NoteRepeats(result, repeats);
    BlankQuestion(QuestionBuffer);

    const int cut = QuestionBank.Truncate(position);
    if (error != platform::DosOk) {
        result.error = error;
        result.textFileFailed = !bankFailed;
    } else {
        result.error = cut;
    }
    return result;
}

namespace {

// The questions go in under the journal, which is removed when they are
// in whole, or puts the bank back when the import is stopped.
ImportResult ReadUnderJournal(ImportJournal& journal, platform::TextReader& file, std::int32_t position,
                              const ProgressReport& progress, RepeatHandling repeats, const StopRequest& stop) {
    ImportResult result = ReadQuestionsIntoBank(file, position, progress, repeats, stop);
    if (result.stopped) {
        if (const int error = journal.Undo()) result.error = error;
        return result;
    }
    // Questions that may not be on the disk are not left in as if they were.
    if (const int error = journal.Finish()) {
        if (journal.Undo() == platform::DosOk) result.stored = 0;
        result.error = error;
    }
    return result;
}

ImportResult ImportDecodedFile(platform::TextReader& file, ImportMode mode, const ProgressReport& progress,
                               RepeatHandling repeats, const StopRequest& stop) {
    ImportJournal journal;
    if (mode == ImportMode::Append) {
        // A size that cannot be had must not turn the append into a
        // rewrite of the first questions.
        std::int32_t records = 0;
        if (const int error = QuestionBank.CountRecords(records)) {
            ImportResult failed;
            failed.error = error;
            return failed;
        }
        ImportResult refused;
        refused.bankBusy = !journal.Hold();
        if (refused.bankBusy) return refused;
        refused.journalError = journal.Begin(ImportMode::Append);
        if (refused.journalError != platform::DosOk) return refused;
        return ReadUnderJournal(journal, file, records, progress, repeats, stop);
    }

    ImportResult refused;
    if (!HoldsACompleteQuestion(file, refused.error)) {
        refused.noQuestion = refused.error == platform::DosOk;
        refused.textFileFailed = refused.error != platform::DosOk;
        return refused;
    }
    // Held first, so that the backup is not made of a bank that is busy.
    refused.bankBusy = !journal.Hold();
    if (refused.bankBusy) return refused;
    // The game keeps QUESTION.DAT open, so the bank itself stays where it is
    // and the backup is a copy, on disk before the first question is replaced.
    const std::string bank = platform::ResolveDosName(std::string(QuestionBankName));
    refused.backupError = platform::MakeBackup(bank);
    if (refused.backupError != platform::DosOk) return refused;
    refused.journalError = journal.Begin(ImportMode::Overwrite, platform::BackupName(bank));
    if (refused.journalError != platform::DosOk) return refused;

    ImportResult result = ReadUnderJournal(journal, file, FirstImportPosition(mode), progress, repeats, stop);
    result.backupName = platform::BackupName(bank);
    return result;
}

// The report's words agree with its counts: "1 question", "3 questions".
const char* ForCount(std::int64_t count, const char* one, const char* more) { return count == 1 ? one : more; }


void RepeatReport(const ImportResult& result, std::vector<std::string>& lines) {
    const std::int32_t count = result.repeats;
    if (result.repeatHandling == RepeatHandling::Skip) {
        lines.push_back(Questions(count) + " of the file " + ForCount(count, "was", "were") +
                        " in the bank already and " + ForCount(count, "was", "were") + " not stored.");
        lines.push_back(ForCount(count, "It is question ", "The first of them is question ") +
                        std::to_string(result.firstRepeatOf) + " of the bank.");
        return;
    }
    lines.push_back("Stored " + Questions(result.stored) + "; " + std::to_string(count) + " of them " +
                    ForCount(count, "was", "were") + " in the bank already.");
    lines.push_back(ForCount(count, "It is question ", "The first of them is question ") +
                    std::to_string(result.firstRepeatStoredAs) + ", the same as question " +
                    std::to_string(result.firstRepeatOf) + ".");
}

std::string FirstQuestion(std::int32_t position) {
    return position > 0 ? "; the first is in question " + std::to_string(position) + "." : ".";
}

}  // namespace

std::string Questions(std::int64_t count) { return std::to_string(count) + ForCount(count, " question", " questions"); }

ImportResult ImportQuestionFile(platform::TextReader& file, ImportMode mode, platform::TextEncoding encoding,
                                const ProgressReport& progress, RepeatHandling repeats, const StopRequest& stop) {
    const platform::TextSurvey survey = file.Decode(encoding);
    ImportResult result;
    if (survey.holdsNul) {
        result.notText = true;
    } else {
        result = ImportDecodedFile(file, mode, progress, repeats, stop);
    }
    result.survey = survey;
    return result;
}

std::vector<std::string> ImportReport(const ImportResult& result) {
    std::vector<std::string> lines;
    const platform::TextSurvey& survey = result.survey;
    if (survey.ctrlZLine > 0) {
        lines.push_back("The file ends at a Ctrl-Z on line " + std::to_string(survey.ctrlZLine) + ";");
        lines.push_back(std::to_string(survey.linesAfterCtrlZ) +
                        ForCount(survey.linesAfterCtrlZ, " line after it was not read.", " lines after it were not read."));
    }
    if (survey.strayBytes > 0) {
        lines.push_back(std::to_string(survey.strayBytes) + ForCount(survey.strayBytes, " byte", " bytes") + " on " +
                        std::to_string(survey.strayLines) + ForCount(survey.strayLines, " line", " lines") +
                        ForCount(survey.strayBytes, " is not UTF-8 and was", " are not UTF-8 and were") +
                        " read as Windows-1252:");
        std::string numbers;
        for (const std::int64_t line : survey.firstStrayLines) {
            numbers += (numbers.empty() ? "" : ", ") + std::to_string(line);
        }
        const bool more = survey.strayLines > static_cast<std::int64_t>(survey.firstStrayLines.size());
        lines.push_back(ForCount(survey.strayLines, "line ", "lines ") + numbers + (more ? ", ..." : "."));
    }
    if (result.unmappable > 0) {
        lines.push_back(std::to_string(result.unmappable) +
                        ForCount(result.unmappable, " character of the file is not in code page 437",
                                 " characters of the file are not in code page 437"));
        lines.push_back(ForCount(result.unmappable, "and was stored as \"?\"", "and were stored as \"?\"") +
                        FirstQuestion(result.firstWithUnmappable));
    }
    if (result.cutLines > 0) {
        lines.push_back(std::to_string(result.cutLines) +
                        ForCount(result.cutLines, " line was longer than its field", " lines were longer than their field") +
                        " (" + std::to_string(QuestionTextRoom) + " characters)");
        lines.push_back(ForCount(result.cutLines, "and was cut", "and were cut") + FirstQuestion(result.firstWithCutLine));
    }
    if (result.withoutRightAnswer > 0) {
        lines.push_back("Stored " + Questions(result.stored) + "; " + std::to_string(result.withoutRightAnswer) +
                        ForCount(result.withoutRightAnswer, " has", " have") + " no right answer 1 to 4.");
        lines.push_back(ForCount(result.withoutRightAnswer, "It is question ", "The first of them is question ") +
                        std::to_string(result.firstWithoutRightAnswer) + ".");
    }
    if (result.repeats > 0) RepeatReport(result, lines);
    if (result.leftOut > 0) {
        lines.push_back("The question bank is full (" + std::to_string(MostQuestions) + " questions).");
        lines.push_back(Questions(result.leftOut) + " of the file " + ForCount(result.leftOut, "was", "were") +
                        " left out.");
    }
    // After a failure the bank may have lost questions: the backup has them.
    const bool worthTelling = !lines.empty() || result.error != platform::DosOk;
    if (worthTelling && !result.backupName.empty()) {
        lines.push_back("The previous bank is kept in " + result.backupName + ".");
    }
    // Plain ASCII reads the same in every encoding.
    if (!lines.empty() && survey.beyondAscii) lines.insert(lines.begin(), ReadAs(survey.encoding));
    return lines;
}

bool ImportLeftSomethingOut(const ImportResult& result) {
    return result.leftOut > 0 || result.survey.ctrlZLine > 0;
}

std::string ReadAs(platform::TextEncoding encoding) { return std::string("Read as ") + EncodingName(encoding) + "."; }

}  // namespace data
