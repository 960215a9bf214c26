#include "platform/terminal/terminal_colours.h"

#include <langinfo.h>

#include <array>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/cp437.h"
#include "platform/terminal/terminfo.h"

namespace platform {

namespace {

chtype LineGlyphCharacter(LineGlyph glyph) {
    switch (glyph) {
        case LineGlyph::Horizontal: return ACS_HLINE;
        case LineGlyph::Vertical: return ACS_VLINE;
        case LineGlyph::UpperLeft: return ACS_ULCORNER;
        case LineGlyph::UpperRight: return ACS_URCORNER;
        case LineGlyph::LowerLeft: return ACS_LLCORNER;
        case LineGlyph::LowerRight: return ACS_LRCORNER;
        case LineGlyph::TeeRight: return ACS_LTEE;
        case LineGlyph::TeeLeft: return ACS_RTEE;
        case LineGlyph::TeeUp: return ACS_BTEE;
        case LineGlyph::TeeDown: return ACS_TTEE;
        case LineGlyph::Cross: return ACS_PLUS;
        case LineGlyph::Checkerboard: return ACS_CKBOARD;
        case LineGlyph::Block: return ACS_BLOCK;
        case LineGlyph::Bullet: return ACS_BULLET;
        case LineGlyph::Diamond: return ACS_DIAMOND;
        case LineGlyph::Degree: return ACS_DEGREE;
        case LineGlyph::PlusMinus: return ACS_PLMINUS;
        case LineGlyph::LessEqual: return ACS_LEQUAL;
        case LineGlyph::GreaterEqual: return ACS_GEQUAL;
        case LineGlyph::Pi: return ACS_PI;
        case LineGlyph::Sterling: return ACS_STERLING;
        case LineGlyph::ArrowLeft: return ACS_LARROW;
        case LineGlyph::ArrowRight: return ACS_RARROW;
        case LineGlyph::ArrowUp: return ACS_UARROW;
        case LineGlyph::ArrowDown: return ACS_DARROW;
        case LineGlyph::None: break;
    }
    return ' ';
}

// The PC's colours as RGB values, in curses' order of colours.
constexpr std::array<int, 16> PcRgbOfCursesColour = {
    0x000000, 0xAA0000, 0x00AA00, 0xAA5500, 0x0000AA, 0xAA00AA, 0x00AAAA, 0xAAAAAA,
    0x555555, 0xFF5555, 0x55FF55, 0xFFFF55, 0x5555FF, 0xFF55FF, 0x55FFFF, 0xFFFFFF,
};
constexpr int FirstBrightColour = 8;

// A direct-colour entry (xterm-direct) takes the colour numbers past its few
// palette colours as RGB values: bright white, 15, would be the blue 0,0,15,
// all but black. There the bright colours go as their RGB values instead.
bool BrightColoursAreRgb() {
    const std::string foreground = TerminfoString("setaf");
    if (foreground.empty() || TerminfoNumber("colors") <= 256) {
        return false;
    }
    const char* sequence = tiparm(foreground.c_str(), FirstBrightColour);
    const std::string_view shown = sequence != nullptr ? sequence : "";
    // SGR 38;2 (or 38:2) is the form that gives a colour by its RGB value.
    return shown.find("38;2") != std::string_view::npos || shown.find("38:2") != std::string_view::npos;
}

int TerminalColour(int cursesColour, bool brightAsRgb) {
    return brightAsRgb && cursesColour >= FirstBrightColour ? PcRgbOfCursesColour[cursesColour] : cursesColour;
}

// The PC's ordinary text, light grey on black, is what the terminal's own
// colours stand for, whatever its theme: on a white background light grey
// could not be read.
bool IsPlainText(const CellStyle& style) {
    return style.Foreground == COLOR_WHITE && style.Background == COLOR_BLACK && !style.Bold && !style.Reverse;
}

attr_t Attributes(const CellStyle& style) {
    attr_t attributes = A_NORMAL;
    if (style.Bold) attributes |= A_BOLD;
    if (style.Blink) attributes |= A_BLINK;
    if (style.Reverse) attributes |= A_REVERSE;
    return attributes;
}

}  // namespace

bool LocaleIsUtf8() {
    const char* codeset = nl_langinfo(CODESET);
    return codeset != nullptr && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

ColourDepth ProbeColourDepth() {
    if (!has_colors() || start_color() != OK || COLORS < 8) {
        return ColourDepth::Monochrome;
    }
    // Every cell is drawn in colours of its own pair, so pair 0 is only what
    // curses clears with. As the terminal's own colours it matches a line the
    // terminal itself blanks, which spares a line of spaces after each scroll
    // on a terminal that does not clear in the current colours.
    use_default_colors();
    // All 16 x 8 combinations must fit, or bright has to be shown as bold.
    if (COLORS >= 16 && COLOR_PAIRS > 16 * 8) {
        return ColourDepth::SixteenColours;
    }
    return ColourDepth::EightColours;
}

cchar_t ShownCell(Cell cell, const CellStyle& style, short pair, bool unicode) {
    attr_t attributes = Attributes(style);
    wchar_t text[2] = {L' ', L'\0'};
    if (unicode) {
        text[0] = static_cast<wchar_t>(Cp437ToUnicode(cell.Character));
    } else {
        const FallbackGlyph fallback = Cp437Fallback(cell.Character);
        if (fallback.Line != LineGlyph::None) {
            const chtype glyph = LineGlyphCharacter(fallback.Line);
            text[0] = static_cast<wchar_t>(glyph & A_CHARTEXT);
            attributes |= glyph & A_ATTRIBUTES & ~A_COLOR;
        } else {
            text[0] = static_cast<wchar_t>(static_cast<unsigned char>(fallback.Ascii));
        }
    }
    cchar_t shown{};
    setcchar(&shown, text, attributes, pair, nullptr);
    return shown;
}

TextColours TextColoursFor(ColourDepth depth) {
    TextColours colours;
    const std::string plain = TerminfoString("sgr0");
    const std::string bold = TerminfoString("bold");
    const std::string reverse = TerminfoString("rev");
    const std::string foreground = TerminfoString("setaf");
    const std::string background = TerminfoString("setab");
    const bool coloured = depth != ColourDepth::Monochrome && !foreground.empty() && !background.empty();
    const bool brightAsRgb = BrightColoursAreRgb();
    if (plain.empty() || (!coloured && bold.empty())) {
        return colours;
    }
    const auto colour = [](const std::string& capability, int number) {
        const char* sequence = tiparm(capability.c_str(), number);
        return sequence != nullptr ? std::string(sequence) : std::string();
    };
    for (int attribute = 0; attribute < 256; ++attribute) {
        const CellStyle style = StyleForAttribute(static_cast<std::uint8_t>(attribute), depth);
        std::string sequence = plain;
        if (style.Bold) sequence += bold;
        if (style.Reverse) sequence += reverse;
        if (coloured && !IsPlainText(style)) {
            sequence += colour(foreground, TerminalColour(style.Foreground, brightAsRgb));
            sequence += colour(background, TerminalColour(style.Background, brightAsRgb));
        }
        colours.ForAttribute[static_cast<std::size_t>(attribute)] = sequence;
    }
    colours.Reset = plain + TerminfoString("op");
    return colours;
}

void ColourPairs::Reset() {
    pairs_ = {};
    nextPair_ = 1;
    brightAsRgb_ = BrightColoursAreRgb();
}

short ColourPairs::PairFor(int foreground, int background) {
    short& pair = pairs_[static_cast<std::size_t>(foreground)][static_cast<std::size_t>(background)];
    if (pair == 0 && nextPair_ < COLOR_PAIRS) {
        init_extended_pair(nextPair_, TerminalColour(foreground, brightAsRgb_), TerminalColour(background, brightAsRgb_));
        pair = nextPair_++;
    }
    return pair;
}

}  // namespace platform
