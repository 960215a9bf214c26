#include "console/help_viewer.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <limits>
#include <system_error>
#include <vector>

#include "console/frame.h"
#include "console/key_reader.h"
#include "console/keys.h"
#include "console/light_bar_menu.h"
#include "console/mouse.h"
#include "console/region_stack.h"
#include "console/screen.h"
#include "console/sound.h"
#include "console/text.h"
#include "console/toolkit.h"
#include "platform/backend.h"
#include "platform/dos_error.h"
#include "platform/dos_file.h"
#include "platform/keyboard.h"

namespace console {

namespace {

constexpr int HelpLineWidth = 70;
constexpr int HelpRecordSize = HelpLineWidth + 1;
constexpr int PageRows = 20;
constexpr int FirstPageRow = 3;
constexpr int LastPageRow = FirstPageRow + PageRows - 1;
constexpr int PageColumn = 5;
// The scroll takes in the frame's last interior column too (screen column 75).
constexpr int PageScrollLastColumn = 75;
// The bar stands on the page's 70th column, from the top screen row down.
constexpr int ScrollBarColumn = 74;
constexpr int ScrollBarRow = 1;
constexpr int ScrollBarLength = 19;
constexpr int PageStepLines = 20;
constexpr int NotFoundPauseTicks = 4;

constexpr int MenuColumn = 20;
constexpr int MenuFirstRow = 6;
constexpr int MenuWidth = 15;
constexpr std::uint8_t MenuCurrentArea = 1;
constexpr std::uint8_t MenuInputPrompts = 2;
constexpr std::uint8_t MenuExit = 3;

struct HelpMenuEntry {
    const char* Text;
    const char* Hint;
};

constexpr std::array<HelpMenuEntry, 3> HelpMenuEntries{{
    {"Current Area", " Read the help screen for the menu you are currently at"},
    {"Input Prompts", " Read the general help screen for all input prompt types"},
    {"EXIT HELP", " Exit the help system and return to the program"},
}};

constexpr char ScrollUpArrow = 30;
constexpr char ScrollDownArrow = 31;
constexpr char ScrollTrack = static_cast<char>(176);
constexpr char ScrollThumb = 8;

// Beside the program, where an install puts the help files (PREFIX/bin and
// PREFIX/share/sparked), whatever the prefix; no other place is looked in, so
// an installed program never reads help from the tree it was built in.
std::vector<std::string> DefaultHelpDirectories() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return {};
    }
    return {(program.parent_path().parent_path() / "share" / "sparked").string()};
}

// The viewer never writes, so a help file the SYSOP has write-protected is
// opened like any other.
int OpenHelpFile(platform::DosFile& file, const std::string& name) {
    int error = file.OpenReadOnly(name);
    for (const std::string& directory : HelpDirectories) {
        if (error == platform::DosOk) {
            break;
        }
        error = file.OpenReadOnly(directory + "/" + name);
    }
    return error;
}

struct HelpPage {
    platform::DosFile File;
    std::int32_t LineCount = 0;
    std::int32_t TopLine = 1;
    // A line that cannot be read is shown from whatever this still holds.
    std::array<std::uint8_t, HelpRecordSize> Record{};
};

std::int32_t CountHelpLines(platform::DosFile& file) {
    std::int64_t size = 0;
    if (file.Size(size) != platform::DosOk) {
        return 0;
    }
    const std::int64_t lines = size / HelpRecordSize - 1;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(lines, 0, std::numeric_limits<std::int32_t>::max()));
}

std::string HelpLineText(HelpPage& page, std::int32_t line) {
    if (line > page.LineCount) {
        return std::string(HelpLineWidth, ' ');
    }
    // Read errors are not reported: the buffer's old contents are shown instead.
    page.File.ReadAt(std::int64_t{line} * HelpRecordSize, page.Record);
    const std::size_t length = std::min<std::size_t>(page.Record[0], HelpLineWidth);
    const std::string text(page.Record.begin() + 1, page.Record.begin() + 1 + static_cast<std::ptrdiff_t>(length));
    return PadRight(text, HelpLineWidth);
}

void WriteHelpLine(HelpPage& page, std::int32_t line, int row) {
    FastWrite(PageColumn - 1, row - 1, Attribute(NormalColors), HelpLineText(page, line));
}

void DrawHelpPage(HelpPage& page) {
    for (int k = 0; k < PageRows; ++k) {
        WriteHelpLine(page, page.TopLine + k, FirstPageRow + k);
    }
}

std::int32_t LastTopLine(const HelpPage& page) { return std::max(1, page.LineCount - (PageRows - 1)); }

void StepDown(HelpPage& page) {
    if (page.TopLine + (PageRows - 1) >= page.LineCount) {
        return;
    }
    ++page.TopLine;
    ScrollUp(PageColumn - 1, FirstPageRow - 1, PageScrollLastColumn - 1, LastPageRow - 1, Attribute(NormalColors));
    WriteHelpLine(page, page.TopLine + (PageRows - 1), LastPageRow);
}

void StepUp(HelpPage& page) {
    if (page.TopLine <= 1) {
        return;
    }
    --page.TopLine;
    ScrollDown(PageColumn - 1, FirstPageRow - 1, PageScrollLastColumn - 1, LastPageRow - 1, Attribute(NormalColors));
    WriteHelpLine(page, page.TopLine, FirstPageRow);
}

// The console's own key read: no clock, no blanker and no F1 help here.
// Pasted text is no command: it is read and dropped.
std::uint8_t ReadPlainKey() {
    for (;;) {
        while (!platform::KeyPressed()) {
            platform::IdleWait();
        }
        if (!platform::NextKeyIsPasted()) {
            break;
        }
        platform::ReadKey();
    }
    std::uint8_t key = platform::ReadKey();
    ExtendedKey = key == 0;
    if (ExtendedKey) {
        key = platform::ReadKey();
    }
    return key;
}

// A notch of the wheel is three lines; a click on the page does nothing.
void ScrollByWheel(HelpPage& page, platform::MouseAction action) {
    for (int step = 0; step < WheelLines; ++step) {
        if (action == platform::MouseAction::WheelUp) StepUp(page);
        if (action == platform::MouseAction::WheelDown) StepDown(page);
    }
}

void RunPageView(HelpPage& page) {
    for (;;) {
        DrawScrollBar(ScrollBarColumn, ScrollBarRow, ScrollBarLength, page.TopLine + (PageRows - 1), page.LineCount);
        const std::uint8_t key = ReadPlainKey();
        // The line steps compare the code alone, so the letters P and H step the page too.
        if (ExtendedKey && key == ScanHome) {
            page.TopLine = 1;
            DrawHelpPage(page);
        } else if (ExtendedKey && key == ScanEnd) {
            page.TopLine = LastTopLine(page);
            DrawHelpPage(page);
        } else if (ExtendedKey && key == ScanPgUp) {
            for (int step = 0; step < PageStepLines; ++step) {
                StepUp(page);
            }
        } else if (ExtendedKey && key == ScanPgDn) {
            for (int step = 0; step < PageStepLines; ++step) {
                StepDown(page);
            }
        } else if (key == ScanDown || key == KeyEnter || key == KeyTab) {
            StepDown(page);
        } else if (key == ScanUp || key == KeyShiftTab) {
            StepUp(page);
        } else if (!ExtendedKey && (key == 'Q' || key == 'q' || key == KeyEsc)) {
            return;
        } else if (IsMouseKey(key)) {
            ScrollByWheel(page, LastMouseEvent().Action);
        }
    }
}

void DrawHelpWindow() {
    DrawFrame(4, 2, 76, 24, NormalColors.Fore, NormalColors.Back);
    DrawFrameTitle(6, 2, " Help System ");
    DrawFrame(19, 5, 35, 9, NormalColors.Fore, NormalColors.Back);
    DrawFrameTitle(20, 5, " Help on: ");
    for (std::size_t entry = 0; entry < HelpMenuEntries.size(); ++entry) {
        FastWrite(MenuColumn, MenuFirstRow - 1 + static_cast<int>(entry), Attribute(NormalColors),
                  HelpMenuEntries[entry].Text);
    }
}

// The hot keys are raw codes: upper-case letters only, and the extended keys
// that share their codes (F9 as C, PgUp as I, PgDn as Q) act the same.
std::uint8_t RunHelpMenu() {
    std::uint8_t choice = MenuCurrentArea;
    std::uint8_t key = 0;
    do {
        ShowPrompt(HelpMenuEntries[choice - 1].Hint, NormalColors.Fore, NormalColors.Back);
        LightBarMenu(choice, key, MenuColumn, MenuFirstRow, MenuWidth, static_cast<int>(HelpMenuEntries.size()));
        switch (key) {
        case 'C': choice = MenuCurrentArea; key = KeyEnter; break;
        case 'I': choice = MenuInputPrompts; key = KeyEnter; break;
        case 'Q':
        case 'E': choice = MenuExit; key = KeyEnter; break;
        default: break;
        }
    } while (key != KeyEnter && key != KeyEsc);
    return choice;
}

void RemoveHelpMenu() {
    for (int row = 5; row <= 10; ++row) {
        FastWrite(18, row - 1, Attribute(NormalColors), std::string(33, ' '));
    }
}

// The keyboard is left alone meanwhile: keys typed stay for the next prompt,
// which drops them as typed while the program was busy.
void PauseForSeconds(int ticks) {
    while (ticks > 0) {
        if (SecondTicked()) {
            --ticks;
        } else {
            platform::PauseWait();
        }
    }
}

void ShowHelpNotFound(const std::string& name) {
    FastWrite(10, 3, Attribute(NormalColors), "Sorry, help file was not found in current directory!");
    FastWrite(10, 5, Attribute(NormalColors), "No help is available without the file " + name + ".");
    Beep();
    PauseForSeconds(NotFoundPauseTicks);
}

void DrawPageLegend() {
    const std::string legend =
        std::string(LegendArrows) + " = Up/Dn  PgUp/Pg = Up/Dn  [HOME]/[END] = Top/End of File  [ESC]/Q  ";
    FastWrite(4, 22, Attribute(LegendColors), legend);
}

void ShowHelpFile(const std::string& name) {
    HelpPage page;
    if (OpenHelpFile(page.File, name) != platform::DosOk) {
        ShowHelpNotFound(name);
        return;
    }
    page.LineCount = CountHelpLines(page.File);
    DrawPageLegend();
    DrawHelpPage(page);
    RunPageView(page);
    page.File.Close();
}

}  // namespace

std::vector<std::string> HelpDirectories = DefaultHelpDirectories();

void ShowHelp(const std::string& topic) {
    // Without a free level of the region stack the viewer could not put back
    // the screen beneath it (F1 inside nested help).
    if (RegionDepth() == MaxRegionDepth) {
        return;
    }
    PushRegion(4, 2, 77, 25);
    const CursorShape shape = GetCursorShape();
    HideCursor();
    DrawHelpWindow();
    const std::uint8_t choice = RunHelpMenu();
    RemoveHelpMenu();
    if (choice == MenuCurrentArea) {
        ShowHelpFile(CapitalizeWords(topic + ".HLP"));
    } else if (choice == MenuInputPrompts) {
        ShowHelpFile("0.hlp");
    }
    PopRegion(4, 2, 77, 25);
    SetCursorShape(shape);
}

void DrawScrollBar(int column, int row, int length, std::int32_t position, std::int32_t total) {
    const std::uint8_t attribute = Attribute(LegendColors);
    FastWrite(column - 1, row - 1, attribute, std::string(1, ScrollUpArrow));
    for (int cell = 1; cell <= length; ++cell) {
        FastWrite(column - 1, row - 1 + cell, attribute, std::string(1, ScrollTrack));
    }
    FastWrite(column - 1, row - 1 + length, attribute, std::string(1, ScrollDownArrow));
    // Fewer lines than a page, or none at all, would put the thumb below the
    // bar; it is kept on the track between the arrows.
    int thumb = 1;
    if (total > 0) {
        const double share = static_cast<double>(position) / static_cast<double>(total);
        const double track = std::max(length - 2, 0);
        const double offset = std::clamp(share * track, 0.0, track);
        thumb = static_cast<int>(offset) + 1;
    }
    FastWrite(column - 1, row - 1 + thumb, attribute, std::string(1, ScrollThumb));
}

}  // namespace console
