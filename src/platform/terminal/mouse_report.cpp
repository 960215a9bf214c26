#include "platform/terminal/mouse_report.h"

#include <array>

namespace platform {

namespace {

constexpr std::string_view SgrStart = "\033[<";
constexpr std::string_view X10Start = "\033[M";
constexpr std::size_t X10Length = X10Start.size() + 3;
// Three numbers of a few digits each and their separators; a longer run is
// no report of this screen.
constexpr std::size_t MostSgrParameterBytes = 20;
// Far past any screen; a larger number is no cell of it.
constexpr int MostCells = 100'000;
// How far the rest of a malformed report is awaited, to be dropped with it.
constexpr std::size_t MostMalformedBytes = 64;

// The button number's parts.
constexpr int ButtonBits = 3;
constexpr int LeftButton = 0;
constexpr int MotionBit = 32;
constexpr int WheelBit = 64;
constexpr int WheelDownButton = 1;

MouseReport Waiting() { return MouseReport{}; }
MouseReport Dropped(std::size_t length) { return MouseReport{length, std::nullopt}; }

MouseReport Unfinished(std::size_t length, bool escapeDelayExpired) {
    return escapeDelayExpired ? Dropped(length) : Waiting();
}

// What a button number with its cell comes to; released tells a release in
// the SGR form (X10 gives the release as button 3).
std::optional<MouseEvent> EventOf(int button, int column, int row, bool released) {
    if (released || (button & MotionBit) != 0 || column < 1 || row < 1) {
        return std::nullopt;
    }
    const int pressed = button & ButtonBits;
    if ((button & WheelBit) != 0) {
        if (pressed > WheelDownButton) return std::nullopt;  // the wheel tilted sideways
        return MouseEvent{pressed == WheelDownButton ? MouseAction::WheelDown : MouseAction::WheelUp, column, row};
    }
    if (pressed != LeftButton) return std::nullopt;
    return MouseEvent{MouseAction::LeftPress, column, row};
}

// A report gone wrong is dropped to its end, the final byte of the control
// sequence it is, so that its digits and letter do not act as keys.
MouseReport MalformedReport(std::string_view bytes, std::size_t from, bool escapeDelayExpired) {
    std::size_t end = from;
    while (end < bytes.size() && end < MostMalformedBytes && bytes[end] >= 0x20 && bytes[end] <= 0x3F) {
        ++end;
    }
    if (end == bytes.size() && end < MostMalformedBytes) {
        return Unfinished(end, escapeDelayExpired);
    }
    const bool finalByte = end < bytes.size() && bytes[end] >= 0x40 && bytes[end] <= 0x7E;
    return Dropped(finalByte ? end + 1 : end);
}

MouseReport SgrReport(std::string_view bytes, bool escapeDelayExpired) {
    std::array<int, 3> numbers{};
    std::size_t index = 0;
    std::size_t position = SgrStart.size();
    for (; position < bytes.size(); ++position) {
        const char byte = bytes[position];
        if (position - SgrStart.size() > MostSgrParameterBytes) {
            return MalformedReport(bytes, position, escapeDelayExpired);
        }
        if (byte >= '0' && byte <= '9') {
            // A number past any screen's size stays where it got to.
            if (numbers[index] < MostCells) numbers[index] = numbers[index] * 10 + (byte - '0');
        } else if (byte == ';' && index + 1 < numbers.size()) {
            ++index;
        } else if ((byte == 'M' || byte == 'm') && index + 1 == numbers.size()) {
            return MouseReport{position + 1, EventOf(numbers[0], numbers[1], numbers[2], byte == 'm')};
        } else {
            return MalformedReport(bytes, position, escapeDelayExpired);
        }
    }
    return Unfinished(position, escapeDelayExpired);
}

MouseReport X10Report(std::string_view bytes, bool escapeDelayExpired) {
    if (bytes.size() < X10Length) {
        return Unfinished(bytes.size(), escapeDelayExpired);
    }
    const auto number = [&bytes](std::size_t index) {
        return static_cast<int>(static_cast<unsigned char>(bytes[X10Start.size() + index])) - 32;
    };
    const int button = number(0);
    const bool released = (button & ButtonBits) == 3 && (button & WheelBit) == 0;
    return MouseReport{X10Length, EventOf(button, number(1), number(2), released)};
}

}  // namespace

std::optional<MouseReport> DecodeMouseReport(std::string_view bytes, bool escapeDelayExpired) {
    if (bytes.starts_with(SgrStart)) return SgrReport(bytes, escapeDelayExpired);
    if (bytes.starts_with(X10Start)) return X10Report(bytes, escapeDelayExpired);
    return std::nullopt;
}

}  // namespace platform
