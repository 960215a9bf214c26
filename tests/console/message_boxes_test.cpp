#include <gtest/gtest.h>

#include "console/frame.h"
#include "console/keys.h"
#include "console/message_boxes.h"
#include "console/progress_box.h"
#include "console/region_stack.h"
#include "console/screen.h"
#include "console/text.h"
#include "console/toolkit.h"
#include "platform/video.h"
#include "support/toolkit_fixture.h"

namespace {

using testing_support::ToolkitTest;
using namespace console;

class MessageBoxTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        // A painted background and a cursor away from the corner make a missing restore visible;
        // on a blank screen it could pass unnoticed.
        FillBackground(15, 1);
        GotoXY(7, 3);
    }
};

TEST_F(MessageBoxTest, ErrorBoxShowsBeepsWaitsAndRestores) {
    const platform::CellArray before = platform::Cells();
    script
        .Check([this] {
            EXPECT_EQ(CharacterAt(3, 10), 201);
            EXPECT_EQ(AttributeAt(3, 10), 0x4F);
            EXPECT_EQ(Text(35, 11, 10), "First line");
            EXPECT_EQ(Text(38, 12, 4), "Tail");
            EXPECT_EQ(Text(26, 13, 25), " Press ENTER to Continue ");
            EXPECT_EQ(AttributeAt(26, 13), 0x70);
        })
        .Key('x')
        .Extended(ScanDown)
        .Key(KeyEnter);
    Run([] { ErrorBox(10, "First line", "Tail"); });
    // Enter is reported as NoKey and Esc as itself, so LastKey tells which of the two closed the
    // box. 'x' and Down did not close it.
    EXPECT_EQ(LastKey, NoKey);
    EXPECT_EQ(platform::Cells(), before);
    EXPECT_EQ(platform::WhereX(), 7);
    EXPECT_EQ(platform::WhereY(), 3);
    EXPECT_EQ(script.Tones, (std::vector<int>{200, 400, 1000, 0}));
    EXPECT_EQ(RegionDepth(), 0);

    script.Key(KeyEsc);
    Run([] { ErrorBox(10, "a", "b"); });
    EXPECT_EQ(LastKey, KeyEsc);
}

struct ConfirmCase {
    const char* name;
    std::vector<std::uint8_t> keys;  // 0 x: extended x
    const char* answer;
};

TEST_F(MessageBoxTest, ConfirmBoxAnswers) {
    const ConfirmCase cases[] = {
        {"Enter on No", {KeyEnter}, "N"},
        {"n", {'n'}, "N"},
        {"N", {'N'}, "N"},
        {"Esc", {KeyEsc}, "N"},
        {"y", {'y'}, "Y"},
        {"Y from Yes", {0, ScanDown, 'Y'}, "Y"},
        {"Enter on Yes", {0, ScanDown, KeyEnter}, "Y"},
        {"Up wraps to Yes", {0, ScanUp, KeyEnter}, "Y"},
        {"Down twice wraps to No", {0, ScanDown, 0, ScanDown, KeyEnter}, "N"},
    };
    for (const auto& c : cases) {
        // A 0 makes the next entry a scan code, which ++i consumes: {0, ScanDown, 'Y'} becomes one
        // extended key and one letter. A case must therefore never end in 0.
        for (std::size_t i = 0; i < c.keys.size(); ++i) {
            if (c.keys[i] == 0) {
                script.Extended(c.keys[++i]);
            } else {
                script.Key(c.keys[i]);
            }
        }
        Run([&] { EXPECT_EQ(ConfirmBox(" Sure? "), c.answer) << c.name; });
    }
}

TEST_F(MessageBoxTest, ConfirmBoxLaysOutLongQuestionsOnTwoLines) {
    const platform::CellArray before = platform::Cells();
    const std::string question = " You are about to PERMENANTLY erase this question.  Are you sure? ";
    script
        .Check([this] {
            // The first line holds 35 characters padded to 38; " this" would make it 40. The blank
            // at the break is kept and opens the second line.
            EXPECT_EQ(Text(22, 11, 38), " You are about to PERMENANTLY erase   ");
            EXPECT_EQ(Text(22, 12, 38), " this question.  Are you sure?        ");
            EXPECT_EQ(AttributeAt(22, 11), 0x4F);
            EXPECT_EQ(Text(38, 14, 3), " No");
            EXPECT_EQ(Text(38, 15, 3), "Yes");
        })
        .Key(KeyEsc);
    Run([&] { ConfirmBox(question); });
    EXPECT_EQ(platform::Cells(), before);
    EXPECT_EQ(platform::WhereX(), 7);
}

TEST_F(MessageBoxTest, ConfirmBoxBreakAtTheOnlyBlank) {
    const std::string exact(36, 'q');
    script.Check([&] { EXPECT_EQ(Text(22, 11, 38), exact + "  "); EXPECT_EQ(Text(22, 12, 38), std::string(38, ' ')); })
        .Key(KeyEsc);
    Run([&] { ConfirmBox(exact); });

    // At 37 characters this is one longer than the question that stayed on one line above, so it
    // is broken at its blank. The second line check reads 27 columns: that blank and 26 of the 27
    // w's.
    const std::string broken = "123456789 " + std::string(27, 'w');
    script.Check([&] {
        EXPECT_EQ(Text(22, 11, 10), "123456789 ");
        EXPECT_EQ(Text(22, 12, 27), " " + std::string(26, 'w'));
    }).Key(KeyEsc);
    Run([&] { ConfirmBox(broken); });
}

// Blanks inside tell the bounds apart: a question of exactly one line's room
// stays on one line though it has blanks, and a longer one breaks at the
// last blank within that room, not at a blank just past it.
TEST_F(MessageBoxTest, ConfirmBoxBreaksAtTheLastBlankWithinTheRoomOfOneLine) {
    const struct {
        const char* name;
        std::string question;
        std::string line1;
        std::string line2;
    } cases[] = {
        {"36 characters with blanks", " Delete all these old questions now?", " Delete all these old questions now?", ""},
        {"a blank at 36", "abcde xxxxxxxxxxxxxxxxxxxxxxxxxxxxx yz?!", "abcde xxxxxxxxxxxxxxxxxxxxxxxxxxxxx", " yz?"},
        {"a blank at 37", "abcde xxxxxxxxxxxxxxxxxxxxxxxxxxxxxx yz?!", "abcde", " xxxxxxxxxxxxxxxxxxxxxxxxxxxxxx yz?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        script.Check([&] {
            EXPECT_EQ(Text(22, 11, 38), PadRight(c.line1, 38));
            EXPECT_EQ(Text(22, 12, 38), PadRight(c.line2, 38));
        }).Key(KeyEsc);
        Run([&] { ConfirmBox(c.question); });
    }
}

TEST_F(MessageBoxTest, ProgressSteps) {
    const platform::CellArray before = platform::Cells();
    ProgressOpen(10, "Working");
    EXPECT_EQ(Text(4, 12, 5), "%  0 ");
    EXPECT_EQ(CharacterAt(9, 12), 176);
    EXPECT_EQ(CharacterAt(77, 12), 176);
    EXPECT_EQ(AttributeAt(2, 10), 0x4F);

    // The bar has 69 cells, columns 9 to 77, and both figures are cut off, not rounded: 1 of 2 is
    // 34.5 cells and shows 34, 1 of 3 shows 33 percent and 23 cells.
    const struct {
        int done, total;
        const char* percent;
        int filled;
    } steps[] = {{0, 5, "  0", 0}, {1, 2, " 50", 34}, {1, 3, " 33", 23}, {2, 2, "100", 69}};
    for (const auto& s : steps) {
        ProgressStep(10, s.done, s.total);
        EXPECT_EQ(Text(5, 12, 3), s.percent) << s.done << "/" << s.total;
        int filled = 0;
        for (int column = 9; column <= 77; ++column) {
            filled += CharacterAt(column, 12) == 219;
        }
        EXPECT_EQ(filled, s.filled) << s.done << "/" << s.total;
        EXPECT_EQ(CharacterAt(4, 12), '%');
    }
    ProgressClose(10);
    EXPECT_EQ(platform::Cells(), before);
}

// A long run steps the bar for every record; whatever the bar skips
// drawing, after each step it shows what drawing it afresh would show, with
// the cursor where drawing leaves it.
void ErrorBoxLike() {
    // The saved region reaches row 12, where the bar of a box opened at row 10 lies, so PopRegion
    // writes the bar's cells too.
    PushRegion(1, 7, 80, 12);
    DrawFrame(3, 7, 78, 11, 15, 4);
    PopRegion(1, 7, 80, 12);
}

TEST_F(MessageBoxTest, ProgressStepsOfLongRunsShowWhatAFreshBarWould) {
    // Works out the bar without regard to earlier steps: three digits, a blank and 69 cells fill
    // columns 5 to 77, with the cursor behind them at 78. A failing ASSERT leaves only this
    // lambda, so the loops below go on.
    const auto expectBar = [this](int row, std::int32_t done, std::int32_t total) {
        const double share = static_cast<double>(done) / total;
        std::string bar = RightAligned(static_cast<std::int64_t>(share * 100), 3) + " ";
        for (int i = 1; i <= 69; ++i) bar.push_back(static_cast<char>(share >= static_cast<double>(i) / 69 ? 219 : 176));
        ASSERT_EQ(Text(5, row, 73), bar) << done << "/" << total;
        ASSERT_EQ(platform::WhereX(), 78);
        ASSERT_EQ(platform::WhereY(), row);
    };
    for (const std::int32_t total : {7, 69, 1000, 32767}) {
        SCOPED_TRACE(total);
        ProgressOpen(10, "Working");
        for (std::int32_t done = 0; done <= total; ++done) {
            ProgressStep(10, done, total);
            expectBar(12, done, total);
            if (done == total / 2) {
                // A box over the bar and gone again leaves the bar as it was.
                ErrorBoxLike();
            }
        }
        // Going back, as a run that starts over does.
        ProgressStep(10, 1, total);
        expectBar(12, 1, total);
        ProgressClose(10);
    }
    // A box at another row starts empty and shows its own steps.
    ProgressOpen(5, "Again");
    ProgressStep(5, 3, 6);
    expectBar(7, 3, 6);
    ProgressClose(5);
}

}  // namespace
