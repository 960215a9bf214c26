// sparked: the SparkEd editor on a Linux terminal.
#include <cstdio>

#include "platform/backend.h"
#include "platform/terminal/terminal_backend.h"
#include "shell/closing_screen.h"
#include "shell/command_line.h"
#include "shell/program.h"
#include "shell/shutdown.h"

namespace {

// True when the program ran to its own end, false when it was told to stop.
bool RunEditor() {
    try {
        shell::RunProgram();
        return true;
    } catch (const platform::EndRequested&) {
        shell::CloseDataFiles();
        return false;
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    switch (shell::ReadCommandLine(argc, argv)) {
    case shell::CommandLineRequest::ShowHelp:
        std::fputs(shell::UsageText().c_str(), stdout);
        return 0;
    case shell::CommandLineRequest::ShowVersion:
        std::fputs(shell::VersionText().c_str(), stdout);
        return 0;
    case shell::CommandLineRequest::RunEditor:
        break;
    }

    platform::TerminalBackend terminal;
    if (!terminal.Start()) return 1;
    platform::InstallBackend(&terminal);
    const bool ranToItsEnd = RunEditor();
    terminal.Shutdown();
    platform::InstallBackend(nullptr);

    if (ranToItsEnd) {
        std::fputs(shell::ClosingScreenText(terminal.Unicode()).c_str(), stdout);
    }
    return 0;
}
