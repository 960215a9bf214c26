#include "platform/terminal/terminal_backend.h"

#define NCURSES_NOMACROS
#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string_view>
#include <vector>

#include "platform/cp437.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/paste_quiet.h"
#include "platform/terminal/size_notice.h"

namespace platform {

namespace {

using namespace std::chrono_literals;

constexpr auto EscapeDelay = 25ms;
constexpr auto FrameInterval = 33ms;
constexpr auto OneBellPer = 200ms;
constexpr int LongestIdleWaitMilliseconds = 100;

constexpr std::string_view BracketedPasteOn = "\033[?2004h";
constexpr std::string_view BracketedPasteOff = "\033[?2004l";

// ---- State shared with the signal handlers: plain data only. ----

volatile std::sig_atomic_t endSignal = 0;
volatile std::sig_atomic_t resizeSignal = 0;
// Set while the terminal is taken; the crash handler restores only then.
volatile std::sig_atomic_t terminalTaken = 0;
int wakeReadFd = -1;
int wakeWriteFd = -1;
termios savedTermios{};
// Written as it stands by the crash handler, so it is built beforehand.
char resetSequence[512];
std::size_t resetLength = 0;

constexpr std::array EndSignals = {SIGTERM, SIGHUP, SIGINT};
constexpr std::array CrashSignals = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE};
struct sigaction previousActions[NSIG];

TerminalBackend* active = nullptr;
SCREEN* takenScreen = nullptr;

void WakeWaitingLoop() {
    const int savedErrno = errno;
    const char byte = 0;
    // A full pipe already wakes the loop; nothing is lost by a failed write.
    [[maybe_unused]] const ssize_t written = write(wakeWriteFd, &byte, 1);
    errno = savedErrno;
}

extern "C" void OnEndSignal(int signal) {
    endSignal = signal;
    WakeWaitingLoop();
}

extern "C" void OnResizeSignal(int) {
    resizeSignal = 1;
    WakeWaitingLoop();
}

extern "C" void OnCrashSignal(int signal) {
    if (terminalTaken != 0) {
        terminalTaken = 0;
        [[maybe_unused]] const ssize_t written = write(STDOUT_FILENO, resetSequence, resetLength);
        tcsetattr(STDIN_FILENO, TCSANOW, &savedTermios);
    }
    // Hand the signal on: to a handler that was there before (a sanitizer's),
    // else to the default action, which ends the process as the crash would have.
    struct sigaction next = previousActions[signal];
    if (next.sa_handler == SIG_IGN || next.sa_handler == OnCrashSignal) {
        next.sa_handler = SIG_DFL;
        next.sa_flags = 0;
    }
    sigaction(signal, &next, nullptr);
    raise(signal);
}

void Catch(int signal, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, &previousActions[signal]);
}

void InstallSignalHandlers() {
    for (const int signal : EndSignals) {
        Catch(signal, OnEndSignal);
    }
    Catch(SIGWINCH, OnResizeSignal);
    for (const int signal : CrashSignals) {
        Catch(signal, OnCrashSignal);
    }
}

void RemoveSignalHandlers() {
    for (const int signal : EndSignals) {
        sigaction(signal, &previousActions[signal], nullptr);
    }
    sigaction(SIGWINCH, &previousActions[SIGWINCH], nullptr);
    for (const int signal : CrashSignals) {
        sigaction(signal, &previousActions[signal], nullptr);
    }
}

bool OpenWakePipe() {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
        return false;
    }
    wakeReadFd = fds[0];
    wakeWriteFd = fds[1];
    return true;
}

void CloseWakePipe() {
    if (wakeReadFd >= 0) {
        close(wakeReadFd);
        close(wakeWriteFd);
    }
    wakeReadFd = -1;
    wakeWriteFd = -1;
}

void DrainWakePipe() {
    char bytes[64];
    while (read(wakeReadFd, bytes, sizeof bytes) > 0) {
    }
}

void WriteAll(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(STDOUT_FILENO, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return;  // the terminal is gone; there is no one left to tell
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

// A terminfo string without its padding marks ($<5>), which only tputs understands.
std::string TerminfoString(const char* capability) {
    const char* value = tigetstr(capability);
    if (value == nullptr || value == reinterpret_cast<const char*>(-1)) {
        return {};
    }
    std::string text;
    for (const char* p = value; *p != '\0'; ++p) {
        if (p[0] == '$' && p[1] == '<') {
            const char* close = std::strchr(p, '>');
            if (close != nullptr) {
                p = close;
                continue;
            }
        }
        text.push_back(*p);
    }
    return text;
}

void BuildResetSequence() {
    std::string sequence(BracketedPasteOff);
    for (const char* capability : {"sgr0", "op", "cnorm", "rmkx", "rmcup"}) {
        sequence += TerminfoString(capability);
    }
    resetLength = std::min(sequence.size(), sizeof resetSequence);
    std::memcpy(resetSequence, sequence.data(), resetLength);
}

bool LocaleIsUtf8() {
    const char* codeset = nl_langinfo(CODESET);
    return codeset != nullptr && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

ColourDepth ProbeColourDepth() {
    if (!has_colors() || start_color() != OK || COLORS < 8) {
        return ColourDepth::Monochrome;
    }
    // All 16 x 8 combinations must fit, or bright has to be shown as bold.
    if (COLORS >= 16 && COLOR_PAIRS > 16 * 8) {
        return ColourDepth::SixteenColours;
    }
    return ColourDepth::EightColours;
}

chtype LineGlyphCharacter(LineGlyph glyph) {
    switch (glyph) {
        case LineGlyph::Horizontal: return ACS_HLINE;
        case LineGlyph::Vertical: return ACS_VLINE;
        case LineGlyph::UpperLeft: return ACS_ULCORNER;
        case LineGlyph::UpperRight: return ACS_URCORNER;
        case LineGlyph::LowerLeft: return ACS_LLCORNER;
        case LineGlyph::LowerRight: return ACS_LRCORNER;
        case LineGlyph::TeeRight: return ACS_LTEE;
        case LineGlyph::TeeLeft: return ACS_RTEE;
        case LineGlyph::TeeUp: return ACS_BTEE;
        case LineGlyph::TeeDown: return ACS_TTEE;
        case LineGlyph::Cross: return ACS_PLUS;
        case LineGlyph::Checkerboard: return ACS_CKBOARD;
        case LineGlyph::Block: return ACS_BLOCK;
        case LineGlyph::Bullet: return ACS_BULLET;
        case LineGlyph::Diamond: return ACS_DIAMOND;
        case LineGlyph::Degree: return ACS_DEGREE;
        case LineGlyph::PlusMinus: return ACS_PLMINUS;
        case LineGlyph::LessEqual: return ACS_LEQUAL;
        case LineGlyph::GreaterEqual: return ACS_GEQUAL;
        case LineGlyph::Pi: return ACS_PI;
        case LineGlyph::Sterling: return ACS_STERLING;
        case LineGlyph::ArrowLeft: return ACS_LARROW;
        case LineGlyph::ArrowRight: return ACS_RARROW;
        case LineGlyph::ArrowUp: return ACS_UARROW;
        case LineGlyph::ArrowDown: return ACS_DARROW;
        case LineGlyph::None: break;
    }
    return ' ';
}

attr_t Attributes(const CellStyle& style) {
    attr_t attributes = A_NORMAL;
    if (style.Bold) attributes |= A_BOLD;
    if (style.Blink) attributes |= A_BLINK;
    if (style.Reverse) attributes |= A_REVERSE;
    return attributes;
}

// The curses cell that shows a PC cell: its glyph, or its stand-in without Unicode.
cchar_t ShownCell(Cell cell, const CellStyle& style, short pair, bool unicode) {
    attr_t attributes = Attributes(style);
    wchar_t text[2] = {L' ', L'\0'};
    if (unicode) {
        text[0] = static_cast<wchar_t>(Cp437ToUnicode(cell.Character));
    } else {
        const FallbackGlyph fallback = Cp437Fallback(cell.Character);
        if (fallback.Line != LineGlyph::None) {
            const chtype glyph = LineGlyphCharacter(fallback.Line);
            text[0] = static_cast<wchar_t>(glyph & A_CHARTEXT);
            attributes |= glyph & A_ATTRIBUTES & ~A_COLOR;
        } else {
            text[0] = static_cast<wchar_t>(static_cast<unsigned char>(fallback.Ascii));
        }
    }
    cchar_t shown{};
    setcchar(&shown, text, attributes, pair, nullptr);
    return shown;
}

enum CursorMode { HiddenCursor = 0, NormalCursor = 1, BlockCursor = 2 };

// A cursor that starts high in the character cell is the PC's block cursor.
CursorMode CursorModeFor(CursorType type) {
    return type.StartLine <= type.EndLine / 2 ? BlockCursor : NormalCursor;
}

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

bool TerminalBackend::Start() {
    if (started_) {
        return true;
    }
    if (!CheckStandardStreams()) {
        return false;
    }
    if (tcgetattr(STDIN_FILENO, &savedTermios) != 0 || !OpenWakePipe()) {
        std::fprintf(stderr, "sparked: cannot set up the terminal: %s\n", std::strerror(errno));
        CloseWakePipe();
        return false;
    }
    // Only the character set follows the user's locale; numbers and the like
    // stay as the program expects them.
    std::setlocale(LC_CTYPE, "");
    unicode_ = LocaleIsUtf8();
    endSignal = 0;
    resizeSignal = 0;
    // Ours before curses starts, so that it leaves these signals to us.
    InstallSignalHandlers();

    takenScreen = newterm(nullptr, stdout, stdin);
    if (takenScreen == nullptr) {
        RemoveSignalHandlers();
        CloseWakePipe();
        const char* name = std::getenv("TERM");
        std::fprintf(stderr, "sparked: cannot use this terminal (TERM=%s)\n", name != nullptr ? name : "");
        return false;
    }
    set_term(takenScreen);
    // Raw: Ctrl+C, Ctrl+Z, Ctrl+S and Ctrl+Q are keys like any other.
    raw();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, FALSE);
    scrollok(stdscr, FALSE);
    leaveok(stdscr, FALSE);
    // The input is ours to read; curses must not hold back output when keys are waiting.
    typeahead(-1);

    depth_ = ProbeColourDepth();
    if (depth_ == ColourDepth::Monochrome) {
        SetVideoMode(MonochromeVideoMode);
    }
    pairs_ = {};
    nextPair_ = 1;

    BuildResetSequence();
    terminalTaken = 1;
    started_ = true;
    active = this;
    if (!exitHookRegistered) {
        exitHookRegistered = true;
        std::atexit(RestoreTerminalAtExit);
    }
    WriteAll(BracketedPasteOn);

    pending_.clear();
    pendingSince_.reset();
    inPaste_ = false;
    lastInput_ = Clock::now();
    terminalGone_ = false;
    TakeNewSize();
    Present();
    return true;
}

void TerminalBackend::Shutdown() {
    if (!started_) {
        return;
    }
    started_ = false;
    active = nullptr;
    WriteAll(BracketedPasteOff);
    curs_set(NormalCursor);
    endwin();
    delscreen(takenScreen);
    takenScreen = nullptr;
    tcsetattr(STDIN_FILENO, TCSANOW, &savedTermios);
    terminalTaken = 0;
    RemoveSignalHandlers();
    CloseWakePipe();
}

void TerminalBackend::ThrowIfEndRequested() const {
    if (endSignal != 0 || terminalGone_) {
        throw EndRequested{};
    }
}

void TerminalBackend::IdleWait() {
    ThrowIfEndRequested();
    Present();
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {wakeReadFd, POLLIN, 0}};
    const int ready = poll(fds, 2, WaitTimeoutMilliseconds());
    if (ready > 0) {
        if ((fds[1].revents & POLLIN) != 0) {
            DrainWakePipe();
        }
        if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
            ReadInput();
        } else if ((fds[0].revents & POLLNVAL) != 0) {
            terminalGone_ = true;
        }
    }
    // A resize that came during the wait decides whether these keys count.
    if (resizeSignal != 0) {
        Present();
    }
    EndQuietPaste();
    DecodePendingInput();
    ThrowIfEndRequested();
}

int TerminalBackend::WaitTimeoutMilliseconds() const {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    // Just past the boundary, so that the clock read after the wait shows the new second.
    int milliseconds = 1000 - static_cast<int>(now.tv_nsec / 1'000'000) + 1;
    milliseconds = std::min(milliseconds, LongestIdleWaitMilliseconds);
    if (pendingSince_) {
        const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - *pendingSince_);
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(EscapeDelay) - waited;
        milliseconds = std::min(milliseconds, static_cast<int>(std::max<std::int64_t>(left.count(), 0)));
    }
    return milliseconds;
}

void TerminalBackend::ReadInput() {
    char bytes[4096];
    const ssize_t count = read(STDIN_FILENO, bytes, sizeof bytes);
    if (count > 0) {
        pending_.append(bytes, static_cast<std::size_t>(count));
        lastInput_ = Clock::now();
        return;
    }
    // Ready but no bytes, or a failed read: the terminal has gone away.
    if (count == 0 || (errno != EINTR && errno != EAGAIN)) {
        terminalGone_ = true;
    }
}

// A paste whose end never came would make every later key pasted text,
// which menus ignore, and leave the keyboard dead.
void TerminalBackend::EndQuietPaste() {
    if (PasteHasGoneQuiet(inPaste_, lastInput_, Clock::now())) {
        inPaste_ = false;
    }
}

void TerminalBackend::DecodePendingInput() {
    if (pending_.empty()) {
        return;
    }
    const auto now = Clock::now();
    const bool expired = pendingSince_ && now - *pendingSince_ >= EscapeDelay;
    const DecodeResult result = DecodeKeys(pending_, expired, inPaste_);
    inPaste_ = result.InPaste;
    // Keys typed while the notice hides the screen would act on a screen the
    // user cannot see (a delete confirmed blind), so they are dropped; they
    // are still decoded, so that a sequence or paste is not split in two.
    if (!tooSmall_) {
        for (const DecodedKey& key : result.Keys) {
            if (key.Extended) {
                PushExtended(key.Code);
            } else {
                PushCharacter(key.Code, key.Pasted);
            }
        }
    }
    pending_.erase(0, result.Consumed);
    if (!result.AwaitingMore) {
        pendingSince_.reset();
    } else if (!pendingSince_ || result.Consumed > 0) {
        pendingSince_ = now;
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
    if (Clock::now() - lastFrame_ >= FrameInterval) {
        Present();
    }
}

void TerminalBackend::Present() {
    if (!started_) {
        return;
    }
    bool changed = false;
    if (resizeSignal != 0) {
        resizeSignal = 0;
        TakeNewSize();
        changed = true;
    }
    if (tooSmall_) {
        if (!noticeShown_) {
            DrawSizeNotice();
            changed = true;
        }
    } else {
        changed = DrawChangedCells() || changed;
        changed = PlaceCursor() || changed;
    }
    if (changed) {
        wrefresh(stdscr);
    }
    lastFrame_ = Clock::now();
}

void TerminalBackend::TakeNewSize() {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
        resizeterm(size.ws_row, size.ws_col);
    }
    terminalColumns_ = COLS;
    terminalRows_ = LINES;
    tooSmall_ = TerminalTooSmall(terminalColumns_, terminalRows_);
    // Whatever the terminal showed before is stale: draw it all anew.
    werase(stdscr);
    clearok(curscr, TRUE);
    shownValid_ = false;
    noticeShown_ = false;
    shownCursorMode_ = -1;
    shownCursorColumn_ = -1;
    shownCursorRow_ = -1;
}

void TerminalBackend::DrawSizeNotice() {
    werase(stdscr);
    const std::vector<std::string> lines = SizeNoticeLines(terminalColumns_, terminalRows_);
    const int shownLines = std::min(static_cast<int>(lines.size()), terminalRows_);
    const int top = std::max(0, (terminalRows_ - shownLines) / 2);
    for (int i = 0; i < shownLines; ++i) {
        const std::string& line = lines[static_cast<std::size_t>(i)];
        const int left = std::max(0, (terminalColumns_ - static_cast<int>(line.size())) / 2);
        mvwaddnstr(stdscr, top + i, left, line.c_str(), terminalColumns_ - left);
    }
    curs_set(HiddenCursor);
    shownCursorMode_ = HiddenCursor;
    noticeShown_ = true;
}

short TerminalBackend::PairFor(int foreground, int background) {
    short& pair = pairs_[static_cast<std::size_t>(foreground)][static_cast<std::size_t>(background)];
    if (pair == 0 && nextPair_ < COLOR_PAIRS) {
        init_pair(nextPair_, static_cast<short>(foreground), static_cast<short>(background));
        pair = nextPair_++;
    }
    return pair;
}

bool TerminalBackend::DrawChangedCells() {
    const CellArray& cells = Cells();
    if (shownValid_ && cells == shown_) {
        return false;
    }
    std::vector<cchar_t> run;
    run.reserve(ScreenColumns);
    for (int row = 0; row < ScreenRows; ++row) {
        const auto changed = [&, row](int column) {
            const auto index = static_cast<std::size_t>(row * ScreenColumns + column);
            return !shownValid_ || cells[index] != shown_[index];
        };
        int column = 0;
        while (column < ScreenColumns) {
            if (!changed(column)) {
                ++column;
                continue;
            }
            const int runStart = column;
            run.clear();
            for (; column < ScreenColumns && changed(column); ++column) {
                const Cell cell = cells[static_cast<std::size_t>(row * ScreenColumns + column)];
                const CellStyle style = StyleForAttribute(cell.Attribute, depth_);
                const short pair =
                    depth_ == ColourDepth::Monochrome ? 0 : PairFor(style.Foreground, style.Background);
                run.push_back(ShownCell(cell, style, pair, unicode_));
            }
            // Writes without moving the cursor on, so the bottom right cell is safe too.
            mvwadd_wchnstr(stdscr, row, runStart, run.data(), static_cast<int>(run.size()));
        }
    }
    shown_ = cells;
    shownValid_ = true;
    return true;
}

bool TerminalBackend::PlaceCursor() {
    const int mode = CursorVisible() ? CursorModeFor(GetCursorType()) : HiddenCursor;
    const int column = WhereX() - 1;
    const int row = WhereY() - 1;
    // Drawing moves the curses cursor, so it is put back every time.
    wmove(stdscr, row, column);
    if (mode == shownCursorMode_ && column == shownCursorColumn_ && row == shownCursorRow_) {
        return false;
    }
    if (mode != shownCursorMode_) {
        curs_set(mode);
        shownCursorMode_ = mode;
    }
    shownCursorColumn_ = column;
    shownCursorRow_ = row;
    return true;
}

void RestoreTerminal() {
    if (active != nullptr) {
        active->Shutdown();
    }
}

}  // namespace platform
