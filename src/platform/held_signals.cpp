#include "platform/held_signals.h"

#include <array>
#include <csignal>

namespace platform {

namespace {

volatile std::sig_atomic_t received = 0;

constexpr std::array EndSignals = {SIGTERM, SIGHUP,    SIGINT,  SIGQUIT, SIGUSR1,
                                   SIGUSR2, SIGALRM, SIGXCPU, SIGVTALRM, SIGPROF};
std::array<struct sigaction, EndSignals.size()> previous{};

extern "C" void NoteEndSignal(int signal) { received = signal; }

}  // namespace

HeldEndSignals::HeldEndSignals() {
    received = 0;
    for (std::size_t k = 0; k < EndSignals.size(); ++k) {
        sigaction(EndSignals[k], nullptr, &previous[k]);
        if (previous[k].sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_handler = NoteEndSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(EndSignals[k], &action, nullptr);
    }
}

HeldEndSignals::~HeldEndSignals() {
    for (std::size_t k = 0; k < EndSignals.size(); ++k) sigaction(EndSignals[k], &previous[k], nullptr);
}

int HeldEndSignals::Received() const { return received; }

}  // namespace platform
