// The question list: the shared record list over QUESTION.DAT, with the two
// commands only the question bank has, Find and Shuffle.
#pragma once

namespace questions {

void QuestionList();
// Redraws the list's rows from ListTop.
void DrawQuestionRows();

}  // namespace questions
