// What a question text file gives back: every byte of every text field
// exported in each encoding and read back in each, and what the import
// reports of what it could not take as it stood.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "data/data_files.h"
#include "data/question_export.h"
#include "data/question_import.h"
#include "platform/dos_error.h"
#include "platform/text_file.h"
#include "question_file_fixture.h"

namespace {

using namespace std::string_literals;
using data::ImportMode;
using data::ImportResult;
using data::QuestionRecord;
using platform::TextEncoding;
using question_files_test::QuestionFileTest;

constexpr int TextFields = 6;

std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

std::string Block(const std::string& first, const std::string& answer = "a") {
    return Lines({first, "", answer, "b", "c", "d", "1", "0", "0", ""});
}

// Text field 0..5 of a question: its two lines, then its four answers.
data::PascalString<data::QuestionTextRoom>& Field(QuestionRecord& question, int field) {
    if (field == 0) return question.QuestionLine1;
    if (field == 1) return question.QuestionLine2;
    return question.Answers[static_cast<std::size_t>(field - 2)];
}

// One question per text field, the byte in the middle of that field.
std::vector<QuestionRecord> QuestionsHolding(std::uint8_t byte) {
    std::vector<QuestionRecord> questions;
    for (int field = 0; field < TextFields; ++field) {
        QuestionRecord question;
        data::BlankQuestion(question);
        for (int other = 0; other < TextFields; ++other) Field(question, other).Set(std::string{'t', char('0' + other)});
        Field(question, field).Set(std::string{'x', static_cast<char>(byte), 'y'});
        question.CorrectAnswer = 3;
        question.TimesRight = 7;
        question.TimesWrong = -2;
        questions.push_back(question);
    }
    return questions;
}

bool SameTexts(QuestionRecord actual, QuestionRecord expected) {
    for (int field = 0; field < TextFields; ++field) {
        if (Field(actual, field).Value() != Field(expected, field).Value()) return false;
    }
    return actual.CorrectAnswer == expected.CorrectAnswer && actual.TimesRight == expected.TimesRight &&
           actual.TimesWrong == expected.TimesWrong;
}

struct EncodingPair {
    const char* name;
    TextEncoding exported;
    TextEncoding imported;
    // The bytes this pair gives back wherever they stand; every other byte
    // it may change.
    std::set<int> kept;
};

std::set<int> Bytes(int first, int last, const std::set<int>& except = {}) {
    std::set<int> bytes;
    for (int byte = first; byte <= last; ++byte) {
        if (except.count(byte) == 0) bytes.insert(byte);
    }
    return bytes;
}

class TextRoundTripTest : public QuestionFileTest {
protected:
    void TearDown() override {
        if (data::QuestionBank.IsOpen()) data::QuestionBank.Close();
        QuestionFileTest::TearDown();
    }

    // Exports the bank in one encoding and reads it back in another into an
    // empty bank, so that nothing of the bank exported can pass for a
    // question read back.
    ImportResult ExportAndImport(TextEncoding exported, TextEncoding imported, data::ExportFindings& findings) {
        data::QuestionFileExport file;
        EXPECT_EQ(file.Create("out.txt"), platform::DosOk);
        EXPECT_EQ(file.WriteBank(exported), platform::DosOk);
        findings = file.Findings();
        data::QuestionBank.Close();
        OpenBank({});
        return Import("out.txt", imported, ImportMode::Append);
    }

    static ImportResult Import(const std::string& name, TextEncoding encoding, ImportMode mode = ImportMode::Overwrite) {
        platform::TextReader reader;
        EXPECT_EQ(data::OpenQuestionFile(reader, name, encoding).error, platform::DosOk);
        return data::ImportQuestionFile(reader, mode, encoding);
    }

    ImportResult ImportText(const std::string& text, TextEncoding encoding = TextEncoding::Auto) {
        OpenBank({});
        WriteFile("in.txt", text);
        return Import("in.txt", encoding, ImportMode::Append);
    }
};

// A code page 437 file holds every byte but CR (which ends its line) and
// Ctrl-Z (which ends the file); an LF alone is a character of a file of CR
// LF lines. UTF-8 writes LF, CR, Ctrl-Z and Esc as their glyphs and so gives
// back every byte, read as UTF-8 or as it looks; read as anything else, a
// UTF-8 file keeps only the ASCII it did not write as glyphs.
TEST_F(TextRoundTripTest, EveryByteInEveryTextFieldInEachEncodingBothWays) {
    const std::set<int> utf8AsBytes = Bytes(1, 126, {10, 13, 26, 27});
    const EncodingPair pairs[] = {
        {"code page 437, read as it looks", TextEncoding::Cp437, TextEncoding::Auto, Bytes(1, 255, {13, 26})},
        {"code page 437, read as code page 437", TextEncoding::Cp437, TextEncoding::Cp437, Bytes(1, 255, {13, 26})},
        {"code page 437, read as UTF-8", TextEncoding::Cp437, TextEncoding::Utf8, Bytes(1, 127, {13, 26})},
        {"code page 437, read as Latin-1", TextEncoding::Cp437, TextEncoding::Latin1, Bytes(1, 127, {13, 26})},
        {"code page 437, read as Windows-1252", TextEncoding::Cp437, TextEncoding::Windows1252,
         Bytes(1, 127, {13, 26})},
        {"UTF-8, read as it looks", TextEncoding::Utf8, TextEncoding::Auto, Bytes(1, 255)},
        {"UTF-8, read as UTF-8", TextEncoding::Utf8, TextEncoding::Utf8, Bytes(1, 255)},
        {"UTF-8, read as code page 437", TextEncoding::Utf8, TextEncoding::Cp437, utf8AsBytes},
        {"UTF-8, read as Latin-1", TextEncoding::Utf8, TextEncoding::Latin1, utf8AsBytes},
        {"UTF-8, read as Windows-1252", TextEncoding::Utf8, TextEncoding::Windows1252, utf8AsBytes},
    };
    for (const EncodingPair& pair : pairs) {
        SCOPED_TRACE(pair.name);
        std::set<int> kept;
        std::set<int> flagged;
        for (int byte = 1; byte <= 255; ++byte) {
            const std::vector<QuestionRecord> questions = QuestionsHolding(static_cast<std::uint8_t>(byte));
            OpenBank(questions);
            data::ExportFindings findings;
            const ImportResult result = ExportAndImport(pair.exported, pair.imported, findings);
            EXPECT_EQ(result.error, platform::DosOk) << byte;
            EXPECT_FALSE(findings.looksLikeUtf8) << byte;
            if (findings.unsafeQuestions > 0) flagged.insert(byte);
            const std::vector<QuestionRecord> records = BankRecords();
            bool same = records.size() == questions.size() + 1;
            for (std::size_t n = 1; same && n < records.size(); ++n) same = SameTexts(records[n], questions[n - 1]);
            if (same) kept.insert(byte);
            data::QuestionBank.Close();
        }
        for (const int byte : pair.kept) EXPECT_EQ(kept.count(byte), 1u) << "byte " << byte << " was not kept";
        // Only the bytes that a code page 437 file cannot give back are named.
        const std::set<int> unsafe =
            pair.exported == TextEncoding::Cp437 ? std::set<int>{10, 13, 26, 27} : std::set<int>{};
        EXPECT_EQ(flagged, unsafe);
    }
}

// The corners ╔╗ and ╚╝ (C9 BB, C8 BC) are well-formed UTF-8 by chance; the
// export's file still reads back as the code page 437 it is.
TEST_F(TextRoundTripTest, BoxCharactersThatLookLikeUtf8ComeBackAsTheyWere) {
    QuestionRecord question;
    data::BlankQuestion(question);
    question.QuestionLine1.Set("\xC9\xBB and \xC8\xBC are corners");
    question.Answers[0].Set("\xC3\xA1 is \xC3 then \xA1");  // ├á: would read as á
    OpenBank({question, question});
    data::ExportFindings unsafe;
    const ImportResult result = ExportAndImport(TextEncoding::Cp437, TextEncoding::Auto, unsafe);
    EXPECT_EQ(result.survey.encoding, TextEncoding::Cp437);
    const std::vector<QuestionRecord> records = BankRecords();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[1].QuestionLine1.Value(), "\xC9\xBB and \xC8\xBC are corners");
    EXPECT_TRUE(SameTexts(records[2], question));
}

// A code page 437 text whose bytes are all well-formed UTF-8 of characters
// code page 437 holds (├á is C3 A0, à in UTF-8) cannot be told from UTF-8 by
// the import: the export says so, and read as code page 437 it comes back.
TEST_F(TextRoundTripTest, AnExportWhoseBytesLookLikeUtf8SaysSo) {
    QuestionRecord question;
    data::BlankQuestion(question);
    question.QuestionLine1.Set("\xC3\xA0 la carte");
    OpenBank({question});
    data::ExportFindings findings;
    ImportResult result = ExportAndImport(TextEncoding::Cp437, TextEncoding::Auto, findings);
    EXPECT_TRUE(findings.looksLikeUtf8);
    EXPECT_EQ(data::ExportReport(findings), (std::vector<std::string>{"Its bytes happen to look like UTF-8:",
                                                                      "read it back as code page 437 to keep them."}));
    EXPECT_EQ(result.survey.encoding, TextEncoding::Utf8);
    EXPECT_EQ(BankRecords()[1].QuestionLine1.Value(), "\x85 la carte");
    data::QuestionBank.Close();

    OpenBank({question});
    result = ExportAndImport(TextEncoding::Cp437, TextEncoding::Cp437, findings);
    EXPECT_TRUE(SameTexts(BankRecords()[1], question));
    data::QuestionBank.Close();

    // In UTF-8 there is nothing to tell.
    OpenBank({question});
    result = ExportAndImport(TextEncoding::Utf8, TextEncoding::Auto, findings);
    EXPECT_FALSE(findings.looksLikeUtf8);
    EXPECT_TRUE(SameTexts(BankRecords()[1], question));
}

// A UTF-8 pack with a line pasted from Windows stays UTF-8, the odd bytes
// read as Windows-1252 and their lines named; punctuation that code page
// 437 lacks comes in its plain form; what is still "?" is counted with the
// first question that holds it.
TEST_F(TextRoundTripTest, AUtf8PackWithALatin1LineIsReadAsUtf8AndSaysWhere) {
    const std::string pack = Block("Caf\xC3\xA9 cr\xC3\xA8me") + Block("Caf\xE9 \x93noir\x94") +
                             Block("It\xE2\x80\x99s \xE2\x80\x9Cso\xE2\x80\x9D \xE2\x80\x93 no\xE2\x80\xA6") +
                             Block("5 \xE2\x82\xAC", "na\xC3\xAFve");
    const ImportResult result = ImportText(pack);
    EXPECT_EQ(result.survey.encoding, TextEncoding::Utf8);
    EXPECT_EQ(result.stored, 4);
    const std::vector<QuestionRecord> records = BankRecords();
    ASSERT_EQ(records.size(), 5u);
    EXPECT_EQ(records[1].QuestionLine1.Value(), "Caf\x82 cr\x8Ame");
    EXPECT_EQ(records[2].QuestionLine1.Value(), "Caf\x82 \"noir\"");
    EXPECT_EQ(records[3].QuestionLine1.Value(), "It's \"so\" - no...");
    EXPECT_EQ(records[4].QuestionLine1.Value(), "5 ?");
    EXPECT_EQ(records[4].Answers[0].Value(), "na\x8Bve");
    EXPECT_EQ(data::ImportReport(result),
              (std::vector<std::string>{"Read as UTF-8.",
                                        "3 bytes on 1 line are not UTF-8 and were read as Windows-1252:",
                                        "line 11.",
                                        "1 character of the file is not in code page 437",
                                        "and was stored as \"?\"; the first is in question 4."}));
}

// The report names the first few lines with stray bytes.
TEST_F(TextRoundTripTest, StrayBytesOnManyLinesNameTheFirstFive) {
    std::string pack;
    for (int n = 1; n <= 7; ++n) pack += Block("Caf\xC3\xA9 " + std::to_string(n), "Caf\xE9");
    const ImportResult result = ImportText(pack);
    EXPECT_EQ(result.survey.encoding, TextEncoding::Utf8);
    EXPECT_EQ(data::ImportReport(result),
              (std::vector<std::string>{"Read as UTF-8.",
                                        "7 bytes on 7 lines are not UTF-8 and were read as Windows-1252:",
                                        "lines 3, 13, 23, 33, 43, ..."}));
}

TEST_F(TextRoundTripTest, SingleByteEncodingsReadAsAsked) {
    const std::string pack = Block("Caf\xE9 \x93noir\x94 \x85");
    const struct {
        TextEncoding encoding;
        std::string stored;
        std::int64_t unmappable;
    } cases[] = {
        {TextEncoding::Latin1, "Caf\x82 ?noir? ?", 3},
        {TextEncoding::Windows1252, "Caf\x82 \"noir\" ...", 0},
        {TextEncoding::Auto, "Caf\xE9 \x93noir\x94 \x85", 0},  // code page 437, as it looks
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(data::EncodingName(c.encoding));
        const ImportResult result = ImportText(pack, c.encoding);
        EXPECT_EQ(BankRecords()[1].QuestionLine1.Value(), c.stored);
        EXPECT_EQ(result.unmappable, c.unmappable);
        data::QuestionBank.Close();
    }
}

// Two DOS packs joined with cat: the Ctrl-Z of the first still ends the
// file, but the import says what it left unread.
TEST_F(TextRoundTripTest, ACtrlZBeforeMoreQuestionsIsReported) {
    const std::string first = Block("one") + Block("two");
    const ImportResult joined = ImportText(first + "\x1a" + Block("three") + Block("four"));
    EXPECT_EQ(joined.stored, 2);
    EXPECT_EQ(joined.survey.ctrlZLine, 21);
    EXPECT_EQ(joined.survey.linesAfterCtrlZ, 20);
    EXPECT_TRUE(data::ImportLeftSomethingOut(joined));
    EXPECT_EQ(data::ImportReport(joined),
              (std::vector<std::string>{"The file ends at a Ctrl-Z on line 21;", "20 lines after it were not read."}));
    data::QuestionBank.Close();

    // A Ctrl-Z at the very end, or before blank lines only, is no news.
    for (const std::string& end : {std::string("\x1a"), std::string("\x1a\r\n\r\n\x1a\x1a")}) {
        const ImportResult ended = ImportText(first + end);
        EXPECT_EQ(ended.stored, 2);
        EXPECT_FALSE(data::ImportLeftSomethingOut(ended));
        EXPECT_EQ(data::ImportReport(ended), std::vector<std::string>{});
        data::QuestionBank.Close();
    }
}

TEST_F(TextRoundTripTest, LinesLongerThanTheirFieldAreCountedWithTheFirstQuestion) {
    const std::string long98 = std::string(75, 'r') + std::string(23, 'z');
    const std::string other98 = std::string(75, 's') + std::string(23, 'z');
    const std::string long300 = std::string(300, 'w');
    const ImportResult result = ImportText(Block("short") + Block(long98) + Block("ok", long300) + Block(other98));
    EXPECT_EQ(result.stored, 4);
    EXPECT_EQ(result.cutLines, 3);
    EXPECT_EQ(result.firstWithCutLine, 2);
    EXPECT_EQ(BankRecords()[2].QuestionLine1.Value(), std::string(75, 'r'));
    EXPECT_EQ(data::ImportReport(result),
              (std::vector<std::string>{"3 lines were longer than their field (75 characters)",
                                        "and were cut; the first is in question 2."}));
}

// A question holding CR, LF, Ctrl-Z, Esc or NUL is named by the export: in
// code page 437 each of them, in UTF-8 only NUL (the others go as glyphs).
TEST_F(TextRoundTripTest, TheExportNamesTheQuestionsWhoseCodesDoNotReadBack) {
    std::vector<QuestionRecord> questions;
    for (const char code : std::string("a\r\n\x1a\x1b" "b\0"s)) {
        QuestionRecord question;
        data::BlankQuestion(question);
        question.Answers[2].Set(std::string{'x', code});
        questions.push_back(question);
    }
    OpenBank(questions);
    const struct {
        TextEncoding encoding;
        std::vector<std::int32_t> named;
        std::vector<std::string> report;
    } cases[] = {
        {TextEncoding::Cp437, {2, 3, 4, 5, 7},
         {"5 questions hold codes (CR, LF, Ctrl-Z, Esc or NUL) that",
          "the file cannot give back as they are: 2, 3, 4, 5, 7."}},
        {TextEncoding::Utf8, {7},
         {"Question 7 holds codes (CR, LF, Ctrl-Z, Esc or NUL) that", "the file cannot give back as they are."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(data::EncodingName(c.encoding));
        data::QuestionFileExport file;
        ASSERT_EQ(file.Create("out.txt"), platform::DosOk);
        ASSERT_EQ(file.WriteBank(c.encoding), platform::DosOk);
        EXPECT_EQ(file.Findings().firstUnsafe, c.named);
        EXPECT_EQ(data::ExportReport(file.Findings()), c.report);
    }
    // The file is written all the same; in UTF-8 the codes are glyphs.
    EXPECT_NE(ReadFile("out.txt").find("x\xE2\x99\xAA\r\n"), std::string::npos);  // CR as ♪
}

TEST_F(TextRoundTripTest, TheExportListsTheFirstFiveOfMany) {
    QuestionRecord question;
    data::BlankQuestion(question);
    question.QuestionLine2.Set("\x1b[2J");
    OpenBank(std::vector<QuestionRecord>(12, question));
    data::QuestionFileExport file;
    ASSERT_EQ(file.Create("out.txt"), platform::DosOk);
    ASSERT_EQ(file.WriteBank(TextEncoding::Cp437), platform::DosOk);
    EXPECT_EQ(file.Findings().unsafeQuestions, 12);
    EXPECT_EQ(data::ExportReport(file.Findings())[1], "the file cannot give back as they are: 1, 2, 3, 4, 5, ...");
}

}  // namespace
