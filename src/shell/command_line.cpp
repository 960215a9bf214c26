#include "shell/command_line.h"

#include <string_view>

namespace shell {

namespace {

bool AnswersAlone(std::string_view argument) { return argument == "--help" || argument == "--version"; }

}  // namespace

CommandLineRequest ReadCommandLine(int argc, const char* const argv[]) {
    if (argc <= 1) return CommandLineRequest::RunEditor;
    // A script that passes more than it meant must hear of it, not get exit 0.
    if (argc > 2) return CommandLineRequest::Refuse;
    const std::string_view argument = argv[1];
    if (argument == "--help") return CommandLineRequest::ShowHelp;
    if (argument == "--version") return CommandLineRequest::ShowVersion;
    return CommandLineRequest::Refuse;
}

// Names a single culprit: "--help extra" blames extra, "foo bar" blames foo. It relies on the line
// having been refused, since --help alone would come out as an unknown option.
std::string CommandLineError(int argc, const char* const argv[]) {
    if (argc <= 1) return {};
    const std::string_view argument = argv[1];
    if (AnswersAlone(argument) && argc > 2) {
        return "sparked: unexpected argument '" + std::string(argv[2]) + "' after " + std::string(argument) + "\n";
    }
    // The size test comes first because front() needs a non-empty text; it also makes a lone "-"
    // an unexpected argument and not an option.
    const bool isOption = argument.size() > 1 && argument.front() == '-';
    return std::string("sparked: ") + (isOption ? "unknown option '" : "unexpected argument '") +
           std::string(argument) + "'\n";
}

std::string UsageText() {
    return "Usage: sparked [-C DIR] [--help | --version]\n"
           "       sparked [-C DIR] export [--encoding cp437|utf-8] FILE\n"
           "       sparked [-C DIR] import --append|--overwrite [--encoding ENCODING] FILE\n"
           "       sparked [-C DIR] check\n"
           "Without a command: the full-screen editor for the data files of the\n"
           "Sparkit question game, QUESTION.DAT, PLAYERS.DAT and SPARKIT.CFG in the\n"
           "current directory (each data file is created when it is missing). Run\n"
           "it in a terminal of at least 80 x 25.\n"
           "\n"
           "  -C DIR     work in DIR instead of the current directory\n"
           "  export     write the question text file of the bank into FILE (- for\n"
           "             standard output), in code page 437 unless --encoding utf-8\n"
           "  import     read FILE (- for standard input) into the bank, over its\n"
           "             questions (--overwrite, which keeps QUESTION.DAT~ first) or\n"
           "             after them (--append); --encoding auto, the default, reads\n"
           "             a UTF-8 file as UTF-8 and any other byte for byte; cp437,\n"
           "             utf-8, latin-1 or windows-1252 read the file as that\n"
           "  check      report what the game or the editor may trip on in the three\n"
           "             files, one line each; changes nothing\n"
           "\n"
           "Exit status: 0 done, 1 failed (or check found something), 2 wrong\n"
           "command line. A nightly export from cron:\n"
           "  30 3 * * *  sparked -C /bbs/sparkit export --encoding utf-8 /bbs/backup/questions.txt\n";
}

// SPARKED_VERSION must be a macro that expands to a quoted string, or the three literals won't
// join.
std::string VersionText() { return "SparkEd " SPARKED_VERSION "\n"; }

}  // namespace shell
