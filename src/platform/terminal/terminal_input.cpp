#include "platform/terminal/terminal_input.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <utility>

#include "platform/terminal/paste_quiet.h"
#include "platform/whole_number.h"

namespace platform {

namespace {

bool CanContinueEscape(char byte) { return byte == '[' || byte == 'O'; }

}  // namespace

std::chrono::milliseconds EscapeDelayFrom(const char* escDelayVariable) {
    if (escDelayVariable == nullptr) return DefaultEscapeDelay;
    const std::optional<std::int32_t> milliseconds = ParseWholeNumber(escDelayVariable, false);
    if (!milliseconds || *milliseconds < 0 || *milliseconds > LongestEscapeDelay.count()) return DefaultEscapeDelay;
    return std::chrono::milliseconds(*milliseconds);
}

void TerminalInput::Begin(KeySequences terminalKeys, std::chrono::milliseconds escapeDelay, Clock::time_point now) {
    terminalKeys_ = std::move(terminalKeys);
    escapeDelay_ = escapeDelay;
    pending_.clear();
    decided_.clear();
    awaitingMore_ = false;
    dropFirstKey_ = false;
    inPaste_ = false;
    lastInput_ = now;
    gone_ = false;
}

void TerminalInput::ReadAvailable() {
    char bytes[4096];
    const ssize_t count = read(STDIN_FILENO, bytes, sizeof bytes);
    if (count > 0) {
        Receive(std::string_view(bytes, static_cast<std::size_t>(count)), Clock::now());
        return;
    }
    if (count == 0 || (errno != EINTR && errno != EAGAIN)) {
        gone_ = true;
    }
}

void TerminalInput::Receive(std::string_view bytes, Clock::time_point now) {
    if (bytes.empty()) return;
    if (pending_ == "\033" && now - lastInput_ >= std::min(LoneEscLimit, escapeDelay_) &&
        !CanContinueEscape(bytes.front())) {
        Decode(true);
    }
    pending_.append(bytes);
    lastInput_ = now;
}

void TerminalInput::EndQuietPaste(Clock::time_point now) {
    if (PasteHasGoneQuiet(inPaste_, lastInput_, now)) {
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

std::vector<DecodedKey> TerminalInput::DecodePending(Clock::time_point now, bool dropUnfinished) {
    if (!pending_.empty()) {
        Decode(now - lastInput_ >= escapeDelay_);
        // Its first bytes were typed as early as the keys now dropped; decided
        // now, a key cut in two by a slow link would leave its rest (the "Oy"
        // of ESC O y) to act as letters.
        if (dropUnfinished && awaitingMore_) {
            dropFirstKey_ = true;
        }
    }
    return std::exchange(decided_, {});
}

int TerminalInput::WaitLimitMilliseconds(int longest, Clock::time_point now) const {
    const auto until = [&](Clock::time_point deadline) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count();
        return static_cast<int>(std::max<std::int64_t>(left, 0));
    };
    int limit = longest;
    if (awaitingMore_) limit = std::min(limit, until(lastInput_ + escapeDelay_));
    // A paste that has gone quiet ends on time, not at the next key.
    if (inPaste_) limit = std::min(limit, until(lastInput_ + PasteQuietLimit));
    return limit;
}

}  // namespace platform
