// The program's PC on a Linux terminal: ncursesw shows the cell array, the
// keys are read as raw bytes from standard input and decoded here, the clock
// is local time, and the speaker is at most the terminal bell. The terminal is
// given back as it was on every way out, a crash included.
#pragma once

#include <array>
#include <chrono>
#include <optional>
#include <string>

#include "platform/backend.h"
#include "platform/terminal/cell_style.h"
#include "platform/video.h"

namespace platform {

class TerminalBackend final : public Backend {
public:
    TerminalBackend() = default;
    TerminalBackend(const TerminalBackend&) = delete;
    TerminalBackend& operator=(const TerminalBackend&) = delete;
    ~TerminalBackend() override;

    // Takes over the terminal. False, with a message on standard error and the
    // terminal left as it was, when that is not possible (standard input or
    // output not a terminal among them).
    bool Start();
    // Gives the terminal back; does nothing when it is not taken.
    void Shutdown();
    // The terminal's locale is UTF-8, so it shows the glyphs themselves rather
    // than stand-ins; set by Start and kept after Shutdown.
    bool Unicode() const { return unicode_; }

    void IdleWait() override;
    TimeOfDay Now() override;
    void Tone(int hertz) override;
    void Silence() override;
    void Delay(int milliseconds) override;
    void RequestFrame() override;

private:
    using Clock = std::chrono::steady_clock;

    void ThrowIfEndRequested() const;
    void Present();
    void TakeNewSize();
    void DrawSizeNotice();
    bool DrawChangedCells();
    bool PlaceCursor();
    void ReadInput();
    void EndQuietPaste();
    void DecodePendingInput();
    int WaitTimeoutMilliseconds() const;
    short PairFor(int foreground, int background);

    bool started_ = false;
    bool unicode_ = true;
    ColourDepth depth_ = ColourDepth::SixteenColours;
    std::array<std::array<short, 8>, 16> pairs_{};
    short nextPair_ = 1;

    int terminalColumns_ = ScreenColumns;
    int terminalRows_ = ScreenRows;
    bool tooSmall_ = false;
    bool noticeShown_ = false;
    CellArray shown_{};
    bool shownValid_ = false;
    int shownCursorMode_ = -1;
    int shownCursorColumn_ = -1;
    int shownCursorRow_ = -1;
    Clock::time_point lastFrame_{};

    std::string pending_;
    std::optional<Clock::time_point> pendingSince_;
    bool inPaste_ = false;
    Clock::time_point lastInput_{};
    bool terminalGone_ = false;

    std::optional<Clock::time_point> lastTone_;
};

// Gives the terminal back if a TerminalBackend has it; safe at any time and
// any number of times (the program's exit paths call it).
void RestoreTerminal();

}  // namespace platform
