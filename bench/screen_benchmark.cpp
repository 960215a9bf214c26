// The screen work behind every box: whole rows written straight into the cell
// array, a frame with its shadow, and a full-screen region saved and put back
// (which goes cell by cell, as the BIOS did).
#include <benchmark/benchmark.h>

#include <string>

#include "console/frame.h"
#include "console/region_stack.h"
#include "console/screen.h"
#include "platform/video.h"

namespace {

void FastWriteWholeScreen(benchmark::State& state) {
    platform::ResetVideo();
    const std::string row(80, static_cast<char>(176));
    for (auto _ : state) {
        for (int line = 0; line < 25; ++line) console::FastWrite(0, line, 0x1F, row);
        benchmark::DoNotOptimize(platform::Cells());
    }
}
BENCHMARK(FastWriteWholeScreen);

void DrawFrameWithShadow(benchmark::State& state) {
    platform::ResetVideo();
    for (auto _ : state) {
        console::DrawFrame(2, 3, 78, 22, 7, 0);
        benchmark::DoNotOptimize(platform::Cells());
    }
}
BENCHMARK(DrawFrameWithShadow);

void PushAndPopWholeScreen(benchmark::State& state) {
    platform::ResetVideo();
    console::ResetRegionStack();
    for (auto _ : state) {
        console::PushRegion(1, 1, 80, 25);
        console::PopRegion(1, 1, 80, 25);
        benchmark::DoNotOptimize(platform::Cells());
    }
}
BENCHMARK(PushAndPopWholeScreen);

}  // namespace
