#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "console/keys.h"
#include "console/record_list.h"
#include "console/region_stack.h"
#include "console/screen.h"
#include "console/text.h"
#include "console/toolkit.h"
#include "data/question_record.h"
#include "data/record_removal.h"
#include "platform/dos_error.h"
#include "platform/video.h"
#include "question_bank_fixture.h"
#include "questions/question_list.h"
#include "questions/question_state.h"

namespace {

using namespace console;
using testing_support::QuestionBankTest;

// In a text-mode attribute the high half is the background and the low half the foreground, so
// 0x70 is black on light grey. The hint line on row 25 has the same attribute.
constexpr std::uint8_t Bar = 0x70;

class QuestionListTest : public QuestionBankTest {
protected:
    // Call this last, after the whole script is queued. The ScriptDone check catches a list that
    // closed early; without it the checks still waiting would be skipped and the test would pass.
    void RunList() {
        Run([] { questions::QuestionList(); });
        EXPECT_TRUE(script.ScriptDone());
    }

    // The list row (1..16) the bar is on, 0 for none.
    static int BarRow() {
        // List row r lies on screen row 3 + r, so rows 1..16 are screen rows 4..19. Looking at
        // column 5 is enough, as the bar covers the number field that starts there.
        for (int row = 1; row <= 16; ++row) {
            if (AttributeAt(5, 3 + row) == Bar) return row;
        }
        return 0;
    }

    // The number is right-aligned in columns 5..9, so question 16 reads "   16".
    static std::string NumberOnRow(int row) { return Text(5, 3 + row, 5); }

    // Column 12 on: the start of the question's first line.
    static std::string TextOnRow(int row, int length) { return Text(12, 3 + row, length); }

    // The page that shows first..first+15 with the bar on row bar; checked
    // while the list waits for its next key.
    // The position field shows ListTop + ListRow as it stands before the bar
    // is drawn, so a row of 0 (Go to 0) shows a position one below the bar's.
    void ExpectPage(std::int32_t first, int bar, std::int32_t position = -1) {
        // A negative position means "work it out": first 15 with the bar on row 16 gives 15 - 1 +
        // 16 = 30. The test is for below 0, not for 0, because 0 is a real value that Go to 0
        // produces.
        if (position < 0) position = first - 1 + bar;
        // The values are captured by copy because the check runs later, inside RunList, when the
        // arguments of this call are gone.
        script.Check([first, bar, position] {
            EXPECT_EQ(NumberOnRow(1), RightAligned(first, 5)) << "first question shown";
            EXPECT_EQ(BarRow(), bar) << "bar row";
            EXPECT_EQ(Text(61, 2, 5), RightAligned(position, 5)) << "position field";
        });
    }

    // The game counts an answer to question n at this moment of the script,
    // writing the record as its own process would: the file's time moves on.
    void GameCountsAnAnswer(std::int32_t n, std::int16_t timesRight) {
        script.Check([n, timesRight] {
            data::QuestionRecord question = RecordInFile(n);
            question.TimesRight = timesRight;
            ASSERT_EQ(data::WriteQuestion(n, question), 0);
            static int writesByTheGame = 0;
            std::filesystem::last_write_time("QUESTION.DAT", std::filesystem::last_write_time("QUESTION.DAT") +
                                                                  std::chrono::seconds(++writesByTheGame));
        });
    }

    static std::string CountsOnRow(int row) { return Text(65, 3 + row, 12); }

    // Only queues the keys. The number must be one the prompt accepts: after a refused number the
    // prompt is still open and takes the keys that follow.
    void GoTo(const std::string& number) { script.Keys("g").Keys(number).Key(KeyEnter); }

    // Blank does not mean all zero: the correct answer is 1, and the reserved bytes must equal
    // those of BlankRecord. The number is passed in because a new question already carries its
    // own.
    static bool IsBlankQuestion(const data::QuestionRecord& record, std::uint16_t number) {
        const data::QuestionRecord blank = BlankRecord();
        return record.QuestionNumber == number && record.QuestionLine1.Value().empty() &&
               record.QuestionLine2.Value().empty() && record.CorrectAnswer == 1 &&
               std::all_of(record.Answers.begin(), record.Answers.end(),
                           [](const auto& answer) { return answer.Value().empty(); }) &&
               record.TimesRight == 0 && record.TimesWrong == 0 && record.Reserved == blank.Reserved;
    }
};

TEST_F(QuestionListTest, OpensWithFrameLegendsAndTheFirstPageAndRestoresTheScreen) {
    std::vector<data::QuestionRecord> questions = SampleQuestions(40);
    // The text is 75 characters long, but a row has room for 50 of them: the expected row holds
    // the 50 a's and then the counters, so a single b on screen would mean the text was not cut.
    questions[1].QuestionLine1.Set(std::string(50, 'a') + std::string(25, 'b'));
    questions[1].TimesRight = -1;
    questions[1].TimesWrong = 12345;
    OpenBank(questions);
    FillBackground(15, 1);
    // Taken before the list draws anything, to be compared after it closes. The hint line is left
    // out of the comparison.
    const std::vector<std::string> before = RowsAboveHintLine();
    // Leftovers of an earlier visit. The list must start at question 1 on row 1 whatever these
    // hold, which the position field "    1 /    40" confirms.
    ListTop = 7;
    ListRow = 3;
    script
        .Check([this] {
            // In the DOS character set 201 is the upper left corner of a double frame and 188 the
            // lower right one, so the two cells fix the window at columns 3..78 and rows 2..22.
            EXPECT_EQ(CharacterAt(3, 2), 201);
            EXPECT_EQ(CharacterAt(78, 22), 188);
            EXPECT_EQ(Text(5, 2, 19), "[ Select Question ]");
            EXPECT_EQ(AttributeAt(6, 2), 0x02);
            EXPECT_EQ(Text(60, 2, 17), "[    1 /    40  ]");
            EXPECT_EQ(AttributeAt(76, 2), 0x07);
            EXPECT_EQ(Text(4, 20, 74),
                      " \x18\x19 PgDn PgUp to Move     ENTER to Edit     INS to Insert New Question    ");
            EXPECT_EQ(Text(4, 21, 74), " R to Randomize     G = Go To #     F = Find      DEL to Delete Question  ");
            EXPECT_EQ(Text(4, 3, 74), " ##### Question                                              Right  Wrong ");
            EXPECT_EQ(AttributeAt(4, 3), 0x1F);
            EXPECT_EQ(AttributeAt(77, 21), 0x1F);
            // Number and gap take 7 columns and the text's room 53, so the right counter ends in
            // column 69 and the wrong counter in column 76. The next row keeps the same ends with
            // a text of 50 characters and wider counters.
            EXPECT_EQ(Text(5, 4, 72), "    1  " + PadRight("Question 1", 53) + "    1      2");
            EXPECT_EQ(Text(5, 5, 72), "    2  " + std::string(50, 'a') + "      -1  12345");
            EXPECT_EQ(NumberOnRow(16), "   16");
            EXPECT_EQ(AttributeAt(5, 4), Bar);
            // Column 10 has the normal colour, so the bar ends with the number field and does not
            // run across the row.
            EXPECT_EQ(AttributeAt(10, 4), 0x07);
            EXPECT_EQ(Row(25), std::string(80, ' '));
            EXPECT_EQ(AttributeAt(1, 25), Bar);
        })
        .Extended(ScanDown)
        .Check([this] { EXPECT_EQ(Text(61, 2, 13), "    2 /    40"); })
        .Key(KeyEsc);
    RunList();
    EXPECT_EQ(RowsAboveHintLine(), before);
    EXPECT_EQ(RegionDepth(), 0);
}

// With no questions, row 1 is itself the first blank row, so Enter there creates question 1, while
// Enter on row 2 is too far down to do so.
TEST_F(QuestionListTest, AnEmptyBankShowsBlankRowsAndCreatesQuestionOneOnRowOne) {
    OpenSampleBank(0);
    script.Check([this] {
        for (int row = 1; row <= 16; ++row) EXPECT_EQ(Text(5, 3 + row, 73), std::string(73, ' '));
        EXPECT_EQ(Text(61, 2, 13), "    1 /     0");
    });
    script.Key('d');  // nothing to delete: no confirmation
    // The delete confirmation has its upper left corner in this cell, so a 201 here would mean
    // that the box had opened.
    script.Check([this] { EXPECT_NE(CharacterAt(21, 10), 201); });
    GoTo("1");  // only 0 is accepted
    script.Check([this] { EXPECT_EQ(Text(11, 11, 19), " Goto Question #   "); });
    script.Keys("0").Key(KeyEnter);
    // Go to 0 is the one number an empty bank accepts. It puts the bar on row 1 and leaves the
    // prompt's hint on row 25.
    script.Check([this] {
        EXPECT_EQ(BarRow(), 1);
        EXPECT_EQ(Row(25), PadRight(" Move directly to a specific question #", 80));
    });
    script.Extended(ScanDown).Key(KeyEnter);  // row 2: nothing happens
    script.Extended(ScanUp).Key(KeyEnter);    // row 1: question 1 and the form
    script.Check([this] { EXPECT_EQ(Text(3, 4, 17), "[ Edit Question ]"); });
    script.Key(KeyEsc);
    script.Check([this] {
        EXPECT_EQ(Text(5, 4, 7), "    1  ");
        EXPECT_EQ(Text(61, 2, 13), "    1 /     1");
    });
    script.Key(KeyEsc);
    RunList();
    // Two records: the placeholder and the new question, which the form left with Esc keeps as a
    // blank one.
    ASSERT_EQ(RecordsInFile(), 2);
    EXPECT_TRUE(IsBlankQuestion(RecordInFile(1), 1));
}

// The bar may stand on any of the 16 rows, but only the row right after the last question, row 6
// with five questions, takes a new one.
TEST_F(QuestionListTest, BlankRowsBelowAFewQuestions) {
    OpenSampleBank(5);
    script.Extended(ScanEnd);
    ExpectPage(1, 16);
    script.Extended(ScanDown);  // stays on row 16
    ExpectPage(1, 16);
    // Home returns the bar to row 1, and six times Down takes it to row 7.
    script.Extended(ScanHome).Extended(ScanDown).Extended(ScanDown).Extended(ScanDown).Extended(ScanDown);
    script.Extended(ScanDown).Extended(ScanDown);
    ExpectPage(1, 7);
    script.Key(KeyEnter);  // row 7: below the first blank row, nothing happens
    script.Check([this] { EXPECT_NE(Text(3, 4, 17), "[ Edit Question ]"); });
    script.Extended(ScanUp).Key(KeyEnter);  // row 6 appends question 6
    // In the form, q opens the first text line for editing. End goes to the last choice and Up to
    // the one before it, which saves and returns; the other tests save by the same keys.
    script.Keys("q").Keys("Sixth").Key(KeyEnter).Extended(ScanEnd).Extended(ScanUp).Key(KeyEnter);
    script.Check([this] { EXPECT_EQ(Text(5, 9, 17), "    6  Sixth     "); });
    script.Key(KeyEsc);
    RunList();
    ASSERT_EQ(RecordsInFile(), 7);
    const data::QuestionRecord added = RecordInFile(6);
    EXPECT_EQ(added.QuestionNumber, 6);
    EXPECT_EQ(added.QuestionLine1.Value(), "Sixth");
}

// The scan codes are sent in order to a list just opened on row 1; first and bar tell the page and
// row expected afterwards.
struct MoveCase {
    const char* name;
    std::int32_t questions;
    std::vector<std::uint8_t> scanCodes;
    std::int32_t first;
    int bar;
};

TEST_F(QuestionListTest, ScrollsByLineAndByPage) {
    // The first question shown stays between 1 and the question count minus 15. With 40 questions
    // the limit is 25: PgDn goes from 1 to 17, then to 25 rather than 33, and PgUp goes back to 9
    // and then to 1 rather than -7. With 17 questions the limit is 2, and with 16 or fewer the
    // page stays at 1. PgUp and PgDn change the page, not the bar's row.
    const MoveCase cases[] = {
        {"Down on row 16 scrolls one line", 40, {ScanEnd, ScanDown}, 2, 16},
        {"and again", 40, {ScanEnd, ScanDown, ScanDown}, 3, 16},
        {"Up on row 1 of the first page stays", 40, {ScanUp}, 1, 1},
        {"Up on row 1 of a later page scrolls back", 40, {ScanPgDn, ScanUp}, 16, 1},
        {"PgDn", 40, {ScanPgDn}, 17, 1},
        {"PgDn from 17..32 shows 25..40", 40, {ScanPgDn, ScanPgDn}, 25, 1},
        {"PgDn on the last page changes nothing", 40, {ScanPgDn, ScanPgDn, ScanPgDn}, 25, 1},
        {"Down on row 16 of the last page stays", 40, {ScanPgDn, ScanPgDn, ScanEnd, ScanDown}, 25, 16},
        {"PgUp from 25..40 shows 9..24", 40, {ScanPgDn, ScanPgDn, ScanPgUp}, 9, 1},
        {"PgUp twice reaches the first page", 40, {ScanPgDn, ScanPgDn, ScanPgUp, ScanPgUp}, 1, 1},
        {"PgDn keeps the row", 40, {ScanDown, ScanDown, ScanPgDn}, 17, 3},
        {"PgDn with 10 questions", 10, {ScanPgDn}, 1, 1},
        {"Down on row 16 with 16 questions", 16, {ScanEnd, ScanDown}, 1, 16},
        {"Down on row 16 with 17 questions", 17, {ScanEnd, ScanDown}, 2, 16},
        {"Down on row 16 with 5 questions", 5, {ScanEnd, ScanDown}, 1, 16},
        {"PgDn with 15 questions", 15, {ScanPgDn}, 1, 1},
        {"PgDn with 16 questions", 16, {ScanPgDn}, 1, 1},
        {"PgDn with 17 questions", 17, {ScanPgDn}, 2, 1},
        {"Down on row 16 of the last page with 17 questions", 17, {ScanPgDn, ScanEnd, ScanDown}, 2, 16},
        {"Up on row 1 of the last page with 17 questions", 17, {ScanPgDn, ScanUp}, 1, 1},
        {"PgUp from the last page with 17 questions", 17, {ScanPgDn, ScanPgUp}, 1, 1},
    };
    for (const MoveCase& move : cases) {
        SCOPED_TRACE(move.name);
        OpenSampleBank(move.questions);
        for (const std::uint8_t scanCode : move.scanCodes) script.Extended(scanCode);
        ExpectPage(move.first, move.bar);
        const std::int32_t first = move.first;
        // False where row 16 is blank: 10 questions from 1 would need question 16. With 17
        // questions from 2 the last row is 17, so the page is full.
        const bool fullPage = first + 15 <= move.questions;
        script.Check([first, fullPage] {
            // The rows show their questions after a scroll, not a stale line.
            EXPECT_EQ(TextOnRow(1, 12), PadRight("Question " + NumberText(first), 12));
            if (fullPage) {
                EXPECT_EQ(TextOnRow(16, 12), PadRight("Question " + NumberText(first + 15), 12));
            }
        });
        script.Key(KeyEsc);
        RunList();
        data::QuestionBank.Close();
    }
}

// Insert ignores where the bar is: called from row 3, it appends question 41 and shows 26..41 with
// the bar on row 16.
TEST_F(QuestionListTest, InsertAppendsAtTheEndAndShowsTheLastPage) {
    OpenSampleBank(40);
    script.Extended(ScanDown).Extended(ScanDown).Key('i');
    script.Check([this] { EXPECT_EQ(Text(5, 5, 12), "            "); });  // the form, blank
    script.Keys("q").Keys("New one").Key(KeyEnter).Extended(ScanEnd).Extended(ScanUp).Key(KeyEnter);
    ExpectPage(26, 16);
    script.Check([this] {
        EXPECT_EQ(Text(5, 19, 16), "   41  New one  ");
        EXPECT_EQ(Row(25), PadRight(" Save this Question and Return to the Question Selection Menu", 80));
    });
    script.Key(KeyEsc);
    RunList();
    // The placeholder and 41 questions. The comparison of record 40 below shows that the former
    // last question was not written over.
    ASSERT_EQ(RecordsInFile(), 42);
    EXPECT_EQ(RecordInFile(41).QuestionNumber, 41);
    EXPECT_EQ(RecordInFile(41).QuestionLine1.Value(), "New one");
    EXPECT_EQ(RecordInFile(40), SampleQuestion(40));
}

TEST_F(QuestionListTest, InsertOnBanksAroundAPageShowsTheLastPage) {
    // The counts after the insert are 15, 16 and 17. The first two still fit on a page from
    // question 1, with the bar on row 15 or 16; the third needs the page to begin at 2.
    const struct {
        std::int32_t questions;
        std::int32_t first;
        int bar;
    } cases[] = {{14, 1, 15}, {15, 1, 16}, {16, 2, 16}};
    for (const auto& insert : cases) {
        SCOPED_TRACE(std::to_string(insert.questions) + " questions");
        OpenSampleBank(insert.questions);
        script.Key('i').Key(KeyEsc);  // left without saving: the new question stays, blank
        ExpectPage(insert.first, insert.bar);
        script.Key(KeyEsc);
        RunList();
        EXPECT_EQ(RecordsInFile(), insert.questions + 2);
        data::QuestionBank.Close();
    }
}

// Ins arrives as an extended key with scan code 82, which is also the character R, and PgUp has
// 73, the character I. A list that looked at the code without noting that the key is extended
// would start a shuffle here instead of an insert.
TEST_F(QuestionListTest, TheInsKeyInsertsAndIsNotTakenForShuffleOrPageUp) {
    OpenSampleBank(7);
    script.Extended(ScanIns);
    script.Check([this] {
        EXPECT_EQ(Text(3, 4, 17), "[ Edit Question ]");
        // This would be the shuffle's prompt.
        EXPECT_NE(Text(11, 11, 19), " Number of passes? ");
    });
    script.Key(KeyEsc);  // left without saving: the new question stays, blank
    ExpectPage(1, 8);
    script.Key(KeyEsc);
    RunList();
    ASSERT_EQ(RecordsInFile(), 9);
    EXPECT_TRUE(IsBlankQuestion(RecordInFile(8), 8));
}

TEST_F(QuestionListTest, DeleteMovesTheLaterQuestionsDownAndCutsTheFile) {
    OpenSampleBank(40);
    // Counts from 1, so four times Down: the bar goes from row 1 to row 5.
    for (int down = 1; down < 5; ++down) script.Extended(ScanDown);
    script.Key('d');
    script.Check([this] {
        EXPECT_EQ(Text(22, 11, 38), " You are about to PERMENANTLY erase   ");
        EXPECT_EQ(Text(22, 12, 38), PadRight(" this question.  Are you sure?", 38));
    });
    script.Key('y');
    ExpectPage(1, 5);
    // Row 5 keeps its number and shows the text of the question that moved into its place.
    script.Check([] { EXPECT_EQ(TextOnRow(5, 11), "Question 6 "); });
    script.Key(KeyEsc);
    RunList();
    // Questions 1..4 stay as they were. From 5 on, each record is the next sample with its number
    // lowered by one: record 5 is sample 6 numbered 5, and record 39 is sample 40 numbered 39.
    std::vector<data::QuestionRecord> expected = SampleQuestions(4);
    for (std::int32_t i = 5; i <= 39; ++i) {
        data::QuestionRecord moved = SampleQuestion(i + 1);
        moved.QuestionNumber = static_cast<std::uint16_t>(i);
        expected.push_back(moved);
    }
    // Comparing the whole file also proves its length: a last record left behind after the moves
    // would show up here.
    EXPECT_EQ(FileBytes(), BankBytes(expected));
}

// Six times Up from row 16 of 21..36 puts the bar on row 10, position 30. After the delete the
// page starts one earlier and the bar stands one row lower, so the position is still 30: 20 - 1 +
// 11.
TEST_F(QuestionListTest, DeleteOnAScrolledPageKeepsTheBarOnThePosition) {
    OpenSampleBank(40);
    GoTo("36");  // 21..36
    for (int up = 0; up < 6; ++up) script.Extended(ScanUp);
    ExpectPage(21, 10);
    script.Extended(ScanDel).Key('y');
    ExpectPage(20, 11);
    script.Check([] { EXPECT_EQ(TextOnRow(11, 12), "Question 31 "); });
    script.Key(KeyEsc);
    RunList();
    EXPECT_EQ(RecordsInFile(), 40);
}

// With the bar already on row 16, moving the page back by one would need a row 17. The page has to
// stay at 15, and position 30 then shows the old question 31.
TEST_F(QuestionListTest, DeleteOnTheLastRowOfAScrolledPageKeepsTheBarVisible) {
    OpenSampleBank(40);
    GoTo("30");  // 15..30, bar on row 16
    ExpectPage(15, 16);
    script.Key('d').Key('y');
    ExpectPage(15, 16);
    script.Check([] {
        EXPECT_EQ(NumberOnRow(16), "   30");
        EXPECT_EQ(TextOnRow(16, 12), "Question 31 ");
    });
    script.Key(KeyEsc);
    RunList();
}

TEST_F(QuestionListTest, DeleteDoesNothingWithOneQuestionOrOnABlankRowOrAfterNo) {
    // asks tells whether the confirmation must open. The case that answers No also shows that the
    // cell checked for the box's corner is the right one, since there it must be found.
    struct Case {
        const char* name;
        std::int32_t questions;
        std::vector<std::uint8_t> scanCodes;
        bool asks;
    };
    const Case cases[] = {
        {"one question", 1, {}, false},
        {"bar on the first blank row", 5, {ScanDown, ScanDown, ScanDown, ScanDown, ScanDown}, false},
        {"bar on row 16, far below the last question", 5, {ScanEnd}, false},
        {"answered No", 5, {}, true},
    };
    for (const Case& deletion : cases) {
        SCOPED_TRACE(deletion.name);
        OpenSampleBank(deletion.questions);
        // Kept to compare the whole file, so that even a write that leaves the number of records
        // alone would be noticed.
        const std::vector<std::uint8_t> before = FileBytes();
        for (const std::uint8_t scanCode : deletion.scanCodes) script.Extended(scanCode);
        script.Extended(ScanDel);
        if (deletion.asks) {
            script.Check([this] { EXPECT_EQ(CharacterAt(21, 10), 201); }).Key('n');
        }
        script.Check([this] { EXPECT_NE(CharacterAt(21, 10), 201); });
        script.Key(KeyEsc);
        RunList();
        EXPECT_EQ(FileBytes(), before);
        data::QuestionBank.Close();
    }
}

// The position is left at -1 where it follows from first and bar; only Go to 0 needs its own. The
// bank has 40 questions unless the case says otherwise.
struct GoToCase {
    const char* name;
    std::vector<std::uint8_t> scanCodesBefore;
    std::vector<std::string> typed;  // each ended with Enter; "" for Esc
    std::int32_t first;
    int bar;
    std::int32_t position = -1;
    std::int32_t questions = 40;
};

TEST_F(QuestionListTest, GoToPutsTheNumberOnTheLastRowOrOnItsOwnRow) {
    // A number up to 16 lands on its own row of the first page, as 7 does; a larger one comes last
    // on its page, so 25 shows 25 - 15 = 10 up to 25. Esc takes the bar's own position by the same
    // rule: PgDn and 13 times Down is question 30, which then moves to row 16 of 15..30. Numbers
    // outside 0..count and text are refused, while the blank before 12 does no harm.
    const GoToCase cases[] = {
        {"25", {}, {"25"}, 10, 16},
        {"7", {}, {"7"}, 1, 7},
        {"40", {}, {"40"}, 25, 16},
        {"16", {}, {"16"}, 1, 16},
        {"17", {}, {"17"}, 2, 16},
        {"41 is asked again", {}, {"41", "7"}, 1, 7},
        {"-1 and text are asked again", {}, {"-1", "x", " 12"}, 1, 12},
        {"Esc on question 12", {ScanDown, ScanDown, ScanDown, ScanDown, ScanDown, ScanDown, ScanDown, ScanDown,
                                 ScanDown, ScanDown, ScanDown}, {""}, 1, 12},
        {"Esc on question 30", {ScanPgDn, ScanDown, ScanDown, ScanDown, ScanDown, ScanDown, ScanDown, ScanDown,
                                 ScanDown, ScanDown, ScanDown, ScanDown, ScanDown, ScanDown}, {""}, 15, 16},
        {"0", {}, {"0"}, 1, 1, 0},
        {"16 of 15 is asked again", {}, {"16", "15"}, 1, 15, -1, 15},
        {"16 of 16", {}, {"16"}, 1, 16, -1, 16},
        {"17 of 16 is asked again", {}, {"17", "16"}, 1, 16, -1, 16},
        {"17 of 17", {}, {"17"}, 2, 16, -1, 17},
    };
    for (const GoToCase& goTo : cases) {
        SCOPED_TRACE(goTo.name);
        OpenSampleBank(goTo.questions);
        for (const std::uint8_t scanCode : goTo.scanCodesBefore) script.Extended(scanCode);
        script.Key('G');
        // The prompt is checked before each entry, so after a refused number it must be back with
        // its field empty.
        for (std::size_t i = 0; i < goTo.typed.size(); ++i) {
            script.Check([this] {
                EXPECT_EQ(Text(11, 11, 19), " Goto Question #   ");
                EXPECT_EQ(AttributeAt(11, 11), 0x1F);
                EXPECT_EQ(Text(17, 12, 5), std::string(5, '\xB0'));  // an empty field
            });
            if (goTo.typed[i].empty()) {
                script.Key(KeyEsc);
            } else {
                script.Keys(goTo.typed[i]).Key(KeyEnter);
            }
        }
        ExpectPage(goTo.first, goTo.bar, goTo.position);
        script.Check([this] {
            EXPECT_NE(Text(11, 11, 19), " Goto Question #   ");
            EXPECT_EQ(Row(25), PadRight(" Move directly to a specific question #", 80));
        });
        script.Key(KeyEsc);
        RunList();
        data::QuestionBank.Close();
    }
}

// The bar on row 16 stands for position 16, but the bank ends at 3, so a prompt left without a
// number goes to question 3. Enter on the empty field has the same result as Esc.
TEST_F(QuestionListTest, GoToLeftEmptyOnABlankRowGoesToTheLastQuestion) {
    OpenSampleBank(3);
    script.Extended(ScanEnd).Key('G').Key(KeyEsc);
    ExpectPage(1, 3);
    script.Extended(ScanEnd).Key('G').Key(KeyEnter);
    ExpectPage(1, 3);
    script.Key(KeyEsc);
    RunList();
}

// Questions "Plain 1" .. "Plain <count>" (up to 40), some with other texts to find.
std::vector<data::QuestionRecord> FindBank(std::int32_t count = 40) {
    std::vector<data::QuestionRecord> questions;
    for (std::int32_t n = 1; n <= 40; ++n) {
        data::QuestionRecord question;
        question.QuestionNumber = static_cast<std::uint16_t>(n);
        question.QuestionLine1.Set("Plain " + NumberText(n));
        questions.push_back(question);
    }
    // Indexes are one below the question numbers, so these are questions 3, 5, 7, 20 and 38. "Nice
    // day" is the trap: it contains "ice" inside a word and must not be found.
    questions[2].QuestionLine1.Set("Ice cream");
    questions[4].QuestionLine1.Set("Nice day");
    questions[6].Answers[2].Set("ICE");
    questions[19].QuestionLine2.Set("came 2ND");
    questions[37].Answers[3].Set("zebra crossing");
    // Cut only at the end, so that the texts above can be set for any count. A bank of 15 loses
    // questions 20 and 38 with their special texts.
    questions.resize(static_cast<std::size_t>(count));
    return questions;
}

// The scan codes move the bar before the search, which begins at the bar's question. A search that
// finds nothing is expected to end on the last question.
struct FindCase {
    const char* name;
    std::vector<std::uint8_t> scanCodesBefore;
    const char* typed;
    std::int32_t first;
    int bar;
    std::int32_t questions = 40;
};

TEST_F(QuestionListTest, FindShowsTheFirstMatchFromTheBarOn) {
    // A match goes to row 8 where it can: question 20 gives 20 - 7 = 13 as the first shown. The
    // page cannot begin before 1, so question 3 stays on row 3. With 16 or more questions it
    // cannot begin past the last full page either: 38 would give 31, but 40 questions allow only
    // 25, which puts the bar on row 14. With 15 questions that second limit does not apply, and
    // question 15 stands on row 8 of a page that begins at 8.
    const FindCase cases[] = {
        {"ice finds Ice cream, question 3", {}, "ice", 1, 3},
        {"ICE in an answer, not Nice", {ScanDown, ScanDown, ScanDown}, "ice", 1, 7},
        {"a match on the bar is found again", {ScanDown, ScanDown}, "ICE", 1, 3},
        {"2nd finds 2ND, question 20, on row 8", {}, "2nd", 13, 8},
        {"question 38 keeps the last page full", {}, "zebra", 25, 14},
        {"found nowhere: the last question", {}, "Nothing like it", 25, 16},
        {"found nowhere from the bar on", {ScanPgDn, ScanPgDn}, "ice", 25, 16},
        // Below a full page the page stays where the match put it.
        {"the last of 15 on row 8", {}, "plain 15", 8, 8, 15},
        {"found nowhere in 15", {}, "Nothing like it", 8, 8, 15},
        {"question 9 of 15", {}, "plain 9", 2, 8, 15},
        {"the last of 16 on row 16", {}, "plain 16", 1, 16, 16},
        {"question 9 of 16", {}, "plain 9", 1, 9, 16},
        {"the last of 17 on row 16", {}, "plain 17", 2, 16, 17},
        {"question 10 of 17", {}, "plain 10", 2, 9, 17},
        {"question 9 of 17", {}, "plain 9", 2, 8, 17},
    };
    for (const FindCase& find : cases) {
        SCOPED_TRACE(find.name);
        OpenBank(FindBank(find.questions));
        // The search text outlives a run of the list, so the text of the case before would
        // otherwise still be there when the prompt opens.
        questions::SearchText.clear();
        for (const std::uint8_t scanCode : find.scanCodesBefore) script.Extended(scanCode);
        script.Key('f');
        script.Check([this] {
            EXPECT_EQ(Row(25), PadRight(" Searching Database...", 80));
            EXPECT_EQ(Text(6, 6, 16), " Search String: ");
        });
        script.Keys(find.typed).Key(KeyEnter);
        ExpectPage(find.first, find.bar);
        script.Check([this] { EXPECT_EQ(Row(25), std::string(80, ' ')); });
        script.Key(KeyEsc);
        RunList();
        data::QuestionBank.Close();
    }
}

TEST_F(QuestionListTest, FindKeepsItsTextInCapitalizedFormForTheNextTime) {
    OpenBank(FindBank());
    script.Key('F').Keys("ice").Key(KeyEnter);
    ExpectPage(1, 3);
    // Down leaves question 3 first, because a match under the bar would be found again. With the
    // kept text the second search then reaches question 7.
    script.Extended(ScanDown).Key('F');
    script.Check([this] { EXPECT_EQ(Text(22, 6, 3), "Ice"); });
    script.Key(KeyEnter);
    ExpectPage(1, 7);
    script.Key(KeyEsc);
    RunList();
    EXPECT_EQ(questions::SearchText, "Ice");
}

TEST_F(QuestionListTest, FindWithAnEmptyTextLeavesTheListWhereItWas) {
    OpenBank(FindBank());
    // Gives Esc something to empty. Had the old text been used after all, the search would have
    // moved the list away from question 30.
    questions::SearchText = "Ice";
    GoTo("30");
    ExpectPage(15, 16);
    script.Key('f').Key(KeyEsc);  // Esc empties the search text
    ExpectPage(15, 16);
    script.Key(KeyEsc);
    RunList();
    EXPECT_EQ(questions::SearchText, "");
}

TEST_F(QuestionListTest, LowerCaseLettersActAsCommands) {
    OpenSampleBank(40);
    script.Key('g').Keys("20").Key(KeyEnter);
    ExpectPage(5, 16);
    // 0 passes leave the order alone, but the list still returns to its first page.
    script.Key('r').Keys("0").Key(KeyEnter);  // the shuffle, doing nothing, and the first page
    ExpectPage(1, 1);
    script.Key(KeyEsc);
    RunList();
}

TEST_F(QuestionListTest, PositionsAboveSixteenBitsListGoToFindAndDelete) {
    // The listed positions are those the test looks at: 35000 for the search, 39995 to be deleted,
    // 39996 to 40000 to be moved, and 39990 to show that nothing before the deleted question
    // changes. They all lie above 32767, the largest signed 16-bit number.
    OpenSparseBank(40000, {35000, 39990, 39995, 39996, 39997, 39998, 39999, 40000});
    GoTo("39000");
    ExpectPage(38985, 16);
    script.Check([this] { EXPECT_EQ(Text(61, 2, 13), "39000 / 40000"); });
    // The search runs from the bar on, so it has to start below 35000. The match then goes to row
    // 8: 35000 - 7 = 34993.
    GoTo("34000");
    script.Key('f').Keys("question 35000").Key(KeyEnter);
    ExpectPage(34993, 8);
    GoTo("39995");
    ExpectPage(39980, 16);
    script.Key('d').Key('y');
    ExpectPage(39980, 16);
    script.Check([] { EXPECT_EQ(TextOnRow(16, 15), "Question 39996 "); });
    script.Key(KeyEsc);
    RunList();
    // The placeholder and 39999 questions. The last of them is the old question 40000 with its
    // number lowered by one.
    ASSERT_EQ(RecordsInFile(), 40000);
    data::QuestionRecord moved = SampleQuestion(40000);
    moved.QuestionNumber = 39999;
    EXPECT_EQ(RecordInFile(39999), moved);
    EXPECT_EQ(RecordInFile(39990), SampleQuestion(39990));
}

// A full bank adds no question: Insert opens no form and writes nothing.
TEST_F(QuestionListTest, InsertOnAFullBankSaysSoAndAddsNothing) {
    OpenSparseBank(32767, {32766, 32767});
    const std::vector<std::uint8_t> before = FileBytes();
    GoTo("32767");
    // The letter and the Ins key reach the insert as different kinds of key, so the limit is tried
    // through both.
    for (const bool insKey : {false, true}) {
        if (insKey) {
            script.Extended(ScanIns);
        } else {
            script.Key('i');
        }
        script.Check([this] {
            EXPECT_EQ(AttributeAt(4, 10), 0x4F);
            EXPECT_NE(Row(11).find("The question bank is full (32767 questions)."), std::string::npos);
            EXPECT_NE(Row(12).find("Question NOT added."), std::string::npos);
        });
        script.Key(KeyEnter);
        // The page is the same as before the insert: 32752 + 15 = 32767, with the bar on the last
        // question.
        ExpectPage(32752, 16);
        script.Check([] { EXPECT_EQ(TextOnRow(16, 15), "Question 32767 "); });
    }
    script.Key(KeyEsc);
    RunList();
    EXPECT_EQ(FileBytes(), before);
}

// A bank made larger elsewhere still lists and edits; once a delete has
// brought it down to the limit, the first blank row takes no new question.
TEST_F(QuestionListTest, ABankLargerThanTheLimitEditsButEnterOnTheFirstBlankRowAddsNothing) {
    // One question more than the limit. Deleting the last one leaves 32767, and the bar keeps
    // position 32768, which is now the first blank row: row 16 of the page that begins at 32753.
    OpenSparseBank(32768, {32767, 32768});
    GoTo("32768");
    ExpectPage(32753, 16);
    script.Key('d').Key('y');
    script.Check([this] {
        EXPECT_EQ(Text(61, 2, 13), "32768 / 32767");
        EXPECT_EQ(TextOnRow(15, 15), "Question 32767 ");
        EXPECT_EQ(TextOnRow(16, 15), std::string(15, ' '));
    });
    script.Key(KeyEnter);
    script.Check([this] { EXPECT_NE(Row(11).find("The question bank is full (32767 questions)."), std::string::npos); });
    script.Key(KeyEnter);
    // The last question opens in its form and goes back in its place.
    script.Extended(ScanUp).Key(KeyEnter).Key(KeyEsc);
    script.Key(KeyEsc);
    RunList();
    // The placeholder and the 32767 questions left, so the Enter on the blank row added no record.
    ASSERT_EQ(RecordsInFile(), 32768);
    EXPECT_EQ(RecordInFile(32767), SampleQuestion(32767));
}

// A zero-byte bank has not even its placeholder; the first question must not
// become record 0, which nothing lists.
TEST_F(QuestionListTest, AFileWithoutItsPlaceholderGetsOneBeforeTheFirstQuestion) {
    for (const bool insert : {true, false}) {
        SCOPED_TRACE(insert ? "Insert" : "Enter on the first row");
        // A file of no bytes at all, unlike OpenSampleBank(0), whose bank does hold its
        // placeholder.
        OpenBank(std::vector<std::uint8_t>{});
        script.Key(insert ? 'i' : KeyEnter);
        script.Keys("q").Keys("First").Key(KeyEnter).Extended(ScanEnd).Extended(ScanUp).Key(KeyEnter);
        script.Check([this] { EXPECT_EQ(Text(5, 4, 12), "    1  First"); });
        script.Key(KeyEsc);
        RunList();
        // The first question has to be record 1, with a blank record numbered 0 written before it.
        ASSERT_EQ(RecordsInFile(), 2);
        EXPECT_TRUE(IsBlankQuestion(RecordInFile(0), 0));
        EXPECT_EQ(RecordInFile(1).QuestionNumber, 1);
        EXPECT_EQ(RecordInFile(1).QuestionLine1.Value(), "First");
        data::QuestionBank.Close();
    }
}

// A counter of -32768 would push the row over the right frame: the row gives
// up blanks of its text's room instead and keeps both counters whole.
// Scrolling moves only what lies inside the frame, so nothing stays on it.
TEST_F(QuestionListTest, RowsOfWideCountersStayInsideTheFrame) {
    // The row has 73 columns, 5 of them for the number. A gap of 2, the text's room of 53, a right
    // counter of 6, another gap of 2 and a wrong counter of 6 would make 74, so in the first case
    // the room shrinks to 52. The 50 characters of text still fit. One counter of six characters
    // makes exactly 73 and needs no change.
    const struct {
        const char* text;
        std::int16_t right;
        std::int16_t wrong;
        std::string row;  // columns 5..77, after the position
    } cases[] = {
        {"QQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQ", -32768, -32768,
         "  QQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQ  -32768  -32768"},
        {"Short", -32768, 12345, "  Short                                                -32768  12345"},
        {"BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB", -1, -32768,
         "  BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB      -1  -32768"},
        {"Normal", 32767, -9999, "  Normal" + std::string(47, ' ') + "32767  -9999 "},
    };
    std::vector<data::QuestionRecord> questions = SampleQuestions(20);
    for (std::size_t n = 0; n < questions.size(); ++n) {
        // The four cases repeat down the bank. Index n is question n + 1, which is why the check
        // below looks up (position - 1) % 4.
        const auto& c = cases[n % 4];
        questions[n].QuestionLine1.Set(c.text);
        questions[n].TimesRight = c.right;
        questions[n].TimesWrong = c.wrong;
    }
    OpenBank(questions);
    FillBackground(15, 1);
    const auto expectRowsAndFrame = [&](std::int32_t first) {
        for (int row = 1; row <= 16; ++row) {
            const std::int32_t position = first + row - 1;
            EXPECT_EQ(Text(5, 3 + row, 73), RightAligned(position, 5) + cases[(position - 1) % 4].row)
                << "question " << position;
            // 186 is the upright of the double frame and 176 the cell right of it. Both are
            // checked on each row, since a row one column too long would first overwrite the
            // frame.
            EXPECT_EQ(CharacterAt(78, 3 + row), 186) << "frame, row " << 3 + row;
            EXPECT_EQ(CharacterAt(79, 3 + row), 176) << "shadow, row " << 3 + row;
        }
    };
    script.Check([&] { expectRowsAndFrame(1); });
    // End puts the bar on row 16, and three times Down scrolls by one line each, from 1..16 to
    // 4..19.
    script.Extended(ScanEnd).Extended(ScanDown).Extended(ScanDown).Extended(ScanDown);
    script.Check([&] { expectRowsAndFrame(4); });
    script.Key(KeyEsc);
    RunList();
}

// The game counts answers in the record open in the form. Saving puts the
// SYSOP's edits over the record as the game left it; leaving the form without
// saving writes nothing, so the file holds exactly the game's bytes.
TEST_F(QuestionListTest, TheFormsSaveKeepsWhatTheGameCountedMeanwhile) {
    struct Case {
        const char* name;
        const char* formKeys;  // "q": line 1 edited, "r": times right edited, "": nothing
        bool save;
    };
    const Case cases[] = {
        {"text edited and saved", "q", true},
        {"times right edited and saved", "r", true},
        {"nothing edited, saved", "", true},
        {"text edited, left without saving", "q", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenSampleBank(3);
        // Two 16-bit numbers with the low byte first: 0x012C is 300 and 0x0190 is 400.
        const std::string gameCounts = "\x2C\x01\x90\x01";  // 300 right, 400 wrong
        // Records are 483 bytes long, so question 2 begins at 966, and its counters lie 459 bytes
        // into it, at 1425.
        const std::streamoff counters = 2 * 483 + 459;
        script.Extended(ScanDown).Key(KeyEnter);
        const std::string keys = c.formKeys;
        if (keys == "q") script.Keys("q").Keys("Edited text").Key(KeyEnter);
        if (keys == "r") {
            // End and Up reach the saving choice, and two more Ups the field for times right.
            script.Extended(ScanEnd).Extended(ScanUp).Extended(ScanUp).Extended(ScanUp);
            script.Key(KeyEnter).Keys("5").Key(KeyEnter);
        }
        std::string gameBytes;
        // Runs while the form is open, after the edit and before the save, so the form's own copy
        // still has the old counts. The file is kept as it stands then, as the base for what is
        // expected. The locals may be captured by reference because RunList is called while they
        // still exist.
        script.Check([&] {
            testing_support::PatchFile("QUESTION.DAT", counters, gameCounts);
            gameBytes = testing_support::FileBytes("QUESTION.DAT");
        });
        if (c.save) {
            script.Extended(ScanEnd).Extended(ScanUp).Key(KeyEnter);
        } else {
            script.Key(KeyEsc);
        }
        script.Key(KeyEsc);
        RunList();

        // Starts from the file as the game left it. The cases with nothing edited and with no save
        // change nothing further, so there the file must match it byte for byte.
        std::string expected = gameBytes;
        if (c.save && keys == "q") {
            // The new text is put into the game's record, not into the sample, so that 300 and 400
            // stay in the expected bytes.
            data::QuestionRecord question = data::DecodeQuestion(std::span<const std::uint8_t, 483>(
                reinterpret_cast<const std::uint8_t*>(gameBytes.data()) + 2 * 483, 483));
            question.QuestionLine1.Set("Edited text");
            const data::QuestionBytes encoded = data::EncodeQuestion(question);
            expected.replace(2 * 483, 483, std::string(encoded.begin(), encoded.end()));
        }
        // Only the two bytes of times right become 5; the game's 400 wrong answers stay. The
        // length is given because the zero byte would otherwise end the string.
        if (c.save && keys == "r") expected.replace(counters, 2, std::string("\x05\x00", 2));
        EXPECT_EQ(testing_support::FileBytes("QUESTION.DAT"), expected);
        data::QuestionBank.Close();
    }
}

// The bank cut short while the form is open on its last question (by hand,
// or by an import made elsewhere): the save finds no record to go over and
// writes nothing, rather than grow the bank with a gap of zero records.
TEST_F(QuestionListTest, ASaveOfAQuestionNoLongerInTheBankWritesNothing) {
    OpenSampleBank(20);
    // End and four times Down scroll to 5..20, with the bar on question 20.
    script.Extended(ScanEnd).Extended(ScanDown).Extended(ScanDown).Extended(ScanDown).Extended(ScanDown);
    script.Key(KeyEnter).Keys("q").Keys("Question twenty, edited").Key(KeyEnter);
    std::string cut;
    script.Check([&] {
        // Leaves the placeholder and questions 1 to 3, so record 20 lies far beyond the end when
        // the save reads it again.
        std::filesystem::resize_file("QUESTION.DAT", 4 * 483);
        cut = testing_support::FileBytes("QUESTION.DAT");
    });
    script.Extended(ScanEnd).Extended(ScanUp).Key(KeyEnter);
    script.Check([this] {
        EXPECT_NE(Row(11).find("Error #100 reading QUESTION.DAT"), std::string::npos) << Row(11);
        EXPECT_NE(Row(12).find("Changes NOT saved."), std::string::npos);
    });
    // Enter closes the error box and Esc the list; the form has already gone with the save.
    script.Key(KeyEnter).Key(KeyEsc);
    RunList();
    EXPECT_EQ(testing_support::FileBytes("QUESTION.DAT"), cut);
}

// QUESTION.DAT renamed over while the list is open (a backup put back with
// mv): the save says so and writes nothing, to the new file or the old.
TEST_F(QuestionListTest, ASaveAfterTheBankWasReplacedWritesNothing) {
    OpenSampleBank(3);
    const std::string oldBytes = testing_support::FileBytes("QUESTION.DAT");
    // A second name for the original file. The rename takes the first name away from it, and
    // old.dat then still allows its bytes to be checked.
    ASSERT_EQ(::link("QUESTION.DAT", "old.dat"), 0);
    const std::vector<std::uint8_t> newBank = BankBytes(SampleQuestions(5));
    testing_support::PutFile("new.dat", std::string(newBank.begin(), newBank.end()));

    script.Key(KeyEnter).Keys("q").Keys("Lost").Key(KeyEnter);
    // Done while the form is open: QUESTION.DAT is now a different file from the one the list
    // opened.
    script.Check([] { ASSERT_EQ(std::rename("new.dat", "QUESTION.DAT"), 0); });
    script.Extended(ScanEnd).Extended(ScanUp).Key(KeyEnter);
    script.Check([this] {
        EXPECT_EQ(AttributeAt(4, 10), 0x4F);
        EXPECT_EQ(Text(8, 11, 64), "QUESTION.DAT was replaced or removed; restart SparkEd to see it.");
        EXPECT_EQ(Text(31, 12, 18), "Changes NOT saved.");
    });
    script.Key(KeyEnter).Key(KeyEsc);
    RunList();
    // Both files are checked, since a save could go wrong either way: into the new file by its
    // name, or into the old one through the file still open.
    EXPECT_EQ(testing_support::FileBytes("QUESTION.DAT"), std::string(newBank.begin(), newBank.end()));
    EXPECT_EQ(testing_support::FileBytes("old.dat"), oldBytes);
}

// Nor does Find search the old bank, which nobody reads any more.
TEST_F(QuestionListTest, FindInABankThatWasReplacedSearchesNothing) {
    OpenSampleBank(3);
    const std::vector<std::uint8_t> newBank = BankBytes(SampleQuestions(5));
    testing_support::PutFile("new.dat", std::string(newBank.begin(), newBank.end()));
    script.Check([] { ASSERT_EQ(std::rename("new.dat", "QUESTION.DAT"), 0); });
    script.Key('f');
    script.Check([this] {
        EXPECT_EQ(AttributeAt(4, 10), 0x4F);
        EXPECT_EQ(Text(8, 11, 64), "QUESTION.DAT was replaced or removed; restart SparkEd to see it.");
        EXPECT_NE(Row(12).find("Nothing searched."), std::string::npos) << Row(12);
        EXPECT_EQ(Row(7).find("Search String"), std::string::npos) << Row(7);
    });
    script.Key(KeyEnter).Key(KeyEsc);
    RunList();
}

class QuestionListFailureTest : public QuestionListTest {
protected:
    // Expects the box on the screen and then queues the Enter that closes it, so the caller goes
    // on with the list's own keys.
    void ExpectErrorBox(const std::string& line1) {
        script.Check([this, line1] {
            EXPECT_EQ(Text(3, 10, 1), "\xC9");
            EXPECT_EQ(AttributeAt(4, 10), 0x4F);
            // A text of length n is centred from column 40 - (n + 1) / 2, and find counts from 0,
            // hence one less. "Error #5 reading QUESTION.DAT" has 29 characters: column 25, index
            // 24.
            EXPECT_EQ(Row(11).find(line1), static_cast<std::size_t>(40 - (line1.size() + 1) / 2 - 1));
            EXPECT_NE(Row(12).find("Changes NOT saved."), std::string::npos);
        });
        script.Key(KeyEnter);
    }
};

TEST_F(QuestionListFailureTest, AFailedWriteOfAnEditIsReported) {
    OpenSampleBank(5);
    const std::vector<std::uint8_t> before = FileBytes();
    script.Extended(ScanDown).Key(KeyEnter).Keys("q").Keys("Lost").Key(KeyEnter);
    // The bar goes to the saving choice before the fault is set, because the fault counts file
    // operations from there and drawing the list and opening the form need some of their own.
    script.Extended(ScanEnd).Extended(ScanUp);
    // After the save: the question read again for the merge, then its write.
    script.Check([] { platform::FailFileOperation(2, platform::DosAccessDenied); });
    script.Key(KeyEnter);
    ExpectErrorBox("Error #5 writing QUESTION.DAT");
    // The bar is still on question 2 after the failed save.
    ExpectPage(1, 2);
    script.Key(KeyEsc);
    RunList();
    EXPECT_EQ(FileBytes(), before);
}

// The buffer still holds the last row drawn; writing that back would put
// another question in place of this one.
TEST_F(QuestionListFailureTest, AQuestionThatCannotBeReadIsNeitherEditedNorWritten) {
    OpenSampleBank(5);
    const std::vector<std::uint8_t> before = FileBytes();
    script.Extended(ScanDown);
    // After Enter: the size of the bank for the command steps and for Edit,
    // then the read of question 2.
    script.Check([] { platform::FailFileOperation(3, platform::DosAccessDenied); });
    script.Key(KeyEnter);
    ExpectErrorBox("Error #5 reading QUESTION.DAT");
    // The form must not have opened, as it would have shown whatever the buffer held.
    script.Check([this] { EXPECT_NE(Text(3, 4, 17), "[ Edit Question ]"); });
    script.Key(KeyEsc);
    RunList();
    EXPECT_EQ(FileBytes(), before);
}

TEST_F(QuestionListFailureTest, AFailedWriteOfAnInsertIsReported) {
    OpenSampleBank(5);
    const std::vector<std::uint8_t> before = FileBytes();
    script.Key('i').Keys("q").Keys("Lost").Key(KeyEnter);
    script.Extended(ScanEnd).Extended(ScanUp);
    // After the form: the size of the bank, where the question goes, then its write.
    script.Check([] { platform::FailFileOperation(2, platform::DosShortWrite); });
    script.Key(KeyEnter);
    ExpectErrorBox("Error #101 writing QUESTION.DAT");
    // A successful insert would have moved the bar to the new question on row 6; after the failure
    // it stays on row 1.
    ExpectPage(1, 1);
    script.Key(KeyEsc);
    RunList();
    EXPECT_EQ(FileBytes(), before);
}

// A delete that fails at any of its file operations, once or as a write the
// disk breaks off half way, leaves the bank exactly as it was: the moves
// made are undone, so no question is lost or stored twice.
// The bank's sync after the moves is what lets the delete's journal go: a
// disk that refuses it is told, and the journal stays; the next start finds
// the delete whole and lets the journal go.
TEST_F(QuestionListFailureTest, ADeleteWhoseBankCannotBeSyncedKeepsItsJournal) {
    OpenSampleBank(5);
    script.Extended(ScanDown).Key('d');
    // After Yes: the size, read 2, the journal's four steps, four moves of a
    // read and a write, the cut, the journal closed; then the sync.
    script.Check([] { platform::FailFileOperation(15, platform::DosAccessDenied); });
    script.Key('y');
    script.Check([this] {
        EXPECT_NE(Row(11).find("Error #5 writing QUESTION.DAT"), std::string::npos) << Row(11);
        EXPECT_NE(Row(12).find("A record may be stored twice!"), std::string::npos) << Row(12);
    });
    script.Key(KeyEnter).Key(KeyEsc);
    RunList();
    std::vector<data::QuestionRecord> rest = SampleQuestions(5);
    rest.erase(rest.begin() + 1);
    for (std::size_t i = 0; i < rest.size(); ++i) rest[i].QuestionNumber = static_cast<std::uint16_t>(i + 1);
    EXPECT_EQ(FileBytes(), BankBytes(rest));
    EXPECT_TRUE(std::filesystem::exists(".QUESTION.DAT.delete"));

    EXPECT_EQ(data::RecoverInterruptedRemoval(data::QuestionBank).result, data::RemovalRecovery::NothingToDo);
    EXPECT_EQ(FileBytes(), BankBytes(rest));
    EXPECT_FALSE(std::filesystem::exists(".QUESTION.DAT.delete"));
}

TEST_F(QuestionListFailureTest, AFailedDeleteLeavesTheBankAsItWas) {
    // After Yes: the size of the bank (where a failed look keeps the count
    // it had), read 2 (the deleted one), the journal made, written and
    // synced, its directory synced, read 3, write 2, read 4, write 3, read
    // 5, write 4, the cut.
    const char* const messages[] = {"reading", "writing", "writing", "writing", "writing", "reading", "writing",
                                    "reading", "writing", "reading", "writing", "writing"};
    for (const platform::FaultKind kind : {platform::FaultKind::Refused, platform::FaultKind::Short}) {
        for (int k = 2; k <= 13; ++k) {
            SCOPED_TRACE(k);
            OpenSampleBank(5);
            script.Extended(ScanDown).Key('d');
            script.Check([k, kind] { platform::InjectFileFault(k, platform::DosAccessDenied, kind); });
            script.Key('y');
            ExpectErrorBox(std::string("Error #5 ") + messages[k - 2] + " QUESTION.DAT");
            script.Key(KeyEsc);
            RunList();
            EXPECT_EQ(FileBytes(), BankBytes(SampleQuestions(5)));
            data::QuestionBank.Close();
        }
    }
}

// The game counts answers while the list shows what a Find or a Go to
// found: the row's counts follow at the next tick, the bar stays put.
TEST_F(QuestionListTest, TheListFollowsTheCountsTheGameKeepsAfterAFindAndAGoTo) {
    OpenBank(FindBank());
    questions::SearchText.clear();
    script.Key('f').Keys("zebra").Key(KeyEnter);
    ExpectPage(25, 14);
    GameCountsAnAnswer(38, 321);
    script.Seconds(1).Check([] { EXPECT_EQ(CountsOnRow(14), "  321      0"); });
    ExpectPage(25, 14);
    GoTo("3");
    GameCountsAnAnswer(3, 7);
    script.Seconds(1).Check([] { EXPECT_EQ(CountsOnRow(3), "    7      0"); });
    ExpectPage(1, 3);
    script.Key(KeyEsc);
    RunList();
}

// On a full bank the list reads the rows it shows and no more.
TEST_F(QuestionListTest, OnAFullBankTheListReadsOnlyTheRowsItShowsAgain) {
    OpenSparseBank(32767, {32760, 32767});
    GoTo("32767");
    GameCountsAnAnswer(32760, 99);
    int operations = 0;
    script.Check([&operations] { platform::WatchFileOperations([&operations] { ++operations; }); });
    script.Seconds(1).Check([&operations] {
        platform::WatchFileOperations({});
        EXPECT_EQ(CountsOnRow(9), "   99   1520");
        EXPECT_GE(operations, ListPageRows);
        EXPECT_LE(operations, ListPageRows + 4) << "the rows on the screen, and the file's size";
    });
    ExpectPage(32752, 16);
    script.Key(KeyEsc);
    RunList();
}

}  // namespace
