/*
 * Hands the free functions for waiting, the clock, the speaker and frames to the one installed
 * backend, and keeps the key buffer within its limit. InstallBackend has to come before the first
 * of those calls.
 */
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
        KeyBuffer.push_back(KeyCode{code, pasted});
    }
}

void Backend::PushExtended(std::uint8_t scanCode) {
    // Both codes must fit: with 511 of the 512 taken, an extended key is dropped.
    if (KeyBuffer.size() + 2 > KeyBufferCodes) {
        return;
    }
    KeyBuffer.push_back(KeyCode{0, false});
    KeyBuffer.push_back(KeyCode{scanCode, false});
    // Reached only when the key was stored, so a dropped Ins leaves the toggle alone.
    if (scanCode == ScanIns) {
        InsertToggle = !InsertToggle;
    }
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
