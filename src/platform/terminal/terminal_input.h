// Key input: the raw bytes read from the terminal, held until they decode
// into PC keys (an escape sequence may need its escape delay to pass), and the
// bracketed-paste state, which is given up when a paste goes quiet. Every
// decision takes the moment it is made, so that the timing rules can be
// tried on a clock of the caller's.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal/key_decoder.h"

namespace platform {

// A terminal sends the bytes of a key's sequence in one write, but a slow
// link (a serial line, a relay passing one byte at a time) spreads them out.
// The rest of a sequence is awaited as long as each byte follows the one
// before within the escape delay, so that an arrow key there is not taken
// for Esc followed by "[B"; a lone Esc acts once it is over. Short enough
// that Esc, the key that leaves every screen, acts without a visible pause.
constexpr std::chrono::milliseconds DefaultEscapeDelay{50};
// The longest escape delay taken from ESCDELAY.
constexpr std::chrono::milliseconds LongestEscapeDelay{10'000};
// A key that follows a lone ESC this much later (or the escape delay, if
// that is shorter) was pressed on its own, as a person presses Esc and then
// a letter; the terminal sends Alt with a key as one write, whose bytes come
// together.
constexpr std::chrono::milliseconds LoneEscLimit{25};

// The escape delay the ncurses convention ESCDELAY (whole milliseconds) asks
// for; the default when it is unset or not such a number.
std::chrono::milliseconds EscapeDelayFrom(const char* escDelayVariable);

class TerminalInput {
public:
    using Clock = std::chrono::steady_clock;

    // Starts reading a terminal whose own key sequences are these.
    void Begin(KeySequences terminalKeys, std::chrono::milliseconds escapeDelay, Clock::time_point now);

    // Reads what the terminal has sent; marks it gone when it reports input
    // ready but gives no bytes, or fails.
    void ReadAvailable();
    // Bytes that arrived at now.
    void Receive(std::string_view bytes, Clock::time_point now);
    bool Gone() const { return gone_; }
    void MarkGone() { gone_ = true; }

    // A paste whose end never came would make every later key pasted text,
    // which menus ignore, and leave the keyboard dead.
    void EndQuietPaste(Clock::time_point now);
    // The keys the bytes read so far decode into now. With dropUnfinished,
    // the keys are being dropped as typed ahead, and so is the key that bytes
    // left undecided become once the rest of it has come (or a lone Esc).
    std::vector<DecodedKey> DecodePending(Clock::time_point now, bool dropUnfinished = false);
    // How long a wait may last at most, so that neither the escape delay of
    // bytes left undecided nor the end of a paste gone quiet is overslept.
    int WaitLimitMilliseconds(int longest, Clock::time_point now) const;

private:
    // With expired, the bytes held are decided as if nothing more were to come.
    void Decode(bool expired);

    KeySequences terminalKeys_;
    std::chrono::milliseconds escapeDelay_ = DefaultEscapeDelay;
    std::string pending_;
    // Keys decoded but not yet handed out.
    std::vector<DecodedKey> decided_;
    // The bytes held begin a sequence that may still be completed.
    bool awaitingMore_ = false;
    // The key the bytes held begin was typed ahead: it goes once decided.
    bool dropFirstKey_ = false;
    bool inPaste_ = false;
    Clock::time_point lastInput_{};
    bool gone_ = false;
};

}  // namespace platform
