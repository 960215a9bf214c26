/*
 * Runs a program on the slave side of a pseudo-terminal and types into the master side. Keys are
 * written by the caller's thread, which then polls Linux's /proc until the program has read input
 * and sleeps in a poll again. A second thread drains the output meanwhile, so the program does not
 * block on a full terminal; the two threads share the byte count, the time of the last output and
 * the stop flag as atomics. On the way out the program is ended first, then the reader joined,
 * then the descriptors closed.
 */
#include "pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace bench {

namespace {

using Clock = std::chrono::steady_clock;

std::int64_t NowNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

// Gives an empty string when the process is gone, which ProcField turns into 0 and WaitingForKey
// into false.
std::string ReadProcFile(pid_t pid, const char* name) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/" + name);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The value after "key" in a /proc file of "key: value" or "key value" lines.
std::int64_t ProcField(const std::string& text, const std::string& key) {
    const std::size_t at = text.find(key);
    if (at == std::string::npos) return 0;
    return std::strtoll(text.c_str() + at + key.size(), nullptr, 10);
}

// The fields of /proc/PID/stat after "pid (comm) "; field 0 is the state.
std::string StatFields(pid_t pid) {
    const std::string stat = ReadProcFile(pid, "stat");
    // Searched from the end, because a command name may itself contain ") ".
    const std::size_t close = stat.rfind(") ");
    return close == std::string::npos ? std::string() : stat.substr(close + 2);
}

}  // namespace

PtySession::PtySession(const std::string& program, const std::string& directory, const std::string& term) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) throw std::runtime_error("no pty");
    const std::string slaveName = ptsname(master_);
    // The parent keeps its own slave descriptor: WaitingForKey asks it for unread input, and the
    // terminal does not hang up when the program closes its side.
    slave_ = open(slaveName.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave_ < 0) throw std::runtime_error("no pty slave");
    winsize size{};
    size.ws_col = 80;
    size.ws_row = 25;
    // Set before the fork, so the program finds 80 x 25 from its first look.
    ioctl(slave_, TIOCSWINSZ, &size);

    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        // A new session has no controlling terminal, which TIOCSCTTY needs in order to set one.
        setsid();
        const int terminal = open(slaveName.c_str(), O_RDWR);
        // _exit leaves the parent's buffers and exit handlers, copied by the fork, alone.
        if (terminal < 0 || ioctl(terminal, TIOCSCTTY, 0) != 0) _exit(126);
        dup2(terminal, 0);
        dup2(terminal, 1);
        dup2(terminal, 2);
        if (chdir(directory.c_str()) != 0) _exit(126);
        setenv("TERM", term.c_str(), 1);
        setenv("LANG", "C.UTF-8", 1);
        setenv("LC_ALL", "C.UTF-8", 1);
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    reader_ = std::thread([this] { ReadOutput(); });
    // -1 skips the wait for a read, as no key has been sent yet.
    WaitForKeyWait(-1);
}

PtySession::~PtySession() {
    Stop();
    stopping_ = true;
    if (reader_.joinable()) reader_.join();
    if (slave_ >= 0) close(slave_);
    if (master_ >= 0) close(master_);
}

void PtySession::ReadOutput() {
    char bytes[65536];
    while (!stopping_) {
        pollfd ready{master_, POLLIN, 0};
        // The timeout of 20 ms bounds how long the thread takes to notice stopping_.
        if (poll(&ready, 1, 20) <= 0) continue;
        const ssize_t count = read(master_, bytes, sizeof bytes);
        if (count <= 0) continue;
        outputBytes_ += count;
        lastOutputNanoseconds_ = NowNanoseconds();
    }
}

// Counts reads on any descriptor, so WaitForKeyWait uses it only as a first sign; the check for
// unread terminal input completes it.
std::int64_t PtySession::ReadCalls() const { return ProcField(ReadProcFile(pid_, "io"), "syscr:"); }

// Asleep in a poll on descriptors with nothing left in its input: the key
// reader's wait. A poll on no descriptor at all is a pause (a beep's tones),
// during which a key would come too early.
bool PtySession::WaitingForKey() const {
    int unread = 0;
    if (ioctl(slave_, FIONREAD, &unread) != 0 || unread != 0) return false;
    const std::string fields = StatFields(pid_);
    if (fields.empty() || fields[0] != 'S') return false;
    // "number arg1 arg2 ...": poll and ppoll take the count of descriptors second.
    std::istringstream call(ReadProcFile(pid_, "syscall"));
    long number = -1;
    std::string descriptors;
    std::string count;
    call >> number >> descriptors >> count;
    const bool polling = number == SYS_poll || number == SYS_ppoll;
    // The arguments are hexadecimal: 0x1 passes, 0x0 is a pause.
    return polling && std::strtoull(count.c_str(), nullptr, 16) != 0;
}

void PtySession::WaitForKeyWait(std::int64_t readsBefore) {
    // One limit of 60 seconds covers both loops. They spin without sleeping, so no pause is added
    // to the measured time.
    const auto limit = Clock::now() + std::chrono::seconds(60);
    // The key is in flight until sparked has read from the terminal.
    while (readsBefore >= 0 && ReadCalls() <= readsBefore) {
        if (Clock::now() > limit) throw std::runtime_error("sparked never read the key");
    }
    while (!WaitingForKey()) {
        if (Clock::now() > limit) throw std::runtime_error("sparked never came back to wait for a key");
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            // The process has been reaped here, so Stop must not signal or wait for this number
            // again.
            pid_ = -1;
            throw std::runtime_error("sparked ended");
        }
    }
}

double PtySession::Key(std::string_view bytes) {
    // Taken before the write; a fast program could otherwise have read the key already, and the
    // loop would wait for a further read.
    const std::int64_t readsBefore = ReadCalls();
    const auto start = Clock::now();
    if (write(master_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
        throw std::runtime_error("cannot type");
    }
    WaitForKeyWait(readsBefore);
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void PtySession::Text(std::string_view text) {
    for (const char character : text) Key(std::string_view(&character, 1));
}

void PtySession::SettleOutput() {
    constexpr std::int64_t Quiet = 50'000'000;
    int unread = 0;
    do {
        usleep(20'000);
        // Output still queued for the reader thread. The loop ends only when none is left and 50
        // ms have passed since the last bytes.
        if (ioctl(master_, FIONREAD, &unread) != 0) unread = 0;
    } while (unread > 0 || NowNanoseconds() - lastOutputNanoseconds_ < Quiet);
}

ProcessCounters PtySession::Counters() const {
    ProcessCounters counters;
    counters.WriteCalls = ProcField(ReadProcFile(pid_, "io"), "syscw:");
    const std::string status = ReadProcFile(pid_, "status");
    // The first key is also part of the second, but its line comes first in the file and the
    // search takes the first match.
    counters.ContextSwitches =
        ProcField(status, "voluntary_ctxt_switches:") + ProcField(status, "nonvoluntary_ctxt_switches:");
    counters.PeakKilobytes = ProcField(status, "VmHWM:");
    std::istringstream fields(StatFields(pid_));
    std::string field;
    std::int64_t ticks = 0;
    // utime and stime are the 12th and 13th fields after the command name.
    for (int index = 0; index <= 12 && fields >> field; ++index) {
        // Index 11 is utime and 12 is stime, in clock ticks; at 100 ticks a second, 5 ticks are
        // 0.05 s.
        if (index >= 11) ticks += std::strtoll(field.c_str(), nullptr, 10);
    }
    counters.CpuSeconds = static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
    return counters;
}

void PtySession::Stop() {
    if (pid_ < 0) return;
    // Up to 20 tries 100 ms apart give the program about two seconds to leave by itself. A second
    // call to Stop returns at once, since pid_ is then -1.
    for (int attempt = 0; attempt < 20; ++attempt) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return;
        }
        const char escape = 27;
        [[maybe_unused]] const ssize_t written = write(master_, &escape, 1);
        usleep(100'000);
    }
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

}  // namespace bench
