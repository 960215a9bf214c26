// sparked export: the question text file of the bank, as the export screen
// writes it, into a file or onto standard output.
#pragma once

#include <ostream>

#include "commands/command_line.h"

namespace commands {

int RunExport(const CommandLine& line, std::ostream& errors, bool showProgress);

}  // namespace commands
