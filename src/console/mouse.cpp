#include "console/mouse.h"

#include "console/toolkit.h"
#include "platform/keyboard.h"

namespace console {

bool IsMouseKey(std::uint8_t key) { return ExtendedKey && key == KeyMouse; }

platform::MouseEvent LastMouseEvent() { return platform::TakenMouseEvent(); }

bool ClickedIn(const ScreenArea& area) {
    const platform::MouseEvent event = LastMouseEvent();
    return event.Action == platform::MouseAction::LeftPress && area.Contains(event.Column, event.Row);
}

}  // namespace console
