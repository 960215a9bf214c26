#include "data/question_export.h"

#include <algorithm>

#include "data/data_files.h"
#include "data/record_runs.h"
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
    replacing_ = false;
    if (IsDataFile(name)) return platform::DosAccessDenied;
    // The export holds every question and answer: no one may read it who
    // may not read the bank.
    const int error = file_.Create(name, {.permissions = QuestionBank.IsOpen() ? QuestionBank.Permissions() : 0666});
    replacing_ = error == platform::DosOk && file_.Replacing();
    return error;
}

int QuestionFileExport::WriteBank(platform::TextEncoding encoding, const ProgressReport& progress) {
    const LineSink sink = EncodedSink([this](std::string_view line) { return file_.WriteLine(line); }, encoding);
    int error = WriteAllQuestions(sink, progress);
    // The backup's older generation goes only for a new file that is whole.
    if (error == platform::DosOk) error = file_.Complete();
    if (error == platform::DosOk && replacing_) error = file_.BackUpOldFile();
    if (error != platform::DosOk) {
        file_.Abandon();
        return error;
    }
    return file_.Commit();
}

}  // namespace data
