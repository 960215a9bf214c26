// Finding a text in the question bank, as the question list's Find does:
// the text matches a question when it occurs, character for character, in
// one of its two lines or four answers put in word case (platform/word_case.h)
// - so a search text in word case is blind to case except at the start of
// words.
#pragma once

#include <cstdint>
#include <string_view>

namespace data {

// Reads the questions from position first on through QuestionBuffer until
// one matches text; that question's position, or the last question's when
// none does. A question that cannot be read is judged by what the buffer
// held before, as the search has always done.
std::int32_t FindQuestion(std::int32_t first, std::string_view text);

}  // namespace data
