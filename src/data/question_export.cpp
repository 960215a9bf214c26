#include "data/question_export.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "data/data_files.h"
#include "data/record_runs.h"
#include "platform/backup_file.h"
#include "platform/dos_error.h"
#include "platform/dos_file.h"

namespace data {

int WriteAllQuestions(const LineSink& sink, const ProgressReport& progress) {
    std::int32_t records = 0;
    int error = QuestionBank.CountRecords(records);
    const std::int32_t count = std::max(0, records - 1);
    RecordReader reader(QuestionBank, 1);
    QuestionBytes bytes{};
    for (std::int32_t n = 1; n <= count && error == platform::DosOk; ++n) {
        error = reader.Next(bytes);
        if (error == platform::DosOk) {
            QuestionBuffer = DecodeQuestion(bytes);
            error = WriteQuestionBlock(sink, QuestionBuffer);
        }
        if (progress) progress(n, count);
    }
    return error;
}

int QuestionFileExport::Create(const std::string& name) {
    std::error_code ignored;
    path_ = platform::ResolveDosName(name);
    replacing_ = std::filesystem::exists(path_, ignored);
    if (IsDataFile(name)) return platform::DosAccessDenied;
    // The export holds every question and answer: no one may read it who
    // may not read the bank.
    return file_.Create(name, QuestionBank.IsOpen() ? QuestionBank.Permissions() : 0666);
}

int QuestionFileExport::WriteBank(platform::TextEncoding encoding, const ProgressReport& progress) {
    const LineSink sink = EncodedSink([this](std::string_view line) { return file_.WriteLine(line); }, encoding);
    int error = WriteAllQuestions(sink, progress);
    if (error == platform::DosOk && replacing_) error = platform::MakeBackup(path_);
    if (error != platform::DosOk) {
        file_.Abandon();
        return error;
    }
    return file_.Commit();
}

}  // namespace data
