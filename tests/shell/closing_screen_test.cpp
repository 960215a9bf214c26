#include <gtest/gtest.h>

#include <algorithm>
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

TEST_F(ClosingScreenTest, AnEmptyScreenGivesNothing) {
    platform::ClearScreen();
    EXPECT_EQ(shell::ClosingScreenText(true), "");
}

}  // namespace
