// The mouse in menus, boxes and fields: a click chooses or moves where a key
// would, a click where nothing takes it does nothing, and a click made while
// the program was busy is dropped as a key would be.
#include <gtest/gtest.h>

#include <string>

#include "console/field_editor.h"
#include "console/key_reader.h"
#include "console/keys.h"
#include "console/light_bar_menu.h"
#include "console/message_boxes.h"
#include "console/screen.h"
#include "console/toolkit.h"
#include "platform/video.h"
#include "support/toolkit_fixture.h"

namespace {

using namespace console;
using platform::MouseAction;
using testing_support::ToolkitTest;

class MouseTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        GotoXY(7, 3);
    }
};

// Three entries at columns 11..20 of rows 5..7.
std::uint8_t ChooseFromThree() {
    std::uint8_t selection = 1;
    return MenuUntilChoice(selection, 11, 5, 10, 3);
}

TEST_F(MouseTest, AClickOnAMenuEntryChoosesItAndAClickBesideItDoesNothing) {
    const struct {
        int column;
        int row;
        std::uint8_t chosen;
    } cases[] = {{11, 5, 1}, {15, 6, 2}, {20, 7, 3}};
    for (const auto& c : cases) {
        script.Click(c.column, c.row);
        std::uint8_t chosen = 0;
        Run([&chosen] { chosen = ChooseFromThree(); });
        EXPECT_EQ(chosen, c.chosen) << c.column << "," << c.row;
    }
    // Left of, right of, above and below the entries; the wheel; then Enter
    // on the first entry, where the bar still stands.
    script.Click(10, 5).Click(21, 6).Click(15, 4).Click(15, 8).Wheel(MouseAction::WheelDown, 15, 6).Key(KeyEnter);
    std::uint8_t chosen = 0;
    Run([&chosen] { chosen = ChooseFromThree(); });
    EXPECT_EQ(chosen, 1);
}

TEST_F(MouseTest, AClickOnYesOrNoAnswersTheConfirmationBox) {
    const struct {
        int column;
        int row;
        const char* answer;
    } cases[] = {{39, 15, "Y"}, {37, 15, "Y"}, {41, 14, "N"}, {38, 14, "N"}};
    for (const auto& c : cases) {
        script.Click(c.column, c.row);
        std::string answer;
        Run([&answer] { answer = ConfirmBox(" Erase it? "); });
        EXPECT_EQ(answer, c.answer) << c.column << "," << c.row;
    }
    // Elsewhere in the box, on the question, nothing; then the key.
    script.Click(30, 11).Click(50, 15).Check([] { EXPECT_EQ(Text(39, 14, 3), "No "); }).Key('y');
    std::string answer;
    Run([&answer] { answer = ConfirmBox(" Erase it? "); });
    EXPECT_EQ(answer, "Y");
}

TEST_F(MouseTest, AClickOnYesDuringTheBeepIsDroppedAsAKeyWouldBe) {
    // The box beeps before it waits; the click comes 50 ms into the beep.
    script.ClickAfter(50, 39, 15).Key('n');
    std::string answer;
    Run([&answer] { answer = ConfirmBox(" Erase it? "); });
    EXPECT_EQ(answer, "N");
}

TEST_F(MouseTest, AClickAnywhereInAMessageBoxIsEnterAndOutsideItNothing) {
    for (const auto& [column, row] : {std::pair{3, 10}, std::pair{40, 12}, std::pair{78, 14}, std::pair{30, 13}}) {
        script.Click(column, row);
        Run([] { ErrorBox(10, "First line", "Tail"); });
        EXPECT_EQ(LastKey, NoKey) << column << "," << row;
    }
    // Above, below and beside the box: the box still waits for its Enter.
    script.Click(40, 9).Click(40, 15).Click(2, 12).Click(79, 12);
    script.Check([] { EXPECT_EQ(Text(26, 13, 25), " Press ENTER to Continue "); }).Key(KeyEnter);
    Run([] { ErrorBox(10, "First line", "Tail"); });

    // The longer box: its last row too.
    script.Click(60, 15);
    Run([] { MessageBox(10, {"one", "two", "three"}); });
    EXPECT_EQ(LastKey, NoKey);
}

TEST_F(MouseTest, AClickInTheFieldPutsTheCursorThereToEditTheValueInPlace) {
    const struct {
        int column;
        std::string typed;
        std::string value;
    } cases[] = {
        {9, "X", "abXdef"},          // on the third character
        {7, "XY", "XYcdef"},         // on the first
        {12, "X", "abcdeX"},         // on the last
        {15, "X", "abcdefX"},        // past the end: just after the value
        {20, "X", "X"},              // beside the field: the value is replaced as typed
    };
    for (const auto& c : cases) {
        script.Click(c.column, 3).Keys(c.typed).Key(KeyEnter);
        std::string value = "abcdef";
        Run([&value] {
            GotoXY(7, 3);
            EditText(value, 10);
        });
        EXPECT_EQ(value, c.value) << "clicked at column " << c.column;
    }
}

TEST_F(MouseTest, AClickMadeWhileTheProgramWasBusyIsDroppedBeforeTheNextPrompt) {
    script.Key('a').ClickAfter(20, 15, 6).Key(KeyEnter);
    std::uint8_t chosen = 0;
    Run([&chosen] {
        EXPECT_EQ(ReadKeyIdle(), 'a');
        platform::Delay(100);
        chosen = ChooseFromThree();
    });
    EXPECT_EQ(chosen, 1);
}

}  // namespace
