// The real sparked in a pseudo-terminal of 80 x 25, driven key by key as a
// person would drive it: each key is sent once sparked waits for one, and the
// time a key takes runs until sparked has read it, done its work, shown the
// result and waits again. What it writes to the terminal is read and counted.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <thread>

namespace bench {

// What the kernel counts for the process, from /proc.
struct ProcessCounters {
    std::int64_t WriteCalls = 0;        // write-like system calls
    std::int64_t ContextSwitches = 0;   // voluntary and involuntary: its wake-ups
    double CpuSeconds = 0;              // user and system time
    std::int64_t PeakKilobytes = 0;     // the highest resident size so far
};

class PtySession {
public:
    PtySession(const std::string& program, const std::string& directory, const std::string& term);
    ~PtySession();
    PtySession(const PtySession&) = delete;
    PtySession& operator=(const PtySession&) = delete;

    // Sends the bytes of one key and returns the milliseconds until sparked
    // waits for the next key.
    double Key(std::string_view bytes);
    void Text(std::string_view text);  // one key per character
    // Until the terminal has had no output for a while, so that everything
    // a frame wrote has been counted.
    void SettleOutput();
    std::int64_t OutputBytes() const { return outputBytes_; }
    ProcessCounters Counters() const;
    // Ends sparked (Esc until it is gone, then a signal) and waits for it.
    void Stop();

private:
    void WaitForKeyWait(std::int64_t readsBefore);
    bool WaitingForKey() const;
    std::int64_t ReadCalls() const;
    void ReadOutput();

    pid_t pid_ = -1;
    int master_ = -1;
    int slave_ = -1;
    std::atomic<bool> stopping_{false};
    std::atomic<std::int64_t> outputBytes_{0};
    std::atomic<std::int64_t> lastOutputNanoseconds_{0};
    std::thread reader_;
};

}  // namespace bench
