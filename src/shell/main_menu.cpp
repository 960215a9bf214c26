/*
 * Runs a four-entry menu in a loop: show the hint, let the light bar take a key, then turn Esc and
 * the hot keys into Enter on an entry, so that one path runs them all. MainMenuChoice and
 * console::LastKey carry the state between these steps. DrawMainMenu is to be called first, since
 * MainMenu does not draw the frame itself.
 */
#include "shell/main_menu.h"

#include <array>
#include <string_view>

#include "config/config_form.h"
#include "console/frame.h"
#include "console/keys.h"
#include "console/light_bar_menu.h"
#include "console/screen.h"
#include "console/toolkit.h"
#include "players/player_list.h"
#include "questions/question_file_menu.h"

namespace shell {

// Filled by position, so the order must follow the fields of MainMenuScreens; all three have the
// same type, and a mix-up would still compile.
MainMenuScreens MainMenuActions{questions::QuestionFileMenu, players::PlayerList, config::EditConfiguration};

namespace {

constexpr int BoxLeft = 10;
constexpr int BoxTop = 5;
constexpr int BoxRight = 30;
constexpr int BoxBottom = 10;
constexpr int EntryColumn = 12;
constexpr int BarColumn = 11;
constexpr int FirstEntryRow = 6;
// Covers columns 11 to 29, the whole width between the frame's sides at 10 and 30.
constexpr int BarWidth = 19;
constexpr std::uint8_t ExitEntry = 4;

struct MenuEntry {
    std::string_view text;
    std::uint8_t hotKey;
    std::string_view hint;
};

// Index + 1 is the choice number, which ties this order to the cases of RunEntry and to ExitEntry.
constexpr std::array<MenuEntry, 4> Entries{{
    {"Q Question(s)", 'Q', " Add/Delete/Change Questions in Question File"},
    {"P Player(s)", 'P', " Add/Delete/Change Player attributes in Player FIle"},
    {"C Configuration", 'C', " Set Up Sparkit to Run with Your System"},
    {"E Exit", 'E', " Leave the Sparkit Utility Program"},
}};

// The menu itself starts a choice outside 1..4 on the first entry; so does its hint.
void ShowHint(std::uint8_t choice) {
    const std::size_t entry = choice >= 1 && choice <= Entries.size() ? choice - 1 : 0;
    console::ShowPrompt(Entries[entry].hint, console::BarColors.Fore, console::BarColors.Back);
}

// A letter typed without an extended key both selects and runs its entry;
// with ExtendedKey set the same codes are scan codes (80 Down, 81 PgDn).
void ApplyHotKey() {
    if (console::ExtendedKey) return;
    for (std::size_t i = 0; i < Entries.size(); ++i) {
        if (console::LastKey == Entries[i].hotKey) {
            MainMenuChoice = static_cast<std::uint8_t>(i + 1);
            console::LastKey = console::KeyEnter;
        }
    }
}

void RunEntry(std::uint8_t choice) {
    switch (choice) {
    case 1: MainMenuActions.Questions(); break;
    case 2: MainMenuActions.Players(); break;
    case 3: MainMenuActions.Configuration(); break;
    // Exit lands here: it has no screen to open, and MainMenu returns right after.
    default: break;
    }
}

}  // namespace

void DrawMainMenu() {
    console::DrawFrame(BoxLeft, BoxTop, BoxRight, BoxBottom, console::NormalColors.Fore, console::NormalColors.Back);
    console::DrawFrameTitle(EntryColumn, BoxTop, " Edit ");
    for (std::size_t i = 0; i < Entries.size(); ++i) {
        // FastWrite counts from 0 and the constants from 1, so the first entry, at column 12 of
        // row 6, is passed as 11 and 5.
        console::FastWrite(EntryColumn - 1, FirstEntryRow - 1 + static_cast<int>(i), console::Attribute(console::NormalColors),
                           Entries[i].text);
    }
}

void MainMenu() {
    for (;;) {
        ShowHint(MainMenuChoice);
        console::LightBarMenu(MainMenuChoice, console::LastKey, BarColumn, FirstEntryRow, BarWidth,
                              static_cast<int>(Entries.size()));
        // Has to come before ApplyHotKey, whose table holds capitals only: a typed 'q' matches as
        // 'Q'.
        console::LastKey = console::UpCase(console::LastKey);
        if (console::LastKey == console::KeyEsc) {
            MainMenuChoice = ExitEntry;
            console::LastKey = console::KeyEnter;
        }
        ApplyHotKey();
        if (console::LastKey != console::KeyEnter && !console::AbortFlag) continue;
        RunEntry(MainMenuChoice);
        if (MainMenuChoice == ExitEntry || console::AbortFlag) return;
    }
}

}  // namespace shell
