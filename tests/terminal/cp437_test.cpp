/*
 * Checks the code page 437 conversions in three groups. Single codes go to their glyphs and back
 * as typed characters; whole texts go to UTF-8 and back, with a count of what could not be mapped;
 * and each code has a fallback of an ASCII character and a line glyph for screens without the real
 * one. The groups differ on codes below 32 and on 127, so a change to one must not be carried over
 * to the others blindly.
 */
#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <set>

namespace platform {
namespace {

TEST(Cp437, ShowsTheGlyphsOfThePc) {
    // Codes below 32 stand for their pictures here, not for control actions: 13 is a note, not
    // Enter. Code 255 is the no-break space, which keeps it distinct from the blank at 32.
    const std::pair<std::uint8_t, char32_t> samples[] = {
        {0, U' '},    {1, U'☺'},    {3, U'♥'},    {8, U'◘'},    {13, U'♪'},   {24, U'↑'},
        {31, U'▼'},   {'A', U'A'},  {127, U'⌂'},  {128, U'Ç'},  {130, U'é'},  {158, U'₧'},
        {176, U'░'},  {186, U'║'},  {187, U'╗'},  {188, U'╝'},  {200, U'╚'},  {201, U'╔'},
        {205, U'═'},  {219, U'█'},  {225, U'ß'},  {227, U'π'},  {254, U'■'},  {255, U'\u00A0'},
    };
    for (const auto& [code, glyph] : samples) {
        EXPECT_EQ(Cp437ToUnicode(code), glyph) << int(code);
    }
}

TEST(Cp437, EveryCodeHasItsOwnGlyph) {
    std::set<char32_t> glyphs;
    // Starting at 1 leaves 255 codes, and the set drops duplicates, so its size reaches 255 only
    // if no two of them share a glyph.
    for (int code = 1; code < 256; ++code) {
        glyphs.insert(Cp437ToUnicode(static_cast<std::uint8_t>(code)));
    }
    EXPECT_EQ(glyphs.size(), 255u);  // only code 0 shares its blank with code 32
}

TEST(Cp437, TypedTextComesBackAsItsCode) {
    for (int code = 32; code < 256; ++code) {
        // The glyph of 127 is not accepted as typed text, as the next test checks, so it has no
        // way back.
        if (code == 127) {
            continue;
        }
        const auto back = UnicodeToCp437(Cp437ToUnicode(static_cast<std::uint8_t>(code)));
        ASSERT_TRUE(back.has_value()) << code;
        EXPECT_EQ(*back, code);
    }
}

TEST(Cp437, ControlGlyphsAndForeignCharactersAreNotTyped) {
    // Typing the glyph of code 13 must not act as Enter.
    for (const char32_t glyph : {U'♪', U'◘', U'☺', U'⌂', U'€', U'\u0000', U'\u001B', U'\u007F', U'中'}) {
        EXPECT_FALSE(UnicodeToCp437(glyph).has_value()) << std::uint32_t(glyph);
    }
}

TEST(Cp437, EncodesScreenTextAsUtf8) {
    EXPECT_EQ(Cp437ToUtf8("\xC9\xCD\xBB"), "╔═╗");
    // The length is given because the zero byte would otherwise end the string after the A.
    EXPECT_EQ(Cp437ToUtf8(std::string_view("A\x00\x01", 3)), "A ☺");
    EXPECT_EQ(Cp437ToUtf8("caf\x82"), "café");
}

// The conversion works inside the string and returns the new length, so the resize cuts off the
// old tail: the two bytes of é become one, and one byte is left over.
std::string Utf8TextToCp437(std::string text, std::int64_t& unmappable) {
    text.resize(Utf8TextToCp437InPlace(text, unmappable));
    return text;
}

// Code 127 takes part here, unlike in the typed text test: in whole texts its glyph maps both
// ways.
TEST(Cp437Text, EveryPrintableCodeGoesToUtf8AndBack) {
    std::string all;
    for (int code = 32; code < 256; ++code) all.push_back(static_cast<char>(code));
    const std::string utf8 = Cp437TextToUtf8(all);
    EXPECT_TRUE(LooksLikeUtf8(utf8));
    std::int64_t unmappable = 0;
    EXPECT_EQ(Utf8TextToCp437(utf8, unmappable), all);
    EXPECT_EQ(unmappable, 0);
    EXPECT_EQ(Cp437TextToUtf8("caf\x82 \x7F \xFF"), "café ⌂ \u00A0");
}

// Cp437ToUtf8 turns code 1 into a smiley for the screen, but the text conversion must leave it as
// byte 1, or tabs and the like in a file would change into pictures.
TEST(Cp437Text, ControlCodesStayTheBytesTheyAre) {
    const std::string controls("\x00\x01\x09\x1B\x1F", 5);
    EXPECT_EQ(Cp437TextToUtf8(controls), controls);
    std::int64_t unmappable = 0;
    EXPECT_EQ(Utf8TextToCp437(controls, unmappable), controls);
    EXPECT_EQ(unmappable, 0);
}

TEST(Cp437Text, WhatCodePage437CannotShowBecomesACountedQuestionMark) {
    const struct {
        const char* description;
        std::string utf8;
        std::string cp437;
        std::int64_t unmappable;
    } cases[] = {
        {"plain ASCII", "It's 5 o'clock?", "It's 5 o'clock?", 0},
        {"accents and Greek", "élan ß π", "\x82lan \xE1 \xE3", 0},
        {"a typographic apostrophe and quotes", "It\u2019s \u201Cso\u201D", "It?s ?so?", 3},
        {"the euro sign and a CJK character", "5 € 中", "5 ? ?", 2},
        {"a control glyph is no text character", "☺", "?", 1},
        {"an emoji", "\xF0\x9F\x98\x80!", "?!", 1},
        {"a stray continuation byte", "a\x80" "b", "a?b", 1},
        {"a cut sequence at the end", "a\xC3", "a?", 1},
        {"an overlong slash", "\xC0\xAF", "??", 2},
        {"a surrogate", "\xED\xA0\x80", "???", 3},
    };
    // A well-formed character counts once however many bytes it has, while malformed input counts
    // byte by byte: the four-byte emoji gives one question mark, the three bytes of a surrogate
    // give three.
    for (const auto& c : cases) {
        std::int64_t unmappable = 0;
        EXPECT_EQ(Utf8TextToCp437(c.utf8, unmappable), c.cp437) << c.description;
        EXPECT_EQ(unmappable, c.unmappable) << c.description;
    }
}

// Pure ASCII answers false, since it reads the same either way and proves nothing. A single
// malformed byte is enough to turn a text with valid sequences to false.
TEST(Cp437Text, OnlyWellFormedUtf8BeyondAsciiLooksLikeUtf8) {
    const std::pair<std::string, bool> cases[] = {
        {"", false},
        {"plain ASCII\r\n", false},
        {"caf\xC3\xA9", true},
        {"caf\x82 na\xEFve", false},         // code page 437 bytes
        {"\xC9\xCD\xCD\xBB", false},          // a code page 437 frame
        {"\xC3\xA9 and then \x82", false},    // mostly UTF-8 is not UTF-8
        {"\xE2\x80\x99", true},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(LooksLikeUtf8(text), expected) << text;
}

// Single and double frames share their line glyphs, so 201 and 218 are both an upper left corner.
// A tee is named for the side its stem points to: 204 has its stem on the right.
TEST(Cp437Fallback, FramesKeepTheirShape) {
    const std::pair<std::uint8_t, LineGlyph> samples[] = {
        {201, LineGlyph::UpperLeft},  {187, LineGlyph::UpperRight},  {200, LineGlyph::LowerLeft},
        {188, LineGlyph::LowerRight}, {205, LineGlyph::Horizontal},  {186, LineGlyph::Vertical},
        {218, LineGlyph::UpperLeft},  {217, LineGlyph::LowerRight},  {196, LineGlyph::Horizontal},
        {179, LineGlyph::Vertical},   {204, LineGlyph::TeeRight},    {185, LineGlyph::TeeLeft},
        {203, LineGlyph::TeeDown},    {202, LineGlyph::TeeUp},       {206, LineGlyph::Cross},
        {176, LineGlyph::Checkerboard}, {178, LineGlyph::Checkerboard}, {219, LineGlyph::Block},
    };
    for (const auto& [code, line] : samples) {
        EXPECT_EQ(Cp437Fallback(code).Line, line) << int(code);
    }
}

TEST(Cp437Fallback, EveryCodeHasAPrintableAsciiStandIn) {
    // Code 0 is included, so even a blank cell must give a character from 32 to 126.
    for (int code = 0; code < 256; ++code) {
        const char ascii = Cp437Fallback(static_cast<std::uint8_t>(code)).Ascii;
        EXPECT_TRUE(ascii >= 32 && ascii <= 126) << code;
    }
    EXPECT_EQ(Cp437Fallback('A').Ascii, 'A');
    EXPECT_EQ(Cp437Fallback('A').Line, LineGlyph::None);
    EXPECT_EQ(Cp437Fallback(130).Ascii, 'e');
    EXPECT_EQ(Cp437Fallback(201).Ascii, '+');
}

TEST(Cp437Fallback, EveryBoxPieceHasALineGlyph) {
    // Codes 179 to 218 are the single, double and mixed box pieces of the code page, 40 in a row.
    for (int code = 179; code <= 218; ++code) {
        EXPECT_NE(Cp437Fallback(static_cast<std::uint8_t>(code)).Line, LineGlyph::None) << code;
    }
}

}  // namespace
}  // namespace platform
