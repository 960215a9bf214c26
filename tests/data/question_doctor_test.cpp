// The question doctor on records alone: the binomial rule at its edges, and
// which questions count as the same.
#include "data/question_doctor.h"

#include <gtest/gtest.h>

#include <string>

#include "data/shown_text.h"

namespace {

using data::CallersContradictRightAnswer;
using data::QuestionRecord;

// The edges, worked out exactly with whole numbers: for each count of
// answers, the largest right count reported and the smallest one not.
TEST(QuestionDoctorTest, TheBinomialRuleAtItsEdges) {
    const struct {
        std::int32_t answered;
        std::int32_t largestReported;  // -1: none is
    } cases[] = {
        {19, -1},  // too few answers to judge, even never right
        {20, 0},   {37, 3}, {40, 3}, {100, 14}, {1000, 218}, {65534, 16125},
        // The nearest to the level below 700 answers: 0.99937 % of 494 answers
        // at 101 right is reported, 1.00071 % of 307 at 59 right is not.
        {494, 101}, {307, 58},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answered);
        if (c.largestReported >= 0) {
            EXPECT_TRUE(CallersContradictRightAnswer(c.largestReported, c.answered - c.largestReported));
            EXPECT_TRUE(CallersContradictRightAnswer(0, c.answered));
        }
        const std::int32_t smallestUnreported = c.largestReported + 1;
        EXPECT_FALSE(CallersContradictRightAnswer(smallestUnreported, c.answered - smallestUnreported));
        EXPECT_FALSE(CallersContradictRightAnswer(c.answered / 4, c.answered - c.answered / 4));
        EXPECT_FALSE(CallersContradictRightAnswer(c.answered, 0));
    }
    // Right 11 of 40 is what guessing often gives.
    EXPECT_FALSE(CallersContradictRightAnswer(11, 29));
    // Counts the game never leaves say nothing.
    EXPECT_FALSE(CallersContradictRightAnswer(-1, 100));
    EXPECT_FALSE(CallersContradictRightAnswer(0, -100));
}

QuestionRecord Question(const std::string& line1, const std::string& line2 = "") {
    QuestionRecord question;
    data::BlankQuestion(question);
    question.QuestionLine1.Set(line1);
    question.QuestionLine2.Set(line2);
    return question;
}

TEST(QuestionDoctorTest, QuestionsAreTheSameWithCaseAndRunsOfBlanksAside) {
    data::RepeatIndex index;
    index.Note(6, Question("Who wrote  Hamlet?", "An English poet"));
    index.Note(7, Question("who wrote hamlet?", "an english poet"));  // 6 is noted first and stays
    const struct {
        const char* name;
        QuestionRecord question;
        std::int32_t repeated;
    } cases[] = {
        {"the same", Question("Who wrote  Hamlet?", "An English poet"), 6},
        {"another case", Question("WHO WROTE HAMLET?", "an ENGLISH poet"), 6},
        {"blanks around and between", Question("  Who \t wrote Hamlet?  ", "An   English poet "), 6},
        {"a blank less between words", Question("Who wroteHamlet?", "An English poet"), 0},
        {"a mark more", Question("Who wrote Hamlet?!", "An English poet"), 0},
        {"the lines run together", Question("Who wrote Hamlet? An English poet"), 0},
        {"the lines swapped", Question("An English poet", "Who wrote Hamlet?"), 0},
        {"an accented letter is not folded", Question("Who wrote Hamlet?", "An \x82nglish poet"), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(index.Repeated(c.question), c.repeated);
    }
}

TEST(QuestionDoctorTest, AQuestionWithoutTextRepeatsNone) {
    data::RepeatIndex index;
    index.Note(1, Question(""));
    index.Note(2, Question("  ", "\t"));
    EXPECT_EQ(index.Repeated(Question("")), 0);
    EXPECT_EQ(index.Repeated(Question(" ", " ")), 0);
    EXPECT_TRUE(data::HasNoQuestionText(Question(" ", "\t")));
    EXPECT_FALSE(data::HasNoQuestionText(Question("", ".")));
}

TEST(QuestionDoctorTest, TextsAreShownWithoutACodeATerminalActsOn) {
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        {"Plain text, 1 to 9!", "Plain text, 1 to 9!"},
        {"\x1b[2J", "\\x1b[2J"},
        {std::string("a\0b", 3), "a\\x00b"},
        {"tab\there\r\n", "tab\\x09here\\x0d\\x0a"},
        {"\x7f\x80\x9b\xff", "\\x7f\\x80\\x9b\\xff"},
        {"back\\slash", "back\\\\slash"},
    };
    for (const auto& c : cases) EXPECT_EQ(data::ShownSafely(c.text), c.shown);
}

}  // namespace
