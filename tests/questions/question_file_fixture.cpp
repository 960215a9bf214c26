/*
 * Builds recognisable question records and puts banks of them on disk as QUESTION.DAT, opened
 * through the shared data::QuestionBank. OpenBank turns records into bytes and passes them to
 * OpenBankBytes, which writes the file before opening it. BankRecords then reads through the open
 * bank, while the file helpers look at the directory itself.
 */
#include "question_file_fixture.h"

#include <algorithm>
#include <filesystem>

#include "data/data_files.h"
#include "platform/dos_error.h"
#include "support/file_bytes.h"
#include "support/question_bank_bytes.h"

namespace question_files_test {

// The numbers follow from n, so mixed-up records show. Question 3 has right answer 4, counts 21
// and -3, and Reserved bytes 0xA3.
data::QuestionRecord SampleQuestion(int n) {
    const std::string tag = std::to_string(n);
    data::QuestionRecord record;
    record.QuestionNumber = static_cast<std::uint16_t>(n);
    record.QuestionLine1.Set("Question " + tag + " line one");
    // Even questions have an empty second line; odd ones have spaces at both ends, which a
    // trimming reader or writer would lose.
    record.QuestionLine2.Set(n % 2 == 0 ? "" : "  and line two " + tag + "  ");
    for (int i = 0; i < 4; ++i) record.Answers[i].Set("Answer " + std::string(1, static_cast<char>('A' + i)) + tag);
    record.CorrectAnswer = static_cast<std::uint8_t>(1 + n % 4);
    record.TimesRight = static_cast<std::int16_t>(n * 7);
    record.TimesWrong = static_cast<std::int16_t>(-n);
    record.Reserved.fill(static_cast<std::uint8_t>(0xA0 + n));
    return record;
}

void ExpectSameTexts(const data::QuestionRecord& actual, const data::QuestionRecord& expected) {
    EXPECT_EQ(actual.QuestionLine1.Value(), expected.QuestionLine1.Value());
    EXPECT_EQ(actual.QuestionLine2.Value(), expected.QuestionLine2.Value());
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(actual.Answers[i].Value(), expected.Answers[i].Value()) << i;
    EXPECT_EQ(actual.CorrectAnswer, expected.CorrectAnswer);
    EXPECT_EQ(actual.TimesRight, expected.TimesRight);
    EXPECT_EQ(actual.TimesWrong, expected.TimesWrong);
}

void QuestionFileTest::TearDown() {
    if (data::QuestionBank.IsOpen()) data::QuestionBank.Close();
    testing_support::ToolkitTest::TearDown();
}

void QuestionFileTest::OpenBank(const std::vector<data::QuestionRecord>& questions) {
    OpenBankBytes(testing_support::QuestionBankBytes(questions));
}

void QuestionFileTest::OpenBankBytes(const std::string& bytes) {
    WriteFile("QUESTION.DAT", bytes);
    // ASSERT_EQ returns from this helper only, so a test goes on after a failed open.
    ASSERT_EQ(data::QuestionBank.Open("QUESTION.DAT"), platform::DosOk);
}

std::vector<data::QuestionRecord> QuestionFileTest::BankRecords() {
    // The index is the record number: element 0 is the placeholder, and 20 questions give 21
    // elements.
    std::vector<data::QuestionRecord> records(static_cast<std::size_t>(data::QuestionBank.RecordCount()));
    for (std::size_t n = 0; n < records.size(); ++n) {
        EXPECT_EQ(data::ReadQuestion(static_cast<std::int32_t>(n), records[n]), platform::DosOk);
    }
    return records;
}

std::int64_t QuestionFileTest::BankBytes() {
    return static_cast<std::int64_t>(std::filesystem::file_size("QUESTION.DAT"));
}

void QuestionFileTest::WriteFile(const std::string& name, const std::string& bytes) const {
    testing_support::PutFile(directory / name, bytes);
}

std::string QuestionFileTest::ReadFile(const std::string& name) const {
    return testing_support::FileBytes(directory / name);
}

std::vector<std::string> QuestionFileTest::DirectoryNames() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) names.push_back(entry.path().filename());
    // directory_iterator promises no order, so sorting makes the names comparable with a fixed
    // list.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace question_files_test
