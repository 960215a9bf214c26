#include "platform/backend.h"

#include <cassert>

#include "platform/keyboard.h"

namespace platform {

namespace {

Backend* installed = nullptr;

constexpr std::uint8_t InsScanCode = 82;

}  // namespace

void Backend::PushCharacter(std::uint8_t code, bool pasted) { KeyBuffer.push_back(KeyCode{code, pasted}); }

void Backend::PushExtended(std::uint8_t scanCode) {
    KeyBuffer.push_back(KeyCode{0, false});
    KeyBuffer.push_back(KeyCode{scanCode, false});
    if (scanCode == InsScanCode) {
        InsertToggle = !InsertToggle;
    }
}

void InstallBackend(Backend* backend) { installed = backend; }

Backend& CurrentBackend() {
    assert(installed != nullptr);
    return *installed;
}

void IdleWait() { CurrentBackend().IdleWait(); }
TimeOfDay GetTime() { return CurrentBackend().Now(); }
void Sound(int hertz) { CurrentBackend().Tone(hertz); }
void NoSound() { CurrentBackend().Silence(); }
void Delay(int milliseconds) { CurrentBackend().Delay(milliseconds); }
void RequestFrame() { CurrentBackend().RequestFrame(); }

bool KeyPressed() { return !CurrentBackend().KeyBuffer.empty(); }

std::uint8_t ReadKey() {
    Backend& backend = CurrentBackend();
    while (backend.KeyBuffer.empty()) {
        backend.IdleWait();
    }
    const std::uint8_t code = backend.KeyBuffer.front().Code;
    backend.KeyBuffer.pop_front();
    return code;
}

bool NextKeyIsPasted() {
    const Backend& backend = CurrentBackend();
    return !backend.KeyBuffer.empty() && backend.KeyBuffer.front().Pasted;
}

bool InsertToggleOn() { return CurrentBackend().InsertToggle; }

}  // namespace platform
