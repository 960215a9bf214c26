#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/field_editor.h"
#include "console/key_reader.h"
#include "console/keys.h"
#include "console/screen.h"
#include "console/toolkit.h"
#include "platform/video.h"
#include "support/toolkit_fixture.h"

namespace {

using testing_support::ToolkitTest;
using namespace console;

constexpr int FieldColumn = 10;
constexpr int FieldRow = 5;
// A screen code above 127, cast to char so that it compares equal with the cells that come back as
// a std::string.
constexpr char Fill = static_cast<char>(176);
constexpr platform::CursorType InsertShape{1, 8};
constexpr platform::CursorType OvertypeShape{6, 8};
constexpr platform::CursorType HiddenShape{255, 255};

const std::string TenSlots(10, ' ');
// Blanks are the slots that take characters, the slashes are fixed. The ten cells hold eight
// slots, so "1225" is shown as 12/25/ and the next character belongs in the seventh cell, column
// 16.
const std::string DateMask = "  /  /    ";

// "~" stands for the fill character of unfilled slots.
std::string WithFill(std::string_view shown) {
    // Works on a copy and changes cell for cell, so the length stays that of the field.
    std::string text(shown);
    for (char& c : text) {
        if (c == '~') {
            c = Fill;
        }
    }
    return text;
}

// Distinct printable characters, so a wrong window shows.
std::string LongValue(int length) {
    // Counts up from '!', code 33, so the characters stay printable and distinct up to a length of
    // 94; the tests here use 75 and 30.
    std::string value;
    for (int i = 0; i < length; ++i) {
        value.push_back(static_cast<char>('!' + i));
    }
    return value;
}

// Puts an empty marked row and a hidden cursor before each test. Tests that edit more than once
// place the cursor again themselves, and call StartField only where they need fresh marks as well.
class FieldEditorTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        StartField();
    }

    // Marks on the field's row show anything drawn outside the field.
    static void StartField() {
        // FastWrite counts columns and rows from 0 while GotoXY counts from 1, so row FieldRow - 1
        // here is the row the cursor is put on below. The attribute 0x07 is checked later to see
        // that colours stop at the field's edge.
        FastWrite(0, FieldRow - 1, 0x07, std::string(80, '#'));
        SetCursorShape(HiddenShape);
        GotoXY(FieldColumn, FieldRow);
    }

    // Keys in a script: plain characters, or {Name} for a key without one.
    void Type(std::string_view keys) {
        // Eats the script from the front, one key a round. A '{' always opens a name, so that
        // character itself cannot be typed through here.
        while (!keys.empty()) {
            if (keys.front() != '{') {
                script.Key(static_cast<std::uint8_t>(keys.front()));
                keys.remove_prefix(1);
                continue;
            }
            // For "{End}J" the brace is found at 4, the name is the 3 characters from 1, and 5
            // characters are removed, which leaves "J". The assertion ends only this method, so
            // the calling test goes on after a missing brace.
            const std::size_t close = keys.find('}');
            ASSERT_NE(close, std::string_view::npos);
            AddNamedKey(keys.substr(1, close - 1));
            keys.remove_prefix(close + 1);
        }
    }

    // Looks the name up exactly, case included. An unknown name fails the test but queues nothing,
    // so the keys after it still arrive.
    void AddNamedKey(std::string_view name) {
        // The flag matters as much as the code: an extended key and a plain character can have the
        // same number, and the editor must tell them apart.
        const struct {
            std::string_view name;
            bool extended;
            std::uint8_t code;
        } keys[] = {
            {"Home", true, ScanHome}, {"End", true, ScanEnd},     {"Left", true, ScanLeft},
            {"Right", true, ScanRight}, {"Ins", true, ScanIns},   {"Del", true, ScanDel},
            {"Up", true, ScanUp},     {"Down", true, ScanDown},   {"F1", true, ScanF1},
            {"BS", false, KeyBackspace}, {"Esc", false, KeyEsc}, {"Tab", false, KeyTab},
            {"Enter", false, KeyEnter},
        };
        for (const auto& key : keys) {
            if (key.name == name) {
                key.extended ? script.Extended(key.code) : script.Key(key.code);
                return;
            }
        }
        FAIL() << "no key named " << name;
    }

    static std::string FieldCells(std::size_t length) { return Text(FieldColumn, FieldRow, static_cast<int>(length)); }

    // Looks at the two cells next to the field only. It relies on the '#' marks of StartField
    // still being on the row, so a test that draws there otherwise cannot use it.
    void ExpectNothingOutside(std::size_t length) {
        EXPECT_EQ(CharacterAt(FieldColumn - 1, FieldRow), '#');
        EXPECT_EQ(CharacterAt(FieldColumn + static_cast<int>(length), FieldRow), '#');
    }

    // The row is fixed to FieldRow, so this does not suit a field placed on another row.
    static void ExpectCursor(int column, platform::CursorType shape) {
        EXPECT_EQ(platform::WhereX(), column);
        EXPECT_EQ(platform::WhereY(), FieldRow);
        EXPECT_EQ(platform::GetCursorType(), shape);
    }
};

// One script for a single EditField call. The expectations describe the field after the keys but
// before the Enter that ends the edit; the loop below derives the final state from them.
struct EditCase {
    const char* name;
    const char* value;
    // Its size is also the number of cells compared, fixed characters included, so shown must be
    // exactly as long as the mask.
    const std::string& mask;
    char kind;
    bool insert;         // the keyboard's Insert toggle at the start
    const char* keys;
    const char* edited;  // the value before the closing Enter
    const char* shown;   // the field's cells then
    // A value with free slots behind it has the cursor after its last character: 15 for "Smith".
    // Once all ten slots are full the cursor stays on the last one, column 19.
    int cursorColumn;    // the field starts at column 10
    bool insertShape;
};

const std::string ThreeSlots(3, ' ');
const std::string FourSlots(4, ' ');
const std::string TwelveSlots(12, ' ');
// An underscore stands for a fixed blank, so these five cells have four slots.
const std::string BlankInMask = "  _  ";

TEST_F(FieldEditorTest, KeyScripts) {
    // The rule behind most rows: a character as the very first key replaces the whole value, while
    // a moving or deleting key keeps it and starts editing in place. With "Smith", Left goes from
    // column 15 to 14, onto the h; J then gives "SmitJ" in overtype and "SmitJh" in insert mode,
    // with the cursor at 15 both times.
    const EditCase cases[] = {
        {"first character replaces the value", "Smith", TenSlots, 'S', false, "J", "J", "J~~~~~~~~~", 11, false},
        {"first character replaces it in insert mode", "Smith", TenSlots, 'S', true, "J", "J", "J~~~~~~~~~", 11, true},
        {"End first edits in place", "Smith", TenSlots, 'S', false, "{End}J", "SmithJ", "SmithJ~~~~", 16, false},
        {"Left first, overtype", "Smith", TenSlots, 'S', false, "{Left}J", "SmitJ", "SmitJ~~~~~", 15, false},
        {"Left first, insert", "Smith", TenSlots, 'S', true, "{Left}J", "SmitJh", "SmitJh~~~~", 15, true},
        {"Backspace first deletes left of the cursor", "Smith", TenSlots, 'S', false, "{BS}J", "SmitJ", "SmitJ~~~~~", 15,
         false},
        {"blank first appends a blank", "Smith", TenSlots, 'S', true, " ", "Smith ", "Smith ~~~~", 16, true},
        {"Right first appends a blank, then typing", "Smith", TenSlots, 'S', false, "{Right}J", "Smith J", "Smith J~~~",
         17, false},
        {"Home first, overtype", "Smith", TenSlots, 'S', false, "{Home}J", "Jmith", "Jmith~~~~~", 11, false},
        {"Home first, insert", "Smith", TenSlots, 'S', true, "{Home}J", "JSmith", "JSmith~~~~", 11, true},
        {"Del changes nothing and leaves the first-key rule", "Smith", TenSlots, 'S', false, "{Del}J", "J", "J~~~~~~~~~",
         11, false},
        {"insert into a full field is ignored", "ABCDEFGHIJ", TenSlots, 'S', true, "{End}XY", "ABCDEFGHIJ",
         "ABCDEFGHIJ", 19, true},
        {"overtype on the last slot replaces the last character", "ABCDEFGHIJ", TenSlots, 'S', false, "{End}XY",
         "ABCDEFGHIY", "ABCDEFGHIY", 19, false},
        {"overtype inside a full field", "ABCDEFGHIJ", TenSlots, 'S', false, "{Home}{Right}X", "AXCDEFGHIJ",
         "AXCDEFGHIJ", 12, false},
        {"Backspace on the last character of a full field", "ABCDEFGHIJ", TenSlots, 'S', false, "{End}{BS}",
         "ABCDEFGHJ", "ABCDEFGHJ~", 18, false},
        {"typing into an empty field", "", TenSlots, 'S', false, "ab", "ab", "ab~~~~~~~~", 12, false},
        {"an empty field fills and stops, insert", "", ThreeSlots, 'S', true, "abcd", "abc", "abc", 12, true},
        {"an empty field fills, then overtypes the last slot", "", ThreeSlots, 'S', false, "abcd", "abd", "abd", 12,
         false},
        {"Backspace and Left at the start change nothing", "Smith", TenSlots, 'S', false, "{Home}{BS}{Left}J", "Jmith",
         "Jmith~~~~~", 11, false},
        {"Esc after typing restores and stays open", "Smith", TenSlots, 'S', false, "Jo{Esc}", "Smith", "Smith~~~~~",
         15, false},
        {"after Esc the first character replaces again", "Smith", TenSlots, 'S', false, "Jo{Esc}K", "K", "K~~~~~~~~~",
         11, false},
        {"Right past the end appends blanks up to the capacity", "ab", FourSlots, 'S', false,
         "{Right}{Right}{Right}{Right}", "ab  ", "ab  ", 13, false},
        {"Ins switches to insert mode", "Smith", TenSlots, 'S', false, "{End}{Left}{Ins}X", "SmitXh", "SmitXh~~~~", 15,
         true},
        {"Ins switches back to overtype", "Smith", TenSlots, 'S', true, "{Ins}{Home}X", "Xmith", "Xmith~~~~~", 11,
         false},
        {"numeric field takes digits and signs only", "", TwelveSlots, 'N', false, "1a2 .-*><=@x", "12 .-*><=@",
         "12 .-*><=@~~", 20, false},
        {"a refused letter does not touch the field", "77", TenSlots, 'd', false, "x5", "5", "5~~~~~~~~~", 11, false},
        {"free text takes letters", "", TenSlots, 's', false, "x5", "x5", "x5~~~~~~~~", 12, false},
        {"date mask fills around the slashes", "1225", DateMask, 'N', false, "", "1225", "12/25/~~~~", 16, false},
        {"date mask completed", "1225", DateMask, 'N', false, "{End}1999", "12251999", "12/25/1999", 19, false},
        {"date cursor jumps over a slash going right", "12", DateMask, 'N', false, "{End}", "12", "12/~~/~~~~", 13,
         false},
        {"date cursor jumps over a slash going left", "1225", DateMask, 'N', false, "{Left}{Left}", "1225",
         "12/25/~~~~", 13, false},
        {"date typed afresh", "1225", DateMask, 'N', false, "0", "0", "0~/~~/~~~~", 11, false},
        {"underscore shows a blank and takes nothing", "abcd", BlankInMask, 'S', false, "", "abcd", "ab cd", 14, false},
        // The question text file would read Ctrl+J as a line end, Ctrl+Z as its end.
        {"codes below 32 are no characters", "Smith", TenSlots, 'S', true, "{End}\x0A\x1A\x02\x1F\x7FJ", "Smith\x7FJ",
         "Smith\x7FJ~~~", 17, true},
        {"a code below 32 first leaves the value", "Smith", TenSlots, 'S', false, "\x0A\x1A", "Smith", "Smith~~~~~", 15,
         false},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the editor starts, because the cursor shape and the effect of the first keys
        // depend on it.
        script.InsertToggle = c.insert;
        // The previous case has written over the marks and moved the cursor, so both are set up
        // anew.
        StartField();
        std::string value = c.value;
        Type(c.keys);
        // Queued after the keys and before the Enter, so it runs with the edit still open. That
        // the value already matches here shows that the editor updates the caller's string as keys
        // arrive and not just at the end.
        script.Check([&] {
            EXPECT_EQ(value, c.edited);
            EXPECT_EQ(FieldCells(c.mask.size()), WithFill(c.shown));
            ExpectCursor(c.cursorColumn, c.insertShape ? InsertShape : OvertypeShape);
            ExpectNothingOutside(c.mask.size());
        });
        script.Key(KeyEnter);
        std::uint8_t key = 0;
        Run([&] { key = EditField(value, c.kind, c.mask); });
        EXPECT_EQ(key, KeyEnter);
        EXPECT_EQ(value, c.edited);
        std::string final = c.shown;
        // When the edit ends, fill characters give way to blanks, so the same expectation serves
        // twice: "J~~~~~~~~~" becomes J and nine blanks.
        std::replace(final.begin(), final.end(), '~', ' ');
        EXPECT_EQ(FieldCells(c.mask.size()), final) << "unfilled slots end as blanks";
        // After the edit the cursor is back on the first cell, wherever it stood in the value.
        ExpectCursor(FieldColumn, HiddenShape);
        // Fails if the editor returned before the closing Enter and left keys unread.
        EXPECT_TRUE(script.ScriptDone());
    }
}

// Each of these keys ends the edit, is handed back as the result and keeps what was typed before
// it. The caller needs ExtendedKey beside the code, since Shift+Tab's code ends the edit both as
// an extended key and as a plain one.
TEST_F(FieldEditorTest, KeysThatEndTheEdit) {
    const struct {
        const char* name;
        bool extended;
        std::uint8_t code;
    } cases[] = {
        {"Enter", false, KeyEnter}, {"Tab", false, KeyTab},       {"Shift+Tab", true, KeyShiftTab},
        {"plain 15", false, KeyShiftTab}, {"Up", true, ScanUp}, {"Down", true, ScanDown},
        {"PgUp", true, ScanPgUp},   {"PgDn", true, ScanPgDn},     {"F2", true, ScanF2},
        {"F6", true, 64},           {"F10", true, ScanF10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GotoXY(FieldColumn, FieldRow);
        std::string value = "Smith";
        // Replaces "Smith" first, so the test can tell a kept edit from a value put back.
        script.Key('J');
        c.extended ? script.Extended(c.code) : script.Key(c.code);
        std::uint8_t key = 0;
        Run([&] { key = EditField(value, 'S', TenSlots); });
        EXPECT_EQ(key, c.code);
        EXPECT_EQ(ExtendedKey, c.extended);
        EXPECT_EQ(value, "J");
        EXPECT_EQ(FieldCells(10), "J         ");
        EXPECT_TRUE(script.ScriptDone());
    }
}

TEST_F(FieldEditorTest, KeysThatDoNotEndTheEdit) {
    std::string value = "Smith";
    // Del and extended code 133 come first and must neither end the edit nor count as its first
    // key: the letters then replace "Smith" and give "HI", not "SmithHI".
    script.Extended(ScanDel).Extended(133).Key('H').Key('I').Key(KeyEnter);
    std::uint8_t key = 0;
    Run([&] { key = EditField(value, 'S', TenSlots); });
    EXPECT_EQ(key, KeyEnter);
    EXPECT_EQ(value, "HI") << "a plain H is a letter, not Up";
}

// Help opened by F1 must hand the field back as it was: same cells, cursor and shape, paste
// accepted again, and the first-key rule still in force, so that J replaces the value.
TEST_F(FieldEditorTest, HelpOpensAndTheEditGoesOn) {
    std::string value = "Smith";
    // The pasted E is also a hot key of the help menu. Taken as a command it would close the menu,
    // and the Esc after it would reach the field and end the edit.
    script.Extended(ScanF1)
        .Check([] { EXPECT_FALSE(AcceptPaste) << "the help menu takes no paste"; })
        .Paste("E")
        .Key(KeyEsc)
        .Check([&] {
            EXPECT_TRUE(AcceptPaste);
            EXPECT_EQ(FieldCells(10), WithFill("Smith~~~~~"));
            ExpectCursor(15, OvertypeShape);
        })
        .Key('J')
        .Key(KeyEnter);
    std::uint8_t key = 0;
    Run([&] { key = EditField(value, 'S', TenSlots); });
    EXPECT_EQ(key, KeyEnter);
    EXPECT_EQ(value, "J");
}

// With nothing edited, one Esc ends the field. After an edit the first Esc puts "Smith" back and
// leaves the field open as if untouched, so it takes a second one to end it.
TEST_F(FieldEditorTest, EscFirstEndsAtOnceAndEscTwiceEndsAnEdit) {
    std::string value = "Smith";
    script.Key(KeyEsc);
    std::uint8_t key = 0;
    Run([&] { key = EditField(value, 'S', TenSlots); });
    EXPECT_EQ(key, KeyEsc);
    EXPECT_EQ(value, "Smith");

    GotoXY(FieldColumn, FieldRow);
    Type("{End}xy{Esc}{Esc}");
    Run([&] { key = EditField(value, 'S', TenSlots); });
    EXPECT_EQ(key, KeyEsc);
    EXPECT_EQ(value, "Smith");
    EXPECT_TRUE(script.ScriptDone());
}

TEST_F(FieldEditorTest, FirstDrawingInCallersColoursThenTitleColours) {
    // Foreground 15 on background 1 gives the attribute 1 x 16 + 15 = 0x1F expected below. It
    // stands for the whole field until the first key; from then on the title colours cover all ten
    // cells, unfilled ones too.
    SetColors(15, 1);
    std::string value = "Smith";
    script
        .Check([&] {
            EXPECT_EQ(AttributeAt(FieldColumn, FieldRow), 0x1F);
            EXPECT_EQ(AttributeAt(FieldColumn + 9, FieldRow), 0x1F);
            ExpectCursor(15, OvertypeShape);
        })
        .Key('J')
        .Check([&] {
            for (int column = FieldColumn; column < FieldColumn + 10; ++column) {
                EXPECT_EQ(AttributeAt(column, FieldRow), Attribute(TitleColors)) << column;
            }
        })
        .Key(KeyEnter);
    Run([&] { EditField(value, 'S', TenSlots); });
    EXPECT_EQ(AttributeAt(FieldColumn, FieldRow), Attribute(TitleColors));
    EXPECT_EQ(AttributeAt(FieldColumn + 9, FieldRow), Attribute(TitleColors));
    // Column 20 is the first one behind the field and keeps the attribute StartField wrote.
    EXPECT_EQ(AttributeAt(FieldColumn + 10, FieldRow), 0x07);
    ExpectCursor(FieldColumn, HiddenShape);
}

TEST_F(FieldEditorTest, InsertModeCarriesOverToTheNextField) {
    std::string first = "a";
    std::string second = "b";
    // The first Enter ends the first field, so the Check after it runs while the second field
    // waits for a key.
    script.Extended(ScanIns).Key(KeyEnter).Check([] { EXPECT_EQ(platform::GetCursorType(), InsertShape); }).Key(KeyEnter);
    Run([&] {
        EditField(first, 'S', TenSlots);
        GotoXY(FieldColumn, FieldRow + 1);
        EditField(second, 'S', TenSlots);
    });
    EXPECT_EQ(platform::GetCursorType(), HiddenShape);
}

// The value's characters go into the slots in order, and fixed characters are copied from the
// mask. For "ab" in "x_  " that gives x, a blank for the underscore, then a and b. Slots left over
// stay blank, characters left over are dropped, and the result is as long as the mask.
TEST_F(FieldEditorTest, MergeMask) {
    const struct {
        const char* value;
        const char* mask;
        const char* merged;
    } cases[] = {
        {"12251999", "  /  /    ", "12/25/1999"},
        {"", "  /  /    ", "  /  /    "},
        {"1225", "  /  /    ", "12/25/    "},
        {"ab", "x_  ", "x ab"},
        {"abcdef", "   ", "abc"},
        {"abc", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MergeMask(c.value, c.mask), c.merged) << c.value << " in [" << c.mask << "]";
    }
}

// Unlike EditField, which returns the value it started with, EditText hands back an empty string
// on Esc. In the second part Tab does not end it: the field starts again with "Jo", and the Esc
// then counts as a first key.
TEST_F(FieldEditorTest, EditTextEndedWithEscIsEmpty) {
    std::string value = "Smith";
    script.Key(KeyEsc);
    Run([&] { EditText(value, 10); });
    EXPECT_EQ(value, "");

    value = "Smith";
    GotoXY(FieldColumn, FieldRow);
    Type("Jo{Tab}{Esc}");
    Run([&] { EditText(value, 10); });
    EXPECT_EQ(value, "");

    value = "Smith";
    GotoXY(FieldColumn, FieldRow);
    Type("{End}s{Enter}");
    Run([&] { EditText(value, 10); });
    EXPECT_EQ(value, "Smiths");
    EXPECT_TRUE(script.ScriptDone());
}

// A width of 0 is treated as 1. The a fills the only slot, the cursor cannot move on, and b
// overtypes it; columns 9 and 11 keep their marks.
TEST_F(FieldEditorTest, EditTextOfNoWidthHasOneSlot) {
    std::string value;
    Type("ab{Enter}");
    Run([&] { EditText(value, 0); });
    EXPECT_EQ(value, "b") << "overtype on the only slot";
    ExpectNothingOutside(1);
}

TEST_F(FieldEditorTest, UntilDoneRestartsTheSameFieldAfterOtherKeys) {
    std::string value = "Smith";
    // Tab restarts the field with "J", so K is a first character again and replaces it. Up
    // restarts with "K", X replaces that, and Esc goes back to "K", not to "Smith". Down then
    // restarts once more, and only Enter ends the loop.
    Type("J{Tab}");
    script.Check([] { ExpectCursor(11, OvertypeShape); });
    Type("K{Up}X{Esc}");
    script.Check([&] { EXPECT_EQ(value, "K") << "Esc puts back the value of the restart"; });
    Type("{Down}{Enter}");
    Run([&] { EditFieldUntilDone(value, 'S', TenSlots); });
    EXPECT_EQ(value, "K");

    GotoXY(FieldColumn, FieldRow);
    Type("5{Tab}{Esc}");
    Run([&] { EditFieldUntilDone(value, 'N', TenSlots); });
    EXPECT_EQ(value, "5") << "Esc keeps the value";
    EXPECT_TRUE(script.ScriptDone());
}

// A value longer than a mask of slots alone is shown through a window. 75 characters in 35 slots
// start with the last 35, from index 40, and the cursor on the last character at column 44. Home
// moves the window to 0, and the cursor then walks inside it without scrolling.
TEST_F(FieldEditorTest, LongValueScrollsInsideItsField) {
    const std::string original = LongValue(75);
    std::string value = original;
    script.Check([&] {
        EXPECT_EQ(FieldCells(35), original.substr(40, 35));
        ExpectCursor(44, OvertypeShape);
        ExpectNothingOutside(35);
    });
    Type("{Home}");
    script.Check([&] {
        EXPECT_EQ(FieldCells(35), original.substr(0, 35));
        ExpectCursor(10, OvertypeShape);
    });
    Type("{Right}{Right}{Right}");
    script.Check([&] {
        EXPECT_EQ(FieldCells(35), original.substr(0, 35));
        ExpectCursor(13, OvertypeShape);
    });
    // Backspace deletes the character left of the cursor, which stands on the last one: index 73
    // goes, index 74 stays. With 74 characters left the window starts at 74 - 35 = 39.
    Type("{End}{Right}{BS}");
    script.Check([&] {
        EXPECT_EQ(value, original.substr(0, 73) + original.substr(74)) << "Right appends nothing to a long value";
        EXPECT_EQ(FieldCells(35), value.substr(39, 35)) << "the window stays full";
        ExpectCursor(44, OvertypeShape);
        ExpectNothingOutside(35);
    });
    // Z overtypes the last character. Q is refused although the value is one shorter than at the
    // start, since it still exceeds the 35 slots.
    Type("Z{Ins}Q");
    script.Check([&] {
        EXPECT_EQ(value, original.substr(0, 73) + "Z") << "overtyped, and nothing inserted into a full field";
        ExpectCursor(44, InsertShape);
    });
    Type("{Enter}");
    Run([&] { EditText(value, 35); });
    EXPECT_EQ(value, original.substr(0, 73) + "Z");
    // On leaving, the field shows the value from its beginning again, whatever part the window had
    // reached.
    EXPECT_EQ(FieldCells(35), original.substr(0, 35));
    ExpectNothingOutside(35);
}

// The cursor stepping past the last slot scrolls the window by exactly one,
// so it stands on the character it will overtype: in the last slot, on the
// value's character 36 of a field of 35.
TEST_F(FieldEditorTest, ACursorMovedPastTheLastSlotScrollsTheWindowByOne) {
    const std::string original = LongValue(50);
    std::string value = original;
    Type("{Home}");
    for (int i = 0; i < 34; ++i) Type("{Right}");
    script.Check([&] {
        EXPECT_EQ(FieldCells(35), original.substr(0, 35)) << "the last slot reached: nothing scrolled yet";
        ExpectCursor(44, OvertypeShape);
    });
    Type("{Right}");
    script.Check([&] {
        EXPECT_EQ(FieldCells(35), original.substr(1, 35));
        ExpectCursor(44, OvertypeShape);
    });
    Type("Z");
    script.Check([&] {
        EXPECT_EQ(value.substr(35, 1), "Z") << "the character under the cursor was overtyped";
        EXPECT_EQ(FieldCells(35), value.substr(2, 35));
        EXPECT_EQ(CharacterAt(43, FieldRow), 'Z');
        ExpectCursor(44, OvertypeShape);
        ExpectNothingOutside(35);
    });
    Type("{Enter}");
    Run([&] { EditText(value, 35); });
    EXPECT_EQ(value, original.substr(0, 35) + "Z" + original.substr(36));
}

TEST_F(FieldEditorTest, LongValueIsKeptUnlessEdited) {
    const std::string original = LongValue(30);
    std::string value = original;
    script.Check([&] {
        EXPECT_EQ(FieldCells(5), original.substr(25, 5));
        ExpectNothingOutside(5);
    });
    // The cursor starts on index 29. Four steps take it to the window's left edge at 25, and the
    // last two pull the window along to 23.
    Type("{Left}{Left}{Left}{Left}{Left}{Left}");
    script.Check([&] {
        EXPECT_EQ(FieldCells(5), original.substr(23, 5)) << "the window follows the cursor left";
        ExpectCursor(10, OvertypeShape);
    });
    Type("{Enter}");
    Run([&] { EditFieldUntilDone(value, 'S', "     "); });
    EXPECT_EQ(value, original);
    EXPECT_EQ(FieldCells(5), original.substr(0, 5));
    ExpectNothingOutside(5);

    GotoXY(FieldColumn, FieldRow);
    Type("J{Enter}");
    Run([&] { EditFieldUntilDone(value, 'S', "     "); });
    EXPECT_EQ(value, "J") << "a first character still replaces it";
}

// A mask with fixed characters does not scroll: the first eight of the ten characters fill the
// slots and the rest stays unseen. The 7 overtypes index 7, so 12251999 becomes 12251997 and the
// hidden "12" is still behind it.
TEST_F(FieldEditorTest, LongValueInAMaskWithFixedCharactersIsShownCut) {
    std::string value = "1225199912";
    script.Check([&] {
        EXPECT_EQ(FieldCells(10), "12/25/1999");
        ExpectCursor(19, OvertypeShape);
        ExpectNothingOutside(10);
    });
    Type("{Enter}");
    Run([&] { EditFieldUntilDone(value, 'N', DateMask); });
    EXPECT_EQ(value, "1225199912");
    EXPECT_EQ(FieldCells(10), "12/25/1999");

    GotoXY(FieldColumn, FieldRow);
    Type("{End}7{Enter}");
    Run([&] { EditFieldUntilDone(value, 'N', DateMask); });
    EXPECT_EQ(value, "1225199712") << "the last slot overtyped, the rest kept";
    ExpectNothingOutside(10);
}

// Three cases are refused: a value of 80 characters, a mask of 80 cells, and a mask without a
// slot. The caller gets Enter back, with nothing drawn, no key waited for and the value unchanged.
TEST_F(FieldEditorTest, FieldsThatCannotBeEditedReturnAtOnce) {
    std::string value(80, 'x');
    Run([&] { EditText(value, 10); });
    EXPECT_EQ(value, std::string(80, 'x'));

    value = "abc";
    Run([&] { EditFieldUntilDone(value, 'S', std::string(80, ' ')); });
    EXPECT_EQ(value, "abc");

    std::uint8_t key = 0;
    // Set to true so that the test can see it being cleared along with the Enter that is returned.
    ExtendedKey = true;
    Run([&] { key = EditField(value, 'S', "__/"); });
    EXPECT_EQ(key, KeyEnter);
    EXPECT_FALSE(ExtendedKey);
    EXPECT_EQ(value, "abc");
    EXPECT_EQ(FieldCells(3), "###") << "nothing drawn";
    EXPECT_EQ(platform::GetCursorType(), HiddenShape);
    EXPECT_EQ(script.Waits, 0);
}

// 79 is the limit for value and width alike, one below the lengths refused above. The field has to
// start in column 1 to fit on the row.
TEST_F(FieldEditorTest, LongestFieldIsStillEdited) {
    std::string value(79, 'x');
    GotoXY(1, FieldRow);
    Type("{BS}{Enter}");
    Run([&] { EditText(value, 79); });
    EXPECT_EQ(value, std::string(78, 'x'));
}

// A paste obeys the rules of typed keys: its first character replaces an untouched value, and
// after End it is appended. Paste is accepted only while the field is open.
TEST_F(FieldEditorTest, PasteIsTypedIntoTheField) {
    std::string value = "Smith";
    script.Paste("Jones").Check([&] {
        EXPECT_TRUE(AcceptPaste);
        EXPECT_EQ(value, "Jones") << "a paste is not thrown away as type-ahead";
    });
    Type("{Enter}");
    Run([&] { EditField(value, 'S', TenSlots); });
    EXPECT_EQ(value, "Jones");
    EXPECT_FALSE(AcceptPaste);

    GotoXY(FieldColumn, FieldRow);
    Type("{End}");
    script.Paste("xy");
    Type("z{Enter}");
    Run([&] { EditField(value, 'S', TenSlots); });
    EXPECT_EQ(value, "Jonesxyz");
}

TEST_F(FieldEditorTest, PastedControlCodesAreIgnored) {
    std::string value = "Smith";
    // The length is given because the text contains a zero byte. That byte is dropped together
    // with the H after it, a pair that would otherwise read as an extended key, so "abcde" has no
    // H. Enter, Esc, Tab and Backspace in a paste do not act either.
    script.Paste(std::string_view("a\rb\x1b\tc\x0f\bd\0He", 12)).Check([&] { EXPECT_EQ(value, "abcde"); });
    Type("{Enter}");
    std::uint8_t key = 0;
    Run([&] { key = EditField(value, 'S', TenSlots); });
    EXPECT_EQ(key, KeyEnter);
    EXPECT_EQ(value, "abcde");

    GotoXY(FieldColumn, FieldRow);
    script.Paste("12ab3");
    Type("{Enter}");
    Run([&] { EditField(value, 'N', TenSlots); });
    EXPECT_EQ(value, "123") << "a numeric field filters pasted letters too";
}

TEST_F(FieldEditorTest, KeysArrivingTogetherAreAllTyped) {
    std::string value = "Smith";
    // All five characters are waiting at once; the editor must not discard them as stale input
    // when it handles the first.
    script.TypeAhead("Jones");
    Type("{Enter}");
    Run([&] { EditField(value, 'S', TenSlots); });
    EXPECT_EQ(value, "Jones");
}

TEST_F(FieldEditorTest, ABurstIsTypedWholeIntoTextAndNumericFields) {
    struct Case {
        const char* name;
        char kind;
        std::string burst;  // an Enter in it ends the field
        std::string expected;
        std::string leftWaiting;
    };
    // "What is it" has exactly ten characters and just fits. Of the 40 x's ten remain, since those
    // past the last slot overtype it, and the Enter behind them still ends the field.
    const Case cases[] = {
        {"text", 'S', "What is it\r", "What is it", ""},
        {"numeric, letters filtered", 'N', "12x34\r", "1234", ""},
        {"keys after the Enter", 'S', "ab\rcd", "ab", "cd"},
        {"more than the field holds", 'S', std::string(40, 'x') + "\r", std::string(10, 'x'), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh backend, so that no key or toggle of the previous case is left.
        script = platform::VirtualBackend{};
        std::string value = "Smith";
        script.TypeAhead(c.burst);
        Run([&] { EditFieldUntilDone(value, c.kind, TenSlots); });
        EXPECT_EQ(value, c.expected);
        // Empties the keyboard after the edit: what came behind the Enter must still be there, in
        // order.
        std::string waiting;
        while (platform::KeyPressed()) waiting.push_back(static_cast<char>(platform::ReadKey()));
        EXPECT_EQ(waiting, c.leftWaiting) << "they wait for the next prompt";
    }
}

}  // namespace
