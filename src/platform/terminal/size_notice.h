// The notice a terminal too small for the 80 x 25 screen shows instead of it.
#pragma once

#include <string>
#include <vector>

namespace platform {

bool TerminalTooSmall(int columns, int rows);

// The notice broken into lines of at most `columns` characters at blanks.
std::vector<std::string> SizeNoticeLines(int columns, int rows);

}  // namespace platform
