#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "console/keys.h"
#include "console/region_stack.h"
#include "console/screen.h"
#include "data/question_record.h"
#include "platform/video.h"
#include "question_bank_fixture.h"
#include "questions/question_form.h"

namespace {

using namespace console;
using testing_support::QuestionBankTest;

// Attribute of the selected entry's first cell and of the hint line.
constexpr std::uint8_t Bar = 0x70;
// Stands right behind the text of an open field, while a closed field shows blanks there, so this
// character tells the two apart.
constexpr std::uint8_t FillCharacter = 176;

// Entries 1 and 2 are the question lines, 3 to 6 the answers, 7 the right answer, 8 and 9 the
// counters, 10 and 11 the two exits. Entry 1 is on row 5 and entry 11 on row 15.
int RowOf(int entry) { return 4 + entry; }

class QuestionFormTest : public QuestionBankTest {
protected:
    // Runs the form on the caller's record. Keys left in the script mean that the form ended
    // earlier than the test expected.
    void EditRecord(data::QuestionRecord& record) {
        Run([&record] { questions::EditQuestion(record); });
        EXPECT_TRUE(script.ScriptDone());
    }

    // From any entry: End reaches "Exit without Save", Up then "Save and Exit".
    void SaveAndExit() { script.Extended(ScanEnd).Extended(ScanUp).Key(KeyEnter); }

    // Only queues the check. The entry is captured by value because this call has returned by the
    // time the check runs.
    void ExpectBarOn(int entry) {
        script.Check([this, entry] { EXPECT_EQ(AttributeAt(3, RowOf(entry)), Bar) << "entry " << entry; });
    }
};

// Every byte of the record counts, QuestionNumber, Reserved and the bytes past
// each string's length included.
data::QuestionBytes PatternBytes() {
    data::QuestionBytes bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
    bytes[2] = 12;
    bytes[78] = 0;
    bytes[154] = 9;  // a stored right answer outside 1..4 stays unless its field is opened
    bytes[155] = 30;
    bytes[231] = 75;
    bytes[307] = 4;
    bytes[383] = 1;
    return bytes;
}

TEST_F(QuestionFormTest, DrawsItsEntriesAndRestoresTheScreen) {
    // A filled background makes a row that was not restored differ from the rows saved here.
    FillBackground(15, 1);
    const std::vector<std::string> before = RowsAboveHintLine();
    data::QuestionRecord record = SampleQuestion(7);
    record.TimesWrong = -12;
    script
        .Check([this] {
            EXPECT_EQ(Text(3, 4, 17), "[ Edit Question ]");
            EXPECT_EQ(AttributeAt(4, 4), 0x02);
            EXPECT_EQ(Text(3, 5, 12), "Q Question 7");
            EXPECT_EQ(AttributeAt(5, 5), 0x02);
            EXPECT_EQ(Text(3, 6, 15), "Q Second line 7");
            EXPECT_EQ(Text(3, 7, 12), "1 Answer 7/1");
            EXPECT_EQ(Text(3, 10, 12), "4 Answer 7/4");
            EXPECT_EQ(Text(3, 11, 3), "? 4");
            EXPECT_EQ(Text(3, 12, 37), "Number of Times Answered Correctly: 7");
            EXPECT_EQ(AttributeAt(4, 12), 0x07);
            EXPECT_EQ(AttributeAt(39, 12), 0x02);
            EXPECT_EQ(Text(3, 13, 39), "Number of Times Answered Wrong    : -12");
            EXPECT_EQ(Text(3, 14, 13), "Save and Exit");
            EXPECT_EQ(Text(3, 15, 17), "Exit without Save");
            EXPECT_EQ(AttributeAt(3, 5), Bar);
            EXPECT_EQ(AttributeAt(4, 5), 0x07);
            EXPECT_EQ(Row(25), PadRight(" Edit Question (Line 1)", 80));
            EXPECT_EQ(AttributeAt(1, 25), Bar);
        })
        .Extended(ScanUp)
        .Check([this] {
            // Up from the first entry wraps round to the last one, on row 15.
            EXPECT_EQ(AttributeAt(3, 15), Bar);
            EXPECT_EQ(Row(25),
                      PadRight(" Do *NOT* Save the Question and Return to the Question Selection Menu", 80));
        })
        .Key(KeyEnter);
    EditRecord(record);
    EXPECT_EQ(RowsAboveHintLine(), before);
    // Every screen region the form saved must have been taken off the stack again.
    EXPECT_EQ(RegionDepth(), 0);
}

struct HotKeyCase {
    const char* name;
    bool extended;
    std::uint8_t code;
    int opens;  // the entry whose field opens at once; 0 for none
};

// A scan code can equal a character's code, as PgDn's 81 equals 'Q'. Such a key must not open a
// field, so only the extended flag tells the two apart.
TEST_F(QuestionFormTest, HotKeysOpenTheirFieldAtOnceButScanCodesNever) {
    const HotKeyCase cases[] = {
        {"Q", false, 'Q', 1},
        {"q", false, 'q', 1},
        {"1", false, '1', 3},
        {"2", false, '2', 4},
        {"3", false, '3', 5},
        {"4", false, '4', 6},
        {"?", false, '?', 7},
        {"PgDn is 81, Q", true, ScanPgDn, 0},
        {"F5 is 63, ?", true, 63, 0},
        {"x", false, 'x', 0},
        {"Ins is 82, R", true, ScanIns, 0},
    };
    for (const HotKeyCase& hotKey : cases) {
        SCOPED_TRACE(hotKey.name);
        data::QuestionRecord record = SampleQuestion(1);
        // Expected starts as a copy and gets the same Set calls, so leftovers past a string's
        // length are compared as well.
        data::QuestionRecord expected = record;
        if (hotKey.extended) {
            script.Extended(hotKey.code);
        } else {
            script.Key(hotKey.code);
        }
        if (hotKey.opens == 7) {
            // The first character typed replaces the old content. Question 1 has right answer 2,
            // so 3 is a real change.
            script.Keys("3").Key(KeyEnter);
            expected.CorrectAnswer = 3;
        } else if (hotKey.opens == 1) {
            script.Keys("Z").Key(KeyEnter);
            expected.QuestionLine1.Set("Z");
        } else if (hotKey.opens >= 3) {
            script.Keys("Z").Key(KeyEnter);
            // Entries 3 to 6 map to Answers 0 to 3; hot key '4' opens entry 6 and so changes
            // Answers[3].
            expected.Answers[static_cast<std::size_t>(hotKey.opens - 3)].Set("Z");
        }
        // Enter closes the field and moves one entry on. A key that opens nothing leaves the bar
        // on entry 1.
        ExpectBarOn(hotKey.opens == 0 ? 1 : hotKey.opens + 1);
        SaveAndExit();
        EditRecord(record);
        EXPECT_EQ(data::EncodeQuestion(record), data::EncodeQuestion(expected));
    }
}

// Entry 1 is on row 5, the answers from row 7 on; a click anywhere on an
// entry's row inside the frame opens it, as its hot key would.
TEST_F(QuestionFormTest, AClickOnAnEntrysRowOpensItAndAClickOnTheFrameDoesNothing) {
    data::QuestionRecord record = SampleQuestion(1);
    data::QuestionRecord expected = record;
    script.Click(80, 7).Click(40, 4);
    ExpectBarOn(1);
    script.Click(60, 8).Keys("Z").Key(KeyEnter);
    expected.Answers[1].Set("Z");
    ExpectBarOn(5);  // the entry after the one edited, as after its hot key
    script.Click(2, 5).Keys("Y").Key(KeyEnter);
    expected.QuestionLine1.Set("Y");
    SaveAndExit();
    EditRecord(record);
    EXPECT_EQ(data::EncodeQuestion(record), data::EncodeQuestion(expected));
}

TEST_F(QuestionFormTest, LeavingWithoutSaveKeepsEveryByte) {
    const data::QuestionBytes original = PatternBytes();
    for (const bool withEsc : {true, false}) {
        SCOPED_TRACE(withEsc ? "Esc" : "Exit without Save");
        data::QuestionRecord record = data::DecodeQuestion(original);
        script.Keys("q").Keys("changed").Key(KeyEnter);  // line 1
        script.Key(KeyEnter).Key(KeyEsc);                // line 2, emptied by Esc
        script.Keys("?").Keys("4").Key(KeyEnter);        // right answer
        script.Key(KeyEnter).Keys("-99").Key(KeyEnter);  // times right
        // Shows that the edits reached the form, whose pattern value was 9. The unchanged record
        // below then comes from leaving without save, not from keys that went astray.
        script.Check([this] { EXPECT_EQ(Text(3, 11, 3), "? 4"); });
        if (withEsc) {
            script.Key(KeyEsc);
        } else {
            script.Extended(ScanEnd).Key(KeyEnter);
        }
        EditRecord(record);
        EXPECT_EQ(data::EncodeQuestion(record), original);
    }
}

TEST_F(QuestionFormTest, SaveAfterEditingNothingKeepsEveryByte) {
    const data::QuestionBytes original = PatternBytes();
    data::QuestionRecord record = data::DecodeQuestion(original);
    script.Check([this] { EXPECT_EQ(Text(3, 11, 3), "? 9"); });
    SaveAndExit();
    EditRecord(record);
    EXPECT_EQ(data::EncodeQuestion(record), original);
}

// A field counts as edited only when its value changes: Enter alone keeps
// even a length byte larger than the field's room (a foreign or damaged file).
TEST_F(QuestionFormTest, EnterAloneInATextFieldKeepsEveryByte) {
    data::QuestionBytes original = PatternBytes();
    // Both lengths exceed the 75 characters of room. Writing back the text as shown would shorten
    // them, so an unchanged field must not be stored again.
    original[2] = 255;
    original[155] = 200;
    for (std::size_t i = 1; i <= 75; ++i) {
        original[2 + i] = static_cast<std::uint8_t>('a' + i % 26);
        original[155 + i] = static_cast<std::uint8_t>('A' + i % 26);
    }
    data::QuestionRecord record = data::DecodeQuestion(original);
    script.Keys("q").Key(KeyEnter);  // line 1 opened and left as it was
    script.Keys("1").Key(KeyEnter);  // answer 1 the same
    SaveAndExit();
    EditRecord(record);
    EXPECT_EQ(data::EncodeQuestion(record), original);
}

TEST_F(QuestionFormTest, EscInATextFieldEmptiesItUnlessTheFormIsLeftWithoutSave) {
    for (const bool save : {true, false}) {
        SCOPED_TRACE(save ? "Save and Exit" : "Exit without Save");
        data::QuestionRecord record = SampleQuestion(3);
        script.Keys("1").Key(KeyEsc);
        // Ten blanks without a fill character also show that Esc closed the field, so the next Esc
        // reaches the form itself.
        script.Check([this] { EXPECT_EQ(Text(5, 7, 10), std::string(10, ' ')) << "the emptied answer shows empty"; });
        if (save) {
            SaveAndExit();
        } else {
            script.Key(KeyEsc);
        }
        EditRecord(record);
        EXPECT_EQ(record.Answers[0].Value(), save ? "" : "Answer 3/1");
        EXPECT_EQ(record.Answers[1].Value(), "Answer 3/2");
    }
}

struct RightAnswerCase {
    const char* name;
    std::vector<std::uint8_t> keys;  // typed into the field opened on 1
    // The number the field shows when it opens again; "1" marks the case where the answer is
    // accepted and it stays closed.
    const char* reopensWith;
};

TEST_F(QuestionFormTest, RightAnswerReopensUntilItIsOneToFour) {
    // 257 would become 1 if cut to a byte before the range check, and so pass as a right answer.
    // Input that is no whole number, or is empty, comes back as 0.
    const RightAnswerCase cases[] = {
        {"5", {'5'}, "5"},
        {"0", {'0'}, "0"},
        {"257", {'2', '5', '7'}, "257"},
        {"1.5", {'1', '.', '5'}, "0"},
        {"nothing", {KeyBackspace}, "0"},
        {"letters cannot be typed", {'x', 'y'}, "1"},
    };
    for (const RightAnswerCase& answer : cases) {
        SCOPED_TRACE(answer.name);
        data::QuestionRecord record = SampleQuestion(4);  // right answer 1
        script.Key('?');
        for (const std::uint8_t key : answer.keys) script.Key(key);
        script.Key(KeyEnter);
        if (std::string(answer.reopensWith) == "1") {
            // 1 is acceptable: the form went on to the next entry.
            ExpectBarOn(8);
        } else {
            // A copy captured by value, because this block ends before EditRecord runs the check.
            const std::string shown = answer.reopensWith;
            script.Check([this, shown] {
                EXPECT_EQ(Text(5, 11, static_cast<int>(shown.size())), shown);
                EXPECT_EQ(CharacterAt(5 + static_cast<int>(shown.size()), 11), FillCharacter);
            });
            script.Keys("3").Key(KeyEnter);
            ExpectBarOn(8);
        }
        SaveAndExit();
        EditRecord(record);
        EXPECT_EQ(record.CorrectAnswer, std::string(answer.reopensWith) == "1" ? 1 : 3);
    }
}

TEST_F(QuestionFormTest, ANumberTypedWithLeadingZerosShowsAsItIsStored) {
    data::QuestionRecord record = SampleQuestion(4);
    script.Key('?').Keys("04").Key(KeyEnter);
    // The blanks show that the leading zero and the fill characters are gone once the field is
    // closed.
    script.Check([this] { EXPECT_EQ(Text(5, 11, 7), "4      "); });
    script.Key(KeyEnter).Keys("00007").Key(KeyEnter);
    script.Check([this] { EXPECT_EQ(Text(39, 12, 5), "7    "); });
    SaveAndExit();
    EditRecord(record);
    EXPECT_EQ(record.CorrectAnswer, 4);
    EXPECT_EQ(record.TimesRight, 7);
}

TEST_F(QuestionFormTest, EscInTheRightAnswerFieldKeepsAnAcceptableValue) {
    data::QuestionRecord record = SampleQuestion(2);  // right answer 3
    // The field uses up both Escs: the form is still open afterwards with the bar on the next
    // entry, and the typed 4 is dropped for the stored 3.
    script.Key('?').Keys("4").Key(KeyEsc).Key(KeyEsc);
    ExpectBarOn(8);
    SaveAndExit();
    EditRecord(record);
    EXPECT_EQ(record.CorrectAnswer, 3);
}

struct CounterCase {
    const char* typed;
    bool fits;  // in the counter's 16 bits; otherwise the field reopens on it
};

TEST_F(QuestionFormTest, ACounterTakesEveryNumberOfSixteenBitsAndReopensOnOneBeyond) {
    const CounterCase cases[] = {{"-7", true},     {"32767", true},  {"0", true},      {"-9999", true},
                                 {"32768", false}, {"40000", false}, {"99999", false}};
    for (const int entry : {8, 9}) {
        for (const CounterCase& counter : cases) {
            SCOPED_TRACE(std::string("entry ") + std::to_string(entry) + " typed " + counter.typed);
            data::QuestionRecord record = SampleQuestion(5);
            script.Extended(ScanEnd);
            // End lands on entry 11, so three Ups reach entry 8 and two reach entry 9.
            for (int up = 11; up > entry; --up) script.Extended(ScanUp);
            script.Key(KeyEnter).Keys(counter.typed).Key(KeyEnter);
            if (!counter.fits) {
                const int row = entry + 4;
                script.Check([this, row, counter] {
                    EXPECT_EQ(Text(39, row, 5), counter.typed);
                    // The hint still belongs to a counter, so the rejected number has not moved
                    // the bar to an exit entry.
                    EXPECT_EQ(Text(1, 25, 20), " Number of Times the");
                });
                script.Keys("12").Key(KeyEnter);
            }
            // Both counters end here: Enter moves from entry 8 to 9, but stays on 9.
            ExpectBarOn(9);
            SaveAndExit();
            EditRecord(record);
            // A rejected number is replaced by the 12 typed after it. Without the rejection, 32768
            // would wrap to -32768 in 16 bits.
            const std::int16_t stored = counter.fits ? static_cast<std::int16_t>(std::stoi(counter.typed)) : 12;
            EXPECT_EQ(entry == 8 ? record.TimesRight : record.TimesWrong, stored);
            // The other counter keeps the sample's value: question 5 has 5 times right and 10
            // times wrong.
            EXPECT_EQ(entry == 8 ? record.TimesWrong : record.TimesRight, entry == 8 ? 10 : 5);
        }
    }
}

TEST_F(QuestionFormTest, ACounterThatIsNoNumberStoresZeroAndReopens) {
    data::QuestionRecord record = SampleQuestion(5);
    script.Extended(ScanEnd).Extended(ScanUp).Extended(ScanUp).Extended(ScanUp);
    script.Key(KeyEnter).Keys("1.5").Key(KeyEnter);
    script.Check([this] {
        // The fill character behind the 0 shows that the field is open again, so the 8 typed next
        // goes into it.
        EXPECT_EQ(Text(39, 12, 2), std::string("0") + static_cast<char>(FillCharacter));
    });
    script.Keys("8").Key(KeyEnter);
    SaveAndExit();
    EditRecord(record);
    EXPECT_EQ(record.TimesRight, 8);
}

TEST_F(QuestionFormTest, EnterMovesToTheNextEntryAndStaysOnTheLastCounter) {
    data::QuestionRecord record = SampleQuestion(6);
    const data::QuestionBytes original = data::EncodeQuestion(record);
    for (int entry = 1; entry <= 9; ++entry) {
        ExpectBarOn(entry);
        // The first Enter opens the field, the second closes it and moves on.
        script.Key(KeyEnter).Key(KeyEnter);  // open the field and leave it as it is
    }
    ExpectBarOn(9);
    // Enter never leaves the last counter, so Down is needed to reach "Save and Exit".
    script.Extended(ScanDown);
    ExpectBarOn(10);
    script.Key(KeyEnter);
    EditRecord(record);
    // All nine fields were opened and the record saved, yet even the leftover bytes past each text
    // must be the same.
    EXPECT_EQ(data::EncodeQuestion(record), original);
}

}  // namespace
