// The main menu: its box of four entries, the hint of the highlighted entry
// on the bottom row, and the loop that runs the entries until Exit or Esc.
#pragma once

#include <cstdint>

namespace shell {

// Highlighted entry, 1..4; kept between visits.
inline std::uint8_t MainMenuChoice = 1;

// The screens the three working entries open. They are called through this
// table so that tests of the menu can see which entry ran.
struct MainMenuScreens {
    void (*Questions)();
    void (*Players)();
    void (*Configuration)();
};
extern MainMenuScreens MainMenuActions;

void DrawMainMenu();
// Until entry 4 (Exit, its hot key or Esc) has been chosen, or AbortFlag is set.
void MainMenu();

}  // namespace shell
