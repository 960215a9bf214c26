/*
 * Puts text on the screen in two ways. FastWrite stores cells directly at a given position with a
 * given attribute, and the prompt and the background fill are built on it. The Write and Center
 * functions go through the platform console instead, so they depend on the cursor position and on
 * the colours last given to SetColors. The two ways count differently: FastWrite from 0, the
 * cursor from 1.
 */
#include "console/screen.h"

#include <algorithm>

#include "console/text.h"
#include "platform/video.h"

namespace console {

namespace {
constexpr std::size_t MaxFastWriteLength = 80;
constexpr int LastCell = platform::ScreenColumns * platform::ScreenRows - 1;
constexpr std::uint8_t ShadeCharacter = 176;
}  // namespace

// Works on one running cell number, so text that passes the right edge goes on at the start of the
// next row. On an 80-column screen, five characters from column 78 of row 0 put two on that row
// and three on row 1. Text reaching the end of the screen loses its rest; a start before cell 0
// writes nothing at all.
void FastWrite(int column, int row, std::uint8_t attribute, std::string_view text) {
    int cell = row * platform::ScreenColumns + column;
    for (const char character : text.substr(0, MaxFastWriteLength)) {
        if (cell < 0 || cell > LastCell) {
            return;
        }
        platform::StoreCell(cell % platform::ScreenColumns, cell / platform::ScreenColumns,
                            platform::Cell{static_cast<std::uint8_t>(character), attribute});
        ++cell;
    }
}

void SetColors(std::uint8_t fore, std::uint8_t back) {
    platform::TextColor(fore);
    platform::TextBackground(back);
}

void SetColors(ColorPair colors) { SetColors(colors.Fore, colors.Back); }

CursorShape GetCursorShape() { return platform::GetCursorType(); }
void SetCursorShape(std::uint8_t start, std::uint8_t end) { platform::SetCursorType({start, end}); }
void SetCursorShape(CursorShape shape) { platform::SetCursorType(shape); }
// The former shape is not kept here, so a caller that wants it back must call GetCursorShape
// first, as PushRegion does.
void HideCursor() { SetCursorShape(255, 255); }

CursorPos SaveCursorPos() {
    return CursorPos{static_cast<std::uint8_t>(platform::WhereX()), static_cast<std::uint8_t>(platform::WhereY())};
}

void RestoreCursorPos(CursorPos pos) { platform::GotoXY(pos.Column, pos.Row); }

std::uint8_t ReadCharAtCursor() { return platform::ReadCellAtCursor().Character; }

void ShowPrompt(std::string_view text, std::uint8_t fore, std::uint8_t back) {
    // Row 24 counts from 0. Padding to 80 wipes what a longer earlier prompt left behind, and
    // FastWrite cuts anything longer.
    FastWrite(0, 24, Attribute({fore, back}), PadRight(text, 80));
}

namespace {
// Halves round up: 40 - round(length / 2).
int CenteredColumn(std::size_t length) { return 40 - static_cast<int>((length + 1) / 2); }
}  // namespace

// Only the column is chosen; the row stays where the cursor is. Five characters start at column
// 37, four at column 38.
void CenterText(std::string_view text) {
    platform::GotoXY(CenteredColumn(text.size()), platform::WhereY());
    platform::ConsoleWrite(text);
}

void CenterLine(std::string_view text) {
    CenterText(text);
    platform::ConsoleWriteLn();
}

void FillBackground(std::uint8_t fore, std::uint8_t back) {
    // 80 characters is the most one FastWrite call takes, so each row gets its own call.
    const std::string shade(80, static_cast<char>(ShadeCharacter));
    for (int row = 0; row < platform::ScreenRows; ++row) {
        FastWrite(0, row, Attribute({fore, back}), shade);
    }
}

void ScrollUp(int left, int top, int right, int bottom, std::uint8_t attribute) {
    platform::ScrollWindowUp(left, top, right, bottom, attribute);
}

void ScrollDown(int left, int top, int right, int bottom, std::uint8_t attribute) {
    platform::ScrollWindowDown(left, top, right, bottom, attribute);
}

void GotoXY(int column, int row) { platform::GotoXY(column, row); }
void Write(std::string_view text) { platform::ConsoleWrite(text); }

void WriteLn(std::string_view text) {
    platform::ConsoleWrite(text);
    platform::ConsoleWriteLn();
}

}  // namespace console
