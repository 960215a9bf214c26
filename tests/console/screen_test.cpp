/*
 * Checks the cells, colours and cursor left by the screen routines, the saving and restoring of
 * regions, and the text helpers that pad and align. FastWrite counts columns and rows from 0,
 * while GotoXY, DrawFrame, the region calls and the fixture's readers count from 1, so FastWrite
 * at 75, 3 is read back at 76, 4. Cursor and colour are shared console state, which is why several
 * tests set them first and check them afterwards.
 */
#include <gtest/gtest.h>

#include "console/frame.h"
#include "console/region_stack.h"
#include "console/screen.h"
#include "console/text.h"
#include "console/toolkit.h"
#include "platform/video.h"
#include "support/toolkit_fixture.h"

namespace {

using testing_support::ToolkitTest;
using namespace console;

class ScreenTest : public ToolkitTest {};

TEST_F(ScreenTest, FastWriteStoresCellsWithoutTouchingTheConsole) {
    GotoXY(7, 9);
    SetColors(3, 1);
    // Five cells are left on the row, so "01234" fills columns 76 to 80 and the rest runs on into
    // the next row. Neither the cursor nor the current colour may move with it.
    FastWrite(75, 3, 0x4F, "0123456789");
    EXPECT_EQ(Text(76, 4, 5), "01234");
    EXPECT_EQ(Text(1, 5, 5), "56789");
    EXPECT_EQ(AttributeAt(1, 5), 0x4F);
    EXPECT_EQ(platform::WhereX(), 7);
    EXPECT_EQ(platform::WhereY(), 9);
    EXPECT_EQ(platform::TextAttr(), 0x13);
}

TEST_F(ScreenTest, FastWriteWritesAtMostEightyCellsAndNeverPastTheScreen) {
    FastWrite(0, 2, 0x07, std::string(100, 'x'));
    EXPECT_EQ(Row(3), std::string(80, 'x'));
    EXPECT_EQ(Row(4), std::string(80, ' '));

    // Column 70 of the last row leaves room for 10 of the 30 characters; the others are dropped.
    FastWrite(70, 24, 0x07, std::string(30, 'y'));
    EXPECT_EQ(Text(71, 25, 10), std::string(10, 'y'));
    EXPECT_EQ(Row(1), std::string(80, ' ')) << "nothing wraps past the last cell";

    const platform::CellArray before = platform::Cells();
    FastWrite(10, 10, 0x70, "");
    EXPECT_EQ(platform::Cells(), before);
}

TEST_F(ScreenTest, CenterTextColumns) {
    const struct {
        std::size_t length;
        int column;
    } cases[] = {{0, 40}, {1, 39}, {2, 39}, {3, 38}, {4, 38}, {78, 1}};
    // The start column is 40 - (length + 1) / 2 in whole numbers: 3 gives 38, 78 gives 1. The
    // cursor ends just after the text, so its column less the length gives the start.
    for (const auto& c : cases) {
        GotoXY(5, 7);
        CenterText(std::string(c.length, 'a'));
        EXPECT_EQ(platform::WhereX(), c.column + static_cast<int>(c.length)) << c.length;
    }
    GotoXY(5, 9);
    // The same sum gives 40 - 40 = 0 for 79, which is no column, so the text stays at the cursor's
    // column 5.
    CenterText(std::string(79, 'b'));
    EXPECT_EQ(CharacterAt(5, 9), 'b') << "a text of 79 starts where the cursor was";
    EXPECT_EQ(CharacterAt(4, 9), ' ');
}

TEST_F(ScreenTest, CenterLineOnTheLastRowScrollsTheScreen) {
    FastWrite(0, 0, 0x07, "top");
    FastWrite(0, 1, 0x07, "second");
    GotoXY(1, 25);
    // The line is written on row 25 first and then scrolled up with the rest, so "end" is found on
    // row 24 and "top" is gone.
    CenterLine("end");
    EXPECT_EQ(Text(1, 1, 6), "second");
    EXPECT_EQ(Text(38, 24, 3), "end");
    EXPECT_EQ(platform::WhereY(), 25);
    EXPECT_EQ(platform::WhereX(), 1);
}

TEST_F(ScreenTest, ShowPromptPadsAndCutsTheBottomRow) {
    GotoXY(3, 3);
    ShowPrompt(std::string(85, 'p'), 0, 7);
    EXPECT_EQ(Row(25), std::string(80, 'p'));
    // The shorter prompt must be padded to the full row, or the earlier text would show behind it.
    ShowPrompt(" hint", 0, 7);
    EXPECT_EQ(Row(25), PadRight(" hint", 80));
    EXPECT_EQ(AttributeAt(80, 25), 0x70);
    EXPECT_EQ(platform::WhereX(), 3);
}

TEST_F(ScreenTest, DrawFrameShadowDarkensRightColumnAndRowBelow) {
    FillBackground(15, 1);
    DrawFrame(21, 10, 60, 16, 7, 0);
    EXPECT_EQ(CharacterAt(21, 10), 201);
    EXPECT_EQ(CharacterAt(60, 16), 188);
    EXPECT_EQ(AttributeAt(40, 13), 0x07);
    EXPECT_EQ(CharacterAt(40, 13), ' ');
    // The shadow is the frame moved one right and one down: column 61 from row 11, and row 17 from
    // column 22. The cells at 61, 10 and 21, 17 therefore keep the background's colour.
    for (int row = 11; row <= 16; ++row) {
        EXPECT_EQ(AttributeAt(61, row), 8) << row;
        EXPECT_EQ(CharacterAt(61, row), 176) << "the shadow keeps the shade";
    }
    for (int column = 22; column <= 61; ++column) {
        EXPECT_EQ(AttributeAt(column, 17), 8) << column;
    }
    EXPECT_EQ(AttributeAt(61, 10), 0x1F);
    EXPECT_EQ(AttributeAt(21, 17), 0x1F);
    EXPECT_EQ(AttributeAt(62, 12), 0x1F);
}

TEST_F(ScreenTest, DrawFrameAtTheRightEdgeHasNoShadowColumn) {
    FillBackground(15, 1);
    // The frame ends in column 80, so there is no column 81 to darken; its own right border must
    // keep its colour, and the row below is still shaded.
    DrawFrame(1, 4, 80, 16, 7, 0);
    EXPECT_EQ(CharacterAt(80, 10), 186);
    EXPECT_EQ(AttributeAt(80, 10), 0x07);
    EXPECT_EQ(AttributeAt(1, 17), 0x1F);
    for (int column = 2; column <= 80; ++column) {
        EXPECT_EQ(AttributeAt(column, 17), 8) << column;
    }
    DrawFrame(5, 20, 30, 25, 7, 0);
    EXPECT_EQ(CharacterAt(5, 25), 200) << "no bottom shadow on row 25";
}

TEST_F(ScreenTest, RegionStackRestoresScreenAndCursor) {
    FillBackground(15, 1);
    GotoXY(33, 12);
    const platform::CellArray before = platform::Cells();
    // The region reaches one column past the frame on the right and below its last row, so the
    // shadow is saved and restored along with it.
    PushRegion(20, 10, 61, 20);
    DrawFrame(21, 10, 60, 16, 7, 0);
    GotoXY(22, 11);
    Write("inside");
    PopRegion(20, 10, 61, 20);
    EXPECT_EQ(platform::Cells(), before);
    EXPECT_EQ(platform::WhereX(), 33);
    EXPECT_EQ(platform::WhereY(), 12);
    EXPECT_EQ(RegionDepth(), 0);
}

// Six levels fit. The seventh push is refused, yet its caller still pops, so that pop must be
// swallowed; otherwise it would take the sixth level's screen and leave the outer callers out of
// step. The next pop restores what the sixth push saved.
TEST_F(ScreenTest, FullRegionStackRefusesAndItsPopChangesNothing) {
    for (int level = 1; level <= 5; ++level) {
        PushRegion(1, 1, 80, 25);
    }
    FastWrite(0, 5, 0x07, "level six");
    PushRegion(1, 1, 80, 25);
    FastWrite(0, 5, 0x07, "on top!!!");
    PushRegion(1, 1, 80, 25);
    EXPECT_EQ(RegionDepth(), 6);
    FastWrite(0, 5, 0x07, "seventh!!");
    PopRegion(1, 1, 80, 25);
    EXPECT_EQ(RegionDepth(), 6) << "the pop of the refused push changes nothing";
    EXPECT_EQ(Text(1, 6, 9), "seventh!!");
    PopRegion(1, 1, 80, 25);
    EXPECT_EQ(RegionDepth(), 5);
    EXPECT_EQ(Text(1, 6, 9), "level six");
}

TEST_F(ScreenTest, PopOnAnEmptyStackChangesNothing) {
    FastWrite(0, 0, 0x07, "keep");
    GotoXY(9, 9);
    PopRegion(1, 1, 80, 25);
    EXPECT_EQ(Text(1, 1, 4), "keep");
    EXPECT_EQ(RegionDepth(), 0);
    EXPECT_EQ(platform::WhereX(), 9);
}

TEST_F(ScreenTest, ConsoleColourRules) {
    platform::SetTextAttr(0x07);
    // 20 is 16 + 4, giving blink and colour 4; 9 mod 8 gives background 1. Together they make
    // 0x94.
    SetColors(20, 9);
    EXPECT_EQ(platform::TextAttr(), 0x80 | 0x10 | 0x04) << "fore 16+ blinks, back mod 8";
    SetColors(15, 4);
    EXPECT_EQ(platform::TextAttr(), 0x4F);
}

TEST(TextTest, PadRight) {
    // Text longer than the width is returned whole; padding never cuts.
    EXPECT_EQ(PadRight("abc", 2), "abc");
    EXPECT_EQ(PadRight("", 3), "   ");
    EXPECT_EQ(PadRight("ab", 4), "ab  ");
}

// Only a blank starts a new word here: the letters after a hyphen, an apostrophe, a digit or the
// byte 0x82 stay lower case.
TEST(TextTest, CapitalizeWords) {
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"hELLO wORLD", "Hello World"},
        {"  two  blanks", "  Two  Blanks"},
        {"smith-JONES o'neil", "Smith-jones O'neil"},
        {"123abc", "123abc"},
        {"\x82tude ABC", "\x82tude Abc"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CapitalizeWords(c.text), c.expected) << c.text;
    }
}

// The minus sign counts towards the width, and a number too wide for it is kept whole, so 123456
// in 5 columns takes 6.
TEST(TextTest, RightAligned) {
    EXPECT_EQ(RightAligned(42, 5), "   42");
    EXPECT_EQ(RightAligned(-1, 3), " -1");
    EXPECT_EQ(RightAligned(123456, 5), "123456");
}

}  // namespace
