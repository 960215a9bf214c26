/*
 * Shows a four-line menu and runs the chosen action from inside its loop, so the user comes back
 * to the menu after listing, reading or writing questions. The arrow choice, the hot keys and Esc
 * are all brought to one form, an entry in QuestionMenuChoice with Enter in LastKey, before
 * RunEntry is called.
 */
#include "questions/question_file_menu.h"

#include "console/frame.h"
#include "console/keys.h"
#include "console/light_bar_menu.h"
#include "console/region_stack.h"
#include "console/screen.h"
#include "console/toolkit.h"
#include "questions/export.h"
#include "questions/import.h"
#include "questions/question_list.h"
#include "questions/question_state.h"

namespace questions {

namespace {

constexpr std::uint8_t MenuLeave = 4;

struct MenuEntry {
    const char* text;
    std::uint8_t hotKey;
    const char* hint;
};

// Entry n is MenuEntries[n - 1], and RunEntry switches on the same n, so a new or moved line needs
// its case and MenuLeave changed with it.
constexpr MenuEntry MenuEntries[] = {
    {" E Edit/Review Question(s)", 'E', " Look at or Edit Questions Directly"},
    {" R Read Questions from Text File", 'R', " Overwrite or Append a Question Text File to the Question File"},
    {" W Write New Question Text File", 'W', " Create a Question Text File for easier editing"},
    {" C Cancel and Return to Main Menu", 'C', " Exit Edit Question Menu and Return to the Main Menu"},
};

void RunEntry(std::uint8_t entry) {
    switch (entry) {
    case 1: QuestionList(); break;
    case 2: ImportQuestions(); break;
    case 3: ExportQuestions(); break;
    default: break;  // leaving has no action of its own
    }
}

}  // namespace

void QuestionFileMenu() {
    using namespace console;
    PushRegion(10, 4, 48, 11);
    DrawFrame(10, 4, 46, 9, NormalColors.Fore, NormalColors.Back);
    DrawFrameTitle(12, 4, " Edit Question File ");
    SetColors(NormalColors);
    for (int row = 5; const MenuEntry& entry : MenuEntries) {
        GotoXY(12, row++);
        Write(entry.text);
    }

    do {
        // Brings a remembered choice outside 1..4 back to the first line before it is used as an
        // index.
        if (QuestionMenuChoice < 1 || QuestionMenuChoice > MenuLeave) QuestionMenuChoice = 1;
        ShowPrompt(MenuEntries[QuestionMenuChoice - 1].hint, BarColors.Fore, BarColors.Back);
        LightBarMenu(QuestionMenuChoice, LastKey, 11, 5, 35, 4);
        LastKey = UpCase(LastKey);
        if (LastKey == KeyEsc) {
            QuestionMenuChoice = MenuLeave;
            LastKey = KeyEnter;
        }
        // With ExtendedKey set these codes are scan codes (Ins is 82, "R").
        if (!ExtendedKey) {
            for (std::uint8_t entry = 1; entry <= MenuLeave; ++entry) {
                if (LastKey == MenuEntries[entry - 1].hotKey) {
                    QuestionMenuChoice = entry;
                    LastKey = KeyEnter;
                }
            }
        }
        // The action may itself change LastKey; ImportQuestions, for one, can leave Enter in it.
        // The loop's test therefore also asks for MenuLeave, and after entries 1 to 3 the menu
        // stays open.
        if (LastKey == KeyEnter) RunEntry(QuestionMenuChoice);
    } while (!(QuestionMenuChoice == MenuLeave && LastKey == KeyEnter));
    PopRegion(10, 4, 48, 11);
}

}  // namespace questions
