#include "commands/usage.h"

namespace commands {

std::string UsageText() {
    return "Usage: sparked [-C DIR] [--no-mouse] [--help | --version]\n"
           "       sparked [-C DIR] export [--encoding cp437|utf-8] FILE\n"
           "       sparked [-C DIR] import --append|--overwrite [--encoding auto|cp437|utf-8] FILE\n"
           "       sparked [-C DIR] check\n"
           "Without a command: the full-screen editor for the data files of the\n"
           "Sparkit question game, QUESTION.DAT, PLAYERS.DAT and SPARKIT.CFG in the\n"
           "current directory (each data file is created when it is missing). Run\n"
           "it in a terminal of at least 80 x 25.\n"
           "\n"
           "  -C DIR     work in DIR instead of the current directory\n"
           "  --no-mouse leave the terminal's mouse to select text; the editor\n"
           "             otherwise takes clicks and the wheel\n"
           "  export     write the question text file of the bank into FILE (- for\n"
           "             standard output), in code page 437 unless --encoding utf-8\n"
           "  import     read FILE (- for standard input) into the bank, over its\n"
           "             questions (--overwrite, which keeps QUESTION.DAT~ first) or\n"
           "             after them (--append); --encoding auto, the default, reads\n"
           "             a UTF-8 file as UTF-8 and any other byte for byte\n"
           "  check      report what the game or the editor may trip on in the three\n"
           "             files, one line each; changes nothing\n"
           "\n"
           "Exit status: 0 done, 1 failed (or check found something), 2 wrong\n"
           "command line. A nightly export from cron:\n"
           "  30 3 * * *  sparked -C /bbs/sparkit export --encoding utf-8 /bbs/backup/questions.txt\n";
}

std::string VersionText() { return "SparkEd " SPARKED_VERSION "\n"; }

}  // namespace commands
