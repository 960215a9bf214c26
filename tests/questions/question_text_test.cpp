// Reading question text files into the bank, without the screens.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/data_files.h"
#include "platform/dos_error.h"
#include "platform/text_file.h"
#include "question_file_fixture.h"
#include "data/question_export.h"
#include "data/question_import.h"

namespace {

using data::QuestionRecord;
using question_files_test::QuestionFileTest;
using question_files_test::SampleQuestion;

// The end goes after every line, the last one too, so an empty list gives an empty text. Cases
// that need a file without its final line end spell the text out by hand.
std::string Lines(const std::vector<std::string>& lines, const std::string& end = "\r\n") {
    std::string text;
    for (const std::string& line : lines) text += line + end;
    return text;
}

// The ten lines of a block, as the export writes them.
std::vector<std::string> BlockLines(const std::string& tag, const std::string& right = "2",
                                    const std::string& timesRight = "14", const std::string& timesWrong = "3") {
    // The order is the file format: two question lines (the second empty here), answers A to D,
    // the number of the correct answer, the times right, the times wrong, and the empty separator
    // line. Tag "1" gives "Question 1", "", "A1", "B1", "C1", "D1", "2", "14", "3", "".
    return {"Question " + tag, "", "A" + tag, "B" + tag, "C" + tag, "D" + tag, right, timesRight, timesWrong, ""};
}

std::string Block(const std::string& tag) { return Lines(BlockLines(tag)); }

// The three numbers go into the file exactly as passed, so a case can put blanks, signs or letters
// into them. The texts carry the fixed tag "n" because these cases look only at the numbers.
std::string BlockWithNumbers(const std::string& right, const std::string& timesRight, const std::string& timesWrong) {
    return Lines(BlockLines("n", right, timesRight, timesWrong));
}

// One import to run: the bank before it, the file's text, where storing starts, and the bank
// afterwards. Both question counts leave out the placeholder in record 0, so the bank holds one
// record more than each of them says.
struct ReadCase {
    const char* name;
    std::string text;
    int questionsBefore;
    bool append;
    int questionsAfter;
    // The default does nothing, so RunCase can call it without testing for an empty function, and
    // a case that only cares about counts can leave it out.
    std::function<void(const std::vector<QuestionRecord>&)> check = [](const auto&) {};
};

class ReadQuestionsTest : public QuestionFileTest {
protected:
    // Runs one case on a fresh bank and checks what every case must keep.
    void RunCase(const ReadCase& c) {
        SCOPED_TRACE(c.name);
        std::vector<QuestionRecord> before;
        // Question n sits at before[n - 1] but in record n of the bank, as record 0 belongs to the
        // placeholder. The comparison of kept records below relies on this shift.
        for (int n = 1; n <= c.questionsBefore; ++n) before.push_back(SampleQuestion(n));
        OpenBank(before);
        // A placeholder that is not blank shows whether anything wrote to it.
        QuestionRecord placeholder = SampleQuestion(99);
        ASSERT_EQ(data::WriteQuestion(0, placeholder), platform::DosOk);
        WriteFile("in.txt", c.text);

        platform::TextReader file;
        ASSERT_EQ(file.Open("in.txt"), platform::DosOk);
        // The record count includes the placeholder, so it is also the first free position: a bank
        // of 3 questions has 4 records and appending starts at 4. Overwriting starts at 1 to spare
        // record 0.
        const std::int32_t first = c.append ? data::QuestionBank.RecordCount() : 1;
        const data::ImportResult result = data::ReadQuestionsIntoBank(file, first);
        EXPECT_EQ(result.error, platform::DosOk);
        // The last question's position is questionsAfter, so the number stored is questionsAfter +
        // 1 - first. Appending 2 onto 3 gives 5 + 1 - 4 = 2; an empty file appended to 5 gives 5 +
        // 1 - 6 = 0.
        EXPECT_EQ(result.stored, c.questionsAfter + 1 - first);
        file.Close();

        const std::vector<QuestionRecord> records = BankRecords();
        // This also shows that overwriting drops the old questions beyond the file's last one: 3
        // blocks onto 10 questions must leave 4 records. It has to stop the case on failure, since
        // the lines below index into the records.
        ASSERT_EQ(static_cast<int>(records.size()), c.questionsAfter + 1);
        EXPECT_EQ(records[0], placeholder);
        for (std::size_t n = 1; n < records.size(); ++n) {
            // Records below the start position must be exactly the old questions. From there on
            // each record is numbered by its position in the bank, whatever the file said, and its
            // reserved bytes are zero.
            if (static_cast<std::int32_t>(n) < first) {
                EXPECT_EQ(records[n], before[n - 1]) << n;
            } else {
                EXPECT_EQ(records[n].QuestionNumber, n);
                EXPECT_EQ(records[n].Reserved, (std::array<std::uint8_t, 20>{})) << n;
            }
        }
        // Counting records alone could miss a partial one at the end, so the size in bytes must
        // match as well.
        EXPECT_EQ(BankBytes(), static_cast<std::int64_t>(records.size() * data::QuestionRecordSize));
        c.check(records);
        data::QuestionBank.Close();
    }
};

TEST_F(ReadQuestionsTest, FilesAndWhatTheBankHoldsAfterwards) {
    const std::string longLine(80, 'x');
    const std::string veryLongLine = std::string(255, 'y') + "TAIL";
    const ReadCase cases[] = {
        {"two blocks, overwrite", Block("1") + Block("2"), 4, false, 2,
         [](const auto& r) {
             EXPECT_EQ(r[1].QuestionLine1.Value(), "Question 1");
             EXPECT_EQ(r[2].Answers[3].Value(), "D2");
             EXPECT_EQ(r[2].CorrectAnswer, 2);
             EXPECT_EQ(r[2].TimesRight, 14);
             EXPECT_EQ(r[2].TimesWrong, 3);
         }},
        {"overwrite 3 onto 10", Block("1") + Block("2") + Block("3"), 10, false, 3},
        {"append 2 onto 3", Block("x") + Block("y"), 3, true, 5,
         [](const auto& r) {
             EXPECT_EQ(r[4].QuestionLine1.Value(), "Question x");
             EXPECT_EQ(r[5].QuestionLine1.Value(), "Question y");
         }},
        {"empty file, overwrite", "", 5, false, 0},
        {"empty file, append", "", 5, true, 5},
        {"one line only stores nothing", "Question\r\n", 2, false, 0},
        {"no separator after the last block", Block("1") + Lines({"Last", "", "a", "b", "c", "d", "4", "1", "2"}), 0,
         false, 2, [](const auto& r) { EXPECT_EQ(r[2].TimesWrong, 2); }},
        {"last line without its line end", Block("1") + "Last\r\n\r\na\r\nb\r\nc\r\nd\r\n4\r\n1\r\n9", 0, false, 2,
         [](const auto& r) { EXPECT_EQ(r[2].TimesWrong, 9); }},
        {"one extra empty line adds nothing", Block("1") + "\r\n", 0, false, 1},
        {"two extra empty lines add nothing", Block("1") + "\r\n\r\n", 0, false, 1},
        {"a block of empty lines between questions is none", Block("1") + Lines(std::vector<std::string>(10)) + Block("2"), 0, false, 2,
         [](const auto& r) { EXPECT_EQ(r[2].QuestionLine1.Value(), "Question 2"); }},
        {"a block of blank lines is none either", Block("1") + Lines({" ", "\t", "", "", "", "", " ", "", ""}), 0,
         false, 1},
        {"a block with a right answer only is a question", Block("1") + Lines({"", "", "", "", "", "", "1", "", ""}), 0,
         false, 2, [](const auto& r) { EXPECT_EQ(r[2].CorrectAnswer, 1); }},
        {"blanks and tabs around numbers", BlockWithNumbers("2 ", "3\t", " 4 "), 0, false, 1,
         [](const auto& r) {
             EXPECT_EQ(r[1].CorrectAnswer, 2);
             EXPECT_EQ(r[1].TimesRight, 3);
             EXPECT_EQ(r[1].TimesWrong, 4);
         }},
        {"tabs before, signs and hexadecimal between blanks", BlockWithNumbers("\t 3", "  +12\t ", " -$A "), 0, false, 1,
         [](const auto& r) {
             EXPECT_EQ(r[1].CorrectAnswer, 3);
             EXPECT_EQ(r[1].TimesRight, 12);
             EXPECT_EQ(r[1].TimesWrong, -10);
         }},
        {"a blank inside a number, other characters or only blanks", BlockWithNumbers("2 3", "7x ", " \t "), 0, false, 1,
         [](const auto& r) {
             EXPECT_EQ(r[1].CorrectAnswer, 0);
             EXPECT_EQ(r[1].TimesRight, 0);
             EXPECT_EQ(r[1].TimesWrong, 0);
         }},
        {"257 and 65535 keep their low bits", BlockWithNumbers("257", "65535", "-1"), 0, false, 1,
         [](const auto& r) {
             EXPECT_EQ(r[1].CorrectAnswer, 1);
             EXPECT_EQ(r[1].TimesRight, -1);
             EXPECT_EQ(r[1].TimesWrong, -1);
         }},
        {"hexadecimal, overflow and words", BlockWithNumbers("$3", "2147483648", "three"), 0, false, 1,
         [](const auto& r) {
             EXPECT_EQ(r[1].CorrectAnswer, 3);
             EXPECT_EQ(r[1].TimesRight, 0);
             EXPECT_EQ(r[1].TimesWrong, 0);
         }},
        {"long lines", Lines({longLine, veryLongLine, "A", "B", "C", "D", "1", "0", "0", ""}), 0, false, 1,
         [&](const auto& r) {
             EXPECT_EQ(r[1].QuestionLine1.Value(), longLine.substr(0, 75));
             EXPECT_EQ(r[1].QuestionLine2.Value(), std::string(75, 'y'));
             EXPECT_EQ(r[1].Answers[0].Value(), "A");
             EXPECT_EQ(r[1].CorrectAnswer, 1);
         }},
        {"Ctrl-Z ends the file", Block("1") + "\x1a" + Block("2"), 0, false, 1},
        {"Ctrl-Z first", std::string(1, '\x1a') + Block("1"), 3, false, 0},
        {"CR alone ends lines", Lines(BlockLines("1"), "\r") + Lines(BlockLines("2"), "\r"), 0, false, 2,
         [](const auto& r) { EXPECT_EQ(r[2].Answers[1].Value(), "B2"); }},
        {"LF alone ends lines", Lines(BlockLines("1"), "\n") + Lines(BlockLines("2"), "\n"), 6, false, 2,
         [](const auto& r) {
             EXPECT_EQ(r[1].QuestionLine1.Value(), "Question 1");
             EXPECT_EQ(r[2].Answers[1].Value(), "B2");
             EXPECT_EQ(r[2].TimesRight, 14);
         }},
        {"blanks around texts are kept", Lines({"  lead", "trail  ", " a ", "b", "c", "d", "3", "0", "0", ""}), 0,
         false, 1,
         [](const auto& r) {
             EXPECT_EQ(r[1].QuestionLine1.Value(), "  lead");
             EXPECT_EQ(r[1].QuestionLine2.Value(), "trail  ");
             EXPECT_EQ(r[1].Answers[0].Value(), " a ");
         }},
    };
    for (const ReadCase& c : cases) RunCase(c);
}

// No question may land in record 0: a bank file without any record gets its
// placeholder first.
TEST_F(ReadQuestionsTest, BankWithoutAnyRecordGetsItsPlaceholderFirst) {
    for (const bool append : {false, true}) {
        SCOPED_TRACE(append ? "append" : "overwrite");
        // The bank file has zero bytes here, so its record count is 0 and appending at that count
        // would put the first question into record 0.
        OpenBankBytes("");
        WriteFile("in.txt", Block("1") + Block("2"));
        platform::TextReader file;
        ASSERT_EQ(file.Open("in.txt"), platform::DosOk);
        const auto mode = append ? data::ImportMode::Append : data::ImportMode::Overwrite;
        EXPECT_EQ(data::ReadQuestionsIntoBank(file, data::FirstImportPosition(mode)).error, platform::DosOk);

        const std::vector<QuestionRecord> records = BankRecords();
        ASSERT_EQ(records.size(), 3u);
        QuestionRecord blank;
        data::BlankQuestion(blank);
        // The encoded forms are compared so that the placeholder must match a blank question in
        // every stored byte.
        EXPECT_EQ(data::EncodeQuestion(records[0]), data::EncodeQuestion(blank));
        EXPECT_EQ(records[1].QuestionLine1.Value(), "Question 1");
        EXPECT_EQ(records[1].QuestionNumber, 1);
        EXPECT_EQ(records[2].QuestionNumber, 2);
        data::QuestionBank.Close();
    }
}

TEST_F(ReadQuestionsTest, EmptyFileOnBankWithoutAnyRecordLeavesOnlyThePlaceholder) {
    OpenBankBytes("");
    WriteFile("in.txt", "");
    platform::TextReader file;
    ASSERT_EQ(file.Open("in.txt"), platform::DosOk);
    // Even with start position 0 and nothing to store, the placeholder is written, so the file is
    // exactly one record long.
    EXPECT_EQ(data::ReadQuestionsIntoBank(file, 0).error, platform::DosOk);
    EXPECT_EQ(BankBytes(), static_cast<std::int64_t>(data::QuestionRecordSize));
}

struct FailureCase {
    const char* name;
    int operation;  // counted from the first read of a line
    int error;
    // Counts the placeholder too. Where the cut succeeds, this is storedFromFile + 1.
    int recordsAfter;
    int storedFromFile;
};

// After the first line, each block takes 8 reads, 1 write, the separator and
// the next block's first line; the cut comes last.
TEST_F(ReadQuestionsTest, FailureStopsAndCutsTheBankAtTheBlockBeingHandled) {
    // A block costs 11 operations, so the writes are operations 10, 21 and 32. Operation 33 reads
    // the third separator, 34 looks for a fourth block, and 35 is the cut. A block counts as
    // stored once its write succeeded: failing at 10 leaves the placeholder alone, failing at 11
    // keeps question 1.
    const FailureCase cases[] = {
        {"first line", 1, platform::DosShortRead, 1, 0},
        {"inside block 1", 4, platform::DosShortRead, 1, 0},
        {"write of block 1", 10, platform::DosShortWrite, 1, 0},
        {"separator of block 1", 11, platform::DosShortRead, 2, 1},
        {"first line of block 2", 12, platform::DosShortRead, 2, 1},
        {"inside block 2", 15, platform::DosShortRead, 2, 1},
        {"write of block 3", 32, platform::DosShortWrite, 3, 2},
        {"the cut", 35, platform::DosAccessDenied, 6, 3},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        OpenBank({SampleQuestion(1), SampleQuestion(2), SampleQuestion(3), SampleQuestion(4), SampleQuestion(5)});
        WriteFile("in.txt", Block("1") + Block("2") + Block("3"));
        platform::TextReader file;
        ASSERT_EQ(file.Open("in.txt"), platform::DosOk);
        // One more for the look at the bank's size before anything is read.
        platform::FailFileOperation(c.operation + 1, c.error);
        EXPECT_EQ(data::ReadQuestionsIntoBank(file, 1).error, c.error);
        // Switches the fault injection off before the checks do file operations of their own.
        platform::FailFileOperation(0, 0);

        const std::vector<QuestionRecord> records = BankRecords();
        ASSERT_EQ(static_cast<int>(records.size()), c.recordsAfter);
        for (int n = 1; n <= c.storedFromFile; ++n) {
            EXPECT_EQ(records[n].QuestionLine1.Value(), "Question " + std::to_string(n));
        }
        // Only the failed cut gives this loop work: blocks 1 to 3 have replaced the first three
        // questions, and old questions 4 and 5 still stand behind them.
        for (int n = c.storedFromFile + 1; n < c.recordsAfter; ++n) EXPECT_EQ(records[n], SampleQuestion(n));
        // The shared question buffer must be left blank after a failure too, with nothing of a
        // half-read block in it.
        EXPECT_EQ(data::QuestionBuffer.QuestionLine1.Value(), "");
        data::QuestionBank.Close();
    }
}

}  // namespace

namespace {

using question_files_test::ExpectSameTexts;

// Every byte 32..255 in the texts of two questions.
std::vector<QuestionRecord> QuestionsOfEveryPrintableByte() {
    std::string all;
    // The counter is an int because an unsigned char would wrap to 0 after 255 and the loop would
    // never end.
    for (int code = 32; code < 256; ++code) all.push_back(static_cast<char>(code));
    std::vector<QuestionRecord> questions = {SampleQuestion(1), SampleQuestion(2)};
    // The 224 bytes are split by the 75-character limit of a field: codes 32 to 106, 107 to 181,
    // and the last 74, 182 to 255. The second question repeats 232 to 255 in its last answer.
    questions[0].QuestionLine1.Set(all.substr(0, 75));
    questions[0].QuestionLine2.Set(all.substr(75, 75));
    questions[0].Answers[0].Set(all.substr(150, 75));
    questions[1].Answers[3].Set(all.substr(200));
    return questions;
}

class ExportEncodingTest : public QuestionFileTest {};

TEST_F(ExportEncodingTest, Utf8ExportReadBackGivesTheSameBankByteForByte) {
    const std::vector<QuestionRecord> questions = QuestionsOfEveryPrintableByte();
    OpenBank(questions);
    data::QuestionFileExport file;
    ASSERT_EQ(file.Create("out.txt"), platform::DosOk);
    ASSERT_EQ(file.WriteBank(platform::TextEncoding::Utf8), platform::DosOk);
    const std::string utf8 = ReadFile("out.txt");
    EXPECT_NE(utf8.find("\xE2\x8C\x82"), std::string::npos);  // code 127 as its glyph
    EXPECT_NE(utf8.find("\xC3\x87\xC3\xBC\xC3\xA9"), std::string::npos);

    // Overwrite with the file reads back every byte, in auto and in UTF-8 alike.
    for (const auto encoding : {platform::TextEncoding::Auto, platform::TextEncoding::Utf8}) {
        platform::TextReader reader;
        ASSERT_EQ(data::OpenQuestionFile(reader, "out.txt").error, platform::DosOk);
        const data::ImportResult result = data::ImportQuestionFile(reader, data::ImportMode::Overwrite, encoding);
        EXPECT_EQ(result.error, platform::DosOk);
        EXPECT_EQ(result.stored, 2);
        EXPECT_EQ(result.unmappable, 0);
        const std::vector<QuestionRecord> records = BankRecords();
        ASSERT_EQ(records.size(), 3u);
        for (std::size_t n = 1; n <= 2; ++n) ExpectSameTexts(records[n], questions[n - 1]);
    }
    // Read as code page 437 the same file gives the UTF-8 bytes as characters.
    platform::TextReader reader;
    ASSERT_EQ(data::OpenQuestionFile(reader, "out.txt").error, platform::DosOk);
    data::ImportQuestionFile(reader, data::ImportMode::Overwrite, platform::TextEncoding::Cp437);
    EXPECT_EQ(BankRecords()[1].QuestionLine1.Value(), questions[0].QuestionLine1.Value());  // ASCII only
    EXPECT_EQ(BankRecords()[1].QuestionLine2.Value().substr(20, 5), "\xE2\x8C\x82\xC3\x87");  // 127 and 128
}

TEST_F(ExportEncodingTest, CodePage437ExportWritesTheBytesAsTheyAre) {
    const std::vector<QuestionRecord> questions = QuestionsOfEveryPrintableByte();
    OpenBank(questions);
    data::QuestionFileExport file;
    ASSERT_EQ(file.Create("out.txt"), platform::DosOk);
    ASSERT_EQ(file.WriteBank(platform::TextEncoding::Cp437), platform::DosOk);
    // 75 bytes of text, codes 32 to 106, and the two of the line end make 77.
    EXPECT_EQ(ReadFile("out.txt").substr(0, 77), questions[0].QuestionLine1.Value() + "\r\n");
}

// A mixed code page 437 file that is no UTF-8 reads byte for byte, as it
// always has.
TEST_F(ExportEncodingTest, CodePage437FileThatIsNoUtf8ReadsUnchanged) {
    OpenBank({});
    WriteFile("in.txt", "caf\x82 \xC9\xCD\xBB \xC3\xA9\r\n\r\n\x84\r\nb\r\nc\r\nd\r\n1\r\n0\r\n0\r\n\r\n");
    platform::TextReader reader;
    ASSERT_EQ(data::OpenQuestionFile(reader, "in.txt").error, platform::DosOk);
    const data::ImportResult result = data::ImportQuestionFile(reader, data::ImportMode::Overwrite);
    EXPECT_EQ(result.unmappable, 0);
    EXPECT_EQ(BankRecords()[1].QuestionLine1.Value(), "caf\x82 \xC9\xCD\xBB \xC3\xA9");
    EXPECT_EQ(BankRecords()[1].Answers[0].Value(), "\x84");
}

}  // namespace
