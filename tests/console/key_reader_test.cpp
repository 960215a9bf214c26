/*
 * Plays scripted keys and passing time to the console prompts and checks which keys, selections
 * and screen contents come out. A typical test queues events on script first, then lets Run
 * execute the console calls that consume them. States that exist only while a prompt waits are
 * examined by Check callbacks queued between events; what a call leaves behind is examined after
 * Run. Where a key must be swallowed, another is queued behind it, and getting that one first is
 * the proof.
 */
#include <gtest/gtest.h>

#include "console/key_reader.h"
#include "console/keys.h"
#include "console/light_bar_menu.h"
#include "console/region_stack.h"
#include "console/screen.h"
#include "console/text.h"
#include "console/toolkit.h"
#include "platform/video.h"
#include "support/toolkit_fixture.h"

namespace {

using testing_support::ToolkitTest;
using namespace console;

class KeyReaderTest : public ToolkitTest {};

TEST_F(KeyReaderTest, ExtendedKeysArriveAsScanCodes) {
    // Letters and scan codes come back through the same return value, so ExtendedKey has to be
    // looked at after each read, before the next read changes it.
    script.Key('a').Extended(ScanDown).Key(';');
    Run([] {
        EXPECT_EQ(ReadKeyIdle(), 'a');
        EXPECT_FALSE(ExtendedKey);
        EXPECT_EQ(ReadKeyIdle(), ScanDown);
        EXPECT_TRUE(ExtendedKey);
        EXPECT_EQ(ReadKeyIdle(), ';') << "a plain 59 is no F1";
        EXPECT_FALSE(ExtendedKey);
    });
}

TEST_F(KeyReaderTest, CtrlAIsSwallowedAndTheKeysOfOneArrivalAllArrive) {
    script.Key(NoKey).Key('x').TypeAhead("yz").Key('q');
    Run([] {
        EXPECT_EQ(ReadKeyIdle(), 'x');
        EXPECT_EQ(ReadKeyIdle(), 'y');
        EXPECT_EQ(ReadKeyIdle(), 'z') << "a burst is typed whole at an attentive program";
        EXPECT_EQ(ReadKeyIdle(), 'q');
    });
}

// Between two prompts the program is busy for a while (a beep, file work);
// keys arrive during that spell or before it, already read or not yet.
TEST_F(KeyReaderTest, KeysWaitingWhenAPromptStartsAreKeptOnlyAfterAShortBusySpell) {
    struct Case {
        const char* name;
        int busyMilliseconds;
        bool waitingKeysKept;
    };
    // The limit lies between the second and third rows: after 50 ms the waiting keys are still
    // delivered, after 51 ms they are dropped.
    const Case cases[] = {
        {"not busy", 0, true},
        {"busy 50 ms", 50, true},
        {"busy 51 ms", 51, false},
        {"busy during a beep", 150, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        script = platform::VirtualBackend{};
        // "bc" comes with "a" and is read with it; "d" arrives during the
        // busy spell and is not read yet when the next prompt starts.
        script.TypeAhead("abc").KeysAfter(c.busyMilliseconds / 2, "d").Key('e');
        std::string delivered;
        Run([&] {
            delivered.push_back(static_cast<char>(ReadKeyIdle()));
            platform::Delay(c.busyMilliseconds);
            // 'e' is queued last and delivered in both outcomes, so it ends the loop whether or
            // not b, c and d were dropped. A fixed number of reads would not fit both.
            for (char key = 0; key != 'e';) {
                key = static_cast<char>(ReadKeyIdle());
                delivered.push_back(key);
            }
        });
        EXPECT_EQ(delivered, c.waitingKeysKept ? "abcde" : "ae");
    }
}

TEST_F(KeyReaderTest, KeysArrivingAfterTheBusySpellReachTheWaitingPrompt) {
    // 'b' is due at 200 ms and the busy spell ends at 150, so it is not yet waiting when the
    // second prompt starts. A spell this long costs only the keys already waiting by then.
    script.Key('a').KeysAfter(200, "b");
    Run([] {
        EXPECT_EQ(ReadKeyIdle(), 'a');
        platform::Delay(150);
        EXPECT_EQ(ReadKeyIdle(), 'b') << "typed 50 ms after the prompt started";
    });
}

TEST_F(KeyReaderTest, WaitingForKeysIsNotBeingBusy) {
    // A prompt that waited a long second and then took no key leaves the next
    // prompt attentive: its wait ended just now.
    script.Key('a').Seconds(1).Check([] {}).TypeAhead("bc");
    Run([] {
        EXPECT_EQ(ReadKeyIdle(), 'a');
        EXPECT_EQ(ReadKeyIdle(), 'b');
        EXPECT_EQ(ReadKeyIdle(), 'c');
    });
}

TEST_F(KeyReaderTest, ABusySpellDropsAnExtendedKeyWhole) {
    script.Key('a').ExtendedAfter(10, ScanDown).Key('b');
    Run([] {
        EXPECT_EQ(ReadKeyIdle(), 'a');
        platform::Delay(100);
        EXPECT_EQ(ReadKeyIdle(), 'b');
        EXPECT_FALSE(ExtendedKey) << "no scan code is left over to pass for a letter";
    });
}

TEST_F(KeyReaderTest, PastedKeysNeverReachAMenu) {
    script.Paste("QE").Key('c');
    Run([] { EXPECT_EQ(ReadKeyIdle(), 'c'); });
}

TEST_F(KeyReaderTest, F1NeverReachesTheCallerAndClearsAbort) {
    AbortFlag = true;
    // Neither F1 nor the Esc after it is returned; one ReadKeyIdle call uses up both and then
    // delivers 'k'.
    script.Extended(ScanF1).Key(KeyEsc).Key('k');
    Run([] {
        EXPECT_EQ(ReadKeyIdle(), 'k');
        EXPECT_FALSE(AbortFlag);
    });
}

TEST_F(KeyReaderTest, ReturnsInNormalColors) {
    SetColors(15, 4);
    script.Key('a');
    Run([] { ReadKeyIdle(); });
    EXPECT_EQ(platform::TextAttr(), 0x07);
}

TEST_F(KeyReaderTest, StatusLineShowsTitleAndClockEachSecond) {
    ProgramTitle = "Sparkit Editor Version 1.10";
    script.SetTime({13, 30, 0, 0});
    // The title part is padded to 67 columns and the clock part is 13 wide, which fills row 1 to
    // exactly 80 and puts the clock at column 68.
    script.Seconds(1)
        .Check([this] {
            EXPECT_EQ(Row(1), PadRight(" Sparkit Editor Version 1.10", 67) + "Time:  1:30p ");
            EXPECT_EQ(AttributeAt(1, 1), 0x70);
        })
        .Seconds(60)
        .Check([this] { EXPECT_EQ(Text(68, 1, 13), "Time:  1:31p "); })
        .Key(KeyEnter);
    GotoXY(12, 6);
    Run([] { ReadKeyIdle(); });
    EXPECT_EQ(platform::WhereX(), 12) << "the status line leaves the cursor alone";
}

TEST_F(KeyReaderTest, ClockTexts) {
    // Each text is six characters wide, with a blank before a one-digit hour and a zero before a
    // one-digit minute: 9 and 5 give " 9:05a". The fixed columns of the status line depend on that
    // width.
    const struct {
        int hour, minute;
        const char* text;
    } cases[] = {{0, 10, " 0:10a"}, {9, 5, " 9:05a"}, {11, 59, "11:59a"},
                 {12, 45, "12:45a"}, {13, 30, " 1:30p"}, {23, 59, "11:59p"}};
    for (const auto& c : cases) {
        script.SetTime({c.hour, c.minute, 0, 0});
        EXPECT_EQ(ClockText(), c.text);
    }
}

TEST_F(KeyReaderTest, LongTitlePushesTheTimeAndIsCutAtColumnEighty) {
    // The title starts at column 2, so 66 characters end at 67 and the time keeps its place at 68.
    // With 75 characters the title ends at 76, and only four letters of the time fit in columns 77
    // to 80.
    ProgramTitle = std::string(66, 't');
    DrawStatusLine();
    EXPECT_EQ(Text(2, 1, 66), std::string(66, 't'));
    EXPECT_EQ(Text(68, 1, 6), "Time: ");
    ProgramTitle = std::string(75, 'u');
    DrawStatusLine();
    EXPECT_EQ(Text(77, 1, 4), "Time");
}

TEST_F(KeyReaderTest, BlankerAfterIdleSecondsSwallowsTheWakingKey) {
    FillBackground(15, 1);
    GotoXY(5, 5);
    const CursorShape shape{7, 8};
    SetCursorShape(shape);
    script.Seconds(IdleBlankSeconds - 1)
        .Check([this] { EXPECT_EQ(CharacterAt(40, 12), 176) << "not yet"; })
        .Seconds(1)
        .Check([this] {
            EXPECT_EQ(Row(12), std::string(80, ' '));
            EXPECT_EQ(AttributeAt(40, 12), 0x00);
            EXPECT_FALSE(platform::CursorVisible());
        })
        .Key('w')
        .Check([this] { EXPECT_EQ(CharacterAt(40, 12), 176) << "the screen is back"; })
        .Key('z');
    Run([] { EXPECT_EQ(ReadKeyIdle(), 'z'); });
    EXPECT_EQ(platform::GetCursorType(), shape);
    EXPECT_EQ(platform::WhereX(), 5);
}

TEST_F(KeyReaderTest, BlankerGivesTheWholeScreenBackWithTheRegionStackFull) {
    FillBackground(15, 1);
    // With every stack level taken, the blanker cannot keep its copy of the screen as one more
    // region, yet it must restore the cells and leave RegionDepth unchanged.
    for (int level = 0; level < MaxRegionDepth; ++level) PushRegion(1, 1, 80, 25);
    const platform::CellArray before = platform::Cells();
    script.Seconds(IdleBlankSeconds).Check([this] { EXPECT_EQ(Row(12), std::string(80, ' ')); }).Key('w').Key('z');
    Run([] { EXPECT_EQ(ReadKeyIdle(), 'z'); });
    // Cell 80 is column 1 of row 2; row 1 is left out because the status line is redrawn during
    // the wait.
    for (int cell = platform::ScreenColumns; cell < platform::ScreenColumns * platform::ScreenRows; ++cell) {
        ASSERT_EQ(platform::Cells()[static_cast<std::size_t>(cell)], before[static_cast<std::size_t>(cell)])
            << "row " << cell / platform::ScreenColumns + 1 << " (row 1 is the status line)";
    }
    EXPECT_EQ(RegionDepth(), MaxRegionDepth);
}

class LightBarMenuTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        for (int item = 0; item < 4; ++item) {
            // FastWrite counts columns and rows from 0, the menu and Text from 1: item 1, written
            // at 10, 5, is what the menu finds at column 11, row 6.
            FastWrite(10, 5 + item, 0x02, "item " + std::to_string(item + 1));
        }
    }
    // Plays one extended key to a new menu call and returns where the bar ended. LightBarMenu
    // changes the local copy of selection, so nothing carries over between steps.
    std::uint8_t Step(std::uint8_t selection, std::uint8_t scanCode, int count = 4) {
        script.Extended(scanCode);
        std::uint8_t key = 0;
        Run([&] { LightBarMenu(selection, key, 11, 6, 6, count); });
        return selection;
    }
};

TEST_F(LightBarMenuTest, MovesAndWraps) {
    EXPECT_EQ(Step(1, ScanUp), 4);
    EXPECT_EQ(Step(4, ScanDown), 1);
    EXPECT_EQ(Step(2, ScanHome), 1);
    EXPECT_EQ(Step(2, ScanEnd), 4);
    EXPECT_EQ(Step(0, ScanDown), 2) << "selection 0 starts on item 1";
    EXPECT_EQ(Step(9, ScanPgDn), 1) << "selection past count starts on item 1";
    for (const std::uint8_t scanCode : {ScanUp, ScanDown, ScanHome, ScanEnd}) {
        EXPECT_EQ(Step(1, scanCode, 1), 1);
    }
}

TEST_F(LightBarMenuTest, HighlightsAndRemovesTheHighlightInNormalColors) {
    std::uint8_t selection = 2;
    std::uint8_t key = 0;
    script.Check([this] { EXPECT_EQ(AttributeAt(11, 7), 0x70); }).Key(KeyEnter);
    Run([&] { LightBarMenu(selection, key, 11, 6, 6, 4); });
    EXPECT_EQ(selection, 2);
    EXPECT_EQ(key, KeyEnter);
    EXPECT_EQ(Text(11, 7, 6), "item 2");
    // The item was written in 0x02 but is left in 0x07: the menu does not bring the old color
    // back. The cursor ends just behind the item, at 11 + 6 = 17.
    EXPECT_EQ(AttributeAt(11, 7), 0x07);
    EXPECT_EQ(platform::WhereX(), 17);

    script.Key(KeyEsc);
    Run([&] { LightBarMenu(selection, key, 11, 6, 6, 4); });
    EXPECT_EQ(selection, 0);
}

TEST_F(LightBarMenuTest, OtherKeysAreReturnedWithSelectionUnchanged) {
    std::uint8_t selection = 3;
    std::uint8_t key = 0;
    script.Key('x');
    Run([&] { LightBarMenu(selection, key, 11, 6, 6, 4); });
    EXPECT_EQ(selection, 3);
    EXPECT_EQ(key, 'x');
    EXPECT_FALSE(platform::CursorVisible()) << "hidden after any key but Enter and Esc";
}

TEST_F(LightBarMenuTest, MenuUntilChoiceEndsOnEnterOrEsc) {
    std::uint8_t selection = 1;
    // 'a' does not end this call, as it would end LightBarMenu; the two Downs go from 1 to 2 to 3,
    // and Enter returns 3.
    script.Key('a').Extended(ScanDown).Extended(ScanDown).Key(KeyEnter);
    Run([&] { EXPECT_EQ(MenuUntilChoice(selection, 11, 6, 6, 4), 3); });
    script.Key(KeyEsc);
    Run([&] { EXPECT_EQ(MenuUntilChoice(selection, 11, 6, 6, 4), 0); });
}

}  // namespace
