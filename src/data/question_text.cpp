#include "data/question_text.h"

#include <string_view>
#include <utility>

#include "platform/cp437.h"
#include "platform/dos_error.h"
#include "platform/whole_number.h"

namespace data {

LineSink EncodedSink(LineSink sink, platform::TextEncoding encoding) {
    if (encoding != platform::TextEncoding::Utf8) return sink;
    return [sink = std::move(sink)](std::string_view line) { return sink(platform::Cp437TextToUtf8(line)); };
}

int WriteQuestionBlock(const LineSink& sink, const QuestionRecord& record) {
    // The numbers are short enough to need no memory of their own.
    const std::string correctAnswer = std::to_string(record.CorrectAnswer);
    const std::string timesRight = std::to_string(record.TimesRight);
    const std::string timesWrong = std::to_string(record.TimesWrong);
    const std::string_view lines[] = {
        record.QuestionLine1.View(),
        record.QuestionLine2.View(),
        record.Answers[0].View(),
        record.Answers[1].View(),
        record.Answers[2].View(),
        record.Answers[3].View(),
        correctAnswer,
        timesRight,
        timesWrong,
        "",
    };
    int error = platform::DosOk;
    for (const std::string_view line : lines) {
        if (error == platform::DosOk) error = sink(line);
    }
    return error;
}

namespace {

// Text editors leave blanks and tabs after a number, and a tab is as easy
// to type before one; neither side changes what the line means.
std::string_view WithoutBlanksAround(std::string_view line) {
    constexpr std::string_view blanks = " \t";
    const std::size_t first = line.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return line.substr(first, line.find_last_not_of(blanks) - first + 1);
}

// The number a line of the file stands for: a whole number, decimal or "$"
// hexadecimal; a line that is no number gives 0.
std::int32_t NumberValue(std::string_view line) {
    return platform::ParseWholeNumber(WithoutBlanksAround(line), true).value_or(0);
}

}  // namespace

BlockReading ReadRestOfBlock(platform::TextReader& file, const std::string& firstLine, QuestionRecord& record) {
    BlockReading block;
    std::string line;
    const auto note = [&block](const std::string& text) {
        block.blank = block.blank && WithoutBlanksAround(text).empty();
    };
    const auto next = [&]() -> const std::string& {
        block.whole = block.whole && !file.AtEnd();
        if (block.error == platform::DosOk) block.error = file.ReadLine(line);
        if (block.error != platform::DosOk) line.clear();
        note(line);
        return line;
    };
    const auto setText = [&block](auto& field, const std::string& text) {
        if (text.size() > QuestionTextRoom) ++block.cutLines;
        field.Set(text);
    };

    note(firstLine);
    setText(record.QuestionLine1, firstLine);
    setText(record.QuestionLine2, next());
    for (auto& answer : record.Answers) setText(answer, next());
    // Each number keeps the low bits that fit its field.
    record.CorrectAnswer = static_cast<std::uint8_t>(NumberValue(next()));
    record.TimesRight = static_cast<std::int16_t>(static_cast<std::uint16_t>(NumberValue(next())));
    record.TimesWrong = static_cast<std::int16_t>(static_cast<std::uint16_t>(NumberValue(next())));
    return block;
}

}  // namespace data
