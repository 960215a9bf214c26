/*
 * Reports an open paste as over once its silence reaches PasteQuietLimit, inclusive.
 */
#include "platform/terminal/paste_quiet.h"

namespace platform {

bool PasteHasGoneQuiet(bool inPaste, PasteClock::time_point lastByte, PasteClock::time_point now) {
    return inPaste && now - lastByte >= PasteQuietLimit;
}

}  // namespace platform
