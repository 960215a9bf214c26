// The import writes the bank a run of questions at a time; a disk that
// fills part way through a run still stops it at the first question that did
// not fit, with what it reports counting only the questions stored.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <string>

#include "data/data_files.h"
#include "data/question_import.h"
#include "platform/dos_error.h"
#include "platform/text_file.h"
#include "support/child_process.h"
#include "support/scratch_directory.h"

namespace data {
namespace {

// Every fifth question has no right answer.
std::string QuestionText(int count) {
    std::string text;
    for (int n = 1; n <= count; ++n) {
        for (const std::string& line : {"Question " + std::to_string(n), std::string("second"), std::string("a"),
                                         std::string("b"), std::string("c"), std::string("d"),
                                         std::to_string(n % 5), std::string("0"), std::string("0"), std::string()}) {
            text += line + "\r\n";
        }
    }
    return text;
}

TEST(QuestionImportRunsTest, ADiskThatFillsPartWayStopsTheImportAtTheFirstQuestionThatDidNotFit) {
    testing_support::ScratchDirectory dir;
    dir.Write("QUESTION.DAT", std::string(QuestionRecordSize, '\0'));
    dir.Write("q.txt", QuestionText(1500));
    const std::string bankPath = dir / "QUESTION.DAT";
    const std::string textPath = dir / "q.txt";
    const int result = testing_support::RunInChild([&] {
        std::signal(SIGXFSZ, SIG_IGN);
        // Room for the placeholder and questions 1 to 999, and part of 1000.
        const rlimit limit{1000 * QuestionRecordSize + 200, 1000 * QuestionRecordSize + 200};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        platform::TextReader file;
        if (QuestionBank.Open(bankPath) != platform::DosOk || file.Open(textPath) != platform::DosOk) return 1;
        const ImportResult imported = ReadQuestionsIntoBank(file, 1);
        if (imported.error != platform::DosShortWrite) return 2;
        if (imported.textFileFailed) return 3;
        if (imported.stored != 999) return 4;
        // Questions 5, 10, ..., 995 of those stored have no right answer.
        if (imported.withoutRightAnswer != 199 || imported.firstWithoutRightAnswer != 5) return 5;
        return 0;
    });
    EXPECT_EQ(result, 0);
    const std::string bank = dir.Read("QUESTION.DAT");
    ASSERT_EQ(bank.size(), 1000 * QuestionRecordSize);
    for (const std::int32_t n : {1, 500, 999}) {
        const std::string bytes = bank.substr(static_cast<std::size_t>(n) * QuestionRecordSize, QuestionRecordSize);
        QuestionBytes record{};
        std::copy(bytes.begin(), bytes.end(), record.begin());
        const QuestionRecord question = DecodeQuestion(record);
        EXPECT_EQ(question.QuestionNumber, n);
        EXPECT_EQ(question.QuestionLine1.Value(), "Question " + std::to_string(n));
        EXPECT_EQ(question.CorrectAnswer, n % 5);
    }
}

}  // namespace
}  // namespace data
