#include "console/light_bar_menu.h"

#include <string>

#include "console/key_reader.h"
#include "console/keys.h"
#include "console/screen.h"
#include "console/toolkit.h"

namespace console {

namespace {

std::string ReadItemText(int column, int row, int width) {
    std::string text;
    for (int x = column; x < column + width; ++x) {
        GotoXY(x, row);
        text.push_back(static_cast<char>(ReadCharAtCursor()));
    }
    return text;
}

void WriteItem(int column, int row, ColorPair colors, const std::string& text) {
    GotoXY(column, row);
    SetColors(colors);
    Write(text);
}

// The key a mouse event in the menu stands for, with selection moved to the
// entry clicked.
std::uint8_t MouseInMenu(std::uint8_t& selection, int column, int row, int width, int count, const MenuMouse& mouse) {
    const platform::MouseEvent event = LastMouseEvent();
    if (event.Action != platform::MouseAction::LeftPress) {
        if (mouse.ClickChooses) return KeyMouse;
        const std::uint8_t step = event.Action == platform::MouseAction::WheelUp ? ScanUp : ScanDown;
        RepeatExtendedKey(step, WheelLines - 1);
        return step;
    }
    const ScreenArea entries{mouse.ClickWidth > 0 ? mouse.ClickColumn : column, row,
                             mouse.ClickWidth > 0 ? mouse.ClickWidth : width, count};
    if (ClickedIn(entries)) {
        selection = static_cast<std::uint8_t>(event.Row - row + 1);
        if (!mouse.ClickChooses && !event.DoubleClick) return KeyMouse;
    } else if (!ClickedIn(mouse.EnterArea)) {
        return KeyMouse;
    }
    ExtendedKey = false;
    return KeyEnter;
}

}  // namespace

void LightBarMenu(std::uint8_t& selection, std::uint8_t& key, int column, int row, int width, int count,
                  const MenuMouse& mouse) {
    const CursorShape shape = GetCursorShape();
    HideCursor();
    if (selection > count || selection < 1) {
        selection = 1;
    }
    const int oldSelection = selection;
    const int itemRow = row + oldSelection - 1;
    const std::string itemText = ReadItemText(column, itemRow, width);
    WriteItem(column, itemRow, BarColors, itemText);

    key = 0;
    do {
        key = ReadKeyIdle();
    } while (key == NoKey);
    if (IsMouseKey(key)) {
        key = MouseInMenu(selection, column, row, width, count, mouse);
    }

    if (ExtendedKey) {
        switch (key) {
        case ScanDown: ++selection; break;
        case ScanUp: --selection; break;
        case ScanHome: selection = 1; break;
        case ScanEnd: selection = static_cast<std::uint8_t>(count); break;
        default: break;
        }
        if (selection > count) {
            selection = 1;
        }
        if (selection == 0) {
            selection = static_cast<std::uint8_t>(count);
        }
    }
    if (key == KeyEsc) {
        selection = 0;
    }
    if (key == KeyEsc || key == KeyEnter) {
        SetCursorShape(shape);
    }
    WriteItem(column, itemRow, NormalColors, itemText);
}

std::uint8_t MenuUntilChoice(std::uint8_t& selection, int column, int row, int width, int count,
                             const MenuMouse& mouse) {
    std::uint8_t key = 0;
    do {
        LightBarMenu(selection, key, column, row, width, count, mouse);
    } while (key != KeyEnter && key != KeyEsc);
    return selection;
}

}  // namespace console
