// Running one command of the command line without the screen, through the
// same units as the screens.
#pragma once

#include <ostream>

#include "commands/command_line.h"

namespace commands {

// Runs line's command in the working directory; reports go to out, messages
// and (when showProgress) the progress line to errors. The exit code.
int RunCommand(const CommandLine& line, std::ostream& out, std::ostream& errors, bool showProgress);

}  // namespace commands
