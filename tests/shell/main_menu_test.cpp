#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/keys.h"
#include "console/toolkit.h"
#include "platform/video.h"
#include "shell/main_menu.h"
#include "shell/program.h"
#include "shell_fixture.h"

namespace {

using namespace console;
using shell_testing::ScreensRun;
using shell_testing::ShellTest;

// Entries count from 1, so entry 3 has Hints[2]. The text is compared exactly, leading blank
// included.
const char* const Hints[] = {
    " Add/Delete/Change Questions in Question File",
    " Add/Delete/Change Player attributes in Player FIle",
    " Set Up Sparkit to Run with Your System",
    " Leave the Sparkit Utility Program",
};

class MainMenuTest : public ShellTest {
protected:
    // The bar covers the whole interior of the entry's row; the others are in normal colours.
    void ExpectBarOn(int entry) {
        // Entries 1 to 4 stand on rows 6 to 9, so entry 2 expects 0x70 on row 7 alone. Columns 11
        // and 29 are the first and last inside the border.
        for (int row = 6; row <= 9; ++row) {
            const std::uint8_t expected = row == 5 + entry ? 0x70 : 0x07;
            EXPECT_EQ(AttributeAt(11, row), expected) << "row " << row;
            EXPECT_EQ(AttributeAt(29, row), expected) << "row " << row;
        }
        // Padding to 80 columns catches remains of a longer hint: the last one has 34 characters,
        // so 46 blanks must follow.
        EXPECT_EQ(Row(25), std::string(Hints[entry - 1]) + std::string(80 - std::string(Hints[entry - 1]).size(), ' '));
        EXPECT_EQ(AttributeAt(1, 25), 0x70);
        EXPECT_EQ(AttributeAt(80, 25), 0x70);
    }

    // The check runs later, during Run, so entry is captured by value.
    std::function<void()> BarOn(int entry) {
        return [this, entry] { ExpectBarOn(entry); };
    }

    bool EndedWithBanner() { return CharacterAt(13, 1) == 201 && Text(19, 8, 10) == "Customized"; }
};

TEST_F(MainMenuTest, BoxEntriesAndHintAtTheirPlace) {
    script
        .Check([this] {
            // Double-line characters of code page 437. The corners put the box on columns 10 to 30
            // and rows 5 to 10, leaving 19 by 4 cells inside.
            EXPECT_EQ(CharacterAt(10, 5), 201);
            EXPECT_EQ(CharacterAt(30, 5), 187);
            EXPECT_EQ(CharacterAt(10, 10), 200);
            EXPECT_EQ(CharacterAt(30, 10), 188);
            EXPECT_EQ(CharacterAt(10, 7), 186);
            EXPECT_EQ(CharacterAt(30, 7), 186);
            EXPECT_EQ(AttributeAt(10, 5), 0x07);
            // The title interrupts the top border: brackets at columns 12 and 19 in the border's
            // colour, the text between them in 0x02.
            EXPECT_EQ(Text(12, 5, 8), "[ Edit ]");
            EXPECT_EQ(AttributeAt(12, 5), 0x07);
            EXPECT_EQ(AttributeAt(13, 5), 0x02);
            EXPECT_EQ(AttributeAt(18, 5), 0x02);
            EXPECT_EQ(AttributeAt(19, 5), 0x07);
            EXPECT_EQ(CharacterAt(20, 5), 205);

            EXPECT_EQ(Text(11, 6, 19), " Q Question(s)     ");
            EXPECT_EQ(Text(11, 7, 19), " P Player(s)       ");
            EXPECT_EQ(Text(11, 8, 19), " C Configuration   ");
            EXPECT_EQ(Text(11, 9, 19), " E Exit            ");
            ExpectBarOn(1);

            // Drop shadow over the background, keeping its shade characters.
            EXPECT_EQ(CharacterAt(31, 6), 176);
            EXPECT_EQ(AttributeAt(31, 6), 0x08);
            EXPECT_EQ(AttributeAt(31, 11), 0x08);
            EXPECT_EQ(AttributeAt(11, 11), 0x08);
            // The shadow lies one column right and one row down, so these two cells beside the
            // box's corners keep the background's colour.
            EXPECT_EQ(AttributeAt(31, 5), 0x1F);
            EXPECT_EQ(AttributeAt(10, 11), 0x1F);
            EXPECT_FALSE(platform::CursorVisible());
        })
        .Seconds(1)
        .Check([this] {
            EXPECT_EQ(Text(1, 1, 29), " Sparkit Editor Version 1.10 ");
            EXPECT_EQ(Text(68, 1, 13), "Time: 10:00a ");
            EXPECT_EQ(AttributeAt(1, 1), 0x70);
        })
        .Key(KeyEsc);
    Run(shell::RunProgram);
}

TEST_F(MainMenuTest, CursorKeysMoveTheBarAndItsHint) {
    // Covers both wraps: Down from entry 4 reaches 1, and Up from 1 reaches 4.
    script.Extended(ScanDown)
        .Check(BarOn(2))
        .Extended(ScanDown)
        .Check(BarOn(3))
        .Extended(ScanEnd)
        .Check(BarOn(4))
        .Extended(ScanDown)
        .Check(BarOn(1))
        .Extended(ScanUp)
        .Check(BarOn(4))
        .Extended(ScanHome)
        .Check(BarOn(1))
        .Key(KeyEsc);
    Run(shell::RunProgram);
    EXPECT_TRUE(ScreensRun.empty());
}

struct HotKeyCase {
    std::uint8_t key;
    const char* screen;
    int entry;
};

TEST_F(MainMenuTest, HotKeysInEitherCaseRunTheirEntryAndTheBarStaysOnIt) {
    const HotKeyCase cases[] = {
        {'q', "questions", 1}, {'Q', "questions", 1}, {'p', "players", 2},
        {'P', "players", 2},   {'c', "configuration", 3}, {'C', "configuration", 3},
    };
    for (const HotKeyCase& c : cases) {
        // The list grows across runs, so without this the second key would also find the first
        // key's screen.
        ScreensRun.clear();
        script.Key(c.key).Check(BarOn(c.entry)).Key(KeyEsc);
        Run(shell::RunProgram);
        EXPECT_EQ(ScreensRun, std::vector<std::string>{c.screen}) << "key " << c.key;
        EXPECT_TRUE(EndedWithBanner());
    }
}

TEST_F(MainMenuTest, ExitEntryEndsTheProgram) {
    // Every run starts on entry 1, which is why a single Up wraps to Exit.
    const std::vector<std::function<void()>> ways = {
        [this] { script.Key('e'); },
        [this] { script.Key('E'); },
        [this] { script.Key(KeyEsc); },
        [this] { script.Extended(ScanEnd).Key(KeyEnter); },
        [this] { script.Extended(ScanUp).Key(KeyEnter); },
    };
    for (std::size_t i = 0; i < ways.size(); ++i) {
        ways[i]();
        Run(shell::RunProgram);
        // Proves that no key was left over: a menu ending already on End would leave Enter unread.
        EXPECT_TRUE(script.ScriptDone()) << "way " << i;
        EXPECT_TRUE(EndedWithBanner()) << "way " << i;
        EXPECT_TRUE(ScreensRun.empty()) << "way " << i;
    }
}

TEST_F(MainMenuTest, EnterRunsTheHighlightedEntry) {
    script.Key(KeyEnter)
        .Check(BarOn(1))
        .Extended(ScanDown)
        .Key(KeyEnter)
        .Check(BarOn(2))
        .Extended(ScanDown)
        .Key(KeyEnter)
        .Check(BarOn(3))
        .Key(KeyEsc);
    Run(shell::RunProgram);
    EXPECT_EQ(ScreensRun, (std::vector<std::string>{"questions", "players", "configuration"}));
}

// Down is scan code 80 ("P"), PgDn 81 ("Q"), F9 67 ("C"), NumLock 69 ("E").
TEST_F(MainMenuTest, ScanCodesThatMatchHotKeysAreNotHotKeys) {
    // Down must move the bar instead of opening the players, and the ordinary keys x and Backspace
    // must change nothing.
    script.Extended(ScanPgDn)
        .Check(BarOn(1))
        .Extended(ScanDown)
        .Check(BarOn(2))
        .Extended(67)
        .Extended(69)
        .Check(BarOn(2))
        .Key('x')
        .Key(KeyBackspace)
        .Check(BarOn(2))
        .Key(KeyEsc);
    Run(shell::RunProgram);
    EXPECT_TRUE(ScreensRun.empty());
    EXPECT_TRUE(EndedWithBanner());
}

TEST_F(MainMenuTest, TheMenuComesBackOnTheEntryLastRun) {
    // With the flag clear when a screen returns, the menu goes on, and Up counts from the entry
    // just run: from 2 to 1.
    shell_testing::OnScreen = [] { AbortFlag = false; };
    script.Key('c').Check(BarOn(3)).Key('p').Check(BarOn(2)).Extended(ScanUp).Check(BarOn(1)).Key(KeyEsc);
    Run(shell::RunProgram);
    EXPECT_EQ(ScreensRun, (std::vector<std::string>{"configuration", "players"}));
}

TEST_F(MainMenuTest, AnAbortFromAScreenEndsTheMenu) {
    // No Esc is queued, so the flag alone has to end the menu.
    shell_testing::OnScreen = [] { AbortFlag = true; };
    script.Key('p');
    Run(shell::RunProgram);
    EXPECT_EQ(ScreensRun, std::vector<std::string>{"players"});
    EXPECT_TRUE(EndedWithBanner());
}

// With AbortFlag found set after any key, the highlighted entry runs without
// Enter and the menu ends.
TEST_F(MainMenuTest, AnAbortSeenAfterAKeyRunsTheHighlightedEntry) {
    // The flag is set before Down is read but acted on after the bar has moved, so entry 2 runs,
    // not entry 1.
    script.Check([] { AbortFlag = true; }).Extended(ScanDown);
    Run(shell::RunProgram);
    EXPECT_EQ(ScreensRun, std::vector<std::string>{"players"});
    EXPECT_TRUE(EndedWithBanner());
}

TEST_F(MainMenuTest, AClickOnAnEntryRunsItAsItsHotKeyWouldAndAClickBesideTheMenuDoesNothing) {
    const HotKeyCase cases[] = {{0, "questions", 1}, {0, "players", 2}, {0, "configuration", 3}};
    for (const HotKeyCase& c : cases) {
        ScreensRun.clear();
        // Beside the box, on its frame and on the title line: nothing.
        script.Click(40, 5 + c.entry).Click(10, 5 + c.entry).Click(20, 5).Check(BarOn(1));
        script.Click(15, 5 + c.entry).Check(BarOn(c.entry)).Key(KeyEsc);
        Run(shell::RunProgram);
        EXPECT_EQ(ScreensRun, std::vector<std::string>{c.screen});
        EXPECT_TRUE(EndedWithBanner());
    }
    ScreensRun.clear();
    script.Click(29, 9);  // the last column of the bar, on Exit
    Run(shell::RunProgram);
    EXPECT_TRUE(ScreensRun.empty());
    EXPECT_TRUE(EndedWithBanner());
}

TEST_F(MainMenuTest, TheWheelDoesNotMoveTheMenu) {
    script.Wheel(platform::MouseAction::WheelDown, 15, 7).Check(BarOn(1)).Key(KeyEsc);
    Run(shell::RunProgram);
    EXPECT_TRUE(ScreensRun.empty());
}

}  // namespace
