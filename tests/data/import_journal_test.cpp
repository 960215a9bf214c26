// An import is all or nothing: one told to stop puts the bank back at once,
// and one killed part way leaves its journal, from which the next start puts
// the bank back byte for byte; a journal that does not fit is set aside.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "data/data_files.h"
#include "data/import_journal.h"
#include "data/question_import.h"
#include "platform/dos_error.h"
#include "platform/text_file.h"
#include "support/child_process.h"
#include "support/file_bytes.h"
#include "support/question_bank_bytes.h"
#include "support/toolkit_fixture.h"

namespace data {
namespace {

using testing_support::FileBytes;
using testing_support::PutFile;

std::vector<QuestionRecord> OldQuestions(int count) {
    std::vector<QuestionRecord> questions(static_cast<std::size_t>(count));
    for (int n = 1; n <= count; ++n) {
        QuestionRecord& question = questions[static_cast<std::size_t>(n - 1)];
        BlankQuestion(question);
        question.QuestionNumber = static_cast<std::uint16_t>(n);
        question.QuestionLine1.Set("Old question " + std::to_string(n));
        question.TimesRight = static_cast<std::int16_t>(n);
    }
    return questions;
}

// Enough questions that the bank is written in several runs.
std::string NewText(int count) {
    std::string text;
    for (int n = 1; n <= count; ++n) {
        text += "New question " + std::to_string(n) + "\r\n\r\na\r\nb\r\nc\r\nd\r\n1\r\n0\r\n0\r\n\r\n";
    }
    return text;
}

constexpr int NewQuestions = 3000;

struct ModeCase {
    const char* name;
    ImportMode mode;
};
const ModeCase Modes[] = {{"Overwrite", ImportMode::Overwrite}, {"Append", ImportMode::Append}};

class ImportJournalTest : public testing_support::ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        PutFile("QUESTION.DAT", testing_support::QuestionBankBytes(OldQuestions(40)));
        PutFile("new.txt", NewText(NewQuestions));
        oldBank = FileBytes("QUESTION.DAT");
    }
    void TearDown() override {
        if (QuestionBank.IsOpen()) QuestionBank.Close();
        ToolkitTest::TearDown();
    }

    ImportResult Import(ImportMode mode, const ProgressReport& progress, const StopRequest& stop) {
        platform::TextReader file;
        EXPECT_EQ(file.Open("new.txt"), platform::DosOk);
        EXPECT_EQ(QuestionBank.Open("QUESTION.DAT"), platform::DosOk);
        const ImportResult result =
            ImportQuestionFile(file, mode, platform::TextEncoding::Auto, progress, RepeatHandling::Store, stop);
        QuestionBank.Close();
        return result;
    }

    static void KillPartWay(ImportMode mode, std::int32_t records) {
        ASSERT_TRUE(testing_support::KillAnImportPartWay(mode, "new.txt", records))
            << "the import ended before the kill";
    }

    ImportRecoveryOutcome Recover() {
        EXPECT_EQ(QuestionBank.Open("QUESTION.DAT"), platform::DosOk);
        const ImportRecoveryOutcome outcome = RecoverInterruptedImport();
        QuestionBank.Close();
        return outcome;
    }

    static bool JournalThere() { return std::filesystem::exists(std::string(ImportJournalName)); }

    std::string oldBank;
};

TEST_F(ImportJournalTest, AnImportToldToStopPutsTheBankBackAsItWas) {
    for (const ModeCase& c : Modes) {
        SCOPED_TRACE(c.name);
        PutFile("QUESTION.DAT", oldBank);
        int asked = 0;
        const ImportResult result = Import(c.mode, {}, [&asked] { return ++asked > 1500; });
        EXPECT_TRUE(result.stopped);
        EXPECT_EQ(result.error, platform::DosOk);
        EXPECT_TRUE(FileBytes("QUESTION.DAT") == oldBank);
        EXPECT_FALSE(JournalThere());
    }
}

TEST_F(ImportJournalTest, AWholeImportLeavesNoJournal) {
    for (const ModeCase& c : Modes) {
        SCOPED_TRACE(c.name);
        PutFile("QUESTION.DAT", oldBank);
        const ImportResult result = Import(c.mode, {}, [] { return false; });
        EXPECT_EQ(result.error, platform::DosOk);
        EXPECT_EQ(result.stored, NewQuestions);
        EXPECT_FALSE(JournalThere());
    }
}

TEST_F(ImportJournalTest, AKillPartWayLeavesAJournalFromWhichTheNextStartPutsTheBankBack) {
    for (const ModeCase& c : Modes) {
        SCOPED_TRACE(c.name);
        PutFile("QUESTION.DAT", oldBank);
        KillPartWay(c.mode, 1000);
        ASSERT_TRUE(JournalThere());
        ASSERT_FALSE(FileBytes("QUESTION.DAT") == oldBank) << "the kill came before any question was stored";
        const ImportRecoveryOutcome outcome = Recover();
        EXPECT_EQ(outcome.result, ImportRecovery::Undone);
        EXPECT_EQ(outcome.kind, c.mode);
        EXPECT_EQ(outcome.questions, 40);
        EXPECT_TRUE(FileBytes("QUESTION.DAT") == oldBank);
        EXPECT_FALSE(JournalThere());
        // Nothing more to do at the start after that.
        EXPECT_EQ(Recover().result, ImportRecovery::NothingToDo);
    }
}

TEST_F(ImportJournalTest, AnEmptyJournalOfAKillBeforeItsEntryGoesQuietly) {
    PutFile(std::string(ImportJournalName), "");
    EXPECT_EQ(Recover().result, ImportRecovery::NothingToDo);
    EXPECT_FALSE(JournalThere());
    EXPECT_TRUE(FileBytes("QUESTION.DAT") == oldBank);
}

TEST_F(ImportJournalTest, OnlyAJournalThatFitsTheBankAndItsBackupIsApplied) {
    struct Case {
        const char* name;
        ImportMode mode;
        std::function<void()> change;
        ImportRecovery expected;
    };
    const std::string backup = "QUESTION.DAT~";
    const Case cases[] = {
        {"a torn journal", ImportMode::Append,
         [] {
             std::string journal = FileBytes(std::string(ImportJournalName));
             journal[13] ^= 1;
             PutFile(std::string(ImportJournalName), journal);
         },
         ImportRecovery::SetAside},
        {"an appended bank cut shorter since", ImportMode::Append,
         [] { std::filesystem::resize_file("QUESTION.DAT", 10 * QuestionRecordSize); }, ImportRecovery::SetAside},
        {"a backup changed since", ImportMode::Overwrite,
         [&backup] {
             std::string bytes = FileBytes(backup);
             bytes[QuestionRecordSize + 5] ^= 1;
             PutFile(backup, bytes);
         },
         ImportRecovery::SetAside},
        {"a backup removed since", ImportMode::Overwrite, [&backup] { std::filesystem::remove(backup); },
         ImportRecovery::SetAside},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PutFile("QUESTION.DAT", oldBank);
        std::filesystem::remove(std::string(SetAsideImportJournalName));
        KillPartWay(c.mode, 1000);
        c.change();
        const std::string killedBank = FileBytes("QUESTION.DAT");
        const ImportRecoveryOutcome outcome = Recover();
        EXPECT_EQ(outcome.result, c.expected);
        EXPECT_FALSE(JournalThere());
        if (c.expected == ImportRecovery::SetAside) {
            EXPECT_TRUE(std::filesystem::exists(std::string(SetAsideImportJournalName)));
            EXPECT_TRUE(FileBytes("QUESTION.DAT") == killedBank) << "a journal that does not fit was applied";
        }
    }
}

// The game's user may write the directory: a journal that user could have
// written (or named a second time) is no record of this program's. Applied,
// an Append entry of theirs would cut the bank to any length they chose.
TEST_F(ImportJournalTest, AJournalAnotherUserCouldHaveWrittenIsSetAsideUnapplied) {
    if (!testing_support::CanBecomeNobody()) GTEST_SKIP() << "needs root to give the journal away";
    const std::string journal(ImportJournalName);
    const struct {
        const char* name;
        std::function<void()> forge;
    } cases[] = {
        {"another user's", [&journal] { ASSERT_EQ(::chown(journal.c_str(), testing_support::Nobody, 0), 0); }},
        {"writable by the group", [&journal] { ASSERT_EQ(::chmod(journal.c_str(), 0620), 0); }},
        {"writable by others", [&journal] { ASSERT_EQ(::chmod(journal.c_str(), 0602), 0); }},
        {"with a second name", [&journal] { ASSERT_EQ(::link(journal.c_str(), "second-name"), 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PutFile("QUESTION.DAT", oldBank);
        std::filesystem::remove(std::string(SetAsideImportJournalName));
        std::filesystem::remove("second-name");
        KillPartWay(ImportMode::Append, 1000);
        ASSERT_TRUE(JournalThere());
        c.forge();
        const std::string killedBank = FileBytes("QUESTION.DAT");
        EXPECT_EQ(Recover().result, ImportRecovery::SetAside);
        EXPECT_FALSE(JournalThere());
        EXPECT_TRUE(std::filesystem::exists(std::string(SetAsideImportJournalName)));
        EXPECT_TRUE(FileBytes("QUESTION.DAT") == killedBank) << "a journal another user could write was applied";
    }
}

}  // namespace
}  // namespace data
