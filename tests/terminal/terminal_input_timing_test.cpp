#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/keyboard.h"
#include "platform/terminal/terminal_input.h"

// The escape timing of the terminal input, on a clock the test sets: bytes
// arrive at chosen moments, and the input is asked for its keys at the
// moments the program would wake up.
namespace platform {
namespace {

using std::chrono::milliseconds;
using Clock = TerminalInput::Clock;

const Clock::time_point Start{std::chrono::hours(3)};

const DecodedKey Esc{false, 27, false};
const DecodedKey Up{true, ScanUp, false};
DecodedKey Letter(char c) { return DecodedKey{false, static_cast<std::uint8_t>(c), false}; }

std::string Describe(const std::vector<DecodedKey>& keys) {
    std::string text;
    for (const DecodedKey& key : keys) {
        text += (key.Extended ? "scan " : "char ") + std::to_string(key.Code) + "; ";
    }
    return text.empty() ? "no keys" : text;
}

// ESC arrives at Start, the rest of the bytes the given time later. The
// program wakes as its wait limit says, unless the rest comes first; the
// keys it has got once the rest has arrived (and then waited out) are kept.
std::vector<DecodedKey> EscThen(std::string rest, milliseconds later, milliseconds escapeDelay = DefaultEscapeDelay) {
    TerminalInput input;
    input.Begin({}, escapeDelay, Start);
    input.Receive("\033", Start);
    std::vector<DecodedKey> keys = input.DecodePending(Start);
    const Clock::time_point wake = Start + milliseconds(input.WaitLimitMilliseconds(1000, Start));
    if (wake < Start + later) {
        const std::vector<DecodedKey> woken = input.DecodePending(wake);
        keys.insert(keys.end(), woken.begin(), woken.end());
    }
    const Clock::time_point arrival = Start + later;
    input.Receive(rest, arrival);
    for (const Clock::time_point moment : {arrival, arrival + escapeDelay}) {
        const std::vector<DecodedKey> more = input.DecodePending(moment);
        keys.insert(keys.end(), more.begin(), more.end());
    }
    return keys;
}

TEST(EscapeTiming, TheRestOfASequenceJustInsideTheEscapeDelayMakesTheKey) {
    const std::vector<DecodedKey> keys = EscThen("[A", milliseconds(49));
    EXPECT_EQ(keys, std::vector<DecodedKey>{Up}) << Describe(keys);
}

TEST(EscapeTiming, TheRestOfASequenceJustOutsideTheEscapeDelayIsEscAndLetters) {
    const std::vector<DecodedKey> keys = EscThen("[A", milliseconds(51));
    EXPECT_EQ(keys, (std::vector<DecodedKey>{Esc, Letter('['), Letter('A')})) << Describe(keys);
}

TEST(EscapeTiming, ALoneEscActsOnceTheEscapeDelayIsOverWithoutAnotherByte) {
    TerminalInput input;
    input.Begin({}, DefaultEscapeDelay, Start);
    input.Receive("\033", Start);
    EXPECT_TRUE(input.DecodePending(Start).empty());
    EXPECT_EQ(input.WaitLimitMilliseconds(1000, Start), 50);
    EXPECT_EQ(input.WaitLimitMilliseconds(1000, Start + milliseconds(20)), 30);
    EXPECT_TRUE(input.DecodePending(Start + milliseconds(49)).empty());
    EXPECT_EQ(input.DecodePending(Start + milliseconds(50)), std::vector<DecodedKey>{Esc});
}

// Alt with a letter comes as one write; Esc and then a letter typed by hand
// come apart.
TEST(EscapeTiming, ALetterJustInsideTheLoneEscLimitIsTakenWithTheEsc) {
    const std::vector<DecodedKey> keys = EscThen("x", milliseconds(24));
    EXPECT_TRUE(keys.empty()) << Describe(keys);
}

TEST(EscapeTiming, ALetterJustOutsideTheLoneEscLimitFollowsEsc) {
    const std::vector<DecodedKey> keys = EscThen("x", milliseconds(26));
    EXPECT_EQ(keys, (std::vector<DecodedKey>{Esc, Letter('x')})) << Describe(keys);
}

// A program busy past the escape delay reads the whole sequence at once.
TEST(EscapeTiming, ASequenceReadLateInOneGoIsStillTheKey) {
    TerminalInput input;
    input.Begin({}, DefaultEscapeDelay, Start);
    input.Receive("\033", Start);
    input.Receive("[A", Start + milliseconds(200));
    EXPECT_EQ(input.DecodePending(Start + milliseconds(200)), std::vector<DecodedKey>{Up});
}

TEST(EscapeTiming, ALongerEscapeDelayFromEscDelayHoldsWiderSpreadSequences) {
    const milliseconds slowLink = EscapeDelayFrom("300");
    ASSERT_EQ(slowLink, milliseconds(300));
    EXPECT_EQ(EscThen("[A", milliseconds(299), slowLink), std::vector<DecodedKey>{Up});
    EXPECT_EQ(EscThen("[A", milliseconds(301), slowLink), (std::vector<DecodedKey>{Esc, Letter('['), Letter('A')}));
    // A letter typed after Esc by hand is still not Alt with it.
    EXPECT_EQ(EscThen("x", milliseconds(26), slowLink), (std::vector<DecodedKey>{Esc, Letter('x')}));
}

TEST(EscapeTiming, AShortEscapeDelayAlsoShortensTheLoneEscLimit) {
    const milliseconds quick = EscapeDelayFrom("10");
    EXPECT_EQ(EscThen("x", milliseconds(15), quick), (std::vector<DecodedKey>{Esc, Letter('x')}));
    EXPECT_EQ(EscThen("[A", milliseconds(9), quick), std::vector<DecodedKey>{Up});
}

struct EscDelayCase {
    const char* Variable;
    int Milliseconds;
};

class EscDelayVariable : public testing::TestWithParam<EscDelayCase> {};

TEST_P(EscDelayVariable, IsReadAsWholeMillisecondsOrLeftAtTheDefault) {
    const EscDelayCase& c = GetParam();
    EXPECT_EQ(EscapeDelayFrom(c.Variable), milliseconds(c.Milliseconds)) << (c.Variable ? c.Variable : "(unset)");
}

INSTANTIATE_TEST_SUITE_P(Values, EscDelayVariable,
                         testing::Values(EscDelayCase{nullptr, 50}, EscDelayCase{"", 50}, EscDelayCase{"25", 25},
                                         EscDelayCase{"0", 0}, EscDelayCase{"1000", 1000},
                                         EscDelayCase{"10000", 10000}, EscDelayCase{"10001", 50},
                                         EscDelayCase{"-5", 50}, EscDelayCase{"fast", 50},
                                         EscDelayCase{"100ms", 50}, EscDelayCase{"$10", 50}));

}  // namespace
}  // namespace platform
