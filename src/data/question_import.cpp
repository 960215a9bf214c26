#include "data/question_import.h"

#include <algorithm>
#include <string>
#include <vector>

#include "data/data_files.h"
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
                                   const ProgressReport& progress) {
    ImportResult result;
    // Without its placeholder nothing is written and the bank keeps what it held.
    QuestionRecord placeholder;
    BlankQuestion(placeholder);
    result.error = EnsurePlaceholder(QuestionBank, EncodeQuestion(placeholder));
    if (result.error != platform::DosOk) return result;
    position = std::max(position, 1);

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
    };
    BlockReading block;
    std::int64_t unmappable = file.Unmappable();
    while (ReadNextBlock(file, QuestionBuffer, block)) {
        const bool newUnmappable = file.Unmappable() > unmappable;
        unmappable = file.Unmappable();
        if (block.blank) {
            // Empty lines between questions, or after the last, are none.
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

ImportResult ImportDecodedFile(platform::TextReader& file, ImportMode mode, const ProgressReport& progress) {
    if (mode == ImportMode::Append) {
        // A size that cannot be had must not turn the append into a
        // rewrite of the first questions.
        std::int32_t records = 0;
        if (const int error = QuestionBank.CountRecords(records)) {
            ImportResult failed;
            failed.error = error;
            return failed;
        }
        return ReadQuestionsIntoBank(file, records, progress);
    }

    ImportResult refused;
    if (!HoldsACompleteQuestion(file, refused.error)) {
        refused.noQuestion = refused.error == platform::DosOk;
        refused.textFileFailed = refused.error != platform::DosOk;
        return refused;
    }
    // The game keeps QUESTION.DAT open, so the bank itself stays where it is
    // and the backup is a copy, on disk before the first question is replaced.
    const std::string bank = platform::ResolveDosName(std::string(QuestionBankName));
    refused.backupError = platform::MakeBackup(bank);
    if (refused.backupError != platform::DosOk) return refused;

    ImportResult result = ReadQuestionsIntoBank(file, FirstImportPosition(mode), progress);
    result.backupName = platform::BackupName(bank);
    return result;
}

// The report's words agree with its counts: "1 question", "3 questions".
const char* ForCount(std::int64_t count, const char* one, const char* more) { return count == 1 ? one : more; }

std::string Questions(std::int64_t count) { return std::to_string(count) + ForCount(count, " question", " questions"); }

std::string FirstQuestion(std::int32_t position) {
    return position > 0 ? "; the first is in question " + std::to_string(position) + "." : ".";
}

}  // namespace

ImportResult ImportQuestionFile(platform::TextReader& file, ImportMode mode, platform::TextEncoding encoding,
                                const ProgressReport& progress) {
    const platform::TextSurvey survey = file.Decode(encoding);
    ImportResult result;
    if (survey.holdsNul) {
        result.notText = true;
    } else {
        result = ImportDecodedFile(file, mode, progress);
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
