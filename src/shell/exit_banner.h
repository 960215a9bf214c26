// The closing banner: a three-pane box naming the program and where to get
// it, written at the cursor with ordinary console writes.
#pragma once

namespace shell {

// Six rows from the cursor's row, starting at column 1; sets only the
// foreground colour and leaves the cursor at the end of the last row,
// in light grey.
void ExitBanner();

}  // namespace shell
