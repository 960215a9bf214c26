// The question form: one question's texts, right answer and counters, edited
// in place in the record it is given and put back on "Exit without Save".
// True when the form was left keeping its changes, so that the caller has
// something to save; after "Exit without Save" there is nothing to write.
#pragma once

#include "data/question_record.h"

namespace questions {

bool EditQuestion(data::QuestionRecord& record);

}  // namespace questions
