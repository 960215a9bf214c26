// What the terminal units read from terminfo entries, for named terminal
// types: the keys of st, the terminals refused, keypad-transmit mode, the
// cursor's shape, the colours of text written after the full-screen display.
#include <gtest/gtest.h>

#include <string>

#include "platform/keyboard.h"
#include "platform/terminal/terminal_colours.h"
#include "platform/terminal/terminfo.h"
#include "support/terminfo_entry.h"

namespace platform {
namespace {

using TerminfoTest = testing_support::TerminfoEntryTest;

// The first sequence with these bytes decides: false means either that the bytes are absent or
// that they stand for another key.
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
        // CheckTerminalDescription takes no argument, so the type has to reach it through the
        // environment; TearDown puts the old value back.
        setenv("TERM", c.term, 1);
        EXPECT_EQ(CheckTerminalDescription(), c.found) << c.term;
    }
}

// Only st sends its Ins and Del as its entry names them just in
// keypad-transmit mode; elsewhere that mode would only keep NumLock from
// typing digits on the numeric keypad (PuTTY).
TEST_F(TerminfoTest, KeypadTransmitModeOnlyWhereTheEditingKeysNeedIt) {
    const struct {
        const char* term;
        const char* on;
        const char* off;
    } cases[] = {
        {"st-256color", "\x1b[?1h\x1b=", "\x1b[?1l\x1b>"}, {"st", "\x1b[?1h\x1b=", "\x1b[?1l\x1b>"},
        {"stterm-256color", "\x1b[?1h\x1b=", "\x1b[?1l\x1b>"}, {"xterm", "", ""},
        {"xterm-256color", "", ""}, {"putty", "", ""}, {"putty-256color", "", ""},
        {"rxvt-unicode-256color", "", ""}, {"screen", "", ""}, {"tmux-256color", "", ""}, {"linux", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.term);
        Load(c.term);
        EXPECT_EQ(KeypadTransmitOn(), c.on);
        EXPECT_EQ(KeypadTransmitOff(), c.off);
    }
}

// ESC [ 0 q gives back the shape the user chose (an underline, say), where
// the entry's Se would make it a block; rxvt-unicode takes the sequence
// although its entry lacks it.
TEST_F(TerminfoTest, TheCursorShapeSequenceWhereTheTerminalTakesIt) {
    const struct {
        const char* term;
        int shape;
        const char* sequence;
    } cases[] = {
        {"xterm-256color", 0, "\x1b[0 q"},        {"xterm-256color", 1, "\x1b[1 q"},
        {"tmux-256color", 0, "\x1b[0 q"},         {"st-256color", 3, "\x1b[3 q"},
        {"rxvt-unicode", 0, "\x1b[0 q"},          {"rxvt-unicode-256color", 1, "\x1b[1 q"},
        {"rxvt-unicode-256color", 3, "\x1b[3 q"}, {"linux", 0, ""},
        {"putty", 0, ""},                         {"screen", 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.term) + " shape " + std::to_string(c.shape));
        Load(c.term);
        EXPECT_EQ(CursorShapeSequence(c.shape), c.sequence);
    }
}

TEST_F(TerminfoTest, TextColoursOfADirectColourTerminalGiveTheBrightColoursAsRgb) {
    Load("xterm-direct");
    const std::string plain = TerminfoString("sgr0");
    const TextColours colours = TextColoursFor(ColourDepth::SixteenColours);
    EXPECT_EQ(colours.ForAttribute[0x1F], plain + "\x1b[38:2::255:255:255m\x1b[44m") << "bright white on blue";
    EXPECT_EQ(colours.ForAttribute[0x08], plain + "\x1b[38:2::85:85:85m\x1b[40m") << "dark grey";
    EXPECT_EQ(colours.ForAttribute[0x0E], plain + "\x1b[38:2::255:255:85m\x1b[40m") << "yellow";
    EXPECT_EQ(colours.ForAttribute[0x02], plain + "\x1b[32m\x1b[40m") << "the colours 0 to 7 stay the terminal's own";
}

TEST_F(TerminfoTest, TextColoursFollowTheDepthOfTheTerminal) {
    Load("xterm-256color");
    const std::string plain = TerminfoString("sgr0");
    const TextColours sixteen = TextColoursFor(ColourDepth::SixteenColours);
    EXPECT_EQ(sixteen.ForAttribute[0x01], plain + "\x1b[34m\x1b[40m") << "blue on black, black as well";
    EXPECT_EQ(sixteen.ForAttribute[0x1F], plain + "\x1b[97m\x1b[44m");
    EXPECT_EQ(sixteen.Reset, plain + "\x1b[39;49m");
    const TextColours eight = TextColoursFor(ColourDepth::EightColours);
    EXPECT_EQ(eight.ForAttribute[0x09], plain + TerminfoString("bold") + "\x1b[34m\x1b[40m") << "bright is bold";
    const TextColours mono = TextColoursFor(ColourDepth::Monochrome);
    EXPECT_EQ(mono.ForAttribute[0x07], plain);
    EXPECT_EQ(mono.ForAttribute[0x70], plain + TerminfoString("rev"));
}

// Light grey on black is what a light theme shows as dark on light; shown
// as light grey, on the white of xterm's default, it could not be read.
TEST_F(TerminfoTest, TextColoursGiveLightGreyOnBlackAsTheTerminalsOwnColours) {
    Load("xterm-256color");
    const std::string plain = TerminfoString("sgr0");
    for (const ColourDepth depth : {ColourDepth::SixteenColours, ColourDepth::EightColours}) {
        const TextColours colours = TextColoursFor(depth);
        EXPECT_EQ(colours.ForAttribute[0x07], plain);
        EXPECT_EQ(colours.ForAttribute[0x70], plain + "\x1b[30m\x1b[47m") << "black on light grey is coloured";
        EXPECT_EQ(colours.ForAttribute[0x02], plain + "\x1b[32m\x1b[40m") << "green needs its black";
    }
    EXPECT_EQ(TextColoursFor(ColourDepth::SixteenColours).ForAttribute[0x0F], plain + "\x1b[97m\x1b[40m");
}

TEST_F(TerminfoTest, NoColoursWithoutTheCapabilities) {
    // This entry has neither colours nor a reset, so the strings come out empty and text is
    // written without escape sequences.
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
