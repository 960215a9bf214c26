// What the question bank editor keeps for the whole run: the text file name,
// the highlighted entries of its menus and the last search text.
#pragma once

#include <cstdint>
#include <string>

namespace questions {

inline std::string TextFileName = "Question.Txt";
inline std::uint8_t QuestionMenuChoice = 1;
inline std::uint8_t ImportModeChoice = 1;
inline std::string SearchText;

// Start values, set by start-up.
void ResetQuestionState();

}  // namespace questions
