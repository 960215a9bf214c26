// The command line: the editor itself takes no arguments; --help and
// --version answer and end before any file or the terminal is touched.
#pragma once

#include <string>

namespace shell {

enum class CommandLineRequest { RunEditor, ShowHelp, ShowVersion };

// The first of --help and --version decides; every other argument is ignored.
CommandLineRequest ReadCommandLine(int argc, const char* const argv[]);

std::string UsageText();
std::string VersionText();

}  // namespace shell
