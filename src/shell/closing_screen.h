// The screen the program ends on, for the terminal it hands back: a DOS
// console kept the closing banner in view after the program ended, so the
// program prints it again once the full-screen display has gone.
#pragma once

#include <string>

#include "platform/text_colours.h"

namespace shell {

// Rows 1 down to the last row that is not blank, each cut after its last
// non-blank character and ended with a newline; as UTF-8 glyphs, or as plain
// ASCII stand-ins for a terminal without Unicode. With colours, each row
// shows its cells' colours and ends with the terminal's own colours again.
std::string ClosingScreenText(bool unicode, const platform::TextColours& colours = {});

}  // namespace shell
