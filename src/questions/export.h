// Writing the whole question bank to a question text file of the name the
// user gives.
#pragma once

namespace questions {

void ExportQuestions();

}  // namespace questions
