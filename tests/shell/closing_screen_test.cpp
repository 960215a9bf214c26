#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "console/keys.h"
#include "console/screen.h"
#include "platform/video.h"
#include "shell/closing_screen.h"
#include "shell/program.h"
#include "shell_fixture.h"

namespace {

using shell_testing::ShellTest;

class ClosingScreenTest : public ShellTest {};

TEST_F(ClosingScreenTest, RowsDownToTheLastTextWithoutTrailingBlanks) {
    platform::ClearScreen();
    console::FastWrite(0, 0, 0x07, "\xc9\xcd\xbb  ");
    console::FastWrite(4, 2, 0x07, "Bye \xb3   ");
    EXPECT_EQ(shell::ClosingScreenText(true), "╔═╗\n\n    Bye │\n");
    // Equal length shows that each box character becomes one plain character; the loop below only
    // checks that the bytes are ASCII.
    EXPECT_EQ(shell::ClosingScreenText(false).size(), std::string("+=+\n\n    Bye |\n").size());
    for (const char character : shell::ClosingScreenText(false)) {
        EXPECT_LT(static_cast<unsigned char>(character), 128);
    }
}

TEST_F(ClosingScreenTest, AfterShutdownItHoldsTheBannerAndTheAdvertisingLines) {
    script.Key(console::KeyEsc);
    Run(shell::RunProgram);
    const std::string text = shell::ClosingScreenText(true);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 14);
    EXPECT_EQ(text.rfind("            ╔══", 0), 0u);
    EXPECT_NE(text.find("\n                  Customized Programming to fit YOUR Needs.\n"), std::string::npos);
}

// Each attribute's sequence shown as <hex>, the reset as <R>.
platform::TextColours MarkedColours() {
    platform::TextColours colours;
    for (int attribute = 0; attribute < 256; ++attribute) {
        // Five bytes are used at most: "<ff>" and its terminator.
        char mark[8];
        std::snprintf(mark, sizeof mark, "<%02x>", attribute);
        colours.ForAttribute[static_cast<std::size_t>(attribute)] = mark;
    }
    colours.Reset = "<R>";
    return colours;
}

TEST_F(ClosingScreenTest, ColoursChangeWhereTheCellsShowThemAndEachRowEndsReset) {
    platform::ClearScreen();
    console::FastWrite(0, 0, 0x07, "ab");
    console::FastWrite(2, 0, 0x01, " c");  // blue on an explicit black, its blank too
    console::FastWrite(1, 1, 0x17, " x");
    console::FastWrite(0, 3, 0x02, "d");
    EXPECT_EQ(shell::ClosingScreenText(true, MarkedColours()), "<07>ab<01> c<R>\n<07> <17> x<R>\n\n<02>d<R>\n");
}

TEST_F(ClosingScreenTest, TheBannerKeepsItsBlueLogoAndGreenTexts) {
    script.Key(console::KeyEsc);
    Run(shell::RunProgram);
    const std::string text = shell::ClosingScreenText(true, MarkedColours());
    const std::string logoRow = text.substr(text.find('\n') + 1, text.find('\n', text.find('\n') + 1) - text.find('\n'));
    EXPECT_EQ(logoRow.rfind("<07>            ║ <01>██", 0), 0u) << logoRow;
    EXPECT_NE(logoRow.find("<07>          │ <02>"), std::string::npos) << logoRow;
    EXPECT_TRUE(logoRow.ends_with("<07>    ║<R>\n")) << logoRow;
    EXPECT_NE(text.find("\n<07>                  Customized Programming to fit YOUR Needs.<R>\n"), std::string::npos);
}

TEST_F(ClosingScreenTest, AnEmptyScreenGivesNothing) {
    platform::ClearScreen();
    EXPECT_EQ(shell::ClosingScreenText(true), "");
}

}  // namespace
