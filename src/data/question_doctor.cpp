#include "data/question_doctor.h"

#include <array>
#include <cmath>
#include <string_view>

#include "data/shown_text.h"

namespace data {

namespace {

constexpr double ReportedBelow = 0.01;
constexpr double GuessedRight = 0.25;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

char Folded(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Calls take(c) for each character of the text as it is compared: in lower
// case, blanks at either end dropped and each run of them inside as one.
template <typename Take>
void ForEachCompared(std::string_view text, Take take) {
    bool blankPending = false;
    bool started = false;
    for (const char c : text) {
        if (IsBlank(c)) {
            blankPending = started;
            continue;
        }
        if (blankPending) take(' ');
        blankPending = false;
        started = true;
        take(Folded(c));
    }
}

bool IsBlankText(std::string_view text) {
    for (const char c : text) {
        if (!IsBlank(c)) return false;
    }
    return true;
}

std::string Compared(std::string_view text) {
    std::string compared;
    ForEachCompared(text, [&](char c) { compared += c; });
    return compared;
}

// FNV-1a over both lines as compared, a line end between them.
std::uint64_t TextHash(const QuestionRecord& question) {
    std::uint64_t hash = 14695981039346656037ull;
    const auto take = [&](char c) {
        hash ^= static_cast<std::uint8_t>(c);
        hash *= 1099511628211ull;
    };
    ForEachCompared(question.QuestionLine1.View(), take);
    take('\n');
    ForEachCompared(question.QuestionLine2.View(), take);
    return hash;
}

bool HasNoAnswer(const QuestionRecord& question) {
    for (const auto& answer : question.Answers) {
        if (!IsBlankText(answer.View())) return false;
    }
    return true;
}

// Each answer that repeats an earlier one of the question, said once.
void CheckRepeatedAnswers(const QuestionRecord& question, std::vector<std::string>& findings) {
    std::array<std::string, 4> compared;
    for (std::size_t i = 0; i < compared.size(); ++i) compared[i] = Compared(question.Answers[i].View());
    for (std::size_t later = 1; later < compared.size(); ++later) {
        if (compared[later].empty()) continue;
        for (std::size_t earlier = 0; earlier < later; ++earlier) {
            if (compared[earlier] == compared[later]) {
                findings.push_back("answer " + std::to_string(later + 1) + " repeats answer " +
                                   std::to_string(earlier + 1) + " (\"" +
                                   ShownSafely(question.Answers[later].View()) + "\")");
                break;
            }
        }
    }
}

// The chance of at most right right answers of answered ones by guessing,
// summed from right down: below the expected count the terms fall fast, so
// the sum ends long before 0 when the counts are large.
double ChanceOfAtMost(std::int32_t right, std::int32_t answered) {
    const double k = right;
    const double n = answered;
    double term = std::exp(std::lgamma(n + 1) - std::lgamma(k + 1) - std::lgamma(n - k + 1) +
                           k * std::log(GuessedRight) + (n - k) * std::log(1 - GuessedRight));
    // Too small for a double: far below any level.
    if (term == 0) return 0;
    double sum = 0;
    const double wrongPerRight = (1 - GuessedRight) / GuessedRight;
    for (std::int32_t i = right; i >= 0; --i) {
        sum += term;
        if (term < sum * 1e-17) break;
        term *= wrongPerRight * i / (n - i + 1);
    }
    return sum;
}

}  // namespace

bool CallersContradictRightAnswer(std::int32_t timesRight, std::int32_t timesWrong) {
    if (timesRight < 0 || timesWrong < 0) return false;
    const std::int32_t answered = timesRight + timesWrong;
    if (answered < FewestAnswersJudged) return false;
    // At or above the count guessing gives, the chance is near one half.
    if (4 * static_cast<std::int64_t>(timesRight) >= answered) return false;
    return ChanceOfAtMost(timesRight, answered) < ReportedBelow;
}

bool HasNoQuestionText(const QuestionRecord& question) {
    return IsBlankText(question.QuestionLine1.View()) && IsBlankText(question.QuestionLine2.View());
}

RepeatIndex::Key RepeatIndex::KeyOf(const QuestionRecord& question) {
    if (HasNoQuestionText(question)) return std::nullopt;
    return TextHash(question);
}

std::int32_t RepeatIndex::Repeated(const Key& key) const {
    if (!key) return 0;
    const auto found = first_.find(*key);
    return found == first_.end() ? 0 : found->second;
}

void RepeatIndex::Note(std::int32_t number, const Key& key) {
    if (key) first_.try_emplace(*key, number);
}

std::vector<std::string> QuestionSpoilers(const QuestionRecord& question) {
    std::vector<std::string> findings;
    if (HasNoQuestionText(question)) {
        if (HasNoAnswer(question)) {
            findings.push_back("is empty: no question text and no answer");
            return findings;
        }
        findings.push_back("has no question text");
    }
    const std::uint8_t right = question.CorrectAnswer;
    if (right >= 1 && right <= 4 && IsBlankText(question.Answers[right - 1].View())) {
        findings.push_back("the right answer " + std::to_string(right) + " is empty");
    }
    CheckRepeatedAnswers(question, findings);
    if (CallersContradictRightAnswer(question.TimesRight, question.TimesWrong)) {
        findings.push_back("right " + std::to_string(question.TimesRight) + " of " +
                           std::to_string(question.TimesRight + question.TimesWrong) + " times; is answer " +
                           std::to_string(right) + " the right one?");
    }
    return findings;
}

}  // namespace data
