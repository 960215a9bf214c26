// Reading random and damaged question text files into a real bank file:
// whatever the text, the bank stays a file of whole records, record 0 and the
// questions before the first one read keep their bytes, and every record
// read carries its own number and string lengths that fit their fields.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "data/data_files.h"
#include "platform/dos_error.h"
#include "platform/text_file.h"
#include "question_file_fixture.h"
#include "data/question_import.h"
#include "support/fuzz_input.h"

namespace {

using data::QuestionRecord;
using data::QuestionRecordSize;
using question_files_test::QuestionFileTest;
using question_files_test::SampleQuestion;
using testing_support::Printable;

// Where the length bytes of the six strings stand in a stored record.
constexpr std::array<std::size_t, 6> LengthOffsets = {2, 78, 155, 231, 307, 383};

std::string Block(const std::string& tag, const std::string& right, const std::string& end) {
    std::string text;
    for (const std::string& line :
         {"Question " + tag, "second line " + tag, "A" + tag, "B" + tag, "C" + tag, "D" + tag, right,
          std::string("14"), std::string("-3"), std::string()}) {
        text += line + end;
    }
    return text;
}

const std::vector<std::string> Corpus = {
    Block("1", "1", "\r\n") + Block("2", "4", "\r\n") + Block("3", "2", "\r\n"),
    Block("lf", "3", "\n") + Block("cr", "$2", "\r"),
    Block(std::string(100, 'x'), "65535", "\r\n") + Block(std::string(300, 'y'), "-1", "\r\n"),
    Block("z", "2", "\r\n") + "\x1a" + Block("after", "1", "\r\n"),
    "only\r\na few\r\nlines",
    "",
};

std::string Encoded(const QuestionRecord& record) {
    const data::QuestionBytes bytes = data::EncodeQuestion(record);
    return std::string(bytes.begin(), bytes.end());
}

class ImportFuzzTest : public QuestionFileTest {
protected:
    // Reads text into the open bank from record first on, and checks the bank
    // against the bytes it held before (or, for a bank that held none, the
    // blank placeholder).
    void ExpectWholeNumberedRecords(const std::string& text, std::int32_t first, const std::string& before) {
        // A new file each time: ext4 flushes a file emptied by truncation
        // when it is closed, which would cost more than all the reading.
        std::filesystem::remove(directory / "in.txt");
        WriteFile("in.txt", text);
        platform::TextReader file;
        ASSERT_EQ(file.Open("in.txt"), platform::DosOk);
        EXPECT_EQ(data::ReadQuestionsIntoBank(file, first).error, platform::DosOk);
        file.Close();

        ASSERT_EQ(BankBytes() % QuestionRecordSize, 0);
        const std::int32_t count = data::QuestionBank.RecordCount();
        ASSERT_GE(count, std::max(first, 1));
        data::QuestionBytes record;
        for (std::int32_t position = 0; position < count; ++position) {
            ASSERT_EQ(data::QuestionBank.Read(position, record), platform::DosOk);
            const std::string bytes(record.begin(), record.end());
            if (position == 0 && before.empty()) {
                EXPECT_EQ(bytes, Encoded(Blank())) << "placeholder";
            } else if (position < std::max(first, 1)) {
                EXPECT_EQ(bytes, before.substr(position * QuestionRecordSize, QuestionRecordSize)) << position;
            } else {
                EXPECT_EQ(record[0] | record[1] << 8, position);
                for (const std::size_t offset : LengthOffsets) EXPECT_LE(record[offset], data::QuestionTextRoom) << position;
            }
        }
    }

    static QuestionRecord Blank() {
        QuestionRecord blank;
        data::BlankQuestion(blank);
        return blank;
    }
};

TEST_F(ImportFuzzTest, AnyTextLeavesABankOfWholeNumberedRecords) {
    testing_support::FuzzInput input(483, std::string("\r\n\x1a\x00\xff$-0123456789", 17));
    // A placeholder that is not blank shows whether anything wrote to it.
    std::string fullBank = Encoded(SampleQuestion(99));
    for (int n = 1; n <= 3; ++n) fullBank += Encoded(SampleQuestion(n));

    // Fewer inputs than the other fuzz tests: each one rewrites a bank file.
    for (int iteration = 0; iteration < 1000; ++iteration) {
        const std::string text = input.Next(Corpus, 2048);
        // The bank before: no record at all, or the placeholder and up to three
        // questions, sometimes followed by the stub of a record cut short.
        std::string before;
        if (!input.OneIn(8)) {
            before = fullBank.substr(0, (1 + input.Below(4)) * QuestionRecordSize);
            if (input.OneIn(4)) before += std::string(1 + input.Below(QuestionRecordSize - 1), '\x5a');
        }
        const bool append = input.OneIn(2);
        std::filesystem::remove(directory / "QUESTION.DAT");  // as for in.txt
        OpenBankBytes(before);
        ExpectWholeNumberedRecords(text, append ? data::QuestionBank.RecordCount() : 1, before);
        data::QuestionBank.Close();
        if (HasFailure()) {
            FAIL() << "text " << Printable(text) << (append ? ", appended to " : ", replacing ") << before.size()
                   << " bank bytes";
        }
    }
}

}  // namespace
