// The PC's 80 x 25 text screen: the cell array (code page 437 character and
// attribute per cell), the console cursor and text attribute with the console's
// output rules, and the BIOS video services the toolkit relies on.
// The cell array is the truth; backends only show it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

constexpr int ScreenColumns = 80;
constexpr int ScreenRows = 25;
constexpr int MonochromeVideoMode = 7;
constexpr int ColourVideoMode = 3;

struct Cell {
    std::uint8_t Character = ' ';
    std::uint8_t Attribute = 0x07;
    bool operator==(const Cell&) const = default;
};

using CellArray = std::array<Cell, ScreenColumns * ScreenRows>;

// Direct screen buffer access, video coordinates (0-based). Stores outside the
// screen are ignored; reads outside it give a blank cell.
Cell ReadCell(int column, int row);
void StoreCell(int column, int row, Cell cell);
const CellArray& Cells();

// The screen as text: row 1..25 as 80 code page 437 bytes, and the whole
// screen as UTF-8 lines for messages.
std::string ScreenRow(int row);
std::string ScreenDump();

// Console cursor, console coordinates (1-based). A move outside the screen is ignored.
void GotoXY(int column, int row);
int WhereX();
int WhereY();

// Current text attribute and the console's colour rules.
std::uint8_t TextAttr();
void SetTextAttr(std::uint8_t attribute);
void TextColor(int colour);       // 0..15 clears blink, 16.. sets it
void TextBackground(int colour);  // colour mod 8 into bits 4-6

// Console output at the cursor: wraps after column 80, scrolls past row 25.
void ConsoleWrite(std::string_view text);
void ConsoleWriteLn();
void ClearScreen();

// BIOS cursor type: a start line with bit 5 set (or 255) hides the cursor.
struct CursorType {
    std::uint8_t StartLine = 7;
    std::uint8_t EndLine = 8;
    bool operator==(const CursorType&) const = default;
};
void SetCursorType(CursorType type);
CursorType GetCursorType();
bool CursorVisible();

// BIOS function 08h: the cell under the console cursor.
Cell ReadCellAtCursor();

// BIOS functions 06h/07h: scroll an inclusive rectangle (video coordinates) one line.
void ScrollWindowUp(int left, int top, int right, int bottom, std::uint8_t attribute);
void ScrollWindowDown(int left, int top, int right, int bottom, std::uint8_t attribute);

int VideoMode();
void SetVideoMode(int mode);

// Power-on state: blank screen in attribute 07h, cursor at (1, 1), underline cursor.
void ResetVideo();

}  // namespace platform
