// The stack of saved screen rectangles that lets a box be closed by putting
// back exactly what lay beneath it, with the cursor position of its opening.
#pragma once

#include <cstdint>

namespace console {

constexpr int MaxRegionDepth = 6;

void ResetRegionStack();
int RegionDepth();
// Refused (changes nothing) when the stack is full.
void PushRegion(int left, int top, int right, int bottom);
// Changes nothing when the stack is empty or when it matches a refused push.
void PopRegion(int left, int top, int right, int bottom);

}  // namespace console
