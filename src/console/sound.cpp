/*
 * Steps the tone through 200, 400 and 1000 hertz, 50 ms each; NoSound then ends the last.
 */
#include "console/sound.h"

#include "platform/backend.h"

namespace console {

void Beep() {
    for (const int hertz : {200, 400, 1000}) {
        platform::Sound(hertz);
        platform::Delay(50);
    }
    platform::NoSound();
}

}  // namespace console
