// The key reader every prompt goes through, with its idle tasks: the status
// line clock, the screen blanker and F1 help.
#pragma once

#include <cstdint>
#include <string>

namespace console {

// Discards type-ahead, then waits for a key; sets ExtendedKey.
// Pasted keys are delivered only while AcceptPaste is set (the field editor).
std::uint8_t ReadKeyIdle();
inline bool AcceptPaste = false;
// The key ReadKeyIdle returned came from a paste.
inline bool LastKeyPasted = false;

// A screen that follows what others change sets this while it waits: it is
// asked at the clock's tick, once a second, by the waiting prompt itself
// (not by one within it, such as F1 help), and true ends the wait with the
// extended key KeyWatchedChange, for the screen to redraw.
inline bool (*IdleCheck)() = nullptr;

// The next times keys ReadKeyIdle gives are this extended key, at once: the
// rest of one gesture (a notch of the wheel is three lines).
void RepeatExtendedKey(std::uint8_t scanCode, int times);

bool SecondTicked();
std::string ClockText();
void DrawStatusLine();
void BlankScreen();

}  // namespace console
