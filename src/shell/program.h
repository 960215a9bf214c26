// The whole run of the editor: start-up, the main menu, shutdown.
#pragma once

namespace shell {

// Returns when the program is to end; a failed start-up returns after its
// error box and the banner.
void RunProgram();

}  // namespace shell
