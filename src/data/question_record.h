// One multiple-choice question as the game stores it: 483 bytes, little-endian.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "data/pascal_string.h"

namespace data {

constexpr std::size_t QuestionRecordSize = 483;
constexpr std::size_t QuestionTextRoom = 75;

struct QuestionRecord {
    std::uint16_t QuestionNumber = 0;
    PascalString<QuestionTextRoom> QuestionLine1;
    PascalString<QuestionTextRoom> QuestionLine2;
    std::uint8_t CorrectAnswer = 1;
    std::array<PascalString<QuestionTextRoom>, 4> Answers;  // index 0 is answer 1
    std::int16_t TimesRight = 0;
    std::int16_t TimesWrong = 0;
    std::array<std::uint8_t, 20> Reserved{};

    bool operator==(const QuestionRecord&) const = default;
};

using QuestionBytes = std::array<std::uint8_t, QuestionRecordSize>;

QuestionRecord DecodeQuestion(std::span<const std::uint8_t, QuestionRecordSize> bytes);
QuestionBytes EncodeQuestion(const QuestionRecord& record);

// The six texts of a question (its two lines, then its four answers) as
// DecodeQuestion would give them, seen in place in the bytes.
constexpr std::size_t QuestionTextCount = 6;
std::array<std::string_view, QuestionTextCount> QuestionTexts(std::span<const std::uint8_t, QuestionRecordSize> bytes);

// The blank question: number 0, empty texts, right answer 1, counts 0, Reserved
// zeroed; the character areas of the strings are left as they were.
void BlankQuestion(QuestionRecord& record);

// The one record through which the screens read and write questions.
inline QuestionRecord QuestionBuffer;

}  // namespace data
