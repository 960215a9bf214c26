#include "shell/program.h"

#include "platform/video.h"
#include "shell/exit_banner.h"
#include "shell/main_menu.h"
#include "shell/shutdown.h"
#include "shell/startup.h"

namespace shell {

void RunProgram() {
    PrepareScreen();
    if (!OpenDataFiles()) {
        // The error box has been seen; leave only the banner behind.
        CloseDataFiles();
        platform::ClearScreen();
        ExitBanner();
        return;
    }
    RecoverInterruptedWork();
    SetStartValues();
    DrawMainMenu();
    MainMenu();
    ShutDown();
}

}  // namespace shell
