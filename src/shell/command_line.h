// The command line: the editor itself takes no arguments; --help or
// --version, alone, answers and ends before any file or the terminal is
// touched, and any other command line is refused the same way, as by any
// Linux command.
#pragma once

#include <string>

namespace shell {

enum class CommandLineRequest { RunEditor, ShowHelp, ShowVersion, Refuse };

// --help or --version is to stand alone; anything else, or anything more,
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
