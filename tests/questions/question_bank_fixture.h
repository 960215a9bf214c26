// A screen test over a question bank: QUESTION.DAT written into the test's
// directory and opened as the program's QuestionBank, closed again at the end.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "console/text.h"
#include "data/data_files.h"
#include "data/question_record.h"
#include "questions/question_state.h"
#include "support/file_bytes.h"
#include "support/question_bank_bytes.h"
#include "support/toolkit_fixture.h"

namespace testing_support {

class QuestionBankTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        questions::ResetQuestionState();
    }

    void TearDown() override {
        data::QuestionBank.Close();
        ToolkitTest::TearDown();
    }

    // Question n as the tests know it: its number, texts that name it, counts,
    // Reserved bytes, and leftovers of a longer text past each string's length.
    static data::QuestionRecord SampleQuestion(std::int32_t n) {
        data::QuestionRecord question;
        const std::string tag = console::NumberText(n);
        const auto setText = [](auto& field, const std::string& text) {
            field.Set(std::string(60, '#'));
            field.Set(text);
        };
        question.QuestionNumber = static_cast<std::uint16_t>(n);
        setText(question.QuestionLine1, "Question " + tag);
        setText(question.QuestionLine2, "Second line " + tag);
        question.CorrectAnswer = static_cast<std::uint8_t>(n % 4 + 1);
        for (std::size_t i = 0; i < question.Answers.size(); ++i) {
            setText(question.Answers[i], "Answer " + tag + "/" + console::NumberText(static_cast<std::int64_t>(i + 1)));
        }
        question.TimesRight = static_cast<std::int16_t>(n % 1000);
        question.TimesWrong = static_cast<std::int16_t>(2 * (n % 1000));
        for (std::size_t i = 0; i < question.Reserved.size(); ++i) {
            question.Reserved[i] = static_cast<std::uint8_t>(n + static_cast<std::int32_t>(i));
        }
        return question;
    }

    static data::QuestionRecord BlankRecord() {
        data::QuestionRecord blank;
        data::BlankQuestion(blank);
        return blank;
    }

    // The placeholder and the given questions as records 1, 2, ...
    static std::vector<std::uint8_t> BankBytes(const std::vector<data::QuestionRecord>& questions) {
        const std::string bytes = QuestionBankBytes(questions);
        return {bytes.begin(), bytes.end()};
    }

    static std::vector<data::QuestionRecord> SampleQuestions(std::int32_t count) {
        std::vector<data::QuestionRecord> questions;
        for (std::int32_t n = 1; n <= count; ++n) questions.push_back(SampleQuestion(n));
        return questions;
    }

    void OpenBank(const std::vector<std::uint8_t>& bytes) {
        PutFile("QUESTION.DAT", std::string(bytes.begin(), bytes.end()));
        ASSERT_EQ(data::QuestionBank.Open("QUESTION.DAT"), 0);
    }

    void OpenBank(const std::vector<data::QuestionRecord>& questions) { OpenBank(BankBytes(questions)); }

    // A bank of n sample questions.
    void OpenSampleBank(std::int32_t count) { OpenBank(SampleQuestions(count)); }

    // A bank of count questions that are all zero bytes but the samples at the
    // given positions, as a sparse file: big banks cost no disk.
    void OpenSparseBank(std::int32_t count, const std::vector<std::int32_t>& samples) {
        OpenBank(BankBytes({}));
        data::QuestionBank.Close();
        std::filesystem::resize_file("QUESTION.DAT", static_cast<std::uintmax_t>(count + 1) * data::QuestionRecordSize);
        ASSERT_EQ(data::QuestionBank.Open("QUESTION.DAT"), 0);
        for (const std::int32_t n : samples) ASSERT_EQ(data::WriteQuestion(n, SampleQuestion(n)), 0);
    }

    // Closing a screen restores what lay beneath it; the hint line on row 25
    // keeps the last hint.
    static std::vector<std::string> RowsAboveHintLine() {
        std::vector<std::string> rows;
        for (int row = 1; row <= 24; ++row) rows.push_back(Row(row));
        return rows;
    }

    // QUESTION.DAT's bytes.
    static std::vector<std::uint8_t> FileBytes() {
        const std::string bytes = testing_support::FileBytes("QUESTION.DAT");
        return {bytes.begin(), bytes.end()};
    }

    static std::int32_t RecordsInFile() {
        return static_cast<std::int32_t>(std::filesystem::file_size("QUESTION.DAT") / data::QuestionRecordSize);
    }

    static data::QuestionRecord RecordInFile(std::int32_t n) {
        data::QuestionRecord record;
        EXPECT_EQ(data::ReadQuestion(n, record), 0) << "record " << n;
        return record;
    }
};

}  // namespace testing_support
