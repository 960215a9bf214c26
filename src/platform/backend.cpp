#include "platform/backend.h"

#include <cassert>

#include "platform/keyboard.h"

namespace platform {

namespace {

Backend* installed = nullptr;

}  // namespace

void Backend::IdleWait() {
    WaitForInput();
    MarkAttentive();
}

// Dropped, never wrapped: the keys that did fit stay in the order typed.
void Backend::PushCharacter(std::uint8_t code, bool pasted) {
    if (KeyBuffer.size() < KeyBufferCodes) {
        KeyBuffer.push_back(KeyCode{code, pasted, std::nullopt});
    }
}

void Backend::PushExtended(std::uint8_t scanCode) {
    if (KeyBuffer.size() + 2 > KeyBufferCodes) {
        return;
    }
    KeyBuffer.push_back(KeyCode{0, false, std::nullopt});
    KeyBuffer.push_back(KeyCode{scanCode, false, std::nullopt});
    if (scanCode == ScanIns) {
        InsertToggle = !InsertToggle;
    }
}

void Backend::PushMouse(MouseEvent event) {
    if (KeyBuffer.size() + 2 > KeyBufferCodes) {
        return;
    }
    if (event.Action == MouseAction::LeftPress) {
        const std::int64_t now = Milliseconds();
        event.DoubleClick = lastPress_ && lastPress_->Column == event.Column && lastPress_->Row == event.Row &&
                            now - lastPressAt_ <= DoubleClickMilliseconds;
        // A third press starts the next pair.
        lastPress_ = event.DoubleClick ? std::nullopt : std::optional<MouseEvent>(event);
        lastPressAt_ = now;
    }
    KeyBuffer.push_back(KeyCode{0, false, std::nullopt});
    KeyBuffer.push_back(KeyCode{ScanMouse, false, event});
}

void InstallBackend(Backend* backend) { installed = backend; }

Backend& CurrentBackend() {
    assert(installed != nullptr);
    return *installed;
}

void IdleWait() { CurrentBackend().IdleWait(); }
void PauseWait() { CurrentBackend().PauseWait(); }
TimeOfDay GetTime() { return CurrentBackend().Now(); }
void Sound(int hertz) { CurrentBackend().Tone(hertz); }
void NoSound() { CurrentBackend().Silence(); }
void Delay(int milliseconds) { CurrentBackend().Delay(milliseconds); }
void RequestFrame() { CurrentBackend().RequestFrame(); }

}  // namespace platform
