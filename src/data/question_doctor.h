// The question doctor: what in a question spoils the game for its callers,
// judged on the records alone. No file and no screen here: check reports
// what it finds, and the import counts the questions a bank already holds.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/question_record.h"

namespace data {

// Fewer answers than this say nothing about a question's right answer.
constexpr std::int32_t FewestAnswersJudged = 20;

// The callers' counts contradict the right answer: at least
// FewestAnswersJudged answers, and so few of them right that guessing blindly
// among the four answers would give that few less than once in a hundred
// (a one-sided binomial test against 25 %). Negative counts say nothing.
bool CallersContradictRightAnswer(std::int32_t timesRight, std::int32_t timesWrong);

// Neither line of the question holds anything but blanks.
bool HasNoQuestionText(const QuestionRecord& question);

// The questions seen so far, by their text, to tell which earlier question
// a question repeats. Two questions are the same when each of their two
// lines is equal to the other's with case (A to Z) and runs of blanks
// ignored. A question without text repeats none. The index keeps a 64-bit
// hash of each text rather than the text, so that a full bank costs little
// memory during an import; two different texts share one once in some
// 10^10 full banks.
class RepeatIndex {
public:
    // What the index compares of a question: a hash of its two lines as
    // compared, none for a question without text, which repeats nothing.
    // Made once, for a look and a note of the same question.
    using Key = std::optional<std::uint64_t>;
    static Key KeyOf(const QuestionRecord& question);

    // The number of the first question noted with the same text, or 0.
    std::int32_t Repeated(const Key& key) const;
    std::int32_t Repeated(const QuestionRecord& question) const { return Repeated(KeyOf(question)); }
    // Notes the question under its number, unless its text is noted already.
    void Note(std::int32_t number, const Key& key);
    void Note(std::int32_t number, const QuestionRecord& question) { Note(number, KeyOf(question)); }

private:
    std::unordered_map<std::uint64_t, std::int32_t> first_;
};

// What spoils the question itself for callers, each a finding to follow
// "question n: ": empty, without question text, a right answer that is
// empty, an answer given twice, a right answer the callers contradict.
std::vector<std::string> QuestionSpoilers(const QuestionRecord& question);

}  // namespace data
