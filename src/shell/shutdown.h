// Shutdown: the data files closed, the closing screen and the normal cursor.
#pragma once

namespace shell {

// Closes whichever of QUESTION.DAT and PLAYERS.DAT is open; errors are ignored.
void CloseDataFiles();

// The closing screen: the banner, the advertising lines and the underline cursor.
void ShutDown();

}  // namespace shell
