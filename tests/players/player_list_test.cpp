#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "console/keys.h"
#include "console/record_list.h"
#include "console/region_stack.h"
#include "console/screen.h"
#include "console/text.h"
#include "console/toolkit.h"
#include "data/data_files.h"
#include "platform/dos_error.h"
#include "player_files.h"
#include "players/player_list.h"
#include "support/file_bytes.h"
#include "support/toolkit_fixture.h"

namespace {

using namespace console;
using player_tests::BlankRecordBytes;
using player_tests::MakePlayer;
using player_tests::PlayerFileBytes;
using player_tests::RecordBytes;
using players::PlayerList;
using testing_support::FileBytes;
using testing_support::PutFile;

// The counts differ from player to player, 10 times the number right and the number itself wrong,
// so a record that ended up in the wrong place shows: player 17 has 170 and 17.
std::vector<data::PlayerRecord> NumberedPlayers(int count) {
    std::vector<data::PlayerRecord> players;
    for (int n = 1; n <= count; ++n) {
        players.push_back(MakePlayer(static_cast<std::uint16_t>(n), "Player " + std::to_string(n), "01/02/2025",
                                     n * 10, n));
    }
    return players;
}

// Players 1 to 3, the caller the game appended as player 4, and player 5,
// whom the SYSOP added as "By the SYSOP".
std::vector<data::PlayerRecord> WithNewcomerAndSysopsPlayer(const data::PlayerRecord& newcomer) {
    std::vector<data::PlayerRecord> players = NumberedPlayers(3);
    players.push_back(newcomer);
    // Built from a blank record rather than by MakePlayer: the expected fifth player differs from
    // a blank one in number and name only.
    data::PlayerRecord sysops;
    data::BlankPlayer(sysops);
    sysops.PlayerNumber = 5;
    sysops.PlayerName.Set("By the SYSOP");
    players.push_back(sysops);
    return players;
}

class PlayerListTest : public testing_support::ToolkitTest {
protected:
    void TearDown() override {
        // The player file is a global object and would otherwise stay open into the next test.
        data::PlayerFile.Close();
        ToolkitTest::TearDown();
    }

    // The bytes are written before the file is opened; a test that calls this more than once
    // closes PlayerFile in between.
    void OpenPlayers(const std::string& bytes) {
        PutFile("PLAYERS.DAT", bytes);
        ASSERT_EQ(data::PlayerFile.Open("PLAYERS.DAT"), 0);
    }

    // A bare {} would fit both overloads, so callers with an empty list or text name its type.
    void OpenPlayers(const std::vector<data::PlayerRecord>& players) { OpenPlayers(PlayerFileBytes(players)); }

    void Down(int times) {
        for (int i = 0; i < times; ++i) script.Extended(ScanDown);
    }

    // Columns 5..77 of list row 1..16.
    static std::string ListRowText(int listRow) { return Text(5, 3 + listRow, 73); }
    static std::string NumberOnly(int position) { return RightAligned(position, 5) + std::string(68, ' '); }
    static bool BarOn(int listRow) { return AttributeAt(5, 3 + listRow) == Attribute(BarColors); }
    static bool FormOpen() { return Row(4).find("[ Edit player ]") != std::string::npos; }
    // The game writes into PLAYERS.DAT at this moment of the script, as its
    // own process would: the file's time moves on with each write.
    void GameWrites(std::function<void()> write) {
        script.Check([write = std::move(write)] {
            write();
            static int writesByTheGame = 0;
            std::filesystem::last_write_time("PLAYERS.DAT", std::filesystem::last_write_time("PLAYERS.DAT") +
                                                                 std::chrono::seconds(++writesByTheGame));
        });
    }

    static bool ScreenShows(const std::string& text) {
        for (int row = 1; row <= 25; ++row) {
            if (Row(row).find(text) != std::string::npos) return true;
        }
        return false;
    }
};

TEST_F(PlayerListTest, AnEmptyFileShowsOnlyTheRowNumbers) {
    OpenPlayers(std::vector<data::PlayerRecord>{});
    script
        .Check([] {
            EXPECT_EQ(Text(3, 2, 20), "\xC9\xCD[ Select Player ]\xCD");
            EXPECT_EQ(Text(60, 2, 17), "[    1 /     0  ]");
            EXPECT_EQ(Text(4, 20, 74),
                      " \x18\x19 PgDn PgUp to Move     ENTER to Edit     INS to Insert New Player      ");
            EXPECT_EQ(Text(4, 21, 74),
                      "                          G to Goto #       DEL to Delete Player          ");
            EXPECT_EQ(Text(4, 3, 74),
                      " ##### Player Name                         Last On     Rec?  Right  Wrong ");
            EXPECT_EQ(AttributeAt(4, 3), Attribute(LegendColors));
            for (int k = 1; k <= 16; ++k) EXPECT_EQ(ListRowText(k), NumberOnly(k)) << k;
            EXPECT_TRUE(BarOn(1));
        })
        .Keys("FRfr")
        .Check([] {
            // F and R, in either case, are no commands of this list: the rows stay as they were
            // and no form opens.
            for (int k = 1; k <= 16; ++k) EXPECT_EQ(ListRowText(k), NumberOnly(k)) << k;
            EXPECT_FALSE(FormOpen());
        })
        .Key(KeyEsc);
    const std::string before = Row(10);
    Run([] { PlayerList(); });
    EXPECT_EQ(Row(10), before);
    EXPECT_EQ(RegionDepth(), 0);
    // Looking at an empty list must not write: just the placeholder is in the file.
    EXPECT_EQ(FileBytes("PLAYERS.DAT"), BlankRecordBytes(0));
}

TEST_F(PlayerListTest, RowsShowDateMarkAndCountsInTheirColumns) {
    OpenPlayers({
        MakePlayer(1, "Marlowe Finch", "03/14/2025", 120, 35),
        MakePlayer(2, "Odette Ravensworth", "11/30/2024", 123456, 7, 2),
        MakePlayer(3, "Bartholomew Quincy Aldersgate-Smythe", "  /  /    ", 0, 0),
        MakePlayer(4, "Ivy Shore", "1/2/25", 5, 6, 1),
    });
    script
        .Check([] {
            // The date takes ten columns from 44, and the mark stands 8 blanks after it at 62.
            // With the 6 characters of 1/2/25 in row 4, everything behind the date stands four
            // columns further left, the mark at 58.
            EXPECT_EQ(ListRowText(1), "    1  Marlowe Finch                   03/14/2025        N    120     35 ");
            EXPECT_EQ(Text(44, 4, 10), "03/14/2025");
            EXPECT_EQ(CharacterAt(62, 4), 'N');
            // A six-digit score pushes the wrong answers one column right.
            EXPECT_EQ(ListRowText(2), "    2  Odette Ravensworth              11/30/2024        Y  123456      7");
            // The name is cut to 30 characters.
            EXPECT_EQ(ListRowText(3), "    3  Bartholomew Quincy Aldersgate-    /  /            N      0      0 ");
            // A short date moves the rest of the row left.
            EXPECT_EQ(Text(5, 7, 68), "    4  Ivy Shore                       1/2/25        Y      5      6");
            EXPECT_EQ(ListRowText(5), NumberOnly(5));
            EXPECT_EQ(Text(60, 2, 17), "[    1 /     4  ]");
        })
        .Key(KeyEsc);
    Run([] { PlayerList(); });
}

// Counts of ten digits and more would reach over the right frame: the row
// gives up blanks instead, widest run first, and keeps its numbers whole.
// Scrolling moves only what lies inside the frame, so nothing stays on it.
TEST_F(PlayerListTest, RowsOfWideNumbersStayInsideTheFrame) {
    // Row 2 is the tightest case: 5 for the number, 30 for the name, 10 for the date, 1 for the
    // mark, twice 11 for the counts and five single blanks are exactly 73 columns. The lowest
    // count is written as -2147483647 - 1 because 2147483648 does not fit an int.
    const struct {
        data::PlayerRecord player;
        const char* row;  // columns 5..77
    } cases[] = {
        {MakePlayer(1, "Wide", "01/02/2025", 2147483647, -2147483647),
         "    1  Wide                  01/02/2025        N  2147483647  -2147483647"},
        {MakePlayer(2, std::string(30, 'A'), "01/02/2025", -2147483647 - 1, -2147483647 - 1, 1),
         "    2 AAAAAAAAAAAAAAAAAAAAAAAAAAAAAA 01/02/2025 Y -2147483648 -2147483648"},
        {MakePlayer(3, "Ann", "01/02/2025", 1234567890, 5),
         "    3  Ann                         01/02/2025        N  1234567890      5"},
        {MakePlayer(4, std::string(30, 'B'), "1/2/25", 123456, 7),
         "    4  BBBBBBBBBBBBBBBBBBBBBBBBBBBBBB  1/2/25        N  123456      7    "},
    };
    std::vector<data::PlayerRecord> players;
    // Twenty players, so the 16 visible rows can scroll. The number is the size after the push,
    // which matches the record the player lands in.
    for (int copy = 0; copy < 5; ++copy) {
        for (const auto& c : cases) {
            players.push_back(c.player);
            players.back().PlayerNumber = static_cast<std::uint16_t>(players.size());
        }
    }
    OpenPlayers(players);
    // Gives the screen a pattern of character 176, so text that ran past the frame would show at
    // column 79, and so would anything left on row 4 afterwards.
    FillBackground(15, 1);
    const auto expectFrameWhole = [] {
        for (int row = 4; row <= 19; ++row) {
            EXPECT_EQ(CharacterAt(78, row), 186) << "frame, row " << row;
            EXPECT_EQ(CharacterAt(79, row), 176) << "shadow, row " << row;
            EXPECT_EQ(CharacterAt(3, row + 1), 186) << "nothing wraps, row " << row;
        }
    };
    script.Check([&] {
        for (std::size_t k = 0; k < 4; ++k) {
            const std::string position = RightAligned(static_cast<std::int64_t>(k + 1), 5);
            EXPECT_EQ(ListRowText(static_cast<int>(k + 1)), position + std::string(cases[k].row).substr(5))
                << "row " << k + 1;
        }
        expectFrameWhole();
    });
    // Down on the last row scrolls a line; End then Down twice more.
    script.Extended(ScanEnd).Extended(ScanDown).Extended(ScanDown).Extended(ScanDown);
    // Three lines scrolled: the page runs from player 4 to player 19. Player 19 is the third
    // sample of the fifth copy (18 mod 4 = 2) and player 4 the fourth of the first.
    script.Check([&] {
        EXPECT_EQ(ListRowText(16), "   19" + std::string(cases[2].row).substr(5));
        EXPECT_EQ(ListRowText(1), "    4" + std::string(cases[3].row).substr(5));
        expectFrameWhole();
    });
    script.Key(KeyEsc);
    Run([] { PlayerList(); });
    EXPECT_TRUE(script.ScriptDone());
    EXPECT_EQ(Row(4), std::string(80, static_cast<char>(176))) << "the list leaves nothing behind";
}

TEST_F(PlayerListTest, ItOpensOnTheFirstPageWhateverTheQuestionListLeft) {
    OpenPlayers(NumberedPlayers(40));
    // ListTop and ListRow are shared between the lists. With 40 players, top 20 and row 9 would be
    // a valid place, so only a reset at the start brings the first page up.
    ListTop = 20;
    ListRow = 9;
    script
        .Check([] {
            EXPECT_EQ(Text(5, 4, 15), "    1  Player 1");
            EXPECT_EQ(Text(5, 19, 16), "   16  Player 16");
            EXPECT_TRUE(BarOn(1));
        })
        .Key(KeyEsc);
    Run([] { PlayerList(); });
}

TEST_F(PlayerListTest, ScrolledRowsHaveTheRowFormat) {
    OpenPlayers(NumberedPlayers(20));
    // End takes the bar to the last visible row, not to the last player, so Down then scrolls by
    // one and player 17 is drawn as a new line. Home and Up bring player 1 back in at the top.
    script.Extended(ScanEnd)
        .Extended(ScanDown)
        .Check([] {
            EXPECT_EQ(ListRowText(16), "   17  Player 17                       01/02/2025        N    170     17 ");
            EXPECT_EQ(Text(5, 4, 15), "    2  Player 2");
            EXPECT_TRUE(BarOn(16));
        })
        .Extended(ScanHome)
        .Extended(ScanUp)
        .Check([] {
            EXPECT_EQ(ListRowText(1), "    1  Player 1                        01/02/2025        N     10      1 ");
            EXPECT_TRUE(BarOn(1));
        })
        .Key(KeyEsc);
    Run([] { PlayerList(); });
}

TEST_F(PlayerListTest, EnterOnTheFirstBlankRowCreatesAPlayer) {
    OpenPlayers(std::vector<data::PlayerRecord>{});
    // Whatever the shared buffer held must not reach the new player: the form below opens with an
    // empty name and a blank date.
    data::PlayerBuffer = MakePlayer(9, "Leftover Name", "05/05/2005", 1, 1);
    // Row 2 is blank but not the first blank row, so Enter does nothing there.
    script.Extended(ScanDown)
        .Key(KeyEnter)
        .Check([] { EXPECT_FALSE(FormOpen()); })
        .Extended(ScanUp)
        .Key(KeyEnter)
        .Check([] {
            EXPECT_TRUE(FormOpen());
            EXPECT_EQ(Text(32, 5, 10), std::string(10, ' '));
            EXPECT_EQ(Text(32, 6, 10), "  /  /    ");
        })
        .Key(KeyEsc)
        .Check([] {
            EXPECT_EQ(ListRowText(1), "    1                                    /  /            N      0      0 ");
            EXPECT_EQ(Text(60, 2, 17), "[    1 /     1  ]");
        })
        .Key(KeyEsc);
    Run([] { PlayerList(); });
    // Esc leaves the form without saving, yet the blank player stays in the file.
    EXPECT_EQ(FileBytes("PLAYERS.DAT"), BlankRecordBytes(0) + BlankRecordBytes(1));
}

// A caller's first game appends a player while the list shows the first
// blank row under the bar: Enter there still makes a new player, after the
// game's, and never opens the caller's record for the SYSOP's new one.
TEST_F(PlayerListTest, EnterOnAShownBlankRowTheGameFilledMeanwhileMakesANewPlayer) {
    OpenPlayers(NumberedPlayers(3));
    const data::PlayerRecord newcomer = MakePlayer(4, "New Caller", "12/24/2026", 1, 0);
    Down(3);
    // The file holds records 0 to 3, so offset 260 is its very end and the patch makes it one
    // record longer, while the bar stands on row 4, drawn as blank.
    script.Check([&] { testing_support::PatchFile("PLAYERS.DAT", 4 * 65, RecordBytes(newcomer)); });
    script.Key(KeyEnter)
        .Check([] {
            EXPECT_TRUE(FormOpen());
            EXPECT_EQ(Text(32, 5, 10), std::string(10, ' '));
        })
        .Key(KeyEnter)
        .Keys("By the SYSOP")
        .Key(KeyEnter)
        .Extended(ScanEnd)
        .Extended(ScanUp)
        .Key(KeyEnter)
        .Check([] {
            EXPECT_EQ(Text(5, 7, 17), "    4  New Caller");
            EXPECT_EQ(Text(5, 8, 19), "    5  By the SYSOP");
        })
        .Key(KeyEsc);
    Run([] { PlayerList(); });

    EXPECT_EQ(FileBytes("PLAYERS.DAT"), PlayerFileBytes(WithNewcomerAndSysopsPlayer(newcomer)));
}

TEST_F(PlayerListTest, EnterEditsThePlayerInPlace) {
    const auto players = NumberedPlayers(3);
    OpenPlayers(players);
    Down(1);
    // The first Enter opens the form, the second the name field; afterwards End, Up and Enter
    // choose Save and Exit.
    script.Key(KeyEnter).Key(KeyEnter).Keys("Hazel Dunmore").Key(KeyEnter);
    script.Extended(ScanEnd).Extended(ScanUp).Key(KeyEnter);
    script.Check([] { EXPECT_EQ(Text(5, 5, 20), "    2  Hazel Dunmore"); }).Key(KeyEsc);
    Run([] { PlayerList(); });
    data::PlayerRecord edited = players[1];
    edited.PlayerName.Set("Hazel Dunmore");
    EXPECT_EQ(FileBytes("PLAYERS.DAT"), PlayerFileBytes({players[0], edited, players[2]}));
}

TEST_F(PlayerListTest, InsertAppendsWhereverTheBarStands) {
    const auto players = NumberedPlayers(3);
    OpenPlayers(players);
    Down(1);
    script.Keys("i").Key(KeyEnter).Keys("Nell Ortiz").Key(KeyEnter);
    script.Extended(ScanEnd).Extended(ScanUp).Key(KeyEnter);
    script.Check([] {
        EXPECT_EQ(Text(5, 7, 17), "    4  Nell Ortiz");
        EXPECT_TRUE(BarOn(4));
    });
    // Ins, left without saving, still appends a blank player.
    script.Extended(ScanIns).Key(KeyEsc).Check([] {
        EXPECT_EQ(Text(5, 8, 10), "    5     ");
        EXPECT_TRUE(BarOn(5));
    });
    script.Key(KeyEsc);
    Run([] { PlayerList(); });
    data::PlayerRecord added = MakePlayer(4, "Nell Ortiz", "  /  /    ", 0, 0);
    // The saved player carries the blank date and zero counts, and the second insert stands after
    // him as a blank record.
    EXPECT_EQ(FileBytes("PLAYERS.DAT"), PlayerFileBytes(players) + RecordBytes(added) + BlankRecordBytes(5));
}

TEST_F(PlayerListTest, InsertShowsTheLastPageWithTheNewPlayerOnTheLastRow) {
    OpenPlayers(NumberedPlayers(20));
    // 21 players on 16 rows: the last page starts at 21 - 15 = 6.
    script.Keys("I").Key(KeyEsc).Check([] {
        EXPECT_EQ(Text(5, 4, 15), "    6  Player 6");
        EXPECT_EQ(Text(5, 19, 10), "   21     ");
        EXPECT_TRUE(BarOn(16));
    });
    script.Key(KeyEsc);
    Run([] { PlayerList(); });
}

TEST_F(PlayerListTest, DeleteMovesTheLaterPlayersDownAndCutsTheFile) {
    const auto players = NumberedPlayers(5);
    OpenPlayers(players);
    Down(1);
    script.Keys("d")
        .Check([] {
            EXPECT_TRUE(ScreenShows("PERMENANTLY"));
            EXPECT_TRUE(ScreenShows("player."));
        })
        .Keys("y")
        .Check([] {
            EXPECT_EQ(Text(5, 5, 15), "    2  Player 3");
            EXPECT_EQ(ListRowText(5), NumberOnly(5));
            EXPECT_TRUE(BarOn(2));
        })
        .Key(KeyEsc);
    Run([] { PlayerList(); });
    std::vector<data::PlayerRecord> expected = {players[0], players[2], players[3], players[4]};
    // Each player takes the number of the record he moved to: the former player 3 is stored as 2.
    for (std::size_t i = 0; i < expected.size(); ++i) expected[i].PlayerNumber = static_cast<std::uint16_t>(i + 1);
    EXPECT_EQ(FileBytes("PLAYERS.DAT"), PlayerFileBytes(expected));
}

// A caller's first game appends a player while the SYSOP is asked to
// confirm a delete: the newcomer moves down with the others and stays.
TEST_F(PlayerListTest, DeleteKeepsAPlayerTheGameAddedWhileItWasConfirmed) {
    const auto players = NumberedPlayers(5);
    OpenPlayers(players);
    const data::PlayerRecord newcomer = MakePlayer(6, "New Caller", "12/24/2026", 1, 0);
    Down(1);
    script.Keys("D");
    // The box is open and the file ends at 390, 6 times 65, so the newcomer becomes record 6. The
    // delete has to go by the file's size after the Yes: one taken before would lose him.
    script.Check([&] { testing_support::PatchFile("PLAYERS.DAT", 6 * 65, RecordBytes(newcomer)); });
    script.Keys("Y").Check([] { EXPECT_EQ(Text(5, 8, 17), "    5  New Caller"); }).Key(KeyEsc);
    Run([] { PlayerList(); });

    std::vector<data::PlayerRecord> expected = {players[0], players[2], players[3], players[4], newcomer};
    for (std::size_t i = 0; i < expected.size(); ++i) expected[i].PlayerNumber = static_cast<std::uint16_t>(i + 1);
    EXPECT_EQ(FileBytes("PLAYERS.DAT"), PlayerFileBytes(expected));
}

TEST_F(PlayerListTest, DeletingTheLastPlayerLeavesOnlyItsNumber) {
    const auto players = NumberedPlayers(5);
    OpenPlayers(players);
    // Nobody stands behind player 5, so the file is just cut by one record, and the bar stays on a
    // row that is now blank.
    Down(4);
    script.Extended(ScanDel)
        .Keys("Y")
        .Check([] {
            EXPECT_EQ(ListRowText(5), NumberOnly(5));
            EXPECT_TRUE(BarOn(5));
        })
        .Key(KeyEsc);
    Run([] { PlayerList(); });
    EXPECT_EQ(FileBytes("PLAYERS.DAT"), PlayerFileBytes({players[0], players[1], players[2], players[3]}));
}

TEST_F(PlayerListTest, DeleteDoesNothingWhereThereIsNothingToDelete) {
    const struct {
        const char* description;
        int players;
        int bar;
    } cases[] = {
        {"the last remaining player", 1, 1},
        {"the first blank row", 5, 6},
        {"a row further down", 5, 9},
    };
    // Both the D key and Del are tried, and the question must not even appear. In a file of one
    // player that player stays, so a delete cannot empty the list.
    for (const auto& c : cases) {
        OpenPlayers(NumberedPlayers(c.players));
        Down(c.bar - 1);
        script.Keys("D")
            .Check([&c] { EXPECT_FALSE(ScreenShows("PERMENANTLY")) << c.description; })
            .Extended(ScanDel)
            .Check([&c] { EXPECT_FALSE(ScreenShows("PERMENANTLY")) << c.description; })
            .Key(KeyEsc);
        Run([] { PlayerList(); });
        EXPECT_EQ(FileBytes("PLAYERS.DAT"), PlayerFileBytes(NumberedPlayers(c.players))) << c.description;
        data::PlayerFile.Close();
    }
}

TEST_F(PlayerListTest, AnsweringNoKeepsThePlayer) {
    OpenPlayers(NumberedPlayers(3));
    script.Keys("D").Keys("N").Key(KeyEsc);
    Run([] { PlayerList(); });
    EXPECT_EQ(FileBytes("PLAYERS.DAT"), PlayerFileBytes(NumberedPlayers(3)));
}

TEST_F(PlayerListTest, GoToPutsTheNumberOnTheLastRow) {
    OpenPlayers(NumberedPlayers(40));
    // There is no player 41 among 40, so the prompt stays open and takes the next number. 25 then
    // goes on the last row, and the page starts at 25 - 15 = 10.
    script.Keys("g")
        .Check([] {
            EXPECT_EQ(Text(11, 11, 19), " Goto player #     ");
            EXPECT_EQ(Row(25), PadRight(" Move directly to a specific player #", 80));
        })
        .Keys("41")
        .Key(KeyEnter)
        .Keys("25")
        .Key(KeyEnter)
        .Check([] {
            EXPECT_EQ(Text(5, 4, 16), "   10  Player 10");
            EXPECT_EQ(Text(5, 19, 16), "   25  Player 25");
            EXPECT_TRUE(BarOn(16));
            EXPECT_EQ(Row(25), PadRight(" Move directly to a specific player #", 80));
        })
        .Key(KeyEsc);
    Run([] { PlayerList(); });
}

// The game counts players from record 1: a file that lost even its
// placeholder gets it back before the first player is written.
// A full player file adds no player by Insert, nor by Enter on the first
// blank row (reached here after a delete from a larger file made elsewhere).
TEST_F(PlayerListTest, AFullPlayerFileAddsNothing) {
    OpenPlayers(PlayerFileBytes({}));
    // The size is changed from outside, so the file is closed meanwhile and opened again. 32769
    // records are the placeholder and 32768 players, one more than the limit of 32767.
    data::PlayerFile.Close();
    std::filesystem::resize_file("PLAYERS.DAT", 32769 * data::PlayerRecordSize);
    ASSERT_EQ(data::PlayerFile.Open("PLAYERS.DAT"), 0);
    ASSERT_EQ(data::WritePlayer(32768, MakePlayer(32768, "Last One", "12/24/2025", 5, 6)), 0);
    // Queues the check and the Enter that closes the box; called once for each way of adding.
    const auto expectFullBox = [this] {
        script.Check([] {
            EXPECT_NE(Row(11).find("The player file is full (32767 players)."), std::string::npos);
            EXPECT_NE(Row(12).find("Player NOT added."), std::string::npos);
        });
        script.Key(KeyEnter);
    };
    // Go to takes only players that exist, so number 32768 is reached first and then deleted. That
    // leaves the file exactly full with the bar on the first blank row, which the header shows as
    // 32768 / 32767.
    script.Key('g').Keys("32768").Key(KeyEnter);
    script.Key('d').Key('y');
    std::string before;
    script.Check([&before] {
        EXPECT_EQ(Text(61, 2, 13), "32768 / 32767");
        before = FileBytes("PLAYERS.DAT");
    });
    script.Key(KeyEnter);
    expectFullBox();
    script.Key('i');
    expectFullBox();
    script.Check([] { EXPECT_FALSE(FormOpen()); });
    script.Key(KeyEsc);
    Run([] { PlayerList(); });
    EXPECT_TRUE(script.ScriptDone());
    EXPECT_EQ(before.size(), 32768 * data::PlayerRecordSize);
    // Compared with == inside EXPECT_TRUE, so a mismatch does not print two files of over 2
    // million bytes.
    EXPECT_TRUE(FileBytes("PLAYERS.DAT") == before);
}

TEST_F(PlayerListTest, AFileWithoutAnyRecordGetsItsPlaceholderFirst) {
    OpenPlayers(std::string{});
    // Enter makes player 1 on the first row, the first Esc leaves the form and the second the
    // list; the file then holds two records though it started with none.
    script.Key(KeyEnter).Key(KeyEsc).Key(KeyEsc);
    Run([] { PlayerList(); });
    EXPECT_EQ(FileBytes("PLAYERS.DAT"), BlankRecordBytes(0) + BlankRecordBytes(1));
    data::PlayerFile.Close();

    OpenPlayers(std::string{});
    script.Keys("I").Key(KeyEsc).Key(KeyEsc);
    Run([] { PlayerList(); });
    EXPECT_EQ(FileBytes("PLAYERS.DAT"), BlankRecordBytes(0) + BlankRecordBytes(1));
}

// The game updates the player open in the form: saving puts only the SYSOP's
// edit over the record as the game left it; leaving without saving writes
// nothing, so the file holds exactly the game's bytes.
TEST_F(PlayerListTest, TheFormsSaveKeepsWhatTheGameChangedMeanwhile) {
    for (const bool save : {true, false}) {
        SCOPED_TRACE(save ? "Save and Exit" : "Exit without Save");
        OpenPlayers(NumberedPlayers(3));
        // Differs from the stored player 2 in three fields the SYSOP does not touch, so the merge
        // is visible: his name and the game's values have to end up in one record.
        data::PlayerRecord byTheGame = NumberedPlayers(3)[1];
        byTheGame.LastQuestion = 9;
        byTheGame.TimesRight = 1234567;
        byTheGame.LastPlayed.Set("12/24/2026");
        script.Extended(ScanDown).Key(KeyEnter);
        script.Key(KeyEnter).Keys("New Name").Key(KeyEnter);
        // The name is typed but not yet saved when record 2, at offset 130, changes on disk.
        script.Check([&] { testing_support::PatchFile("PLAYERS.DAT", 2 * 65, RecordBytes(byTheGame)); });
        if (save) {
            script.Extended(ScanEnd).Extended(ScanUp).Key(KeyEnter);
        } else {
            script.Key(KeyEsc);
        }
        script.Key(KeyEsc);
        Run([] { PlayerList(); });
        EXPECT_TRUE(script.ScriptDone());

        std::vector<data::PlayerRecord> expected = NumberedPlayers(3);
        expected[1] = byTheGame;
        if (save) expected[1].PlayerName.Set("New Name");
        EXPECT_EQ(FileBytes("PLAYERS.DAT"), PlayerFileBytes(expected));
        data::PlayerFile.Close();
    }
}

// A caller's first game appends a player while the SYSOP's insert form is
// open; the SYSOP's new player goes after it, and the game's stays.
TEST_F(PlayerListTest, InsertKeepsAPlayerTheGameAddedWhileTheFormWasOpen) {
    OpenPlayers(NumberedPlayers(3));
    const data::PlayerRecord newcomer = MakePlayer(4, "New Caller", "12/24/2026", 1, 0);
    script.Keys("I").Key(KeyEnter).Keys("By the SYSOP").Key(KeyEnter);
    // When Insert was pressed record 4 was free; at the save it is taken, so the new player's
    // place has to be found from the file as it is then.
    script.Check([&] { testing_support::PatchFile("PLAYERS.DAT", 4 * 65, RecordBytes(newcomer)); });
    script.Extended(ScanEnd).Extended(ScanUp).Key(KeyEnter);
    script.Check([] { EXPECT_EQ(Text(5, 8, 19), "    5  By the SYSOP"); });
    script.Key(KeyEsc);
    Run([] { PlayerList(); });
    EXPECT_TRUE(script.ScriptDone());

    EXPECT_EQ(FileBytes("PLAYERS.DAT"), PlayerFileBytes(WithNewcomerAndSysopsPlayer(newcomer)));
}

// PLAYERS.DAT removed while the list is open: the save says so and no file
// of that name is made.
TEST_F(PlayerListTest, ASaveAfterThePlayerFileWasRemovedWritesNothing) {
    OpenPlayers(NumberedPlayers(3));
    script.Key(KeyEnter).Key(KeyEnter).Keys("Lost").Key(KeyEnter);
    script.Check([] { ASSERT_TRUE(std::filesystem::remove("PLAYERS.DAT")); });
    script.Extended(ScanEnd).Extended(ScanUp).Key(KeyEnter);
    script.Check([] { EXPECT_EQ(Text(8, 11, 63), "PLAYERS.DAT was replaced or removed; restart SparkEd to see it."); });
    script.Key(KeyEnter).Key(KeyEsc);
    Run([] { PlayerList(); });
    EXPECT_TRUE(script.ScriptDone());
    EXPECT_FALSE(std::filesystem::exists("PLAYERS.DAT"));
}

// The tests arm their faults from inside the script, right before the key that starts the
// operation, because the count starts there; file operations made earlier would use it up
// otherwise.
class PlayerListFailureTest : public PlayerListTest {
protected:
    // Queues the check of the error box and the Enter that closes it, so it has to be called where
    // the box is expected in the order of keys.
    void ExpectErrorBox(int error) {
        script
            .Check([error] {
                EXPECT_NE(Row(11).find("Error #" + std::to_string(error) + " writing PLAYERS.DAT"), std::string::npos)
                    << Row(11);
                EXPECT_NE(Row(12).find("Changes NOT saved."), std::string::npos) << Row(12);
                EXPECT_EQ(AttributeAt(3, 10), Attribute(AlertColors));
            })
            .Key(KeyEnter);
    }
};

TEST_F(PlayerListFailureTest, AFailedEditWriteIsReported) {
    OpenPlayers(NumberedPlayers(3));
    script.Key(KeyEnter).Key(KeyEnter).Keys("Lost Name").Key(KeyEnter);
    script.Extended(ScanEnd).Extended(ScanUp)
        // After the save: the player read again for the merge, then its write.
        .Check([] { platform::FailFileOperation(2, platform::DosShortWrite); })
        .Key(KeyEnter);
    ExpectErrorBox(platform::DosShortWrite);
    script.Key(KeyEsc);
    Run([] { PlayerList(); });
    EXPECT_EQ(FileBytes("PLAYERS.DAT"), PlayerFileBytes(NumberedPlayers(3)));
}

TEST_F(PlayerListFailureTest, AFailedInsertWriteIsReported) {
    OpenPlayers(NumberedPlayers(3));
    script.Keys("I")
        // After the form: the size of the file, where the player goes, then its write.
        .Check([] { platform::FailFileOperation(2, platform::DosAccessDenied); })
        .Key(KeyEsc);
    ExpectErrorBox(platform::DosAccessDenied);
    // No player 4 appears in the list either: its row shows the bare number.
    script.Check([] { EXPECT_EQ(ListRowText(4), NumberOnly(4)); }).Key(KeyEsc);
    Run([] { PlayerList(); });
    EXPECT_EQ(FileBytes("PLAYERS.DAT"), PlayerFileBytes(NumberedPlayers(3)));
}

// The moves made before the failure are undone: no player is there twice.
TEST_F(PlayerListFailureTest, AFailedDeleteLeavesEveryPlayerAsHeWas) {
    const auto players = NumberedPlayers(5);
    OpenPlayers(players);
    Down(1);
    // After the Yes: the size of the file, read 2, the journal made, written
    // and synced, its directory synced, read 3, write 2, read 4, write 3
    // (broken off half way).
    script.Keys("D")
        .Check([] { platform::InjectFileFault(10, platform::DosShortWrite, platform::FaultKind::Short); })
        .Keys("Y");
    ExpectErrorBox(platform::DosShortWrite);
    script.Key(KeyEsc);
    Run([] { PlayerList(); });
    EXPECT_EQ(FileBytes("PLAYERS.DAT"), PlayerFileBytes(players));
}

// Where the disk refuses every write from the failure on, the moves cannot
// be undone, and the box says what that may have left.
TEST_F(PlayerListFailureTest, ADeleteThatCannotBeUndoneSaysAPlayerMayBeThereTwice) {
    const auto players = NumberedPlayers(5);
    OpenPlayers(players);
    Down(1);
    script.Keys("D")
        .Check([] { platform::InjectFileFault(10, platform::DosAccessDenied, platform::FaultKind::FromThenOn); })
        .Keys("Y")
        .Check([] {
            EXPECT_NE(Row(11).find("Error #5 writing PLAYERS.DAT"), std::string::npos) << Row(11);
            EXPECT_NE(Row(12).find("A record may be stored twice!"), std::string::npos) << Row(12);
            platform::FailFileOperation(0, 0);
        })
        .Key(KeyEnter)
        .Key(KeyEsc);
    Run([] { PlayerList(); });
    data::PlayerRecord moved = players[2];
    moved.PlayerNumber = 2;
    EXPECT_EQ(FileBytes("PLAYERS.DAT"), PlayerFileBytes({players[0], moved, players[2], players[3], players[4]}));
}

TEST_F(PlayerListFailureTest, AFailedTruncationIsReported) {
    const auto players = NumberedPlayers(5);
    OpenPlayers(players);
    Down(4);
    // After the Yes: the size of the file, read 5, the journal made, written
    // and synced, its directory synced, then the cut.
    script.Keys("D").Check([] { platform::FailFileOperation(7, platform::DosAccessDenied); }).Keys("Y");
    ExpectErrorBox(platform::DosAccessDenied);
    script.Key(KeyEsc);
    Run([] { PlayerList(); });
    EXPECT_EQ(FileBytes("PLAYERS.DAT"), PlayerFileBytes(players));
}

// The game appends a caller and counts answers while the SYSOP looks at the
// list: the rows and the count follow at the next tick, nothing is written.
TEST_F(PlayerListTest, TheListFollowsThePlayersTheGameAddsAndScores) {
    OpenPlayers(NumberedPlayers(3));
    const data::PlayerRecord newcomer = MakePlayer(4, "New Caller", "12/24/2026", 1, 0);
    data::PlayerRecord scored = NumberedPlayers(3)[1];
    scored.TimesRight = 77;
    scored.TimesWrong = 5;
    Down(1);
    GameWrites([&] { testing_support::PatchFile("PLAYERS.DAT", 4 * 65, RecordBytes(newcomer)); });
    script.Seconds(1).Check([] {
        EXPECT_EQ(Text(5, 7, 17), "    4  New Caller");
        EXPECT_EQ(Text(61, 2, 13), "    2 /     4");
        EXPECT_TRUE(BarOn(2));
    });
    GameWrites([&] { testing_support::PatchFile("PLAYERS.DAT", 2 * 65, RecordBytes(scored)); });
    script.Seconds(1).Check([] {
        EXPECT_EQ(ListRowText(2).substr(59), "    77      5 ");
        EXPECT_TRUE(BarOn(2));
    });
    script.Key(KeyEsc);
    Run([] { PlayerList(); });
    std::vector<data::PlayerRecord> expected = NumberedPlayers(3);
    expected[1] = scored;
    expected.push_back(newcomer);
    EXPECT_EQ(FileBytes("PLAYERS.DAT"), PlayerFileBytes(expected));
}

// Another program cut the file while the bar stood on its last player.
TEST_F(PlayerListTest, PlayersRemovedByAnotherProgramLeaveTheBarOnTheLastOne) {
    OpenPlayers(NumberedPlayers(20));
    Down(16);
    script.Check([] { EXPECT_EQ(Text(61, 2, 13), "   17 /    20"); });
    GameWrites([] { std::filesystem::resize_file("PLAYERS.DAT", 6 * 65); });
    script.Seconds(1).Check([] {
        EXPECT_EQ(Text(61, 2, 13), "    5 /     5");
        EXPECT_TRUE(BarOn(5));
        EXPECT_EQ(ListRowText(1).substr(0, 15), "    1  Player 1");
        EXPECT_EQ(ListRowText(6), NumberOnly(6));
    });
    script.Key(KeyEsc);
    Run([] { PlayerList(); });
    EXPECT_EQ(FileBytes("PLAYERS.DAT"), PlayerFileBytes(NumberedPlayers(5)));
}

}  // namespace
