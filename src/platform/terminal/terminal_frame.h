// Frame output: shows the cell array on the terminal through curses, only the
// cells that changed since the last frame, with the console cursor placed and
// shown or hidden, and shaped as the PC's (a blinking block for insert, a
// blinking underline for overtype) where the terminal can set its shape. A terminal smaller than the screen gets the size notice
// instead until it is resized; a larger one shows the screen at its top left.
#pragma once

#include <chrono>
#include <string>

#include "platform/terminal/cell_style.h"
#include "platform/terminal/terminal_colours.h"
#include "platform/video.h"

namespace platform {

class TerminalFrame {
public:
    using Clock = std::chrono::steady_clock;

    // Starts showing on a terminal that curses has just taken.
    void Begin(bool unicode, ColourDepth depth);
    // Leaves the cursor visible for whoever has the terminal next.
    void End();

    // What the terminal showed is lost (others had it while the program was
    // stopped): the next frame draws everything, at the terminal's size.
    void Redraw() { TakeNewSize(); }
    // Shows the screen as it stands, taking a resize that came first.
    void Present();
    // The terminal is too small: the notice hides the screen.
    bool TooSmall() const { return tooSmall_; }
    Clock::time_point LastFrame() const { return lastFrame_; }

private:
    void TakeNewSize();
    void DrawSizeNotice();
    bool DrawChangedCells();
    bool PlaceCursor();
    void ShowCursorMode(int mode);

    bool unicode_ = true;
    ColourDepth depth_ = ColourDepth::SixteenColours;
    ColourPairs pairs_;
    // The terminal's cursor: shown normally, shown tall, and shaped as the
    // PC's insert and overtype cursors (empty where it cannot be shaped).
    std::string cursorNormal_;
    std::string cursorTall_;
    std::string blockShape_;
    std::string underlineShape_;
    // What the next frame sends after its cells to show the cursor's mode.
    std::string cursorSequence_;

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
};

}  // namespace platform
