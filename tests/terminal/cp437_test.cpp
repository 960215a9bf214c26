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

std::string Utf8ToCp437(std::string_view text, std::int64_t& unmappable) {
    return Utf8TextToCp437(text, 10000, unmappable);
}

TEST(Cp437Text, EveryPrintableCodeGoesToUtf8AndBack) {
    std::string all;
    for (int code = 32; code < 256; ++code) all.push_back(static_cast<char>(code));
    const std::string utf8 = Cp437TextToUtf8(all);
    std::int64_t unmappable = 0;
    EXPECT_EQ(Utf8ToCp437(utf8, unmappable), all);
    EXPECT_EQ(unmappable, 0);
    EXPECT_EQ(Cp437TextToUtf8("caf\x82 \x7F \xFF"), "café ⌂ \u00A0");
}

// A text file cannot hold LF, CR, Ctrl-Z or Esc as they are: they go as their
// glyphs and come back as the codes; the other control codes stay bytes.
TEST(Cp437Text, ControlCodesStayBytesButThoseThatBreakLinesGoAsGlyphs) {
    const std::string controls("\x00\x01\x09\x1C\x1F", 5);
    EXPECT_EQ(Cp437TextToUtf8(controls), controls);
    EXPECT_EQ(Cp437TextToUtf8("\n\r\x1a\x1b"), "◙♪→←");
    std::int64_t unmappable = 0;
    EXPECT_EQ(Utf8ToCp437(controls, unmappable), controls);
    EXPECT_EQ(Utf8ToCp437("◙♪→←", unmappable), "\n\r\x1a\x1b");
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
        {"typographic punctuation in its plain form", "It\u2019s \u201Cso\u201D \u2013 or\u2026", "It's \"so\" - or...", 0},
        {"the euro sign and a CJK character", "5 € 中", "5 ? ?", 2},
        {"a control glyph other than the four is no text character", "☺", "?", 1},
        {"an emoji", "\xF0\x9F\x98\x80!", "?!", 1},
        {"a stray Windows-1252 letter", "caf\xE9", "caf\x82", 0},
        {"a stray Windows-1252 quote", "it\x92s", "it's", 0},
        {"a stray continuation byte", "a\x80" "b", "a?b", 1},
        {"a byte Windows-1252 has no character for", "a\x81", "a?", 1},
        {"a cut sequence at the end is a stray byte", "a\xC3", "a?", 1},
        {"an overlong slash", "\xC0\xAF", "??", 2},
    };
    for (const auto& c : cases) {
        std::int64_t unmappable = 0;
        EXPECT_EQ(Utf8ToCp437(c.utf8, unmappable), c.cp437) << c.description;
        EXPECT_EQ(unmappable, c.unmappable) << c.description;
    }
}

TEST(Cp437Text, SingleByteEncodingsAndTheLineLimit) {
    std::int64_t unmappable = 0;
    EXPECT_EQ(Latin1TextToCp437("caf\xE9 \xC0 \x85", 100, unmappable), "caf\x82 ? ?");
    EXPECT_EQ(unmappable, 2);
    unmappable = 0;
    EXPECT_EQ(Windows1252TextToCp437("caf\xE9 \x93q\x94 \x85 \x81", 100, unmappable), "caf\x82 \"q\" ... ?");
    EXPECT_EQ(unmappable, 1);
    unmappable = 0;
    EXPECT_EQ(Windows1252TextToCp437("ab\x85", 4, unmappable), "ab..");
    EXPECT_EQ(Utf8TextToCp437("\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC", 2, unmappable), "??");
    EXPECT_EQ(unmappable, 2);
}

TEST(Cp437Text, WhatCodePage437HoldsAsText) {
    for (const char32_t held : {U'a', U'é', U'╔', U'’', U'…', U'♪', U'⌂', U'\u00A0'}) {
        EXPECT_TRUE(Cp437HoldsTextCharacter(held)) << static_cast<std::uint32_t>(held);
    }
    // ɻ is what a code page 437 corner pair ╔╗ (C9 BB) reads as in UTF-8.
    for (const char32_t lacking : {U'ɻ', U'€', U'中', U'☺', U'\uFFFD'}) {
        EXPECT_FALSE(Cp437HoldsTextCharacter(lacking)) << static_cast<std::uint32_t>(lacking);
    }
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
