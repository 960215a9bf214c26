#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "console/keys.h"
#include "console/record_list.h"
#include "console/region_stack.h"
#include "console/screen.h"
#include "console/text.h"
#include "console/toolkit.h"
#include "data/question_record.h"
#include "data/question_shuffle.h"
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

std::vector<std::string> DirectoryEntries() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(".")) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

class ShuffleTest : public QuestionBankTest {
protected:
    void Shuffle() {
        Run([] { questions::ShuffleQuestions(); });
        EXPECT_TRUE(script.ScriptDone());
        EXPECT_FALSE(AbortFlag);
        EXPECT_EQ(RegionDepth(), 0);
    }

    void TypePasses(const std::string& passes) { script.Keys(passes).Key(KeyEnter); }

    // The box of a shuffle that failed with error 101, then Enter on it;
    // its second line says whether a question may stand twice.
    void ExpectShortWriteBox(bool questionTwice) {
        script.Check([this, questionTwice] {
            EXPECT_NE(Row(11).find("Error #101 occured during randomization"), std::string::npos) << Row(11);
            if (questionTwice) {
                EXPECT_NE(Row(12).find("The bank may hold a question twice."), std::string::npos) << Row(12);
            } else {
                EXPECT_EQ(Row(12).find("twice"), std::string::npos) << Row(12);
            }
        });
        script.Key(KeyEnter);
    }

    // Seeds the random source so that one pass on a bank of three swaps two
    // different questions.
    static void SeedForASwapOfTwoOfThree() {
        std::uint32_t seed = 1;
        for (;; ++seed) {
            platform::Randomize(seed);
            if (platform::Random(3) != platform::Random(3)) break;
        }
        platform::Randomize(seed);
    }

    // The sample bank of four once the swap of questions 1 and 3 is done,
    // each carrying its new position.
    static std::vector<data::QuestionRecord> OneAndThreeSwapped() {
        std::vector<data::QuestionRecord> questions = SampleQuestions(4);
        std::swap(questions[0], questions[2]);
        questions[0].QuestionNumber = 1;
        questions[2].QuestionNumber = 3;
        return questions;
    }

    void ExpectPrompt() {
        script.Check([this] {
            EXPECT_EQ(Text(11, 11, 19), " Number of passes? ");
            EXPECT_EQ(AttributeAt(11, 11), 0x1F);
            EXPECT_EQ(Text(17, 12, 5), std::string(5, '\xB0'));  // an empty field
            EXPECT_EQ(Row(25), PadRight(ShuffleHint, 80));
        });
    }

    // A pass (seeded so that it swaps two different questions) whose second
    // write and all after it fail, so that its first cannot be put back: the
    // journal stays, as the box says.
    void CutASwapShortOnTheScreen() {
        SeedForASwapOfTwoOfThree();
        script.Keys("1");
        // After Enter: the bank's size, the journal's four steps, read a,
        // read b, the journal entry, write a; then write b and all after it fail.
        script.Check([] { platform::InjectFileFault(10, platform::DosShortWrite, platform::FaultKind::FromThenOn); });
        script.Key(KeyEnter);
        ExpectShortWriteBox(true);
        Shuffle();
        platform::FailFileOperation(0, 0);
    }

    // Each question of before once, in whatever order, numbered by its
    // position, and no journal left.
    void ExpectEveryQuestionOnce(std::vector<data::QuestionBytes> before) {
        std::vector<data::QuestionBytes> after = Contents();
        std::sort(after.begin(), after.end());
        std::sort(before.begin(), before.end());
        EXPECT_EQ(after, before);
        for (std::int32_t n = 1; n < RecordsInFile(); ++n) EXPECT_EQ(RecordInFile(n).QuestionNumber, n);
        EXPECT_EQ(DirectoryEntries(), std::vector<std::string>{"QUESTION.DAT"});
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

// One pass on a bank of three, failing each of its file operations in turn:
// the bank is as it was, the box tells, and no journal is left behind.
TEST_F(ShuffleTest, AFailedPassLeavesTheBankAsItWasAndNoJournal) {
    // After Enter: the bank's size; the journal made, its first entry,
    // synced, its directory synced; then the pass: read a, read b, the
    // journal entry, write a, write b. Closing the journal and syncing the
    // bank come after that.
    constexpr int PassOperations = 10;
    for (const platform::FaultKind kind : {platform::FaultKind::Refused, platform::FaultKind::Short}) {
        for (int k = 1; k <= PassOperations; ++k) {
            SCOPED_TRACE(testing::Message() << "operation " << k << (kind == platform::FaultKind::Short ? ", short" : ""));
            OpenSampleBank(3);
            const std::vector<std::uint8_t> before = FileBytes();
            platform::Randomize(static_cast<std::uint32_t>(k));
            script.Keys("1");
            script.Check([k, kind] { platform::InjectFileFault(k, platform::DosShortWrite, kind); });
            script.Key(KeyEnter);
            ExpectShortWriteBox(false);
            Shuffle();
            platform::FailFileOperation(0, 0);
            EXPECT_EQ(FileBytes(), before);
            EXPECT_EQ(DirectoryEntries(), std::vector<std::string>{"QUESTION.DAT"});
            data::QuestionBank.Close();
        }
    }
}

// When the disk refuses the second write and everything after it, the
// first cannot be put back: the box says what that may mean, and the
// journal stays, so that the next start-up finishes the swap.
TEST_F(ShuffleTest, ASwapThatCannotBeUndoneIsFinishedByTheNextStart) {
    OpenSampleBank(3);
    const std::vector<data::QuestionBytes> before = Contents();
    CutASwapShortOnTheScreen();
    EXPECT_NE(Contents(), before);  // one question twice, one gone
    EXPECT_EQ(DirectoryEntries(), (std::vector<std::string>{".QUESTION.DAT.shuffle", "QUESTION.DAT"}));

    const data::RecoveryOutcome recovery = data::RecoverInterruptedShuffle();
    EXPECT_EQ(recovery.result, data::ShuffleRecovery::SwapFinished);
    ExpectEveryQuestionOnce(before);
}

// The journal that such a failed pass left does not stand in the way of
// the next shuffle of the same session: its swap is finished on the spot and
// the new shuffle goes on, with every question once at the end.
TEST_F(ShuffleTest, AShuffleAfterAFailedPassFinishesItsSwapAndGoesOn) {
    OpenSampleBank(3);
    const std::vector<data::QuestionBytes> before = Contents();
    CutASwapShortOnTheScreen();
    ASSERT_EQ(DirectoryEntries(), (std::vector<std::string>{".QUESTION.DAT.shuffle", "QUESTION.DAT"}));

    TypePasses("5");
    Shuffle();
    EXPECT_EQ(Row(11).find("Error"), std::string::npos) << Row(11);
    ExpectEveryQuestionOnce(before);
}

// One that cannot be applied is set aside, and the box says why no shuffle
// was made.
TEST_F(ShuffleTest, AShuffleAfterAFailedPassSaysWhyItCannotStart) {
    OpenSampleBank(3);
    CutASwapShortOnTheScreen();
    // The bank changed since (a question the game replaced, say): the swap
    // no longer fits it.
    data::QuestionRecord other = SampleQuestion(9);
    other.QuestionNumber = 1;
    ASSERT_EQ(data::WriteQuestion(1, other), platform::DosOk);
    ASSERT_EQ(data::WriteQuestion(3, other), platform::DosOk);
    const std::vector<std::uint8_t> changed = FileBytes();

    TypePasses("5");
    script.Check([this] {
        EXPECT_NE(Row(11).find("A shuffle journal was found that does not fit QUESTION.DAT."), std::string::npos)
            << Row(11);
        EXPECT_NE(Row(12).find("It was set aside as .QUESTION.DAT.shuffle.set-aside."), std::string::npos) << Row(12);
        EXPECT_NE(Row(13).find("The bank may hold a question twice; no shuffle was made."), std::string::npos)
            << Row(13);
    });
    script.Key(KeyEnter);
    Shuffle();
    EXPECT_EQ(FileBytes(), changed);
    EXPECT_EQ(DirectoryEntries(), (std::vector<std::string>{".QUESTION.DAT.shuffle.set-aside", "QUESTION.DAT"}));
}

// The journal is made exclusively: a file or a link under its name (one
// the game's user planted) makes the shuffle fail before it writes anything.
TEST_F(ShuffleTest, AJournalNameThatIsTakenIsNeverWrittenThrough) {
    OpenSampleBank(3);
    const std::vector<std::uint8_t> before = FileBytes();
    testing_support::PutFile("target", "root's file");
    ASSERT_EQ(::symlink("target", ".QUESTION.DAT.shuffle"), 0);
    TypePasses("5");
    script.Check([this] { EXPECT_NE(Row(11).find("Error #5 occured during randomization"), std::string::npos); });
    script.Key(KeyEnter);
    Shuffle();
    EXPECT_EQ(FileBytes(), before);
    EXPECT_EQ(testing_support::FileBytes("target"), "root's file");
}

// The bank's sync at the end is what lets the journal go: a disk that
// refuses it is told, and the journal stays, so that the next start-up
// finishes the last swap again rather than trust a bank not on the disk.
TEST_F(ShuffleTest, ABankThatCannotBeSyncedAtTheEndKeepsItsJournalForTheNextStart) {
    OpenSampleBank(3);
    const std::vector<data::QuestionBytes> before = Contents();
    SeedForASwapOfTwoOfThree();
    script.Keys("1");
    // After Enter: the bank's size, the journal's four steps, the pass's
    // five, the journal closed; then the bank's sync.
    script.Check([] { platform::FailFileOperation(12, platform::DosShortWrite); });
    script.Key(KeyEnter);
    ExpectShortWriteBox(false);
    Shuffle();
    const std::vector<data::QuestionBytes> swapped = Contents();
    EXPECT_NE(swapped, before);
    EXPECT_EQ(std::multiset(swapped.begin(), swapped.end()), std::multiset(before.begin(), before.end()));
    EXPECT_EQ(DirectoryEntries(), (std::vector<std::string>{".QUESTION.DAT.shuffle", "QUESTION.DAT"}));

    EXPECT_EQ(data::RecoverInterruptedShuffle().result, data::ShuffleRecovery::SwapFinished);
    EXPECT_EQ(Contents(), swapped);
    EXPECT_EQ(DirectoryEntries(), std::vector<std::string>{"QUESTION.DAT"});
}

// A swap of questions 1 and 3 cut short after its first write, as a kill
// between the two writes leaves it: question 3 twice, question 1 only in
// the journal.
void CutASwapShort() {
    data::QuestionShuffle shuffle;
    ASSERT_EQ(shuffle.Start(), platform::DosOk);
    // read a, read b, the journal entry, write a, then write b fails.
    platform::InjectFileFault(5, platform::DosShortWrite, platform::FaultKind::FromThenOn);
    EXPECT_NE(shuffle.Swap(1, 3).error, platform::DosOk);
    platform::FailFileOperation(0, 0);
}

// Start-up applies only a journal that fits the bank; any other is set
// aside, renamed and not applied, and the bank is left as it stands.
TEST_F(ShuffleTest, OnlyAJournalThatFitsTheBankIsApplied) {
    using data::ShuffleRecovery;
    const struct {
        const char* description;
        std::function<void()> change;
        ShuffleRecovery expected;
    } cases[] = {
        {"as the kill left it", [] {}, ShuffleRecovery::SwapFinished},
        {"question 3 has another text since",
         [] {
             data::QuestionRecord changed = RecordInFile(3);
             changed.QuestionLine1.Set("Another question?");
             ASSERT_EQ(data::WriteQuestion(3, changed), platform::DosOk);
         },
         ShuffleRecovery::SetAside},
        {"the bank was cut below its positions", [] { ASSERT_EQ(data::QuestionBank.Truncate(3), platform::DosOk); },
         ShuffleRecovery::SetAside},
        {"a byte of the journal is wrong",
         [] {
             std::string journal = testing_support::FileBytes(".QUESTION.DAT.shuffle");
             journal[20] = static_cast<char>(journal[20] ^ 1);
             testing_support::PutFile(".QUESTION.DAT.shuffle", journal);
         },
         ShuffleRecovery::SetAside},
        {"the journal is cut short",
         [] { std::filesystem::resize_file(".QUESTION.DAT.shuffle", 500); },
         ShuffleRecovery::SetAside},
        {"a link in its place",
         [] {
             std::filesystem::rename(".QUESTION.DAT.shuffle", "elsewhere");
             std::filesystem::create_symlink("elsewhere", ".QUESTION.DAT.shuffle");
         },
         ShuffleRecovery::SetAside},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        OpenSampleBank(4);
        CutASwapShort();
        c.change();
        const std::vector<std::uint8_t> before = FileBytes();
        const std::string elsewhere = testing_support::FileBytes("elsewhere");
        EXPECT_EQ(data::RecoverInterruptedShuffle().result, c.expected);
        if (c.expected == ShuffleRecovery::SwapFinished) {
            EXPECT_EQ(FileBytes(), BankBytes(OneAndThreeSwapped()));
            EXPECT_EQ(DirectoryEntries(), std::vector<std::string>{"QUESTION.DAT"});
        } else {
            EXPECT_EQ(FileBytes(), before);
            EXPECT_TRUE(std::filesystem::is_symlink(".QUESTION.DAT.shuffle.set-aside") ||
                        std::filesystem::is_regular_file(".QUESTION.DAT.shuffle.set-aside"));
            EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(".QUESTION.DAT.shuffle")));
            EXPECT_EQ(testing_support::FileBytes("elsewhere"), elsewhere);
        }
        // Nothing is left to do at the next start.
        EXPECT_EQ(data::RecoverInterruptedShuffle().result, ShuffleRecovery::NothingToDo);
        data::QuestionBank.Close();
        std::filesystem::remove(".QUESTION.DAT.shuffle.set-aside");
        std::filesystem::remove("elsewhere");
    }
}

// The game goes on counting answers between the kill and the next start:
// the swap is finished all the same, with the counts the game added to the
// question that still stands in the bank (twice here: both copies count).
TEST_F(ShuffleTest, AJournalIsAppliedWithTheCountsTheGameAddedSince) {
    const struct {
        const char* description;
        std::int32_t countedAt;  // where the game counted question 3
        bool swapDone;           // the kill came after the swap's second write
    } cases[] = {
        {"question 3 counted at its old place", 3, false},
        {"question 3 counted at its new place", 1, false},
        {"both questions counted after the whole swap", 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        OpenSampleBank(4);
        CutASwapShort();
        if (c.swapDone) {
            data::QuestionRecord first = SampleQuestion(1);
            first.QuestionNumber = 3;
            ASSERT_EQ(data::WriteQuestion(3, first), platform::DosOk);
            for (const std::int32_t at : {1, 3}) {
                data::QuestionRecord counted = RecordInFile(at);
                counted.TimesRight = static_cast<std::int16_t>(900 + at);
                ASSERT_EQ(data::WriteQuestion(at, counted), platform::DosOk);
            }
        } else {
            data::QuestionRecord counted = RecordInFile(c.countedAt);
            counted.TimesRight = 999;
            counted.TimesWrong = -2;
            ASSERT_EQ(data::WriteQuestion(c.countedAt, counted), platform::DosOk);
        }
        const data::QuestionRecord atOne = RecordInFile(1);
        const data::QuestionRecord atThree = RecordInFile(3);

        EXPECT_EQ(data::RecoverInterruptedShuffle().result, data::ShuffleRecovery::SwapFinished);
        std::vector<data::QuestionRecord> expected = OneAndThreeSwapped();
        expected[0].TimesRight = atOne.TimesRight;
        expected[0].TimesWrong = atOne.TimesWrong;
        if (c.swapDone) {
            expected[2].TimesRight = atThree.TimesRight;
            expected[2].TimesWrong = atThree.TimesWrong;
        }
        EXPECT_EQ(FileBytes(), BankBytes(expected));
        EXPECT_EQ(DirectoryEntries(), std::vector<std::string>{"QUESTION.DAT"});
        data::QuestionBank.Close();
    }
}

// A journal this user cannot open or read may be sound: it is neither
// applied nor set aside, and a later start that can read it finishes the swap.
TEST_F(ShuffleTest, AJournalThatCannotBeReadIsKeptForALaterStart) {
    const struct {
        const char* description;
        int failingOperation;
    } cases[] = {{"the open is refused", 1}, {"its size cannot be told", 2}, {"its read fails", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        OpenSampleBank(4);
        CutASwapShort();
        const std::vector<std::uint8_t> bank = FileBytes();
        const std::string journal = testing_support::FileBytes(".QUESTION.DAT.shuffle");
        platform::FailFileOperation(c.failingOperation, platform::DosAccessDenied);
        const data::RecoveryOutcome outcome = data::RecoverInterruptedShuffle();
        platform::FailFileOperation(0, 0);
        EXPECT_EQ(outcome.result, data::ShuffleRecovery::Unreadable);
        EXPECT_EQ(outcome.error, platform::DosAccessDenied);
        EXPECT_EQ(FileBytes(), bank);
        EXPECT_EQ(testing_support::FileBytes(".QUESTION.DAT.shuffle"), journal);
        EXPECT_FALSE(std::filesystem::exists(".QUESTION.DAT.shuffle.set-aside"));

        EXPECT_EQ(data::RecoverInterruptedShuffle().result, data::ShuffleRecovery::SwapFinished);
        EXPECT_EQ(FileBytes(), BankBytes(OneAndThreeSwapped()));
        EXPECT_EQ(DirectoryEntries(), std::vector<std::string>{"QUESTION.DAT"});
        data::QuestionBank.Close();
    }
}

// Killed where no swap was in progress: nothing to mend, and the journal
// goes without a word. A kill while the next swap's entry is copied stops
// the copy part way, before any record of that swap is written: the entry is
// then torn, but names no positions.
TEST_F(ShuffleTest, AJournalWithoutASwapIsRemovedQuietly) {
    const struct {
        const char* description;
        std::function<void(data::QuestionShuffle&)> work;
    } cases[] = {
        {"made, before its first swap", [](data::QuestionShuffle&) {}},
        {"made empty, before its first entry was written",
         [](data::QuestionShuffle&) { std::filesystem::resize_file(".QUESTION.DAT.shuffle", 0); }},
        {"the next swap's entry cut short while it was copied",
         [](data::QuestionShuffle& shuffle) {
             ASSERT_EQ(shuffle.Swap(1, 3).error, platform::DosOk);
             // read 2, read 4, then the entry's copy stops half way.
             platform::InjectFileFault(3, platform::DosShortWrite, platform::FaultKind::Short);
             EXPECT_EQ(shuffle.Swap(2, 4).error, platform::DosShortWrite);
             platform::FailFileOperation(0, 0);
             const std::string journal = testing_support::FileBytes(".QUESTION.DAT.shuffle");
             ASSERT_EQ(journal.size(), data::ShuffleJournalEntrySize);
             EXPECT_EQ(journal.substr(8, 8), std::string(8, '\0'));
             // The first record is the new entry's, the second still the old one's.
             EXPECT_EQ(journal.substr(16 + 3, 10), "Question 2");
             EXPECT_EQ(journal.substr(16 + 483 + 3, 10), "Question 3");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        OpenSampleBank(4);
        {
            data::QuestionShuffle shuffle;
            ASSERT_EQ(shuffle.Start(), platform::DosOk);
            c.work(shuffle);
        }
        const std::vector<std::uint8_t> before = FileBytes();
        EXPECT_EQ(data::RecoverInterruptedShuffle().result, data::ShuffleRecovery::NothingToDo);
        EXPECT_EQ(FileBytes(), before);
        EXPECT_EQ(DirectoryEntries(), std::vector<std::string>{"QUESTION.DAT"});
        data::QuestionBank.Close();
    }
}

}  // namespace
