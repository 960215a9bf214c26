#include "console/field_editor.h"

#include <algorithm>
#include <cstddef>

#include "console/key_reader.h"
#include "console/keys.h"
#include "console/mouse.h"
#include "console/screen.h"
#include "console/toolkit.h"
#include "platform/keyboard.h"
#include "platform/video.h"

namespace console {

namespace {

constexpr char SlotCharacter = ' ';
constexpr char BlankCharacter = '_';
constexpr char FillCharacter = static_cast<char>(176);
constexpr char LineEndCharacter = 13;
// A wider mask or a longer value does not fit on a screen row.
constexpr std::size_t LongestField = 79;

constexpr CursorShape InsertShape{1, 8};
constexpr CursorShape OvertypeShape{6, 8};

// One call of EditField. A value longer than its field (texts read from files
// can be) is never cut unless the user edits it. In a mask of slots only, the
// field is a window of the value that follows the cursor, and overtyping reaches
// to the value's end; in a mask with fixed characters the value is shown cut to
// the slots and only the characters within them can be edited. Inserting needs
// room in the field either way.
struct FieldEdit {
    std::string& value;
    std::string valueAtEntry;
    std::string_view mask;
    int startColumn = 1;
    int row = 1;
    std::size_t slots = 0;
    bool numeric = false;
    bool windowed = false;
    std::size_t pos = 0;         // value characters left of the cursor
    std::size_t firstShown = 0;  // value index in the field's first slot
    bool touched = false;
    bool insertMode = false;
};

std::size_t CountSlots(std::string_view mask) { return static_cast<std::size_t>(std::ranges::count(mask, SlotCharacter)); }

// Characters 13 and 176 do not count: the editor removes them when it ends.
std::size_t FieldLength(const std::string& value) {
    return static_cast<std::size_t>(
        std::ranges::count_if(value, [](char c) { return c != LineEndCharacter && c != FillCharacter; }));
}

// The furthest the cursor and overtyping may go.
std::size_t Capacity(const FieldEdit& edit) {
    return edit.windowed ? std::max(edit.slots, FieldLength(edit.value)) : edit.slots;
}

// Column offset in the mask of the slot with this index (0-based).
std::size_t MaskPositionOfSlot(std::string_view mask, std::size_t slot) {
    for (std::size_t position = 0; position < mask.size(); ++position) {
        if (mask[position] == SlotCharacter) {
            if (slot == 0) {
                return position;
            }
            --slot;
        }
    }
    return mask.size() - 1;
}

CursorShape EditShape(const FieldEdit& edit) { return edit.insertMode ? InsertShape : OvertypeShape; }

// The keyboard owns the Insert toggle, so the mode carries over between fields.
void ReadInsertMode(FieldEdit& edit) {
    edit.insertMode = platform::InsertToggleOn();
    SetCursorShape(EditShape(edit));
}

// Keeps the cursor on the window and the window on the value, so a value that
// was shortened is not left scrolled away from its start.
void FollowCursor(FieldEdit& edit) {
    const std::size_t lastStart = edit.value.size() > edit.slots ? edit.value.size() - edit.slots : 0;
    edit.firstShown = std::min(edit.firstShown, lastStart);
    if (edit.pos < edit.firstShown) {
        edit.firstShown = edit.pos;
    }
    if (edit.pos >= edit.firstShown + edit.slots) {
        edit.firstShown = edit.pos - edit.slots + 1;
    }
}

std::string EditingDisplay(const FieldEdit& edit) {
    std::string display;
    std::size_t next = edit.firstShown;
    for (const char maskCharacter : edit.mask) {
        if (maskCharacter == SlotCharacter) {
            display.push_back(next < edit.value.size() ? edit.value[next] : FillCharacter);
            ++next;
        } else {
            display.push_back(maskCharacter == BlankCharacter ? ' ' : maskCharacter);
        }
    }
    return display;
}

void RedrawField(FieldEdit& edit) {
    HideCursor();
    GotoXY(edit.startColumn, edit.row);
    // The cursor never rests after the last slot: in a full field it stands on
    // the last character.
    const std::size_t capacity = Capacity(edit);
    if (edit.pos >= capacity) {
        edit.pos = capacity - 1;
    }
    if (edit.windowed) {
        FollowCursor(edit);
    }
    Write(EditingDisplay(edit));
    const std::size_t cursorSlot = edit.pos - edit.firstShown;
    GotoXY(edit.startColumn + static_cast<int>(MaskPositionOfSlot(edit.mask, cursorSlot)), edit.row);
    SetCursorShape(EditShape(edit));
}

// Waits with pastes welcome: pasted characters are typed into the field, not
// thrown away as type-ahead.
std::uint8_t ReadFieldKey() {
    struct PasteWelcome {
        bool before = AcceptPaste;
        PasteWelcome() { AcceptPaste = true; }
        ~PasteWelcome() { AcceptPaste = before; }
    } welcome;
    return ReadKeyIdle();
}

// A paste only types characters: its control codes must not end the edit or edit it.
bool IsCommandInPaste(std::uint8_t key) {
    return LastKeyPasted && (ExtendedKey || key == KeyEnter || key == KeyEsc || key == KeyTab ||
                             key == KeyShiftTab || key == KeyBackspace);
}

bool IsNumericKey(std::uint8_t key) {
    if (key >= '0' && key <= '9') {
        return true;
    }
    switch (key) {
    case ' ': case KeyBackspace: case KeyEnter: case KeyEsc: case KeyTab: case KeyShiftTab:
    case '.': case '-': case '*': case '>': case '<': case '=': case '@':
        return true;
    default:
        return false;
    }
}

bool IsIgnored(const FieldEdit& edit, std::uint8_t key) {
    return IsCommandInPaste(key) || (edit.numeric && !ExtendedKey && !IsNumericKey(key));
}

// Keys that switch to editing the old value in place instead of replacing it.
bool TouchesField(std::uint8_t key) {
    if (ExtendedKey) {
        return key == ScanHome || key == ScanEnd || key == ScanRight || key == ScanLeft || key == ScanPgUp ||
               key == ScanPgDn;
    }
    return key == ' ' || key == KeyBackspace || key == KeyEnter;
}

// Codes below 32 (Ctrl+J, Ctrl+Z and the like) are no characters a field
// takes: the question text file would read them as a line end or its end.
bool IsOrdinaryCharacter(std::uint8_t key) { return !ExtendedKey && key >= ' '; }

bool EndsEdit(std::uint8_t key) {
    if (key == KeyShiftTab) {
        return true;
    }
    if (ExtendedKey) {
        return key == ScanUp || key == ScanDown || key == ScanPgUp || key == ScanPgDn || (key >= ScanF2 && key <= ScanF10);
    }
    return key == KeyEnter || key == KeyEsc || key == KeyTab;
}

void MoveRight(FieldEdit& edit) {
    if (edit.pos + 1 > FieldLength(edit.value)) {
        edit.value.push_back(' ');
    }
    edit.pos = std::min(edit.pos + 1, Capacity(edit));
}

void ActOnExtendedKey(FieldEdit& edit, std::uint8_t key) {
    switch (key) {
    case ScanRight: MoveRight(edit); break;
    case ScanLeft:
        if (edit.pos >= 1) {
            --edit.pos;
        }
        break;
    case ScanIns: ReadInsertMode(edit); break;
    case ScanHome: edit.pos = 0; break;
    case ScanEnd: edit.pos = edit.value.size(); break;
    default: break;
    }
    RedrawField(edit);
}

void DeleteLeftOfCursor(FieldEdit& edit) {
    if (edit.pos > 0) {
        edit.value.erase(edit.pos - 1, 1);
        --edit.pos;
        RedrawField(edit);
    }
}

void RestoreValueAtEntry(FieldEdit& edit) {
    edit.value = edit.valueAtEntry;
    edit.pos = FieldLength(edit.value);
    edit.touched = false;
    RedrawField(edit);
}

void TypeCharacter(FieldEdit& edit, std::uint8_t key) {
    const char character = static_cast<char>(key);
    if (!edit.touched) {
        edit.value.assign(1, character);
        edit.pos = 1;
        edit.touched = true;
    } else if (edit.insertMode) {
        if (FieldLength(edit.value) < edit.slots) {
            ++edit.pos;
            edit.value.insert(edit.pos - 1, 1, character);
        }
    } else if (edit.pos < Capacity(edit)) {
        ++edit.pos;
        if (edit.value.size() < edit.pos) {
            edit.value.push_back(character);
        } else {
            edit.value[edit.pos - 1] = character;
        }
    }
    RedrawField(edit);
}

// A click on the field puts the cursor on the character clicked (no further
// than just after the value), to edit the value there; a click elsewhere
// does nothing.
void PlaceCursorAtClick(FieldEdit& edit) {
    const int width = static_cast<int>(edit.mask.size());
    if (!ClickedIn(ScreenArea{edit.startColumn, edit.row, width, 1})) {
        return;
    }
    const auto offset = static_cast<std::size_t>(LastMouseEvent().Column - edit.startColumn);
    const std::size_t slot = std::min(CountSlots(edit.mask.substr(0, offset)), edit.slots - 1);
    edit.pos = std::min(edit.firstShown + slot, FieldLength(edit.value));
    edit.touched = true;
    RedrawField(edit);
}

// Returns the key, or NoKey when the key was used up.
std::uint8_t ActOnKey(FieldEdit& edit, std::uint8_t key) {
    if (IsMouseKey(key)) {
        PlaceCursorAtClick(edit);
        return NoKey;
    }
    if (!edit.touched && TouchesField(key)) {
        edit.touched = true;
    }
    if (ExtendedKey) {
        ActOnExtendedKey(edit, key);
    } else if (key == KeyBackspace) {
        DeleteLeftOfCursor(edit);
        return NoKey;
    } else if (key == KeyEsc && edit.touched) {
        RestoreValueAtEntry(edit);
        return NoKey;
    } else if (IsOrdinaryCharacter(key)) {
        TypeCharacter(edit, key);
    }
    return key;
}

void FinishField(FieldEdit& edit, CursorShape shapeAtEntry) {
    std::erase_if(edit.value, [](char c) { return c == LineEndCharacter || c == FillCharacter; });
    HideCursor();
    GotoXY(edit.startColumn, edit.row);
    Write(MergeMask(edit.value, edit.mask));
    GotoXY(edit.startColumn, edit.row);
    SetCursorShape(shapeAtEntry);
}

}  // namespace

std::uint8_t EditField(std::string& value, char kind, std::string_view mask) {
    const std::size_t slots = CountSlots(mask);
    // Nothing can be edited here; callers loop until Enter, so answer with it.
    if (slots == 0 || slots > LongestField || value.size() > LongestField) {
        ExtendedKey = false;
        return KeyEnter;
    }
    const CursorShape shapeAtEntry = GetCursorShape();
    const char fieldKind = static_cast<char>(UpCase(static_cast<std::uint8_t>(kind)));
    FieldEdit edit{.value = value,
                   .valueAtEntry = value,
                   .mask = mask,
                   .startColumn = platform::WhereX(),
                   .row = platform::WhereY(),
                   .slots = slots,
                   .numeric = fieldKind == 'N' || fieldKind == 'D',
                   .windowed = slots == mask.size(),
                   .pos = value.size()};
    ReadInsertMode(edit);
    RedrawField(edit);

    std::uint8_t key = NoKey;
    do {
        key = ReadFieldKey();
        SetColors(TitleColors);
        key = IsIgnored(edit, key) ? NoKey : ActOnKey(edit, key);
    } while (!EndsEdit(key));

    FinishField(edit, shapeAtEntry);
    return key;
}

void EditFieldUntilDone(std::string& value, char kind, std::string_view mask) {
    std::uint8_t key = NoKey;
    do {
        key = EditField(value, kind, mask);
    } while (key != KeyEnter && key != KeyEsc);
}

void EditText(std::string& value, int width) {
    const std::string mask(static_cast<std::size_t>(std::max(width, 1)), SlotCharacter);
    std::uint8_t key = NoKey;
    do {
        key = EditField(value, 'S', mask);
    } while (key != KeyEnter && key != KeyEsc);
    if (key == KeyEsc) {
        value.clear();
    }
}

std::string MergeMask(std::string_view value, std::string_view mask) {
    std::string display;
    std::size_t next = 0;
    for (const char maskCharacter : mask) {
        if (maskCharacter == SlotCharacter) {
            display.push_back(next < value.size() ? value[next++] : ' ');
        } else {
            display.push_back(maskCharacter == BlankCharacter ? ' ' : maskCharacter);
        }
    }
    return display;
}

}  // namespace console
