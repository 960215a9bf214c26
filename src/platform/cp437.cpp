/*
 * Translates text between code page 437 and UTF-8, and gives each code a line glyph and plain
 * character to fall back on. The glyph tables lead from code to code point; a map built from the
 * upper table and the aliases leads back. One strict UTF-8 decoder serves both the test whether a
 * text is UTF-8 and the conversion in place, so the two agree on what is well formed. Codes below
 * 32 are pictures to some functions and control characters to others, which decides which function
 * suits a screen cell and which a text with line ends.
 */
#include "platform/cp437.h"

#include <array>
#include <map>
#include <utility>

namespace platform {

namespace {

// Codes 0..31 and 127..255; 32..126 are ASCII and show as themselves.
constexpr std::array<char32_t, 32> LowGlyphs = {
    U' ', U'☺', U'☻', U'♥', U'♦', U'♣', U'♠', U'•', U'◘', U'○', U'◙', U'♂', U'♀', U'♪', U'♫', U'☼',
    U'►', U'◄', U'↕', U'‼', U'¶', U'§', U'▬', U'↨', U'↑', U'↓', U'→', U'←', U'∟', U'↔', U'▲', U'▼',
};

constexpr char32_t HouseGlyph = U'⌂';

// The index is the code less 128: code 225 is entry 97, the sharp s. The reverse map is built from
// the same positions, so a moved entry changes both directions.
constexpr std::array<char32_t, 128> HighGlyphs = {
    U'Ç', U'ü', U'é', U'â', U'ä', U'à', U'å', U'ç', U'ê', U'ë', U'è', U'ï', U'î', U'ì', U'Ä', U'Å',
    U'É', U'æ', U'Æ', U'ô', U'ö', U'ò', U'û', U'ù', U'ÿ', U'Ö', U'Ü', U'¢', U'£', U'¥', U'₧', U'ƒ',
    U'á', U'í', U'ó', U'ú', U'ñ', U'Ñ', U'ª', U'º', U'¿', U'⌐', U'¬', U'½', U'¼', U'¡', U'«', U'»',
    U'░', U'▒', U'▓', U'│', U'┤', U'╡', U'╢', U'╖', U'╕', U'╣', U'║', U'╗', U'╝', U'╜', U'╛', U'┐',
    U'└', U'┴', U'┬', U'├', U'─', U'┼', U'╞', U'╟', U'╚', U'╔', U'╩', U'╦', U'╠', U'═', U'╬', U'╧',
    U'╨', U'╤', U'╥', U'╙', U'╘', U'╒', U'╓', U'╫', U'╪', U'┘', U'┌', U'█', U'▄', U'▌', U'▐', U'▀',
    U'α', U'ß', U'Γ', U'π', U'Σ', U'σ', U'µ', U'τ', U'Φ', U'Θ', U'Ω', U'δ', U'∞', U'φ', U'ε', U'∩',
    U'≡', U'±', U'≥', U'≤', U'⌠', U'⌡', U'÷', U'≈', U'°', U'∙', U'·', U'√', U'ⁿ', U'²', U'■', U'\u00A0',
};

// Look-alikes that keyboards and other programs produce for some of the
// characters above.
constexpr std::array<std::pair<char32_t, std::uint8_t>, 6> TypedAliases = {{
    {U'\u03B2', 225},  // Greek small beta for the sharp s
    {U'\u03BC', 230},  // Greek small mu for the micro sign
    {U'\u2126', 234},  // ohm sign for capital omega
    {U'\u03D5', 237},  // phi symbol for small phi
    {U'\u2205', 237},  // empty set, drawn alike
    {U'\u2208', 238},  // element of for small epsilon
}};

using L = LineGlyph;

// Indexed by the code itself, in step with LowGlyphs: code 26, the right arrow, gives ArrowRight
// or '>'.
constexpr std::array<FallbackGlyph, 32> LowFallbacks = {{
    {L::None, ' '},       {L::None, 'o'},       {L::None, 'o'},         {L::None, '*'},
    {L::Diamond, '*'},    {L::None, '*'},       {L::None, '*'},         {L::Bullet, 'o'},
    {L::None, '#'},       {L::None, 'o'},       {L::None, '#'},         {L::None, '*'},
    {L::None, '*'},       {L::None, 'd'},       {L::None, 'd'},         {L::None, '*'},
    {L::ArrowRight, '>'}, {L::ArrowLeft, '<'},  {L::None, '|'},         {L::None, '!'},
    {L::None, 'P'},       {L::None, 'S'},       {L::None, '-'},         {L::None, '|'},
    {L::ArrowUp, '^'},    {L::ArrowDown, 'v'},  {L::ArrowRight, '>'},   {L::ArrowLeft, '<'},
    {L::LowerLeft, 'L'},  {L::None, '-'},       {L::ArrowUp, '^'},      {L::ArrowDown, 'v'},
}};

constexpr FallbackGlyph HouseFallback = {L::None, '^'};

// In step with HighGlyphs, again at the code less 128. Code 196, the single horizontal line, gives
// '-' and code 205, the double one, '='; both share the Horizontal shape.
constexpr std::array<FallbackGlyph, 128> HighFallbacks = {{
    // 128: accented letters become their plain letters
    {L::None, 'C'}, {L::None, 'u'}, {L::None, 'e'}, {L::None, 'a'},
    {L::None, 'a'}, {L::None, 'a'}, {L::None, 'a'}, {L::None, 'c'},
    {L::None, 'e'}, {L::None, 'e'}, {L::None, 'e'}, {L::None, 'i'},
    {L::None, 'i'}, {L::None, 'i'}, {L::None, 'A'}, {L::None, 'A'},
    // 144
    {L::None, 'E'}, {L::None, 'a'}, {L::None, 'A'}, {L::None, 'o'},
    {L::None, 'o'}, {L::None, 'o'}, {L::None, 'u'}, {L::None, 'u'},
    {L::None, 'y'}, {L::None, 'O'}, {L::None, 'U'}, {L::None, 'c'},
    {L::Sterling, 'L'}, {L::None, 'Y'}, {L::None, 'P'}, {L::None, 'f'},
    // 160
    {L::None, 'a'}, {L::None, 'i'}, {L::None, 'o'}, {L::None, 'u'},
    {L::None, 'n'}, {L::None, 'N'}, {L::None, 'a'}, {L::None, 'o'},
    {L::None, '?'}, {L::None, '-'}, {L::None, '-'}, {L::None, '%'},
    {L::None, '%'}, {L::None, '!'}, {L::None, '<'}, {L::None, '>'},
    // 176: shades, then the box pieces (double and single lines share a shape)
    {L::Checkerboard, '#'}, {L::Checkerboard, '#'}, {L::Checkerboard, '#'}, {L::Vertical, '|'},
    {L::TeeLeft, '+'}, {L::TeeLeft, '+'}, {L::TeeLeft, '+'}, {L::UpperRight, '+'},
    {L::UpperRight, '+'}, {L::TeeLeft, '+'}, {L::Vertical, '|'}, {L::UpperRight, '+'},
    {L::LowerRight, '+'}, {L::LowerRight, '+'}, {L::LowerRight, '+'}, {L::UpperRight, '+'},
    // 192
    {L::LowerLeft, '+'}, {L::TeeUp, '+'}, {L::TeeDown, '+'}, {L::TeeRight, '+'},
    {L::Horizontal, '-'}, {L::Cross, '+'}, {L::TeeRight, '+'}, {L::TeeRight, '+'},
    {L::LowerLeft, '+'}, {L::UpperLeft, '+'}, {L::TeeUp, '+'}, {L::TeeDown, '+'},
    {L::TeeRight, '+'}, {L::Horizontal, '='}, {L::Cross, '+'}, {L::TeeUp, '+'},
    // 208
    {L::TeeUp, '+'}, {L::TeeDown, '+'}, {L::TeeDown, '+'}, {L::LowerLeft, '+'},
    {L::LowerLeft, '+'}, {L::UpperLeft, '+'}, {L::UpperLeft, '+'}, {L::Cross, '+'},
    {L::Cross, '+'}, {L::LowerRight, '+'}, {L::UpperLeft, '+'}, {L::Block, '#'},
    {L::Block, '#'}, {L::Block, '#'}, {L::Block, '#'}, {L::Block, '#'},
    // 224: Greek and mathematics
    {L::None, 'a'}, {L::None, 'B'}, {L::None, 'G'}, {L::Pi, 'p'},
    {L::None, 'S'}, {L::None, 's'}, {L::None, 'u'}, {L::None, 't'},
    {L::None, 'F'}, {L::None, 'O'}, {L::None, 'O'}, {L::None, 'd'},
    {L::None, '8'}, {L::None, 'f'}, {L::None, 'e'}, {L::None, 'n'},
    // 240
    {L::None, '='}, {L::PlusMinus, '+'}, {L::GreaterEqual, '>'}, {L::LessEqual, '<'},
    {L::None, '('}, {L::None, ')'}, {L::None, '/'}, {L::None, '~'},
    {L::Degree, 'o'}, {L::Bullet, '.'}, {L::Bullet, '.'}, {L::None, 'v'},
    {L::None, 'n'}, {L::None, '2'}, {L::Block, '#'}, {L::None, ' '},
}};

// Built on the first call and kept for the rest of the run. The low pictures and the house sign
// are left out, so a lookup of them finds nothing.
const std::map<char32_t, std::uint8_t>& TypedCodes() {
    static const std::map<char32_t, std::uint8_t> codes = [] {
        std::map<char32_t, std::uint8_t> table;
        for (std::size_t i = 0; i < HighGlyphs.size(); ++i) {
            table.emplace(HighGlyphs[i], static_cast<std::uint8_t>(128 + i));
        }
        for (const auto& [codePoint, code] : TypedAliases) {
            // emplace leaves a key that is already there alone, so an alias cannot displace a
            // glyph of the table above.
            table.emplace(codePoint, code);
        }
        return table;
    }();
    return codes;
}

// Splits the code point into groups of six bits behind a lead byte that tells the length: U+00E9
// becomes C3 A9. The value is not checked, so a surrogate would be written out as it is.
void AppendUtf8(std::string& out, char32_t codePoint) {
    const auto byte = [&out](char32_t value) { out.push_back(static_cast<char>(value)); };
    if (codePoint < 0x80) {
        byte(codePoint);
    } else if (codePoint < 0x800) {
        byte(0xC0 | (codePoint >> 6));
        byte(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        byte(0xE0 | (codePoint >> 12));
        byte(0x80 | ((codePoint >> 6) & 0x3F));
        byte(0x80 | (codePoint & 0x3F));
    } else {
        byte(0xF0 | (codePoint >> 18));
        byte(0x80 | ((codePoint >> 12) & 0x3F));
        byte(0x80 | ((codePoint >> 6) & 0x3F));
        byte(0x80 | (codePoint & 0x3F));
    }
}

}  // namespace

char32_t Cp437ToUnicode(std::uint8_t code) {
    if (code < 32) {
        return LowGlyphs[code];
    }
    if (code < 127) {
        return code;
    }
    if (code == 127) {
        return HouseGlyph;
    }
    return HighGlyphs[code - 128];
}

// Gives no code below 32 and never 127: control characters, the low pictures and the house sign
// all come back empty, and a caller that wants them handles them itself.
std::optional<std::uint8_t> UnicodeToCp437(char32_t codePoint) {
    if (codePoint >= 32 && codePoint <= 126) {
        return static_cast<std::uint8_t>(codePoint);
    }
    const auto& codes = TypedCodes();
    if (const auto found = codes.find(codePoint); found != codes.end()) {
        return found->second;
    }
    return std::nullopt;
}

// For text whose codes below 32 are meant as pictures: byte 13 comes out as a note, not as a
// carriage return. The reserved size is only a start, as one code can take up to three bytes.
std::string Cp437ToUtf8(std::string_view cp437) {
    std::string text;
    text.reserve(cp437.size());
    for (const char c : cp437) {
        AppendUtf8(text, Cp437ToUnicode(static_cast<std::uint8_t>(c)));
    }
    return text;
}

// For text with line ends and tabs: codes below 32 pass through unchanged, so byte 13 stays a
// carriage return. Code 127 still becomes the house sign.
std::string Cp437TextToUtf8(std::string_view cp437) {
    std::string text;
    text.reserve(cp437.size());
    for (const char c : cp437) {
        const auto code = static_cast<std::uint8_t>(c);
        if (code < 32) {
            text.push_back(c);
        } else {
            AppendUtf8(text, Cp437ToUnicode(code));
        }
    }
    return text;
}

namespace {

// The code point of the well-formed UTF-8 sequence at text[at], and its
// length; none for a byte that does not start one (a stray continuation
// byte, an overlong form, a surrogate, a value past U+10FFFF, a cut sequence).
std::optional<std::pair<char32_t, std::size_t>> DecodeUtf8At(std::string_view text, std::size_t at) {
    // The cast matters where char is signed: a byte from 0x80 up would otherwise turn negative and
    // miss the ranges below. The position at must lie inside the text.
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(at);
    if (lead < 0x80) return std::pair{char32_t{lead}, std::size_t{1}};
    std::size_t length = 0;
    char32_t value = 0;
    char32_t smallest = 0;
    // C0 and C1 could only begin overlong forms of ASCII, and leads above F4 only values past
    // U+10FFFF, so neither is accepted as a lead.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
        smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
        smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
        smallest = 0x10000;
    } else {
        return std::nullopt;
    }
    if (at + length > text.size()) return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
        const std::uint8_t next = byte(at + i);
        if ((next & 0xC0) != 0x80) return std::nullopt;
        // Each continuation byte adds six bits: E2 82 AC goes from 2 to 0x82 to 0x20AC.
        value = (value << 6) | (next & 0x3F);
    }
    // What the lead byte alone cannot rule out: E0 80 80 gives 0, below the smallest value for
    // three bytes, and F4 90 80 80 gives 0x110000.
    if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return std::nullopt;
    return std::pair{value, length};
}

}  // namespace

// One malformed byte is enough for false. Plain ASCII and empty text give false too, as nothing in
// them speaks for UTF-8.
bool LooksLikeUtf8(std::string_view text) {
    bool beyondAscii = false;
    for (std::size_t at = 0; at < text.size();) {
        const auto decoded = DecodeUtf8At(text, at);
        if (!decoded) return false;
        beyondAscii = beyondAscii || decoded->first >= 0x80;
        at += decoded->second;
    }
    return beyondAscii;
}

// Returns the new length; the bytes behind it keep their old content, so the caller has to cut
// there. The bytes C3 A9 E2 82 AC become code 130 and '?', length 2, with one added to unmappable.
// That count is added to, not reset, so it can run on over several texts.
std::size_t Utf8TextToCp437InPlace(std::span<char> text, std::int64_t& unmappable) {
    const std::string_view utf8(text.data(), text.size());
    std::size_t length = 0;  // never past at, so only bytes already decoded are written over
    for (std::size_t at = 0; at < utf8.size();) {
        const auto decoded = DecodeUtf8At(utf8, at);
        char code = '?';
        if (!decoded) {
            // Only one byte is skipped, and decoding starts afresh at the next: a text that ends
            // in the cut sequence E2 82 yields two '?' and counts two.
            ++at;
        } else {
            const char32_t codePoint = decoded->first;
            at += decoded->second;
            // Taken before the lookup, which would refuse control characters, so that line ends
            // and tabs survive.
            if (codePoint < 0x80) {
                code = static_cast<char>(codePoint);
            } else if (codePoint == HouseGlyph) {
                code = static_cast<char>(127);
            } else if (const auto found = UnicodeToCp437(codePoint)) {
                code = static_cast<char>(*found);
            }
        }
        // A "?" of the text itself is no character lost.
        if (code == '?' && (!decoded || decoded->first != U'?')) ++unmappable;
        text[length++] = code;
    }
    return length;
}

// Uses the same division of codes as Cp437ToUnicode; 32 to 126 need no table, being their own
// plain character.
FallbackGlyph Cp437Fallback(std::uint8_t code) {
    if (code < 32) {
        return LowFallbacks[code];
    }
    if (code < 127) {
        return FallbackGlyph{LineGlyph::None, static_cast<char>(code)};
    }
    if (code == 127) {
        return HouseFallback;
    }
    return HighFallbacks[code - 128];
}

}  // namespace platform
