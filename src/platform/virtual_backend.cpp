#include "platform/virtual_backend.h"

#include <algorithm>

#include "platform/dos_error.h"
#include "platform/video.h"

namespace platform {

namespace {

constexpr std::int64_t MillisecondsPerDay = 24LL * 60 * 60 * 1000;

std::int64_t MillisecondOfDay(TimeOfDay time) {
    return ((time.Hour * 60LL + time.Minute) * 60 + time.Second) * 1000 + time.Hundredths * 10LL;
}

TimeOfDay TimeAt(std::int64_t millisecondOfDay) {
    // The second remainder brings negative values into the day as well: -10 becomes 86,399,990,
    // which is 23:59:59.99. Times past midnight start again at 0.
    const std::int64_t ms = ((millisecondOfDay % MillisecondsPerDay) + MillisecondsPerDay) % MillisecondsPerDay;
    return TimeOfDay{static_cast<int>(ms / 3'600'000), static_cast<int>(ms / 60'000 % 60),
                     static_cast<int>(ms / 1000 % 60), static_cast<int>(ms % 1000 / 10)};
}

}  // namespace

VirtualBackend::VirtualBackend(TimeOfDay start) : start_(start) {}

VirtualBackend& VirtualBackend::Keys(std::string_view characters) {
    for (const char character : characters) {
        // A step for each character makes each one use up a wait of its own; TypeAhead puts the
        // whole text into one step instead.
        steps_.push_back(Step{Step::Kind::Characters, std::string(1, character), false, {}, {}});
    }
    return *this;
}

VirtualBackend& VirtualBackend::Key(std::uint8_t code) {
    steps_.push_back(Step{Step::Kind::Characters, std::string(1, static_cast<char>(code)), false, {}, {}});
    return *this;
}

VirtualBackend& VirtualBackend::Extended(std::uint8_t scanCode) {
    steps_.push_back(Step{Step::Kind::Extended, std::string(1, static_cast<char>(scanCode)), false, {}, {}});
    return *this;
}

VirtualBackend& VirtualBackend::Seconds(int count) {
    for (int i = 0; i < count; ++i) {
        steps_.push_back(Step{Step::Kind::Second, {}, false, {}, {}});
    }
    return *this;
}

VirtualBackend& VirtualBackend::Check(std::function<void()> check) {
    steps_.push_back(Step{Step::Kind::Check, {}, false, std::move(check), {}});
    return *this;
}

VirtualBackend& VirtualBackend::TypeAhead(std::string_view characters) {
    steps_.push_back(Step{Step::Kind::Characters, std::string(characters), false, {}, {}});
    return *this;
}

VirtualBackend& VirtualBackend::Paste(std::string_view characters) {
    steps_.push_back(Step{Step::Kind::Characters, std::string(characters), true, {}, {}});
    return *this;
}

VirtualBackend& VirtualBackend::EndRequest() {
    steps_.push_back(Step{Step::Kind::End, {}, false, {}, {}});
    return *this;
}

VirtualBackend& VirtualBackend::KeysAfter(int milliseconds, std::string_view characters) {
    steps_.push_back(Step{Step::Kind::Characters, std::string(characters), false, {}, milliseconds});
    return *this;
}

VirtualBackend& VirtualBackend::ExtendedAfter(int milliseconds, std::uint8_t scanCode) {
    steps_.push_back(Step{Step::Kind::Extended, std::string(1, static_cast<char>(scanCode)), false, {}, milliseconds});
    return *this;
}

VirtualBackend& VirtualBackend::Click(int column, int row) {
    return Wheel(MouseAction::LeftPress, column, row);
}

VirtualBackend& VirtualBackend::ClickAfter(int milliseconds, int column, int row) {
    steps_.push_back(Step{Step::Kind::Mouse, {}, false, {}, milliseconds, MouseEvent{MouseAction::LeftPress, column, row}});
    return *this;
}

VirtualBackend& VirtualBackend::Wheel(MouseAction action, int column, int row) {
    steps_.push_back(Step{Step::Kind::Mouse, {}, false, {}, {}, MouseEvent{action, column, row}});
    return *this;
}

void VirtualBackend::FileOperationsTake(int milliseconds) {
    // The callback holds this object's address, so it must not be called once the object is gone.
    WatchFileOperations([this, milliseconds] { elapsed_ += milliseconds; });
}

std::string VirtualBackend::UnrunSteps() const {
    std::string lines;
    for (const Step& step : steps_) {
        switch (step.kind) {
        case Step::Kind::Characters:
            lines += step.pasted ? "paste" : "keys";
            if (step.after) {
                lines += " after " + std::to_string(*step.after) + " ms";
            }
            for (const char character : step.characters) {
                const auto code = static_cast<std::uint8_t>(character);
                if (code > 32 && code < 127) {
                    lines += " '";
                    lines += character;
                    lines += '\'';
                } else {
                    lines += ' ';
                    lines += std::to_string(code);
                }
            }
            break;
        case Step::Kind::Extended:
            lines += "extended key " + std::to_string(static_cast<unsigned>(static_cast<std::uint8_t>(step.characters.front())));
            break;
        case Step::Kind::Mouse:
            lines += std::string(step.mouse.Action == MouseAction::LeftPress ? "click" : "wheel") + " at " +
                     std::to_string(step.mouse.Column) + "," + std::to_string(step.mouse.Row);
            break;
        case Step::Kind::Second:
            lines += "one second";
            break;
        case Step::Kind::Check:
            lines += "check";
            break;
        case Step::Kind::End:
            lines += "end request";
            break;
        }
        lines += "\n";
    }
    return lines;
}

void VirtualBackend::SetTime(TimeOfDay time) {
    start_ = time;
    // Remembers when the clock was set, so that elapsed_ can run on and timed keys keep their
    // moments. Set to 12:00:00 at 5000 ms, the clock shows 12:00:02 at 7000 ms.
    startAt_ = elapsed_;
}

TimeOfDay VirtualBackend::Now() { return TimeAt(MillisecondOfDay(start_) + elapsed_ - startAt_); }

void VirtualBackend::Deliver(const Step& step) {
    if (step.kind == Step::Kind::Extended) {
        PushExtended(static_cast<std::uint8_t>(step.characters.front()));
    } else if (step.kind == Step::Kind::Mouse) {
        PushMouse(step.mouse);
    } else {
        for (const char character : step.characters) {
            PushCharacter(static_cast<std::uint8_t>(character), step.pasted);
        }
    }
}

void VirtualBackend::TakeArrivedInput() {
    // Only the front step is looked at, so an untimed step or a check holds back the timed keys
    // behind it. With 250 ms elapsed and three steps of 100 ms each counted from 0, those due at
    // 100 and 200 are delivered and the one at 300 stays.
    while (!steps_.empty() && steps_.front().after && ArrivalOf(steps_.front()) <= elapsed_) {
        // Takes the due moment, not the current time, so that noticing keys late does not delay
        // the ones after them. It must be set before the next step's arrival is worked out.
        lastArrival_ = ArrivalOf(steps_.front());
        Deliver(steps_.front());
        steps_.pop_front();
    }
}

void VirtualBackend::WaitForInput() {
    ++Waits;
    while (!steps_.empty() && steps_.front().kind == Step::Kind::Check) {
        const auto check = std::move(steps_.front().check);
        steps_.pop_front();
        check();
    }
    if (steps_.empty()) {
        throw ScriptExhausted("the script ran out while the program waited; the screen:\n" + ScreenDump());
    }
    const Step step = std::move(steps_.front());
    steps_.pop_front();
    switch (step.kind) {
    case Step::Kind::Characters:
    case Step::Kind::Extended:
    case Step::Kind::Mouse:
        // The wait lasts until timed keys arrive; untimed ones arrive now.
        if (step.after) {
            elapsed_ = std::max(elapsed_, ArrivalOf(step));
            lastArrival_ = ArrivalOf(step);
        } else {
            lastArrival_ = elapsed_;
        }
        Deliver(step);
        break;
    case Step::Kind::Second:
        elapsed_ += 1000;
        break;
    case Step::Kind::End:
        throw EndRequested{};
    case Step::Kind::Check:
        break;
    }
}

}  // namespace platform
