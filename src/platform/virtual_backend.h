// The backend of tests and benchmarks: a scripted keyboard whose events arrive
// only in the idle wait, one event per wait, as a person's keys arrive while
// the program waits; a virtual clock that a script step advances by one second
// per wait; checks run against the screen at a chosen moment; keys typed ahead;
// and a speaker that records its tones.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend.h"

namespace platform {

// The script ran out while the program still waited for input.
struct ScriptExhausted : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class VirtualBackend : public Backend {
public:
    explicit VirtualBackend(TimeOfDay start = {10, 0, 0, 0});

    // Script steps, in the order they are to happen.
    VirtualBackend& Keys(std::string_view characters);  // one wait per character
    VirtualBackend& Key(std::uint8_t code);
    VirtualBackend& Extended(std::uint8_t scanCode);
    VirtualBackend& Seconds(int count);                 // one wait per second
    VirtualBackend& Check(std::function<void()> check);  // runs at that moment, uses no wait
    VirtualBackend& TypeAhead(std::string_view characters);  // all in one wait
    VirtualBackend& Paste(std::string_view characters);      // all in one wait, marked pasted
    VirtualBackend& EndRequest();                            // as a signal would

    bool ScriptDone() const { return steps_.empty(); }
    // The steps not yet run, one line each, for a test's failure message.
    std::string UnrunSteps() const;
    // Drops the steps not yet run; the clock and the recorded tones stay.
    void DropSteps() { steps_.clear(); }
    void SetTime(TimeOfDay time) { clock_ = time; }

    void IdleWait() override;
    TimeOfDay Now() override { return clock_; }
    void Tone(int hertz) override { Tones.push_back(hertz); }
    void Silence() override { Tones.push_back(0); }
    void Delay(int) override {}
    void RequestFrame() override {}

    std::vector<int> Tones;  // 0 marks a silence
    int Waits = 0;

private:
    struct Step {
        enum class Kind { Characters, Extended, Second, Check, End } kind;
        std::string characters;
        bool pasted = false;
        std::function<void()> check;
    };

    void AdvanceOneSecond();

    std::deque<Step> steps_;
    TimeOfDay clock_;
};

}  // namespace platform
