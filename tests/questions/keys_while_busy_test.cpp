// Keys that arrive while the question screens are busy (a beep, an export,
// an import, a delete, a shuffle) never reach the prompt that follows, while
// keys that arrive together at a waiting prompt are all taken.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/keys.h"
#include "console/screen.h"
#include "console/toolkit.h"
#include "data/data_files.h"
#include "platform/keyboard.h"
#include "platform/video.h"
#include "question_file_fixture.h"
#include "questions/question_file_menu.h"
#include "questions/question_state.h"

namespace {

using namespace console;
using question_files_test::QuestionFileTest;
using question_files_test::SampleQuestion;

constexpr const char* ConfirmText = "You are about to PERMENANTLY erase";
constexpr const char* ListTitle = " Select Question ";

class KeysWhileBusyTest : public QuestionFileTest {
protected:
    void SetUp() override {
        QuestionFileTest::SetUp();
        questions::ResetQuestionState();
        OpenSampleBank();
    }

    void OpenSampleBank() {
        if (data::QuestionBank.IsOpen()) data::QuestionBank.Close();
        std::vector<data::QuestionRecord> bank;
        for (int n = 1; n <= 20; ++n) bank.push_back(SampleQuestion(n));
        OpenBank(bank);
        FillBackground(15, 1);
    }

    static bool ScreenHolds(const std::string& text) {
        for (int row = 1; row <= 25; ++row) {
            if (platform::ScreenRow(row).find(text) != std::string::npos) return true;
        }
        return false;
    }

    void RunMenu() {
        Run(questions::QuestionFileMenu);
        EXPECT_TRUE(script.ScriptDone());
    }
};

TEST_F(KeysWhileBusyTest, AYesTypedDuringTheConfirmationBeepLeavesTheBoxWaiting) {
    const std::vector<data::QuestionRecord> before = BankRecords();
    script.Key('e').Key('d').KeysAfter(50, "y");
    script.Check([] { EXPECT_TRUE(ScreenHolds(ConfirmText)) << "the box still asks"; });
    script.Key('n').Key(KeyEsc).Key(KeyEsc);
    RunMenu();
    EXPECT_EQ(BankRecords(), before) << "no question was deleted";
}

TEST_F(KeysWhileBusyTest, AYesTypedOnceTheBoxWaitsDeletes) {
    script.Key('e').Key('d').KeysAfter(200, "y");
    script.Key(KeyEsc).Key(KeyEsc);
    RunMenu();
    EXPECT_EQ(data::QuestionCount(), 19);
}

// Each piece of work takes file operations of 5 ms each; a key arrives 10 ms
// into it that would act on the screen after it. The menu or list that comes
// back afterwards must wait for a fresh key.
TEST_F(KeysWhileBusyTest, KeysArrivingDuringLongWorkAreDropped) {
    struct Case {
        const char* name;
        std::string keysStartingWork;  // the last one starts the work
        char keyDuringWork;
        const char* mustNotShow;  // what that key would have opened
        int escapesToLeave;
        int questionsAfter;  // the work was done
    };
    const Case cases[] = {
        {"export", "w\r", 'e', ListTitle, 1, 20},
        {"import", "r\r\r", 'e', ListTitle, 1, 1},
        {"delete", "edy", 'd', ConfirmText, 2, 19},
        {"shuffle", "er20\r", 'd', ConfirmText, 2, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        questions::ResetQuestionState();
        OpenSampleBank();
        WriteFile("Question.Txt", "Imported\r\n\r\nA\r\nB\r\nC\r\nD\r\n2\r\n0\r\n0\r\n\r\n");
        script.FileOperationsTake(5);
        script.Keys(c.keysStartingWork);
        script.KeysAfter(10, std::string(1, c.keyDuringWork));
        script.Check([&] { EXPECT_FALSE(ScreenHolds(c.mustNotShow)) << platform::ScreenDump(); });
        for (int i = 0; i < c.escapesToLeave; ++i) script.Key(KeyEsc);
        RunMenu();
        EXPECT_FALSE(platform::KeyPressed());
        EXPECT_EQ(data::QuestionCount(), c.questionsAfter);
    }
}

TEST_F(KeysWhileBusyTest, ABurstOfHotKeysGoesThroughMenuAndList) {
    const std::vector<data::QuestionRecord> before = BankRecords();
    script.TypeAhead("ed");
    script.Check([] { EXPECT_TRUE(ScreenHolds(ConfirmText)) << "the list took the second key"; });
    script.Key('n').TypeAhead("\x1b\x1b");
    RunMenu();
    EXPECT_EQ(BankRecords(), before);
}

}  // namespace
