// What real terminals send for the PC's keys in the modes SparkEd puts them
// in (keypad-transmit mode only in st), as recorded from xterm 379,
// rxvt-unicode 9.30, st 0.9 and PuTTY's pterm 0.78 on a headless X server,
// and the keys that gives with each terminal's own entry: the cursor and
// editing keys, F1, the numeric keypad with NumLock off and on, and the keys
// with Alt, also as an ESC before the key, however the terminal sends Alt.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keyboard.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/terminfo.h"
#include "support/terminfo_entry.h"

namespace platform {
namespace {

DecodedKey Char(std::uint8_t code) { return DecodedKey{false, code, false}; }
DecodedKey Ext(std::uint8_t scanCode) { return DecodedKey{true, scanCode, false}; }

const DecodedKey Up = Ext(ScanUp), Left = Ext(ScanLeft), Home = Ext(ScanHome), End = Ext(ScanEnd),
                 Ins = Ext(ScanIns), Del = Ext(ScanDel), F1 = Ext(ScanF1), Enter = Char(13);

struct Sent {
    const char* Key;
    std::string Bytes;
    std::vector<DecodedKey> Keys;
    // Sent with Alt already: an ESC before it is not another Alt.
    bool WithAlt = false;
};

struct Terminal {
    const char* Name;
    const char* Term;
    std::vector<Sent> Sends;
};

void PrintTo(const Terminal& terminal, std::ostream* os) { *os << terminal.Name; }

// The keypad's 1, 8, . and 5 and its Enter with NumLock on, where the
// keypad stays numeric.
const std::vector<Sent> NumericKeypad = {
    {"keypad 1, NumLock on", "1", {Char('1')}}, {"keypad 8, NumLock on", "8", {Char('8')}},
    {"keypad ., NumLock on", ".", {Char('.')}}, {"keypad 5, NumLock on", "5", {Char('5')}},
    {"keypad Enter, NumLock on", "\r", {Enter}},
};

std::vector<Sent> With(std::vector<Sent> sends, const std::vector<Sent>& more) {
    sends.insert(sends.end(), more.begin(), more.end());
    return sends;
}

const std::vector<Sent> PtermKeys = With(
    {
        {"Up", "\x1b[A", {Up}},
        {"Home", "\x1b[1~", {Home}},
        {"End", "\x1b[4~", {End}},
        {"Ins", "\x1b[2~", {Ins}},
        {"Del", "\x1b[3~", {Del}},
        {"F1", "\x1b[11~", {F1}},
        {"Alt+Up", "\x1b\x1b[A", {Up}, true},
        {"Alt+Left", "\x1b\x1b[D", {Left}, true},
        {"Alt+Del", "\x1b[3~", {Del}, true},
        {"Alt+q", "\x1bq", {}, true},
        {"keypad End, NumLock off", "\x1b[4~", {End}},
        {"keypad Up, NumLock off", "\x1b[A", {Up}},
        {"keypad Del, NumLock off", "\x1b[3~", {Del}},
        {"keypad 5, NumLock off", "\x1b[G", {}},
        {"keypad Enter, NumLock off", "\r", {Enter}},
    },
    NumericKeypad);

const Terminal Terminals[] = {
    {"xterm", "xterm-256color",
     With(
         {
             {"Up", "\x1b[A", {Up}},
             {"Home", "\x1b[H", {Home}},
             {"End", "\x1b[F", {End}},
             {"Ins", "\x1b[2~", {Ins}},
             {"Del", "\x1b[3~", {Del}},
             {"F1", "\x1bOP", {F1}},
             {"Alt+Up", "\x1b[1;3A", {Up}, true},
             {"Alt+Left", "\x1b[1;3D", {Left}, true},
             {"Alt+Del", "\x1b[3;3~", {Del}, true},
             {"keypad End, NumLock off", "\x1b[F", {End}},
             {"keypad Up, NumLock off", "\x1b[A", {Up}},
             {"keypad Del, NumLock off", "\x1b[3~", {Del}},
             {"keypad 5, NumLock off", "\x1b[E", {}},
             {"keypad Enter, NumLock off", "\r", {Enter}},
         },
         NumericKeypad)},
    {"rxvt-unicode", "rxvt-unicode-256color",
     With(
         {
             {"Up", "\x1b[A", {Up}},
             {"Home", "\x1b[7~", {Home}},
             {"End", "\x1b[8~", {End}},
             {"Ins", "\x1b[2~", {Ins}},
             {"Del", "\x1b[3~", {Del}},
             {"F1", "\x1b[11~", {F1}},
             {"Alt+Up", "\x1b\x1b[A", {Up}, true},
             {"Alt+Left", "\x1b\x1b[D", {Left}, true},
             {"Alt+Del", "\x1b\x1b[3~", {Del}, true},
             {"Alt+q", "\x1bq", {}, true},
             {"keypad End, NumLock off", "\x1b[8~", {End}},
             {"keypad Up, NumLock off", "\x1b[A", {Up}},
             {"keypad Del, NumLock off", "\x1b[3~", {Del}},
             {"keypad Enter, NumLock off", "\r", {Enter}},
         },
         NumericKeypad)},
    {"st, in keypad-transmit mode", "st-256color",
     With(
         {
             {"Up", "\x1bOA", {Up}},
             {"Home", "\x1b[1~", {Home}},
             {"End", "\x1b[4~", {End}},
             {"Ins", "\x1b[2~", {Ins}},
             {"Del", "\x1b[3~", {Del}},
             {"F1", "\x1bOP", {F1}},
             {"Alt+Up", "\x1b[1;3A", {Up}, true},
             {"Alt+Left", "\x1b[1;3D", {Left}, true},
             {"Alt+Del", "\x1b[3~", {Del}, true},
             {"Alt+q", "\x1bq", {}, true},
             {"keypad End, NumLock off", "\x1b[4~", {End}},
             {"keypad Up, NumLock off", "\x1bOx", {Up}},
             {"keypad Del, NumLock off", "\x1b[3~", {Del}},
             {"keypad 5, NumLock off", "\x1b[E", {}},
             {"keypad Enter, NumLock off", "\r", {Enter}},
         },
         NumericKeypad)},
    {"PuTTY's pterm as xterm", "xterm", PtermKeys},
    {"PuTTY's pterm as putty", "putty", PtermKeys},
    // As another program may leave it: every keypad key as ESC O x whatever
    // NumLock says, and NumLock itself as xterm's F1.
    {"PuTTY's pterm in keypad-transmit mode", "xterm",
     {
         {"Up", "\x1bOA", {Up}},
         {"Alt+Up", "\x1b\x1bOA", {Up}, true},
         {"keypad End", "\x1bOq", {End}},
         {"keypad Up", "\x1bOx", {Up}},
         {"keypad Del", "\x1bOn", {Del}},
         {"keypad 5", "\x1bOu", {}},
         {"keypad Enter", "\x1bOM", {Enter}},
         {"NumLock", "\x1bOP", {F1}},
     }},
};

class RealTerminalKeys : public testing_support::TerminfoEntryTest, public testing::WithParamInterface<Terminal> {};

TEST_P(RealTerminalKeys, DecodeIntoThePcKeys) {
    Load(GetParam().Term);
    const KeySequences entryKeys = TerminfoKeySequences();
    for (const Sent& sent : GetParam().Sends) {
        SCOPED_TRACE(sent.Key);
        const DecodeResult result = DecodeKeys(sent.Bytes, false, false, entryKeys);
        EXPECT_EQ(result.Keys, sent.Keys);
        EXPECT_EQ(result.Consumed, sent.Bytes.size());
    }
}

// As a terminal sends Alt with a key when it is set to send it as an ESC.
TEST_P(RealTerminalKeys, AnEscBeforeAKeyIsThatKeyWithAlt) {
    Load(GetParam().Term);
    const KeySequences entryKeys = TerminfoKeySequences();
    for (const Sent& sent : GetParam().Sends) {
        if (sent.WithAlt) continue;
        SCOPED_TRACE(sent.Key);
        const bool cursorOrEditing = sent.Keys.size() == 1 && sent.Keys[0].Extended && sent.Keys[0] != F1;
        const DecodeResult result = DecodeKeys("\x1b" + sent.Bytes, false, false, entryKeys);
        EXPECT_EQ(result.Keys, cursorOrEditing ? sent.Keys : std::vector<DecodedKey>{});
        EXPECT_EQ(result.Consumed, sent.Bytes.size() + 1);
    }
}

INSTANTIATE_TEST_SUITE_P(RecordedKeys, RealTerminalKeys, testing::ValuesIn(Terminals));

}  // namespace
}  // namespace platform
