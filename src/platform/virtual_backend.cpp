#include "platform/virtual_backend.h"

#include "platform/video.h"

namespace platform {

VirtualBackend::VirtualBackend(TimeOfDay start) : clock_(start) {}

VirtualBackend& VirtualBackend::Keys(std::string_view characters) {
    for (const char character : characters) {
        steps_.push_back(Step{Step::Kind::Characters, std::string(1, character), false, {}});
    }
    return *this;
}

VirtualBackend& VirtualBackend::Key(std::uint8_t code) {
    steps_.push_back(Step{Step::Kind::Characters, std::string(1, static_cast<char>(code)), false, {}});
    return *this;
}

VirtualBackend& VirtualBackend::Extended(std::uint8_t scanCode) {
    steps_.push_back(Step{Step::Kind::Extended, std::string(1, static_cast<char>(scanCode)), false, {}});
    return *this;
}

VirtualBackend& VirtualBackend::Seconds(int count) {
    for (int i = 0; i < count; ++i) {
        steps_.push_back(Step{Step::Kind::Second, {}, false, {}});
    }
    return *this;
}

VirtualBackend& VirtualBackend::Check(std::function<void()> check) {
    steps_.push_back(Step{Step::Kind::Check, {}, false, std::move(check)});
    return *this;
}

VirtualBackend& VirtualBackend::TypeAhead(std::string_view characters) {
    steps_.push_back(Step{Step::Kind::Characters, std::string(characters), false, {}});
    return *this;
}

VirtualBackend& VirtualBackend::Paste(std::string_view characters) {
    steps_.push_back(Step{Step::Kind::Characters, std::string(characters), true, {}});
    return *this;
}

VirtualBackend& VirtualBackend::EndRequest() {
    steps_.push_back(Step{Step::Kind::End, {}, false, {}});
    return *this;
}

std::string VirtualBackend::UnrunSteps() const {
    std::string lines;
    for (const Step& step : steps_) {
        switch (step.kind) {
        case Step::Kind::Characters:
            lines += step.pasted ? "paste" : "keys";
            for (const char character : step.characters) {
                const auto code = static_cast<std::uint8_t>(character);
                lines += code > 32 && code < 127 ? std::string(" '") + character + "'" : " " + std::to_string(code);
            }
            break;
        case Step::Kind::Extended:
            lines += "extended key " + std::to_string(static_cast<unsigned>(static_cast<std::uint8_t>(step.characters.front())));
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

void VirtualBackend::AdvanceOneSecond() {
    if (++clock_.Second < 60) {
        return;
    }
    clock_.Second = 0;
    if (++clock_.Minute < 60) {
        return;
    }
    clock_.Minute = 0;
    clock_.Hour = (clock_.Hour + 1) % 24;
}

void VirtualBackend::IdleWait() {
    ++Waits;
    while (!steps_.empty() && steps_.front().kind == Step::Kind::Check) {
        const auto check = std::move(steps_.front().check);
        steps_.pop_front();
        check();
    }
    if (steps_.empty()) {
        throw ScriptExhausted("the script ran out while the program waited; the screen:\n" + ScreenDump());
    }
    Step step = std::move(steps_.front());
    steps_.pop_front();
    switch (step.kind) {
    case Step::Kind::Characters:
        for (const char character : step.characters) {
            PushCharacter(static_cast<std::uint8_t>(character), step.pasted);
        }
        break;
    case Step::Kind::Extended:
        PushExtended(static_cast<std::uint8_t>(step.characters.front()));
        break;
    case Step::Kind::Second:
        AdvanceOneSecond();
        break;
    case Step::Kind::End:
        throw EndRequested{};
    case Step::Kind::Check:
        break;
    }
}

}  // namespace platform
