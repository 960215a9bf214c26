/*
 * Runs ParseWholeNumber over a table of texts that must be used whole: blanks may lead but not
 * trail, and a $ reads hexadecimal digits as 32 bits, so $FFFFFFFF gives -1.
 */
#include "platform/whole_number.h"

#include <gtest/gtest.h>

namespace {

using platform::ParseWholeNumber;

TEST(WholeNumberTest, DecimalAndHexadecimalUseTheWholeText) {
    const struct {
        const char* text;
        std::optional<std::int32_t> value;
    } cases[] = {
        {"42", 42},         {"  7", 7},          {"-7", -7},        {"+3", 3},
        {"7 ", std::nullopt}, {"", std::nullopt}, {" ", std::nullopt}, {"1.5", std::nullopt},
        {"$1F", 31},        {"$", std::nullopt}, {"$FFFFFFFF", -1},  {"$123456789", std::nullopt},
        {"2147483647", 2147483647}, {"2147483648", std::nullopt}, {"-", std::nullopt}, {"12a", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseWholeNumber(c.text), c.value) << '"' << c.text << '"';
    }
    // With false as second argument the $ form is refused.
    EXPECT_EQ(ParseWholeNumber("$10", false), std::nullopt);
}

}  // namespace
