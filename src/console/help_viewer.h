// The F1 help viewer and its scroll bar, and where help files are found.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace console {

void ShowHelp(const std::string& topic);
void DrawScrollBar(int column, int row, int length, std::int32_t position, std::int32_t total);

// Where a help file missing from the current directory is looked for next, in
// order: only the data directory beside the program (../share/sparked from
// the directory that holds it); tests put their own directories here.
extern std::vector<std::string> HelpDirectories;

}  // namespace console
