// Code page 437, the PC's character set: the glyph each of the 256 codes shows
// (as a Unicode code point), the way back for text typed in UTF-8, and the
// stand-ins a terminal without Unicode shows instead.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform {

// The glyph the PC shows for a code; code 0 shows as a blank.
char32_t Cp437ToUnicode(std::uint8_t code);

// The code that shows a typed character, if code page 437 has it. Only
// printable characters come back: the glyphs of the control codes 0..31 and
// 127 are not typed text, so typing them gives nothing.
std::optional<std::uint8_t> UnicodeToCp437(char32_t codePoint);

// UTF-8 text showing the glyphs of a code page 437 string.
std::string Cp437ToUtf8(std::string_view cp437);

// Text files in UTF-8, as Linux editors write them. Codes below 32 are not
// glyphs in a text file but the control characters they are, so they pass
// as those bytes both ways; every other code becomes its glyph's UTF-8 form
// and back.
std::string Cp437TextToUtf8(std::string_view cp437);

// The whole text is well-formed UTF-8 and holds at least one character
// outside ASCII: only then is a file taken to be UTF-8 rather than code page 437.
bool LooksLikeUtf8(std::string_view text);

// Each character as its code page 437 code, written over the text itself (a
// code is never longer than the character it stands for, so a file is
// turned without a second copy of it); a character that code page 437 cannot
// show, and every byte that is not part of well-formed UTF-8, becomes "?"
// and is counted in unmappable. The length of the code page 437 text.
std::size_t Utf8TextToCp437InPlace(std::span<char> text, std::int64_t& unmappable);

// The terminal line-drawing set (DEC special graphics) that a terminal without
// Unicode still offers; a frame keeps its shape there, single and double lines alike.
enum class LineGlyph {
    None,
    Horizontal,
    Vertical,
    UpperLeft,
    UpperRight,
    LowerLeft,
    LowerRight,
    TeeRight,  // ├: the line goes on to the right
    TeeLeft,   // ┤
    TeeUp,     // ┴
    TeeDown,   // ┬
    Cross,
    Checkerboard,
    Block,
    Bullet,
    Diamond,
    Degree,
    PlusMinus,
    LessEqual,
    GreaterEqual,
    Pi,
    Sterling,
    ArrowLeft,
    ArrowRight,
    ArrowUp,
    ArrowDown,
};

// What a code shows as without Unicode: a line-drawing glyph where one fits,
// and in every case a plain ASCII character for terminals without even those.
struct FallbackGlyph {
    LineGlyph Line = LineGlyph::None;
    char Ascii = ' ';
};
FallbackGlyph Cp437Fallback(std::uint8_t code);

}  // namespace platform
