// Random and damaged terminal input: the decoder never runs past what it was
// given, never holds on to more than a short tail, gives only keys the PC
// knows, and decides the same keys however the bytes were split across reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "platform/terminal/key_decoder.h"
#include "support/fuzz_input.h"

namespace platform {
namespace {

using testing_support::FuzzInput;
using testing_support::Printable;

// Shift+Tab, F1 .. F10 and the cursor and editing keys.
const std::set<std::uint8_t> KnownScanCodes = {15, 59, 60, 61, 62, 63, 64, 65, 66, 67, 68,
                                               71, 72, 73, 75, 77, 79, 80, 81, 82, 83};

// Longer than any run of keys a terminal sends in one read while the program is busy.
constexpr std::size_t MaxInputLength = 1024;

// A tail kept for later is the start of one escape sequence or UTF-8
// character, with the ESC of an Alt before it.
constexpr std::size_t LongestKeptTail = 1 + 2 + 64;

const std::vector<std::string> Corpus = {
    "plain text 123",
    "\x1b[A\x1b[B\x1b[C\x1b[D\x1b[H\x1b[F",
    "\x1b[1;5C\x1b[2~\x1b[3~\x1b[5~\x1b[6~\x1b[15~\x1b[21~",
    "\x1bOP\x1bOQ\x1bOR\x1bOS\x1bOM\x1bOj\x1bOy",
    "\x1b[[A\x1b[[E\x1b[Z",
    "\x1b[200~pasted\r\nline\ttab\x1b[A\x1b[201~after",
    "\xc3\xa9\xe2\x82\xac\xc2\xa3\xe2\x96\x88\xf0\x9f\x98\x80",
    "\x1b[<0;12;5M\x1b[?1;2c\x1b[12;40R",
    "\x1b[<64;3;4M\x1b[<0;1;1m\x1b[M !!\x1b[M`\x7f\x1b[<0;9",
    "\x1b\x1b\x1b" "a\x1bx",
    "\x7f\x08\t\r\n\x01\x1a",
    // Parameter runs longer than any key's: a terminal's reply, and junk.
    "\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c",
    "\x1b[" + std::string(40, '9') + "~x",
    "\x1b[" + std::string(70, '9') + "~x",
};

const std::string SpecialBytes = std::string("\x1b[O~;0125^$@<?\r\n\x7f\x00\xc3\xe2\xf0\x80\xbf", 24);

// What every call must keep to, whatever it was given; empty when it did.
std::string FaultOf(const std::string& bytes, bool escapeDelayExpired, const DecodeResult& result) {
    const auto fault = [&](const std::string& what) {
        return what + ": " + Printable(bytes) + (escapeDelayExpired ? " with the delay over" : " with the delay running");
    };
    if (result.Consumed > bytes.size()) return fault("consumed more than given");
    if (escapeDelayExpired && (result.Consumed != bytes.size() || result.AwaitingMore)) {
        return fault("left bytes over once the delay was over");
    }
    if (result.AwaitingMore != (result.Consumed < bytes.size())) return fault("awaits more without leaving bytes");
    if (bytes.size() - result.Consumed > LongestKeptTail) return fault("kept a long tail");
    for (const DecodedKey& key : result.Keys) {
        const auto code = [&key] { return std::to_string(key.Code); };
        if (key.Mouse) {
            if (key.Mouse->Column < 1 || key.Mouse->Row < 1) return fault("a mouse event off the screen");
            if (key.Pasted) return fault("pasted mouse event");
            continue;
        }
        if (key.Extended && !KnownScanCodes.contains(key.Code)) return fault("unknown scan code " + code());
        if (key.Extended && key.Pasted) return fault("pasted extended key " + code());
        if (!key.Extended && key.Code == 0) return fault("character 0");
        // Pasted text is text: no Enter, Esc or other control key among it.
        if (key.Pasted && key.Code < 32) return fault("pasted control code " + code());
    }
    return "";
}

struct Outcome {
    std::vector<DecodedKey> Keys;
    bool InPaste = false;
};

// The way the terminal feeds the decoder: each read is added to what was kept,
// and a final call after the delay settles whatever is still waiting.
// expired[k] tells whether the delay had run out when piece k was decoded.
Outcome Feed(const std::vector<std::string>& pieces, const std::vector<bool>& expired) {
    Outcome outcome;
    std::string pending;
    const auto decode = [&](bool escapeDelayExpired) {
        const DecodeResult result = DecodeKeys(pending, escapeDelayExpired, outcome.InPaste);
        const std::string fault = FaultOf(pending, escapeDelayExpired, result);
        EXPECT_TRUE(fault.empty()) << fault;
        outcome.Keys.insert(outcome.Keys.end(), result.Keys.begin(), result.Keys.end());
        outcome.InPaste = result.InPaste;
        pending.erase(0, std::min(result.Consumed, pending.size()));
    };
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        pending += pieces[k];
        decode(expired[k]);
    }
    decode(true);
    EXPECT_EQ(pending, "");
    return outcome;
}

std::vector<std::string> SplitAtRandom(const std::string& bytes, FuzzInput& input) {
    std::vector<std::string> pieces;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t length = 1 + input.Below(std::min<std::size_t>(bytes.size() - at, 24));
        pieces.push_back(bytes.substr(at, length));
        at += length;
    }
    return pieces;
}

std::string Describe(const std::vector<std::string>& pieces) {
    std::string text;
    for (const std::string& piece : pieces) text += (text.empty() ? "" : " | ") + Printable(piece);
    return text;
}

// The decoder gives up on a control sequence whose parameters run past
// MaxParameterBytes as soon as it sees that many, so such a sequence cut by
// the end of a read leaves its rest to be read as text.
bool HasOverlongParameterRun(const std::string& bytes) {
    constexpr std::size_t MaxParameterBytes = 64;
    for (std::size_t at = bytes.find("\x1b["); at != std::string::npos; at = bytes.find("\x1b[", at + 1)) {
        std::size_t end = at + 2;
        while (end < bytes.size() && bytes[end] >= 0x20 && bytes[end] <= 0x3F) ++end;
        if (end - (at + 2) > MaxParameterBytes) return true;
    }
    return false;
}

TEST(KeyDecoderFuzzTest, EveryCallKeepsToItsBounds) {
    FuzzInput input(7001, SpecialBytes);
    for (int iteration = 0; iteration < 2000; ++iteration) {
        const std::string bytes = input.Next(Corpus, MaxInputLength);
        for (const bool expired : {false, true}) {
            for (const bool inPaste : {false, true}) {
                const std::string fault = FaultOf(bytes, expired, DecodeKeys(bytes, expired, inPaste));
                ASSERT_TRUE(fault.empty()) << fault << (inPaste ? " in a paste" : "");
            }
        }
    }
}

TEST(KeyDecoderFuzzTest, SplittingTheInputChangesNoKeyWhileTheDelayRuns) {
    FuzzInput input(7002, SpecialBytes);
    for (int iteration = 0; iteration < 2000; ++iteration) {
        const std::string bytes = input.Next(Corpus, MaxInputLength);
        const std::vector<std::string> pieces = SplitAtRandom(bytes, input);
        if (HasOverlongParameterRun(bytes)) continue;
        const Outcome whole = Feed({bytes}, {false});
        const Outcome split = Feed(pieces, std::vector<bool>(pieces.size(), false));
        EXPECT_TRUE(split.Keys == whole.Keys && split.InPaste == whole.InPaste) << "pieces: " << Describe(pieces);
        if (HasFailure()) return;
    }
}

TEST(KeyDecoderFuzzTest, PiecesWithTheDelayRunningOutBetweenThemStayWithinBounds) {
    FuzzInput input(7003, SpecialBytes);
    for (int iteration = 0; iteration < 2000; ++iteration) {
        const std::string bytes = input.Next(Corpus, MaxInputLength);
        const std::vector<std::string> pieces = SplitAtRandom(bytes, input);
        std::vector<bool> expired;
        for (std::size_t k = 0; k < pieces.size(); ++k) expired.push_back(input.OneIn(2));
        Feed(pieces, expired);
        if (HasFailure()) {
            FAIL() << "pieces: " << Describe(pieces);
        }
    }
}

}  // namespace
}  // namespace platform
