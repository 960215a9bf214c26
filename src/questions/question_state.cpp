/*
 * Puts the editor's shared file name, menu choices and search text back to their defaults.
 */
#include "questions/question_state.h"

namespace questions {

void ResetQuestionState() {
    TextFileName = "Question.Txt";
    QuestionMenuChoice = 1;
    ImportModeChoice = 1;
    SearchText.clear();
}

}  // namespace questions
