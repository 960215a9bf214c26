#include "data/data_files.h"

#include <algorithm>

#include "data/record_merge.h"
#include "platform/dos_error.h"
#include "platform/dos_file.h"

namespace data {

int ReadQuestion(std::int32_t position, QuestionRecord& record) {
    QuestionBytes bytes{};
    const int error = QuestionBank.Read(position, bytes);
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
    edited = MergeQuestion(opened, edited, current);
    return platform::DosOk;
}

int MergeWithPlayerInFile(std::int32_t position, const PlayerRecord& opened, PlayerRecord& edited) {
    PlayerRecord current;
    if (const int error = ReadPlayer(position, current)) return error;
    edited = MergePlayer(opened, edited, current);
    return platform::DosOk;
}

std::int32_t QuestionCount() { return std::max(0, QuestionBank.RecordCount() - 1); }

bool IsDataFile(const std::string& name) {
    return QuestionBank.IsFile(name) || PlayerFile.IsFile(name) || platform::SameFile(name, std::string(QuestionBankName)) ||
           platform::SameFile(name, std::string(PlayerFileName));
}

int OpenOrCreate(RecordFile& file, const std::string& name, std::span<const std::uint8_t> blankRecord) {
    const int error = file.Open(name);
    if (error != platform::DosFileNotFound) return error;
    // Created empty, given its placeholder record 0 and then opened as an
    // existing file would be.
    if (const int created = file.Create(name)) return created;
    if (const int written = file.Write(0, blankRecord)) {
        file.Close();
        return written;
    }
    if (const int closed = file.Close()) return closed;
    return file.Open(name);
}

}  // namespace data
