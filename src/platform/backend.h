// What stands behind the PC: a backend supplies the keyboard, the clock, the
// speaker, the idle wait and the showing of the cell array. The terminal
// backend is the program's; the virtual backend drives tests and benchmarks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>

#include "platform/mouse.h"

namespace platform {

struct TimeOfDay {
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
    int Hundredths = 0;
};

// One code of the keyboard buffer; the scan code ScanMouse carries its event.
struct KeyCode {
    std::uint8_t Code = 0;
    bool Pasted = false;
    std::optional<MouseEvent> Mouse;
};

class Backend {
public:
    virtual ~Backend() = default;

    // Blocks until input arrives or the clock second may have changed (bounded).
    // This is where the program shows the screen and where a request to end
    // the program (signal, lost terminal) is acted on.
    void IdleWait();
    // Waits as IdleWait does, in a pause that takes no key (a message that
    // goes by itself): keys that arrive meanwhile were typed at a screen about
    // to go, so the pause counts as busy time.
    void PauseWait() { WaitForInput(); }
    virtual TimeOfDay Now() = 0;
    virtual void Tone(int hertz) = 0;
    virtual void Silence() = 0;
    virtual void Delay(int milliseconds) = 0;
    // Long work asks for the screen to be shown; the backend caps the rate.
    virtual void RequestFrame() = 0;
    // A steady count of milliseconds, for measuring how long the program was busy.
    virtual std::int64_t Milliseconds() = 0;
    // Decodes into the key buffer, without waiting, all the input that has
    // already arrived, bytes that could still begin a longer sequence too.
    virtual void TakeArrivedInput() = 0;

    // The program took a key or came back from waiting for one: it was
    // attentive, so keys arriving now are typed at what it shows.
    void MarkAttentive() { lastAttentive_ = Milliseconds(); }
    std::int64_t MillisecondsSinceAttentive() { return Milliseconds() - lastAttentive_; }

    // Filled by the backend, taken by the keyboard services.
    std::deque<KeyCode> KeyBuffer;
    bool InsertToggle = false;
    // The event of the last ScanMouse taken from the buffer.
    MouseEvent TakenMouse;

protected:
    virtual void WaitForInput() = 0;

    // Appends a PC key: a character code, or 0 and the scan code of an extended
    // key. A key that finds the buffer full is dropped whole.
    void PushCharacter(std::uint8_t code, bool pasted = false);
    void PushExtended(std::uint8_t scanCode);
    // Appends a mouse event as the extended key ScanMouse, marked as a
    // double click where it is the second press of one.
    void PushMouse(MouseEvent event);

private:
    std::int64_t lastAttentive_ = 0;
    std::optional<MouseEvent> lastPress_;
    std::int64_t lastPressAt_ = 0;
};

// The keyboard buffer's room in codes: 256 keys even when each is an extended
// key of two codes.
constexpr std::size_t KeyBufferCodes = 512;

void InstallBackend(Backend* backend);
Backend& CurrentBackend();

void IdleWait();
void PauseWait();
TimeOfDay GetTime();
void Sound(int hertz);
void NoSound();
void Delay(int milliseconds);
void RequestFrame();

// Thrown out of a wait when the program has to end (SIGTERM or another ending
// signal, a terminal that went away); the program entry catches it and shuts down.
struct EndRequested {};

}  // namespace platform
