// The question file menu: edit the bank in its list, read questions from a
// text file, or write them to one.
#pragma once

namespace questions {

void QuestionFileMenu();

}  // namespace questions
