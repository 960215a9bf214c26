// The shuffle: a number of passes, each swapping two questions drawn at
// random, in place in QUESTION.DAT.
#pragma once

namespace questions {

void ShuffleQuestions();

}  // namespace questions
