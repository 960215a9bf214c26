// The command line: the editor itself takes no arguments; --help and
// --version answer and end before any file or the terminal is touched, and
// any other argument is refused the same way, as by any Linux command.
#pragma once

#include <string>

namespace shell {

enum class CommandLineRequest { RunEditor, ShowHelp, ShowVersion, Refuse };

// The first of --help and --version decides; without either, any argument
// is refused.
CommandLineRequest ReadCommandLine(int argc, const char* const argv[]);
// What is wrong with a refused command line, one line for standard error
// before the usage: "sparked: unknown option '--bogus'".
std::string CommandLineError(int argc, const char* const argv[]);
// The exit code of a refused command line.
constexpr int ExitRefusedCommandLine = 2;

std::string UsageText();
std::string VersionText();

}  // namespace shell
