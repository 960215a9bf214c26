#include "platform/terminal/terminal_frame.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/terminal/size_notice.h"
#include "platform/terminal/terminal_signals.h"
#include "platform/terminal/terminfo.h"

namespace platform {

namespace {

enum CursorMode { HiddenCursor = 0, NormalCursor = 1, BlockCursor = 2 };

// The shapes of the terminal's cursor-style sequence (DECSCUSR).
constexpr int BlinkingBlockShape = 1;
constexpr int BlinkingUnderlineShape = 3;

// A cursor that starts high in the character cell is the PC's block cursor.
CursorMode CursorModeFor(CursorType type) {
    return type.StartLine <= type.EndLine / 2 ? BlockCursor : NormalCursor;
}

}  // namespace

void TerminalFrame::Begin(bool unicode, ColourDepth depth) {
    unicode_ = unicode;
    depth_ = depth;
    pairs_.Reset();
    cursorNormal_ = TerminfoString("cnorm");
    cursorTall_ = TerminfoString("cvvis");
    blockShape_ = CursorShapeSequence(BlinkingBlockShape);
    underlineShape_ = CursorShapeSequence(BlinkingUnderlineShape);
    TakeNewSize();
}

void TerminalFrame::End() { curs_set(NormalCursor); }

void TerminalFrame::Present() {
    bool changed = false;
    if (TakeResize()) {
        TakeNewSize();
        changed = true;
    }
    if (tooSmall_) {
        if (!noticeShown_) {
            DrawSizeNotice();
            changed = true;
        }
    } else {
        changed = DrawChangedCells() || changed;
        changed = PlaceCursor() || changed;
    }
    if (changed) {
        wrefresh(stdscr);
    }
    // After the frame, which curses has written out by now.
    WriteToTerminal(cursorSequence_);
    cursorSequence_.clear();
    lastFrame_ = Clock::now();
}

void TerminalFrame::TakeNewSize() {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
        resizeterm(size.ws_row, size.ws_col);
    }
    terminalColumns_ = COLS;
    terminalRows_ = LINES;
    tooSmall_ = TerminalTooSmall(terminalColumns_, terminalRows_);
    // Whatever the terminal showed before is stale: draw it all anew.
    werase(stdscr);
    clearok(curscr, TRUE);
    shownValid_ = false;
    noticeShown_ = false;
    shownCursorMode_ = -1;
    shownCursorColumn_ = -1;
    shownCursorRow_ = -1;
}

void TerminalFrame::DrawSizeNotice() {
    werase(stdscr);
    const std::vector<std::string> lines = SizeNoticeLines(terminalColumns_, terminalRows_);
    const int shownLines = std::min(static_cast<int>(lines.size()), terminalRows_);
    const int top = std::max(0, (terminalRows_ - shownLines) / 2);
    for (int i = 0; i < shownLines; ++i) {
        const std::string& line = lines[static_cast<std::size_t>(i)];
        const int left = std::max(0, (terminalColumns_ - static_cast<int>(line.size())) / 2);
        mvwaddnstr(stdscr, top + i, left, line.c_str(), terminalColumns_ - left);
    }
    curs_set(HiddenCursor);
    shownCursorMode_ = HiddenCursor;
    noticeShown_ = true;
}

bool TerminalFrame::DrawChangedCells() {
    const CellArray& cells = Cells();
    if (shownValid_ && cells == shown_) {
        return false;
    }
    std::vector<cchar_t> run;
    run.reserve(ScreenColumns);
    for (int row = 0; row < ScreenRows; ++row) {
        const auto changed = [&, row](int column) {
            const auto index = static_cast<std::size_t>(row * ScreenColumns + column);
            return !shownValid_ || cells[index] != shown_[index];
        };
        int column = 0;
        while (column < ScreenColumns) {
            if (!changed(column)) {
                ++column;
                continue;
            }
            const int runStart = column;
            run.clear();
            for (; column < ScreenColumns && changed(column); ++column) {
                const Cell cell = cells[static_cast<std::size_t>(row * ScreenColumns + column)];
                const CellStyle style = StyleForAttribute(cell.Attribute, depth_);
                const short pair =
                    depth_ == ColourDepth::Monochrome ? 0 : pairs_.PairFor(style.Foreground, style.Background);
                run.push_back(ShownCell(cell, style, pair, unicode_));
            }
            // Writes without moving the cursor on, so the bottom right cell is safe too.
            mvwadd_wchnstr(stdscr, row, runStart, run.data(), static_cast<int>(run.size()));
        }
    }
    shown_ = cells;
    shownValid_ = true;
    return true;
}

bool TerminalFrame::PlaceCursor() {
    const int mode = CursorVisible() ? CursorModeFor(GetCursorType()) : HiddenCursor;
    const int column = WhereX() - 1;
    const int row = WhereY() - 1;
    // Drawing moves the curses cursor, so it is put back every time.
    wmove(stdscr, row, column);
    if (mode == shownCursorMode_ && column == shownCursorColumn_ && row == shownCursorRow_) {
        return false;
    }
    if (mode != shownCursorMode_) {
        ShowCursorMode(mode);
        shownCursorMode_ = mode;
    }
    shownCursorColumn_ = column;
    shownCursorRow_ = row;
    return true;
}

// cnorm shows a hidden cursor on every terminal; cvvis only makes it stand
// out, and in some entries (tmux's, screen's) does not show a hidden one, so
// it comes on top.
void TerminalFrame::ShowCursorMode(int mode) {
    if (mode == HiddenCursor) {
        curs_set(HiddenCursor);
        return;
    }
    curs_set(NormalCursor);
    cursorSequence_ = cursorNormal_;
    if (mode == BlockCursor) {
        cursorSequence_ += cursorTall_;
    }
    cursorSequence_ += mode == BlockCursor ? blockShape_ : underlineShape_;
}

}  // namespace platform
