// Key input: the raw bytes read from the terminal, held until they decode
// into PC keys (an escape sequence may need its escape delay to pass), and the
// bracketed-paste state, which is given up when a paste goes quiet.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "platform/terminal/key_decoder.h"

namespace platform {

class TerminalInput {
public:
    using Clock = std::chrono::steady_clock;

    // Starts reading a terminal whose own key sequences are these.
    void Begin(KeySequences terminalKeys);

    // Reads what the terminal has sent; marks it gone when it reports input
    // ready but gives no bytes, or fails.
    void ReadAvailable();
    bool Gone() const { return gone_; }
    void MarkGone() { gone_ = true; }

    // A paste whose end never came would make every later key pasted text,
    // which menus ignore, and leave the keyboard dead.
    void EndQuietPaste();
    // The keys the bytes read so far decode into now. With dropUnfinished,
    // the keys are being dropped as typed ahead, and so is the key that bytes
    // left undecided become once the rest of it has come (or a lone Esc).
    std::vector<DecodedKey> DecodePending(bool dropUnfinished = false);
    // How long a wait may last at most, so that neither the escape delay of
    // bytes left undecided nor the end of a paste gone quiet is overslept.
    int WaitLimitMilliseconds(int longest) const;

private:
    // With expired, the bytes held are decided as if nothing more were to come.
    void Decode(bool expired);

    KeySequences terminalKeys_;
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
