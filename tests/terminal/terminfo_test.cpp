// What the terminal units read from terminfo entries, for named terminal
// types: the keys of st, the terminals refused, the colours of text written
// after the full-screen display.
#include <gtest/gtest.h>

#define NCURSES_NOMACROS
#include <curses.h>
#include <term.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/keyboard.h"
#include "platform/terminal/terminal_colours.h"
#include "platform/terminal/terminfo.h"

namespace platform {
namespace {

// Loads the entry of a terminal type as the current one, as curses would.
class TerminfoTest : public testing::Test {
protected:
    void TearDown() override {
        if (cur_term != nullptr) del_curterm(cur_term);
        if (savedTerm_) {
            setenv("TERM", savedTerm_->c_str(), 1);
        } else {
            unsetenv("TERM");
        }
    }

    void SetUp() override {
        if (const char* term = std::getenv("TERM")) savedTerm_ = term;
    }

    static void Load(const char* term) {
        if (cur_term != nullptr) del_curterm(cur_term);
        int error = 0;
        ASSERT_EQ(setupterm(term, -1, &error), OK) << term;
    }

    std::optional<std::string> savedTerm_;
};

bool HasKey(const KeySequences& keys, const std::string& bytes, std::uint8_t scanCode) {
    for (const KeySequence& key : keys) {
        if (key.Bytes == bytes) return key.Key == DecodedKey{true, scanCode, false};
    }
    return false;
}

TEST_F(TerminfoTest, TheKeysOfStAreTakenFromItsEntry) {
    Load("st-256color");
    const KeySequences keys = TerminfoKeySequences();
    EXPECT_TRUE(HasKey(keys, "\x1b[2~", ScanIns));
    EXPECT_TRUE(HasKey(keys, "\x1b[3~", ScanDel));
    EXPECT_TRUE(HasKey(keys, "\x1bOP", ScanF1));
    EXPECT_TRUE(HasKey(keys, "\x1b[21~", ScanF10));
    EXPECT_TRUE(HasKey(keys, "\x1b[4~", ScanEnd));
    for (const KeySequence& key : keys) {
        EXPECT_EQ(key.Bytes.front(), '\x1b') << "only sequences, never a plain byte such as Backspace";
    }
}

TEST_F(TerminfoTest, OnlyTerminalsThatAddressTheScreenAreTaken) {
    const struct {
        const char* term;
        TerminalDescription found;
    } cases[] = {{"dumb", TerminalDescription::CannotAddressTheScreen},
                 {"xterm-256color", TerminalDescription::Usable},
                 {"vt100", TerminalDescription::Usable},
                 {"no-such-terminal", TerminalDescription::NotFound}};
    for (const auto& c : cases) {
        setenv("TERM", c.term, 1);
        EXPECT_EQ(CheckTerminalDescription(), c.found) << c.term;
    }
}

// rxvt's keypad mode changes only its numeric keypad, whose cursor keys would
// then come as the digits of other terminals; st's needs it for Ins and Del
// and sends its keypad's cursor keys as those digits.
TEST_F(TerminfoTest, TheKeypadIsTakenAsItsCursorKeysWhereTheTerminalSendsThem) {
    Load("rxvt-unicode-256color");
    EXPECT_EQ(KeypadTransmitOn(), "");
    Load("xterm-256color");
    EXPECT_EQ(KeypadTransmitOn(), "\x1b[?1h\x1b=");
    EXPECT_FALSE(HasKey(TerminfoKeySequences(), "\x1bOx", ScanUp)) << "xterm sends the digit 8 so";
    Load("st-256color");
    EXPECT_EQ(KeypadTransmitOn(), "\x1b[?1h\x1b=");
    const KeySequences keys = TerminfoKeySequences();
    EXPECT_TRUE(HasKey(keys, "\x1bOx", ScanUp));
    EXPECT_TRUE(HasKey(keys, "\x1bOr", ScanDown));
    EXPECT_TRUE(HasKey(keys, "\x1bOt", ScanLeft));
    EXPECT_TRUE(HasKey(keys, "\x1bOv", ScanRight));
}

TEST_F(TerminfoTest, TextColoursOfADirectColourTerminalGiveTheBrightColoursAsRgb) {
    Load("xterm-direct");
    const std::string plain = TerminfoString("sgr0");
    const TextColours colours = TextColoursFor(ColourDepth::SixteenColours);
    EXPECT_EQ(colours.ForAttribute[0x1F], plain + "\x1b[38:2::255:255:255m\x1b[44m") << "bright white on blue";
    EXPECT_EQ(colours.ForAttribute[0x08], plain + "\x1b[38:2::85:85:85m") << "dark grey";
    EXPECT_EQ(colours.ForAttribute[0x0E], plain + "\x1b[38:2::255:255:85m") << "yellow";
    EXPECT_EQ(colours.ForAttribute[0x02], plain + "\x1b[32m") << "the colours 0 to 7 stay the terminal's own";
}

TEST_F(TerminfoTest, TextColoursFollowTheDepthOfTheTerminal) {
    Load("xterm-256color");
    const std::string plain = TerminfoString("sgr0");
    const TextColours sixteen = TextColoursFor(ColourDepth::SixteenColours);
    EXPECT_EQ(sixteen.ForAttribute[0x01], plain + "\x1b[34m") << "blue on black leaves the background alone";
    EXPECT_EQ(sixteen.ForAttribute[0x1F], plain + "\x1b[97m\x1b[44m");
    EXPECT_EQ(sixteen.Reset, plain + "\x1b[39;49m");
    const TextColours eight = TextColoursFor(ColourDepth::EightColours);
    EXPECT_EQ(eight.ForAttribute[0x09], plain + TerminfoString("bold") + "\x1b[34m") << "bright is bold";
    const TextColours mono = TextColoursFor(ColourDepth::Monochrome);
    EXPECT_EQ(mono.ForAttribute[0x07], plain);
    EXPECT_EQ(mono.ForAttribute[0x70], plain + TerminfoString("rev"));
}

TEST_F(TerminfoTest, NoColoursWithoutTheCapabilities) {
    Load("dumb");
    const TextColours colours = TextColoursFor(ColourDepth::SixteenColours);
    EXPECT_EQ(colours.ForAttribute[0x02], "");
    EXPECT_EQ(colours.Reset, "");
}

// Mouse reporting as the entry has it: XM where there is one, modes 1000 and
// 1006 where the entry only names a mouse, nothing for a terminal without one.
TEST_F(TerminfoTest, MouseReportingComesFromTheEntry) {
    const struct {
        const char* term;
        const char* on;
        const char* off;
    } cases[] = {
        {"xterm-256color", "\x1b[?1006;1000h", "\x1b[?1006;1000l"},
        {"tmux-256color", "\x1b[?1000h\x1b[?1006h", "\x1b[?1006l\x1b[?1000l"},
        {"linux", "\x1b[?1000h\x1b[?1006h", "\x1b[?1006l\x1b[?1000l"},
        {"vt100", "", ""},
    };
    for (const auto& c : cases) {
        Load(c.term);
        const MouseReporting reporting = MouseReportingSequences();
        EXPECT_EQ(reporting.On, c.on) << c.term;
        EXPECT_EQ(reporting.Off, c.off) << c.term;
    }
}

}  // namespace
}  // namespace platform
