#include "players/player_form.h"

#include <array>
#include <limits>
#include <optional>
#include <string>

#include "console/field_editor.h"
#include "console/frame.h"
#include "console/keys.h"
#include "console/light_bar_menu.h"
#include "console/region_stack.h"
#include "console/screen.h"
#include "console/text.h"
#include "console/toolkit.h"
#include "data/data_files.h"
#include "platform/whole_number.h"

namespace players {

namespace {

// The numbers follow the order of Entries, where entry n is Entries[n - 1]. The ranges matter too:
// entries below SaveEntry have a value to draw, and entering SaveEntry or DiscardEntry ends the
// form.
constexpr std::uint8_t NameEntry = 1;
constexpr std::uint8_t DateEntry = 2;
constexpr std::uint8_t TimesRightEntry = 3;
constexpr std::uint8_t TimesWrongEntry = 4;
constexpr std::uint8_t LastQuestionEntry = 5;
constexpr std::uint8_t RecycledEntry = 6;
constexpr std::uint8_t TurnOnFactorEntry = 7;
constexpr std::uint8_t PartnerSexEntry = 8;
constexpr std::uint8_t PlayerSexEntry = 9;
constexpr std::uint8_t SaveEntry = 10;
constexpr std::uint8_t DiscardEntry = 11;

constexpr int FirstRow = 5;
// A click on an entry's value chooses it as a click on its name does.
constexpr console::MenuMouse EntryRows{true, 2, 78, {}};
constexpr int LabelColumn = 3;
constexpr int ValueColumn = 32;
constexpr int NameWidth = 35;
constexpr std::string_view DateMask = "  /  /    ";
constexpr std::string_view NumberMask = "       ";

struct FormEntry {
    const char* label;
    const char* hint;
};

constexpr std::array<FormEntry, 11> Entries = {{
    {"Player Name                : ", " Edit Player Name"},
    {"Last Date Played           : ", " Edit the Date this Player Last Entered Sparkit"},
    {"Number Answered Correctly  : ", " Edit Total Number of Correctly Answered Questions (AKA Score)"},
    {"Number Answered Incorrectly: ", " Edit Total Number of Incorrectly Answered Questions"},
    {"Last Question Answered     : ", " Location in Database of the Last Question this Player Answered"},
    {"Player has recycled?       : ", " Has this player answered every question in the database (and had to restart)?"},
    {"Turn On Factor (Today)     : ", " Turn On Factor the player has achieved today (0-25)"},
    {"Partner Sex                : ", " Is the players partner a male or a female? "},
    {"Player Sex                 : ", " Is the player a male or a female?"},
    {"Save and Exit", " Save this player and Return to the player Selection Menu"},
    {"Exit without Save", " Do *NOT* Save the player and Return to the player Selection Menu"},
}};

int RowOf(std::uint8_t entry) { return FirstRow + entry - 1; }

// Six columns each, so that either word covers the other.
const char* SexText(std::uint8_t flag) { return flag != 0 ? "Female" : "Male  "; }

std::string ShownValue(const data::PlayerRecord& record, std::uint8_t entry) {
    switch (entry) {
    case NameEntry: return record.PlayerName.Value();
    case DateEntry: return record.LastPlayed.Value();
    case TimesRightEntry: return console::NumberText(record.TimesRight);
    case TimesWrongEntry: return console::NumberText(record.TimesWrong);
    case LastQuestionEntry: return console::NumberText(record.LastQuestion);
    case RecycledEntry: return record.Recycled != 0 ? "Yes" : "No ";
    case TurnOnFactorEntry: return console::NumberText(record.TurnOnFactor);
    case PartnerSexEntry: return SexText(record.PartnerSex);
    case PlayerSexEntry: return SexText(record.PlayerSex);
    default: return "";
    }
}

// The columns a value's field takes; a value is drawn over its whole field,
// so no character of a longer value shown before stays beside it.
std::size_t FieldWidth(std::uint8_t entry) {
    switch (entry) {
    case NameEntry: return NameWidth;
    case DateEntry: return DateMask.size();
    case RecycledEntry: return 3;
    case PartnerSexEntry:
    case PlayerSexEntry: return 6;
    default: return NumberMask.size();
    }
}

void DrawForm(const data::PlayerRecord& record) {
    for (std::uint8_t entry = NameEntry; entry <= DiscardEntry; ++entry) {
        console::GotoXY(LabelColumn, RowOf(entry));
        console::SetColors(console::NormalColors);
        console::Write(Entries[entry - 1].label);
        if (entry < SaveEntry) {
            console::SetColors(console::TitleColors);
            console::Write(console::PadRight(ShownValue(record, entry), FieldWidth(entry)));
        }
    }
}

// Returns what was typed without touching the record; judging and storing it are left to the
// caller. Only decimal counts here, so a text such as "$1F" gives no number.
std::optional<std::int32_t> EditNumber(std::int32_t shown, std::uint8_t entry) {
    std::string text = console::NumberText(shown);
    console::GotoXY(ValueColumn, RowOf(entry));
    console::EditFieldUntilDone(text, 'N', NumberMask);
    return platform::ParseWholeNumber(text, false);
}

void EditName(data::PlayerRecord& record) {
    std::string text = record.PlayerName.Value();
    console::GotoXY(ValueColumn, RowOf(NameEntry));
    console::EditText(text, NameWidth);
    record.PlayerName.Change(text);
}

// Only the eight digit places are edited; the slashes come back from the mask.
void EditDate(data::PlayerRecord& record) {
    // The slash at index 5 goes first, since removing the one at index 2 would shift it to 4:
    // 01/23/1995 becomes 01/231995, then 01231995. The length tests keep a short or empty stored
    // date from being cut where it has no slash place.
    std::string digits = record.LastPlayed.Value();
    if (digits.size() >= 6) digits.erase(5, 1);
    if (digits.size() >= 3) digits.erase(2, 1);
    console::GotoXY(ValueColumn, RowOf(DateEntry));
    console::EditFieldUntilDone(digits, 'N', DateMask);
    record.LastPlayed.Change(console::MergeMask(digits, DateMask));
}

// The typed value is stored at once and the field opens again on it until it
// is acceptable.
void EditCount(std::int32_t& field, std::uint8_t entry, std::int32_t highest) {
    for (;;) {
        const std::optional<std::int32_t> number = EditNumber(field, entry);
        field = number.value_or(0);
        // A text that is no number has just been stored as 0, which is in range, so number itself
        // is tested as well; the user then sees the 0 and has to confirm it. A typed -5 reopens
        // the field on -5.
        if (number && field >= 0 && field <= highest) return;
    }
}

void EditTurnOnFactor(data::PlayerRecord& record) {
    std::int32_t shown = record.TurnOnFactor;
    for (;;) {
        const std::optional<std::int32_t> number = EditNumber(shown, TurnOnFactorEntry);
        if (number && *number >= 0 && *number <= data::HighestTurnOnFactor) {
            record.TurnOnFactor = static_cast<std::uint8_t>(*number);
            return;
        }
        shown = number.value_or(0);
    }
}

// Any nonzero flag counts as set, so a stored 7 turns into 0 and after that into 1.
void Toggle(std::uint8_t& flag) { flag = flag == 0 ? 1 : 0; }

void ActOn(data::PlayerRecord& record, std::uint8_t entry) {
    constexpr std::int32_t Unlimited = std::numeric_limits<std::int32_t>::max();
    switch (entry) {
    case NameEntry: EditName(record); break;
    case DateEntry: EditDate(record); break;
    case TimesRightEntry: EditCount(record.TimesRight, entry, Unlimited); break;
    case TimesWrongEntry: EditCount(record.TimesWrong, entry, Unlimited); break;
    // The last question may be at most the number of questions in the bank, asked for at the time
    // of the edit; 0 is accepted too.
    case LastQuestionEntry: EditCount(record.LastQuestion, entry, data::QuestionCount()); break;
    case RecycledEntry: Toggle(record.Recycled); break;
    case TurnOnFactorEntry: EditTurnOnFactor(record); break;
    case PartnerSexEntry: Toggle(record.PartnerSex); break;
    case PlayerSexEntry: Toggle(record.PlayerSex); break;
    default: break;
    }
}

}  // namespace

bool EditPlayer(data::PlayerRecord& record) {
    const data::PlayerRecord original = record;
    console::PushRegion(1, 4, 80, 17);
    console::DrawFrame(1, 4, 80, 16, console::NormalColors.Fore, console::NormalColors.Back);
    console::DrawFrameTitle(3, 4, " Edit player ");

    std::uint8_t entry = NameEntry;
    std::uint8_t key = 0;
    do {
        DrawForm(record);
        console::ShowPrompt(Entries[entry - 1].hint, console::BarColors.Fore, console::BarColors.Back);
        console::LightBarMenu(entry, key, 2, FirstRow, 28, DiscardEntry, EntryRows);
        key = console::UpCase(key);
        if (key == console::KeyEsc) {
            entry = DiscardEntry;
            key = console::KeyEnter;
        }
        if (key == console::KeyEnter) {
            ActOn(record, entry);
            if (entry < PlayerSexEntry) ++entry;
        }
    } while (!(key == console::KeyEnter && entry >= SaveEntry) && !console::AbortFlag);

    if (entry == DiscardEntry) record = original;
    console::PopRegion(1, 4, 80, 17);
    return entry != DiscardEntry;
}

}  // namespace players
