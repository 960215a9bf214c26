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

constexpr auto EscapeDelay = 25ms;

}  // namespace

void TerminalInput::Begin(KeySequences terminalKeys) {
    terminalKeys_ = std::move(terminalKeys);
    pending_.clear();
    pendingSince_.reset();
    inPaste_ = false;
    lastInput_ = Clock::now();
    gone_ = false;
}

void TerminalInput::ReadAvailable() {
    char bytes[4096];
    const ssize_t count = read(STDIN_FILENO, bytes, sizeof bytes);
    if (count > 0) {
        pending_.append(bytes, static_cast<std::size_t>(count));
        lastInput_ = Clock::now();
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

std::vector<DecodedKey> TerminalInput::DecodePending(bool decideNow) {
    if (pending_.empty()) {
        return {};
    }
    const auto now = Clock::now();
    const bool expired = decideNow || (pendingSince_ && now - *pendingSince_ >= EscapeDelay);
    DecodeResult result = DecodeKeys(pending_, expired, inPaste_, terminalKeys_);
    inPaste_ = result.InPaste;
    pending_.erase(0, result.Consumed);
    if (!result.AwaitingMore) {
        pendingSince_.reset();
    } else if (!pendingSince_ || result.Consumed > 0) {
        pendingSince_ = now;
    }
    return std::move(result.Keys);
}

int TerminalInput::WaitLimitMilliseconds(int longest) const {
    const auto now = Clock::now();
    const auto until = [&](Clock::time_point deadline) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count();
        return static_cast<int>(std::max<std::int64_t>(left, 0));
    };
    int limit = longest;
    if (pendingSince_) limit = std::min(limit, until(*pendingSince_ + EscapeDelay));
    // A paste that has gone quiet ends on time, not at the next key.
    if (inPaste_) limit = std::min(limit, until(lastInput_ + PasteQuietLimit));
    return limit;
}

}  // namespace platform
