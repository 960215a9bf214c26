// Writing to the screen: direct stores into the cell array, the console's
// current colours, cursor shape and position, the bottom-row prompt, centred
// text, the background fill, window scrolling and reading a cell back.
#pragma once

#include <cstdint>
#include <string_view>

#include "console/colors.h"
#include "platform/video.h"

namespace console {

using CursorShape = platform::CursorType;

struct CursorPos {
    std::uint8_t Column = 1;
    std::uint8_t Row = 1;
};

// Video coordinates (0-based). Writes at most 80 characters and never past the
// last cell of the screen.
void FastWrite(int column, int row, std::uint8_t attribute, std::string_view text);
void SetColors(std::uint8_t fore, std::uint8_t back);
void SetColors(ColorPair colors);

CursorShape GetCursorShape();
void SetCursorShape(std::uint8_t start, std::uint8_t end);
void SetCursorShape(CursorShape shape);
void HideCursor();
CursorPos SaveCursorPos();
void RestoreCursorPos(CursorPos pos);

std::uint8_t ReadCharAtCursor();

void ShowPrompt(std::string_view text, std::uint8_t fore, std::uint8_t back);
void CenterLine(std::string_view text);
void CenterText(std::string_view text);
void FillBackground(std::uint8_t fore, std::uint8_t back);

// Video coordinates, inclusive.
void ScrollUp(int left, int top, int right, int bottom, std::uint8_t attribute);
void ScrollDown(int left, int top, int right, int bottom, std::uint8_t attribute);

// Console writes at the cursor in the current attribute (console coordinates).
void GotoXY(int column, int row);
void Write(std::string_view text);
void WriteLn(std::string_view text = {});

}  // namespace console
