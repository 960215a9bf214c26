/*
 * Translates a question between its 483 stored bytes and the struct, with one offset table serving
 * both directions. Callers that only need the texts can view them in the raw bytes without
 * decoding a whole record. Blanking resets a record in place, which the importer does before
 * reading each block into the shared buffer.
 */
#include "data/question_record.h"

#include <algorithm>

#include "data/little_endian.h"

namespace data {

namespace {

constexpr std::size_t NumberOffset = 0;
constexpr std::size_t Line1Offset = 2;
constexpr std::size_t Line2Offset = 78;
constexpr std::size_t CorrectAnswerOffset = 154;
constexpr std::size_t FirstAnswerOffset = 155;
constexpr std::size_t TimesRightOffset = 459;
constexpr std::size_t TimesWrongOffset = 461;
constexpr std::size_t ReservedOffset = 463;

using QuestionText = PascalString<QuestionTextRoom>;

// Each text takes 76 bytes, a length byte and 75 characters: index 3 starts at 155 + 3 * 76 = 383
// and ends at 459, where TimesRight begins.
constexpr std::size_t AnswerOffset(std::size_t index) { return FirstAnswerOffset + QuestionText::Size * index; }

}  // namespace

QuestionRecord DecodeQuestion(std::span<const std::uint8_t, QuestionRecordSize> bytes) {
    QuestionRecord record;
    record.QuestionNumber = LoadUint16(bytes, NumberOffset);
    record.QuestionLine1.Load(bytes.subspan(Line1Offset, QuestionText::Size));
    record.QuestionLine2.Load(bytes.subspan(Line2Offset, QuestionText::Size));
    // Taken as it stands, without a range check; code that needs an answer from 1 to 4 has to test
    // for it, as the importer does.
    record.CorrectAnswer = bytes[CorrectAnswerOffset];
    for (std::size_t i = 0; i < record.Answers.size(); ++i) {
        record.Answers[i].Load(bytes.subspan(AnswerOffset(i), QuestionText::Size));
    }
    record.TimesRight = static_cast<std::int16_t>(LoadUint16(bytes, TimesRightOffset));
    record.TimesWrong = static_cast<std::int16_t>(LoadUint16(bytes, TimesWrongOffset));
    // Carried along unread, so that decoding a record and encoding it again keeps these 20 bytes.
    std::copy_n(bytes.begin() + ReservedOffset, record.Reserved.size(), record.Reserved.begin());
    return record;
}

QuestionBytes EncodeQuestion(const QuestionRecord& record) {
    QuestionBytes bytes{};
    const std::span<std::uint8_t> out(bytes);
    StoreUint16(out, NumberOffset, record.QuestionNumber);
    record.QuestionLine1.Store(out.subspan(Line1Offset, QuestionText::Size));
    record.QuestionLine2.Store(out.subspan(Line2Offset, QuestionText::Size));
    out[CorrectAnswerOffset] = record.CorrectAnswer;
    for (std::size_t i = 0; i < record.Answers.size(); ++i) {
        record.Answers[i].Store(out.subspan(AnswerOffset(i), QuestionText::Size));
    }
    StoreUint16(out, TimesRightOffset, static_cast<std::uint16_t>(record.TimesRight));
    StoreUint16(out, TimesWrongOffset, static_cast<std::uint16_t>(record.TimesWrong));
    std::copy(record.Reserved.begin(), record.Reserved.end(), out.begin() + ReservedOffset);
    return bytes;
}

// The views point into the caller's bytes and are good only while those live and stay unchanged.
std::array<std::string_view, QuestionTextCount> QuestionTexts(std::span<const std::uint8_t, QuestionRecordSize> bytes) {
    const auto text = [bytes](std::size_t offset) {
        // A length byte above 75 is cut to 75, so a damaged record cannot make a view run into the
        // next field.
        const std::size_t length = std::min<std::size_t>(bytes[offset], QuestionTextRoom);
        return std::string_view(reinterpret_cast<const char*>(bytes.data() + offset + 1), length);
    };
    return {text(Line1Offset), text(Line2Offset), text(AnswerOffset(0)),
            text(AnswerOffset(1)), text(AnswerOffset(2)), text(AnswerOffset(3))};
}

void BlankQuestion(QuestionRecord& record) {
    record.QuestionNumber = 0;
    record.QuestionLine1.Set("");
    record.QuestionLine2.Set("");
    // Not 0 like the other numbers: the importer accepts only 1 to 4 as a right answer.
    record.CorrectAnswer = 1;
    for (QuestionText& answer : record.Answers) answer.Set("");
    record.TimesRight = 0;
    record.TimesWrong = 0;
    record.Reserved.fill(0);
}

}  // namespace data
