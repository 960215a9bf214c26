// Reading a question text file into the bank, over its questions or after
// them, as the user chooses.
#pragma once

namespace questions {

void ImportQuestions();

}  // namespace questions
