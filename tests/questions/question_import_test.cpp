// The import as the user asks for it, without the screens: Overwrite's
// refusal of a file without a question and its backup of the bank, the
// counts of the report, and the bank's limit.
#include "data/question_import.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/data_files.h"
#include "platform/dos_error.h"
#include "platform/text_file.h"
#include "question_file_fixture.h"
#include "support/child_process.h"

namespace {

using data::ImportMode;
using data::ImportResult;
using question_files_test::QuestionFileTest;
using question_files_test::SampleQuestion;

std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

std::string Block(const std::string& tag, const std::string& right = "2") {
    return Lines({"Question " + tag, "", "A", "B", "C", "D", right, "0", "0", ""});
}

std::string Blocks(int count) {
    std::string text;
    for (int n = 1; n <= count; ++n) text += Block(std::to_string(n));
    return text;
}

std::vector<data::QuestionRecord> Samples(int count) {
    std::vector<data::QuestionRecord> questions;
    for (int n = 1; n <= count; ++n) questions.push_back(SampleQuestion(n));
    return questions;
}

struct stat StatusOf(const std::string& path) {
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    return status;
}

class QuestionImportTest : public QuestionFileTest {
protected:
    void TearDown() override {
        platform::FailFileOperation(0, 0);
        QuestionFileTest::TearDown();
    }

    ImportResult Import(const std::string& text, ImportMode mode,
                        data::RepeatHandling repeats = data::RepeatHandling::Store) {
        WriteFile("in.txt", text);
        platform::TextReader file;
        EXPECT_EQ(file.Open("in.txt"), platform::DosOk);
        return data::ImportQuestionFile(file, mode, platform::TextEncoding::Auto, {}, repeats);
    }

    static std::vector<std::string> FirstLines(std::int32_t from) {
        std::vector<std::string> lines;
        for (std::int32_t n = from; n <= data::QuestionCount(); ++n) {
            data::QuestionRecord record;
            EXPECT_EQ(data::ReadQuestion(n, record), platform::DosOk);
            lines.push_back(record.QuestionLine1.Value());
        }
        return lines;
    }

    // A bank of count questions of zero bytes, as a sparse file.
    void OpenSparseBank(std::int32_t count) {
        OpenBank({});
        data::QuestionBank.Close();
        std::filesystem::resize_file(directory / "QUESTION.DAT",
                                     static_cast<std::uintmax_t>(count + 1) * data::QuestionRecordSize);
        ASSERT_EQ(data::QuestionBank.Open("QUESTION.DAT"), platform::DosOk);
    }
};

// Overwrite needs all nine lines of a first question; anything less leaves
// the bank and the directory exactly as they were.
TEST_F(QuestionImportTest, OverwriteRefusesAFileWithoutACompleteQuestion) {
    const std::string eightLines = Lines({"Question", "", "A", "B", "C", "D", "2", "0"});
    const struct {
        const char* name;
        std::string text;
        bool refused;
    } cases[] = {
        {"an empty file", "", true},
        {"one line", "README\r\n", true},
        {"eight lines", eightLines, true},
        {"eight lines, then Ctrl-Z", eightLines + "\x1a" + "0\r\n\r\n", true},
        {"Ctrl-Z first", std::string(1, '\x1a') + Block("1"), true},
        {"nothing but empty lines", Lines(std::vector<std::string>(25)), true},
        {"nine lines, the last without its line end", eightLines + "0", false},
        {"nine lines, the last empty", eightLines + "\r\n", false},
        {"a whole question", Block("1"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenBank(Samples(3));
        const std::string bank = ReadFile("QUESTION.DAT");
        const ImportResult result = Import(c.text, ImportMode::Overwrite);
        EXPECT_EQ(result.noQuestion, c.refused);
        EXPECT_EQ(result.error, platform::DosOk);
        if (c.refused) {
            EXPECT_EQ(result.stored, 0);
            EXPECT_TRUE(ReadFile("QUESTION.DAT") == bank);
            EXPECT_EQ(DirectoryNames(), (std::vector<std::string>{"QUESTION.DAT", "in.txt"}));
        } else {
            EXPECT_EQ(result.stored, 1);
            EXPECT_EQ(data::QuestionCount(), 1);
            EXPECT_TRUE(ReadFile("QUESTION.DAT~") == bank);
        }
        data::QuestionBank.Close();
        std::filesystem::remove(directory / "QUESTION.DAT~");
    }
}

// Append takes the file as it always did: nothing of the bank is lost by it.
TEST_F(QuestionImportTest, AppendIsNeitherRefusedNorBackedUp) {
    OpenBank(Samples(2));
    const ImportResult result = Import(Lines({"Only", "two lines"}), ImportMode::Append);
    EXPECT_FALSE(result.noQuestion);
    EXPECT_EQ(result.stored, 1);
    EXPECT_EQ(result.backupName, "");
    EXPECT_EQ(data::QuestionCount(), 3);
    EXPECT_EQ(DirectoryNames(), (std::vector<std::string>{"QUESTION.DAT", "in.txt"}));
}

// The backup holds the bank as it was, with its mode, owner and group; the
// next Overwrite replaces it.
TEST_F(QuestionImportTest, OverwriteKeepsTheBankInItsBackupFirst) {
    OpenBank(Samples(5));
    ASSERT_EQ(::chmod((directory / "QUESTION.DAT").c_str(), 0664), 0);
    ASSERT_EQ(::chown((directory / "QUESTION.DAT").c_str(), 1234, 5678), 0);
    const std::string first = ReadFile("QUESTION.DAT");

    ImportResult result = Import(Blocks(2), ImportMode::Overwrite);
    EXPECT_EQ(result.error, platform::DosOk);
    EXPECT_EQ(result.backupName, "QUESTION.DAT~");
    EXPECT_TRUE(ReadFile("QUESTION.DAT~") == first);
    const struct stat backup = StatusOf((directory / "QUESTION.DAT~").string());
    EXPECT_EQ(backup.st_mode & 07777, 0664u);
    EXPECT_EQ(backup.st_uid, 1234u);
    EXPECT_EQ(backup.st_gid, 5678u);
    EXPECT_EQ(data::QuestionCount(), 2);

    const std::string second = ReadFile("QUESTION.DAT");
    result = Import(Blocks(1), ImportMode::Overwrite);
    EXPECT_TRUE(ReadFile("QUESTION.DAT~") == second);
    EXPECT_EQ(DirectoryNames(), (std::vector<std::string>{"QUESTION.DAT", "QUESTION.DAT~", "in.txt"}));
}

// A backup that fails at any of its steps stops the import before the bank
// is touched; an older backup stays as it was.
TEST_F(QuestionImportTest, ABackupThatFailsChangesNothing) {
    for (int step = 1; step <= 4; ++step) {
        SCOPED_TRACE(step);
        OpenBank(Samples(4));
        WriteFile("QUESTION.DAT~", "older backup");
        const std::string bank = ReadFile("QUESTION.DAT");
        WriteFile("in.txt", Blocks(2));
        platform::TextReader file;
        ASSERT_EQ(file.Open("in.txt"), platform::DosOk);
        // After the ten reads of the look at the first question.
        platform::FailFileOperation(10 + step, platform::DosShortWrite);
        const ImportResult result = data::ImportQuestionFile(file, ImportMode::Overwrite);
        platform::FailFileOperation(0, 0);
        EXPECT_EQ(result.backupError, platform::DosShortWrite);
        EXPECT_EQ(result.stored, 0);
        EXPECT_TRUE(ReadFile("QUESTION.DAT") == bank);
        EXPECT_EQ(ReadFile("QUESTION.DAT~"), "older backup");
        EXPECT_EQ(DirectoryNames(), (std::vector<std::string>{"QUESTION.DAT", "QUESTION.DAT~", "in.txt"}));
        data::QuestionBank.Close();
    }
}

// Denied for real: a SYSOP who may write the bank but not add files to its
// directory gets no Overwrite, and keeps the bank.
TEST_F(QuestionImportTest, ABackupTheDirectoryRefusesChangesNothing) {
    if (!testing_support::CanBecomeNobody()) GTEST_SKIP() << "needs root to become another user";
    OpenBank(Samples(4));
    data::QuestionBank.Close();
    ASSERT_EQ(::chmod(directory.c_str(), 0755), 0);
    ASSERT_EQ(::chmod((directory / "QUESTION.DAT").c_str(), 0666), 0);
    const std::string bank = ReadFile("QUESTION.DAT");
    WriteFile("in.txt", Blocks(2));
    const int result = testing_support::RunAsNobody([] {
        if (data::QuestionBank.Open("QUESTION.DAT") != platform::DosOk) return 200;
        platform::TextReader file;
        if (file.Open("in.txt") != platform::DosOk) return 201;
        const ImportResult imported = data::ImportQuestionFile(file, ImportMode::Overwrite);
        return imported.stored == 0 ? imported.backupError : 202;
    });
    EXPECT_EQ(result, platform::DosAccessDenied);
    EXPECT_TRUE(ReadFile("QUESTION.DAT") == bank);
    EXPECT_EQ(DirectoryNames(), (std::vector<std::string>{"QUESTION.DAT", "in.txt"}));
}

TEST_F(QuestionImportTest, TheReportCountsQuestionsWithoutARightAnswer) {
    // Right answers 2, 0, none, 4, "5 " and " 3": three of them are not 1 to 4.
    const std::string text = Block("1", "2") + Block("2", "0") + Block("3", "x") + Block("4", "4") +
                             Block("5", "5 ") + Block("6", " 3");
    OpenBank(Samples(3));
    ImportResult result = Import(text, ImportMode::Overwrite);
    EXPECT_EQ(result.stored, 6);
    EXPECT_EQ(result.withoutRightAnswer, 3);
    EXPECT_EQ(result.firstWithoutRightAnswer, 2);
    EXPECT_EQ(data::ImportReport(result),
              (std::vector<std::string>{"Stored 6 questions; 3 have no right answer 1 to 4.",
                                        "The first of them is question 2.",
                                        "The previous bank is kept in QUESTION.DAT~."}));

    // Appended after the six, the first of them is question 8; no backup;
    // and each of the six is there already.
    result = Import(text, ImportMode::Append);
    EXPECT_EQ(result.firstWithoutRightAnswer, 8);
    EXPECT_EQ(data::ImportReport(result),
              (std::vector<std::string>{"Stored 6 questions; 3 have no right answer 1 to 4.",
                                        "The first of them is question 8.",
                                        "Stored 6 questions; 6 of them were in the bank already.",
                                        "The first of them is question 7, the same as question 1."}));

    // Nothing odd, nothing to say.
    result = Import(Blocks(3), ImportMode::Overwrite);
    EXPECT_EQ(result.withoutRightAnswer, 0);
    EXPECT_EQ(data::ImportReport(result), std::vector<std::string>{});
}

// A count of one reads as one: "1 question", "1 has", "was left out".
TEST_F(QuestionImportTest, TheReportSpeaksOfOneAsOne) {
    const struct {
        const char* name;
        std::int32_t before;  // a bank of this many blank questions
        std::string text;
        std::vector<std::string> report;
    } cases[] = {
        {"one stored, without a right answer", 3, Block("1", "0"),
         {"Stored 1 question; 1 has no right answer 1 to 4.", "It is question 4."}},
        {"two stored, one without a right answer", 3, Block("1", "0") + Block("2"),
         {"Stored 2 questions; 1 has no right answer 1 to 4.", "It is question 4."}},
        {"one left out", 32766, Block("1") + Block("2"),
         {"The question bank is full (32767 questions).", "1 question of the file was left out."}},
        {"two stored, one of them there already", 3, Block("1") + Block("1"),
         {"Stored 2 questions; 1 of them was in the bank already.", "It is question 5, the same as question 4."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenSparseBank(c.before);
        EXPECT_EQ(data::ImportReport(Import(c.text, ImportMode::Append)), c.report);
        data::QuestionBank.Close();
    }
}

// Overwrite stops at the limit and counts what it left out.
TEST_F(QuestionImportTest, AnImportOfFortyThousandQuestionsStoresWhatFits) {
    OpenBank(Samples(3));
    const ImportResult result = Import(Blocks(40000), ImportMode::Overwrite);
    EXPECT_EQ(result.error, platform::DosOk);
    EXPECT_EQ(result.stored, 32767);
    EXPECT_EQ(result.leftOut, 7233);
    EXPECT_EQ(data::QuestionBank.RecordCount(), 32768);
    EXPECT_EQ(BankBytes(), 32768 * static_cast<std::int64_t>(data::QuestionRecordSize));
    data::QuestionRecord last;
    ASSERT_EQ(data::ReadQuestion(32767, last), platform::DosOk);
    EXPECT_EQ(last.QuestionNumber, 32767);
    EXPECT_EQ(last.QuestionLine1.Value(), "Question 32767");
    EXPECT_EQ(data::ImportReport(result),
              (std::vector<std::string>{"The question bank is full (32767 questions).",
                                        "7233 questions of the file were left out.",
                                        "The previous bank is kept in QUESTION.DAT~."}));
}

// Append fills the bank up to the limit; a full bank, or a larger one made
// elsewhere, takes nothing.
TEST_F(QuestionImportTest, AppendStopsAtTheLimit) {
    const struct {
        std::int32_t before;
        int inFile;
        std::int32_t stored;
    } cases[] = {{32765, 5, 2}, {32767, 3, 0}, {32770, 2, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        OpenSparseBank(c.before);
        const ImportResult result = Import(Blocks(c.inFile), ImportMode::Append);
        EXPECT_EQ(result.error, platform::DosOk);
        EXPECT_EQ(result.stored, c.stored);
        EXPECT_EQ(result.leftOut, c.inFile - c.stored);
        EXPECT_EQ(data::QuestionCount(), std::max(c.before, 32767));
        data::QuestionRecord record;
        if (c.stored > 0) {
            ASSERT_EQ(data::ReadQuestion(32767, record), platform::DosOk);
            EXPECT_EQ(record.QuestionLine1.Value(), "Question " + std::to_string(c.stored));
        }
        EXPECT_EQ(data::ImportReport(result)[1],
                  std::to_string(c.inFile - c.stored) + " questions of the file were left out.");
        data::QuestionBank.Close();
    }
}

// A pack of seven questions, four of which the bank of six holds already
// (case and runs of blanks aside; one of them twice): Append stores all
// seven and says so; skipping them stores the three new ones.
TEST_F(QuestionImportTest, AppendCountsTheQuestionsTheBankHoldsAlready) {
    const std::string pack = Block("9") + Block("2") + Block("10") + Lines({" QUESTION   5", "", "A", "B", "C", "D",
                                                                             "2", "0", "0", ""}) +
                             Block("11") + Block("2") + Block("6");
    const struct {
        const char* name;
        data::RepeatHandling repeats;
        std::vector<std::string> stored;
        std::vector<std::string> report;
    } cases[] = {
        {"stored",
         data::RepeatHandling::Store,
         {"Question 9", "Question 2", "Question 10", " QUESTION   5", "Question 11", "Question 2", "Question 6"},
         {"Stored 7 questions; 4 of them were in the bank already.",
          "The first of them is question 8, the same as question 2."}},
        {"skipped",
         data::RepeatHandling::Skip,
         {"Question 9", "Question 10", "Question 11"},
         {"4 questions of the file were in the bank already and were not stored.",
          "The first of them is question 2 of the bank."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenBank({});
        ASSERT_EQ(Import(Blocks(6), ImportMode::Overwrite).stored, 6);
        const ImportResult result = Import(pack, ImportMode::Append, c.repeats);
        EXPECT_EQ(result.error, platform::DosOk);
        EXPECT_EQ(result.stored, static_cast<std::int32_t>(c.stored.size()));
        EXPECT_EQ(result.repeats, 4);
        std::vector<std::string> whole = {"Question 1", "Question 2", "Question 3",
                                          "Question 4", "Question 5", "Question 6"};
        whole.insert(whole.end(), c.stored.begin(), c.stored.end());
        EXPECT_EQ(FirstLines(1), whole);
        EXPECT_EQ(data::ImportReport(result), c.report);
        data::QuestionBank.Close();
    }
}

// A pack that repeats itself: its second copy is there once the first is
// stored, whatever the mode; empty questions repeat nothing.
TEST_F(QuestionImportTest, APackThatRepeatsItselfIsCountedToo) {
    const std::string pack = Block("a") + Block("b") + Block("A") + Lines({"", "", "", "", "", "", "1", "0", "0", ""}) +
                             Lines({"", "", "", "", "", "", "1", "0", "0", ""});
    OpenBank(Samples(3));
    ImportResult result = Import(pack, ImportMode::Overwrite);
    EXPECT_EQ(result.stored, 5);
    EXPECT_EQ(result.repeats, 1);
    EXPECT_EQ(result.firstRepeatStoredAs, 3);
    EXPECT_EQ(result.firstRepeatOf, 1);

    result = Import(pack, ImportMode::Overwrite, data::RepeatHandling::Skip);
    EXPECT_EQ(result.stored, 4);
    EXPECT_EQ(result.repeats, 1);
    EXPECT_EQ(FirstLines(1), (std::vector<std::string>{"Question a", "Question b", "", ""}));
    EXPECT_EQ(data::ImportReport(result),
              (std::vector<std::string>{"1 question of the file was in the bank already and was not stored.",
                                        "It is question 1 of the bank.",
                                        "The previous bank is kept in QUESTION.DAT~."}));
}

// A skipped repeat takes no place in a full bank: it is counted as a
// repeat, not as left out.
TEST_F(QuestionImportTest, ASkippedRepeatIsNotLeftOut) {
    OpenSparseBank(32766);
    const ImportResult result =
        Import(Block("1") + Block("1") + Block("2"), ImportMode::Append, data::RepeatHandling::Skip);
    EXPECT_EQ(result.stored, 1);
    EXPECT_EQ(result.repeats, 1);
    EXPECT_EQ(result.leftOut, 1);
    EXPECT_EQ(data::ImportReport(result),
              (std::vector<std::string>{"1 question of the file was in the bank already and was not stored.",
                                        "It is question 32767 of the bank.",
                                        "The question bank is full (32767 questions).",
                                        "1 question of the file was left out."}));
}

// The bank's questions are looked up before the first is appended: a
// failure reading any of them stops the import with the bank as it was.
TEST_F(QuestionImportTest, ABankThatCannotBeReadBeforeAnAppendKeepsItsQuestions) {
    // The operations before: the bank's size, the journal's six steps (the
    // bank's size again, made, written, synced, closed, its directory
    // synced) and the placeholder.
    for (int question = 1; question <= 4; ++question) {
        SCOPED_TRACE(question);
        OpenBank(Samples(4));
        const std::string bank = ReadFile("QUESTION.DAT");
        WriteFile("in.txt", Blocks(2));
        platform::TextReader file;
        ASSERT_EQ(file.Open("in.txt"), platform::DosOk);
        platform::FailFileOperation(8 + question, platform::DosShortRead);
        const ImportResult result = data::ImportQuestionFile(file, ImportMode::Append, platform::TextEncoding::Auto,
                                                             {}, data::RepeatHandling::Skip);
        platform::FailFileOperation(0, 0);
        EXPECT_EQ(result.error, platform::DosShortRead);
        EXPECT_FALSE(result.textFileFailed);
        EXPECT_EQ(result.stored, 0);
        EXPECT_EQ(result.repeats, 0);
        EXPECT_TRUE(ReadFile("QUESTION.DAT") == bank);
        data::QuestionBank.Close();
    }
}

}  // namespace
