// The import screen: its mode box, the file name box, the open error box and
// reading into the bank.
#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <string>
#include <vector>

#include "console/keys.h"
#include "console/screen.h"
#include "console/text.h"
#include "console/toolkit.h"
#include "data/data_files.h"
#include "platform/dos_error.h"
#include "platform/dos_file.h"
#include "platform/video.h"
#include "question_file_fixture.h"
#include "support/file_bytes.h"
#include "questions/export.h"
#include "questions/import.h"
#include "questions/question_state.h"

namespace {

using namespace console;
using data::QuestionRecord;
using question_files_test::ExpectSameTexts;
using question_files_test::QuestionFileTest;
using question_files_test::SampleQuestion;

// Row 25 shows one of these while the bar stands on the matching entry. Entries count from 1, so
// entry n has its text at index n - 1.
const char* const ModeHints[] = {
    " Question Text File will Replace Current Question Bank",
    " Question Text File will be Added onto the End of the Current Question Bank",
    " Abort Operation and Return to the Edit Question File Menu",
};

// Element 0 is question 1. The banks made from these also hold record 0, so a bank opened with
// Samples(2) counts three records.
std::vector<QuestionRecord> Samples(int count) {
    std::vector<QuestionRecord> questions;
    for (int n = 1; n <= count; ++n) questions.push_back(SampleQuestion(n));
    return questions;
}

std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// One question as ten text lines: two question lines (the second empty), four answers, the right
// answer, two counts, and an empty separator. The end argument sets the line ending, so the same
// block can stand for a CR LF or an LF file. The last count, 3, comes back as TimesWrong.
std::string Block(const std::string& tag, const std::string& end) {
    std::string text;
    for (const std::string& line : {"Question " + tag, std::string(), "A" + tag, "B" + tag, "C" + tag, "D" + tag,
                                    std::string("2"), std::string("14"), std::string("3"), std::string()}) {
        text += line + end;
    }
    return text;
}

class ImportScreenTest : public QuestionFileTest {
protected:
    // The chosen mode and the text file name are globals that outlive a screen, so they are reset
    // before each test. The background is drawn last, as the contents that the boxes must put
    // back.
    void SetUp() override {
        QuestionFileTest::SetUp();
        questions::ResetQuestionState();
        FillBackground(15, 1);
    }

    // The bar of the mode box stands on entry (1..3).
    void ExpectBarOn(int entry) {
        // Entry n stands on row 11 + n, so entry 3 is row 14. Looking at columns 11 and 45 on all
        // three rows shows that the bar spans the entry and that no second bar was left behind.
        for (int row = 12; row <= 14; ++row) {
            const std::uint8_t expected = row == 11 + entry ? 0x70 : 0x07;
            EXPECT_EQ(AttributeAt(11, row), expected) << "row " << row;
            EXPECT_EQ(AttributeAt(45, row), expected) << "row " << row;
        }
        EXPECT_EQ(Row(25), PadRight(ModeHints[entry - 1], 80));
        EXPECT_EQ(AttributeAt(1, 25), 0x70);
    }

    // The bar of the encoding box on entry (1 code page 437 .. 4 Windows-1252).
    void ExpectEncodingBarOn(int entry) {
        for (int row = 12; row <= 15; ++row) {
            EXPECT_EQ(AttributeAt(20, row), row == 11 + entry ? 0x70 : 0x07) << "row " << row;
        }
    }

    // Looks for a part of the row, so the caller need not know the column where a centred text
    // starts or what the frame puts around it.
    static bool RowHolds(int row, const std::string& text) { return Row(row).find(text) != std::string::npos; }

    // Columns and rows count from 1 here, while ReadCell and the cell array count from 0, row
    // after row: column 3 of row 2 is index 82. The ASSERT leaves this helper at the first
    // different cell, so a wrong screen reports one cell and the test goes on.
    void ExpectRowsEqual(const platform::CellArray& before, int first, int last) {
        for (int row = first; row <= last; ++row) {
            for (int column = 1; column <= 80; ++column) {
                ASSERT_EQ(platform::ReadCell(column - 1, row - 1), before[(row - 1) * 80 + column - 1])
                    << "column " << column << ", row " << row;
            }
        }
    }
};

TEST_F(ImportScreenTest, ModeBoxLayoutAndEndMovesTheBarToCancelWithoutChoosing) {
    OpenBank(Samples(2));
    const platform::CellArray before = platform::Cells();
    script
        .Check([&] {
            // 201 and 188 are the top left and bottom right corners of a double frame in code page
            // 437, so the box spans columns 9 to 49 and rows 9 to 15.
            EXPECT_EQ(CharacterAt(9, 9), 201);
            EXPECT_EQ(CharacterAt(49, 15), 188);
            // Forty characters from column 10 reach column 49, so the title bar covers the right
            // edge of the frame on this row. The row below is read for 39 characters and stops
            // inside the frame.
            EXPECT_EQ(Text(10, 10, 40), " Incoming Questions Should:             ");
            EXPECT_EQ(AttributeAt(10, 10), 0x1F);
            EXPECT_EQ(AttributeAt(49, 10), 0x1F);
            EXPECT_EQ(Text(10, 11, 39), std::string(39, ' '));
            EXPECT_EQ(Text(12, 12, 30), "O Overwrite Existing Questions");
            EXPECT_EQ(Text(12, 13, 35), "A Be Appended to Existing Questions");
            EXPECT_EQ(Text(12, 14, 23), "C Cancel Read Operation");
            ExpectBarOn(1);
        })
        .Extended(ScanEnd)
        .Check([&] { ExpectBarOn(3); })
        .Key(KeyEnter);
    Run(questions::ImportQuestions);
    EXPECT_TRUE(script.ScriptDone());
    EXPECT_EQ(questions::ImportModeChoice, 3);
    ExpectRowsEqual(before, 2, 24);  // row 1 is the status line
    // Record 0 and the two questions: cancelling leaves the bank as it was.
    EXPECT_EQ(BankRecords().size(), 3u);
}

// One run of the mode box: the keys to press and the ImportModeChoice expected afterwards, where 1
// is overwrite, 2 is append and 3 is cancel.
struct ModeKeysCase {
    const char* name;
    std::vector<std::uint8_t> keys;  // 0 x: the extended key of scan code x
    std::uint8_t choice;
};

TEST_F(ImportScreenTest, ModeBoxKeys) {
    // The scan codes 79, 67 and 65 equal the letters O, C and A in ASCII. Those rows prove that an
    // extended key is not taken for the letter of the same value: after F9 the bar is still on
    // entry 1, and Enter chooses it.
    const ModeKeysCase cases[] = {
        {"o", {'o'}, 1},
        {"A", {'A'}, 2},
        {"a", {'a'}, 2},
        {"c", {'c'}, 3},
        {"Esc", {KeyEsc}, 3},
        {"Enter", {KeyEnter}, 1},
        {"Down, Enter", {0, ScanDown, KeyEnter}, 2},
        {"Up wraps to Cancel", {0, ScanUp, KeyEnter}, 3},
        {"Down thrice wraps", {0, ScanDown, 0, ScanDown, 0, ScanDown, KeyEnter}, 1},
        {"Home", {0, ScanDown, 0, ScanHome, KeyEnter}, 1},
        {"End is scan code 79, not O", {0, ScanEnd, KeyEnter}, 3},
        {"F9 is scan code 67, not C", {0, 67, KeyEnter}, 1},
        {"Alt-A has scan code 30, F7 has 65 (A)", {0, 65, 'x', KeyEnter}, 1},
    };
    OpenBank(Samples(2));
    for (const ModeKeysCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The box opens on the mode used last. Without this the Enter case would follow Esc, start
        // on Cancel and give 3 instead of 1.
        questions::ImportModeChoice = 1;
        for (std::size_t i = 0; i < c.keys.size(); ++i) {
            // A 0 announces an extended key and the step inside takes the next byte too, so {0,
            // ScanDown, KeyEnter} becomes two key presses. A 0 must therefore never be the last
            // byte of a case.
            if (c.keys[i] == 0) {
                script.Extended(c.keys[++i]);
            } else {
                script.Key(c.keys[i]);
            }
        }
        // Cancel ends the import at once. An Esc queued for it would never be read, and ScriptDone
        // would fail.
        if (c.choice != 3) {
            // The file name box follows; Esc in it leaves without a name.
            script.Check([&] { EXPECT_EQ(Text(3, 3, 22), "[ Read Question File ]"); }).Key(KeyEsc);
        }
        Run(questions::ImportQuestions);
        EXPECT_TRUE(script.ScriptDone());
        // The mode stays chosen even though the file name box was then left with Esc.
        EXPECT_EQ(questions::ImportModeChoice, c.choice);
        EXPECT_EQ(BankRecords().size(), 3u);
    }
    // Esc in the name box stores no name, not even the one the box offers.
    EXPECT_EQ(questions::TextFileName, "");
}

// Esc counts as choosing Cancel and is remembered like the other choices, so the second import
// opens with the bar on entry 3.
TEST_F(ImportScreenTest, ModeBoxOpensOnTheModeUsedLast) {
    OpenBank(Samples(1));
    questions::ImportModeChoice = 2;
    script.Check([&] { ExpectBarOn(2); }).Key(KeyEsc);
    Run(questions::ImportQuestions);
    script.Check([&] { ExpectBarOn(3); }).Key(KeyEsc);
    Run(questions::ImportQuestions);
}

TEST_F(ImportScreenTest, FileNameBoxOffersTheNameAndRestoresTheScreen) {
    OpenBank(Samples(2));
    const platform::CellArray before = platform::Cells();
    script.Key('o')
        .Check([&] {
            // The name box spans columns 1 to 79 and rows 3 to 5, above the rows the mode box
            // used. That lets the check below look at rows 9 to 16 while this box is still open.
            EXPECT_EQ(CharacterAt(1, 3), 201);
            EXPECT_EQ(CharacterAt(79, 5), 188);
            // The title with its brackets takes columns 3 to 24. The brackets keep the frame's
            // attribute 0x07, and the words between them have 0x02.
            EXPECT_EQ(AttributeAt(3, 3), 0x07);
            EXPECT_EQ(Text(4, 3, 20), " Read Question File ");
            EXPECT_EQ(AttributeAt(4, 3), 0x02);
            EXPECT_EQ(AttributeAt(24, 3), 0x07);
            EXPECT_EQ(Text(3, 4, 37), "Enter name of text file: Question.Txt");
            // The mode box is gone again.
            ExpectRowsEqual(before, 9, 16);
        })
        .Key(KeyEsc);
    Run(questions::ImportQuestions);
    ExpectRowsEqual(before, 2, 24);  // row 1 is the status line
}

// The error is the DOS error number that the box must show for this name.
struct OpenFailureCase {
    const char* name;
    const char* fileName;
    int error;
};

TEST_F(ImportScreenTest, FileThatCannotBeOpenedClearsTheScreenShowsTheBoxAndLeavesTheBank) {
    std::filesystem::create_directory(directory / "adir");
    // The numbers are the usual DOS ones: 5 for access denied, 2 for file not found, 3 for path
    // not found. The last two cases differ in whether the directory of the name exists.
    const OpenFailureCase cases[] = {
        {"a directory", "adir", 5},
        {"a missing file", "missing.txt", 2},
        {"a missing directory", "nodir/q.txt", 3},
    };
    for (const OpenFailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round closes the bank at its end and leaves most of the screen blank, so both are
        // set up again before the screen is copied for comparison.
        OpenBank(Samples(3));
        FillBackground(15, 1);
        const platform::CellArray before = platform::Cells();
        const std::string line1 = "Errorcode #" + std::to_string(c.error) + " occurred in opening file.";
        script.Key('o')
            .Keys(c.fileName)
            .Key(KeyEnter)
            .Check([&] {
                EXPECT_TRUE(RowHolds(11, line1)) << Row(11);
                EXPECT_TRUE(RowHolds(12, "File NOT read")) << Row(12);
                EXPECT_EQ(AttributeAt(40, 11), 0x4F);
                // These rows lie outside the box, and being blank they show that the whole screen
                // was cleared before the box was drawn.
                for (const int row : {2, 9, 16, 24, 25}) EXPECT_EQ(Row(row), std::string(80, ' ')) << row;
                EXPECT_EQ(AttributeAt(1, 2), 0x07);
            })
            .Key(KeyEnter);
        Run(questions::ImportQuestions);
        EXPECT_TRUE(script.ScriptDone());
        // Once the box is closed, the rows around the file name box have their old contents back,
        // while the rest of the screen stays cleared.
        ExpectRowsEqual(before, 3, 6);
        for (const int row : {2, 7, 10, 11, 24, 25}) EXPECT_EQ(Row(row), std::string(80, ' ')) << row;
        // Record 0 is compared with itself, so this checks the number of records and the three
        // questions but not the placeholder.
        EXPECT_EQ(BankRecords(), (std::vector<QuestionRecord>{BankRecords()[0], SampleQuestion(1), SampleQuestion(2),
                                                             SampleQuestion(3)}));
        // The name is kept although the file could not be opened. It is exactly the typed name, so
        // typing replaced the one offered in the box.
        EXPECT_EQ(questions::TextFileName, c.fileName);
        data::QuestionBank.Close();
    }
}

// An export or a check from the command line under way holds the bank for
// reading: the import waits a few seconds for it, then says why it did
// nothing, and leaves the bank and its older backup as they were.
TEST_F(ImportScreenTest, AnImportWhileACommandReadsTheBankWaitsThenSaysSo) {
    OpenBank(Samples(3));
    const std::string bank = ReadFile("QUESTION.DAT");
    WriteFile("QUESTION.DAT~", "the older backup");
    WriteFile("q.txt", Block("1", "\r\n"));
    platform::DosFile exporting;
    ASSERT_EQ(exporting.OpenReadOnly((directory / "QUESTION.DAT").string()), platform::DosOk);
    ASSERT_TRUE(exporting.LockForWork(platform::DosFile::WorkLock::Reading, 0));
    script.Key('o')
        .Keys("q.txt")
        .Key(KeyEnter)
        .Check([&] {
            EXPECT_TRUE(RowHolds(8, "QUESTION.DAT is being exported or checked by a command; try again later."))
                << Row(8);
            EXPECT_TRUE(RowHolds(9, "Bank NOT changed.")) << Row(9);
        })
        .Key(KeyEnter);
    Run(questions::ImportQuestions);
    EXPECT_TRUE(script.ScriptDone());
    EXPECT_EQ(ReadFile("QUESTION.DAT"), bank);
    EXPECT_EQ(ReadFile("QUESTION.DAT~"), "the older backup");
    EXPECT_FALSE(std::filesystem::exists(directory / ".QUESTION.DAT.import"));
}

// A file with NUL bytes (an archive, a program, UTF-16 without its mark) is
// no question text file: refused by name before the bank is touched.
TEST_F(ImportScreenTest, AFileWithNulBytesIsRefusedAsNoTextFile) {
    OpenBank(Samples(2));
    const std::string bank = ReadFile("QUESTION.DAT");
    WriteFile("pack.zip", std::string("PK\x03\x04\x14\0\0\0", 8) + Lines({"Q", "", "a", "b", "c", "d", "1", "0", "0"}));
    script.Key('o')
        .Keys("pack.zip")
        .Key(KeyEnter)
        .Check([&] {
            EXPECT_TRUE(RowHolds(11, "pack.zip is not a text file.")) << Row(11);
            EXPECT_TRUE(RowHolds(12, "File NOT read: it is not a text file")) << Row(12);
        })
        .Key(KeyEnter);
    Run(questions::ImportQuestions);
    EXPECT_TRUE(script.ScriptDone());
    EXPECT_TRUE(ReadFile("QUESTION.DAT") == bank);
    EXPECT_EQ(DirectoryNames(), (std::vector<std::string>{"QUESTION.DAT", "pack.zip"}));
}

// What the import could not take as it stood shows in its report box.
TEST_F(ImportScreenTest, TheReportBoxSaysWhatACtrlZLeftAndWhichLinesWereCut) {
    OpenBank({});
    const std::string long98 = std::string(98, 'e');
    WriteFile("joined.txt", Lines({long98, "", "a", "b", "c", "d", "1", "0", "0", ""}) + "\x1a" +
                                Lines({"Q", "", "a", "b", "c", "d", "1", "0", "0", ""}));
    script.Key('a')
        .Keys("joined.txt")
        .Key(KeyEnter)
        .Check([&] {
            EXPECT_TRUE(RowHolds(8, "The file ends at a Ctrl-Z on line 11;")) << Row(8);
            EXPECT_TRUE(RowHolds(9, "10 lines after it were not read.")) << Row(9);
            EXPECT_TRUE(RowHolds(10, "1 line was longer than its field (75 characters)")) << Row(10);
            EXPECT_TRUE(RowHolds(11, "and was cut; the first is in question 1.")) << Row(11);
        })
        .Key(KeyEnter);
    Run(questions::ImportQuestions);
    EXPECT_TRUE(script.ScriptDone());
    const std::vector<QuestionRecord> records = BankRecords();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].QuestionLine1.Value(), std::string(75, 'e'));
}

// Read as a text file, the bank would be cut before it is read (Overwrite)
// or garbage added from it (Append): it is refused by whatever name. So is
// the bank's backup, which Overwrite would replace before reading it.
TEST_F(ImportScreenTest, TheBankThePlayerFileOrTheBackupIsNeverReadAsTheTextFile) {
    testing_support::PutFile("PLAYERS.DAT", std::string(65 * 3, 'p'));
    const std::string olderBank(483 * 2, 'b');
    testing_support::PutFile("QUESTION.DAT~", olderBank);
    for (const char* mode : {"o", "a"}) {
        // The same bank is reached by a longer path, another case, a symbolic link and a hard
        // link, so comparing the typed text with the bank's name would not be enough to refuse
        // them all.
        for (const char* name : {"QUESTION.DAT", "./QUESTION.DAT", "question.dat", "bank-link", "second-name",
                                 "PLAYERS.DAT", "QUESTION.DAT~", "question.dat~"}) {
            SCOPED_TRACE(std::string(mode) + " " + name);
            OpenBank(Samples(3));
            // Creating a link fails when its name already exists, so the links of the round before
            // go first. They are made after the bank is opened, so that both lead to the file now
            // in use.
            std::filesystem::remove("bank-link");
            std::filesystem::remove("second-name");
            std::filesystem::create_symlink("QUESTION.DAT", "bank-link");
            std::filesystem::create_hard_link("QUESTION.DAT", "second-name");
            const std::string bank = testing_support::FileBytes("QUESTION.DAT");
            questions::TextFileName.clear();
            script.Keys(mode)
                .Keys(name)
                .Key(KeyEnter)
                .Check([&] {
                    EXPECT_TRUE(RowHolds(11, "Errorcode #5 occurred in opening file.")) << Row(11);
                    EXPECT_TRUE(RowHolds(12, "File NOT read")) << Row(12);
                })
                .Key(KeyEnter);
            Run(questions::ImportQuestions);
            EXPECT_EQ(testing_support::FileBytes("QUESTION.DAT"), bank);
            data::QuestionBank.Close();
        }
    }
    EXPECT_EQ(testing_support::FileBytes("PLAYERS.DAT"), std::string(65 * 3, 'p'));
    // An overwrite that got as far as its backup step would have replaced these bytes with the
    // current bank.
    EXPECT_EQ(testing_support::FileBytes("QUESTION.DAT~"), olderBank);
}

TEST_F(ImportScreenTest, FileInUtf16IsRefusedWithTheOpenBoxNamingItAndLeavesTheBank) {
    // The two byte order marks of UTF-16, little endian first and then big endian.
    for (const std::string start : {"\xFF\xFE", "\xFE\xFF"}) {
        OpenBank(Samples(2));
        const std::string before = ReadFile("QUESTION.DAT");
        // The length is given because the text holds zero bytes. Built from the pointer alone, the
        // string would end after the Q.
        WriteFile("wide.txt", start + std::string("Q\0u\0e\0", 6));
        script.Key('o')
            .Keys("wide.txt")
            .Key(KeyEnter)
            .Check([&] {
                EXPECT_TRUE(RowHolds(11, "Errorcode #13 occurred in opening file.")) << Row(11);
                EXPECT_TRUE(RowHolds(12, "File NOT read: it is in UTF-16")) << Row(12);
                EXPECT_EQ(Row(25), std::string(80, ' '));
            })
            .Key(KeyEnter);
        Run(questions::ImportQuestions);
        EXPECT_TRUE(script.ScriptDone());
        EXPECT_EQ(ReadFile("QUESTION.DAT"), before);
        data::QuestionBank.Close();
    }
}

TEST_F(ImportScreenTest, Utf8FileIsStoredInCodePage437AndSaysHowManyCharactersWereNot) {
    OpenBank(Samples(1));
    WriteFile("utf8.txt", "\xEF\xBB\xBF" "Caf\xC3\xA9 \xE2\x80\x9Cn\xC3\xA4\xC3\xAFve\xE2\x80\x9D?\r\n\r\n1 \xE2\x82\xAC\r\n"
                          "\xCF\x80\r\nc\r\nd\r\n3\r\n0\r\n0\r\n\r\n");
    script.Key('o')
        .Keys("utf8.txt")
        .Key(KeyEnter)
        .Check([&] { ExpectEncodingBarOn(2); })
        .Key(KeyEnter)
        .Check([&] {
            EXPECT_TRUE(RowHolds(8, "Read as UTF-8.")) << Row(8);
            EXPECT_TRUE(RowHolds(9, "1 character of the file is not in code page 437")) << Row(9);
            EXPECT_TRUE(RowHolds(10, "and was stored as \"?\"; the first is in question 1.")) << Row(10);
            EXPECT_EQ(AttributeAt(40, 8), 0x4F);
        })
        .Key(KeyEnter);
    Run(questions::ImportQuestions);
    EXPECT_TRUE(script.ScriptDone());
    const std::vector<QuestionRecord> records = BankRecords();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].QuestionLine1.Value(), "Caf\x82 \"n\x84\x8Bve\"?");
    EXPECT_EQ(records[1].Answers[0].Value(), "1 ?");
    EXPECT_EQ(records[1].Answers[1].Value(), "\xE3");
    EXPECT_EQ(records[1].CorrectAnswer, 3);
}

TEST_F(ImportScreenTest, Utf8FileWithEveryCharacterInCodePage437ShowsNoBox) {
    OpenBank(Samples(1));
    WriteFile("utf8.txt", "\xC3\xA9t\xC3\xA9\r\n\r\na\r\nb\r\nc\r\nd\r\n1\r\n0\r\n0\r\n\r\n");
    script.Key('o').Keys("utf8.txt").Key(KeyEnter).Key(KeyEnter);
    Run(questions::ImportQuestions);
    EXPECT_TRUE(script.ScriptDone());
    EXPECT_EQ(BankRecords()[1].QuestionLine1.Value(), "\x82t\x82");
}

// A file beyond ASCII asks how it is to be read, the bar on what it looks
// to be in; the box shows at once, its hints on the bottom row, and a hot
// key or Esc leaves it.
TEST_F(ImportScreenTest, TheEncodingBoxOffersWhatTheFileLooksToBeIn) {
    const std::string corners = Lines({"\xC9\xBB and \xC8\xBC are corners", "", "a", "b", "c", "d", "1", "0", "0", ""});
    const std::string latin1 = Lines({"Caf\xE9 au lait", "", "a", "b", "c", "d", "1", "0", "0", ""});
    const struct {
        const char* name;
        std::string text;
        int looks;
        std::uint8_t key;
        std::string stored;  // nothing after Esc
    } cases[] = {
        {"code page 437 corners, taken as they look", corners, 1, KeyEnter, "\xC9\xBB and \xC8\xBC are corners"},
        {"Latin-1, chosen with L", latin1, 1, 'l', "Caf\x82 au lait"},
        {"Latin-1, chosen with W", latin1, 1, 'w', "Caf\x82 au lait"},
        {"Esc reads nothing", latin1, 1, KeyEsc, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenBank(Samples(1));
        WriteFile("in.txt", c.text);
        script.Key('o')
            .Keys("in.txt")
            .Key(KeyEnter)
            .Check([&] {
                EXPECT_TRUE(RowHolds(10, " Read the Text File As:")) << Row(10);
                EXPECT_TRUE(RowHolds(12, "C Code Page 437, as DOS Writes It")) << Row(12);
                EXPECT_TRUE(RowHolds(15, "W Windows-1252")) << Row(15);
                ExpectEncodingBarOn(c.looks);
                EXPECT_TRUE(RowHolds(25, "Written by a DOS Program")) << Row(25);
            })
            .Key(c.key);
        Run(questions::ImportQuestions);
        EXPECT_TRUE(script.ScriptDone());
        const std::vector<QuestionRecord> records = BankRecords();
        ASSERT_EQ(records.size(), 2u);
        EXPECT_EQ(records[1].QuestionLine1.Value(), c.stored.empty() ? SampleQuestion(1).QuestionLine1.Value() : c.stored);
        data::QuestionBank.Close();
    }
}

// The prompt shows code page 437; Linux spells the same name in UTF-8.
TEST_F(ImportScreenTest, TypedNameIsTheUtf8NameInAUtf8Locale) {
    // The locale decides how the typed code page 437 bytes are spelled as a file name: 0x82 is the
    // accented e, two bytes in UTF-8. The capitals in the typed name also have to find the lower
    // case file.
    ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
    OpenBank(Samples(1));
    WriteFile("\xC3\xA9t\xC3\xA9.txt", Block("1", "\r\n"));
    script.Key('o').Keys("\x82T\x82.TXT").Key(KeyEnter);
    Run(questions::ImportQuestions);
    // The locale belongs to the whole process, so it is put back before the checks and later tests
    // run in the plain one.
    std::setlocale(LC_CTYPE, "C");
    EXPECT_TRUE(script.ScriptDone());
    EXPECT_EQ(BankRecords()[1].QuestionLine1.Value(), "Question 1");
}

TEST_F(ImportScreenTest, OverwriteWithLineFeedOnlyFile) {
    OpenBank(Samples(4));
    WriteFile("unix.txt", Block("1", "\n") + Block("2", "\n"));
    script.Key('o').Keys("unix.txt").Key(KeyEnter);
    Run(questions::ImportQuestions);
    const std::vector<QuestionRecord> records = BankRecords();
    // Record 0 and the two questions read; the old questions 3 and 4 are cut off.
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[1].QuestionLine1.Value(), "Question 1");
    EXPECT_EQ(records[2].Answers[3].Value(), "D2");
    EXPECT_EQ(records[2].TimesWrong, 3);
    EXPECT_EQ(Row(25), PadRight(" Reading unix.txt.  Please Wait...", 80));
    EXPECT_EQ(AttributeAt(1, 25), 0x70);
    EXPECT_EQ(questions::ImportModeChoice, 1);
    // The shared question buffer is left blank, not holding the last question read.
    EXPECT_EQ(data::QuestionBuffer.QuestionLine1.Value(), "");
}

TEST_F(ImportScreenTest, AppendOntoBankFileWithoutAnyRecordKeepsRecordZeroBlank) {
    // With no record at all, the end of the bank is position 0, which belongs to the placeholder.
    // The import has to write a blank one there and store the question as number 1.
    OpenBankBytes("");
    WriteFile("q.txt", Block("1", "\r\n"));
    script.Key('a').Keys("q.txt").Key(KeyEnter);
    Run(questions::ImportQuestions);
    const std::vector<QuestionRecord> records = BankRecords();
    ASSERT_EQ(records.size(), 2u);
    QuestionRecord blank;
    data::BlankQuestion(blank);
    EXPECT_EQ(data::EncodeQuestion(records[0]), data::EncodeQuestion(blank));
    EXPECT_EQ(records[1].QuestionNumber, 1);
    EXPECT_EQ(records[1].QuestionLine1.Value(), "Question 1");
}

TEST_F(ImportScreenTest, ExportedFileReadBackEqualsTheBank) {
    const std::vector<QuestionRecord> questions = Samples(5);
    OpenBank(questions);
    script.Keys("round.txt").Key(KeyEnter);
    Run(questions::ExportQuestions);

    // Append adds copies after the last question, and says they are copies.
    script.Key('a').Key(KeyEnter);
    script.Check([this] {
        EXPECT_TRUE(RowHolds(8, "Stored 5 questions; 5 of them were in the bank already.")) << Row(8);
        EXPECT_TRUE(RowHolds(9, "The first of them is question 6, the same as question 1.")) << Row(9);
    });
    script.Key(KeyEnter);
    Run(questions::ImportQuestions);
    std::vector<QuestionRecord> records = BankRecords();
    ASSERT_EQ(records.size(), 11u);
    for (std::size_t n = 1; n <= 5; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(records[n], questions[n - 1]);
        ExpectSameTexts(records[n + 5], questions[n - 1]);
        EXPECT_EQ(records[n + 5].QuestionNumber, n + 5);
        EXPECT_EQ(records[n + 5].Reserved, (std::array<std::uint8_t, 20>{}));
    }

    // Overwrite puts them back in place and cuts off the copies.
    script.Key('o').Key(KeyEnter);
    Run(questions::ImportQuestions);
    records = BankRecords();
    ASSERT_EQ(records.size(), 6u);
    for (std::size_t n = 1; n <= 5; ++n) {
        SCOPED_TRACE(n);
        ExpectSameTexts(records[n], questions[n - 1]);
        EXPECT_EQ(records[n].QuestionNumber, n);
        EXPECT_EQ(records[n].Reserved, (std::array<std::uint8_t, 20>{}));
    }
}

TEST_F(ImportScreenTest, ReadFailureShowsTheBoxAndCutsTheBank) {
    OpenBank(Samples(4));
    const std::string bank = ReadFile("QUESTION.DAT");
    WriteFile("q.txt", Block("1", "\r\n") + Block("2", "\r\n"));
    script.Key('o')
        .Keys("q.txt")
        // Open, the look for a first question (its 9 lines and the
        // separator), the backup (6), the journal's look at the bank and its
        // backup and its making, the look at the bank's size, then block 1
        // (9 lines and a write), its separator, and into block 2.
        .Check([] { platform::FailFileOperation(44, platform::DosShortRead); })
        .Key(KeyEnter)
        .Check([&] {
            EXPECT_TRUE(RowHolds(8, "Error #100 occured during while reading in questions")) << Row(8);
            EXPECT_TRUE(RowHolds(9, "Operation failed.")) << Row(9);
        })
        .Key(KeyEnter)
        // The questions cut off are in the backup.
        .Check([&] {
            EXPECT_TRUE(RowHolds(8, "The previous bank is kept in QUESTION.DAT~.")) << Row(8);
            EXPECT_TRUE(RowHolds(9, " Press ENTER to Continue ")) << Row(9);
        })
        .Key(KeyEnter);
    Run(questions::ImportQuestions);
    EXPECT_TRUE(script.ScriptDone());
    const std::vector<QuestionRecord> records = BankRecords();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].QuestionLine1.Value(), "Question 1");
    EXPECT_TRUE(ReadFile("QUESTION.DAT~") == bank);
}

}  // namespace

namespace {

// The right answer is passed as text, so a block can carry one that is empty, out of range or
// followed by a tab.
std::string BlockWithRightAnswer(const std::string& tag, const std::string& right) {
    std::string text;
    for (const std::string& line : {"Question " + tag, std::string(), std::string("A"), std::string("B"),
                                    std::string("C"), std::string("D"), right, std::string("0"), std::string("0"),
                                    std::string()}) {
        text += line + "\r\n";
    }
    return text;
}

class ImportSafetyScreenTest : public ImportScreenTest {
protected:
    // Disarms a failure that the test set but did not reach, before the base class cleans up, so
    // that it cannot strike there or in the next test.
    void TearDown() override {
        platform::FailFileOperation(0, 0);
        ImportScreenTest::TearDown();
    }

    // The box's lines from row 8 on, each centred, then the Enter bar.
    void ExpectBox(const std::vector<std::string>& lines, int firstRow) {
        // The lines are captured by value because the check runs later, inside Run, when the list
        // the caller passed is already gone.
        script.Check([this, lines, firstRow] {
            EXPECT_EQ(AttributeAt(3, firstRow - 1), 0x4F);
            for (std::size_t i = 0; i < lines.size(); ++i) {
                const int row = firstRow + static_cast<int>(i);
                // A line of 17 characters such as "Bank NOT changed." starts at column 40 - 9 =
                // 31. Reading exactly its length from there checks the position as well as the
                // words.
                EXPECT_EQ(Text(static_cast<int>(40 - (lines[i].size() + 1) / 2), row,
                               static_cast<int>(lines[i].size())),
                          lines[i])
                    << Row(row);
            }
            // The Enter bar follows the last line directly: three lines from row 8 put it on row
            // 11. Together with the frame's bottom edge one row further down, this proves that the
            // box has no extra line.
            const int enterRow = firstRow + static_cast<int>(lines.size());
            EXPECT_EQ(Text(26, enterRow, 25), " Press ENTER to Continue ") << Row(enterRow);
            EXPECT_EQ(Row(enterRow + 1).substr(2, 3), "\xC8\xCD\xCD");
        });
        script.Key(KeyEnter);
    }
};

TEST_F(ImportSafetyScreenTest, OverwriteWithAFileWithoutAQuestionIsRefused) {
    OpenBank(Samples(20));
    const std::string bank = ReadFile("QUESTION.DAT");
    WriteFile("notes.txt", "Just one line of notes.\r\n");
    const platform::CellArray before = platform::Cells();
    script.Key('o').Keys("notes.txt").Key(KeyEnter);
    ExpectBox({"No question found in notes.txt.", "Bank NOT changed."}, 11);
    Run(questions::ImportQuestions);
    EXPECT_TRUE(script.ScriptDone());
    ExpectRowsEqual(before, 1, 24);
    EXPECT_TRUE(ReadFile("QUESTION.DAT") == bank);
    // No backup appears, so the file is looked through for a question before the overwrite touches
    // anything on disk.
    EXPECT_EQ(DirectoryNames(), (std::vector<std::string>{"QUESTION.DAT", "notes.txt"}));
}

TEST_F(ImportSafetyScreenTest, TheReportBoxSaysWhatTheImportTook) {
    OpenBank(Samples(20));
    const std::string bank = ReadFile("QUESTION.DAT");
    WriteFile("q.txt", BlockWithRightAnswer("1", "3") + BlockWithRightAnswer("2", "3") +
                           BlockWithRightAnswer("3", "9") + BlockWithRightAnswer("4", "") +
                           BlockWithRightAnswer("5", "1\t"));
    const platform::CellArray before = platform::Cells();
    script.Key('o').Keys("q.txt").Key(KeyEnter);
    ExpectBox({"Stored 5 questions; 2 have no right answer 1 to 4.", "The first of them is question 3.",
               "The previous bank is kept in QUESTION.DAT~."},
              8);
    // Appended after those five, the first odd one is question 8, and each
    // of the five is there already.
    script.Key('a').Keys("").Key(KeyEnter);
    ExpectBox({"Stored 5 questions; 2 have no right answer 1 to 4.", "The first of them is question 8.",
               "Stored 5 questions; 5 of them were in the bank already.",
               "The first of them is question 6, the same as question 1."},
              8);
    Run([] {
        questions::ImportQuestions();
        questions::ImportQuestions();
    });
    EXPECT_TRUE(script.ScriptDone());
    ExpectRowsEqual(before, 1, 24);
    EXPECT_TRUE(ReadFile("QUESTION.DAT~") == bank);
    const std::vector<QuestionRecord> records = BankRecords();
    ASSERT_EQ(records.size(), 11u);
    EXPECT_EQ(records[5].CorrectAnswer, 1);
    EXPECT_EQ(records[8].CorrectAnswer, 9);
}

// The box counts the questions the bank held already as the command line
// does; Append still stores what it reads.
TEST_F(ImportSafetyScreenTest, TheReportBoxCountsTheQuestionsTheBankHeldAlready) {
    OpenBank({});
    WriteFile("q.txt", BlockWithRightAnswer("1", "1") + BlockWithRightAnswer("2", "1") +
                           BlockWithRightAnswer("3", "1"));
    script.Key('o').Keys("q.txt").Key(KeyEnter);
    WriteFile("pack.txt", BlockWithRightAnswer("new 1", "1") + BlockWithRightAnswer("2", "1") +
                              BlockWithRightAnswer("new 2", "1") + BlockWithRightAnswer("1", "1") +
                              BlockWithRightAnswer("3", "1") + BlockWithRightAnswer("new 3", "1") +
                              BlockWithRightAnswer("1", "1"));
    // A typed character replaces the offered name.
    script.Key('a').Keys("pack.txt").Key(KeyEnter);
    ExpectBox({"Stored 7 questions; 4 of them were in the bank already.",
               "The first of them is question 5, the same as question 2."},
              8);
    const platform::CellArray before = platform::Cells();
    Run([] {
        questions::ImportQuestions();
        questions::ImportQuestions();
    });
    EXPECT_TRUE(script.ScriptDone());
    ExpectRowsEqual(before, 1, 24);
    const std::vector<QuestionRecord> records = BankRecords();
    ASSERT_EQ(records.size(), 11u);
    EXPECT_EQ(records[5].QuestionLine1.Value(), "Question 2");
    EXPECT_EQ(records[10].QuestionLine1.Value(), "Question 1");
}

TEST_F(ImportSafetyScreenTest, ABackupThatFailsStopsTheOverwriteWithItsErrorBox) {
    OpenBank(Samples(6));
    const std::string bank = ReadFile("QUESTION.DAT");
    WriteFile("q.txt", Block("1", "\r\n"));
    // The open, the look at the first question (8 lines), the backup's look
    // at the bank; then the backup's copy cannot be made.
    script.Key('o').Keys("q.txt").Check([] { platform::FailFileOperation(11, platform::DosShortWrite); }).Key(KeyEnter);
    // The open, the eight lines and the look at the bank are operations 1 to 10, so the eleventh
    // is the first of the copy. The overwrite must not start without its backup.
    ExpectBox({"Error #101 occured during while reading in questions", "Bank NOT changed."}, 8);
    Run(questions::ImportQuestions);
    EXPECT_TRUE(script.ScriptDone());
    EXPECT_TRUE(ReadFile("QUESTION.DAT") == bank);
    // The failed backup leaves no partial file behind.
    EXPECT_EQ(DirectoryNames(), (std::vector<std::string>{"QUESTION.DAT", "q.txt"}));
}

TEST_F(ImportSafetyScreenTest, AReadFailureBeforeTheBackupLeavesTheBank) {
    OpenBank(Samples(6));
    const std::string bank = ReadFile("QUESTION.DAT");
    WriteFile("q.txt", Block("1", "\r\n"));
    // The open, then the first line of the look at the first question.
    script.Key('o').Keys("q.txt").Check([] { platform::FailFileOperation(2, platform::DosShortRead); }).Key(KeyEnter);
    // The failure comes before anything is cut or written, so this box says the bank is unchanged
    // where a later failure names the backup.
    ExpectBox({"Error #100 occured during while reading in questions", "Bank NOT changed."}, 8);
    Run(questions::ImportQuestions);
    EXPECT_TRUE(script.ScriptDone());
    EXPECT_TRUE(ReadFile("QUESTION.DAT") == bank);
    EXPECT_EQ(DirectoryNames(), (std::vector<std::string>{"QUESTION.DAT", "q.txt"}));
}

TEST_F(ImportSafetyScreenTest, AppendOntoAFullBankSaysSoAndAddsNothing) {
    OpenBank({});
    // The bank is closed while its file is resized and then opened again at the new size.
    data::QuestionBank.Close();
    // 32768 records are the placeholder and questions 1 to 32767, the largest number a signed
    // 16-bit value can hold. The added part reads as zeros and need not be written out.
    std::filesystem::resize_file(directory / "QUESTION.DAT", 32768 * data::QuestionRecordSize);
    ASSERT_EQ(data::QuestionBank.Open("QUESTION.DAT"), platform::DosOk);
    WriteFile("q.txt", Block("1", "\r\n") + Block("2", "\r\n") + Block("3", "\r\n"));
    script.Key('a').Keys("q.txt").Key(KeyEnter);
    // The rest of the file is still read through, so that the box can say how many questions found
    // no room.
    ExpectBox({"The question bank is full (32767 questions).", "3 questions of the file were left out."}, 8);
    Run(questions::ImportQuestions);
    EXPECT_TRUE(script.ScriptDone());
    EXPECT_EQ(BankBytes(), 32768 * static_cast<std::int64_t>(data::QuestionRecordSize));
    EXPECT_EQ(DirectoryNames(), (std::vector<std::string>{"QUESTION.DAT", "q.txt"}));
}

// QUESTION.DAT removed while SparkEd runs: the import reads nothing into
// the file it still has open and makes no new one.
TEST_F(ImportScreenTest, ABankRemovedMeanwhileTakesNoQuestions) {
    OpenBank(Samples(2));
    WriteFile("q.txt", Block("1", "\r\n"));
    // On Linux a removed file lives on for as long as it is open, so the bank stays usable through
    // its handle although its name is gone.
    ASSERT_TRUE(std::filesystem::remove("QUESTION.DAT"));
    script.Key('a').Keys("q.txt").Key(KeyEnter);
    script.Check([this] {
        EXPECT_TRUE(RowHolds(11, "QUESTION.DAT was replaced or removed; restart SparkEd to see it."));
        EXPECT_TRUE(RowHolds(12, "Changes NOT saved."));
    });
    script.Key(KeyEnter);
    Run(questions::ImportQuestions);
    EXPECT_TRUE(script.ScriptDone());
    EXPECT_FALSE(std::filesystem::exists("QUESTION.DAT"));
    // Three records are record 0 and the two samples, counted through the handle that is still
    // open.
    EXPECT_EQ(data::QuestionBank.RecordCount(), 3) << "the open bank grew";
}

}  // namespace
