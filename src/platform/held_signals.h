// The signals that end a program (SIGTERM, SIGHUP, SIGINT, SIGQUIT, ...),
// held while a command does work that must end whole or be undone: such a
// signal is then only noted, and the work asks whether one came. A signal
// the program was started with ignored (nohup) stays ignored.
#pragma once

namespace platform {

class HeldEndSignals {
public:
    HeldEndSignals();
    // Puts back what the signals did before.
    ~HeldEndSignals();
    HeldEndSignals(const HeldEndSignals&) = delete;
    HeldEndSignals& operator=(const HeldEndSignals&) = delete;

    // The last ending signal that came while held, or 0.
    int Received() const;
};

// The exit status after the signal: 128 + its number, as a shell reports it.
constexpr int ExitStatusAfterSignal(int signal) { return 128 + signal; }

}  // namespace platform
