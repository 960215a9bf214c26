#include "platform/terminal/terminal_input.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <utility>

#include "platform/terminal/paste_quiet.h"

namespace platform {

namespace {

using namespace std::chrono_literals;

// A terminal sends the bytes of a key's sequence in one write, but a slow
// link (a serial line, a relay passing one byte at a time) spreads them out.
// The rest of a sequence is awaited as long as each byte follows the one
// before within this delay, so that an arrow key there is not taken for Esc
// followed by "[B"; a lone Esc acts once it is over.
constexpr auto SequenceByteDelay = 150ms;
// A key that follows a lone ESC this much later was pressed on its own, as a
// person presses Esc and then a letter; the terminal sends Alt with a key as
// one write, whose bytes come together.
constexpr auto TogetherLimit = 25ms;

bool CanContinueEscape(char byte) { return byte == '[' || byte == 'O'; }

}  // namespace

void TerminalInput::Begin(KeySequences terminalKeys) {
    terminalKeys_ = std::move(terminalKeys);
    pending_.clear();
    decided_.clear();
    awaitingMore_ = false;
    dropFirstKey_ = false;
    inPaste_ = false;
    lastInput_ = Clock::now();
    gone_ = false;
}

void TerminalInput::ReadAvailable() {
    char bytes[4096];
    const ssize_t count = read(STDIN_FILENO, bytes, sizeof bytes);
    if (count > 0) {
        const auto now = Clock::now();
        if (pending_ == "\033" && now - lastInput_ >= TogetherLimit && !CanContinueEscape(bytes[0])) {
            Decode(true);
        }
        pending_.append(bytes, static_cast<std::size_t>(count));
        lastInput_ = now;
        return;
    }
    if (count == 0 || (errno != EINTR && errno != EAGAIN)) {
        gone_ = true;
    }
}

void TerminalInput::EndQuietPaste() {
    if (PasteHasGoneQuiet(inPaste_, lastInput_, Clock::now())) {
        inPaste_ = false;
    }
}

void TerminalInput::Decode(bool expired) {
    if (dropFirstKey_) {
        const DecodeResult first = DecodeFirstKey(pending_, expired, inPaste_, terminalKeys_);
        awaitingMore_ = first.AwaitingMore;
        if (first.AwaitingMore) {
            return;
        }
        inPaste_ = first.InPaste;
        pending_.erase(0, first.Consumed);
        dropFirstKey_ = false;
    }
    DecodeResult result = DecodeKeys(pending_, expired, inPaste_, terminalKeys_);
    inPaste_ = result.InPaste;
    pending_.erase(0, result.Consumed);
    awaitingMore_ = result.AwaitingMore;
    decided_.insert(decided_.end(), result.Keys.begin(), result.Keys.end());
}

std::vector<DecodedKey> TerminalInput::DecodePending(bool dropUnfinished) {
    if (!pending_.empty()) {
        Decode(Clock::now() - lastInput_ >= SequenceByteDelay);
        // Its first bytes were typed as early as the keys now dropped; decided
        // now, a key cut in two by a slow link would leave its rest (the "Oy"
        // of ESC O y) to act as letters.
        if (dropUnfinished && awaitingMore_) {
            dropFirstKey_ = true;
        }
    }
    return std::exchange(decided_, {});
}

int TerminalInput::WaitLimitMilliseconds(int longest) const {
    const auto now = Clock::now();
    const auto until = [&](Clock::time_point deadline) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count();
        return static_cast<int>(std::max<std::int64_t>(left, 0));
    };
    int limit = longest;
    if (awaitingMore_) limit = std::min(limit, until(lastInput_ + SequenceByteDelay));
    // A paste that has gone quiet ends on time, not at the next key.
    if (inPaste_) limit = std::min(limit, until(lastInput_ + PasteQuietLimit));
    return limit;
}

}  // namespace platform
