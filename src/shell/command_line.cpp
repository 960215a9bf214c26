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

std::string CommandLineError(int argc, const char* const argv[]) {
    if (argc <= 1) return {};
    const std::string_view argument = argv[1];
    if (AnswersAlone(argument) && argc > 2) {
        return "sparked: unexpected argument '" + std::string(argv[2]) + "' after " + std::string(argument) + "\n";
    }
    const bool isOption = argument.size() > 1 && argument.front() == '-';
    return std::string("sparked: ") + (isOption ? "unknown option '" : "unexpected argument '") +
           std::string(argument) + "'\n";
}

std::string UsageText() {
    return "Usage: sparked [-C DIR] [--help | --version]\n"
           "       sparked [-C DIR] export [--encoding cp437|utf-8] FILE\n"
           "       sparked [-C DIR] import --append|--overwrite [--skip-duplicates]\n"
           "                        [--encoding auto|cp437|utf-8] FILE\n"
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
           "             a UTF-8 file as UTF-8 and any other byte for byte; tells\n"
           "             how many of its questions the bank held already, which\n"
           "             --skip-duplicates leaves out\n"
           "  check      report what the game or the editor may trip on in the three\n"
           "             files and what spoils the game for callers, one line each\n"
           "             naming the file and the record, in their order, control\n"
           "             codes shown as \\xNN; changes nothing. It reports:\n"
           "             - damage: a journal of work cut short, a partial record, a\n"
           "               length past its room, a number off its place, more than\n"
           "               32767 records, a SPARKIT.CFG the game cannot read\n"
           "             - an empty question, or one without text: the game serves\n"
           "               it as it is\n"
           "             - a question that repeats an earlier one, case and runs of\n"
           "               blanks aside: callers get it twice\n"
           "             - a right answer the callers contradict: of 20 answers or\n"
           "               more, fewer right than guessing among four gives once in\n"
           "               100 times; the key is likely wrong\n"
           "             - a right answer that is empty, an answer given twice\n"
           "             - a text with a code below 32 other than a tab: the\n"
           "               question text file cannot carry it\n"
           "             - a player's name with control codes (they reach every\n"
           "               caller's terminal), a turn-on factor outside 0 to 25, a\n"
           "               sex byte other than 0 or 1, a last question past the bank\n"
           "\n"
           "Exit status: 0 done, 1 failed (or check found something), 2 wrong\n"
           "command line. A nightly export from cron:\n"
           "  30 3 * * *  sparked -C /bbs/sparkit export --encoding utf-8 /bbs/backup/questions.txt\n";
}

std::string VersionText() { return "SparkEd " SPARKED_VERSION "\n"; }

}  // namespace shell
