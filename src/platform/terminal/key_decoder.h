// Turning the bytes a terminal sends into PC keys: control codes, UTF-8 text
// (as code page 437), the escape sequences of the usual terminals for the
// function, cursor and editing keys, those keys with Alt, the numeric keypad,
// and bracketed paste. A pure function, so the caller owns the bytes, the
// escape delay and the paste state.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <optional>
#include <vector>

#include "platform/mouse.h"

namespace platform {

struct DecodedKey {
    bool Extended = false;  // Code is a scan code, not a character
    std::uint8_t Code = 0;
    bool Pasted = false;
    // Set for a mouse report, which is no key (Code unused).
    std::optional<MouseEvent> Mouse;
    bool operator==(const DecodedKey&) const = default;
};

struct DecodeResult {
    std::vector<DecodedKey> Keys;
    // Bytes used up; the rest begin a sequence that may still be completed.
    std::size_t Consumed = 0;
    bool AwaitingMore = false;
    bool InPaste = false;
};

// A sequence the terminal's own description names for a PC key; it decides
// over the built-in table where the two differ (st sends ESC [ P for Del,
// which the table takes for F1).
struct KeySequence {
    std::string Bytes;
    DecodedKey Key;
};
using KeySequences = std::vector<KeySequence>;

// Decodes as much of bytes as can be decided now. Bytes that begin an escape
// sequence or a UTF-8 character are left unconsumed until more arrive or the
// escape delay has expired; then a lone ESC is the Esc key and an unfinished
// sequence is dropped. An ESC before another key in the same bytes is Alt with
// that key. inPaste carries the bracketed-paste state between calls.
// terminalKeys are tried first, the longest match winning.
DecodeResult DecodeKeys(std::string_view bytes, bool escapeDelayExpired, bool inPaste,
                        const KeySequences& terminalKeys = {});
// The same for the key, sequence or character at the front of bytes alone:
// at most one key, and Consumed the bytes it takes.
DecodeResult DecodeFirstKey(std::string_view bytes, bool escapeDelayExpired, bool inPaste,
                            const KeySequences& terminalKeys = {});

}  // namespace platform
