/*
 * Checks how a PC screen attribute turns into curses colours and flags at three colour depths, and
 * the notice shown when the terminal is below 80 x 25. The style checks run from one table of
 * attribute, depth and expected style; the notice checks join the wrapped lines again to compare
 * the wording.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/terminal/cell_style.h"
#include "platform/terminal/size_notice.h"

namespace platform {
namespace {

TEST(CellStyle, PcColoursMapToCursesColours) {
    // PC colours keep blue in bit 0 and red in bit 2, curses the other way round, so the two bits
    // swap: 1 becomes 4 and 6 becomes 3. Bit 3, the brightness, stays: 14 becomes 11.
    const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    for (int pc = 0; pc < 16; ++pc) {
        EXPECT_EQ(CursesColour(pc), expected[pc]) << pc;
    }
}

struct StyleCase {
    std::uint8_t Attribute;
    ColourDepth Depth;
    CellStyle Style;
};

class CellStyleOfAttribute : public testing::TestWithParam<StyleCase> {};

TEST_P(CellStyleOfAttribute, Matches) {
    const StyleCase& c = GetParam();
    // The cast makes a failure print the attribute as a hex number; a std::uint8_t would print as
    // a character.
    EXPECT_EQ(StyleForAttribute(c.Attribute, c.Depth), c.Style) << std::hex << int(c.Attribute);
}

constexpr auto Sixteen = ColourDepth::SixteenColours;
constexpr auto Eight = ColourDepth::EightColours;
constexpr auto Mono = ColourDepth::Monochrome;

// The low four bits are the foreground, the next three the background, the top bit blink: 0x8E is
// foreground 14, curses 11, on 0, blinking. With eight colours a bright foreground loses 8 and
// gains bold. In the monochrome rows reverse appears only for black on background 7, so 0x17 stays
// plain.
INSTANTIATE_TEST_SUITE_P(
    Attributes, CellStyleOfAttribute,
    testing::Values(
        // fore, back, bold, blink, reverse
        StyleCase{0x07, Sixteen, {7, 0, false, false, false}},
        StyleCase{0x1F, Sixteen, {15, 4, false, false, false}},   // bright white on blue
        StyleCase{0x4F, Sixteen, {15, 1, false, false, false}},   // bright white on red
        StyleCase{0x08, Sixteen, {8, 0, false, false, false}},    // dark grey shadow
        StyleCase{0x8E, Sixteen, {11, 0, false, true, false}},    // blinking yellow
        StyleCase{0x1F, Eight, {7, 4, true, false, false}},       // bright as bold
        StyleCase{0x08, Eight, {0, 0, true, false, false}},
        StyleCase{0x70, Eight, {0, 7, false, false, false}},
        StyleCase{0x06, Eight, {3, 0, false, false, false}},      // brown
        StyleCase{0x07, Mono, {0, 0, false, false, false}},
        StyleCase{0x02, Mono, {0, 0, false, false, false}},
        StyleCase{0x00, Mono, {0, 0, false, false, false}},
        StyleCase{0x70, Mono, {0, 0, false, false, true}},        // the bar
        StyleCase{0x78, Mono, {0, 0, true, false, true}},
        StyleCase{0x0F, Mono, {0, 0, true, false, false}},
        StyleCase{0x1F, Mono, {0, 0, true, false, false}},        // legends
        StyleCase{0x4F, Mono, {0, 0, true, false, false}},        // error box
        StyleCase{0x17, Mono, {0, 0, false, false, false}},
        StyleCase{0x6E, Mono, {0, 0, true, false, false}},
        StyleCase{0xF0, Mono, {0, 0, false, true, true}},
        StyleCase{0x9F, Mono, {0, 0, true, true, false}}));

TEST(SizeNotice, TooSmallWhenEitherSideIsShort) {
    EXPECT_FALSE(TerminalTooSmall(80, 25));
    EXPECT_FALSE(TerminalTooSmall(200, 60));
    EXPECT_TRUE(TerminalTooSmall(79, 25));
    EXPECT_TRUE(TerminalTooSmall(80, 24));
}

std::string Joined(const std::vector<std::string>& lines, const std::string& separator) {
    std::string text;
    for (const std::string& line : lines) {
        // The separator goes in only once there is text, so none leads the result.
        text += (text.empty() ? "" : separator) + line;
    }
    return text;
}

TEST(SizeNotice, SaysWhatIsNeededAndWhatThereIs) {
    const auto lines = SizeNoticeLines(60, 20);
    for (const std::string& line : lines) {
        EXPECT_LE(line.size(), 60u);
    }
    EXPECT_EQ(Joined(lines, " "),
              "SparkEd needs a terminal of at least 80 x 25; this one is 60 x 20. Please enlarge it.");
}

TEST(SizeNotice, FitsEvenAVeryNarrowTerminal) {
    // Four columns are fewer than a word like "needs" takes, so words must be cut. The blanks are
    // taken out before comparing, since a joined text no longer tells a cut word from a word
    // break.
    const auto lines = SizeNoticeLines(4, 3);
    for (const std::string& line : lines) {
        EXPECT_LE(line.size(), 4u);
        EXPECT_FALSE(line.empty());
    }
    std::string letters = Joined(lines, "");
    std::erase(letters, ' ');
    EXPECT_EQ(letters, "SparkEdneedsaterminalofatleast80x25;thisoneis4x3.Pleaseenlargeit.");
}

}  // namespace
}  // namespace platform
