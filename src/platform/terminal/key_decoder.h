// Turning the bytes a terminal sends into PC keys: control codes, UTF-8 text
// (as code page 437), the escape sequences of the usual terminals for the
// function, cursor and editing keys, and bracketed paste. A pure function, so
// the caller owns the bytes, the escape delay and the paste state.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace platform {

struct DecodedKey {
    bool Extended = false;  // Code is a scan code, not a character
    std::uint8_t Code = 0;
    bool Pasted = false;
    bool operator==(const DecodedKey&) const = default;
};

struct DecodeResult {
    std::vector<DecodedKey> Keys;
    // Bytes used up; the rest begin a sequence that may still be completed.
    std::size_t Consumed = 0;
    bool AwaitingMore = false;
    bool InPaste = false;
};

// Decodes as much of bytes as can be decided now. Bytes that begin an escape
// sequence or a UTF-8 character are left unconsumed until more arrive or the
// escape delay has expired; then a lone ESC is the Esc key and an unfinished
// sequence is dropped. inPaste carries the bracketed-paste state between calls.
DecodeResult DecodeKeys(std::string_view bytes, bool escapeDelayExpired, bool inPaste);

}  // namespace platform
