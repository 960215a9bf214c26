// The few raw terminal services the terminal units share: strings from the
// terminal's terminfo entry and writing bytes straight to the terminal.
#pragma once

#include <string>
#include <string_view>

#include "platform/terminal/key_decoder.h"

namespace platform {

// The terminfo string of a capability without its padding marks ($<5>),
// which only tputs understands; empty when the entry lacks it. Needs the
// terminal set up by curses.
std::string TerminfoString(const char* capability);

// The terminfo number of a capability; -1 when the entry lacks it. Needs the
// terminal set up by curses.
int TerminfoNumber(const char* capability);

enum class TerminalDescription { Usable, NotFound, CannotAddressTheScreen };
// Whether the terminal of standard output has an entry, and whether it can
// place the cursor and clear its screen, as a full-screen program needs.
// Reads the entry without taking the terminal.
TerminalDescription CheckTerminalDescription();

// The sequences the terminfo entry names for the PC's keys (editing,
// cursor, function keys); those not starting with ESC are left to the
// built-in decoding. Needs the terminal set up by curses.
KeySequences TerminfoKeySequences();

// What turns keypad-transmit mode on, and off again, where the terminal's
// editing keys send the sequences its entry names only in that mode (st);
// empty elsewhere, where it would change only the numeric keypad and keep
// NumLock from typing digits. Needs the terminal set up by curses.
std::string KeypadTransmitOn();
std::string KeypadTransmitOff();

// The terminal's cursor-style sequence (DECSCUSR) for a shape: 0 the user's
// own, 1 a blinking block, 3 a blinking underline. Empty where the terminal
// does not take it. Needs the terminal set up by curses.
std::string CursorShapeSequence(int shape);

// What turns the terminal's mouse reporting on (clicks and the wheel, in the
// SGR form where the terminal has it) and off again: the entry's XM where it
// has one, else modes 1000 and 1006 where the entry names a mouse (kmous);
// empty for a terminal without one. Needs the terminal set up by curses.
struct MouseReporting {
    std::string On;
    std::string Off;
};
MouseReporting MouseReportingSequences();

// Writes all bytes to standard output, past interruptions; gives up quietly
// when the terminal is gone, as there is no one left to tell.
void WriteToTerminal(std::string_view bytes);

}  // namespace platform
