// The order of the steps that a power cut must not catch half way, as the
// file services record them: a whole file's new bytes are on the disk
// before its name is moved to them, and the name on the disk after; a
// backup is on the disk before the file it keeps is touched; a journal is
// written, synced and named on the disk before the first record it guards
// moves, and the records are synced before the journal goes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/data_files.h"
#include "data/question_export.h"
#include "data/question_import.h"
#include "data/question_shuffle.h"
#include "data/record_removal.h"
#include "platform/durable_steps.h"
#include "platform/file_replacement.h"
#include "platform/text_file.h"
#include "questions/question_bank_fixture.h"

namespace {

using platform::FileStep;
using testing_support::PutFile;

const char* StepName(FileStep step) {
    switch (step) {
    case FileStep::Write: return "write";
    case FileStep::Cut: return "cut";
    case FileStep::Sync: return "sync";
    case FileStep::Rename: return "rename to";
    case FileStep::SyncDirectory: return "sync directory";
    case FileStep::Remove: return "remove";
    }
    return "?";
}

// A temporary's name carries a process id and random characters; the test
// names it after the file it is for.
std::string Readable(const std::string& name) {
    const std::size_t tag = name.find(".sparked-");
    if (name.starts_with(".") && tag != std::string::npos) return "temporary of " + name.substr(1, tag - 1);
    return name;
}

class DurabilityOrderTest : public testing_support::QuestionBankTest {
protected:
    // The steps work made, one line each, with a run of the same step on
    // the same file (a block of records written) as one line.
    static std::vector<std::string> StepsOf(const std::function<void()>& work) {
        std::vector<std::string> steps;
        platform::RecordFileSteps([&steps](FileStep step, const std::string& name) {
            std::string line = StepName(step);
            if (step != FileStep::SyncDirectory) line += " " + Readable(name);
            if (steps.empty() || steps.back() != line) steps.push_back(line);
        });
        work();
        platform::RecordFileSteps({});
        return steps;
    }
};

TEST_F(DurabilityOrderTest, AWholeFileIsReplacedThroughASyncedTemporary) {
    PutFile("SPARKIT.CFG", "Old BBS\r\n");
    const auto steps = StepsOf([] { EXPECT_EQ(platform::ReplaceWholeFile("SPARKIT.CFG", "New BBS\r\n"), 0); });
    EXPECT_EQ(steps, (std::vector<std::string>{"write temporary of SPARKIT.CFG", "sync temporary of SPARKIT.CFG",
                                               "rename to SPARKIT.CFG", "sync directory"}));
}

TEST_F(DurabilityOrderTest, TheExportKeepsTheOldFileOnTheDiskBeforeItsNewOneTakesTheName) {
    OpenSampleBank(2);
    PutFile("Question.Txt", "the old file\r\n");
    const auto steps = StepsOf([] {
        data::QuestionFileExport file;
        ASSERT_EQ(file.Create("Question.Txt"), 0);
        EXPECT_EQ(file.WriteBank(platform::TextEncoding::Cp437), 0);
    });
    // The new file whole on the disk, then the old one's backup, then the
    // new file put in place (synced once more, with the old file's owner
    // and mode).
    EXPECT_EQ(steps, (std::vector<std::string>{
                         "write temporary of Question.Txt", "sync temporary of Question.Txt",
                         "write temporary of Question.Txt~", "sync temporary of Question.Txt~",
                         "rename to Question.Txt~", "sync directory",
                         "sync temporary of Question.Txt", "rename to Question.Txt", "sync directory",
                     }));
}

TEST_F(DurabilityOrderTest, AnOverwritingImportTouchesTheBankOnlyOnceItsBackupAndJournalAreOnTheDisk) {
    OpenSampleBank(2);
    PutFile("in.txt", "Text one?\r\n\r\nA\r\nB\r\nC\r\nD\r\n1\r\n0\r\n0\r\n\r\n");
    const auto steps = StepsOf([] {
        platform::TextReader text;
        ASSERT_EQ(data::OpenQuestionFile(text, "in.txt").error, 0);
        EXPECT_EQ(data::ImportQuestionFile(text, data::ImportMode::Overwrite).error, 0);
    });
    EXPECT_EQ(steps, (std::vector<std::string>{
                         "write temporary of QUESTION.DAT~", "sync temporary of QUESTION.DAT~",
                         "rename to QUESTION.DAT~", "sync directory",
                         "write .QUESTION.DAT.import", "sync .QUESTION.DAT.import", "sync directory",
                         "write QUESTION.DAT", "cut QUESTION.DAT", "sync QUESTION.DAT",
                         "remove .QUESTION.DAT.import",
                     }));
}

TEST_F(DurabilityOrderTest, AnAppendingImportIsJournaledAndTheJournalGoesOnlyAfterTheBank) {
    OpenSampleBank(2);
    PutFile("in.txt", "Text one?\r\n\r\nA\r\nB\r\nC\r\nD\r\n1\r\n0\r\n0\r\n\r\n");
    const auto steps = StepsOf([] {
        platform::TextReader text;
        ASSERT_EQ(data::OpenQuestionFile(text, "in.txt").error, 0);
        EXPECT_EQ(data::ImportQuestionFile(text, data::ImportMode::Append).error, 0);
    });
    EXPECT_EQ(steps, (std::vector<std::string>{
                         "write .QUESTION.DAT.import", "sync .QUESTION.DAT.import", "sync directory",
                         "write QUESTION.DAT", "cut QUESTION.DAT", "sync QUESTION.DAT",
                         "remove .QUESTION.DAT.import",
                     }));
}

TEST_F(DurabilityOrderTest, TheShuffleJournalIsOnTheDiskBeforeASwapAndGoesOnlyAfterTheBank) {
    OpenSampleBank(3);
    const auto steps = StepsOf([] {
        data::QuestionShuffle shuffle;
        ASSERT_EQ(shuffle.Start(), 0);
        EXPECT_EQ(shuffle.Swap(1, 3).error, 0);
        EXPECT_EQ(shuffle.Swap(2, 3).error, 0);
        EXPECT_EQ(shuffle.Finish(), 0);
    });
    EXPECT_EQ(steps, (std::vector<std::string>{
                         "write .QUESTION.DAT.shuffle", "sync .QUESTION.DAT.shuffle", "sync directory",
                         // each swap: its entry, then its two records
                         "write .QUESTION.DAT.shuffle", "write QUESTION.DAT",
                         "write .QUESTION.DAT.shuffle", "write QUESTION.DAT",
                         "sync QUESTION.DAT", "remove .QUESTION.DAT.shuffle",
                     }));
}

TEST_F(DurabilityOrderTest, TheDeleteJournalIsOnTheDiskBeforeTheMovesAndGoesOnlyAfterThem) {
    OpenSampleBank(5);
    const auto steps = StepsOf([] { EXPECT_EQ(data::RemoveRecord(data::QuestionBank, 2, 5).error, 0); });
    EXPECT_EQ(steps, (std::vector<std::string>{
                         "write .QUESTION.DAT.delete", "sync .QUESTION.DAT.delete", "sync directory",
                         "write QUESTION.DAT", "cut QUESTION.DAT", "sync QUESTION.DAT",
                         "remove .QUESTION.DAT.delete",
                     }));
}

// A failed move is undone, and the undo is on the disk before the journal goes.
TEST_F(DurabilityOrderTest, AnUndoneDeleteIsOnTheDiskBeforeItsJournalGoes) {
    OpenSampleBank(5);
    const auto steps = StepsOf([] {
        // The read of the removed record, the journal's four steps, read 3, then write 2 fails.
        platform::FailFileOperation(7, platform::DosShortWrite);
        EXPECT_EQ(data::RemoveRecord(data::QuestionBank, 2, 5).error, platform::DosShortWrite);
    });
    ASSERT_GE(steps.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(steps.end() - 2, steps.end()),
              (std::vector<std::string>{"sync QUESTION.DAT", "remove .QUESTION.DAT.delete"}));
    EXPECT_EQ(FileBytes(), BankBytes(SampleQuestions(5)));
}

}  // namespace
