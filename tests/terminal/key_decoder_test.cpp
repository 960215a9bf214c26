#include "platform/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

// The three builders fill Extended, Code and Pasted in that order. The first flag matters as much
// as the number: Ext(72) is the Up key, while Char(72) is the letter H.
DecodedKey Char(std::uint8_t code) { return DecodedKey{false, code, false}; }
DecodedKey Ext(std::uint8_t scanCode) { return DecodedKey{true, scanCode, false}; }
DecodedKey Pasted(std::uint8_t code) { return DecodedKey{false, code, true}; }

// Scan codes, to be wrapped in Ext; F1 to F10 run without a gap from 59 to 68.
constexpr std::uint8_t F1 = 59, F2 = 60, F3 = 61, F4 = 62, F5 = 63, F6 = 64, F7 = 65, F8 = 66, F9 = 67,
                       F10 = 68;
constexpr std::uint8_t Home = 71, Up = 72, PgUp = 73, Left = 75, Right = 77, End = 79, Down = 80, PgDn = 81,
                       Ins = 82, Del = 83, ShiftTab = 15;

struct Case {
    const char* Name;
    // A std::string, so that an input may hold a zero byte; such a row has to give the length
    // itself, as a plain literal would stop at the zero.
    std::string Bytes;
    std::vector<DecodedKey> Keys;
};

// GoogleTest finds this by the type of its argument, so it must stay in the namespace of Case. It
// names the row in messages instead of dumping the bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) { *os << c.Name; }

std::string Escaped(const std::string& bytes) {
    std::string text;
    for (const char c : bytes) {
        // Where char is signed, 0xC3 would be negative and print as FFFFFFC3; as an unsigned byte
        // it gives \xC3.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", byte);
            text += hex;
        } else {
            text += c;
        }
    }
    return text;
}

// Whole inputs: everything is decided at once, nothing waits for the escape delay.
class CompleteInput : public testing::TestWithParam<Case> {};

TEST_P(CompleteInput, GivesTheKeysAndUsesUpEveryByte) {
    const Case& c = GetParam();
    // The second argument says the escape delay is still running, the third that no paste is open.
    // A row that needed the delay to be decided would therefore fail here.
    const DecodeResult result = DecodeKeys(c.Bytes, false, false);
    EXPECT_EQ(result.Keys, c.Keys) << Escaped(c.Bytes);
    EXPECT_EQ(result.Consumed, c.Bytes.size()) << Escaped(c.Bytes);
    EXPECT_FALSE(result.AwaitingMore);
    EXPECT_FALSE(result.InPaste);
}

INSTANTIATE_TEST_SUITE_P(
    ControlKeys, CompleteInput,
    testing::Values(Case{"plain text", "aZ 9~", {Char('a'), Char('Z'), Char(' '), Char('9'), Char('~')}},
                    Case{"backspace as DEL", "\x7f", {Char(8)}},
                    Case{"backspace as Ctrl+H", "\x08", {Char(8)}},
                    Case{"enter", "\r", {Char(13)}},
                    Case{"tab", "\t", {Char(9)}},
                    Case{"ctrl keys are keys, not signals",
                         "\x03\x1a\x13\x11\x01",
                         {Char(3), Char(26), Char(19), Char(17), Char(1)}},
                    Case{"NUL would announce a scan code, so it is dropped", std::string("a\0b", 3),
                         {Char('a'), Char('b')}}));

const std::vector<Case> FunctionKeyCases = {
                    Case{"xterm F1..F4 (SS3)", "\x1bOP\x1bOQ\x1bOR\x1bOS", {Ext(F1), Ext(F2), Ext(F3), Ext(F4)}},
                    Case{"vt220 F1..F5", "\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~",
                         {Ext(F1), Ext(F2), Ext(F3), Ext(F4), Ext(F5)}},
                    Case{"Linux console F1..F5", "\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E",
                         {Ext(F1), Ext(F2), Ext(F3), Ext(F4), Ext(F5)}},
                    Case{"F6..F10", "\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~",
                         {Ext(F6), Ext(F7), Ext(F8), Ext(F9), Ext(F10)}},
                    Case{"modified F1 (CSI form)", "\x1b[1;2P", {Ext(F1)}},
                    Case{"modified F5", "\x1b[15;5~", {Ext(F5)}}};

INSTANTIATE_TEST_SUITE_P(FunctionKeys, CompleteInput, testing::ValuesIn(FunctionKeyCases));

const std::vector<Case> CursorAndEditingKeyCases = {
                    Case{"arrows, normal mode", "\x1b[A\x1b[B\x1b[C\x1b[D", {Ext(Up), Ext(Down), Ext(Right), Ext(Left)}},
                    Case{"arrows, application mode", "\x1bOA\x1bOB\x1bOC\x1bOD",
                         {Ext(Up), Ext(Down), Ext(Right), Ext(Left)}},
                    Case{"arrows with modifiers", "\x1b[1;5A\x1b[1;2B", {Ext(Up), Ext(Down)}},
                    Case{"Home and End, vt220", "\x1b[1~\x1b[4~", {Ext(Home), Ext(End)}},
                    Case{"Home and End, xterm", "\x1b[H\x1b[F", {Ext(Home), Ext(End)}},
                    Case{"Home and End, application mode", "\x1bOH\x1bOF", {Ext(Home), Ext(End)}},
                    Case{"Home and End, rxvt", "\x1b[7~\x1b[8~", {Ext(Home), Ext(End)}},
                    Case{"Home with a modifier", "\x1b[1;5H", {Ext(Home)}},
                    Case{"Ins, Del, PgUp, PgDn", "\x1b[2~\x1b[3~\x1b[5~\x1b[6~",
                         {Ext(Ins), Ext(Del), Ext(PgUp), Ext(PgDn)}},
                    Case{"modified Del and rxvt Ctrl+Ins", "\x1b[3;5~\x1b[2^", {Ext(Del), Ext(Ins)}},
                    Case{"Shift+Tab", "\x1b[Z", {Ext(ShiftTab)}}};

INSTANTIATE_TEST_SUITE_P(CursorAndEditingKeys, CompleteInput, testing::ValuesIn(CursorAndEditingKeyCases));

// The numeric keypad in keypad-transmit mode, whatever NumLock says: its keys
// as the PC keypad's with NumLock off, its signs and Enter as themselves.
const std::vector<Case> KeypadCases = {
    Case{"0 .. 9 and . but 5", "\x1bOp\x1bOq\x1bOr\x1bOs\x1bOt\x1bOv\x1bOw\x1bOx\x1bOy\x1bOn",
         {Ext(Ins), Ext(End), Ext(Down), Ext(PgDn), Ext(Left), Ext(Right), Ext(Home), Ext(Up), Ext(PgUp), Ext(Del)}},
    Case{"Enter", "\x1bOM", {Char(13)}},
    Case{"signs", "\x1bOj\x1bOk\x1bOl\x1bOm\x1bOo", {Char('*'), Char('+'), Char(','), Char('-'), Char('/')}},
};

INSTANTIATE_TEST_SUITE_P(KeypadKeys, CompleteInput, testing::ValuesIn(KeypadCases));

// Alt sent as an ESC before the key (rxvt, PuTTY): the cursor and editing
// keys act as themselves, every other key does nothing.
INSTANTIATE_TEST_SUITE_P(
    AltWithKeys, CompleteInput,
    testing::Values(Case{"Alt+Up, Alt+Left, Alt+Del as rxvt and PuTTY send them", "\x1b\x1b[A\x1b\x1b[D\x1b\x1b[3~",
                         {Ext(Up), Ext(Left), Ext(Del)}},
                    Case{"Alt+Home of rxvt", "\x1b\x1b[7~", {Ext(Home)}},
                    Case{"Alt+Up in application mode", "\x1b\x1bOA", {Ext(Up)}},
                    Case{"Alt with the keypad's Up", "\x1b\x1bOx", {Ext(Up)}},
                    Case{"Alt+Up as xterm sends it", "\x1b[1;3A", {Ext(Up)}},
                    Case{"Alt+F1 and Alt+F5", "\x1b\x1bOP\x1b\x1b[11~\x1b\x1b[15~a", {Char('a')}},
                    Case{"Alt+Shift+Tab", "\x1b\x1b[Za", {Char('a')}},
                    Case{"Alt with letters, digits and signs", "\x1bq\x1bQ\x1b1\x1b.\x1b~a", {Char('a')}},
                    Case{"Alt+Enter, Alt+Tab, Alt+Backspace", "\x1b\r\x1b\t\x1b\x7f\x1b\x08" "a", {Char('a')}},
                    Case{"Alt+Ctrl+Z", "\x1b\x1a" "a", {Char('a')}},
                    Case{"Alt with a letter typed in UTF-8", "\x1b\xc3\xa9" "a", {Char('a')}},
                    Case{"Alt with an unknown sequence", "\x1b\x1b[99~a", {Char('a')}},
                    Case{"Alt with the keypad's 5", "\x1b\x1bOua", {Char('a')}},
                    Case{"Alt+Esc, then Alt+Enter", "\x1b\x1b\x1b\r", {}},
                    Case{"Alt before a paste: the paste still counts", "\x1b\x1b[200~ab\x1b[201~",
                         {Char(27), Pasted('a'), Pasted('b')}}));

// What a key gives with Alt: a cursor or editing key itself, any other nothing.
std::vector<DecodedKey> WithAlt(const DecodedKey& key) {
    const bool cursorOrEditing = key.Extended && (key.Code == Up || key.Code == Down || key.Code == Left ||
                                                  key.Code == Right || key.Code == Home || key.Code == End ||
                                                  key.Code == PgUp || key.Code == PgDn || key.Code == Ins ||
                                                  key.Code == Del);
    return cursorOrEditing ? std::vector<DecodedKey>{key} : std::vector<DecodedKey>{};
}

// The bytes of a case's keys, one piece a key.
std::vector<std::string> KeyPieces(const std::string& bytes, const KeySequences& terminalKeys) {
    std::vector<std::string> pieces;
    for (std::size_t position = 0; position < bytes.size();) {
        const DecodeResult first = DecodeFirstKey(bytes.substr(position), false, false, terminalKeys);
        if (first.Consumed == 0) break;
        pieces.push_back(bytes.substr(position, first.Consumed));
        position += first.Consumed;
    }
    return pieces;
}

void ExpectEveryKeyWithAlt(const std::vector<Case>& cases, const KeySequences& terminalKeys = {}) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::vector<std::string> pieces = KeyPieces(c.Bytes, terminalKeys);
        ASSERT_EQ(pieces.size(), c.Keys.size()) << Escaped(c.Bytes);
        for (std::size_t k = 0; k < pieces.size(); ++k) {
            const std::string withAlt = "\x1b" + pieces[k];
            const DecodeResult result = DecodeKeys(withAlt, false, false, terminalKeys);
            EXPECT_EQ(result.Keys, WithAlt(c.Keys[k])) << Escaped(withAlt);
            EXPECT_EQ(result.Consumed, withAlt.size()) << Escaped(withAlt);
        }
    }
}

TEST(AltWithKeys, EveryCursorAndEditingKeyActsAsItselfWithAlt) {
    ExpectEveryKeyWithAlt(CursorAndEditingKeyCases);
    ExpectEveryKeyWithAlt(KeypadCases);
}

TEST(AltWithKeys, FunctionKeysDoNothingWithAlt) { ExpectEveryKeyWithAlt(FunctionKeyCases); }

TEST(AltWithKeys, AnEscBeforeAnUnfinishedKeyWaitsForIt) {
    for (const std::string bytes : {"\x1b\x1b", "\x1b\x1b[", "\x1b\x1b[3", "\x1b\x1bO", "\x1b\xc3"}) {
        const DecodeResult waiting = DecodeKeys(bytes, false, false);
        EXPECT_TRUE(waiting.AwaitingMore) << Escaped(bytes);
        EXPECT_EQ(waiting.Consumed, 0u) << Escaped(bytes);
        const DecodeResult late = DecodeKeys(bytes, true, false);
        EXPECT_TRUE(late.Keys.empty()) << Escaped(bytes) << ": Alt+Esc or an unfinished key with Alt";
        EXPECT_EQ(late.Consumed, bytes.size()) << Escaped(bytes);
    }
    EXPECT_EQ(DecodeKeys("\x1b\x1b[3~", false, false).Keys, std::vector<DecodedKey>{Ext(Del)}) << "once it is complete";
}

INSTANTIATE_TEST_SUITE_P(
    UnknownSequencesDroppedWhole, CompleteInput,
    testing::Values(Case{"unknown numbered key", "\x1b[99~a", {Char('a')}},
                    Case{"F11", "\x1b[23~a", {Char('a')}},
                    Case{"terminal reply", "\x1b[?1;2ca", {Char('a')}},
                    Case{"unknown SS3 key", "\x1bOza", {Char('a')}},
                    Case{"the keypad's 5 with NumLock off, which moves nothing", "\x1bOua", {Char('a')}},
                    Case{"unknown Linux console key", "\x1b[[Za", {Char('a')}},
                    Case{"sequence cut short by another", "\x1b[1\x1b[A", {Ext(Up)}},
                    Case{"runaway parameters", "\x1b[" + std::string(40, '1') + "~a", {Char('a')}}));

// Characters without a code vanish here, where the text conversion would put a question mark.
// Damaged bytes vanish too, but must not take the next character along: after a lone 0xC3 the a is
// still read. The literals are split before that a because it would otherwise count as a further
// hex digit.
INSTANTIATE_TEST_SUITE_P(
    Utf8Text, CompleteInput,
    testing::Values(Case{"e acute", "\xc3\xa9", {Char(130)}},
                    Case{"light shade", "\xe2\x96\x91", {Char(176)}},
                    Case{"double frame corner", "\xe2\x95\x94", {Char(201)}},
                    Case{"sharp s and its Greek look-alike", "\xc3\x9f\xce\xb2", {Char(225), Char(225)}},
                    Case{"no-break space", "\xc2\xa0", {Char(255)}},
                    Case{"euro sign has no code", "\xe2\x82\xac" "a", {Char('a')}},
                    Case{"smiley is a control glyph, not text", "\xe2\x98\xba" "a", {Char('a')}},
                    Case{"four-byte character", "\xf0\x9f\x98\x80" "a", {Char('a')}},
                    Case{"stray continuation byte", "\x80" "a", {Char('a')}},
                    Case{"lead byte cut short", "\xc3" "a", {Char('a')}},
                    Case{"overlong form", "\xc0\xaf" "a", {Char('a')}},
                    Case{"surrogate", "\xed\xa0\x80" "a", {Char('a')}}));

// Input that stops inside a sequence: wait while the escape delay runs, then decide.
struct PartialCase {
    const char* Name;
    std::string Bytes;
    // What the bytes amount to if nothing follows; empty where an unfinished sequence is simply
    // given up.
    std::vector<DecodedKey> KeysAfterDelay;
};

void PrintTo(const PartialCase& c, std::ostream* os) { *os << c.Name; }

// Both tests below run on each row, so a new prefix is checked with the delay running and with it
// over.
class PartialInput : public testing::TestWithParam<PartialCase> {};

TEST_P(PartialInput, WaitsWhileTheDelayRuns) {
    const PartialCase& c = GetParam();
    const DecodeResult result = DecodeKeys(c.Bytes, false, false);
    EXPECT_TRUE(result.Keys.empty());
    // Nothing may be used up yet: the caller needs the whole prefix to put the next read behind
    // it.
    EXPECT_EQ(result.Consumed, 0u);
    EXPECT_TRUE(result.AwaitingMore);
}

TEST_P(PartialInput, IsDecidedOnceTheDelayIsOver) {
    const PartialCase& c = GetParam();
    const DecodeResult result = DecodeKeys(c.Bytes, true, false);
    EXPECT_EQ(result.Keys, c.KeysAfterDelay);
    // Also holds for rows that give no key; a tail left over now would stay in front of later
    // input and spoil it.
    EXPECT_EQ(result.Consumed, c.Bytes.size());
    EXPECT_FALSE(result.AwaitingMore);
}

// Only the lone ESC turns into a key, since the Esc key sends just that byte. Any longer prefix is
// certainly not a key press of its own, so it yields nothing.
INSTANTIATE_TEST_SUITE_P(Prefixes, PartialInput,
                         testing::Values(PartialCase{"lone ESC is the Esc key", "\x1b", {Char(27)}},
                                         PartialCase{"CSI", "\x1b[", {}},
                                         PartialCase{"CSI with a number", "\x1b[1", {}},
                                         PartialCase{"CSI with a modifier", "\x1b[1;5", {}},
                                         PartialCase{"SS3", "\x1bO", {}},
                                         PartialCase{"Linux console prefix", "\x1b[[", {}},
                                         PartialCase{"paste start", "\x1b[200", {}},
                                         PartialCase{"two-byte character", "\xc3", {}},
                                         PartialCase{"three-byte character", "\xe2\x96", {}}));

// Of the five bytes, the two letters are decided and used up, while ESC [ 1 stays for the next
// call.
TEST(KeyDecoder, DecidesWhatItCanAndKeepsAnUnfinishedTail) {
    const DecodeResult result = DecodeKeys("ab\x1b[1", false, false);
    EXPECT_EQ(result.Keys, (std::vector<DecodedKey>{Char('a'), Char('b')}));
    EXPECT_EQ(result.Consumed, 2u);
    EXPECT_TRUE(result.AwaitingMore);
}

TEST(KeyDecoder, ASequenceSplitAcrossReadsGivesOneKey) {
    const std::string first = "\x1b[1";
    const DecodeResult waiting = DecodeKeys(first, false, false);
    // The rest of the test gives the first three bytes again, which is right only if none were
    // used up.
    ASSERT_EQ(waiting.Consumed, 0u);
    // ESC [ 1 could still have become Home, as ESC [ 1 ~; the 5 makes it 15, which is F5.
    const DecodeResult result = DecodeKeys(first + "5~", false, false);
    EXPECT_EQ(result.Keys, std::vector<DecodedKey>{Ext(F5)});
    EXPECT_EQ(result.Consumed, 5u);
}

// ESC [ 200 ~ opens a paste and ESC [ 201 ~ closes it; neither gives a key. The carriage return
// and line feed between hi and yo disappear, so pasted text cannot press Enter, and the x after
// the end counts as typed.
TEST(BracketedPaste, MarksItsCharactersAndDropsLineEnds) {
    const DecodeResult result = DecodeKeys("\x1b[200~hi\r\nyo\x1b[201~x", false, false);
    EXPECT_EQ(result.Keys,
              (std::vector<DecodedKey>{Pasted('h'), Pasted('i'), Pasted('y'), Pasted('o'), Char('x')}));
    EXPECT_FALSE(result.InPaste);
}

// A tab in a paste becomes a blank, while the arrow key, the control code 3 and the euro sign
// leave no trace.
TEST(BracketedPaste, TranslatesUtf8AndDropsKeysThatAreNotText) {
    const DecodeResult result = DecodeKeys("\x1b[200~\xc3\xa9\x1b[A\x03\xe2\x82\xac\ta\x1b[201~", false, false);
    EXPECT_EQ(result.Keys, (std::vector<DecodedKey>{Pasted(130), Pasted(' '), Pasted('a')}));
}

TEST(BracketedPaste, StateCarriesAcrossReads) {
    const DecodeResult first = DecodeKeys("\x1b[200~ab", false, false);
    EXPECT_TRUE(first.InPaste);
    // The end marker is cut after ESC [ 20, so the paste stays open and only c is decided. The
    // last call gives the marker again from its ESC, with the rest added.
    const DecodeResult middle = DecodeKeys("c\x1b[20", false, first.InPaste);
    EXPECT_EQ(middle.Keys, std::vector<DecodedKey>{Pasted('c')});
    EXPECT_TRUE(middle.AwaitingMore);
    EXPECT_TRUE(middle.InPaste);
    const DecodeResult last = DecodeKeys("\x1b[201~d", false, middle.InPaste);
    EXPECT_EQ(last.Keys, std::vector<DecodedKey>{Char('d')});
    EXPECT_FALSE(last.InPaste);
}

// The sequences st's entry names: Ins and Del differ from the built-in
// table, where ESC [ 4 h is no key and ESC [ P is F1.
const KeySequences StKeys = {
    {"\x1b[4h", Ext(Ins)}, {"\x1b[P", Ext(Del)}, {"\x1b[1~", Ext(Home)}, {"\x1b[4~", Ext(End)},
    {"\x1bOP", Ext(F1)},   {"\x1bOA", Ext(Up)},  {"\x1b[Z", Ext(ShiftTab)},
};

TEST(TerminalKeys, TheTerminalsOwnSequencesComeBeforeTheBuiltInTable) {
    const struct {
        const char* name;
        std::string bytes;
        std::vector<DecodedKey> withStKeys;
        // The keys expected from the same bytes without a table; an empty list means the built-in
        // table drops the sequence.
        std::vector<DecodedKey> builtIn;
    } cases[] = {
        {"Ins", "\x1b[4h", {Ext(Ins)}, {}},
        {"Del", "\x1b[P", {Ext(Del)}, {Ext(F1)}},
        {"F1 of the entry", "\x1bOP", {Ext(F1)}, {Ext(F1)}},
        {"a key the entry does not name", "\x1b[6~", {Ext(PgDn)}, {Ext(PgDn)}},
        {"modified arrow", "\x1b[1;5A", {Ext(Up)}, {Ext(Up)}},
        {"among text", "a\x1b[Pb\x1b[4hc", {Char('a'), Ext(Del), Char('b'), Ext(Ins), Char('c')},
         {Char('a'), Ext(F1), Char('b'), Char('c')}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DecodeResult result = DecodeKeys(c.bytes, false, false, StKeys);
        EXPECT_EQ(result.Keys, c.withStKeys);
        EXPECT_EQ(result.Consumed, c.bytes.size());
        // Decoding again without the table shows which results come from the terminal's entries:
        // ESC [ P is Del with them and F1 without.
        EXPECT_EQ(DecodeKeys(c.bytes, false, false).Keys, c.builtIn);
    }
}

TEST(TerminalKeys, ThePrefixOfASequenceWaitsForItsRest) {
    // ESC [ 4 begins two sequences of the table, Ins with h and End with ~, so it cannot be
    // decided yet. The x before it is used up all the same.
    const DecodeResult waiting = DecodeKeys("x\x1b[4", false, false, StKeys);
    EXPECT_EQ(waiting.Keys, std::vector<DecodedKey>{Char('x')});
    EXPECT_EQ(waiting.Consumed, 1u);
    EXPECT_TRUE(waiting.AwaitingMore);
    const DecodeResult whole = DecodeKeys("\x1b[4h", false, false, StKeys);
    EXPECT_EQ(whole.Keys, std::vector<DecodedKey>{Ext(Ins)});
    const DecodeResult late = DecodeKeys("\x1b[4", true, false, StKeys);
    EXPECT_TRUE(late.Keys.empty()) << "an unfinished sequence is given up once the delay is over";
    EXPECT_EQ(late.Consumed, 3u);
}

TEST(TerminalKeys, TheirSequencesTakeAltAsTheOthersDo) {
    const std::vector<Case> stCases = {{"Ins and Del of st", "\x1b[4h\x1b[P", {Ext(Ins), Ext(Del)}},
                                       {"F1 of st", "\x1bOP", {Ext(F1)}}};
    ExpectEveryKeyWithAlt(stCases, StKeys);
}

TEST(TerminalKeys, TheLongestSequenceWins) {
    // The first sequence is the start of the second. Taking the first match would give Home and
    // leave the ~ behind as a typed character.
    const KeySequences keys = {{"\x1b[1", Ext(Home)}, {"\x1b[1~", Ext(End)}};
    EXPECT_EQ(DecodeKeys("\x1b[1~", false, false, keys).Keys, std::vector<DecodedKey>{Ext(End)});
}

// Inside a paste ESC [ P is dropped like any other sequence, although the table calls it Del;
// otherwise pasted text could delete something.
TEST(TerminalKeys, APasteTakesNoKeysFromThem) {
    const DecodeResult result = DecodeKeys("\x1b[200~a\x1b[Pb\x1b[201~", false, false, StKeys);
    EXPECT_EQ(result.Keys, (std::vector<DecodedKey>{Pasted('a'), Pasted('b')}));
}

}  // namespace
}  // namespace platform
