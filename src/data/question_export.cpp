#include "data/question_export.h"

#include <algorithm>

#include "data/data_files.h"
#include "data/record_runs.h"
#include "platform/cp437.h"
#include "platform/dos_error.h"
#include "platform/dos_file.h"

namespace data {

namespace {

// As many as a line of a box has room for.
constexpr std::size_t QuestionsListed = 5;

// What the export must know of one text: whether it holds a code that the
// file cannot give back (CR, LF, Ctrl-Z and Esc end or break a line of a
// code page 437 file; a NUL makes it no text file), and whether it holds a
// byte past ASCII, the only kind that can look like UTF-8. One pass, in
// which the printable ASCII that most texts are made of costs one test.
struct TextLook {
    bool unsafe = false;
    bool beyondAscii = false;
};

TextLook LookAt(std::string_view text, platform::TextEncoding encoding) {
    const bool utf8 = encoding == platform::TextEncoding::Utf8;
    TextLook look;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x80) continue;
        if (byte >= 0x80) {
            look.beyondAscii = true;
        } else if (byte == 0 || (!utf8 && (byte == '\n' || byte == '\r' || byte == 0x1A || byte == 0x1B))) {
            look.unsafe = true;
        }
    }
    return look;
}

// The six texts of a question, as the file has them.
template <typename Visit>
void ForEachText(const QuestionRecord& record, Visit visit) {
    visit(record.QuestionLine1.View());
    visit(record.QuestionLine2.View());
    for (const auto& answer : record.Answers) visit(answer.View());
}

}  // namespace

bool HoldsUnsafeCodes(const QuestionRecord& record, platform::TextEncoding encoding) {
    bool unsafe = false;
    ForEachText(record, [&](std::string_view text) { unsafe = unsafe || LookAt(text, encoding).unsafe; });
    return unsafe;
}

std::vector<std::string> ExportReport(const ExportFindings& findings) {
    std::vector<std::string> lines;
    if (findings.unsafeQuestions > 0) {
        std::string numbers;
        for (std::size_t i = 0; i < findings.firstUnsafe.size(); ++i) {
            numbers += (i == 0 ? "" : ", ") + std::to_string(findings.firstUnsafe[i]);
        }
        const bool more = static_cast<std::size_t>(findings.unsafeQuestions) > findings.firstUnsafe.size();
        if (more) numbers += ", ...";
        if (findings.unsafeQuestions == 1) {
            lines.push_back("Question " + numbers + " holds codes (CR, LF, Ctrl-Z, Esc or NUL) that");
            lines.push_back("the file cannot give back as they are.");
        } else {
            lines.push_back(std::to_string(findings.unsafeQuestions) +
                            " questions hold codes (CR, LF, Ctrl-Z, Esc or NUL) that");
            lines.push_back("the file cannot give back as they are: " + numbers + (more ? "" : "."));
        }
    }
    if (findings.looksLikeUtf8) {
        lines.push_back("Its bytes happen to look like UTF-8:");
        lines.push_back("read it back as code page 437 to keep them.");
    }
    return lines;
}

int WriteAllQuestions(const LineSink& sink, const ProgressReport& progress, ExportFindings* findings,
                      platform::TextEncoding encoding) {
    std::int32_t records = 0;
    int error = QuestionBank.CountRecords(records);
    const std::int32_t count = std::max(0, records - 1);
    RecordReader reader(QuestionBank, 1);
    QuestionBytes bytes{};
    platform::Utf8Evidence evidence;
    for (std::int32_t n = 1; n <= count && error == platform::DosOk; ++n) {
        error = reader.Next(bytes);
        if (error == platform::DosOk) {
            QuestionBuffer = DecodeQuestion(bytes);
            error = WriteQuestionBlock(sink, QuestionBuffer);
        }
        if (error == platform::DosOk && findings != nullptr) {
            bool unsafe = false;
            ForEachText(QuestionBuffer, [&](std::string_view text) {
                const TextLook look = LookAt(text, encoding);
                unsafe = unsafe || look.unsafe;
                if (look.beyondAscii && encoding != platform::TextEncoding::Utf8) evidence.Add(text);
            });
            if (unsafe) {
                if (findings->firstUnsafe.size() < QuestionsListed) findings->firstUnsafe.push_back(n);
                ++findings->unsafeQuestions;
            }
        }
        if (progress) progress(n, count);
    }
    // What the import looks at is the same bytes, line by line as here.
    if (findings != nullptr) findings->looksLikeUtf8 = evidence.SaysUtf8();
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
    findings_ = {};
    int error = WriteAllQuestions(sink, progress, &findings_, encoding);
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
