#include "platform/cp437.h"

#include <algorithm>
#include <array>
#include <iterator>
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

namespace {

// The control codes that a text file cannot hold as they are: they end its
// lines (LF, CR) or the file (Ctrl-Z), or drive the terminal that shows it (Esc).
constexpr std::uint8_t LineBreakingCodes[] = {10, 13, 26, 27};

bool WrittenAsGlyph(std::uint8_t code) {
    return std::find(std::begin(LineBreakingCodes), std::end(LineBreakingCodes), code) != std::end(LineBreakingCodes);
}

}  // namespace

std::string Cp437TextToUtf8(std::string_view cp437) {
    std::string text;
    text.reserve(cp437.size());
    for (const char c : cp437) {
        const auto code = static_cast<std::uint8_t>(c);
        if (code < 32 && !WrittenAsGlyph(code)) {
            text.push_back(c);
        } else {
            AppendUtf8(text, Cp437ToUnicode(code));
        }
    }
    return text;
}

std::optional<Utf8Character> Utf8CharacterAt(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(at);
    if (lead < 0x80) return Utf8Character{lead, 1};
    std::size_t length = 0;
    char32_t value = 0;
    char32_t smallest = 0;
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
        value = (value << 6) | (next & 0x3F);
    }
    if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return std::nullopt;
    return Utf8Character{value, length};
}

namespace {

// Punctuation that word processors and web pages put in place of the plain
// characters a PC types.
constexpr std::array<std::pair<char32_t, std::string_view>, 20> PlainForms = {{
    {U'\u2018', "'"}, {U'\u2019', "'"}, {U'\u201A', "'"}, {U'\u201B', "'"}, {U'\u2032', "'"},
    {U'\u201C', "\""}, {U'\u201D', "\""}, {U'\u201E', "\""}, {U'\u201F', "\""}, {U'\u2033', "\""},
    {U'\u2010', "-"}, {U'\u2011', "-"}, {U'\u2012', "-"}, {U'\u2013', "-"}, {U'\u2014', "-"},
    {U'\u2015', "-"}, {U'\u2212', "-"}, {U'\u2026', "..."}, {U'\u2039', "<"}, {U'\u203A', ">"},
}};

std::optional<std::string_view> PlainFormOf(char32_t codePoint) {
    for (const auto& [typographic, plain] : PlainForms) {
        if (typographic == codePoint) return plain;
    }
    return std::nullopt;
}

// The code a character of a text file is stored as: its code page 437 code,
// or one of the line-breaking codes that a UTF-8 file holds as its glyph.
std::optional<std::uint8_t> TextCodeOf(char32_t codePoint) {
    if (codePoint < 0x80) return static_cast<std::uint8_t>(codePoint);
    if (codePoint == HouseGlyph) return std::uint8_t{127};
    for (const std::uint8_t code : LineBreakingCodes) {
        if (LowGlyphs[code] == codePoint) return code;
    }
    return UnicodeToCp437(codePoint);
}

// Windows-1252 where it differs from Latin-1; 0 where it has no character.
constexpr std::array<char32_t, 32> Windows1252Extras = {
    U'€', 0,      U'‚', U'ƒ', U'„', U'…', U'†', U'‡', U'ˆ', U'‰', U'Š', U'‹', U'Œ', 0,      U'Ž', 0,
    0,    U'‘', U'’', U'“', U'”', U'•', U'–', U'—', U'˜', U'™', U'š', U'›', U'œ', 0,      U'ž', U'Ÿ',
};

// A byte that Windows-1252 has no character for becomes the replacement
// character, which no code page 437 code shows.
char32_t Windows1252Character(std::uint8_t byte) {
    if (byte < 0x80 || byte >= 0xA0) return byte;
    const char32_t character = Windows1252Extras[byte - 0x80];
    return character != 0 ? character : U'\uFFFD';
}

// Appends the character as code page 437 text, as far as maxCharacters allows.
void AppendAsCp437(std::string& out, char32_t codePoint, std::size_t maxCharacters, std::int64_t& unmappable) {
    std::string_view text;
    char code = '?';
    if (const auto found = TextCodeOf(codePoint)) {
        code = static_cast<char>(*found);
        text = std::string_view(&code, 1);
    } else if (const auto plain = PlainFormOf(codePoint)) {
        text = *plain;
    } else {
        text = std::string_view(&code, 1);
        ++unmappable;
    }
    out.append(text.substr(0, maxCharacters - out.size()));
}

template <typename CharacterOf>
std::string SingleByteTextToCp437(std::string_view text, std::size_t maxCharacters, std::int64_t& unmappable,
                                  CharacterOf characterOf) {
    std::string out;
    for (std::size_t at = 0; at < text.size() && out.size() < maxCharacters; ++at) {
        AppendAsCp437(out, characterOf(static_cast<std::uint8_t>(text[at])), maxCharacters, unmappable);
    }
    return out;
}

}  // namespace

bool Cp437HoldsTextCharacter(char32_t codePoint) {
    return TextCodeOf(codePoint).has_value() || PlainFormOf(codePoint).has_value();
}

std::size_t Utf8Evidence::Count(std::string_view text, std::size_t at) {
    const std::optional<Utf8Character> character = Utf8CharacterAt(text, at);
    if (!character) {
        ++stray;
        return 1;
    }
    const bool likely = Cp437HoldsTextCharacter(character->codePoint) || character->length > 2;
    ++(likely ? characters : against);
    return character->length;
}

void Utf8Evidence::Add(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        at += static_cast<std::uint8_t>(text[at]) < 0x80 ? 1 : Count(text, at);
    }
}

std::string Utf8TextToCp437(std::string_view utf8, std::size_t maxCharacters, std::int64_t& unmappable) {
    std::string out;
    for (std::size_t at = 0; at < utf8.size() && out.size() < maxCharacters;) {
        const std::optional<Utf8Character> character = Utf8CharacterAt(utf8, at);
        const char32_t codePoint =
            character ? character->codePoint : Windows1252Character(static_cast<std::uint8_t>(utf8[at]));
        at += character ? character->length : 1;
        AppendAsCp437(out, codePoint, maxCharacters, unmappable);
    }
    return out;
}

std::string Latin1TextToCp437(std::string_view latin1, std::size_t maxCharacters, std::int64_t& unmappable) {
    return SingleByteTextToCp437(latin1, maxCharacters, unmappable, [](std::uint8_t byte) { return char32_t{byte}; });
}

std::string Windows1252TextToCp437(std::string_view text, std::size_t maxCharacters, std::int64_t& unmappable) {
    return SingleByteTextToCp437(text, maxCharacters, unmappable, Windows1252Character);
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
