// The code page and colour mapping of the terminal: which curses cell shows a
// PC cell (its Unicode glyph, or a line-drawing or ASCII stand-in where the
// locale is not UTF-8) and the colour pairs that show the PC's colours.
#pragma once

#ifndef NCURSES_NOMACROS
#define NCURSES_NOMACROS
#endif
#include <curses.h>

#include <array>

#include "platform/terminal/cell_style.h"
#include "platform/text_colours.h"
#include "platform/video.h"

namespace platform {

// The character set of the user's locale is UTF-8.
bool LocaleIsUtf8();

// What the terminal can show of the PC's colours; starts curses' colours.
ColourDepth ProbeColourDepth();

// The curses cell that shows a PC cell: its glyph, or its stand-in without Unicode.
cchar_t ShownCell(Cell cell, const CellStyle& style, short pair, bool unicode);

// The terminal's sequences for text written after the full-screen display,
// from its terminfo entry: light grey on black in the terminal's own colours,
// every other colour with its background, black too, so that it reads on a
// light theme as well; bold and reverse as the screen shows them. Needs the
// terminal set up by curses; all empty without colour capabilities.
TextColours TextColoursFor(ColourDepth depth);

// Curses colour pairs made as the screen first needs them. Reset reads the
// terminal's entry, so needs the terminal set up by curses.
class ColourPairs {
public:
    void Reset();
    // The pair of a curses foreground and background; 0 once the terminal has no more.
    short PairFor(int foreground, int background);

private:
    std::array<std::array<short, 8>, 16> pairs_{};
    short nextPair_ = 1;
    bool brightAsRgb_ = false;
};

}  // namespace platform
