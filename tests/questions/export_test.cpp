// The export screen and the text file it writes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <clocale>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "console/keys.h"
#include "console/screen.h"
#include "console/toolkit.h"
#include "data/data_files.h"
#include "platform/dos_error.h"
#include "platform/video.h"
#include "question_file_fixture.h"
#include "questions/export.h"
#include "questions/question_state.h"
#include "support/child_process.h"
#include "support/file_bytes.h"
#include "support/hard_links.h"
#include "support/scratch_directory.h"

namespace {

using namespace console;
using data::QuestionRecord;
using question_files_test::QuestionFileTest;
using question_files_test::SampleQuestion;

class ExportScreenTest : public QuestionFileTest {
protected:
    void SetUp() override {
        QuestionFileTest::SetUp();
        questions::ResetQuestionState();
        FillBackground(15, 1);
    }

    static bool RowHolds(int row, const std::string& text) { return Row(row).find(text) != std::string::npos; }

    // Rows 2..24 as they were; row 1 is the status line and row 25 the hint line.
    void ExpectScreenRestored(const platform::CellArray& before) {
        for (int cell = 80; cell < 24 * 80; ++cell) {
            ASSERT_EQ(platform::Cells()[cell], before[cell]) << "column " << cell % 80 + 1 << ", row " << cell / 80 + 1;
        }
    }
};

TEST_F(ExportScreenTest, OneQuestionGivesTheTwentyNineByteFile) {
    QuestionRecord question;
    data::BlankQuestion(question);
    question.QuestionLine1.Set("A?");
    for (int i = 0; i < 4; ++i) question.Answers[i].Set(std::string(1, static_cast<char>('1' + i)));
    question.CorrectAnswer = 3;
    question.Reserved.fill(0x55);  // not written
    OpenBank({question});
    const platform::CellArray before = platform::Cells();
    script
        .Check([&] {
            EXPECT_EQ(CharacterAt(1, 3), 201);
            EXPECT_EQ(CharacterAt(79, 5), 188);
            EXPECT_EQ(Text(3, 3, 23), "[ Write Question File ]");
            EXPECT_EQ(AttributeAt(4, 3), 0x02);
            EXPECT_EQ(AttributeAt(25, 3), 0x07);
            EXPECT_EQ(Text(3, 4, 37), "Enter name of text file: Question.Txt");
        })
        .Key(KeyEnter);
    Run(questions::ExportQuestions);
    EXPECT_TRUE(script.ScriptDone());
    const std::string expected("A?\r\n\r\n1\r\n2\r\n3\r\n4\r\n3\r\n0\r\n0\r\n\r\n");
    ASSERT_EQ(expected.size(), 29u);
    EXPECT_EQ(ReadFile("Question.Txt"), expected);
    ExpectScreenRestored(before);
    EXPECT_EQ(Row(25), std::string(80, ' '));
    EXPECT_EQ(AttributeAt(1, 25), 0x70);
}

// The file is written, but a box names the questions whose codes it cannot
// give back as they are.
TEST_F(ExportScreenTest, QuestionsWithCodesThatBreakTheFileAreNamed) {
    std::vector<QuestionRecord> questions = {SampleQuestion(1), SampleQuestion(2), SampleQuestion(3)};
    questions[1].QuestionLine2.Set("line\rbreak");
    questions[2].Answers[3].Set("end\x1a");
    OpenBank(questions);
    script.Key(KeyEnter)
        .Check([&] {
            EXPECT_TRUE(RowHolds(8, "2 questions hold codes (CR, LF, Ctrl-Z, Esc or NUL) that")) << Row(8);
            EXPECT_TRUE(RowHolds(9, "the file cannot give back as they are: 2, 3.")) << Row(9);
            EXPECT_EQ(AttributeAt(40, 8), 0x4F);
        })
        .Key(KeyEnter);
    Run(questions::ExportQuestions);
    EXPECT_TRUE(script.ScriptDone());
    EXPECT_NE(ReadFile("Question.Txt").find("line\rbreak\r\n"), std::string::npos);
}

TEST_F(ExportScreenTest, TextsKeepTheirBlanksAndNegativeCountsTheirSign) {
    QuestionRecord question = SampleQuestion(1);
    question.TimesRight = -32768;
    question.TimesWrong = -1;
    question.CorrectAnswer = 255;
    OpenBank({question, SampleQuestion(2)});
    script.Keys("two.txt").Key(KeyEnter);
    Run(questions::ExportQuestions);
    EXPECT_EQ(ReadFile("two.txt"),
              "Question 1 line one\r\n  and line two 1  \r\nAnswer A1\r\nAnswer B1\r\nAnswer C1\r\nAnswer D1\r\n"
              "255\r\n-32768\r\n-1\r\n\r\n"
              "Question 2 line one\r\n\r\nAnswer A2\r\nAnswer B2\r\nAnswer C2\r\nAnswer D2\r\n3\r\n14\r\n-2\r\n\r\n");
    EXPECT_EQ(questions::TextFileName, "two.txt");
    EXPECT_EQ(data::QuestionBuffer, SampleQuestion(2));
}

TEST_F(ExportScreenTest, BankWithoutQuestionsGivesAnEmptyFile) {
    OpenBank({});
    script.Key(KeyEnter);
    Run(questions::ExportQuestions);
    EXPECT_TRUE(script.ScriptDone());
    EXPECT_TRUE(std::filesystem::exists(directory / "Question.Txt"));
    EXPECT_EQ(ReadFile("Question.Txt"), "");
}

// The old file is kept beside the new one as its backup, with its owner,
// group and mode; the next export replaces that backup.
TEST_F(ExportScreenTest, ExistingFileIsReplacedWithoutAQuestionAndKeptAsItsBackup) {
    OpenBank({SampleQuestion(2)});
    const std::string old = std::string(200, 'o') + "\r\n";
    WriteFile("Question.Txt", old);
    std::filesystem::permissions(directory / "Question.Txt", std::filesystem::perms::owner_read |
                                                                 std::filesystem::perms::owner_write |
                                                                 std::filesystem::perms::group_read);
    ASSERT_EQ(::chown((directory / "Question.Txt").c_str(), 1234, 5678), 0);
    script.Key(KeyEnter);
    Run(questions::ExportQuestions);
    EXPECT_TRUE(script.ScriptDone());
    const std::string exported =
        "Question 2 line one\r\n\r\nAnswer A2\r\nAnswer B2\r\nAnswer C2\r\nAnswer D2\r\n3\r\n14\r\n-2\r\n\r\n";
    EXPECT_EQ(ReadFile("Question.Txt"), exported);
    EXPECT_EQ(ReadFile("Question.Txt~"), old);
    for (const char* name : {"Question.Txt", "Question.Txt~"}) {
        SCOPED_TRACE(name);
        struct stat status {};
        ASSERT_EQ(::stat((directory / name).c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, 0640u);
        EXPECT_EQ(status.st_uid, 1234u);
        EXPECT_EQ(status.st_gid, 5678u);
    }
    EXPECT_EQ(DirectoryNames(), (std::vector<std::string>{"QUESTION.DAT", "Question.Txt", "Question.Txt~"}));

    // One generation: the second export keeps the first one's file.
    data::QuestionBank.Close();
    OpenBank({SampleQuestion(1)});
    script.Key(KeyEnter);
    Run(questions::ExportQuestions);
    EXPECT_TRUE(script.ScriptDone());
    EXPECT_EQ(ReadFile("Question.Txt~"), exported);
    EXPECT_EQ(ReadFile("Question.Txt").rfind("Question 1 line one\r\n", 0), 0u);
    EXPECT_EQ(DirectoryNames(), (std::vector<std::string>{"QUESTION.DAT", "Question.Txt", "Question.Txt~"}));
}

// A new file has nothing to keep.
// A bank replaced under the running editor is not exported from the old
// copy, which nobody reads any more.
TEST_F(ExportScreenTest, ABankReplacedMeanwhileIsNotExported) {
    OpenBank({SampleQuestion(1)});
    WriteFile("Q.txt", "the old file\r\n");
    WriteFile("other.dat", ReadFile("QUESTION.DAT"));
    ASSERT_EQ(std::rename((directory / "other.dat").c_str(), (directory / "QUESTION.DAT").c_str()), 0);
    const std::vector<std::string> names = DirectoryNames();
    script.Keys("Q.txt")
        .Key(KeyEnter)
        .Check([&] {
            EXPECT_EQ(AttributeAt(4, 10), 0x4F);
            EXPECT_TRUE(RowHolds(11, "QUESTION.DAT was replaced or removed; restart SparkEd to see it.")) << Row(11);
            EXPECT_TRUE(RowHolds(12, "File NOT written.")) << Row(12);
        })
        .Key(KeyEnter);
    Run(questions::ExportQuestions);
    EXPECT_TRUE(script.ScriptDone());
    EXPECT_EQ(ReadFile("Q.txt"), "the old file\r\n");
    EXPECT_EQ(DirectoryNames(), names);
}

TEST_F(ExportScreenTest, ANewFileGetsNoBackup) {
    OpenBank({SampleQuestion(1)});
    script.Keys("new.txt").Key(KeyEnter);
    Run(questions::ExportQuestions);
    EXPECT_EQ(DirectoryNames(), (std::vector<std::string>{"QUESTION.DAT", "new.txt"}));
}

TEST_F(ExportScreenTest, EscEmptiesTheNameAndWritesNothing) {
    OpenBank({SampleQuestion(1)});
    const platform::CellArray before = platform::Cells();
    script.Key(KeyEsc);
    Run(questions::ExportQuestions);
    EXPECT_EQ(questions::TextFileName, "");
    EXPECT_EQ(DirectoryNames(), (std::vector<std::string>{"QUESTION.DAT"}));
    ExpectScreenRestored(before);

    // The next prompt starts empty; an empty name still writes nothing.
    script.Check([&] { EXPECT_EQ(Text(28, 4, 12), std::string(12, static_cast<char>(176))); }).Key(KeyEnter);
    Run(questions::ExportQuestions);
    EXPECT_EQ(DirectoryNames(), (std::vector<std::string>{"QUESTION.DAT"}));
}

TEST_F(ExportScreenTest, FileThatCannotBeCreatedShowsTheOpeningBox) {
    OpenBank({SampleQuestion(1)});
    std::filesystem::create_directory(directory / "adir");
    // No name that is not a regular file is ever replaced by the export.
    ASSERT_EQ(::mknod((directory / "null").c_str(), S_IFCHR | 0666, ::makedev(1, 3)), 0);
    std::filesystem::create_symlink(directory / "null", directory / "to-null");
    ASSERT_EQ(::mkfifo((directory / "pipe").c_str(), 0644), 0);
    const platform::CellArray before = platform::Cells();
    const struct {
        const char* name;
        const char* line1;
    } cases[] = {
        {"nodir/q.txt", "Error #3 opening file!"},
        {"adir", "Error #5 opening file!"},
        {"null", "Error #5 opening file!"},
        {"to-null", "Error #5 opening file!"},
        {"pipe", "Error #5 opening file!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        script.Keys(c.name)
            .Key(KeyEnter)
            .Check([&] {
                EXPECT_TRUE(RowHolds(11, c.line1)) << Row(11);
                EXPECT_TRUE(RowHolds(12, "File NOT written")) << Row(12);
                EXPECT_EQ(AttributeAt(3, 10), 0x4F);
            })
            .Key(KeyEnter);
        Run(questions::ExportQuestions);
        EXPECT_TRUE(script.ScriptDone());
        ExpectScreenRestored(before);
    }
    EXPECT_EQ(DirectoryNames(), (std::vector<std::string>{"QUESTION.DAT", "adir", "null", "pipe", "to-null"}));
    struct stat node {};
    ASSERT_EQ(::stat((directory / "null").c_str(), &node), 0);
    EXPECT_TRUE(S_ISCHR(node.st_mode));
    EXPECT_EQ(node.st_rdev, ::makedev(1, 3));
    ASSERT_EQ(::lstat((directory / "pipe").c_str(), &node), 0);
    EXPECT_TRUE(S_ISFIFO(node.st_mode));
}

// Names the game's user planted, typed at the prompt by root: a directory
// link to root's directory, a second name of root's file, and a file no one
// may write. Each gets the opening box, and nothing is written anywhere.
TEST_F(ExportScreenTest, TheGamesUsersTrapsShowTheOpeningBox) {
    if (!testing_support::CanBecomeNobody()) GTEST_SKIP() << "needs root to own files";
    OpenBank({SampleQuestion(1)});
    const testing_support::ScratchDirectory roots;
    roots.Write("Question.Txt", "root's\r\n", 0600);
    ASSERT_EQ(::chown(directory.c_str(), testing_support::Nobody, testing_support::Nobody), 0);
    ASSERT_EQ(testing_support::RunAsNobody([&] { return ::symlink(roots.Path().c_str(), "texts") == 0 ? 0 : 1; }), 0);
    ASSERT_EQ(testing_support::LinkAsNobody(roots / "Question.Txt", (directory / "planted.txt").string()), 0);
    testing_support::PutFile("readonly.txt", "kept\r\n");
    ::chmod("readonly.txt", 0444);
    const platform::CellArray before = platform::Cells();
    for (const char* name : {"texts/Question.Txt", "texts/new.txt", "planted.txt", "readonly.txt"}) {
        SCOPED_TRACE(name);
        script.Keys(name)
            .Key(KeyEnter)
            .Check([&] {
                EXPECT_TRUE(RowHolds(11, "Error #5 opening file!")) << Row(11);
                EXPECT_TRUE(RowHolds(12, "File NOT written")) << Row(12);
            })
            .Key(KeyEnter);
        Run(questions::ExportQuestions);
        ExpectScreenRestored(before);
    }
    EXPECT_EQ(roots.Names(), std::vector<std::string>{"Question.Txt"});
    EXPECT_EQ(roots.Read("Question.Txt"), "root's\r\n");
    EXPECT_EQ(testing_support::FileBytes("readonly.txt"), "kept\r\n");
    EXPECT_EQ(DirectoryNames(), (std::vector<std::string>{"QUESTION.DAT", "planted.txt", "readonly.txt", "texts"}));
}

TEST_F(ExportScreenTest, OpenDataFilesAreNeverWrittenOver) {
    OpenBank({SampleQuestion(1)});
    const std::string bank = ReadFile("QUESTION.DAT");
    // The same file under other names: a path, a link and a second name.
    std::filesystem::create_symlink("QUESTION.DAT", "bank-link");
    std::filesystem::create_hard_link("QUESTION.DAT", "second-name");
    for (const char* name : {"QUESTION.DAT", "question.dat", "./QUESTION.DAT", "bank-link", "second-name"}) {
        SCOPED_TRACE(name);
        questions::TextFileName.clear();
        script.Keys(name)
            .Key(KeyEnter)
            .Check([&] { EXPECT_TRUE(RowHolds(11, "Error #5 opening file!")) << Row(11); })
            .Key(KeyEnter);
        Run(questions::ExportQuestions);
        EXPECT_EQ(ReadFile("QUESTION.DAT"), bank);
        EXPECT_TRUE(std::filesystem::is_symlink("bank-link"));
        EXPECT_EQ(std::filesystem::hard_link_count("QUESTION.DAT"), 2u);
    }
    EXPECT_EQ(DirectoryNames(), (std::vector<std::string>{"QUESTION.DAT", "bank-link", "second-name"}));
}

// A command run in the same directory has not opened PLAYERS.DAT; the
// export still never writes over it, nor over the game's configuration or
// the bank's backup, whose loss a wrong name typed would cost.
TEST_F(ExportScreenTest, FilesOfTheGameAreNeverWrittenOverEvenWhenNotOpen) {
    OpenBank({SampleQuestion(1)});
    const std::vector<std::pair<std::string, std::string>> files = {
        {"PLAYERS.DAT", "players"}, {"SPARKIT.CFG", "NorVale BBS\r\n"}, {"QUESTION.DAT~", "older bank"}};
    for (const auto& [name, bytes] : files) WriteFile(name, bytes);
    const std::string bank = ReadFile("QUESTION.DAT");
    for (const char* typed : {"players.dat", "sparkit.cfg", "QUESTION.DAT~"}) {
        SCOPED_TRACE(typed);
        questions::TextFileName.clear();
        script.Keys(typed)
            .Key(KeyEnter)
            .Check([&] { EXPECT_TRUE(RowHolds(11, "Error #5 opening file!")) << Row(11); })
            .Key(KeyEnter);
        Run(questions::ExportQuestions);
    }
    for (const auto& [name, bytes] : files) EXPECT_EQ(ReadFile(name), bytes) << name;
    EXPECT_EQ(ReadFile("QUESTION.DAT"), bank);
    EXPECT_EQ(DirectoryNames(), (std::vector<std::string>{"PLAYERS.DAT", "QUESTION.DAT", "QUESTION.DAT~", "SPARKIT.CFG"}));
}

// The prompt shows code page 437; Linux spells the same name in UTF-8, and
// an existing file of that name in another case is the one replaced.
TEST_F(ExportScreenTest, TypedNameIsTheUtf8NameInAUtf8LocaleAndBytesAsTypedElsewhere) {
    OpenBank({SampleQuestion(1)});
    ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
    WriteFile("\xC3\xA9t\xC3\xA9.TXT", "old");
    script.Keys("\x82t\x82.txt").Key(KeyEnter);
    Run(questions::ExportQuestions);
    // The old file is the one replaced, and so the one kept as the backup.
    EXPECT_EQ(DirectoryNames(),
              (std::vector<std::string>{"QUESTION.DAT", "\xC3\xA9t\xC3\xA9.TXT", "\xC3\xA9t\xC3\xA9.TXT~"}));
    EXPECT_EQ(ReadFile("\xC3\xA9t\xC3\xA9.TXT").rfind("Question 1 line one\r\n", 0), 0u);
    EXPECT_EQ(ReadFile("\xC3\xA9t\xC3\xA9.TXT~"), "old");

    ASSERT_NE(std::setlocale(LC_CTYPE, "C"), nullptr);
    script.Keys("\x82.txt").Key(KeyEnter);
    Run(questions::ExportQuestions);
    EXPECT_TRUE(script.ScriptDone());
    EXPECT_EQ(DirectoryNames(), (std::vector<std::string>{"QUESTION.DAT", "\x82.txt", "\xC3\xA9t\xC3\xA9.TXT",
                                                          "\xC3\xA9t\xC3\xA9.TXT~"}));
}

struct FailureCase {
    const char* name;
    int operation;  // counted from the create
    int error;
};

// A failed export never costs the old file: the new one is put in its place
// only when it was written whole.
TEST_F(ExportScreenTest, FailureKeepsTheOldFileAndLeavesNoTemporaryFile) {
    // Create, the bank's size, then per question a read and ten lines; the
    // new file's sync; the commit last: its own step, the sync once the old
    // file's owner and mode are taken over, the rename.
    const FailureCase cases[] = {
        {"read of question 2", 14, platform::DosShortRead},
        {"first line", 4, platform::DosShortWrite},
        {"last line", 24, platform::DosShortWrite},
        {"the new file's sync", 25, platform::DosShortWrite},
        {"commit", 26, platform::DosAccessDenied},
        {"commit: the sync", 27, platform::DosShortWrite},
        {"commit: the rename", 28, platform::DosAccessDenied},
    };
    OpenBank({SampleQuestion(1), SampleQuestion(2)});
    const platform::CellArray before = platform::Cells();
    for (const bool oldFile : {true, false}) {
        for (const FailureCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (oldFile ? ", old file" : ", no old file"));
            std::filesystem::remove(directory / "Q.txt");
            if (oldFile) WriteFile("Q.txt", "the old file\r\n");
            const std::string line1 = "Error #" + std::to_string(c.error) + " occured creating Q.txt!";
            const std::string line2 = oldFile ? "Operation Failed.  Old file kept." : "Operation Failed.";
            // With an old file, the six steps of its backup come before the commit.
            const bool commit = std::string(c.name).starts_with("commit");
            const int operation = c.operation + (oldFile && commit ? 6 : 0);
            script.Keys("Q.txt")
                .Check([&] { platform::FailFileOperation(operation, c.error); })
                .Key(KeyEnter)
                .Check([&] {
                    EXPECT_TRUE(RowHolds(8, line1)) << Row(8);
                    EXPECT_TRUE(RowHolds(9, line2)) << Row(9);
                    if (!oldFile) {
                        EXPECT_FALSE(RowHolds(9, "kept")) << Row(9);
                    }
                    EXPECT_EQ(AttributeAt(3, 7), 0x4F);
                    EXPECT_EQ(CharacterAt(2, 10), 201);  // the progress box is still open below
                })
                .Key(KeyEnter);
            Run(questions::ExportQuestions);
            EXPECT_TRUE(script.ScriptDone());
            platform::FailFileOperation(0, 0);
            ExpectScreenRestored(before);
            if (oldFile) {
                EXPECT_EQ(ReadFile("Q.txt"), "the old file\r\n");
                std::vector<std::string> names = {"Q.txt", "QUESTION.DAT"};
                if (commit) names.insert(names.begin() + 1, "Q.txt~");
                EXPECT_EQ(DirectoryNames(), names);
                std::filesystem::remove(directory / "Q.txt~");
            } else {
                EXPECT_EQ(DirectoryNames(), (std::vector<std::string>{"QUESTION.DAT"}));
            }
        }
    }
}

// When the backup cannot be made, at whichever of its steps, the export
// stops with the old file and the older backup as they were; a commit that
// fails after it keeps the old file too.
TEST_F(ExportScreenTest, ABackupThatFailsKeepsTheOldFile) {
    // Create, the bank's size, then per question a read and ten lines; the
    // new file's sync; the backup's six steps; the commit last. Once the
    // backup is in place (its directory's sync comes after), it is the new one.
    const FailureCase cases[] = {
        {"the new file's sync", 14, platform::DosShortWrite},
        {"backup: the old file", 15, platform::DosAccessDenied},
        {"backup: its temporary", 16, platform::DosAccessDenied},
        {"backup: the copy", 17, platform::DosShortWrite},
        {"backup: the copy's sync", 18, platform::DosShortWrite},
        {"backup: putting it in place", 19, platform::DosAccessDenied},
        {"backup: its directory's sync", 20, platform::DosShortWrite},
        {"commit after the backup", 21, platform::DosAccessDenied},
    };
    OpenBank({SampleQuestion(1)});
    const platform::CellArray before = platform::Cells();
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile("Q.txt", "the old file\r\n");
        WriteFile("Q.txt~", "the older backup\r\n");
        const std::string line1 = "Error #" + std::to_string(c.error) + " occured creating Q.txt!";
        script.Keys("Q.txt")
            .Check([&] { platform::FailFileOperation(c.operation, c.error); })
            .Key(KeyEnter)
            .Check([&] {
                EXPECT_TRUE(RowHolds(8, line1)) << Row(8);
                EXPECT_TRUE(RowHolds(9, "Operation Failed.  Old file kept.")) << Row(9);
            })
            .Key(KeyEnter);
        Run(questions::ExportQuestions);
        EXPECT_TRUE(script.ScriptDone());
        platform::FailFileOperation(0, 0);
        ExpectScreenRestored(before);
        EXPECT_EQ(ReadFile("Q.txt"), "the old file\r\n");
        const bool backupMade = c.operation >= 20;
        EXPECT_EQ(ReadFile("Q.txt~"), backupMade ? "the old file\r\n" : "the older backup\r\n");
        EXPECT_EQ(DirectoryNames(), (std::vector<std::string>{"Q.txt", "Q.txt~", "QUESTION.DAT"}));
    }
}

// A directory closed to new files takes no backup either: the export over a
// file in it stops, and the file stays as it was, rather than be written
// over with no copy of it kept.
TEST_F(ExportScreenTest, ADirectoryClosedToNewFilesKeepsTheOldFile) {
    if (!testing_support::CanBecomeNobody()) GTEST_SKIP() << "needs root to become an unprivileged user";
    OpenBank({SampleQuestion(1)});
    WriteFile("Q.txt", "the old file\r\n");
    std::filesystem::permissions(directory / "Q.txt", std::filesystem::perms::all);
    std::filesystem::permissions(directory, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                                std::filesystem::perms::group_exec |
                                                std::filesystem::perms::others_read |
                                                std::filesystem::perms::others_exec);
    const int shown = testing_support::RunAsNobody([this] {
        bool boxShown = false;
        script.Keys("Q.txt")
            .Key(KeyEnter)
            .Check([&boxShown] {
                boxShown = RowHolds(8, "Error #5 occured creating Q.txt!") &&
                           RowHolds(9, "Operation Failed.  Old file kept.");
            })
            .Key(KeyEnter);
        questions::ExportQuestions();
        return boxShown && script.ScriptDone() ? 0 : 1;
    });
    std::filesystem::permissions(directory, std::filesystem::perms::owner_all);
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(ReadFile("Q.txt"), "the old file\r\n");
    EXPECT_EQ(DirectoryNames(), (std::vector<std::string>{"Q.txt", "QUESTION.DAT"}));
}

}  // namespace
