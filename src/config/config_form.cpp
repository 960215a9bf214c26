#include "config/config_form.h"

#include <array>
#include <optional>
#include <string>

#include "config/game_config.h"
#include "console/field_editor.h"
#include "console/frame.h"
#include "console/keys.h"
#include "console/light_bar_menu.h"
#include "console/message_boxes.h"
#include "console/region_stack.h"
#include "console/screen.h"
#include "console/text.h"
#include "console/toolkit.h"
#include "platform/dos_error.h"
#include "platform/whole_number.h"

namespace config {

namespace {

constexpr std::uint8_t ReturnRow = 8;
constexpr int LabelColumn = 12;
constexpr int ValueColumn = 36;
constexpr int FirstScreenRow = 5;
// A click on a row's value chooses it as a click on its name does.
constexpr console::MenuMouse RowsInTheFrame{true, 11, 60, {}};
constexpr int TextWidth = 35;
constexpr int MinutesWidth = 3;
constexpr int ErrorRow = 10;

struct FormRow {
    const char* label;
    const char* hint;
};

constexpr std::array<FormRow, 7> ValueRows = {{
    {"BBS Name              : ", " The name of your BBS (Case Sensitive)"},
    {"SYSOP Name            : ", " The name of the SYSOP of your BBS"},
    {"ASCII High Scores FIle: ", " Path and filename of ASCII Top Plyaer Ranking File.  EXM: C:\\BBS\\BULLET10.ASC"},
    {"ANSI  High Scores File: ", " Path and filename of ANSI  Top Player Ranking File.  EXM: C:\\BBS\\BULLET10.ANS"},
    {"Init/Deinit Fossil    : ", " Force Sparkit to Initialize Fossil Routines (TRUE is Recommended)"},
    {"Time Allowed in Door  : ", " Number of minutes player is allowed in door (0 = Time remaining on BBS)"},
    {"Reset Game Monthly?   : ", " Should Sparkit reset itsself eveymonth?"},
}};

// Form row 1 lands on screen row 5 and ReturnRow on 12.
int ScreenRowOf(int formRow) { return FirstScreenRow + formRow - 1; }

// Points into values, so that the field editor changes the setting directly; null marks a row that
// is not free text, and ActOn relies on that to go on to the other kinds.
std::string* TextValue(GameConfig& values, int formRow) {
    switch (formRow) {
    case 1: return &values.BbsName;
    case 2: return &values.SysopName;
    case 3: return &values.AsciiBulletinPath;
    case 4: return &values.AnsiBulletinPath;
    default: return nullptr;
    }
}

std::string ShownValue(const GameConfig& values, int formRow) {
    switch (formRow) {
    case 1: return values.BbsName;
    case 2: return values.SysopName;
    case 3: return values.AsciiBulletinPath;
    case 4: return values.AnsiBulletinPath;
    case 5: return values.InitFossil ? "TRUE " : "FALSE ";
    case 6: return console::NumberText(values.MinutesAllowed);
    default: return values.MonthlyReset ? "TRUE " : "FALSE ";
    }
}

void DrawRows(const GameConfig& values) {
    for (int formRow = 1; formRow <= static_cast<int>(ValueRows.size()); ++formRow) {
        console::GotoXY(LabelColumn, ScreenRowOf(formRow));
        console::SetColors(console::NormalColors);
        console::Write(ValueRows[formRow - 1].label);
        console::SetColors(console::TitleColors);
        // A value is drawn over the whole width of the text fields, so nothing
        // of a longer one shown before stays beside it; a long value from the
        // file is shown as far as the box reaches and kept whole.
        console::Write(console::PadRight(ShownValue(values, formRow), TextWidth).substr(0, TextWidth));
    }
    console::GotoXY(LabelColumn, ScreenRowOf(ReturnRow));
    console::SetColors(console::NormalColors);
    console::Write("Return to Main Menu");
}

// Reopens until the text is a whole number; Esc empties the text, so it
// comes back showing 0.
void EditMinutes(std::int16_t& minutes) {
    for (;;) {
        console::GotoXY(ValueColumn, ScreenRowOf(6));
        std::string text = console::NumberText(minutes);
        console::EditText(text, MinutesWidth);
        const std::optional<std::int32_t> number = platform::ParseWholeNumber(text);
        // The casts keep the low 16 bits, so 40000 would become -25536. Text that is no number
        // sets 0, which the next pass shows.
        minutes = number ? static_cast<std::int16_t>(static_cast<std::uint16_t>(*number)) : 0;
        if (number) return;
    }
}

// ReturnRow matches none of the branches, so Enter there changes nothing and only ends the loop in
// RunForm.
void ActOn(GameConfig& values, int formRow) {
    if (std::string* text = TextValue(values, formRow)) {
        console::GotoXY(ValueColumn, ScreenRowOf(formRow));
        console::EditText(*text, TextWidth);
    } else if (formRow == 5) {
        values.InitFossil = !values.InitFossil;
    } else if (formRow == 6) {
        EditMinutes(values.MinutesAllowed);
    } else if (formRow == 7) {
        values.MonthlyReset = !values.MonthlyReset;
    }
}

void RunForm(GameConfig& values) {
    console::PushRegion(10, 4, 72, 14);
    console::DrawFrame(10, 4, 71, 13, console::NormalColors.Fore, console::NormalColors.Back);
    console::DrawFrameTitle(12, 4, " Edit Configuration ");
    do {
        DrawRows(values);
        if (ConfigRow >= 1 && ConfigRow <= ValueRows.size()) {
            console::ShowPrompt(ValueRows[ConfigRow - 1].hint, console::BarColors.Fore, console::BarColors.Back);
        }
        console::LightBarMenu(ConfigRow, console::LastKey, 11, FirstScreenRow, 23, ReturnRow, RowsInTheFrame);
        console::LastKey = console::UpCase(console::LastKey);
        if (console::LastKey == console::KeyEsc) {
            ConfigRow = ReturnRow;
            console::LastKey = console::KeyEnter;
        }
        if (console::LastKey == console::KeyEnter) ActOn(values, ConfigRow);
    } while (!(ConfigRow == ReturnRow && console::LastKey == console::KeyEnter) && !console::AbortFlag);
    console::PopRegion(10, 4, 72, 14);
}

}  // namespace

void EditConfiguration() {
    GameConfig values;
    const int openError = ReadGameConfig(values);
    if (openError == platform::DosFileNotFound) {
        values = DefaultGameConfig();
    } else if (openError != platform::DosOk) {
        // A file that is there but cannot be read ends the editing before the write, so that
        // default values do not replace it.
        console::ErrorBox(ErrorRow, "Error #" + console::NumberText(openError) + " in opening " + ConfigFileName,
                          openError == platform::DosInvalidData ? "File unopenable: it is in UTF-16."
                                                                : "File unopenable.");
        return;
    }

    RunForm(values);

    // WriteGameConfig can set this through the pointer; it decides whether the message calls the
    // file possibly damaged or just not saved.
    bool damaged = false;
    if (const int writeError = WriteGameConfig(values, ConfigFileName, &damaged)) {
        console::ErrorBox(ErrorRow,
                          "Error #" + console::NumberText(writeError) + " during write on file " + ConfigFileName,
                          std::string(ConfigFileName) + (damaged ? " may be damaged!" : " *NOT* saved!"));
    }
}

}  // namespace config
