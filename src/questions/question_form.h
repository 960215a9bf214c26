// The question form: one question's texts, right answer and counters, edited
// in place in the record it is given and put back on "Exit without Save".
#pragma once

#include "data/question_record.h"

namespace questions {

void EditQuestion(data::QuestionRecord& record);

}  // namespace questions
