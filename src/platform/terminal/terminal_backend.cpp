#include "platform/terminal/terminal_backend.h"

#define NCURSES_NOMACROS
#include <curses.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal/terminal_signals.h"
#include "platform/terminal/terminfo.h"

namespace platform {

namespace {

using namespace std::chrono_literals;

constexpr auto FrameInterval = 33ms;
constexpr auto OneBellPer = 200ms;
constexpr int MostReadsAtOnce = 16;

constexpr std::string_view BracketedPasteOn = "\033[?2004h";
constexpr std::string_view BracketedPasteOff = "\033[?2004l";

TerminalBackend* active = nullptr;
SCREEN* takenScreen = nullptr;

constexpr int UsersOwnCursorShape = 0;
constexpr std::uint8_t CtrlZ = 26;

// False, after saying so on standard error, when standard input or output is
// not a terminal.
bool CheckStandardStreams() {
    if (isatty(STDIN_FILENO) == 1 && isatty(STDOUT_FILENO) == 1) {
        return true;
    }
    std::fputs("sparked: standard input and output must be a terminal\n", stderr);
    return false;
}

bool exitHookRegistered = false;

extern "C" void RestoreTerminalAtExit() { RestoreTerminal(); }

}  // namespace

TerminalBackend::~TerminalBackend() { Shutdown(); }

bool TerminalBackend::Start(bool mouse) {
    if (started_) {
        return true;
    }
    if (!CheckStandardStreams()) {
        return false;
    }
    const char* terminalName = std::getenv("TERM");
    const std::string terminalShown = terminalName != nullptr ? terminalName : "";
    // Cron, a service or "env -i" start programs without it; curses would
    // only say that the terminal type "" is unknown.
    if (terminalShown.empty()) {
        std::fprintf(stderr, "sparked: TERM is not set; start SparkEd in a terminal, or with TERM=xterm-256color\n");
        return false;
    }
    switch (CheckTerminalDescription()) {
        case TerminalDescription::Usable:
            break;
        case TerminalDescription::NotFound:
            // Common over SSH from a terminal whose own type the server lacks.
            std::fprintf(stderr,
                         "sparked: this system has no description of the terminal type TERM=%s; install one, or "
                         "start SparkEd with TERM=xterm-256color\n",
                         terminalShown.c_str());
            return false;
        case TerminalDescription::CannotAddressTheScreen:
            std::fprintf(stderr,
                         "sparked: cannot use this terminal (TERM=%s): it cannot move the cursor or clear the screen\n",
                         terminalShown.c_str());
            return false;
    }
    if (!SaveTerminalModes() || !OpenWakePipe()) {
        std::fprintf(stderr, "sparked: cannot set up the terminal: %s\n", std::strerror(errno));
        CloseWakePipe();
        return false;
    }
    // Only the character set follows the user's locale; numbers and the like
    // stay as the program expects them.
    std::setlocale(LC_CTYPE, "");
    unicode_ = LocaleIsUtf8();
    // Ours before curses starts, so that it leaves these signals to us.
    InstallSignalHandlers();

    takenScreen = newterm(nullptr, stdout, stdin);
    if (takenScreen == nullptr) {
        RemoveSignalHandlers();
        CloseWakePipe();
        std::fprintf(stderr, "sparked: cannot use this terminal (TERM=%s)\n", terminalShown.c_str());
        return false;
    }
    set_term(takenScreen);
    // Until a screen has come back from endwin once, curses sends its output
    // after every cursor move (one write of a few bytes each, a packet each
    // over SSH); once it has, a frame goes out as one write.
    endwin();
    doupdate();
    // Raw: Ctrl+C, Ctrl+S and Ctrl+Q are keys like any other; Ctrl+Z comes
    // as a key too, and stops the program once the terminal is given back.
    raw();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, FALSE);
    scrollok(stdscr, FALSE);
    leaveok(stdscr, FALSE);
    // The input is ours to read; curses must not hold back output when keys are waiting.
    typeahead(-1);

    const ColourDepth depth = ProbeColourDepth();
    if (depth == ColourDepth::Monochrome) {
        SetVideoMode(MonochromeVideoMode);
    }
    closingTextColours_ = TextColoursFor(depth);

    keypadOn_ = KeypadTransmitOn();
    keypadOff_ = KeypadTransmitOff();
    cursorShapeReset_ = CursorShapeSequence(UsersOwnCursorShape);
    const MouseReporting mouseReporting = mouse ? MouseReportingSequences() : MouseReporting{};
    mouseOn_ = mouseReporting.On;
    mouseOff_ = mouseReporting.Off;
    clearScreen_ = TerminfoString("clear");
    // A terminal without an alternate screen (the Linux console, a VT100)
    // keeps the editor's last frame after the end, under and around what is
    // written then: it is cleared, as a DOS program clears its screen.
    clearWithoutAlternateScreen_ = TerminfoString("rmcup").empty() ? clearScreen_ : "";
    // What puts the terminal back as it was, for a crash, which cannot run curses.
    crashReset_ = std::string(BracketedPasteOff) + mouseOff_ + TerminfoString("sgr0") + TerminfoString("op") +
                  TerminfoString("cnorm") + cursorShapeReset_ + keypadOff_ + TerminfoString("rmcup");

    started_ = true;
    active = this;
    if (!exitHookRegistered) {
        exitHookRegistered = true;
        std::atexit(RestoreTerminalAtExit);
    }
    input_.Begin(TerminfoKeySequences(), EscapeDelayFrom(std::getenv("ESCDELAY")), Clock::now());
    frame_.Begin(unicode_, depth);
    SetTerminalModes();
    Present();
    return true;
}

void TerminalBackend::SetTerminalModes() {
    ArmCrashRestore(crashReset_);
    WriteToTerminal(BracketedPasteOn);
    WriteToTerminal(mouseOn_);
    WriteToTerminal(keypadOn_);
}

void TerminalBackend::GiveTerminalBack() {
    WriteToTerminal(BracketedPasteOff);
    WriteToTerminal(mouseOff_);
    frame_.End();
    endwin();
    WriteToTerminal(keypadOff_);
    WriteToTerminal(cursorShapeReset_);
    RestoreTerminalModes();
    DisarmCrashRestore();
}

void TerminalBackend::TakeTerminalAgain() {
    // Curses' own modes and the alternate screen come back with its next output.
    doupdate();
    SetTerminalModes();
    frame_.Redraw();
    Present();
}

void TerminalBackend::Shutdown() {
    if (!started_) {
        return;
    }
    started_ = false;
    active = nullptr;
    GiveTerminalBack();
    delscreen(takenScreen);
    takenScreen = nullptr;
    WriteToTerminal(clearWithoutAlternateScreen_);
    RemoveSignalHandlers();
    CloseWakePipe();
}

void TerminalBackend::StopWhenAsked() {
    const bool stopSignalled = TakeStopRequest();
    if (stopAsked_ || stopSignalled) {
        stopAsked_ = false;
        GiveTerminalBack();
        StopUntilContinued();
        TakeTerminalAgain();
    } else if (TakeContinued()) {
        // Stopped from outside, where nothing was given back: a shell may
        // have set its own modes meanwhile, and drawn over the screen.
        GiveTerminalBack();
        TakeTerminalAgain();
    }
}

void TerminalBackend::ThrowIfEndRequested() const {
    if (EndSignalReceived() != 0 || input_.Gone()) {
        throw EndRequested{};
    }
}

void TerminalBackend::WaitForInput() {
    ThrowIfEndRequested();
    Present();
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {WakePipeReadEnd(), POLLIN, 0}};
    const int ready = poll(fds, 2, WaitTimeoutMilliseconds());
    if (ready > 0) {
        if ((fds[1].revents & POLLIN) != 0) {
            DrainWakePipe();
        }
        if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
            input_.ReadAvailable();
        } else if ((fds[0].revents & POLLNVAL) != 0) {
            input_.MarkGone();
        }
    }
    // A resize that came during the wait decides whether these keys count.
    if (ResizePending()) {
        Present();
    }
    input_.EndQuietPaste(Clock::now());
    PushDecodedKeys();
    StopWhenAsked();
    ThrowIfEndRequested();
}

std::int64_t TerminalBackend::Milliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
}

void TerminalBackend::TakeArrivedInput() {
    if (!started_) {
        return;
    }
    // Bounded, so that a terminal that never stops sending cannot hold the program here.
    for (int reads = 0; reads < MostReadsAtOnce && !input_.Gone(); ++reads) {
        pollfd fd{STDIN_FILENO, POLLIN, 0};
        if (poll(&fd, 1, 0) <= 0 || (fd.revents & (POLLIN | POLLHUP | POLLERR)) == 0) {
            break;
        }
        input_.ReadAvailable();
    }
    // A key cut short here is dropped too once complete: nothing of what has
    // arrived may act after the prompt has dropped the rest.
    PushDecodedKeys(true);
    StopWhenAsked();
}

int TerminalBackend::WaitTimeoutMilliseconds() const {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    // Just past the boundary, so that the clock read after the wait shows the new second.
    const int toNextSecond = 1000 - static_cast<int>(now.tv_nsec / 1'000'000) + 1;
    return input_.WaitLimitMilliseconds(toNextSecond, Clock::now());
}

void TerminalBackend::PushDecodedKeys(bool typedAhead) {
    std::vector<DecodedKey> keys = input_.DecodePending(Clock::now(), typedAhead);
    // Ctrl+Z stops the program, as it stops any other; raw mode has made it
    // a key, which no screen takes.
    const auto isCtrlZ = [](const DecodedKey& key) {
        return !key.Extended && !key.Pasted && !key.Mouse && key.Code == CtrlZ;
    };
    if (std::erase_if(keys, isCtrlZ) > 0) {
        stopAsked_ = true;
    }
    // Keys typed while the notice hides the screen would act on a screen the
    // user cannot see (a delete confirmed blind), so they are dropped; they
    // are still decoded, so that a sequence or paste is not split in two.
    if (frame_.TooSmall()) {
        return;
    }
    for (const DecodedKey& key : keys) {
        if (key.Mouse) {
            PushMouse(*key.Mouse);
        } else if (key.Extended) {
            PushExtended(key.Code);
        } else {
            PushCharacter(key.Code, key.Pasted);
        }
    }
}

TimeOfDay TerminalBackend::Now() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm local{};
    localtime_r(&now.tv_sec, &local);
    return TimeOfDay{local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(now.tv_nsec / 10'000'000)};
}

void TerminalBackend::Tone(int hertz) {
    if (!started_ || hertz <= 0) {
        return;
    }
    // A terminal has only its bell: one ring for a run of tones such as a Beep.
    const auto now = Clock::now();
    if (!lastTone_ || now - *lastTone_ >= OneBellPer) {
        beep();
    }
    lastTone_ = now;
}

void TerminalBackend::Silence() {}

void TerminalBackend::Delay(int milliseconds) {
    Present();
    const auto deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
    for (auto now = Clock::now(); now < deadline; now = Clock::now()) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
        poll(nullptr, 0, static_cast<int>(left.count()));
    }
}

void TerminalBackend::RequestFrame() {
    // Too early a frame is owed, not lost: the next wait shows the screen anyway.
    if (Clock::now() - frame_.LastFrame() >= FrameInterval) {
        Present();
    }
}

void TerminalBackend::Present() {
    if (started_) {
        frame_.Present();
    }
}

void RestoreTerminal() {
    if (active != nullptr) {
        active->Shutdown();
    }
}

}  // namespace platform
