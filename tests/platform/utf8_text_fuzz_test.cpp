// Turning random and damaged UTF-8 into code page 437 in place: whatever
// the bytes, the text never grows, no more characters are counted lost than
// there are, and what comes out goes to UTF-8 and back unchanged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp437.h"
#include "support/fuzz_input.h"

namespace platform {
namespace {

using testing_support::Printable;

const std::vector<std::string> Corpus = {
    "caf\xC3\xA9 na\xC3\xAFve \xE2\x80\x9Cquoted\xE2\x80\x9D\r\n",
    "\xEF\xBB\xBF\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97 \xCF\x80 \xE2\x8C\x82\r\n",
    "\xF0\x9F\x98\x80 \xE4\xB8\xAD \xE2\x82\xAC ?",
    "caf\x82 \xC9\xCD\xBB code page 437",
    "\xC0\xAF \xED\xA0\x80 \xF4\x90\x80\x80 \xC3",
    "",
};

std::string Decoded(const std::string& text, std::int64_t& unmappable) {
    return Utf8TextToCp437(text, 3 * text.size(), unmappable);
}

TEST(Utf8TextFuzzTest, AnyBytesTurnIntoCodePage437ThatGoesBackAndForthUnchanged) {
    testing_support::FuzzInput input(20261222, std::string("\xC3\xE2\x80\xBF\xF0\x9F\x3F\x00", 8));
    for (int iteration = 0; iteration < 3000; ++iteration) {
        const std::string bytes = input.Next(Corpus, 512);
        std::int64_t unmappable = 0;
        const std::string cp437 = Decoded(bytes, unmappable);
        ASSERT_LE(cp437.size(), 3 * bytes.size()) << Printable(bytes);
        ASSERT_GE(unmappable, 0);
        ASSERT_LE(unmappable, static_cast<std::int64_t>(cp437.size()));

        const std::string utf8 = Cp437TextToUtf8(cp437);
        std::int64_t again = 0;
        ASSERT_EQ(Decoded(utf8, again), cp437) << Printable(bytes);
        ASSERT_EQ(again, 0) << Printable(bytes);
    }
}

}  // namespace
}  // namespace platform
