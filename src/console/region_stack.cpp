/*
 * Keeps the screen cells and cursor position beneath each opened box in a fixed array used as a
 * stack, and writes them back when the box closes. PushRegion reads the cells of a rectangle into
 * the next free level, and PopRegion stores the top level back to the screen. Pops must run in the
 * reverse order of the pushes and name the same rectangle, since the bounds are not kept with the
 * level. Both work on the depth counter and the count of refused pushes, which ResetRegionStack
 * sets to zero.
 */
#include "console/region_stack.h"

#include <array>
#include <string>

#include "console/screen.h"
#include "platform/video.h"

namespace console {

namespace {

// Each level has room for the whole screen, so a cell is kept at its own screen position whatever
// the rectangle. A push refreshes only the cells inside its rectangle; the others hold what
// earlier use of the level left there.
struct SavedRegion {
    CursorPos SavedCursor;
    std::array<std::uint8_t, platform::ScreenColumns * platform::ScreenRows> Characters{};
    std::array<std::uint8_t, platform::ScreenColumns * platform::ScreenRows> Attributes{};
};

std::array<SavedRegion, MaxRegionDepth> levels;
int depth = 0;
// Pushes refused because the stack was full; their pops must change nothing.
int refusedPushes = 0;

// Takes console coordinates, which count from 1: column 1, row 1 is index 0, and column 3, row 2
// is ScreenColumns + 2.
std::size_t CellIndex(int column, int row) {
    return static_cast<std::size_t>((row - 1) * platform::ScreenColumns + (column - 1));
}

bool InsideScreen(int column, int row) {
    return column >= 1 && column <= platform::ScreenColumns && row >= 1 && row <= platform::ScreenRows;
}

}  // namespace

void ResetRegionStack() {
    depth = 0;
    refusedPushes = 0;
}

int RegionDepth() { return depth; }

void PushRegion(int left, int top, int right, int bottom) {
    // Without this test a seventh nested push would index past the six levels.
    if (depth == MaxRegionDepth) {
        ++refusedPushes;
        return;
    }
    SavedRegion& level = levels[static_cast<std::size_t>(depth)];
    ++depth;
    // Taken before the loop, because reading a cell moves the cursor to it.
    level.SavedCursor = SaveCursorPos();
    const CursorShape shape = GetCursorShape();
    HideCursor();
    for (int row = top; row <= bottom; ++row) {
        for (int column = left; column <= right; ++column) {
            if (!InsideScreen(column, row)) {
                continue;
            }
            platform::GotoXY(column, row);
            const platform::Cell cell = platform::ReadCellAtCursor();
            level.Characters[CellIndex(column, row)] = cell.Character;
            level.Attributes[CellIndex(column, row)] = cell.Attribute;
        }
    }
    RestoreCursorPos(level.SavedCursor);
    SetCursorShape(shape);
}

void PopRegion(int left, int top, int right, int bottom) {
    // Refused pushes are the innermost ones, so their pops arrive first. After eight pushes depth
    // is 6 and two were refused: two pops only count down, and the third restores the sixth level.
    if (refusedPushes > 0) {
        --refusedPushes;
        return;
    }
    if (depth == 0) {
        return;
    }
    const SavedRegion& level = levels[static_cast<std::size_t>(depth - 1)];
    const CursorShape shape = GetCursorShape();
    HideCursor();
    for (int row = top; row <= bottom; ++row) {
        for (int column = left; column <= right; ++column) {
            if (!InsideScreen(column, row)) {
                continue;
            }
            const std::size_t index = CellIndex(column, row);
            // FastWrite counts from 0, hence the minus 1. Cells go one at a time because each has
            // its own attribute.
            FastWrite(column - 1, row - 1, level.Attributes[index],
                      std::string(1, static_cast<char>(level.Characters[index])));
        }
    }
    // The position is the one from the push, while the shape is the one in force when the pop
    // began.
    RestoreCursorPos(level.SavedCursor);
    SetCursorShape(shape);
    --depth;
}

}  // namespace console
