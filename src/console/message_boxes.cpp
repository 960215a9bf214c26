#include "console/message_boxes.h"

#include "console/frame.h"
#include "console/keys.h"
#include "console/light_bar_menu.h"
#include "console/region_stack.h"
#include "console/screen.h"
#include "console/sound.h"
#include "console/text.h"
#include "console/toolkit.h"

namespace console {

void ErrorBox(int row, std::string_view line1, std::string_view line2) {
    PushRegion(1, row, 80, row + 5);
    DrawFrame(3, row, 78, row + 4, AlertColors.Fore, AlertColors.Back);
    SetColors(AlertColors);
    GotoXY(1, row + 1);
    CenterText(line1);
    GotoXY(5, row + 2);
    CenterText(line2);
    Beep();
    PressEnter(26, row + 3, ScreenArea{3, row, 76, 5});
    PopRegion(1, row, 80, row + 5);
}

void MessageBox(int row, const std::vector<std::string>& lines) {
    const int count = static_cast<int>(lines.size());
    const int enterRow = row + count + 1;
    PushRegion(1, row, 80, enterRow + 2);
    DrawFrame(3, row, 78, enterRow + 1, AlertColors.Fore, AlertColors.Back);
    SetColors(AlertColors);
    for (int i = 0; i < count; ++i) {
        GotoXY(5, row + 1 + i);
        CenterText(lines[static_cast<std::size_t>(i)]);
    }
    Beep();
    PressEnter(26, enterRow, ScreenArea{3, row, 76, enterRow + 1 - row + 1});
    PopRegion(1, row, 80, enterRow + 2);
}

void ReplacedFileBox(std::string_view fileName, std::string_view outcome) {
    ErrorBox(10, std::string(fileName) + " was replaced or removed; restart SparkEd to see it.", outcome);
}

void PressEnter(int column, int row, const ScreenArea& box) {
    GotoXY(column, row);
    Write(" Press ENTER to Continue ");
    std::uint8_t selection = 1;
    LastKey = MenuUntilChoice(selection, column, row, 25, 1, MenuMouse{true, 0, 0, box}) == 0 ? KeyEsc : NoKey;
}

namespace {

constexpr std::size_t ConfirmLineRoom = 36;
constexpr std::size_t ConfirmLineWidth = 38;

// Where the question breaks: its whole length when it fits, else the last
// blank at or before the room of one line.
std::size_t ConfirmBreak(std::string_view question) {
    if (question.size() <= ConfirmLineRoom) {
        return question.size();
    }
    // Only indexes 0 to 35 are searched: with blanks at 30 and 36 the break is at 30. Without a
    // blank the text is cut at 36.
    const std::size_t blank = question.substr(0, ConfirmLineRoom).rfind(' ');
    return blank == std::string_view::npos ? ConfirmLineRoom : blank;
}

}  // namespace

std::string ConfirmBox(std::string_view question) {
    const CursorPos saved = SaveCursorPos();
    PushRegion(20, 10, 61, 20);
    Beep();
    DrawFrame(21, 10, 60, 16, NormalColors.Fore, NormalColors.Back);
    SetColors(AlertColors);
    const std::size_t lineBreak = ConfirmBreak(question);
    GotoXY(22, 11);
    Write(PadRight(question.substr(0, lineBreak), ConfirmLineWidth));
    if (lineBreak < question.size()) {
        // The second line starts with the blank the line was broken at and
        // leaves out the question's last character, a closing blank.
        GotoXY(22, 12);
        // A question of 40 characters broken at 30 has 10 left, of which 9 are written.
        const std::size_t length = question.size() - lineBreak;
        Write(PadRight(question.substr(lineBreak, length - 1), ConfirmLineWidth));
    }
    SetColors(NormalColors);
    GotoXY(39, 14);
    CenterLine(" No");
    GotoXY(39, 15);
    CenterLine("Yes");

    // The bar starts on No, so pressing Enter at once declines.
    std::uint8_t selection = 1;
    std::uint8_t key = 0;
    do {
        LightBarMenu(selection, key, 37, 14, 5, 2);
        // Y and N answer directly, wherever the bar stands, by acting as Enter on their item.
        if (UpCase(key) == 'Y') {
            selection = 2;
            key = KeyEnter;
        } else if (UpCase(key) == 'N') {
            selection = 1;
            key = KeyEnter;
        }
    } while (selection != 0 && key != KeyEnter);
    PopRegion(20, 10, 61, 20);
    RestoreCursorPos(saved);
    // Esc has left selection at 0, which counts as No.
    return selection == 2 ? "Y" : "N";
}

}  // namespace console
