/*
 * Checks what is left on the screen and in the program's state once SparkEd ends: the banner box,
 * the contact text under it, the cursor and the closed data files. One test goes through the whole
 * of RunProgram with a single scripted Esc; the other calls ExitBanner alone, on another row and
 * background. Both compare the box with the BannerRows table through ExpectBanner, which takes the
 * top row and the background as arguments because the table fixes only columns, characters and
 * foreground.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/keys.h"
#include "console/screen.h"
#include "data/data_files.h"
#include "platform/video.h"
#include "shell/exit_banner.h"
#include "shell/program.h"
#include "shell_fixture.h"

namespace {

using namespace console;
using shell_testing::ShellTest;

constexpr int Grey = 7;
constexpr int Blue = 1;
constexpr int Green = 2;
// Below zero, so it can never equal a masked foreground of 0 to 15; it marks blank cells, whose
// foreground cannot be seen.
constexpr int AnyColour = -1;

// What a run of cells of the banner holds: the characters when given (else
// any non-blank text), and the foreground colour.
struct Cells {
    int first;
    int last;
    // The length picks the check: one entry is compared with every cell of the run, an empty list
    // asks only for some visible text, and a longer list is indexed by cell, so it needs at least
    // last - first + 1 entries.
    std::vector<std::uint8_t> characters;  // one per cell, or one repeated, or none: pane text
    int colour;
};

// The banner box as its layout fixes it, row by row.
const std::vector<std::vector<Cells>> BannerRows = {
    {{1, 12, {' '}, AnyColour}, {13, 13, {201}, Grey}, {14, 31, {205}, Grey}, {32, 32, {209}, Grey},
     {33, 55, {205}, Grey}, {56, 56, {209}, Grey}, {57, 69, {205}, Grey}, {70, 70, {187}, Grey}},
    {{1, 12, {' '}, AnyColour}, {13, 13, {186}, Grey}, {14, 14, {' '}, Grey},
     {15, 21, {219, 219, 223, 223, 223, 223, 219}, Blue}, {22, 31, {' '}, Grey}, {32, 32, {179}, Grey},
     {33, 33, {' '}, AnyColour}, {34, 54, {}, Green}, {55, 57, {' ', 179, ' '}, Green}, {58, 65, {}, Green},
     {66, 69, {' '}, Grey}, {70, 70, {186}, Grey}},
    {{1, 12, {' '}, AnyColour}, {13, 13, {186}, Grey}, {14, 14, {' '}, Grey}, {15, 17, {219, 219, 220}, Blue},
     {18, 31, {' '}, Grey}, {32, 32, {179}, Grey}, {33, 33, {' '}, AnyColour}, {34, 54, {}, Green},
     {55, 59, {' ', 179, ' ', ' ', ' '}, Grey}, {60, 67, {}, Green}, {68, 69, {' '}, Grey}, {70, 70, {186}, Grey}},
    {{1, 12, {' '}, AnyColour}, {13, 13, {186}, Grey}, {14, 14, {' '}, Grey}, {15, 17, {219}, Blue},
     {18, 28, {}, Green}, {29, 31, {' '}, Grey}, {32, 32, {179}, Grey}, {33, 33, {' '}, AnyColour},
     {34, 54, {}, Green}, {55, 57, {' ', 179, ' '}, Grey}, {58, 65, {}, Green}, {66, 69, {' '}, Grey},
     {70, 70, {186}, Grey}},
    {{1, 12, {' '}, AnyColour}, {13, 13, {186}, Grey}, {14, 14, {' '}, Grey},
     {15, 21, {219, 219, 219, 220, 220, 220, 219}, Blue}, {22, 31, {}, Green}, {32, 32, {179}, Grey},
     {33, 55, {}, Green}, {56, 56, {179}, Grey}, {57, 69, {}, Green}, {70, 70, {186}, Grey}},
    {{1, 12, {' '}, AnyColour}, {13, 13, {200}, Grey}, {14, 31, {205}, Grey}, {32, 32, {207}, Grey},
     {33, 55, {205}, Grey}, {56, 56, {207}, Grey}, {57, 69, {205}, Grey}, {70, 70, {188}, Grey}},
};

// Adds the screen comparisons to ShellTest, which already closes the data files and puts the menu
// actions back after each test.
class ShutdownTest : public ShellTest {
protected:
    // The banner's six rows from screen row top, on the given background.
    void ExpectBanner(int top, int background) {
        for (std::size_t r = 0; r < BannerRows.size(); ++r) {
            const int row = top + static_cast<int>(r);
            for (const Cells& cells : BannerRows[r]) {
                std::string text;
                for (int column = cells.first; column <= cells.last; ++column) {
                    const std::size_t i = static_cast<std::size_t>(column - cells.first);
                    const std::uint8_t character = CharacterAt(column, row);
                    text.push_back(static_cast<char>(character));
                    if (cells.characters.size() == 1) {
                        EXPECT_EQ(character, cells.characters[0]) << "column " << column << " row " << row;
                    } else if (!cells.characters.empty()) {
                        EXPECT_EQ(character, cells.characters[i]) << "column " << column << " row " << row;
                    }
                    // The high four bits are the background and the low four the foreground: 0x17
                    // splits into background 1 and colour 7. The background is checked even where
                    // the colour is left open.
                    const std::uint8_t attribute = AttributeAt(column, row);
                    EXPECT_EQ(attribute >> 4, background) << "column " << column << " row " << row;
                    if (cells.colour != AnyColour) {
                        EXPECT_EQ(attribute & 0x0F, cells.colour) << "column " << column << " row " << row;
                    }
                }
                // The wording of a pane is free, but a run that is blank from first to last fails.
                if (cells.characters.empty()) {
                    EXPECT_NE(text.find_first_not_of(' '), std::string::npos)
                        << "pane text at column " << cells.first << " row " << row << " is blank";
                }
            }
            // The table ends with the right border in column 70; the rest of the row must be blank
            // as well.
            for (int column = 71; column <= 80; ++column) {
                EXPECT_EQ(CharacterAt(column, row), ' ') << "column " << column << " row " << row;
            }
        }
    }

    // Centred as the toolkit centres: from column 40 - round(length / 2), halves up.
    void ExpectCentred(int row, const std::string& text) {
        // The 41 characters of the "Customized" line give 40 - 21 = 19; a text of 42 characters
        // starts there too.
        const int column = 40 - static_cast<int>((text.size() + 1) / 2);
        EXPECT_EQ(Text(column, row, static_cast<int>(text.size())), text) << "row " << row;
        // Columns count from 1, so column - 1 cells lie left of the text. Without this check a
        // longer line that merely contains the text at the right place would pass.
        EXPECT_EQ(Text(1, row, column - 1), std::string(static_cast<std::size_t>(column - 1), ' '));
        EXPECT_EQ(AttributeAt(column, row), 0x07);
    }

    // A line of visible text, centred as the toolkit centres it.
    void ExpectSomeCentredText(int row) {
        const std::string line = Row(row);
        const std::size_t first = line.find_first_not_of(' ');
        // Leaves this helper before npos can enter the arithmetic below; the calling test still
        // goes on with its next row.
        ASSERT_NE(first, std::string::npos) << "row " << row << " is blank";
        const std::size_t length = line.find_last_not_of(' ') - first + 1;
        // first counts from 0 and screen columns from 1: 41 characters found at index 18 stand in
        // column 19, which is 40 - 21.
        EXPECT_EQ(static_cast<int>(first) + 1, 40 - static_cast<int>((length + 1) / 2)) << "row " << row;
        EXPECT_EQ(AttributeAt(static_cast<int>(first) + 1, row), 0x07);
    }
};

TEST_F(ShutdownTest, EscLeavesTheClosingScreen) {
    // Queued before Run, because the program takes its keys from the script while it runs.
    script.Key(KeyEsc);
    Run(shell::RunProgram);

    ExpectBanner(1, 0);
    EXPECT_EQ(Row(7), std::string(80, ' '));
    ExpectCentred(8, "Customized Programming to fit YOUR Needs.");
    EXPECT_EQ(Row(9), std::string(80, ' '));
    ExpectCentred(10, "Do you need programming done?  If so, contact:");
    for (int row = 11; row <= 14; ++row) ExpectSomeCentredText(row);
    for (int row = 15; row <= 25; ++row) {
        EXPECT_EQ(Row(row), std::string(80, ' ')) << "row " << row;
        EXPECT_EQ(AttributeAt(1, row), 0x07);
    }
    EXPECT_EQ(GetCursorShape(), (CursorShape{7, 8}));
    EXPECT_TRUE(platform::CursorVisible());
    // The cursor ends at the start of the row under the last contact line, row 14.
    EXPECT_EQ(platform::WhereX(), 1);
    EXPECT_EQ(platform::WhereY(), 15);
    EXPECT_FALSE(data::QuestionBank.IsOpen());
    EXPECT_FALSE(data::PlayerFile.IsOpen());
}

TEST_F(ShutdownTest, BannerStartsOnTheCursorRowAndKeepsTheBackground) {
    // Background 1 with foreground 14, a foreground the banner does not use: the 0x17 expected
    // afterwards shows that only the foreground was changed.
    platform::SetTextAttr(0x1E);
    platform::ClearScreen();
    platform::GotoXY(1, 4);
    shell::ExitBanner();
    ExpectBanner(4, 1);
    // Just past the right border in column 70, on the last of the six rows: 4 + 5 = 9. A line end
    // written after the box would move the cursor on.
    EXPECT_EQ(platform::WhereX(), 71);
    EXPECT_EQ(platform::WhereY(), 9);
    EXPECT_EQ(platform::TextAttr(), 0x17);
    EXPECT_EQ(Row(3), std::string(80, ' '));
    EXPECT_EQ(Row(10), std::string(80, ' '));
}

}  // namespace
