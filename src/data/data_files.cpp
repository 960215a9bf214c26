/*
 * Turns the raw records of the question bank and the player file into typed ones and back, and
 * reports each outcome as a DOS error number. The read and write functions work on the two shared
 * RecordFile objects, which must have been opened first, for instance through OpenOrCreate. The
 * merge functions read the record again and combine it with a form's edits in memory; storing the
 * result takes a separate write call.
 */
#include "data/data_files.h"

#include <algorithm>

#include "data/record_merge.h"
#include "platform/backup_file.h"
#include "platform/dos_error.h"
#include "platform/dos_file.h"

namespace data {

int ReadQuestion(std::int32_t position, QuestionRecord& record) {
    QuestionBytes bytes{};
    const int error = QuestionBank.Read(position, bytes);
    // Decoded only after a good read, so on an error the caller's record keeps its contents.
    if (error == platform::DosOk) record = DecodeQuestion(bytes);
    return error;
}

int WriteQuestion(std::int32_t position, const QuestionRecord& record) {
    return QuestionBank.Write(position, EncodeQuestion(record));
}

int ReadPlayer(std::int32_t position, PlayerRecord& record) {
    PlayerBytes bytes{};
    const int error = PlayerFile.Read(position, bytes);
    if (error == platform::DosOk) record = DecodePlayer(bytes);
    return error;
}

int WritePlayer(std::int32_t position, const PlayerRecord& record) {
    return PlayerFile.Write(position, EncodePlayer(record));
}

int MergeWithQuestionInFile(std::int32_t position, const QuestionRecord& opened, QuestionRecord& edited) {
    QuestionRecord current;
    if (const int error = ReadQuestion(position, current)) return error;
    // The old value of edited goes in as an argument before the result replaces it.
    edited = MergeQuestion(opened, edited, current);
    return platform::DosOk;
}

int MergeWithPlayerInFile(std::int32_t position, const PlayerRecord& opened, PlayerRecord& edited) {
    PlayerRecord current;
    if (const int error = ReadPlayer(position, current)) return error;
    edited = MergePlayer(opened, edited, current);
    return platform::DosOk;
}

// Record 0 is the placeholder, so 11 records are 10 questions. An empty file would come to -1
// without the lower bound.
std::int32_t QuestionCount() { return std::max(0, QuestionBank.RecordCount() - 1); }

bool IsDataFile(const std::string& name) {
    return QuestionBank.IsFile(name) || PlayerFile.IsFile(name) || platform::SameFile(name, std::string(QuestionBankName)) ||
           platform::SameFile(name, std::string(PlayerFileName)) || platform::SameFile(name, std::string(GameConfigName)) ||
           platform::SameFile(name, QuestionBankBackupName());
}

std::string QuestionBankBackupName() {
    return platform::BackupName(platform::ResolveDosName(std::string(QuestionBankName)));
}

int OpenOrCreate(RecordFile& file, const std::string& name, std::span<const std::uint8_t> blankRecord) {
    const int opened = file.Open(name);
    // Success ends here too. Only a missing file leads to creation; with another error the file
    // may exist and must not be replaced.
    if (opened != platform::DosFileNotFound) return opened;
    // Created empty, given its placeholder record 0 and then opened as an
    // existing file would be. Made exclusively, so that it is surely the
    // one made here that a failure removes again: an empty file left behind
    // would be opened without a word by the next start.
    if (const int created = file.CreateNew(name)) return created;
    const std::string made = platform::ResolveDosName(name);
    int error = file.Write(0, blankRecord);
    // Closes even after a failed write, so that the file is not still held open when it is removed
    // below. The close error counts only if the write went well, which keeps the first error as
    // the one returned.
    const int closed = file.Close();
    if (error == platform::DosOk) error = closed;
    if (error == platform::DosOk) error = file.Open(name);
    if (error != platform::DosOk) platform::RemoveFile(made);
    return error;
}

}  // namespace data
