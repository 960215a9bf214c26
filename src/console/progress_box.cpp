#include "console/progress_box.h"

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

}  // namespace

void ProgressOpen(int row, std::string_view title) {
    PushRegion(1, row, 80, row + 4);
    DrawFrame(2, row, 79, row + 3, ProgressFore, ProgressBack);
    SetColors(ProgressFore, ProgressBack);
    GotoXY(4, row + 1);
    CenterText(title);
    GotoXY(4, row + 2);
    Write("%  0 " + std::string(BarCells, EmptyCell));
}

void ProgressStep(int row, std::int32_t done, std::int32_t total) {
    SetColors(ProgressFore, ProgressBack);
    GotoXY(5, row + 2);
    // A total of 0 never comes from the callers; it shows as complete.
    const double share = total > 0 ? static_cast<double>(done) / total : 1.0;
    Write(RightAligned(static_cast<std::int64_t>(share * 100), 3) + " ");
    std::string bar;
    for (int i = 1; i <= BarCells; ++i) {
        bar.push_back(share >= static_cast<double>(i) / BarCells ? FullCell : EmptyCell);
    }
    Write(bar);
    platform::RequestFrame();
}

void ProgressClose(int row) { PopRegion(1, row, 80, row + 4); }

}  // namespace console
