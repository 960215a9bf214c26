#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/keys.h"
#include "console/region_stack.h"
#include "console/text.h"
#include "console/toolkit.h"
#include "data/data_files.h"
#include "player_files.h"
#include "players/player_form.h"
#include "support/file_bytes.h"
#include "support/toolkit_fixture.h"

namespace {

using namespace console;
using player_tests::MakePlayer;
using player_tests::RecordBytes;
using players::EditPlayer;
using testing_support::PutFile;

// Stands in the unused places of a field open for typing; a closed field shows blanks there, so
// this character tells the two states apart.
const char Fill = static_cast<char>(176);

// Every byte set to something a blank player would not hold, the unused
// room of the name included.
data::PlayerRecord OddPlayer() {
    data::PlayerBytes bytes{};
    // The fill gives letters, 'A' for byte 0 to 'Z' for byte 25 and round again; the lines below
    // set the bytes that need a certain value, such as lengths and flags.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(0x41 + i % 26);
    bytes[0] = 0x34;
    bytes[1] = 0x12;
    bytes[2] = 5;            // name "DEFGH", the rest of its room kept
    bytes[38] = 7;           // turn-on factor
    bytes[51] = 2;           // player sex
    bytes[52] = 10;          // date length
    for (int i = 0; i < 10; ++i) bytes[53 + i] = static_cast<std::uint8_t>("12/25/2024"[i]);
    // Recycled 5 and partner sex 9 are neither 0 nor 1, so a form that tidied the flags on the way
    // in or out would be noticed.
    bytes[63] = 5;           // recycled
    bytes[64] = 9;           // partner sex
    return data::DecodePlayer(bytes);
}

class PlayerFormTest : public testing_support::ToolkitTest {
protected:
    void TearDown() override {
        // The question bank is a global object that outlives the test, so it is closed here,
        // before the base class's own TearDown.
        data::QuestionBank.Close();
        ToolkitTest::TearDown();
    }

    void OpenBankOf(int questions) {
        // One record more than there are questions, as record 0 is no question: OpenBankOf(10)
        // makes 11 records, and 10 is the last question number the form takes.
        PutFile("QUESTION.DAT", std::string(static_cast<std::size_t>(questions + 1) * data::QuestionRecordSize, '\0'));
        ASSERT_EQ(data::QuestionBank.Open("QUESTION.DAT"), 0);
    }

    // Counts from the first entry, where the form opens: MoveTo(3) presses Down twice. Called
    // later in a script it moves entry - 1 places on from where the bar is.
    void MoveTo(int entry) {
        for (int i = 1; i < entry; ++i) script.Extended(ScanDown);
    }

    // From any entry: End is "Exit without Save", one up is "Save and Exit".
    void SaveAndExit() { script.Extended(ScanEnd).Extended(ScanUp).Key(KeyEnter); }

    static int RowOf(int entry) { return 4 + entry; }
    static std::string Field(int entry) { return Text(32, RowOf(entry), 7); }
};

TEST_F(PlayerFormTest, ShowsEveryEntryWithItsLabelValueAndHint) {
    data::PlayerRecord player = MakePlayer(3, "Wren Alcott", "03/14/2025", 1234, 56);
    player.LastQuestion = 17;
    player.TurnOnFactor = 12;
    player.PartnerSex = 1;
    script
        .Check([] {
            EXPECT_EQ(Text(1, 4, 17), "\xC9\xCD[ Edit player ]");
            EXPECT_EQ(AttributeAt(4, 4), Attribute(TitleColors));
            EXPECT_EQ(CharacterAt(80, 16), 188);
            const std::vector<std::string> rows = {
                "Player Name                : Wren Alcott",
                "Last Date Played           : 03/14/2025",
                "Number Answered Correctly  : 1234",
                "Number Answered Incorrectly: 56",
                "Last Question Answered     : 17",
                "Player has recycled?       : No ",
                "Turn On Factor (Today)     : 12",
                "Partner Sex                : Female",
                "Player Sex                 : Male  ",
                "Save and Exit",
                "Exit without Save",
            };
            for (std::size_t i = 0; i < rows.size(); ++i) {
                EXPECT_EQ(Text(3, 5 + static_cast<int>(i), static_cast<int>(rows[i].size())), rows[i]);
            }
            // The bar covers columns 2 to 29 of the chosen entry; column 30 is already in the
            // normal colours, and the value from column 32 on is in the title colours.
            EXPECT_EQ(AttributeAt(31, 5), Attribute(NormalColors));
            EXPECT_EQ(AttributeAt(32, 5), Attribute(TitleColors));
            EXPECT_EQ(AttributeAt(2, 5), Attribute(BarColors));
            EXPECT_EQ(AttributeAt(29, 5), Attribute(BarColors));
            EXPECT_EQ(AttributeAt(30, 5), Attribute(NormalColors));
            EXPECT_EQ(Row(25), PadRight(" Edit Player Name", 80));
        })
        .Extended(ScanEnd)
        .Check([] {
            EXPECT_EQ(Row(25), PadRight(" Do *NOT* Save the player and Return to the player Selection Menu", 80));
        })
        .Extended(ScanUp)
        .Check([] { EXPECT_EQ(Row(25), PadRight(" Save this player and Return to the player Selection Menu", 80)); })
        .Key(KeyEsc);
    // The keys are only queued so far, so this is row 10 before the form covers it; the same row
    // afterwards shows that the form put the screen back.
    const std::string before = Row(10);
    Run([&] { EditPlayer(player); });
    EXPECT_EQ(Row(10), before);
    EXPECT_EQ(RegionDepth(), 0);
}

TEST_F(PlayerFormTest, LeavingWithoutSaveKeepsAll65Bytes) {
    const data::PlayerRecord original = OddPlayer();
    {
        data::PlayerRecord player = original;
        script.Key(KeyEsc);
        Run([&] { EditPlayer(player); });
        EXPECT_EQ(RecordBytes(player), RecordBytes(original));
    }
    {
        // Every kind of change, then "Exit without Save".
        data::PlayerRecord player = original;
        // Enter opens a field, and Enter after the typing accepts it and moves the bar one entry
        // down, so no Down key is needed between these lines. A refused value would keep its field
        // open and swallow the keys meant for the next entry.
        script.Key(KeyEnter).Keys("Other Name").Key(KeyEnter);   // name, on to the date
        script.Key(KeyEnter).Keys("01011990").Key(KeyEnter);     // date
        script.Key(KeyEnter).Keys("99").Key(KeyEnter);           // right
        script.Key(KeyEnter).Keys("98").Key(KeyEnter);           // wrong
        script.Key(KeyEnter).Keys("0").Key(KeyEnter);            // last question
        script.Key(KeyEnter);                                    // recycled
        script.Key(KeyEnter).Keys("20").Key(KeyEnter);           // turn-on factor
        script.Key(KeyEnter).Key(KeyEnter);                      // partner sex, player sex
        script.Extended(ScanEnd).Key(KeyEnter);
        Run([&] { EditPlayer(player); });
        EXPECT_EQ(RecordBytes(player), RecordBytes(original));
    }
}

TEST_F(PlayerFormTest, SaveAndExitKeepsTheChanges) {
    data::PlayerRecord player = OddPlayer();
    // The expected record starts from the same odd bytes, so the fields the script does not touch
    // are compared as well.
    data::PlayerRecord expected = player;
    script.Key(KeyEnter).Keys("Juniper Hale").Key(KeyEnter);
    script.Key(KeyEnter).Keys("07041999").Key(KeyEnter);
    script.Key(KeyEnter).Keys("321").Key(KeyEnter);
    SaveAndExit();
    Run([&] { EditPlayer(player); });
    expected.PlayerName.Set("Juniper Hale");
    expected.LastPlayed.Set("07/04/1999");
    expected.TimesRight = 321;
    EXPECT_EQ(RecordBytes(player), RecordBytes(expected));
    EXPECT_EQ(player.PlayerNumber, 0x1234);
}

// A click on an entry's row, on its name or its value, opens it; a click on
// the frame does nothing; a click on Save and Exit saves.
TEST_F(PlayerFormTest, AClickOnAnEntryOpensItAndOnSaveSaves) {
    data::PlayerRecord player = OddPlayer();
    data::PlayerRecord expected = player;
    script.Click(1, RowOf(3)).Click(50, RowOf(3)).Keys("321").Key(KeyEnter);
    script.Click(4, RowOf(1)).Keys("Juniper Hale").Key(KeyEnter);
    script.Click(10, RowOf(10));
    Run([&] { EditPlayer(player); });
    expected.PlayerName.Set("Juniper Hale");
    expected.TimesRight = 321;
    EXPECT_EQ(RecordBytes(player), RecordBytes(expected));
}

TEST_F(PlayerFormTest, EscInTheNameEmptiesItAndExitWithoutSaveRestoresIt) {
    data::PlayerRecord player = MakePlayer(1, "Rosalind Pike", "01/01/2025", 1, 2);
    data::PlayerRecord emptied;
    // The check copies the record while the form is still open and finds the name already empty:
    // the form changes the caller's record as it goes and puts the old contents back on leaving
    // without a save.
    script.Key(KeyEnter).Key(KeyEsc).Check([&] { emptied = player; }).Extended(ScanEnd).Key(KeyEnter);
    Run([&] { EditPlayer(player); });
    EXPECT_EQ(emptied.PlayerName.Value(), "");
    EXPECT_EQ(player.PlayerName.Value(), "Rosalind Pike");
}

TEST_F(PlayerFormTest, TheDateIsEditedAsItsEightDigitPlaces) {
    // The digits fill the places around the fixed slashes from the left: 0704 gives the first two
    // pairs and leaves four blanks for the year, and in ab1 only the 1 counts and takes the first
    // place.
    const struct {
        const char* description;
        const char* stored;
        std::vector<std::string> keys;  // "" is Enter, "ESC" is Esc
        const char* result;
    } cases[] = {
        {"Enter twice keeps a full date", "12/25/2024", {"", ""}, "12/25/2024"},
        {"eight digits give a new date", "12/25/2024", {"", "03152026", ""}, "03/15/2026"},
        {"the blank date stays blank", "  /  /    ", {"", ""}, "  /  /    "},
        {"Esc keeps the date", "12/25/2024", {"", "ESC"}, "12/25/2024"},
        {"Esc after typing keeps the date", "12/25/2024", {"", "0101", "ESC", "ESC"}, "12/25/2024"},
        {"missing digits stay blank", "12/25/2024", {"", "0704", ""}, "07/04/    "},
        {"letters are not taken", "12/25/2024", {"", "ab1", ""}, "1 /  /    "},
    };
    for (const auto& c : cases) {
        data::PlayerRecord player = MakePlayer(1, "Ada", c.stored, 0, 0);
        MoveTo(2);
        for (const std::string& key : c.keys) {
            if (key.empty()) {
                script.Key(KeyEnter);
            } else if (key == "ESC") {
                script.Key(KeyEsc);
            } else {
                script.Keys(key);
            }
        }
        SaveAndExit();
        Run([&] { EditPlayer(player); });
        EXPECT_EQ(player.LastPlayed.Value(), c.result) << c.description;
    }
}

TEST_F(PlayerFormTest, TheDateFieldShowsItsSlashesWhileEditing) {
    data::PlayerRecord player = MakePlayer(1, "Ada", "  /  /    ", 0, 0);
    MoveTo(2);
    script.Key(KeyEnter)
        .Keys("1225")
        .Check([] { EXPECT_EQ(Text(32, 6, 10), std::string("12/25/") + std::string(4, Fill)); })
        .Key(KeyEnter)
        .Check([] { EXPECT_EQ(Text(32, 6, 10), "12/25/    "); });
    SaveAndExit();
    Run([&] { EditPlayer(player); });
    EXPECT_EQ(player.LastPlayed.Value(), "12/25/    ");
}

struct Typing {
    std::string keys;      // typed, then Enter; "ESC" is Esc as the first key
    std::string reopened;  // what the field shows when it opens again; empty: accepted
};

// One run of the form for a single numeric entry: the typings are made in turn, each later one
// into the field that the one before left open.
struct NumberCase {
    const char* description;
    int entry;
    std::vector<Typing> typing;
    std::int32_t result;
};

// Widens the fields to one type, so one table can hold the results for all of them; an entry not
// listed gives TurnOnFactor, which is right for 7 only.
std::int32_t FieldOf(const data::PlayerRecord& player, int entry) {
    switch (entry) {
    case 3: return player.TimesRight;
    case 4: return player.TimesWrong;
    case 5: return player.LastQuestion;
    default: return player.TurnOnFactor;
    }
}

TEST_F(PlayerFormTest, NumbersReopenUntilAcceptable) {
    OpenBankOf(10);
    // Typing into a reopened field replaces what it shows: after -5 the key 5 gives 5, not -55.
    // For the turn-on factor 0 and 25 pass and 26 does not; 256 would look like 0 if it were cut
    // to the record's one byte before the range check.
    const NumberCase cases[] = {
        {"a large score", 3, {{"123456", ""}}, 123456},
        {"a negative score", 3, {{"-5", "-5"}, {"5", ""}}, 5},
        {"no number stores 0 and reopens on it", 3, {{"1-2", "0"}, {"3", ""}}, 3},
        {"Esc keeps the score", 3, {{"ESC", ""}}, 42},
        {"wrong answers 0", 4, {{"0", ""}}, 0},
        {"last question: the last one", 5, {{"10", ""}}, 10},
        {"last question: 0", 5, {{"0", ""}}, 0},
        {"last question past the last", 5, {{"11", "11"}, {"-1", "-1"}, {"4", ""}}, 4},
        {"turn-on factor 25", 7, {{"25", ""}}, 25},
        {"turn-on factor too high or low", 7, {{"26", "26"}, {"256", "256"}, {"-1", "-1"}, {"1.5", "0"}, {"0", ""}}, 0},
        {"Esc keeps the turn-on factor", 7, {{"ESC", ""}}, 3},
    };
    for (const auto& c : cases) {
        data::PlayerRecord player = MakePlayer(1, "Ada", "  /  /    ", 42, 8);
        player.LastQuestion = 2;
        player.TurnOnFactor = 3;
        MoveTo(c.entry);
        script.Key(KeyEnter);
        for (const Typing& typing : c.typing) {
            if (typing.keys == "ESC") {
                script.Key(KeyEsc);
            } else {
                script.Keys(typing.keys).Key(KeyEnter);
            }
            if (!typing.reopened.empty()) {
                // The field is 7 wide, so -5 shows with five fill characters after it. A text
                // longer than 7 would make the unsigned subtraction wrap round.
                const std::string shown = typing.reopened + std::string(7 - typing.reopened.size(), Fill);
                // shown is captured by copy because it is gone by the time Run makes the check; c
                // still exists then and can be taken by reference.
                script.Check([&c, shown] { EXPECT_EQ(Field(c.entry), shown) << c.description; });
            }
        }
        script.Check([&c] {
            // Accepted: the menu waits again, on the next entry.
            EXPECT_EQ(AttributeAt(2, RowOf(c.entry + 1)), Attribute(BarColors)) << c.description;
        });
        SaveAndExit();
        Run([&] { EditPlayer(player); });
        EXPECT_EQ(FieldOf(player, c.entry), c.result) << c.description;
    }
}

TEST_F(PlayerFormTest, ANumberTypedWithLeadingZerosShowsAsItIsStored) {
    data::PlayerRecord player = MakePlayer(1, "Ada", "  /  /    ", 42, 8);
    MoveTo(7);
    script.Key(KeyEnter).Keys("025").Key(KeyEnter);
    // Redrawn from the number 25, not from the three typed characters, and padded so that nothing
    // of 025 remains.
    script.Check([] { EXPECT_EQ(Text(32, RowOf(7), 7), "25     "); });
    SaveAndExit();
    Run([&] { EditPlayer(player); });
    EXPECT_EQ(player.TurnOnFactor, 25);
}

TEST_F(PlayerFormTest, TogglesFlipTheFlagsAndCoverTheOldWord) {
    data::PlayerRecord player = MakePlayer(1, "Ada", "  /  /    ", 0, 0);
    // Values above 1 count as set too: 2 shows Female and 5 shows Yes, and one Enter makes each of
    // them 0.
    player.PlayerSex = 2;
    player.Recycled = 5;
    MoveTo(6);
    script.Check([] { EXPECT_EQ(Text(32, 10, 3), "Yes"); })
        .Key(KeyEnter)
        .Check([] { EXPECT_EQ(Text(32, 10, 3), "No "); });
    MoveTo(3);  // from entry 7 on to entry 9
    // Player sex goes 2, 0, 1, 0 over the three Enters, and the bar stays on entry 9 instead of
    // moving down.
    script.Check([] { EXPECT_EQ(Text(32, 13, 6), "Female"); })
        .Key(KeyEnter)
        .Check([] {
            EXPECT_EQ(Text(32, 13, 6), "Male  ");
            EXPECT_EQ(AttributeAt(2, 13), Attribute(BarColors));
        })
        .Key(KeyEnter)
        .Check([] { EXPECT_EQ(Text(32, 13, 6), "Female"); })
        .Key(KeyEnter);
    SaveAndExit();
    Run([&] { EditPlayer(player); });
    EXPECT_EQ(player.Recycled, 0);
    EXPECT_EQ(player.PlayerSex, 0);
    EXPECT_EQ(player.PartnerSex, 0);

    // The record of the first run goes in again with both sexes 0: partner sex ends at 1 after one
    // Enter, player sex goes to 1 and back to 0.
    MoveTo(8);
    script.Key(KeyEnter).Key(KeyEnter).Key(KeyEnter);  // partner sex, then player sex twice
    SaveAndExit();
    Run([&] { EditPlayer(player); });
    EXPECT_EQ(player.PartnerSex, 1);
    EXPECT_EQ(player.PlayerSex, 0);
}

}  // namespace
