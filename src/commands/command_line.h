// The program's command line, read in one place: -C DIR, then either one of
// the commands that do the bank's bulk work without the screen (export,
// import, check) with their options, or the editor's own options.
#pragma once

#include <string>
#include <vector>

#include "data/question_import.h"
#include "platform/text_file.h"

namespace commands {

constexpr int ExitDone = 0;
constexpr int ExitFailed = 1;
constexpr int ExitUsage = 2;

// None: no command word, the full-screen editor.
enum class Command { None, Export, Import, Check };

struct CommandLine {
    std::string directory;  // -C DIR: where to work; empty for the current directory
    Command command = Command::None;
    bool help = false;      // --help, alone or after a command word
    bool version = false;   // --version, alone
    bool mouse = true;      // the editor turns on mouse reporting; off with --no-mouse
    data::ImportMode mode = data::ImportMode::Append;
    data::RepeatHandling repeats = data::RepeatHandling::Store;  // --skip-duplicates: Skip
    platform::TextEncoding encoding = platform::TextEncoding::Cp437;
    std::string file;       // "-" for standard input or output
};

struct ParsedCommandLine {
    CommandLine line;
    std::string error;  // what is wrong with the command line; empty when nothing
};

// Reads argv (the program name first).
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& arguments);

}  // namespace commands
