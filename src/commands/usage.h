// What sparked --help and --version print, and what follows a wrong command
// line on standard error.
#pragma once

#include <string>

namespace commands {

std::string UsageText();
std::string VersionText();

}  // namespace commands
