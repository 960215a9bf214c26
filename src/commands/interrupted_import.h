// An import a kill cut short, undone before a command does its own work (as
// the editor's start does), and told on standard error.
#pragma once

#include <ostream>
#include <string>

namespace commands {

// With QuestionBank open for writing and held against other editors. Lines
// begin with command; a failure's line ends with consequence (what the
// command does not do because of it). The error number, or 0.
int UndoInterruptedImport(std::ostream& errors, const std::string& command, const std::string& consequence);

}  // namespace commands
