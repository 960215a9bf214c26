// An export onto a disk that fills (made real with a file size limit): the
// failure is found at the question being written, not when the file is put
// in place, and the old file and its older backup both stay as they were.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdint>
#include <string>
#include <vector>

#include "data/data_files.h"
#include "data/question_export.h"
#include "platform/dos_error.h"
#include "support/child_process.h"
#include "support/question_bank_bytes.h"
#include "support/scratch_directory.h"

namespace data {
namespace {

constexpr int Questions = 200;

// Six texts of 70 characters, a right answer and two counts of one digit:
// six lines of 72 bytes, three of 3, and the separator.
constexpr std::size_t BlockBytes = 6 * 72 + 3 * 3 + 2;

std::vector<QuestionRecord> FullQuestions() {
    std::vector<QuestionRecord> questions(Questions);
    for (int n = 1; n <= Questions; ++n) {
        QuestionRecord& question = questions[static_cast<std::size_t>(n - 1)];
        BlankQuestion(question);
        question.QuestionNumber = static_cast<std::uint16_t>(n);
        std::string text = "Question " + std::to_string(n) + " ";
        text.resize(70, 'x');
        question.QuestionLine1.Set(text);
        question.QuestionLine2.Set(text);
        for (auto& answer : question.Answers) answer.Set(text);
    }
    return questions;
}

struct DiskFullCase {
    const char* name;
    int firstQuestionNotFitting;
};

TEST(QuestionExportDiskFullTest, TheFailureIsFoundAtTheQuestionBeingWrittenAndNoGenerationIsLost) {
    const DiskFullCase cases[] = {
        {"question 85 does not fit", 85},
        // The failure falls in the bytes written last, once every question
        // has been handed over.
        {"the last question does not fit", Questions},
    };
    for (const DiskFullCase& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::ScratchDirectory dir;
        dir.Write("QUESTION.DAT", testing_support::QuestionBankBytes(FullQuestions()));
        dir.Write("Q.txt", "the old file\r\n");
        dir.Write("Q.txt~", "the older file, edited by hand\r\n");
        const std::string bank = dir / "QUESTION.DAT";
        const std::string text = dir / "Q.txt";
        const std::size_t limit = static_cast<std::size_t>(c.firstQuestionNotFitting - 1) * BlockBytes + 100;
        // The child's exit status is the last question reported written.
        const int lastReported = testing_support::RunInChild([&] {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit size{limit, limit};
            ::setrlimit(RLIMIT_FSIZE, &size);
            if (QuestionBank.OpenReadOnly(bank) != platform::DosOk) return 251;
            QuestionFileExport file;
            if (file.Create(text) != platform::DosOk) return 252;
            std::int64_t reported = 0;
            const int error = file.WriteBank(platform::TextEncoding::Cp437,
                                             [&](std::int64_t done, std::int64_t) { reported = done; });
            if (error != platform::DosShortWrite) return 253;
            return static_cast<int>(reported);
        });
        EXPECT_GE(lastReported, c.firstQuestionNotFitting);
        // A buffer of a few questions at most.
        EXPECT_LE(lastReported, c.firstQuestionNotFitting + 3);
        EXPECT_EQ(dir.Read("Q.txt"), "the old file\r\n");
        EXPECT_EQ(dir.Read("Q.txt~"), "the older file, edited by hand\r\n");
        EXPECT_EQ(dir.Names(), (std::vector<std::string>{"Q.txt", "Q.txt~", "QUESTION.DAT"}));
    }
}

}  // namespace
}  // namespace data
