// The program's PC on a Linux terminal: ncursesw shows the cell array, the
// keys are read as raw bytes from standard input and decoded here, the clock
// is local time, and the speaker is at most the terminal bell. The terminal is
// given back as it was on every way out, a crash included.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/backend.h"
#include "platform/terminal/terminal_frame.h"
#include "platform/terminal/terminal_input.h"
#include "platform/text_colours.h"

namespace platform {

class TerminalBackend final : public Backend {
public:
    TerminalBackend() = default;
    TerminalBackend(const TerminalBackend&) = delete;
    TerminalBackend& operator=(const TerminalBackend&) = delete;
    ~TerminalBackend() override;

    // Takes over the terminal, with its mouse reporting on unless mouse is
    // false. False, with a message on standard error and the terminal left as
    // it was, when that is not possible (standard input or output not a
    // terminal among them).
    bool Start(bool mouse = true);
    // Gives the terminal back; does nothing when it is not taken.
    void Shutdown();
    // The terminal's locale is UTF-8, so it shows the glyphs themselves rather
    // than stand-ins; set by Start and kept after Shutdown.
    bool Unicode() const { return unicode_; }
    // How text written after Shutdown shows the PC's colours; set by Start.
    const TextColours& ClosingTextColours() const { return closingTextColours_; }
    // What clears the terminal's screen for text written after Shutdown: the
    // normal screen may still show what was there before, or, where the
    // alternate screen is not kept apart (GNU screen as installed), the
    // editor's last frame. Set by Start.
    const std::string& ClearScreenSequence() const { return clearScreen_; }

    TimeOfDay Now() override;
    void Tone(int hertz) override;
    void Silence() override;
    void Delay(int milliseconds) override;
    void RequestFrame() override;
    std::int64_t Milliseconds() override;
    void TakeArrivedInput() override;

protected:
    void WaitForInput() override;

private:
    using Clock = std::chrono::steady_clock;

    // Every mode the program sets on the terminal beyond curses' own, set at
    // the start and after a stop, and given back with curses' at the end and
    // before a stop.
    void SetTerminalModes();
    void GiveTerminalBack();
    // After a stop: curses' modes, the program's and the whole screen again.
    void TakeTerminalAgain();
    // Ctrl+Z or SIGTSTP: the terminal goes back as at the end, the process
    // stops, and once continued takes it again.
    void StopWhenAsked();
    void ThrowIfEndRequested() const;
    void Present();
    void PushDecodedKeys(bool typedAhead = false);
    int WaitTimeoutMilliseconds() const;

    bool started_ = false;
    bool unicode_ = true;
    TextColours closingTextColours_;
    std::string keypadOn_;
    std::string keypadOff_;
    std::string mouseOn_;
    std::string mouseOff_;
    std::string cursorShapeReset_;
    std::string clearScreen_;
    std::string clearWithoutAlternateScreen_;
    std::string crashReset_;
    bool stopAsked_ = false;
    TerminalFrame frame_;
    TerminalInput input_;
    std::optional<Clock::time_point> lastTone_;
};

// Gives the terminal back if a TerminalBackend has it; safe at any time and
// any number of times (the program's exit paths call it).
void RestoreTerminal();

}  // namespace platform
