// The question file menu: its box, its bar and hint line, and the hot keys
// that run its entries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/keys.h"
#include "console/region_stack.h"
#include "console/screen.h"
#include "console/text.h"
#include "console/toolkit.h"
#include "platform/video.h"
#include "question_file_fixture.h"
#include "questions/question_file_menu.h"
#include "questions/question_state.h"

namespace {

using namespace console;
using question_files_test::QuestionFileTest;
using question_files_test::SampleQuestion;

// Indexed by entry number minus one, so entry 3 has MenuHints[2]. The leading blank is part of the
// expected text, and ExpectBarOn pads each hint to the full 80 columns before comparing.
const char* const MenuHints[] = {
    " Look at or Edit Questions Directly",
    " Overwrite or Append a Question Text File to the Question File",
    " Create a Question Text File for easier editing",
    " Exit Edit Question Menu and Return to the Main Menu",
};

class FileMenuTest : public QuestionFileTest {
protected:
    void SetUp() override {
        QuestionFileTest::SetUp();
        // Tests that do not set QuestionMenuChoice themselves count on the bar starting on entry 1
        // after this.
        questions::ResetQuestionState();
        OpenBank({SampleQuestion(1), SampleQuestion(2)});
        FillBackground(15, 1);
        // Taken after the background is filled and before any menu runs, so it is the picture each
        // closed menu must leave behind.
        before = platform::Cells();
    }

    // Takes entries 1 to 4, shown in rows 5 to 8: for entry 3 row 7 must be 0x70 and the other
    // three 0x07. Columns 11 and 45 lie just inside the box's borders at 10 and 46, so checking
    // both shows that the bar spans the whole width.
    void ExpectBarOn(int entry) {
        for (int row = 5; row <= 8; ++row) {
            const std::uint8_t expected = row == 4 + entry ? 0x70 : 0x07;
            EXPECT_EQ(AttributeAt(11, row), expected) << "row " << row;
            EXPECT_EQ(AttributeAt(45, row), expected) << "row " << row;
        }
        EXPECT_EQ(Row(25), PadRight(MenuHints[entry - 1], 80));
        EXPECT_EQ(AttributeAt(1, 25), 0x70);
    }

    // Searches row by row, so a text that runs over from one row into the next is not found.
    static bool ScreenHolds(const std::string& text) {
        for (int row = 1; row <= 25; ++row) {
            if (Row(row).find(text) != std::string::npos) return true;
        }
        return false;
    }

    void ExpectScreenRestored() {
        // Cells run row by row, 80 to a row: 80 is column 1 of row 2 and 1919 is column 80 of row
        // 24. Rows 1 and 25 are left out of the comparison.
        for (int cell = 80; cell < 24 * 80; ++cell) {
            ASSERT_EQ(platform::Cells()[cell], before[cell]) << "column " << cell % 80 + 1 << ", row " << cell / 80 + 1;
        }
    }

    platform::CellArray before;
};

TEST_F(FileMenuTest, BoxEntriesAndEscLeavingWithTheBarOnCancel) {
    script
        .Check([&] {
            EXPECT_EQ(CharacterAt(10, 4), 201);
            EXPECT_EQ(CharacterAt(46, 9), 188);
            EXPECT_EQ(Text(12, 4, 22), "[ Edit Question File ]");
            EXPECT_EQ(AttributeAt(12, 4), 0x07);
            EXPECT_EQ(AttributeAt(13, 4), 0x02);
            EXPECT_EQ(Text(12, 5, 26), " E Edit/Review Question(s)");
            EXPECT_EQ(Text(12, 6, 32), " R Read Questions from Text File");
            EXPECT_EQ(Text(12, 7, 31), " W Write New Question Text File");
            EXPECT_EQ(Text(12, 8, 33), " C Cancel and Return to Main Menu");
            ExpectBarOn(1);
            EXPECT_EQ(RegionDepth(), 1);
        })
        .Key(KeyEsc);
    Run(questions::QuestionFileMenu);
    EXPECT_TRUE(script.ScriptDone());
    // Esc counts as Cancel: the choice becomes 4 although the bar stood on entry 1.
    EXPECT_EQ(questions::QuestionMenuChoice, 4);
    EXPECT_EQ(RegionDepth(), 0);
    ExpectScreenRestored();

    // The choice outlives the call, so this second run opens with the bar on entry 4, where Enter
    // leaves at once.
    script.Check([&] { ExpectBarOn(4); }).Key(KeyEnter);
    Run(questions::QuestionFileMenu);
    EXPECT_TRUE(script.ScriptDone());
}

struct EntryCase {
    const char* name;
    std::vector<std::uint8_t> keys;  // 0 x: the extended key of scan code x
    const char* shows;               // on the screen the entry opens
    int entry;
};

// Each screen is left with Esc; the menu then shows again with the bar on
// the entry just used.
TEST_F(FileMenuTest, HotKeysAndEnterRunTheirEntries) {
    const EntryCase cases[] = {
        {"e", {'e'}, " Select Question ", 1},
        {"Enter on entry 1", {KeyEnter}, " Select Question ", 1},
        {"r", {'r'}, " Incoming Questions Should:", 2},
        {"R", {'R'}, " Incoming Questions Should:", 2},
        {"w", {'w'}, "[ Write Question File ]", 3},
        {"Down twice, Enter", {0, ScanDown, 0, ScanDown, KeyEnter}, "[ Write Question File ]", 3},
    };
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The Esc that ends each case leaves the choice at 4; without this, Down twice would not
        // start from entry 1 and reach entry 3.
        questions::QuestionMenuChoice = 1;
        for (std::size_t i = 0; i < c.keys.size(); ++i) {
            // A zero takes the next element with it, so {0, ScanDown, 0, ScanDown, KeyEnter}
            // becomes three key presses.
            if (c.keys[i] == 0) {
                script.Extended(c.keys[++i]);
            } else {
                script.Key(c.keys[i]);
            }
        }
        script.Check([&] { EXPECT_TRUE(ScreenHolds(c.shows)) << platform::ScreenDump(); })
            .Key(KeyEsc)
            .Check([&] {
                ExpectBarOn(c.entry);
                EXPECT_EQ(RegionDepth(), 1);
                EXPECT_FALSE(ScreenHolds(c.shows));
            })
            .Key(KeyEsc);
        Run(questions::QuestionFileMenu);
        EXPECT_TRUE(script.ScriptDone());
        ExpectScreenRestored();
    }
}

// Clicks on the entries run them; in the import's mode box a click on Cancel
// (row 14) goes back to the menu, which a click on its own Cancel leaves.
TEST_F(FileMenuTest, ClicksRunTheEntriesAndTheImportModeBoxsCancel) {
    questions::QuestionMenuChoice = 1;
    script.Click(46, 5).Check([&] { ExpectBarOn(1); });  // beside the entries
    script.Click(30, 5).Check([&] { EXPECT_TRUE(ScreenHolds(" Select Question ")); }).Key(KeyEsc);
    script.Click(11, 6).Check([&] { EXPECT_TRUE(ScreenHolds(" Incoming Questions Should:")); });
    script.Click(20, 14).Check([&] {
        ExpectBarOn(2);
        EXPECT_FALSE(ScreenHolds(" Incoming Questions Should:"));
    });
    script.Click(45, 8);
    Run(questions::QuestionFileMenu);
    EXPECT_TRUE(script.ScriptDone());
    ExpectScreenRestored();
}

TEST_F(FileMenuTest, CancelLeavesInEitherCase) {
    for (const std::uint8_t key : {'c', 'C'}) {
        // Starts on neither entry 1 nor 4, so the 4 expected below must come from the key.
        questions::QuestionMenuChoice = 2;
        script.Key(key);
        Run(questions::QuestionFileMenu);
        EXPECT_TRUE(script.ScriptDone());
        EXPECT_EQ(questions::QuestionMenuChoice, 4);
    }
}

// Scan codes that are the codes of hot-key letters: Ins 82 (R), F9 67 (C),
// F11 87 (W), Num Lock 69 (E).
TEST_F(FileMenuTest, ExtendedKeysWithLetterCodesAreNoHotKeys) {
    for (const std::uint8_t scan : {ScanIns, std::uint8_t{67}, std::uint8_t{87}, std::uint8_t{69}}) {
        // The checks run only inside Run, after this loop has ended, so scan has to be captured by
        // value.
        script.Extended(scan).Check([&, scan] {
            EXPECT_EQ(RegionDepth(), 1) << int(scan);
            ExpectBarOn(1);
        });
    }
    script.Key('c');
    Run(questions::QuestionFileMenu);
    EXPECT_TRUE(script.ScriptDone());
}

TEST_F(FileMenuTest, BarWrapsAtBothEnds) {
    script.Extended(ScanUp)
        .Check([&] { ExpectBarOn(4); })
        .Extended(ScanDown)
        .Check([&] { ExpectBarOn(1); })
        .Extended(ScanEnd)
        .Check([&] { ExpectBarOn(4); })
        .Extended(ScanHome)
        .Check([&] { ExpectBarOn(1); })
        .Key(KeyEsc);
    Run(questions::QuestionFileMenu);
    EXPECT_TRUE(script.ScriptDone());
}

}  // namespace
