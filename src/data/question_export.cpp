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

namespace {

// As many as a line of a box has room for.
constexpr std::size_t QuestionsListed = 5;

bool HoldsUnsafeCode(std::string_view text, platform::TextEncoding encoding) {
    const std::string_view unsafe = encoding == platform::TextEncoding::Utf8 ? std::string_view("\0", 1)
                                                                             : std::string_view("\0\n\r\x1a\x1b", 5);
    return text.find_first_of(unsafe) != std::string_view::npos;
}

}  // namespace

bool HoldsUnsafeCodes(const QuestionRecord& record, platform::TextEncoding encoding) {
    bool unsafe = HoldsUnsafeCode(record.QuestionLine1.View(), encoding) ||
                  HoldsUnsafeCode(record.QuestionLine2.View(), encoding);
    for (const auto& answer : record.Answers) unsafe = unsafe || HoldsUnsafeCode(answer.View(), encoding);
    return unsafe;
}

std::vector<std::string> UnsafeCodesReport(const UnsafeCodes& unsafe) {
    if (unsafe.questions == 0) return {};
    std::string numbers;
    for (std::size_t i = 0; i < unsafe.firstFew.size(); ++i) {
        numbers += (i == 0 ? "" : ", ") + std::to_string(unsafe.firstFew[i]);
    }
    const bool more = static_cast<std::size_t>(unsafe.questions) > unsafe.firstFew.size();
    if (more) numbers += ", ...";
    if (unsafe.questions == 1) {
        return {"Question " + numbers + " holds codes (CR, LF, Ctrl-Z, Esc or NUL) that",
                "the file cannot give back as they are."};
    }
    return {std::to_string(unsafe.questions) + " questions hold codes (CR, LF, Ctrl-Z, Esc or NUL) that",
            "the file cannot give back as they are: " + numbers + (more ? "" : ".")};
}

int WriteAllQuestions(const LineSink& sink, const ProgressReport& progress, UnsafeCodes* unsafe,
                      platform::TextEncoding encoding) {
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
        if (error == platform::DosOk && unsafe != nullptr && HoldsUnsafeCodes(QuestionBuffer, encoding)) {
            if (unsafe->firstFew.size() < QuestionsListed) unsafe->firstFew.push_back(n);
            ++unsafe->questions;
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
    return file_.Create(name);
}

int QuestionFileExport::WriteBank(platform::TextEncoding encoding, const ProgressReport& progress) {
    const LineSink sink = EncodedSink([this](std::string_view line) { return file_.WriteLine(line); }, encoding);
    unsafe_ = {};
    int error = WriteAllQuestions(sink, progress, &unsafe_, encoding);
    if (error == platform::DosOk && replacing_) error = platform::MakeBackup(path_);
    if (error != platform::DosOk) {
        file_.Abandon();
        return error;
    }
    return file_.Commit();
}

}  // namespace data
