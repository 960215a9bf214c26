// sparked import: a question text file (or standard input) read into the
// bank as the import screen reads it, over the questions or after them.
#pragma once

#include <ostream>

#include "commands/command_line.h"

namespace commands {

int RunImport(const CommandLine& line, std::ostream& errors, bool showProgress);

}  // namespace commands
