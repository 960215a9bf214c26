#include "data/file_check.h"

#include <algorithm>
#include <array>
#include <limits>
#include <span>

#include "data/data_files.h"
#include "data/import_journal.h"
#include "data/player_record.h"
#include "data/question_doctor.h"
#include "data/question_record.h"
#include "data/question_shuffle.h"
#include "data/record_removal.h"
#include "data/shown_text.h"
#include "platform/dos_error.h"
#include "platform/dos_file.h"

namespace data {

namespace {

// The records of a file opened read-only, with the findings about its size.
class RecordReader {
public:
    // When opening or measuring fails, the finding is added and the record count stays 0, so the
    // callers' loops do not run and no read is tried on the file.
    RecordReader(const std::string& name, std::size_t recordSize, std::vector<std::string>& findings)
        : name_(name), recordSize_(recordSize) {
        if (const int error = file_.OpenReadOnly(name)) {
            findings.push_back(platform::DosFailureText(name, error));
            return;
        }
        std::int64_t size = 0;
        if (const int error = file_.Size(size)) {
            findings.push_back(platform::DosFailureText(name, error));
            return;
        }
        const auto recordBytes = static_cast<std::int64_t>(recordSize);
        // Only whole records count. With records of 100 bytes, a file of 250 has 2 records and a
        // finding of 50 of 100 bytes.
        records_ = size / recordBytes;
        if (size % recordBytes != 0) {
            findings.push_back(name + ": the last record is cut short (" + std::to_string(size % recordBytes) +
                               " of " + std::to_string(recordSize) + " bytes)");
        }
        // Reached only when the size is known, so a file that failed to open is not also reported
        // as lacking its placeholder. A file shorter than one record gets both this finding and
        // the one above.
        if (records_ == 0) findings.push_back(name + ": has no placeholder record 0");
    }

    std::int64_t Records() const { return records_; }

    bool Read(std::int64_t position, std::span<std::uint8_t> record, std::vector<std::string>& findings) {
        // The record size is made signed so that the offset is worked out in signed 64 bits;
        // record 3 of 100-byte records starts at byte 300.
        if (const int error = file_.ReadAt(position * static_cast<std::int64_t>(recordSize_), record)) {
            findings.push_back(platform::DosFailureText(name_, error) + " reading record " + std::to_string(position));
            return false;
        }
        return true;
    }

private:
    platform::DosFile file_;
    std::string name_;
    std::size_t recordSize_;
    std::int64_t records_ = 0;
};

// Looks at the raw length byte because Value and View hide the damage: with room for 60, a length
// byte of 200 reads as 60 characters.
template <std::size_t Room>
void CheckLength(const std::string& where, const char* field, const PascalString<Room>& text,
                 std::vector<std::string>& findings) {
    if (text.LengthByte() > Room) {
        findings.push_back(where + ": the length of " + field + " is " + std::to_string(text.LengthByte()) +
                           ", past its room of " + std::to_string(Room));
    }
}

// Codes below 32 are control characters to the callers' terminals and
// would break the question text file's lines; a tab is a blank to both.
void CheckCodes(const std::string& where, const char* field, const std::string& text,
                std::vector<std::string>& findings) {
    for (const char c : text) {
        const auto code = static_cast<std::uint8_t>(c);
        if (code < 32 && c != '\t') {
            findings.push_back(where + ": " + field + " holds the code " + std::to_string(code) +
                               ", which the question text file cannot carry");
            return;
        }
    }
}

void CheckQuestion(const std::string& where, const QuestionRecord& question, std::vector<std::string>& findings) {
    // Pairs each field with the name used in the findings. The pointers refer into the caller's
    // record, which outlives this table. Answers are indexed from 0 but named from 1.
    const std::array<std::pair<const char*, const PascalString<QuestionTextRoom>*>, 6> texts = {{
        {"question line 1", &question.QuestionLine1},
        {"question line 2", &question.QuestionLine2},
        {"answer 1", &question.Answers[0]},
        {"answer 2", &question.Answers[1]},
        {"answer 3", &question.Answers[2]},
        {"answer 4", &question.Answers[3]},
    }};
    for (const auto& [field, text] : texts) {
        CheckLength(where, field, *text, findings);
        // Value stops at the field's room, so this stays within the field even when CheckLength
        // has just reported its length.
        CheckCodes(where, field, text->Value(), findings);
    }
    if (question.CorrectAnswer < 1 || question.CorrectAnswer > 4) {
        findings.push_back(where + ": the right answer is " + std::to_string(question.CorrectAnswer) +
                           ", not 1 to 4");
    }
}

// Judges by the number and the length bytes alone. Characters left behind a zero length do not
// matter, and neither does the right answer.
bool IsBlankQuestion(const QuestionRecord& question) {
    return question.QuestionNumber == 0 && question.QuestionLine1.LengthByte() == 0 &&
           question.QuestionLine2.LengthByte() == 0 && question.Answers[0].LengthByte() == 0 &&
           question.Answers[1].LengthByte() == 0 && question.Answers[2].LengthByte() == 0 &&
           question.Answers[3].LengthByte() == 0;
}

// A journal beside the file: a shuffle or a delete was cut short (or is
// under way in an editor), and until it is finished a record may stand in
// the file twice and another be missing.
void CheckJournal(const std::string& name, const std::string& journal, const std::string& work,
                  const std::string& until, std::vector<std::string>& findings) {
    platform::DosFile file;
    if (file.OpenReadOnlyWithoutLinks(journal) == platform::DosFileNotFound) return;
    findings.push_back(name + ": " + work + " was cut short, or is under way (" + journal + " is there); " + until);
}

std::string UntilFinished(const char* record) {
    return std::string("until SparkEd is started to finish it, ") + record + " may stand in it twice";
}

// What the game would show wrongly: the name goes to every caller's
// terminal as it stands, and the game knows only these values.
void CheckPlayerValues(const std::string& where, const PlayerRecord& player, std::vector<std::string>& findings) {
    const std::string_view name = player.PlayerName.View();
    const bool controlCodes = std::any_of(name.begin(), name.end(), [](char c) {
        const auto code = static_cast<std::uint8_t>(c);
        return code < 32 || code == 127;
    });
    if (controlCodes) {
        findings.push_back(where + ": the name \"" + ShownSafely(name) +
                           "\" holds control codes, which would reach every caller's terminal");
    }
    if (player.TurnOnFactor > HighestTurnOnFactor) {
        findings.push_back(where + ": the turn-on factor is " + std::to_string(player.TurnOnFactor) + ", not 0 to " +
                           std::to_string(HighestTurnOnFactor));
    }
    const std::pair<const char*, std::uint8_t> sexes[] = {{"sex", player.PlayerSex}, {"partner's sex", player.PartnerSex}};
    for (const auto& [field, value] : sexes) {
        if (value > 1) {
            findings.push_back(where + ": the " + field + " byte is " + std::to_string(value) +
                               ", not 0 (male) or 1 (female)");
        }
    }
}

// Leaves out record 0: 11 records give 10, while 0 records give 0 instead of -1. The upper bound
// is applied before the cast, so a huge file cannot overflow the 32-bit result.
std::int32_t CountOf(std::int64_t records) {
    const std::int64_t count = std::clamp<std::int64_t>(records - 1, 0, std::numeric_limits<std::int32_t>::max());
    return static_cast<std::int32_t>(count);
}

}  // namespace

std::int32_t QuestionsInFile(const std::string& name) {
    // The reader needs a list to report to, but this caller wants only the count. A file that
    // cannot be opened therefore gives 0 without a message.
    std::vector<std::string> ignored;
    RecordReader file(name, QuestionRecordSize, ignored);
    return CountOf(file.Records());
}

std::vector<std::string> CheckQuestionJournals(const std::string& name) {
    std::vector<std::string> findings;
    CheckJournal(name, std::string(ImportJournalName), "an import",
                 "until SparkEd, sparked import or sparked check undoes it, it may be half imported", findings);
    CheckJournal(name, std::string(ShuffleJournalName), "a shuffle", UntilFinished("a question"), findings);
    CheckJournal(name, RemovalJournalName(name), "a delete", UntilFinished("a question"), findings);
    return findings;
}

std::vector<std::string> CheckQuestionBank(const std::string& name) {
    std::vector<std::string> findings = CheckQuestionJournals(name);
    RecordReader file(name, QuestionRecordSize, findings);
    if (file.Records() - 1 > MostQuestions) {
        findings.push_back(name + ": holds " + std::to_string(file.Records() - 1) + " questions, more than the " +
                           std::to_string(MostQuestions) + " the game can count");
    }
    RepeatIndex repeats;
    QuestionBytes bytes{};
    for (std::int64_t n = 0; n < file.Records(); ++n) {
        if (!file.Read(n, bytes, findings)) break;
        const QuestionRecord question = DecodeQuestion(bytes);
        if (n == 0) {
            if (!IsBlankQuestion(question)) findings.push_back(name + ": record 0 is not the blank placeholder");
            continue;
        }
        const std::string where = name + ": question " + std::to_string(n);
        if (question.QuestionNumber != static_cast<std::uint16_t>(n)) {
            findings.push_back(where + ": holds the number " + std::to_string(question.QuestionNumber));
        }
        CheckQuestion(where, question, findings);
        const RepeatIndex::Key key = RepeatIndex::KeyOf(question);
        if (const std::int32_t earlier = repeats.Repeated(key)) {
            findings.push_back(where + ": repeats question " + std::to_string(earlier));
        }
        repeats.Note(static_cast<std::int32_t>(n), key);
        for (const std::string& spoiler : QuestionSpoilers(question)) findings.push_back(where + ": " + spoiler);
    }
    return findings;
}

std::vector<std::string> CheckPlayerFile(const std::string& name, std::int32_t questionCount) {
    std::vector<std::string> findings;
    CheckJournal(name, RemovalJournalName(name), "a delete", UntilFinished("a player"), findings);
    RecordReader file(name, PlayerRecordSize, findings);
    if (file.Records() - 1 > MostPlayers) {
        findings.push_back(name + ": holds " + std::to_string(file.Records() - 1) + " players, more than the " +
                           std::to_string(MostPlayers) + " the game can count");
    }
    PlayerBytes bytes{};
    for (std::int64_t n = 0; n < file.Records(); ++n) {
        if (!file.Read(n, bytes, findings)) break;
        const PlayerRecord player = DecodePlayer(bytes);
        if (n == 0) {
            if (player.PlayerNumber != 0 || player.PlayerName.LengthByte() != 0) {
                findings.push_back(name + ": record 0 is not the blank placeholder");
            }
            continue;
        }
        const std::string where = name + ": player " + std::to_string(n);
        if (player.PlayerNumber != static_cast<std::uint16_t>(n)) {
            findings.push_back(where + ": holds the number " + std::to_string(player.PlayerNumber));
        }
        CheckLength(where, "the name", player.PlayerName, findings);
        CheckLength(where, "the date last played", player.LastPlayed, findings);
        if (player.LastQuestion < 0 || player.LastQuestion > questionCount) {
            findings.push_back(where + ": the last question " + std::to_string(player.LastQuestion) +
                               " is outside the bank's questions 0 to " + std::to_string(questionCount));
        }
        CheckPlayerValues(where, player, findings);
    }
    return findings;
}

}  // namespace data
