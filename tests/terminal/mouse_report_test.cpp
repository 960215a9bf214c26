// Mouse reports among the keys: each is taken whole, in either form, and
// becomes a click or a turn of the wheel, or nothing; never Esc and letters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/terminal/key_decoder.h"

namespace platform {
namespace {

DecodedKey Char(std::uint8_t code) { return DecodedKey{false, code, false, std::nullopt}; }
DecodedKey Mouse(MouseAction action, int column, int row) {
    return DecodedKey{false, 0, false, MouseEvent{action, column, row}};
}
DecodedKey Click(int column, int row) { return Mouse(MouseAction::LeftPress, column, row); }

// The X10 form: ESC [ M and three bytes, each the number plus 32.
std::string X10(int button, int column, int row) {
    return std::string("\x1b[M") + static_cast<char>(button + 32) + static_cast<char>(column + 32) +
           static_cast<char>(row + 32);
}

struct Case {
    const char* Name;
    std::string Bytes;
    std::vector<DecodedKey> Keys;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.Name; }

class WholeReport : public testing::TestWithParam<Case> {};

TEST_P(WholeReport, GivesItsEventAndUsesUpEveryByte) {
    const Case& c = GetParam();
    const DecodeResult result = DecodeKeys(c.Bytes, false, false);
    EXPECT_EQ(result.Keys, c.Keys);
    EXPECT_EQ(result.Consumed, c.Bytes.size());
    EXPECT_FALSE(result.AwaitingMore);
}

INSTANTIATE_TEST_SUITE_P(
    Sgr, WholeReport,
    testing::Values(Case{"left press", "\x1b[<0;10;5M", {Click(10, 5)}},
                    Case{"left press then a key", "\x1b[<0;80;25Ma", {Click(80, 25), Char('a')}},
                    Case{"release is dropped", "\x1b[<0;10;5ma", {Char('a')}},
                    Case{"press and release", "\x1b[<0;3;4M\x1b[<0;3;4m", {Click(3, 4)}},
                    Case{"with Ctrl, still a click", "\x1b[<16;7;8M", {Click(7, 8)}},
                    Case{"middle button dropped", "\x1b[<1;10;5Mb", {Char('b')}},
                    Case{"right button dropped", "\x1b[<2;10;5Mc", {Char('c')}},
                    Case{"motion dropped", "\x1b[<32;10;5M", {}},
                    Case{"wheel up", "\x1b[<64;40;12M", {Mouse(MouseAction::WheelUp, 40, 12)}},
                    Case{"wheel down", "\x1b[<65;40;12M", {Mouse(MouseAction::WheelDown, 40, 12)}},
                    Case{"wheel sideways dropped", "\x1b[<66;40;12M\x1b[<67;40;12Md", {Char('d')}},
                    Case{"far beyond the screen", "\x1b[<0;300;200M", {Click(300, 200)}},
                    Case{"numbers too large for any screen", "\x1b[<0;99999999;99999999M", {Click(999999, 999999)}},
                    Case{"cell 0 is no cell", "\x1b[<0;0;5Me", {Char('e')}},
                    Case{"too few numbers", "\x1b[<0;5Mf", {Char('f')}},
                    Case{"cut short by a control byte", "\x1b[<0;5\rh", {Char(13), Char('h')}},
                    Case{"a runaway report", "\x1b[<0;" + std::string(30, '1') + ";1Mg", {Char('g')}}),
    [](const testing::TestParamInfo<Case>& info) {
        std::string name;
        for (const char c : std::string(info.param.Name)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

INSTANTIATE_TEST_SUITE_P(
    X10Form, WholeReport,
    testing::Values(Case{"left press", X10(0, 10, 5), {Click(10, 5)}},
                    Case{"release dropped", X10(3, 10, 5) + "a", {Char('a')}},
                    Case{"right button dropped", X10(2, 10, 5) + "a", {Char('a')}},
                    Case{"wheel up", X10(64, 1, 1), {Mouse(MouseAction::WheelUp, 1, 1)}},
                    Case{"wheel down", X10(65, 79, 24), {Mouse(MouseAction::WheelDown, 79, 24)}},
                    // Whatever the three bytes are, letters included, they are the report's.
                    Case{"bytes that look like keys", "\x1b[M" + std::string("AAA") + "q", {Char('q')}},
                    Case{"cell bytes beyond ASCII", X10(0, 100, 24), {Click(100, 24)}}),
    [](const testing::TestParamInfo<Case>& info) {
        std::string name;
        for (const char c : std::string(info.param.Name)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

// A report cut by the end of a read waits for its rest, and once the escape
// delay is over goes whole, without a letter of it acting.
TEST(MouseReport, AReportCutShortWaitsAndIsDroppedWholeOnceTheDelayIsOver) {
    for (const std::string& cut : {std::string("\x1b[<"), std::string("\x1b[<0;1"), std::string("\x1b[<0;10;5"),
                                  std::string("\x1b[M"), std::string("\x1b[M "), std::string("\x1b[M *")}) {
        const DecodeResult waiting = DecodeKeys(cut, false, false);
        EXPECT_TRUE(waiting.Keys.empty());
        EXPECT_TRUE(waiting.AwaitingMore);
        EXPECT_EQ(waiting.Consumed, 0u);
        const DecodeResult expired = DecodeKeys(cut, true, false);
        EXPECT_TRUE(expired.Keys.empty());
        EXPECT_EQ(expired.Consumed, cut.size());
    }
}

TEST(MouseReport, TheRestOfAReportInTheNextReadCompletesIt) {
    const std::string report = "\x1b[<0;12;7M";
    for (std::size_t split = 1; split < report.size(); ++split) {
        const DecodeResult first = DecodeKeys(report.substr(0, split), false, false);
        ASSERT_EQ(first.Consumed, 0u) << split;
        const DecodeResult whole = DecodeKeys(report, false, false);
        EXPECT_EQ(whole.Keys, std::vector<DecodedKey>{Click(12, 7)}) << split;
    }
}

TEST(MouseReport, AClickInsideAPasteIsNoText) {
    const DecodeResult result = DecodeKeys("\x1b[200~a\x1b[<0;1;1Mb\x1b[201~", false, false);
    ASSERT_EQ(result.Keys.size(), 2u);
    EXPECT_EQ(result.Keys[0].Code, 'a');
    EXPECT_EQ(result.Keys[1].Code, 'b');
    EXPECT_FALSE(result.Keys[1].Mouse);
}

}  // namespace
}  // namespace platform
