#include "platform/terminal/key_decoder.h"

#include <optional>

#include "platform/cp437.h"
#include "platform/keyboard.h"
#include "platform/terminal/mouse_report.h"

namespace platform {

namespace {

constexpr unsigned char EscByte = 0x1B;
constexpr unsigned char DelByte = 0x7F;
constexpr std::uint8_t EscCode = 27;
constexpr std::uint8_t BackspaceCode = 8;
constexpr std::uint8_t TabCode = 9;
constexpr std::uint8_t EnterCode = 13;
constexpr std::uint8_t LineFeedCode = 10;

constexpr int PasteBeginNumber = 200;
constexpr int PasteEndNumber = 201;

// Longer parameter runs are not keys; not waiting for their end keeps the
// bytes held back bounded. Terminal replies stay well within it, so one cut
// by the end of a read is still dropped whole.
constexpr std::size_t MaxParameterBytes = 64;

enum class PasteMark { Unchanged, Begin, End };

// One decoded unit at the front of the bytes. Length 0 means: wait for more.
struct Step {
    std::size_t Length = 0;
    std::optional<DecodedKey> Key;
    PasteMark Paste = PasteMark::Unchanged;
};

DecodedKey Character(std::uint8_t code) { return DecodedKey{false, code, false, std::nullopt}; }
DecodedKey Extended(std::uint8_t scanCode) { return DecodedKey{true, scanCode, false, std::nullopt}; }

Step WaitForMore() { return Step{}; }
Step Drop(std::size_t length) { return Step{length, std::nullopt, PasteMark::Unchanged}; }
// An unknown sequence (no key) is dropped whole.
Step Emit(std::size_t length, std::optional<DecodedKey> key) { return Step{length, key, PasteMark::Unchanged}; }

// A sequence that stops before its end: keep waiting, or once the delay is
// over give it up whole.
Step Unfinished(std::size_t length, bool escapeDelayExpired) {
    return escapeDelayExpired ? Drop(length) : WaitForMore();
}

unsigned char ByteAt(std::string_view bytes, std::size_t index) {
    return static_cast<unsigned char>(bytes[index]);
}

bool IsFinalByte(unsigned char byte) { return byte >= 0x40 && byte <= 0x7E; }
bool IsParameterByte(unsigned char byte) { return byte >= 0x20 && byte <= 0x3F; }
bool IsDigit(unsigned char byte) { return byte >= '0' && byte <= '9'; }

// Keys named by their final letter, in CSI and SS3 sequences alike; a
// modifier parameter (ESC [ 1 ; 5 A) does not change the key.
std::optional<DecodedKey> LetterKey(unsigned char final) {
    switch (final) {
        case 'A': return Extended(ScanUp);
        case 'B': return Extended(ScanDown);
        case 'C': return Extended(ScanRight);
        case 'D': return Extended(ScanLeft);
        case 'H': return Extended(ScanHome);
        case 'F': return Extended(ScanEnd);
        case 'Z': return Extended(ScanShiftTab);
        case 'P':
        case 'Q':
        case 'R':
        case 'S': return Extended(static_cast<std::uint8_t>(ScanF1 + (final - 'P')));
        default: return std::nullopt;
    }
}

// ESC [ n ~ (VT220 style; rxvt ends modified keys with ^, $ or @ instead).
std::optional<DecodedKey> NumberedKey(int number) {
    switch (number) {
        case 1:
        case 7: return Extended(ScanHome);
        case 2: return Extended(ScanIns);
        case 3: return Extended(ScanDel);
        case 4:
        case 8: return Extended(ScanEnd);
        case 5: return Extended(ScanPgUp);
        case 6: return Extended(ScanPgDn);
        case 11:
        case 12:
        case 13:
        case 14:
        case 15: return Extended(static_cast<std::uint8_t>(ScanF1 + (number - 11)));
        case 17:
        case 18:
        case 19:
        case 20:
        case 21: return Extended(static_cast<std::uint8_t>(ScanF6 + (number - 17)));
        default: return std::nullopt;
    }
}

// The first decimal parameter, or 0 when there is none.
int FirstNumber(std::string_view parameters) {
    int number = 0;
    for (std::size_t i = 0; i < parameters.size() && IsDigit(ByteAt(parameters, i)) && number < 10000; ++i) {
        number = number * 10 + (ByteAt(parameters, i) - '0');
    }
    return number;
}

// ESC [ [ A .. E: the Linux console's F1 .. F5.
Step LinuxFunctionKey(std::string_view bytes, bool escapeDelayExpired) {
    if (bytes.size() < 4) {
        return Unfinished(bytes.size(), escapeDelayExpired);
    }
    const unsigned char letter = ByteAt(bytes, 3);
    if (letter >= 'A' && letter <= 'E') {
        return Emit(4, Extended(static_cast<std::uint8_t>(ScanF1 + (letter - 'A'))));
    }
    return Drop(IsFinalByte(letter) ? 4 : 3);
}

// bytes begins with ESC [.
Step ControlSequence(std::string_view bytes, bool escapeDelayExpired) {
    if (bytes.size() > 2 && ByteAt(bytes, 2) == '[') {
        return LinuxFunctionKey(bytes, escapeDelayExpired);
    }
    std::size_t end = 2;
    while (end < bytes.size() && IsParameterByte(ByteAt(bytes, end))) {
        ++end;
    }
    const bool runaway = end - 2 > MaxParameterBytes;
    if (end == bytes.size()) {
        return runaway ? Drop(end) : Unfinished(end, escapeDelayExpired);
    }
    const unsigned char final = ByteAt(bytes, end);
    if (!IsFinalByte(final)) {
        // Cut short by a byte that cannot belong to it: drop what came so far
        // and decode that byte afresh.
        return Drop(end);
    }
    const std::size_t length = end + 1;
    if (runaway) {
        return Drop(length);
    }
    const std::string_view parameters = bytes.substr(2, end - 2);
    if (!parameters.empty() && !IsDigit(ByteAt(parameters, 0)) && parameters[0] != ';') {
        return Drop(length);  // private sequences: terminal replies
    }
    if (final == '~' || final == '^' || final == '$' || final == '@') {
        const int number = FirstNumber(parameters);
        if (number == PasteBeginNumber) {
            return Step{length, std::nullopt, PasteMark::Begin};
        }
        if (number == PasteEndNumber) {
            return Step{length, std::nullopt, PasteMark::End};
        }
        return Emit(length, NumberedKey(number));
    }
    return Emit(length, LetterKey(final));
}

// ESC O p .. y, n and the rest: the numeric keypad in keypad-transmit mode.
// PuTTY sends every keypad key so whatever NumLock says, st its cursor keys
// with NumLock off (its digits come as digits); as the PC keypad's keys with
// NumLock off they move wherever they come.
std::optional<DecodedKey> KeypadKey(unsigned char final) {
    switch (final) {
        case 'p': return Extended(ScanIns);
        case 'q': return Extended(ScanEnd);
        case 'r': return Extended(ScanDown);
        case 's': return Extended(ScanPgDn);
        case 't': return Extended(ScanLeft);
        case 'u': return std::nullopt;  // 5, which moves nothing
        case 'v': return Extended(ScanRight);
        case 'w': return Extended(ScanHome);
        case 'x': return Extended(ScanUp);
        case 'y': return Extended(ScanPgUp);
        case 'n': return Extended(ScanDel);
        case 'j': return Character('*');
        case 'k': return Character('+');
        case 'l': return Character(',');
        case 'm': return Character('-');
        case 'o': return Character('/');
        case 'M': return Character(EnterCode);
        default: return std::nullopt;
    }
}

bool IsKeypadFinal(unsigned char final) { return final == 'M' || (final >= 'j' && final <= 'y'); }

// ESC O x: keys in application mode (SS3), the numeric keypad's among them.
Step SingleShift(std::string_view bytes, bool escapeDelayExpired) {
    std::size_t end = 2;
    while (end < bytes.size() && (IsDigit(ByteAt(bytes, end)) || bytes[end] == ';') && end - 2 < MaxParameterBytes) {
        ++end;
    }
    if (end == bytes.size()) {
        return Unfinished(end, escapeDelayExpired);
    }
    const unsigned char final = ByteAt(bytes, end);
    if (!IsFinalByte(final)) {
        return Drop(end);
    }
    return Emit(end + 1, IsKeypadFinal(final) ? KeypadKey(final) : LetterKey(final));
}

bool BeginsSequence(unsigned char byte) { return byte == '[' || byte == 'O'; }

Step Escape(std::string_view bytes, bool escapeDelayExpired) {
    if (bytes.size() == 1) {
        return escapeDelayExpired ? Emit(1, Character(EscCode)) : WaitForMore();
    }
    const unsigned char next = ByteAt(bytes, 1);
    if (next == '[') {
        return ControlSequence(bytes, escapeDelayExpired);
    }
    if (next == 'O') {
        return SingleShift(bytes, escapeDelayExpired);
    }
    return Emit(1, Character(EscCode));
}

Step Utf8Character(std::string_view bytes, bool escapeDelayExpired) {
    const unsigned char lead = ByteAt(bytes, 0);
    std::size_t continuationCount = 0;
    char32_t codePoint = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        continuationCount = 1;
        codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        continuationCount = 2;
        codePoint = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        continuationCount = 3;
        codePoint = lead & 0x07;
    } else {
        return Drop(1);
    }
    for (std::size_t k = 1; k <= continuationCount; ++k) {
        if (k == bytes.size()) {
            return Unfinished(k, escapeDelayExpired);
        }
        const unsigned char byte = ByteAt(bytes, k);
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (k == 1) {
            // Overlong forms, surrogates and values past U+10FFFF are not characters.
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        }
        if (byte < low || byte > high) {
            return Drop(k);
        }
        codePoint = (codePoint << 6) | (byte & 0x3F);
    }
    const std::size_t length = continuationCount + 1;
    if (const auto code = UnicodeToCp437(codePoint)) {
        return Emit(length, Character(*code));
    }
    return Drop(length);
}

// A sequence of the terminal's own at the front of the bytes, or the wait for
// the rest of one; nothing when the built-in table is to decide.
std::optional<Step> TerminalSequence(std::string_view bytes, bool escapeDelayExpired, const KeySequences& terminalKeys) {
    const KeySequence* longest = nullptr;
    bool couldGrow = false;
    for (const KeySequence& sequence : terminalKeys) {
        if (bytes.starts_with(sequence.Bytes)) {
            if (longest == nullptr || sequence.Bytes.size() > longest->Bytes.size()) {
                longest = &sequence;
            }
        } else if (std::string_view(sequence.Bytes).starts_with(bytes)) {
            couldGrow = true;
        }
    }
    if (couldGrow && !escapeDelayExpired) {
        return WaitForMore();
    }
    if (longest != nullptr) {
        return Emit(longest->Bytes.size(), longest->Key);
    }
    return std::nullopt;
}

// A mouse report at the front of the bytes, taken whole.
std::optional<Step> Mouse(std::string_view bytes, bool escapeDelayExpired) {
    const std::optional<MouseReport> report = DecodeMouseReport(bytes, escapeDelayExpired);
    if (!report) return std::nullopt;
    if (report->Length == 0) return WaitForMore();
    if (!report->Event) return Drop(report->Length);
    return Emit(report->Length, DecodedKey{false, 0, false, report->Event});
}

// One key, sequence or character, with no Alt before it.
Step KeyStep(std::string_view bytes, bool escapeDelayExpired, const KeySequences& terminalKeys) {
    const unsigned char byte = ByteAt(bytes, 0);
    if (byte == EscByte) {
        if (const std::optional<Step> report = Mouse(bytes, escapeDelayExpired)) {
            return *report;
        }
        if (const std::optional<Step> step = TerminalSequence(bytes, escapeDelayExpired, terminalKeys)) {
            return *step;
        }
        return Escape(bytes, escapeDelayExpired);
    }
    if (byte == 0) {
        return Drop(1);  // code 0 would announce an extended key that never comes
    }
    if (byte == DelByte) {
        return Emit(1, Character(BackspaceCode));
    }
    if (byte < 0x80) {
        return Emit(1, Character(byte));
    }
    return Utf8Character(bytes, escapeDelayExpired);
}

bool IsCursorOrEditingKey(const DecodedKey& key) {
    if (!key.Extended) {
        return false;
    }
    switch (key.Code) {
        case ScanUp:
        case ScanDown:
        case ScanLeft:
        case ScanRight:
        case ScanHome:
        case ScanEnd:
        case ScanPgUp:
        case ScanPgDn:
        case ScanIns:
        case ScanDel: return true;
        default: return false;
    }
}

// ESC and a key sent together: the key with Alt, as rxvt and PuTTY send it
// (Alt+Up is ESC ESC [ A). Nobody types Esc and another key as one write.
// Alt with a cursor or editing key acts as that key; Alt with any other key
// is, as on the PC, an extended key that no screen takes.
Step AltWithKey(std::string_view bytes, bool escapeDelayExpired, const KeySequences& terminalKeys) {
    const Step key = KeyStep(bytes.substr(1), escapeDelayExpired, terminalKeys);
    if (key.Length == 0) {
        return WaitForMore();
    }
    if (key.Paste != PasteMark::Unchanged) {
        return Emit(1, Character(EscCode));  // the paste's mark must still act
    }
    const std::size_t length = key.Length + 1;
    if (key.Key && IsCursorOrEditingKey(*key.Key)) {
        return Emit(length, key.Key);
    }
    return Drop(length);
}

Step DecodeStep(std::string_view bytes, bool escapeDelayExpired, const KeySequences& terminalKeys) {
    if (bytes.size() > 1 && ByteAt(bytes, 0) == EscByte && !BeginsSequence(ByteAt(bytes, 1))) {
        if (const std::optional<Step> step = TerminalSequence(bytes, escapeDelayExpired, terminalKeys)) {
            return *step;
        }
        return AltWithKey(bytes, escapeDelayExpired, terminalKeys);
    }
    return KeyStep(bytes, escapeDelayExpired, terminalKeys);
}

// A paste is text: its line ends and control keys are not commands.
std::optional<DecodedKey> AsPasted(DecodedKey key) {
    if (key.Extended || key.Mouse || key.Code == EnterCode || key.Code == LineFeedCode) {
        return std::nullopt;
    }
    if (key.Code == TabCode) {
        key.Code = ' ';
    } else if (key.Code < 32) {
        return std::nullopt;
    }
    key.Pasted = true;
    return key;
}

DecodeResult DecodeUnits(std::string_view bytes, bool escapeDelayExpired, bool inPaste,
                         const KeySequences& terminalKeys, std::size_t mostUnits) {
    DecodeResult result;
    result.InPaste = inPaste;
    std::size_t position = 0;
    for (std::size_t units = 0; units < mostUnits && position < bytes.size(); ++units) {
        const Step step = DecodeStep(bytes.substr(position), escapeDelayExpired, terminalKeys);
        if (step.Length == 0) {
            result.AwaitingMore = true;
            break;
        }
        position += step.Length;
        if (step.Paste == PasteMark::Begin) {
            result.InPaste = true;
        } else if (step.Paste == PasteMark::End) {
            result.InPaste = false;
        }
        if (!step.Key) {
            continue;
        }
        if (!result.InPaste) {
            result.Keys.push_back(*step.Key);
        } else if (const auto pasted = AsPasted(*step.Key)) {
            result.Keys.push_back(*pasted);
        }
    }
    result.Consumed = position;
    return result;
}

}  // namespace

DecodeResult DecodeKeys(std::string_view bytes, bool escapeDelayExpired, bool inPaste,
                        const KeySequences& terminalKeys) {
    return DecodeUnits(bytes, escapeDelayExpired, inPaste, terminalKeys, bytes.size());
}

DecodeResult DecodeFirstKey(std::string_view bytes, bool escapeDelayExpired, bool inPaste,
                            const KeySequences& terminalKeys) {
    return DecodeUnits(bytes, escapeDelayExpired, inPaste, terminalKeys, 1);
}

}  // namespace platform
