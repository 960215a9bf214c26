// A test of the question text file screens: the toolkit test with a question
// bank of chosen questions open in the working directory, and helpers for the
// bytes of the text files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/question_record.h"
#include "support/toolkit_fixture.h"

namespace question_files_test {

// Question n with texts that tell it apart, counts that are not blank and
// Reserved bytes that are not zero.
data::QuestionRecord SampleQuestion(int n);

// The fields that the text file carries; QuestionNumber and Reserved are not.
void ExpectSameTexts(const data::QuestionRecord& actual, const data::QuestionRecord& expected);

class QuestionFileTest : public testing_support::ToolkitTest {
protected:
    void TearDown() override;

    // Writes QUESTION.DAT as the blank placeholder and these questions, and opens it.
    void OpenBank(const std::vector<data::QuestionRecord>& questions);
    // Writes QUESTION.DAT with exactly these bytes and opens it.
    void OpenBankBytes(const std::string& bytes);
    // Records 0 .. count - 1 as they are in the file now.
    static std::vector<data::QuestionRecord> BankRecords();
    static std::int64_t BankBytes();

    void WriteFile(const std::string& name, const std::string& bytes) const;
    std::string ReadFile(const std::string& name) const;
    // Every entry of the working directory, hidden ones included, in byte order.
    std::vector<std::string> DirectoryNames() const;
};

}  // namespace question_files_test
