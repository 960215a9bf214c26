#include "console/progress_box.h"

#include <algorithm>
#include <string>

#include "console/frame.h"
#include "console/region_stack.h"
#include "console/screen.h"
#include "console/text.h"
#include "platform/backend.h"

namespace console {

namespace {

constexpr std::uint8_t ProgressFore = 15;
constexpr std::uint8_t ProgressBack = 4;
constexpr int BarCells = 69;
constexpr char EmptyCell = static_cast<char>(176);
constexpr char FullCell = static_cast<char>(219);

// What the bar shows now: a long run steps it for every record, but it
// changes at most some hundred and seventy times, so it is drawn only then.
struct ShownProgress {
    int row = 0;
    std::int64_t percent = -1;
    int filled = -1;
};
ShownProgress shown;

// The cells i (1..69) for which share is at least i / 69, both quotients in
// floating point as the bar has always been judged.
int FilledCells(double share) {
    int filled = std::clamp(static_cast<int>(share * BarCells), 0, BarCells);
    while (filled < BarCells && share >= static_cast<double>(filled + 1) / BarCells) ++filled;
    while (filled > 0 && share < static_cast<double>(filled) / BarCells) --filled;
    return filled;
}

}  // namespace

void ProgressOpen(int row, std::string_view title) {
    PushRegion(1, row, 80, row + 4);
    DrawFrame(2, row, 79, row + 3, ProgressFore, ProgressBack);
    SetColors(ProgressFore, ProgressBack);
    GotoXY(4, row + 1);
    CenterText(title);
    GotoXY(4, row + 2);
    Write("%  0 " + std::string(BarCells, EmptyCell));
    shown = ShownProgress{row, 0, 0};
}

void ProgressStep(int row, std::int32_t done, std::int32_t total) {
    SetColors(ProgressFore, ProgressBack);
    // A total of 0 never comes from the callers; it shows as complete.
    const double share = total > 0 ? static_cast<double>(done) / total : 1.0;
    const std::int64_t percent = static_cast<std::int64_t>(share * 100);
    const int filled = FilledCells(share);
    if (row == shown.row && percent == shown.percent && filled == shown.filled) {
        // The cursor ends where drawing the bar would have left it.
        GotoXY(5 + 4 + BarCells, row + 2);
    } else {
        GotoXY(5, row + 2);
        Write(RightAligned(percent, 3) + " ");
        Write(std::string(static_cast<std::size_t>(filled), FullCell) +
              std::string(static_cast<std::size_t>(BarCells - filled), EmptyCell));
        shown = ShownProgress{row, percent, filled};
    }
    platform::RequestFrame();
}

void ProgressClose(int row) {
    PopRegion(1, row, 80, row + 4);
    shown = ShownProgress{};
}

}  // namespace console
