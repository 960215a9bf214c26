// Entry points of the question bank editor and the state it keeps for the run.
#pragma once

#include <cstdint>
#include <string>

#include "data/question_record.h"

namespace questions {

inline std::string TextFileName = "Question.Txt";
inline std::uint8_t QuestionMenuChoice = 1;
inline std::uint8_t ImportModeChoice = 1;
inline std::string SearchText;

// Start values, set by start-up.
void ResetQuestionState();

void QuestionFileMenu();
void QuestionList();
void DrawQuestionRows();
void EditQuestion(data::QuestionRecord& record);
void ShuffleQuestions();
void ExportQuestions();
void ImportQuestions();

}  // namespace questions
