#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "config/config_form.h"
#include "console/keys.h"
#include "console/record_list.h"
#include "console/screen.h"
#include "console/toolkit.h"
#include "data/data_files.h"
#include "data/record_removal.h"
#include "platform/dos_error.h"
#include "platform/dos_file.h"
#include "platform/random.h"
#include "platform/video.h"
#include "questions/question_state.h"
#include "shell/main_menu.h"
#include "shell/program.h"
#include "shell_fixture.h"
#include "support/child_process.h"
#include "support/file_bytes.h"
#include "support/question_bank_bytes.h"

namespace {

using namespace console;
using shell_testing::ShellTest;
using testing_support::FileBytes;
using testing_support::PutFile;

class StartUpTest : public ShellTest {
protected:
    // The start-up of a bank that work a kill cut short left: the red box
    // with its two lines, before the main menu; Enter, then the menu; Esc.
    void StartWithTheBox(const std::string& line1, const std::string& line2) {
        script
            .Check([this, line1, line2] {
                EXPECT_EQ(AttributeAt(3, 10), 0x4F);
                EXPECT_NE(Row(11).find(line1), std::string::npos) << Row(11);
                EXPECT_NE(Row(12).find(line2), std::string::npos) << Row(12);
                EXPECT_EQ(Row(6).find("Q Question(s)"), std::string::npos) << "the main menu is not drawn yet";
            })
            .Key(KeyEnter)
            .Check([this] { EXPECT_NE(Row(6).find("Q Question(s)"), std::string::npos); })
            .Key(KeyEsc);
        Run(shell::RunProgram);
    }
};

// Makes a length byte joinable with text; written as a hex escape inside a literal it could
// swallow hex digits that follow it.
std::string Byte(std::uint8_t value) { return std::string(1, static_cast<char>(value)); }

TEST_F(StartUpTest, CreatesBothFilesHoldingOnlyTheirBlankPlaceholder) {
    script.Key(KeyEsc);
    Run(shell::RunProgram);

    const std::string question = FileBytes("QUESTION.DAT");
    // An ASSERT, since the fixed offsets below would otherwise reach past the end of a shorter
    // file.
    ASSERT_EQ(question.size(), 483u);
    EXPECT_EQ(question.substr(0, 2), std::string(2, '\0'));
    // A zero length byte makes a text field empty. What stands in the field's unused bytes after
    // it is deliberately not compared.
    for (const std::size_t lengthByte : {2, 78, 155, 231, 307, 383}) {
        EXPECT_EQ(question[lengthByte], '\0') << "length byte at " << lengthByte;
    }
    EXPECT_EQ(question[154], '\x01');
    EXPECT_EQ(question.substr(459), std::string(24, '\0'));

    const std::string player = FileBytes("PLAYERS.DAT");
    ASSERT_EQ(player.size(), 65u);
    EXPECT_EQ(player.substr(0, 3), std::string(3, '\0'));
    EXPECT_EQ(player.substr(38, 14), std::string(14, '\0'));
    // A length byte of 10 and its ten characters, bytes 52 to 62: a date with the slashes in place
    // and blanks for the digits. Bytes 3 to 37 are left unchecked.
    EXPECT_EQ(player.substr(52, 11), Byte(10) + "  /  /    ");
    EXPECT_EQ(player.substr(63), std::string(2, '\0'));
}

TEST_F(StartUpTest, ExistingFilesAreUsedUnchangedWhateverTheirLength) {
    struct Case {
        const char* name;
        std::string question;
        std::string player;
    };
    // The middle case is one whole record and a remainder in each file, 500 = 483 + 17 and 70 = 65
    // + 5; the last is less than one record. Start-up must neither pad, cut nor replace such
    // files.
    const Case cases[] = {
        {"both empty", "", ""},
        {"partial records", std::string(500, 'q'), std::string(70, 'p')},
        {"shorter than one record", std::string(10, '\xff'), std::string(1, '\x07')},
    };
    for (const Case& c : cases) {
        PutFile("QUESTION.DAT", c.question);
        PutFile("PLAYERS.DAT", c.player);
        // Every pass needs its own Esc, as each run uses up the one queued for it.
        script.Key(KeyEsc);
        Run(shell::RunProgram);
        EXPECT_EQ(FileBytes("QUESTION.DAT"), c.question) << c.name;
        EXPECT_EQ(FileBytes("PLAYERS.DAT"), c.player) << c.name;
    }
}

TEST_F(StartUpTest, GivesTheRunsStateItsStartValues) {
    // Values that differ from the start values, so that the checks below fail if start-up leaves
    // any of these as it found them.
    questions::TextFileName = "other.txt";
    questions::SearchText = "gold";
    questions::QuestionMenuChoice = 3;
    questions::ImportModeChoice = 2;
    config::ConfigRow = 5;
    ListTop = 40;
    ListRow = 7;
    shell::MainMenuChoice = 3;
    AbortFlag = true;
    LastKey = 'x';

    // The check stands before the Esc in the script, so it sees the state while the program waits
    // for its first key, before shutdown can change anything.
    script
        .Check([] {
            EXPECT_EQ(questions::TextFileName, "Question.Txt");
            EXPECT_EQ(questions::SearchText, "");
            EXPECT_EQ(questions::QuestionMenuChoice, 1);
            EXPECT_EQ(questions::ImportModeChoice, 1);
            EXPECT_EQ(config::ConfigRow, 1);
            EXPECT_EQ(ListTop, 0);
            EXPECT_EQ(ListRow, 1);
            EXPECT_EQ(shell::MainMenuChoice, 1);
            EXPECT_FALSE(AbortFlag);
            EXPECT_EQ(ProgramTitle, "Sparkit Editor Version 1.10");
            EXPECT_EQ(HelpTopic, "");
        })
        .Key(KeyEsc);
    Run(shell::RunProgram);
    // The stale menu choice of 3 must not have opened a screen either.
    EXPECT_TRUE(shell_testing::ScreensRun.empty());
}

// The shuffle draws from the generator; start-up seeds it from the time of day.
TEST_F(StartUpTest, SeedsTheRandomSourceFromTheTimeOfDay) {
    // Draws after the run has ended, so the numbers come from the generator as that run left it.
    // With four draws below 1000000 two different seeds are very unlikely to agree by chance.
    auto drawsAt = [this](platform::TimeOfDay time) {
        script.SetTime(time);
        script.Key(KeyEsc);
        Run(shell::RunProgram);
        std::vector<std::int32_t> draws;
        for (int i = 0; i < 4; ++i) draws.push_back(platform::Random(1000000));
        return draws;
    };
    const auto first = drawsAt({9, 15, 30, 12});
    // The same time must give the same draws, which also shows that nothing is carried over from
    // the run before.
    EXPECT_EQ(drawsAt({9, 15, 30, 12}), first);
    EXPECT_NE(drawsAt({9, 15, 30, 13}), first);
    // Exactly twelve more in the first field: a seed taken from a twelve-hour clock would give the
    // same draws here.
    EXPECT_NE(drawsAt({21, 15, 30, 12}), first);
}

TEST_F(StartUpTest, LaysTheBackgroundWithABlankPromptRowUnderTheErrorBox) {
    // Failing the first file operation holds the program at the error box, where the background
    // can be seen without the main menu over it.
    platform::FailFileOperation(1, platform::DosAccessDenied);
    script
        .Check([this] {
            // Rows on both sides of the box, which covers rows 10 to 14.
            for (const int row : {2, 9, 16, 24}) {
                EXPECT_EQ(Row(row), std::string(80, '\xb0')) << "row " << row;
                EXPECT_EQ(AttributeAt(1, row), 0x1F);
                EXPECT_EQ(AttributeAt(80, row), 0x1F);
            }
            EXPECT_EQ(Row(25), std::string(80, ' '));
            EXPECT_EQ(AttributeAt(1, 25), 0x07);
            EXPECT_EQ(AttributeAt(80, 25), 0x07);
        })
        .Key(KeyEnter);
    Run(shell::RunProgram);
}

// One failing file operation and what must be seen and left on disk after it.
struct FailureCase {
    const char* name;
    // Shifts the count of operations: with the bank in place its open is operation 1 and the open
    // of PLAYERS.DAT is already operation 2, so a failing write of the player placeholder is 4.
    bool questionFileExists;
    int failingOperation;
    int error;
    const char* message;
    // False where the bank was missing at the start: either it was never made, or the unfinished
    // one was removed. A bank that was there before must survive a failure on the player file.
    bool questionFileAfter;
};

// Operations from start: open QUESTION.DAT; when it is missing: create, write
// record 0, close, open again; then the same for PLAYERS.DAT.
const FailureCase FailureCases[] = {
    {"question bank open denied", false, 1, platform::DosAccessDenied, "Unable to open or create QUESTION.DAT", false},
    {"question bank path not found", false, 1, platform::DosPathNotFound, "Unable to open or create QUESTION.DAT",
     false},
    {"question bank create denied", false, 2, platform::DosAccessDenied, "Unable to open or create QUESTION.DAT",
     false},
    // A file that start-up made is removed again when it could not be finished.
    {"question bank placeholder not written", false, 3, platform::DosShortWrite,
     "Unable to open or create QUESTION.DAT", false},
    {"question bank reopen fails", false, 5, platform::DosTooManyOpenFiles, "Unable to open or create QUESTION.DAT",
     false},
    {"player file open denied", true, 2, platform::DosAccessDenied, "Unable to open or create players.DAT", true},
    {"player file create denied", true, 3, platform::DosAccessDenied, "Unable to open or create players.DAT", true},
    {"player file placeholder not written", true, 4, platform::DosShortWrite, "Unable to open or create players.DAT",
     true},
};

// Runs the one test below once for each row of FailureCases, with the same fixture as the other
// start-up tests.
class StartUpFailureTest : public ShellTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(StartUpFailureTest, ShowsTheErrorBoxThenOnlyTheBanner) {
    const FailureCase& c = GetParam();
    const std::string existingBank = std::string(483, '\0');
    if (c.questionFileExists) PutFile("QUESTION.DAT", existingBank);
    platform::FailFileOperation(c.failingOperation, c.error);
    // A shape unlike the {7, 8} of a normal end, so that the check after the run can tell that a
    // failed start-up leaves the caller's cursor shape in place.
    SetCursorShape(1, 8);

    const std::string message = c.message;
    // Capturing by reference works here because the check is called inside Run, while message is
    // still alive.
    script
        .Check([&] {
            EXPECT_EQ(CharacterAt(3, 10), 201);
            EXPECT_EQ(AttributeAt(3, 10), 0x4F);
            EXPECT_EQ(CharacterAt(78, 14), 188);
            // The 37 characters of the QUESTION.DAT message start in column 40 - 19 = 21, the 36
            // of the players.DAT message in column 40 - 18 = 22.
            const int column = 40 - static_cast<int>((message.size() + 1) / 2);
            EXPECT_EQ(Text(column, 11, static_cast<int>(message.size())), message);
            EXPECT_EQ(Text(28, 12, 24), "SparkEd cannot continue.");
            EXPECT_EQ(Text(26, 13, 25), " Press ENTER to Continue ");
        })
        .Key(KeyEnter);
    Run(shell::RunProgram);

    EXPECT_TRUE(shell_testing::ScreensRun.empty());
    EXPECT_EQ(CharacterAt(13, 1), 201);
    EXPECT_EQ(CharacterAt(70, 6), 188);
    // The cursor is still where the banner leaves it, and the rows below are blank: the contact
    // text belongs only to a normal end.
    EXPECT_EQ(platform::WhereX(), 71);
    EXPECT_EQ(platform::WhereY(), 6);
    for (int row = 7; row <= 25; ++row) {
        EXPECT_EQ(Row(row), std::string(80, ' ')) << "row " << row;
    }
    EXPECT_EQ(GetCursorShape(), (CursorShape{1, 8}));

    EXPECT_EQ(Exists("QUESTION.DAT"), c.questionFileAfter);
    // Size alone would not show an overwritten record, so an existing bank is compared byte for
    // byte.
    if (c.questionFileExists) {
        EXPECT_EQ(FileBytes("QUESTION.DAT"), existingBank);
    }
    // Never there, or made and removed again.
    EXPECT_FALSE(Exists("PLAYERS.DAT"));
    EXPECT_FALSE(data::QuestionBank.IsOpen());
    EXPECT_FALSE(data::PlayerFile.IsOpen());
}

INSTANTIATE_TEST_SUITE_P(Faults, StartUpFailureTest, ::testing::ValuesIn(FailureCases),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so
                             // "player file open denied" becomes "player_file_open_denied".
                             std::string name = info.param.name;
                             for (char& character : name) {
                                 if (character == ' ') character = '_';
                             }
                             return name;
                         });

// Esc must dismiss the box just as Enter does, with the same banner and no files left behind.
TEST_F(StartUpTest, EscInTheErrorBoxEndsTheSameWay) {
    platform::FailFileOperation(1, platform::DosAccessDenied);
    script.Key(KeyEsc);
    Run(shell::RunProgram);
    EXPECT_EQ(CharacterAt(13, 1), 201);
    EXPECT_EQ(Row(8), std::string(80, ' '));
    EXPECT_FALSE(Exists("QUESTION.DAT"));
    EXPECT_FALSE(Exists("PLAYERS.DAT"));
}

TEST_F(StartUpTest, AnEndRequestAtTheMenuLeavesBothFilesComplete) {
    script.EndRequest();
    // RunProgram is called directly here, as the exception that leaves it is the result to check.
    EXPECT_THROW(shell::RunProgram(), platform::EndRequested);
    // Closed before the sizes are read. TearDown closes them once more, so CloseDataFiles has to
    // accept files that are already closed.
    shell::CloseDataFiles();
    EXPECT_FALSE(data::QuestionBank.IsOpen());
    EXPECT_FALSE(data::PlayerFile.IsOpen());
    EXPECT_EQ(FileBytes("QUESTION.DAT").size(), 483u);
    EXPECT_EQ(FileBytes("PLAYERS.DAT").size(), 65u);
}

// A second SparkEd on the same bank is turned away before it touches a file:
// its own box, then the banner as after any failed start-up.
TEST_F(StartUpTest, ASecondEditorOnTheSameBankIsRefusedAndTouchesNothing) {
    // The placeholder and one record of filler; the second record makes any rewriting of the bank
    // show up in the byte comparison.
    const std::string bank = std::string(483, '\0') + std::string(483, 'q');
    PutFile("QUESTION.DAT", bank);
    platform::DosFile otherEditor;
    ASSERT_EQ(otherEditor.OpenReadWrite("QUESTION.DAT"), platform::DosOk);
    // The lock is taken through another file object of this same process, so it has to work
    // between two opens and not merely between two processes.
    ASSERT_TRUE(otherEditor.LockAgainstOtherEditors());

    script
        .Check([this] {
            EXPECT_EQ(CharacterAt(3, 10), 201);
            EXPECT_EQ(AttributeAt(3, 10), 0x4F);
            EXPECT_EQ(Text(19, 11, 42), "QUESTION.DAT is in use by another SparkEd.");
            EXPECT_EQ(Text(28, 12, 24), "SparkEd cannot continue.");
        })
        .Key(KeyEnter);
    Run(shell::RunProgram);

    EXPECT_TRUE(shell_testing::ScreensRun.empty());
    EXPECT_EQ(CharacterAt(13, 1), 201);
    EXPECT_EQ(Row(8), std::string(80, ' '));
    EXPECT_EQ(FileBytes("QUESTION.DAT"), bank);
    // The refusal comes before the player file would be created.
    EXPECT_FALSE(Exists("PLAYERS.DAT"));
    EXPECT_FALSE(data::QuestionBank.IsOpen());

    // Once the other one has ended, the bank is free again.
    ASSERT_EQ(otherEditor.Close(), platform::DosOk);
    // The bank is opened by a fresh run after the lock is gone; PLAYERS.DAT coming into being
    // shows that start-up got past the check this time.
    script.Key(KeyEsc);
    Run(shell::RunProgram);
    EXPECT_EQ(shell_testing::ScreensRun.size(), 0u);
    EXPECT_TRUE(Exists("PLAYERS.DAT"));
}

// The first SparkEd's bank was put back from a copy (a new file of the same
// name, which its lock is not on): the second one must still keep off the
// player file the first one goes on writing.
TEST_F(StartUpTest, ASecondEditorIsRefusedWhenOnlyThePlayerFileIsStillShared) {
    const std::string bank = std::string(483, '\0') + std::string(483, 'q');
    const std::string players = std::string(65, '\0') + std::string(65, 'p');
    PutFile("QUESTION.DAT", bank);
    PutFile("PLAYERS.DAT", players);
    platform::DosFile otherEditor;
    // Only the player file is locked, so the check on QUESTION.DAT passes and the refusal must
    // come from the second file.
    ASSERT_EQ(otherEditor.OpenReadWrite("PLAYERS.DAT"), platform::DosOk);
    ASSERT_TRUE(otherEditor.LockAgainstOtherEditors());

    script
        .Check([this] {
            EXPECT_EQ(AttributeAt(3, 10), 0x4F);
            EXPECT_EQ(Text(19, 11, 41), "PLAYERS.DAT is in use by another SparkEd.");
            EXPECT_EQ(Text(28, 12, 24), "SparkEd cannot continue.");
        })
        .Key(KeyEnter);
    Run(shell::RunProgram);

    EXPECT_TRUE(shell_testing::ScreensRun.empty());
    EXPECT_EQ(CharacterAt(13, 1), 201);
    EXPECT_EQ(FileBytes("QUESTION.DAT"), bank);
    EXPECT_EQ(FileBytes("PLAYERS.DAT"), players);
    // The bank was free to open, but the refusal over the other file must not leave it open.
    EXPECT_FALSE(data::QuestionBank.IsOpen());
    EXPECT_FALSE(data::PlayerFile.IsOpen());
}

// A bank whose questions differ only in their first line.
std::string BankOf(const std::vector<std::string>& lines) {
    std::vector<data::QuestionRecord> questions(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Gives every field a defined value first, so that two banks made from the same lines
        // compare equal byte for byte.
        data::BlankQuestion(questions[i]);
        // Numbers go by position and not by text: the bank made from "three", "two", "one" is
        // still numbered 1, 2, 3, which is what the repaired files are compared with.
        questions[i].QuestionNumber = static_cast<std::uint16_t>(i + 1);
        questions[i].QuestionLine1.Set(lines[i]);
    }
    return testing_support::QuestionBankBytes(questions);
}

// A kill between the two writes of a swap: start-up finishes the swap before
// the main menu, and says so.
TEST_F(StartUpTest, FinishesASwapThatAKillCutShortBeforeTheMainMenu) {
    PutFile("QUESTION.DAT", BankOf({"one", "two", "three"}));
    testing_support::CutAShuffleShort(1, 3);
    ASSERT_NE(FileBytes("QUESTION.DAT"), BankOf({"three", "two", "one"}));

    StartWithTheBox("A shuffle was cut short; its last swap is finished.", "Every question is in QUESTION.DAT once.");
    EXPECT_EQ(FileBytes("QUESTION.DAT"), BankOf({"three", "two", "one"}));
    EXPECT_FALSE(Exists(".QUESTION.DAT.shuffle"));
}

// A kill in the middle of an import: start-up puts the bank back as it was
// before the main menu, and says so.
TEST_F(StartUpTest, UndoesAnImportThatAKillCutShortBeforeTheMainMenu) {
    struct Case {
        const char* name;
        data::ImportMode mode;
        const char* line1;
    };
    const Case cases[] = {
        {"Append", data::ImportMode::Append, "An import was cut short; the questions it added are taken out."},
        {"Overwrite", data::ImportMode::Overwrite,
         "An import was cut short; QUESTION.DAT is copied back from QUESTION.DAT~."},
    };
    std::string text;
    for (int n = 1; n <= 1500; ++n) text += "New " + std::to_string(n) + "\r\n\r\na\r\nb\r\nc\r\nd\r\n1\r\n0\r\n0\r\n\r\n";
    PutFile("new.txt", text);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bank = BankOf({"one", "two", "three"});
        PutFile("QUESTION.DAT", bank);
        ASSERT_TRUE(testing_support::KillAnImportPartWay(c.mode, "new.txt", 600));
        ASSERT_NE(FileBytes("QUESTION.DAT"), bank);
        StartWithTheBox(c.line1, "QUESTION.DAT holds its 3 questions of before.");
        EXPECT_EQ(FileBytes("QUESTION.DAT"), bank);
        EXPECT_FALSE(Exists(".QUESTION.DAT.import"));
    }
}

TEST_F(StartUpTest, AJournalThatDoesNotFitIsSetAsideWithABox) {
    const std::string bank = BankOf({"one", "two"});
    PutFile("QUESTION.DAT", bank);
    // Not a journal at all, so nothing in it may be applied to the bank.
    PutFile(".QUESTION.DAT.shuffle", "written by someone else");
    script
        .Check([this] {
            EXPECT_NE(Row(11).find("A shuffle journal was found that does not fit QUESTION.DAT."), std::string::npos)
                << Row(11);
            // The last full stop ends the sentence in the box; the file itself is named without
            // it, as the check after the run shows.
            EXPECT_NE(Row(13).find(".QUESTION.DAT.shuffle.set-aside."), std::string::npos) << Row(13);
        })
        .Key(KeyEnter)
        .Key(KeyEsc);
    Run(shell::RunProgram);
    EXPECT_EQ(FileBytes("QUESTION.DAT"), bank);
    EXPECT_FALSE(Exists(".QUESTION.DAT.shuffle"));
    // The contents are kept under the new name, so setting the journal aside loses nothing.
    EXPECT_EQ(FileBytes(".QUESTION.DAT.shuffle.set-aside"), "written by someone else");
}

// A delete of question 1 of three that the disk broke off so that it could
// not be undone, its journal left beside the bank.
void CutADeleteShort() {
    ASSERT_EQ(data::QuestionBank.Open("QUESTION.DAT"), platform::DosOk);
    // read 1; the journal made, written, synced; read 2, write 1, read 3,
    // write 2, and the cut fails with all after it.
    platform::InjectFileFault(9, platform::DosShortWrite, platform::FaultKind::FromThenOn);
    EXPECT_FALSE(data::RemoveRecord(data::QuestionBank, 1, 3).fileAsBefore);
    platform::FailFileOperation(0, 0);
    data::QuestionBank.Close();
}

mode_t ModeOf(const std::string& name) {
    struct stat status {};
    return ::lstat(name.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// Root starting SparkEd in a new board directory of the game's user makes
// the data files the game's, so the game can update them.
TEST_F(StartUpTest, DataFilesRootMakesAreTheDirectoryOwners) {
    if (!testing_support::CanBecomeNobody()) GTEST_SKIP() << "needs root to change owners";
    ASSERT_EQ(::chown(directory.c_str(), testing_support::Nobody, testing_support::Nobody), 0);
    script.Key(KeyEsc);
    Run(shell::RunProgram);
    for (const char* name : {"QUESTION.DAT", "PLAYERS.DAT"}) {
        struct stat status {};
        ASSERT_EQ(::stat(name, &status), 0) << name;
        EXPECT_EQ(status.st_uid, testing_support::Nobody) << name;
        EXPECT_EQ(status.st_gid, testing_support::Nobody) << name;
    }
}

// The journals hold whole records: no one else may read them.
TEST_F(StartUpTest, JournalsAreTheProcesssOwnToRead) {
    PutFile("QUESTION.DAT", BankOf({"one", "two", "three"}));
    testing_support::CutAShuffleShort(1, 3);
    EXPECT_EQ(ModeOf(".QUESTION.DAT.shuffle"), 0600u);
    ::unlink(".QUESTION.DAT.shuffle");
    PutFile("QUESTION.DAT", BankOf({"one", "two", "three"}));
    CutADeleteShort();
    EXPECT_EQ(ModeOf(".QUESTION.DAT.delete"), 0600u);
}

// A journal sound in every byte, but one that another user wrote, could
// write, or gave a second name, is no journal of SparkEd's: applied, it
// would let the game's user move or delete records at will.
TEST_F(StartUpTest, AJournalAnotherUserCouldHaveWrittenIsSetAsideUnapplied) {
    if (!testing_support::CanBecomeNobody()) GTEST_SKIP() << "needs root to own files";
    const struct {
        const char* forgery;
        std::function<void(const std::string&)> make;
    } forgeries[] = {
        {"the game's user's", [](const std::string& name) { ASSERT_EQ(::chown(name.c_str(), 65534, 65534), 0); }},
        {"writable by the group", [](const std::string& name) { ::chmod(name.c_str(), 0620); }},
        {"writable by others", [](const std::string& name) { ::chmod(name.c_str(), 0602); }},
        {"with a second name", [](const std::string& name) { ASSERT_EQ(::link(name.c_str(), "elsewhere"), 0); }},
    };
    const struct {
        const char* journal;
        const char* setAside;
        std::function<void()> cut;
        const char* box;
    } journals[] = {
        {".QUESTION.DAT.shuffle", ".QUESTION.DAT.shuffle.set-aside", [] { testing_support::CutAShuffleShort(1, 3); },
         "A shuffle journal was found that does not fit QUESTION.DAT."},
        {".QUESTION.DAT.delete", ".QUESTION.DAT.delete.set-aside", [] { CutADeleteShort(); },
         "A delete journal was found that does not fit QUESTION.DAT."},
    };
    for (const auto& journal : journals) {
        for (const auto& forgery : forgeries) {
            SCOPED_TRACE(std::string(journal.journal) + " " + forgery.forgery);
            PutFile("QUESTION.DAT", BankOf({"one", "two", "three"}));
            journal.cut();
            const std::string bank = FileBytes("QUESTION.DAT");
            const std::string written = FileBytes(journal.journal);
            forgery.make(journal.journal);
            script
                .Check([&] {
                    EXPECT_NE(Row(11).find(journal.box), std::string::npos) << Row(11);
                    EXPECT_NE(Row(13).find(std::string(journal.setAside) + "."), std::string::npos) << Row(13);
                })
                .Key(KeyEnter)
                .Key(KeyEsc);
            Run(shell::RunProgram);
            EXPECT_EQ(FileBytes("QUESTION.DAT"), bank);
            EXPECT_FALSE(Exists(journal.journal));
            EXPECT_EQ(FileBytes(journal.setAside), written);
            ::unlink(journal.setAside);
            ::unlink("elsewhere");
        }
    }
}

// What a save killed half way left is cleared away at the next start.
TEST_F(StartUpTest, RemovesTheTemporariesThatKilledSavesLeft) {
    // Gets the number of a process that has certainly ended: the child exits at once and is waited
    // for, since an unreaped child would still count as existing.
    const pid_t ended = ::fork();
    // _exit ends the child without running the exit handlers or flushing the buffers it shares
    // with the test program by copy.
    if (ended == 0) ::_exit(0);
    ::waitpid(ended, nullptr, 0);
    const std::string dead = std::to_string(ended);
    PutFile(".SPARKIT.CFG.sparked-" + dead + "-a1b2c3", "half a configuration");
    PutFile(".Question.Txt.sparked-" + dead + "-d4e5f6", "half an export");
    // Has the same pattern and the same dead process number, but is not a temporary of a file that
    // start-up looks after, so it must stay.
    PutFile(".notes.txt.sparked-" + dead + "-a1b2c3", "not a file of ours to judge");
    script.Key(KeyEsc);
    Run(shell::RunProgram);
    EXPECT_FALSE(Exists(".SPARKIT.CFG.sparked-" + dead + "-a1b2c3"));
    EXPECT_FALSE(Exists(".Question.Txt.sparked-" + dead + "-d4e5f6"));
    EXPECT_TRUE(Exists(".notes.txt.sparked-" + dead + "-a1b2c3"));
}

// A delete the disk broke off so that it could not be undone: the next start
// finishes it before the main menu, and says so.
TEST_F(StartUpTest, FinishesADeleteThatCouldNotBeUndone) {
    PutFile("QUESTION.DAT", BankOf({"one", "two", "three"}));
    ASSERT_EQ(data::QuestionBank.Open("QUESTION.DAT"), platform::DosOk);
    // read 1; the journal made, written, synced; read 2, write 1, read 3,
    // write 2, and the cut fails with all after it.
    platform::InjectFileFault(9, platform::DosShortWrite, platform::FaultKind::FromThenOn);
    // Operations 1 to 8 succeed, so both moves are done and the file holds "two", "three",
    // "three"; the cut is the ninth. As every later operation fails too, the moves cannot be
    // undone, and the result has to say so.
    EXPECT_FALSE(data::RemoveRecord(data::QuestionBank, 1, 3).fileAsBefore);
    // Switches the fault off, which would otherwise also hit the repair in the run below.
    platform::FailFileOperation(0, 0);
    // Start-up must open the bank afresh and find the cut-short delete from what is on disk.
    data::QuestionBank.Close();

    script
        .Check([this] {
            EXPECT_NE(Row(11).find("A delete in QUESTION.DAT was cut short; it is finished now."), std::string::npos)
                << Row(11);
            EXPECT_NE(Row(12).find("No record is in QUESTION.DAT twice."), std::string::npos) << Row(12);
        })
        .Key(KeyEnter)
        .Key(KeyEsc);
    Run(shell::RunProgram);
    // The doubled last record is gone and the two that remain are numbered 1 and 2.
    EXPECT_EQ(FileBytes("QUESTION.DAT"), BankOf({"two", "three"}));
    EXPECT_FALSE(Exists(".QUESTION.DAT.delete"));
}

}  // namespace
