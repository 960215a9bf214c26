// sparked: the SparkEd editor on a Linux terminal, and its commands for
// scripts.
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "commands/command_line.h"
#include "commands/run_command.h"
#include "commands/usage.h"
#include "platform/backend.h"
#include "platform/held_signals.h"
#include "platform/standard_streams.h"
#include "platform/terminal/terminal_backend.h"
#include "platform/terminal/terminal_signals.h"
#include "platform/trusted_open.h"
#include "shell/closing_screen.h"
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

void ShowUsageError(const std::string& error) {
    std::cerr << "sparked: " << error << '\n' << commands::UsageText();
}

// -C DIR: every file the program opens is then found in DIR. DIR is a path
// from outside like any other, its links followed only by the rule of
// trusted_open.h: a link of the game's user must not send root elsewhere.
bool ChangeDirectory(const std::string& directory) {
    if (directory.empty() || platform::ChangeDirectoryTrusted(directory) == 0) return true;
    std::cerr << "sparked: -C " << directory << ": " << std::strerror(errno) << '\n';
    return false;
}

// A write to a reader that has gone, or past the file size limit, fails as
// that write's own error and is reported, as in the editor, instead of
// ending the command without a word halfway through its work.
void IgnoreSignalsOfFailedWrites() {
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace

int main(int argc, char* argv[]) {
    platform::HoldClosedStandardStreams();
    const commands::ParsedCommandLine parsed = commands::ParseCommandLine(std::vector<std::string>(argv, argv + argc));
    if (!parsed.error.empty()) {
        ShowUsageError(parsed.error);
        return commands::ExitUsage;
    }
    const commands::CommandLine& line = parsed.line;
    // Both answer before any file or the terminal is touched.
    if (line.help) {
        std::fputs(commands::UsageText().c_str(), stdout);
        return commands::ExitDone;
    }
    if (line.version) {
        std::fputs(commands::VersionText().c_str(), stdout);
        return commands::ExitDone;
    }
    if (line.command != commands::Command::None) {
        if (!ChangeDirectory(line.directory)) return commands::ExitFailed;
        IgnoreSignalsOfFailedWrites();
        const bool showProgress = ::isatty(STDERR_FILENO) == 1;
        return commands::RunCommand(line, std::cout, std::cerr, showProgress);
    }
    if (!ChangeDirectory(line.directory)) return commands::ExitFailed;

    platform::TerminalBackend terminal;
    if (!terminal.Start(line.mouse)) return 1;
    platform::InstallBackend(&terminal);
    const bool ranToItsEnd = RunEditor();
    terminal.Shutdown();
    platform::InstallBackend(nullptr);

    if (ranToItsEnd) {
        std::fputs(terminal.ClearScreenSequence().c_str(), stdout);
        std::fputs(shell::ClosingScreenText(terminal.Unicode(), terminal.ClosingTextColours()).c_str(), stdout);
        return 0;
    }
    // A script that ran the editor learns that it was stopped, not ended.
    const int signal = platform::EndSignalReceived();
    return signal != 0 ? platform::ExitStatusAfterSignal(signal) : 0;
}
