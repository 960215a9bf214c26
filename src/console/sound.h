// The alert sound.
#pragma once

namespace console {

// Three short rising tones, about 150 ms.
void Beep();

}  // namespace console
