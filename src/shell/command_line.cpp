#include "shell/command_line.h"

#include <string_view>

namespace shell {

CommandLineRequest ReadCommandLine(int argc, const char* const argv[]) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help") return CommandLineRequest::ShowHelp;
        if (argument == "--version") return CommandLineRequest::ShowVersion;
    }
    return CommandLineRequest::RunEditor;
}

std::string UsageText() {
    return "Usage: sparked [--help | --version]\n"
           "Full-screen editor for the data files of the Sparkit question game:\n"
           "QUESTION.DAT, PLAYERS.DAT and SPARKIT.CFG in the current directory\n"
           "(each data file is created when it is missing). Run it in a terminal\n"
           "of at least 80 x 25.\n";
}

std::string VersionText() { return "SparkEd " SPARKED_VERSION "\n"; }

}  // namespace shell
