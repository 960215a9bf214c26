// The backend of tests and benchmarks: a scripted keyboard whose events arrive
// in the idle wait, one event per wait, as a person's keys arrive while the
// program waits, or at set moments of a virtual clock whether the program
// waits or is busy then; a clock that a script step advances by one second per
// wait and that delays (and, when asked, file operations) move on; checks run
// against the screen at a chosen moment; keys typed ahead; and a speaker that
// records its tones.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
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
    // The characters (or the extended key) arrive together, the given number
    // of milliseconds of the virtual clock after the keys of the step before
    // arrived: at once when the program is waiting by then, else unread until
    // the program next looks at its input.
    VirtualBackend& KeysAfter(int milliseconds, std::string_view characters);
    VirtualBackend& ExtendedAfter(int milliseconds, std::uint8_t scanCode);
    // A left click or a notch of the wheel at a cell (1-based), arriving as
    // a key does; two clicks on one cell at one moment of the clock are a
    // double click.
    VirtualBackend& Click(int column, int row);
    VirtualBackend& ClickAfter(int milliseconds, int column, int row);
    VirtualBackend& Wheel(MouseAction action, int column, int row);

    // Every file operation from now on takes this long on the virtual clock,
    // until WatchFileOperations({}) clears it.
    void FileOperationsTake(int milliseconds);

    bool ScriptDone() const { return steps_.empty(); }
    // The steps not yet run, one line each, for a test's failure message.
    std::string UnrunSteps() const;
    // Drops the steps not yet run; the clock and the recorded tones stay.
    void DropSteps() { steps_.clear(); }
    void SetTime(TimeOfDay time);

    TimeOfDay Now() override;
    void Tone(int hertz) override { Tones.push_back(hertz); }
    void Silence() override { Tones.push_back(0); }
    void Delay(int milliseconds) override { elapsed_ += milliseconds; }
    void RequestFrame() override {}
    std::int64_t Milliseconds() override { return elapsed_; }
    void TakeArrivedInput() override;

    std::vector<int> Tones;  // 0 marks a silence
    int Waits = 0;

protected:
    void WaitForInput() override;

private:
    struct Step {
        enum class Kind { Characters, Extended, Mouse, Second, Check, End } kind;
        std::string characters;
        bool pasted = false;
        std::function<void()> check;
        // Set for keys that arrive at a moment of the clock, not at a wait.
        std::optional<int> after;
        MouseEvent mouse{};
    };

    void Deliver(const Step& step);
    // The moment the keys of a timed step at the front of the script arrive.
    std::int64_t ArrivalOf(const Step& step) const { return lastArrival_ + *step.after; }

    std::deque<Step> steps_;
    TimeOfDay start_;
    std::int64_t startAt_ = 0;
    std::int64_t elapsed_ = 0;
    std::int64_t lastArrival_ = 0;
};

}  // namespace platform
