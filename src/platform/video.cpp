/*
 * Keeps a text screen in memory as one state object that all functions here read and change.
 * Direct cell access and the window scrolls use coordinates from 0, while the cursor counts from
 * 1, so console functions subtract one before they touch a cell. Console output moves the cursor
 * on and, at the bottom row, ends in the same scroll routine that callers can use directly.
 */
#include "platform/video.h"

#include <algorithm>

#include "platform/cp437.h"

namespace platform {

namespace {

// The initial values are also what ResetVideo goes back to.
struct VideoState {
    CellArray cells{};
    int cursorColumn = 1;
    int cursorRow = 1;
    std::uint8_t textAttribute = 0x07;
    CursorType cursorType{};
    int videoMode = ColourVideoMode;
};

VideoState video;

bool OnScreen(int column, int row) {
    return column >= 0 && column < ScreenColumns && row >= 0 && row < ScreenRows;
}

// Rows lie one after another, so column 5 of row 2 is cell 2 * 80 + 5 = 165. Nothing is checked
// here: callers test OnScreen, clip their window or rely on the cursor's range first.
Cell& CellRef(int column, int row) { return video.cells[static_cast<std::size_t>(row * ScreenColumns + column)]; }

void ScrollWholeScreenUp() {
    ScrollWindowUp(0, 0, ScreenColumns - 1, ScreenRows - 1, video.textAttribute);
}

void NextLine() {
    video.cursorColumn = 1;
    // On the last row the cursor stays and the text moves up instead, which keeps cursorRow within
    // 1..25.
    if (video.cursorRow == ScreenRows) {
        ScrollWholeScreenUp();
    } else {
        ++video.cursorRow;
    }
}

}  // namespace

Cell ReadCell(int column, int row) { return OnScreen(column, row) ? CellRef(column, row) : Cell{}; }

void StoreCell(int column, int row, Cell cell) {
    if (OnScreen(column, row)) {
        CellRef(column, row) = cell;
    }
}

const CellArray& Cells() { return video.cells; }

std::string ScreenRow(int row) {
    std::string text;
    for (int column = 0; column < ScreenColumns; ++column) {
        // A row outside 1..25 comes out as 80 blanks, because ReadCell answers for cells off the
        // screen.
        text.push_back(static_cast<char>(ReadCell(column, row - 1).Character));
    }
    return text;
}

std::string ScreenDump() {
    std::string dump;
    for (int row = 1; row <= ScreenRows; ++row) {
        dump += Cp437ToUtf8(ScreenRow(row));
        dump += '\n';
    }
    return dump;
}

void GotoXY(int column, int row) {
    // One bad coordinate rejects the whole move. ConsoleWrite and ReadCellAtCursor index cells by
    // the cursor unchecked, so it must stay in range.
    if (column >= 1 && column <= ScreenColumns && row >= 1 && row <= ScreenRows) {
        video.cursorColumn = column;
        video.cursorRow = row;
    }
}

int WhereX() { return video.cursorColumn; }
int WhereY() { return video.cursorRow; }

std::uint8_t TextAttr() { return video.textAttribute; }
void SetTextAttr(std::uint8_t attribute) { video.textAttribute = attribute; }

void TextColor(int colour) {
    // Keeps the background bits only; blink is dropped and set again below. With attribute 17h,
    // colour 20 gives 10h + 04h + 80h = 94h.
    std::uint8_t attribute = video.textAttribute & 0x70;
    attribute |= static_cast<std::uint8_t>(colour & 0x0F);
    if (colour >= 16) {
        attribute |= 0x80;
    }
    video.textAttribute = attribute;
}

void TextBackground(int colour) {
    // Keeps blink and foreground. Colour 9 counts as 1, so attribute 07h becomes 17h.
    video.textAttribute = static_cast<std::uint8_t>((video.textAttribute & 0x8F) | ((colour & 0x07) << 4));
}

void ConsoleWrite(std::string_view text) {
    for (const char character : text) {
        // Every byte is stored as a visible cell, even CR or LF; only ConsoleWriteLn and a full
        // row start a new line.
        CellRef(video.cursorColumn - 1, video.cursorRow - 1) =
            Cell{static_cast<std::uint8_t>(character), video.textAttribute};
        // The wrap comes right after column 80 is filled, so a character in the last cell of the
        // screen scrolls it at once.
        if (video.cursorColumn == ScreenColumns) {
            NextLine();
        } else {
            ++video.cursorColumn;
        }
    }
}

void ConsoleWriteLn() { NextLine(); }

void ClearScreen() {
    video.cells.fill(Cell{' ', video.textAttribute});
    video.cursorColumn = 1;
    video.cursorRow = 1;
}

void SetCursorType(CursorType type) { video.cursorType = type; }
CursorType GetCursorType() { return video.cursorType; }
bool CursorVisible() { return (video.cursorType.StartLine & 0x20) == 0; }

Cell ReadCellAtCursor() { return CellRef(video.cursorColumn - 1, video.cursorRow - 1); }

namespace {

struct Window {
    int left, top, right, bottom;
};

// Cuts the window down to the screen in place; false means that nothing is left and its bounds
// must not be used.
bool ClipWindow(Window& window) {
    window.left = std::max(window.left, 0);
    window.top = std::max(window.top, 0);
    window.right = std::min(window.right, ScreenColumns - 1);
    window.bottom = std::min(window.bottom, ScreenRows - 1);
    return window.left <= window.right && window.top <= window.bottom;
}

void BlankRow(const Window& window, int row, std::uint8_t attribute) {
    for (int column = window.left; column <= window.right; ++column) {
        CellRef(column, row) = Cell{' ', attribute};
    }
}

}  // namespace

void ScrollWindowUp(int left, int top, int right, int bottom, std::uint8_t attribute) {
    Window window{left, top, right, bottom};
    if (!ClipWindow(window)) {
        return;
    }
    // Goes from the top down so that each row is copied before it is overwritten. A window of one
    // row skips the loop and is only blanked.
    for (int row = window.top; row < window.bottom; ++row) {
        for (int column = window.left; column <= window.right; ++column) {
            CellRef(column, row) = CellRef(column, row + 1);
        }
    }
    BlankRow(window, window.bottom, attribute);
}

void ScrollWindowDown(int left, int top, int right, int bottom, std::uint8_t attribute) {
    Window window{left, top, right, bottom};
    if (!ClipWindow(window)) {
        return;
    }
    // Goes from the bottom up; the other way round, the top row would be copied into every row
    // below it.
    for (int row = window.bottom; row > window.top; --row) {
        for (int column = window.left; column <= window.right; ++column) {
            CellRef(column, row) = CellRef(column, row - 1);
        }
    }
    BlankRow(window, window.top, attribute);
}

int VideoMode() { return video.videoMode; }
void SetVideoMode(int mode) { video.videoMode = mode; }

void ResetVideo() { video = VideoState{}; }

}  // namespace platform
