/*
 * Checks, case by case, when PasteHasGoneQuiet gives up on a paste: only while one is open, and
 * once a full second has passed since its last byte.
 */
#include <gtest/gtest.h>

#include "platform/terminal/paste_quiet.h"

namespace platform {
namespace {

using std::chrono::milliseconds;

struct QuietCase {
    bool InPaste;
    milliseconds SinceLastByte;
    bool Ends;
};

class PasteGoneQuiet : public testing::TestWithParam<QuietCase> {};

TEST_P(PasteGoneQuiet, EndsOnlyAnOpenPasteAfterASecondWithoutBytes) {
    const QuietCase& c = GetParam();
    // Both times are computed from this fixed point, so the test neither sleeps nor reads a clock.
    const PasteClock::time_point lastByte{std::chrono::hours(5)};
    EXPECT_EQ(PasteHasGoneQuiet(c.InPaste, lastByte, lastByte + c.SinceLastByte), c.Ends)
        << (c.InPaste ? "in a paste, " : "") << c.SinceLastByte.count() << " ms";
}

// 999 and 1000 ms pin the limit as inclusive; with no paste open, even a minute of silence ends
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Waits, PasteGoneQuiet,
    testing::Values(QuietCase{true, milliseconds(0), false},
                    QuietCase{true, milliseconds(300), false},   // a paste still arriving
                    QuietCase{true, milliseconds(999), false},
                    QuietCase{true, milliseconds(1000), true},
                    QuietCase{true, milliseconds(60'000), true},  // a start with no end, long ago
                    QuietCase{false, milliseconds(0), false},
                    QuietCase{false, milliseconds(60'000), false}));

}  // namespace
}  // namespace platform
