#include "questions/question_screens.h"

namespace questions {

void ResetQuestionState() {
    TextFileName = "Question.Txt";
    QuestionMenuChoice = 1;
    ImportModeChoice = 1;
    SearchText.clear();
}

void QuestionFileMenu() {}

}  // namespace questions
