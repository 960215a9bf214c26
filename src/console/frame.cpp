/*
 * Draws a double-line box straight onto the screen, one row string at a time, then recolours the
 * cells just right of and below it as a shadow. Coordinates come in 1-based, as GotoXY takes them,
 * while FastWrite counts from 0, hence the many "- 1" terms. Titles are written separately, over a
 * frame already drawn.
 */
#include "console/frame.h"

#include <string>

#include "console/screen.h"
#include "console/toolkit.h"
#include "platform/video.h"

namespace console {

namespace {

constexpr char TopLeft = static_cast<char>(201);
constexpr char Horizontal = static_cast<char>(205);
constexpr char TopRight = static_cast<char>(187);
constexpr char Vertical = static_cast<char>(186);
constexpr char BottomLeft = static_cast<char>(200);
constexpr char BottomRight = static_cast<char>(188);
// Foreground 8 on background 0, as Attribute packs them.
constexpr std::uint8_t ShadowAttribute = 8;

// A width below 2 still gives both edge characters.
std::string FrameRow(char left, char fill, char right, int width) {
    return left + std::string(static_cast<std::size_t>(std::max(width - 2, 0)), fill) + right;
}

// Darkens the cell right of the box on one row, keeping its character.
void RightShadow(int right, int row) {
    if (right >= platform::ScreenColumns) {
        return;
    }
    // The character is read at the cursor, so the cursor must move there first.
    GotoXY(right + 1, row);
    FastWrite(right, row - 1, ShadowAttribute, std::string(1, static_cast<char>(ReadCharAtCursor())));
}

void BottomShadow(int left, int right, int bottom) {
    if (bottom >= platform::ScreenRows) {
        return;
    }
    std::string characters;
    // Starts one column in and ends one past the box, filling the corner RightShadow leaves; box
    // columns 4 to 76 shade 5 to 77.
    for (int column = left + 1; column <= right + 1 && column <= platform::ScreenColumns; ++column) {
        GotoXY(column, bottom + 1);
        characters.push_back(static_cast<char>(ReadCharAtCursor()));
    }
    FastWrite(left, bottom, ShadowAttribute, characters);
}

}  // namespace

void DrawFrame(int left, int top, int right, int bottom, std::uint8_t fore, std::uint8_t back) {
    const CursorShape shape = GetCursorShape();
    HideCursor();
    const std::uint8_t attribute = Attribute({fore, back});
    const int width = right - left + 1;
    FastWrite(left - 1, top - 1, attribute, FrameRow(TopLeft, Horizontal, TopRight, width));
    for (int row = top + 1; row < bottom; ++row) {
        FastWrite(left - 1, row - 1, attribute, FrameRow(Vertical, ' ', Vertical, width));
        RightShadow(right, row);
    }
    FastWrite(left - 1, bottom - 1, attribute, FrameRow(BottomLeft, Horizontal, BottomRight, width));
    RightShadow(right, bottom);
    BottomShadow(left, right, bottom);
    // Only the shape is restored; the shadow reads may have moved the cursor.
    SetCursorShape(shape);
}

void DrawFrameTitle(int column, int row, std::string_view title) {
    const std::uint8_t normal = Attribute(NormalColors);
    FastWrite(column - 1, row - 1, normal, "[");
    FastWrite(column, row - 1, Attribute(TitleColors), title);
    // With column 6 and a 13-character title, the brackets land in columns 6 and 20.
    FastWrite(column + static_cast<int>(title.size()), row - 1, normal, "]");
}

}  // namespace console
