/*
 * Every call goes to the current backend, which holds the key buffer. ReadKey removes a code
 * together with its paste mark, so NextKeyIsPasted must be asked before it.
 */
#include "platform/keyboard.h"

#include "platform/backend.h"

namespace platform {

bool KeyPressed() { return !CurrentBackend().KeyBuffer.empty(); }

std::uint8_t ReadKey() {
    Backend& backend = CurrentBackend();
    while (backend.KeyBuffer.empty()) {
        backend.IdleWait();
    }
    const std::uint8_t code = backend.KeyBuffer.front().Code;
    backend.KeyBuffer.pop_front();
    // Taking a key counts as attention, the moment from which BusySinceLastKey measures.
    backend.MarkAttentive();
    return code;
}

bool NextKeyIsPasted() {
    const Backend& backend = CurrentBackend();
    return !backend.KeyBuffer.empty() && backend.KeyBuffer.front().Pasted;
}

bool InsertToggleOn() { return CurrentBackend().InsertToggle; }

bool BusySinceLastKey() { return CurrentBackend().MillisecondsSinceAttentive() > BusyLimitMilliseconds; }

void TakeArrivedInput() { CurrentBackend().TakeArrivedInput(); }

}  // namespace platform
