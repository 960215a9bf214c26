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
// as those bytes, all but the ones that would break the file's lines or a
// terminal showing it (LF, CR, Ctrl-Z, Esc): those are written as their
// glyphs, which the reading below turns back into the same codes. Every
// other code becomes its glyph's UTF-8 form and back.
std::string Cp437TextToUtf8(std::string_view cp437);

// A well-formed UTF-8 character: its code point and its length in bytes.
struct Utf8Character {
    char32_t codePoint = 0;
    std::size_t length = 0;
};
// The character that starts at text[at]; none for a byte that starts no
// well-formed one (a stray continuation byte, an overlong form, a
// surrogate, a value past U+10FFFF, a cut sequence).
std::optional<Utf8Character> Utf8CharacterAt(std::string_view text, std::size_t at);

// A character of a text file that code page 437 holds, as a glyph or (for
// typographic punctuation: ’ “ – …) in its plain form.
bool Cp437HoldsTextCharacter(char32_t codePoint);

// What the bytes of a text say of whether it is UTF-8. Code page 437 text
// makes two-byte UTF-8 now and then (the corners ╔╗ are C9 BB), mostly a
// character that code page 437 lacks, and longer forms hardly ever; so a
// two-byte character it lacks, or more stray bytes than characters, says
// the text is no UTF-8.
struct Utf8Evidence {
    std::int64_t characters = 0;  // UTF-8 characters that say the text is UTF-8
    std::int64_t against = 0;     // two-byte characters that code page 437 lacks
    std::int64_t stray = 0;       // bytes beyond ASCII that are part of no character

    // Counts what starts at text[at], a byte beyond ASCII, and gives its length.
    std::size_t Count(std::string_view text, std::size_t at);
    // Counts all of text, which holds whole characters.
    void Add(std::string_view text);
    bool BeyondAscii() const { return characters + against + stray > 0; }
    bool SaysUtf8() const { return characters > 0 && against == 0 && stray <= characters; }
};

// Text file bytes as code page 437 text, at most maxCharacters of it. A
// character that code page 437 cannot show becomes "?" and is counted in
// unmappable; typographic punctuation becomes its plain form (' " - ...).
// In UTF-8, a byte that is no part of a well-formed character is taken as
// Windows-1252, as a line pasted from an older program is.
std::string Utf8TextToCp437(std::string_view utf8, std::size_t maxCharacters, std::int64_t& unmappable);
std::string Latin1TextToCp437(std::string_view latin1, std::size_t maxCharacters, std::int64_t& unmappable);
std::string Windows1252TextToCp437(std::string_view text, std::size_t maxCharacters, std::int64_t& unmappable);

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
