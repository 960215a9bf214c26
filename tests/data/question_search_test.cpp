#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/data_files.h"
#include "data/question_search.h"
#include "platform/dos_error.h"
#include "support/scratch_directory.h"

namespace data {
namespace {

using testing_support::ScratchDirectory;

QuestionRecord Question(std::int32_t n) {
    QuestionRecord question;
    BlankQuestion(question);
    question.QuestionNumber = static_cast<std::uint16_t>(n);
    question.QuestionLine1.Set("Plain " + std::to_string(n));
    return question;
}

class QuestionSearchTest : public ::testing::Test {
protected:
    void TearDown() override { QuestionBank.Close(); }

    // A bank of count plain questions, with special put in at position at.
    void OpenBank(std::int32_t count, std::int32_t at, const QuestionRecord& special) {
        std::string bytes;
        for (std::int32_t n = 0; n <= count; ++n) {
            const QuestionBytes record = EncodeQuestion(n == at ? special : Question(n));
            bytes.append(record.begin(), record.end());
        }
        dir.Write("QUESTION.DAT", bytes);
        ASSERT_EQ(QuestionBank.Open(dir / "QUESTION.DAT"), platform::DosOk);
    }

    ScratchDirectory dir;
};

// The search text comes in word case; each text of the question is put in
// word case and searched on its own.
TEST_F(QuestionSearchTest, MatchesInsideOneTextInWordCase) {
    struct Case {
        const char* name;
        int text;  // 0, 1: the lines; 2..5: the answers
        const char* holding;
        const char* search;
        bool found;
    };
    const Case cases[] = {
        {"first line, case folded", 0, "ICE cream", "Ice", true},
        {"second line", 1, "a nice day", "ice", true},
        {"answer 1", 2, "x 7# y", "7#", true},
        {"answer 4, at its very end", 5, "the end", "End", true},
        {"a word start is upper case", 0, "nice", "Ice", false},
        {"inside a word is lower case", 0, "NICE", "ICE", false},
        {"not across two texts", 0, "ends in 7", "7#", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QuestionRecord special = Question(900);
        const auto set = [&special](int text, const char* value) {
            if (text == 0) special.QuestionLine1.Set(value);
            if (text == 1) special.QuestionLine2.Set(value);
            if (text >= 2) special.Answers[static_cast<std::size_t>(text - 2)].Set(value);
        };
        set(c.text, c.holding);
        // The next text begins with the rest of the search text, which a
        // search over the texts joined would find.
        set(c.text + 1 <= 5 ? c.text + 1 : 4, "# and more");
        OpenBank(1000, 900, special);
        EXPECT_EQ(FindQuestion(1, c.search), c.found ? 900 : 1000);
        QuestionBank.Close();
    }
}

TEST_F(QuestionSearchTest, SearchesFromTheGivenQuestionAndLeavesTheLastOneReadInTheBuffer) {
    QuestionRecord special = Question(5);
    special.Answers[1].Set("Zebra crossing");
    OpenBank(1200, 5, special);
    EXPECT_EQ(FindQuestion(1, "Zebra"), 5);
    EXPECT_EQ(QuestionBuffer, special);
    EXPECT_EQ(FindQuestion(6, "Zebra"), 1200);
    EXPECT_EQ(QuestionBuffer, Question(1200));
    EXPECT_EQ(FindQuestion(1100, "Plain 1150"), 1150);
}

// A length byte past the room (a damaged file) reads as the whole room, as
// the question itself reads.
TEST_F(QuestionSearchTest, ALengthPastTheRoomReadsAsTheWholeRoom) {
    QuestionRecord special = Question(2);
    special.QuestionLine1.Set(std::string(74, '-') + "Q");
    OpenBank(3, 0, Question(0));
    std::string bytes = dir.Read("QUESTION.DAT");
    QuestionBytes record = EncodeQuestion(special);
    record[2] = 200;
    bytes.replace(2 * QuestionRecordSize, QuestionRecordSize, std::string(record.begin(), record.end()));
    QuestionBank.Close();
    dir.Write("QUESTION.DAT", bytes);
    ASSERT_EQ(QuestionBank.Open(dir / "QUESTION.DAT"), platform::DosOk);
    EXPECT_EQ(FindQuestion(1, "-q"), 2);
}

}  // namespace
}  // namespace data
