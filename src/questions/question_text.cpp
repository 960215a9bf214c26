#include "questions/question_text.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "console/text.h"
#include "data/data_files.h"
#include "platform/dos_error.h"

namespace questions {

int WriteQuestionBlock(platform::TextWriter& file, const data::QuestionRecord& record) {
    const std::string lines[] = {
        record.QuestionLine1.Value(),
        record.QuestionLine2.Value(),
        record.Answers[0].Value(),
        record.Answers[1].Value(),
        record.Answers[2].Value(),
        record.Answers[3].Value(),
        console::NumberText(record.CorrectAnswer),
        console::NumberText(record.TimesRight),
        console::NumberText(record.TimesWrong),
        "",
    };
    int error = platform::DosOk;
    for (const std::string& line : lines) {
        if (error == platform::DosOk) error = file.WriteLine(line);
    }
    return error;
}

namespace {

// The number a line of the file stands for: a whole number, decimal or "$"
// hexadecimal; a line that is no number gives 0.
std::int32_t NumberValue(std::string_view line) { return console::ParseWholeNumber(line, true).value_or(0); }

// Lines 2 to 9 of a block whose first line has been read already; the
// separator is left to the caller. A file that ends early reads as empty lines.
int ReadRestOfBlock(platform::TextReader& file, const std::string& firstLine, data::QuestionRecord& record) {
    std::string line;
    int error = platform::DosOk;
    const auto next = [&]() -> const std::string& {
        if (error == platform::DosOk) error = file.ReadLine(line);
        if (error != platform::DosOk) line.clear();
        return line;
    };

    record.QuestionLine1.Set(firstLine);
    record.QuestionLine2.Set(next());
    for (auto& answer : record.Answers) answer.Set(next());
    // Each number keeps the low bits that fit its field.
    record.CorrectAnswer = static_cast<std::uint8_t>(NumberValue(next()));
    record.TimesRight = static_cast<std::int16_t>(static_cast<std::uint16_t>(NumberValue(next())));
    record.TimesWrong = static_cast<std::int16_t>(static_cast<std::uint16_t>(NumberValue(next())));
    return error;
}

}  // namespace

int ReadQuestionsIntoBank(platform::TextReader& file, std::int32_t position) {
    // Without its placeholder nothing is written and the bank keeps what it held.
    data::QuestionRecord placeholder;
    data::BlankQuestion(placeholder);
    if (const int error = data::EnsurePlaceholder(data::QuestionBank, data::EncodeQuestion(placeholder))) return error;
    position = std::max(position, 1);

    data::BlankQuestion(data::QuestionBuffer);
    std::string firstLine;
    int error = file.ReadLine(firstLine);
    while (error == platform::DosOk && !file.AtEnd()) {
        // A block that could not be read or written whole is not kept: the
        // cut below starts at it.
        error = ReadRestOfBlock(file, firstLine, data::QuestionBuffer);
        if (error != platform::DosOk) break;
        data::QuestionBuffer.QuestionNumber = static_cast<std::uint16_t>(position);
        error = data::WriteQuestion(position, data::QuestionBuffer);
        if (error != platform::DosOk) break;
        ++position;

        std::string separator;
        error = file.ReadLine(separator);
        data::BlankQuestion(data::QuestionBuffer);
        if (error == platform::DosOk) error = file.ReadLine(firstLine);
    }
    data::BlankQuestion(data::QuestionBuffer);

    const int cut = data::QuestionBank.Truncate(position);
    return error != platform::DosOk ? error : cut;
}

}  // namespace questions
