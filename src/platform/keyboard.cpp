#include "platform/keyboard.h"

#include "platform/backend.h"

namespace platform {

bool KeyPressed() { return !CurrentBackend().KeyBuffer.empty(); }

std::uint8_t ReadKey() {
    Backend& backend = CurrentBackend();
    while (backend.KeyBuffer.empty()) {
        backend.IdleWait();
    }
    const KeyCode taken = backend.KeyBuffer.front();
    backend.KeyBuffer.pop_front();
    if (taken.Mouse) {
        backend.TakenMouse = *taken.Mouse;
    }
    const std::uint8_t code = taken.Code;
    backend.MarkAttentive();
    return code;
}

bool NextKeyIsPasted() {
    const Backend& backend = CurrentBackend();
    return !backend.KeyBuffer.empty() && backend.KeyBuffer.front().Pasted;
}

MouseEvent TakenMouseEvent() { return CurrentBackend().TakenMouse; }

bool InsertToggleOn() { return CurrentBackend().InsertToggle; }

bool BusySinceLastKey() { return CurrentBackend().MillisecondsSinceAttentive() > BusyLimitMilliseconds; }

void TakeArrivedInput() { CurrentBackend().TakeArrivedInput(); }

}  // namespace platform
