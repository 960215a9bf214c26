#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "console/keys.h"
#include "console/record_list.h"
#include "console/region_stack.h"
#include "console/screen.h"
#include "console/text.h"
#include "console/toolkit.h"
#include "data/question_record.h"
#include "platform/dos_error.h"
#include "platform/random.h"
#include "platform/video.h"
#include "question_bank_fixture.h"
#include "support/file_bytes.h"
#include "questions/question_list.h"
#include "questions/shuffle.h"

namespace {

using namespace console;
using testing_support::QuestionBankTest;

const std::string ShuffleHint = " How many times should SparkEd swap two questions? ";

class ShuffleTest : public QuestionBankTest {
protected:
    void Shuffle() {
        Run([] { questions::ShuffleQuestions(); });
        EXPECT_TRUE(script.ScriptDone());
        EXPECT_FALSE(AbortFlag);
        EXPECT_EQ(RegionDepth(), 0);
    }

    void TypePasses(const std::string& passes) { script.Keys(passes).Key(KeyEnter); }

    void ExpectPrompt() {
        script.Check([this] {
            EXPECT_EQ(Text(11, 11, 19), " Number of passes? ");
            EXPECT_EQ(AttributeAt(11, 11), 0x1F);
            EXPECT_EQ(Text(17, 12, 5), std::string(5, '\xB0'));  // an empty field
            EXPECT_EQ(Row(25), PadRight(ShuffleHint, 80));
        });
    }

    // The questions with their numbers set aside, in file order.
    static std::vector<data::QuestionBytes> Contents() {
        std::vector<data::QuestionBytes> contents;
        for (std::int32_t n = 1; n < RecordsInFile(); ++n) {
            data::QuestionRecord record = RecordInFile(n);
            record.QuestionNumber = 0;
            contents.push_back(data::EncodeQuestion(record));
        }
        return contents;
    }
};

TEST_F(ShuffleTest, KeepsEveryQuestionAndNumbersEachByItsPosition) {
    struct Case {
        std::int32_t questions;
        const char* passes;
    };
    const Case cases[] = {{2, "1"}, {2, "9"}, {10, "1"}, {10, "37"}, {25, "500"}, {3, "32767"}};
    std::uint32_t seed = 1;
    for (const Case& shuffle : cases) {
        SCOPED_TRACE(std::to_string(shuffle.questions) + " questions, " + shuffle.passes + " passes");
        platform::Randomize(seed++);
        OpenSampleBank(shuffle.questions);
        std::vector<data::QuestionBytes> before = Contents();
        const std::vector<std::uint8_t> placeholder = FileBytes();
        TypePasses(shuffle.passes);
        Shuffle();
        ASSERT_EQ(RecordsInFile(), shuffle.questions + 1);
        for (std::int32_t n = 1; n <= shuffle.questions; ++n) EXPECT_EQ(RecordInFile(n).QuestionNumber, n);
        std::vector<data::QuestionBytes> after = Contents();
        std::sort(before.begin(), before.end());
        std::sort(after.begin(), after.end());
        EXPECT_EQ(after, before);
        const std::vector<std::uint8_t> now = FileBytes();
        EXPECT_TRUE(std::equal(now.begin(), now.begin() + data::QuestionRecordSize, placeholder.begin()));
        data::QuestionBank.Close();
    }
}

TEST_F(ShuffleTest, TwoQuestionsAfterOnePassAreInEitherOrder) {
    bool sawSwap = false;
    bool sawSame = false;
    for (std::uint32_t seed = 1; seed <= 40 && !(sawSwap && sawSame); ++seed) {
        platform::Randomize(seed);
        OpenSampleBank(2);
        TypePasses("1");
        Shuffle();
        const data::QuestionRecord first = RecordInFile(1);
        const data::QuestionRecord second = RecordInFile(2);
        EXPECT_EQ(first.QuestionNumber, 1);
        EXPECT_EQ(second.QuestionNumber, 2);
        const bool swapped = first.QuestionLine1.Value() == "Question 2";
        EXPECT_EQ(second.QuestionLine1.Value(), swapped ? "Question 1" : "Question 2");
        (swapped ? sawSwap : sawSame) = true;
        data::QuestionBank.Close();
    }
    EXPECT_TRUE(sawSwap);
    EXPECT_TRUE(sawSame);
}

TEST_F(ShuffleTest, OneQuestionOnlyGetsItsNumber) {
    data::QuestionRecord question = SampleQuestion(1);
    question.QuestionNumber = 777;
    OpenBank(std::vector<data::QuestionRecord>{question});
    TypePasses("5");
    Shuffle();
    question.QuestionNumber = 1;
    EXPECT_EQ(FileBytes(), BankBytes({question}));
}

TEST_F(ShuffleTest, AnEmptyBankFailsOnceWithError100AndWritesNothing) {
    OpenSampleBank(0);
    const std::vector<std::uint8_t> before = FileBytes();
    ExpectPrompt();
    TypePasses("3");
    script.Check([this] {
        EXPECT_NE(Row(11).find("Error #100 occured during randomization"), std::string::npos);
        EXPECT_EQ(AttributeAt(3, 10), 0x4F);
        EXPECT_TRUE(AbortFlag);
    });
    script.Key(KeyEnter);
    Shuffle();
    EXPECT_EQ(FileBytes(), before);
    EXPECT_EQ(Row(25), PadRight(ShuffleHint, 80));
}

// Help clears AbortFlag when it closes; the shuffle must still end.
TEST_F(ShuffleTest, AFailedPassEndsTheShuffleEvenAfterHelpInItsErrorBox) {
    OpenSampleBank(0);
    TypePasses("3");
    script.Extended(ScanF1).Key(KeyEsc);  // the help menu, left at once
    script.Check([this] { EXPECT_NE(Row(11).find("Error #100"), std::string::npos); });
    script.Key(KeyEnter);
    Shuffle();
}

TEST_F(ShuffleTest, AFailedWriteStopsThePassAndTheShuffle) {
    OpenSampleBank(2);
    const std::vector<std::uint8_t> before = FileBytes();
    script.Keys("4");
    // After Enter: the size of the bank, then per pass read a, read b, write a, write b.
    script.Check([] { platform::FailFileOperation(4, platform::DosAccessDenied); });
    script.Key(KeyEnter);
    script.Check([this] { EXPECT_NE(Row(11).find("Error #5 occured during randomization"), std::string::npos); });
    script.Key(KeyEnter);
    Shuffle();
    EXPECT_EQ(FileBytes(), before);
}

TEST_F(ShuffleTest, ThePromptComesBackUntilTheTextIsASixteenBitNumber) {
    OpenSampleBank(4);
    const std::vector<std::uint8_t> before = FileBytes();
    for (const char* typed : {"", "abc", "40000", "99999", "32768", "1 "}) {
        ExpectPrompt();
        TypePasses(typed);
    }
    ExpectPrompt();
    script.Key(KeyEsc);  // Esc leaves an empty text: asked again
    ExpectPrompt();
    TypePasses("-5");  // no pass at all
    Shuffle();
    EXPECT_EQ(FileBytes(), before);
}

TEST_F(ShuffleTest, ZeroPassesOpenAndCloseTheProgressBoxAndTheListShowsItsFirstPage) {
    OpenSampleBank(40);
    const std::vector<std::uint8_t> before = FileBytes();
    script.Extended(ScanPgDn).Extended(ScanDown).Key('R');
    ExpectPrompt();
    TypePasses("0");
    script.Check([this] {
        EXPECT_EQ(Text(5, 4, 5), "    1");
        EXPECT_EQ(AttributeAt(5, 4), 0x70);
        EXPECT_EQ(Row(25), PadRight(ShuffleHint, 80));
    });
    script.Key(KeyEsc);
    Run([] { questions::QuestionList(); });
    EXPECT_TRUE(script.ScriptDone());
    EXPECT_EQ(FileBytes(), before);
}

TEST_F(ShuffleTest, EscInTheErrorBoxClosesTheList) {
    OpenSampleBank(0);
    script.Key('r');
    TypePasses("2");
    script.Key(KeyEsc);
    Run([] { questions::QuestionList(); });
    EXPECT_TRUE(script.ScriptDone());
    EXPECT_EQ(RegionDepth(), 0);
    EXPECT_EQ(LastKey, KeyEsc);
}

TEST_F(ShuffleTest, ABankReplacedMeanwhileIsNotShuffled) {
    OpenSampleBank(10);
    const std::string oldBytes = testing_support::FileBytes("QUESTION.DAT");
    ASSERT_EQ(::link("QUESTION.DAT", "old.dat"), 0);
    testing_support::PutFile("new.dat", oldBytes);
    ASSERT_EQ(std::rename("new.dat", "QUESTION.DAT"), 0);
    TypePasses("50");
    script.Check([this] {
        EXPECT_EQ(Text(8, 11, 64), "QUESTION.DAT was replaced or removed; restart SparkEd to see it.");
    });
    script.Key(KeyEnter);
    Shuffle();
    EXPECT_EQ(testing_support::FileBytes("QUESTION.DAT"), oldBytes);
    EXPECT_EQ(testing_support::FileBytes("old.dat"), oldBytes);
}

}  // namespace
