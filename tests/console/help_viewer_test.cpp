#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "console/help_viewer.h"
#include "console/key_reader.h"
#include "console/keys.h"
#include "console/region_stack.h"
#include "console/screen.h"
#include "console/text.h"
#include "console/toolkit.h"
#include "platform/backend.h"
#include "platform/dos_error.h"
#include "platform/dos_file.h"
#include "platform/keyboard.h"
#include "platform/video.h"
#include "support/child_process.h"
#include "support/file_bytes.h"
#include "support/toolkit_fixture.h"

namespace {

using testing_support::PutFile;
using testing_support::ToolkitTest;
using namespace console;

// The same number as the letter C, which is why F9 acts as that hot key in the menu test below.
constexpr std::uint8_t ScanF9 = 67;
constexpr std::uint8_t ThumbCharacter = 8;
constexpr std::uint8_t LegendAttribute = 0x1F;

const std::string CurrentAreaHint = " Read the help screen for the menu you are currently at";
const std::string InputPromptsHint = " Read the general help screen for all input prompt types";
const std::string ExitHelpHint = " Exit the help system and return to the program";

struct PressedKey {
    bool Extended;
    std::uint8_t Code;
};

PressedKey Plain(std::uint8_t code) { return {false, code}; }
PressedKey Scan(std::uint8_t code) { return {true, code}; }

std::string HelpRecord(const std::string& text) {
    std::string record(71, '\0');
    record[0] = static_cast<char>(text.size());
    text.copy(record.data() + 1, std::min<std::size_t>(text.size(), 70));
    return record;
}

std::string LineText(int line) { return "Help line " + std::to_string(line); }

std::vector<std::string> NumberedLines(int count) {
    std::vector<std::string> lines;
    for (int line = 1; line <= count; ++line) {
        lines.push_back(LineText(line));
    }
    return lines;
}

// Record 0 is a blank placeholder; line i is record i.
void WriteHelpFile(const std::filesystem::path& path, const std::vector<std::string>& lines,
                   const std::string& trailing = "") {
    // The placeholder keeps line numbers and record numbers equal: 30 lines make 31 records, 2201
    // bytes. The trailing bytes are added as they are, so a test can append a damaged or
    // incomplete record.
    std::string bytes = HelpRecord("");
    for (const std::string& line : lines) {
        bytes += HelpRecord(line);
    }
    PutFile(path, bytes + trailing);
}

class HelpViewerTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        // The build tree's own help files must not stand in for a missing one.
        savedDirectories_ = HelpDirectories;
        // Leaves the working directory as the only place to look, so a test decides by its own
        // files what is found.
        HelpDirectories.clear();
        // As after any prompt: the clock second is already known.
        SecondTicked();
    }

    // The list outlives the test, so it goes back to what it was; otherwise later tests would
    // inherit the emptied one.
    void TearDown() override {
        HelpDirectories = savedDirectories_;
        ToolkitTest::TearDown();
    }

    // Queues the key only; it takes effect once Run starts the viewer.
    void Press(const PressedKey& key) {
        if (key.Extended) {
            script.Extended(key.Code);
        } else {
            script.Key(key.Code);
        }
    }

    // Opens "Current Area", presses the keys, runs check, then leaves with Esc.
    void ViewAreaHelp(const std::vector<PressedKey>& keys, const std::function<void()>& check) {
        // The menu bar starts on Current Area, so Enter alone opens that page.
        script.Key(KeyEnter);
        for (const PressedKey& key : keys) {
            Press(key);
        }
        // One Esc is enough: from the page view it leaves the help system altogether and does not
        // go back to the menu.
        script.Check(check).Key(KeyEsc);
        Run([] { ShowHelp(""); });
        EXPECT_TRUE(script.ScriptDone());
    }

    // Text rows 3..22 show help lines from top on; the bar's column 74 is left out.
    static void ExpectPage(int top, int lineCount) {
        for (int row = 3; row <= 22; ++row) {
            const int line = top + row - 3;
            const std::string expected = line <= lineCount ? LineText(line) : "";
            EXPECT_EQ(Text(5, row, 69), PadRight(expected, 69)) << "row " << row;
        }
    }

    // Searches the track between the two arrows, rows 2 to 19. The result 0 is no valid row and
    // means that no thumb was drawn.
    static int ThumbRow() {
        for (int row = 2; row <= 19; ++row) {
            if (CharacterAt(74, row) == ThumbCharacter) {
                return row;
            }
        }
        return 0;
    }

    // Cells the help window writes but does not save: the ends of the bottom
    // row keep its hint, and the scroll bar's up arrow stands on the status
    // line row (the clock's next tick covers it).
    static bool OutsideHelpArea(std::size_t cell) {
        // Cells are numbered row by row from 0, screen positions from 1: cell 1920 is column 1 of
        // row 25, and cell 73 is column 74 of row 1.
        const std::size_t column = cell % 80 + 1;
        const std::size_t row = cell / 80 + 1;
        return (row == 25 && (column < 4 || column > 77)) || (row == 1 && column == 74);
    }

    // Compares characters and colours of the whole screen. Pass false after help has closed over
    // another screen, to skip the cells it does not save.
    static void ExpectScreen(const platform::CellArray& expected, bool withUnsavedCells = true) {
        const platform::CellArray& actual = platform::Cells();
        for (std::size_t cell = 0; cell < actual.size(); ++cell) {
            if (!withUnsavedCells && OutsideHelpArea(cell)) {
                continue;
            }
            if (!(actual[cell] == expected[cell])) {
                ADD_FAILURE() << "cell at column " << cell % 80 + 1 << ", row " << cell / 80 + 1
                              << " differs; the screen:\n"
                              << platform::ScreenDump();
                // Stops at the first difference, so that one screen dump is printed and not one
                // for each cell.
                return;
            }
        }
    }

    // A screen whose restoring can be seen: the background pattern and a hint.
    static void DrawBusyScreen() {
        FillBackground(15, 1);
        ShowPrompt(" A hint of the screen beneath", BarColors.Fore, BarColors.Back);
    }

    // The directories the program itself would look in.
    const std::vector<std::string>& DefaultDirectories() const { return savedDirectories_; }

private:
    std::vector<std::string> savedDirectories_;
};

TEST_F(HelpViewerTest, DrawsTheWindowTheMenuAndThePageLegend) {
    WriteHelpFile(".hlp", NumberedLines(30));
    script
        .Check([] {
            EXPECT_EQ(CharacterAt(4, 2), 201);
            EXPECT_EQ(CharacterAt(76, 2), 187);
            EXPECT_EQ(CharacterAt(4, 24), 200);
            EXPECT_EQ(CharacterAt(76, 24), 188);
            EXPECT_EQ(Text(6, 2, 15), "[ Help System ]");
            // Inside the brackets the title has its own colour; the bracket itself, one column to
            // the left, has that of the frame.
            EXPECT_EQ(AttributeAt(7, 2), Attribute(TitleColors));
            EXPECT_EQ(AttributeAt(6, 2), Attribute(NormalColors));
            EXPECT_EQ(Text(20, 5, 12), "[ Help on: ]");
            EXPECT_EQ(Text(21, 6, 12), "Current Area");
            EXPECT_EQ(Text(21, 7, 13), "Input Prompts");
            EXPECT_EQ(Text(21, 8, 9), "EXIT HELP");
            EXPECT_EQ(AttributeAt(21, 6), Attribute(BarColors)) << "the bar starts on Current Area";
            EXPECT_EQ(AttributeAt(21, 7), Attribute(NormalColors));
            EXPECT_FALSE(platform::CursorVisible());
        })
        .Key(KeyEnter)
        .Check([] {
            const std::string legend = std::string(" \x18\x19") +
                                       " = Up/Dn  PgUp/Pg = Up/Dn  [HOME]/[END] = Top/End of File  [ESC]/Q  ";
            EXPECT_EQ(Text(5, 23, 71), legend);
            EXPECT_EQ(AttributeAt(5, 23), LegendAttribute);
            EXPECT_EQ(AttributeAt(75, 23), LegendAttribute);
            ExpectPage(1, 30);
            EXPECT_EQ(AttributeAt(5, 3), Attribute(NormalColors));
            // The bar is one row higher than the text: its arrows stand in rows 1 and 20, the text
            // runs from row 3 to row 22.
            EXPECT_EQ(CharacterAt(74, 1), 30) << "the up arrow stands on the top screen row";
            EXPECT_EQ(CharacterAt(74, 20), 31);
            EXPECT_EQ(CharacterAt(74, 2), 176);
            EXPECT_EQ(AttributeAt(74, 20), LegendAttribute);
        })
        .Key(KeyEsc);
    Run([] { ShowHelp(""); });
}

TEST_F(HelpViewerTest, PagesThroughThirtyLines) {
    // A page has 20 rows, so the last possible top for 30 lines is 30 - 20 + 1 = 11, and PgDn from
    // 1 stops there instead of at 21. Capital P and H act like Down and Up, whose codes they
    // share, but plain I, G and O do not act as PgUp, Home and End.
    const struct {
        const char* name;
        std::vector<PressedKey> keys;
        int top;
    } cases[] = {
        {"Down", {Scan(ScanDown)}, 2},
        {"Down ten times", std::vector<PressedKey>(10, Scan(ScanDown)), 11},
        {"Down eleven times", std::vector<PressedKey>(11, Scan(ScanDown)), 11},
        {"End", {Scan(ScanEnd)}, 11},
        {"End then Home", {Scan(ScanEnd), Scan(ScanHome)}, 1},
        {"PgDn", {Scan(ScanPgDn)}, 11},
        {"PgDn then PgUp", {Scan(ScanPgDn), Scan(ScanPgUp)}, 1},
        {"Up at the top", {Scan(ScanUp)}, 1},
        {"Enter and Tab step down", {Plain(KeyEnter), Plain(KeyTab)}, 3},
        {"Shift-Tab steps up", {Scan(ScanDown), Scan(ScanDown), Plain(KeyShiftTab)}, 2},
        {"P steps down", {Plain('P')}, 2},
        {"p does not", {Plain('p')}, 1},
        {"H steps up", {Scan(ScanDown), Scan(ScanDown), Plain('H')}, 2},
        {"h does not", {Scan(ScanDown), Plain('h')}, 2},
        {"plain I is no PgUp", {Scan(ScanPgDn), Plain('I')}, 11},
        {"plain G is no Home", {Scan(ScanDown), Plain('G')}, 2},
        {"plain O is no End", {Plain('O')}, 1},
        {"F1 does nothing", {Scan(ScanF1)}, 1},
        {"extended q does not leave", {Scan('q'), Scan(ScanDown)}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The new backend drops whatever a failed case may have left in the script.
        script = platform::VirtualBackend();
        WriteHelpFile(".hlp", NumberedLines(30));
        ViewAreaHelp(c.keys, [&] { ExpectPage(c.top, 30); });
    }
}

TEST_F(HelpViewerTest, PastedTextIsNoCommandInThePageView) {
    WriteHelpFile(".hlp", NumberedLines(30));
    script.Key(KeyEnter).Paste("PPPq\r").Check([] { ExpectPage(1, 30); }).Extended(ScanDown);
    script.Check([] { ExpectPage(2, 30); }).Key(KeyEsc);
    Run([] { ShowHelp(""); });
    EXPECT_TRUE(script.ScriptDone());
}

// With fewer lines than rows the only valid top is 1, so neither direction may scroll the text out
// of sight.
TEST_F(HelpViewerTest, FiveLinesNeverMove) {
    WriteHelpFile(".hlp", NumberedLines(5));
    ViewAreaHelp({Scan(ScanDown), Scan(ScanPgDn), Scan(ScanEnd), Plain(KeyEnter)}, [] { ExpectPage(1, 5); });
    ViewAreaHelp({Scan(ScanUp), Scan(ScanPgUp), Scan(ScanHome)}, [] { ExpectPage(1, 5); });
}

TEST_F(HelpViewerTest, ThumbStaysOnTheTrack) {
    const struct {
        const char* name;
        int lines;
        std::vector<PressedKey> keys;
        int row;
    } cases[] = {
        {"30 lines, first page", 30, {}, 13},
        {"30 lines, last page", 30, {Scan(ScanEnd)}, 19},
        {"30 lines, one down", 30, {Scan(ScanDown)}, 13},
        {"21 lines", 21, {}, 18},
        {"exactly one page", 20, {}, 19},
        {"5 lines, fewer than a page", 5, {}, 19},
        {"an empty help text", 0, {}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        script = platform::VirtualBackend();
        WriteHelpFile(".hlp", NumberedLines(c.lines));
        ViewAreaHelp(c.keys, [&] {
            EXPECT_EQ(ThumbRow(), c.row);
            EXPECT_EQ(CharacterAt(74, 1), 30);
            EXPECT_EQ(CharacterAt(74, 20), 31) << "the thumb never covers the down arrow";
        });
    }
}

TEST_F(HelpViewerTest, EmptyHelpFileShowsABlankPage) {
    // There is not even a placeholder record. The file exists, so this is an empty page and not
    // the message for a missing file.
    PutFile(".hlp", "");
    ViewAreaHelp({Scan(ScanDown), Scan(ScanEnd)}, [] {
        ExpectPage(1, 0);
        EXPECT_EQ(ThumbRow(), 2);
    });
}

TEST_F(HelpViewerTest, ScrollBarThumbPlacement) {
    // The bar starts in row 3 with length 6, so the arrows are in rows 3 and 9 and the track has
    // five rows between them. 1 of 4 gives offset 2 and row 5. Positions below 0 or above the
    // total end at the track's ends, and a total of 0 puts the thumb at the top without dividing.
    const struct {
        std::int32_t position, total;
        int row;
    } cases[] = {
        {1, 4, 5},   // Trunc(0.25 x 4) + 1 = 2
        {2, 3, 6},   // Trunc(2.67) + 1 = 3
        {0, 4, 4},   {4, 4, 8}, {9, 4, 8}, {-3, 4, 4}, {0, 0, 4}, {7, 0, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.position << " of " << c.total);
        // Clears the last case's bar; the blanks checked above and below the new one depend on it.
        platform::ResetVideo();
        DrawScrollBar(10, 3, 6, c.position, c.total);
        EXPECT_EQ(CharacterAt(10, 3), 30);
        EXPECT_EQ(CharacterAt(10, 9), 31);
        for (int row = 4; row <= 8; ++row) {
            EXPECT_EQ(CharacterAt(10, row), row == c.row ? ThumbCharacter : 176) << "row " << row;
        }
        for (int row = 3; row <= 9; ++row) {
            EXPECT_EQ(AttributeAt(10, row), LegendAttribute);
        }
        EXPECT_EQ(CharacterAt(10, 10), ' ');
        EXPECT_EQ(CharacterAt(10, 2), ' ');
    }
}

// The menu compares the bare code and ignores whether the key was extended. So F9 works as C (67),
// PgUp as I (73) and PgDn as Q (81), while the small letters do nothing.
TEST_F(HelpViewerTest, MenuHotKeysAreRawCodes) {
    enum class Outcome { Leaves, AreaHelp, PromptHelp, Nothing };
    const struct {
        const char* name;
        PressedKey key;
        Outcome outcome;
    } cases[] = {
        {"C", Plain('C'), Outcome::AreaHelp},     {"c", Plain('c'), Outcome::Nothing},
        {"I", Plain('I'), Outcome::PromptHelp},   {"i", Plain('i'), Outcome::Nothing},
        {"Q", Plain('Q'), Outcome::Leaves},       {"q", Plain('q'), Outcome::Nothing},
        {"E", Plain('E'), Outcome::Leaves},       {"e", Plain('e'), Outcome::Nothing},
        {"Esc", Plain(KeyEsc), Outcome::Leaves},  {"PgDn", Scan(ScanPgDn), Outcome::Leaves},
        {"PgUp", Scan(ScanPgUp), Outcome::PromptHelp}, {"F9", Scan(ScanF9), Outcome::AreaHelp},
        {"Enter", Plain(KeyEnter), Outcome::AreaHelp},
    };
    // The two files differ in their text, so the first line of the page tells which one was
    // opened.
    WriteHelpFile(".hlp", {"the area's help"});
    WriteHelpFile("0.hlp", {"the prompts' help"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        script = platform::VirtualBackend();
        Press(c.key);
        // A key that leaves needs nothing more in the script; the other outcomes need a closing
        // Esc, as ShowHelp would otherwise go on waiting.
        switch (c.outcome) {
        case Outcome::Leaves: break;
        case Outcome::AreaHelp:
            script.Check([] { EXPECT_EQ(Text(5, 3, 20), PadRight("the area's help", 20)); }).Key(KeyEsc);
            break;
        case Outcome::PromptHelp:
            script.Check([] { EXPECT_EQ(Text(5, 3, 20), PadRight("the prompts' help", 20)); }).Key(KeyEsc);
            break;
        case Outcome::Nothing:
            script.Check([] {
                EXPECT_EQ(Text(20, 5, 12), "[ Help on: ]") << "the menu is still open";
                EXPECT_EQ(AttributeAt(21, 6), Attribute(BarColors));
            }).Key(KeyEsc);
            break;
        }
        Run([] { ShowHelp(""); });
        EXPECT_TRUE(script.ScriptDone());
        // Each way out must give back the regions that were saved on the way in.
        EXPECT_EQ(RegionDepth(), 0);
    }
}

TEST_F(HelpViewerTest, MenuHintsFollowTheBar) {
    // Three steps down go through all three entries and back to the first. One step up from there
    // wraps to EXIT HELP, which the Enter then confirms.
    script.Check([] {
              EXPECT_EQ(Row(25), PadRight(CurrentAreaHint, 80));
              EXPECT_EQ(AttributeAt(1, 25), Attribute(NormalColors));
          })
        .Extended(ScanDown)
        .Check([] { EXPECT_EQ(Row(25), PadRight(InputPromptsHint, 80)); })
        .Extended(ScanDown)
        .Check([] { EXPECT_EQ(Row(25), PadRight(ExitHelpHint, 80)); })
        .Extended(ScanDown)
        .Check([] { EXPECT_EQ(Row(25), PadRight(CurrentAreaHint, 80)) << "the bar wraps around"; })
        .Extended(ScanUp)
        .Key(KeyEnter);
    Run([] { ShowHelp(""); });
    EXPECT_TRUE(script.ScriptDone()) << "Enter on EXIT HELP leaves";
}

TEST_F(HelpViewerTest, MissingFileIsNamedAndTheWindowClosesAfterFourTicks) {
    const struct {
        const char* name;
        std::vector<PressedKey> keys;
        const char* file;
    } cases[] = {
        {"current area", {Plain(KeyEnter)}, ".hlp"},
        {"input prompts", {Scan(ScanDown), Plain(KeyEnter)}, "0.hlp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        script = platform::VirtualBackend();
        // The new backend has a new clock. Its current second is taken note of first, so that it
        // does not count as one of the four ticks.
        SecondTicked();
        DrawBusyScreen();
        const platform::CellArray before = platform::Cells();
        for (const PressedKey& key : c.keys) {
            Press(key);
        }
        const std::string message = std::string("No help is available without the file ") + c.file + ".";
        // Three seconds must leave the message standing and the fourth must close it. The keys
        // queued in between must neither shorten the pause nor get lost.
        script
            .Check([&] {
                EXPECT_EQ(Text(11, 4, 52), "Sorry, help file was not found in current directory!");
                EXPECT_EQ(Text(11, 6, static_cast<int>(message.size())), message);
                EXPECT_EQ(AttributeAt(11, 6), Attribute(NormalColors));
                for (int row = 7; row <= 10; ++row) {
                    EXPECT_EQ(Text(19, row, 33), std::string(33, ' ')) << "menu box and shadow are gone, row " << row;
                }
                EXPECT_FALSE(script.Tones.empty()) << "a beep";
            })
            .Seconds(3)
            .Check([] { EXPECT_EQ(Text(11, 4, 5), "Sorry") << "still paused after three ticks"; })
            .TypeAhead("xy")
            .Extended(ScanF1)
            .Seconds(1);
        Run([] { ShowHelp(""); });
        EXPECT_TRUE(script.ScriptDone());
        // The clock began at 0, so 4 means the window closed on the fourth tick and not later.
        EXPECT_EQ(platform::GetTime().Second, 4);
        ExpectScreen(before, false);
        std::string waiting;
        while (platform::KeyPressed()) {
            waiting.push_back(static_cast<char>(platform::ReadKey()));
        }
        // An extended key is read as two bytes, 0 and its code, and F1's code is that of the
        // semicolon. The length 4 is given because the zero would otherwise end the string.
        EXPECT_EQ(waiting, std::string("xy\0;", 4)) << "keys typed during the pause stay for the next reader";
    }
}

// The not-found message goes by itself. A key typed while it stands (Esc, to
// close it) was meant for the message: once the window has gone it must not
// act on the prompt beneath, which Esc would leave (a form without saving, the
// main menu and the program).
TEST_F(HelpViewerTest, KeysTypedWhileTheNotFoundMessageStandsNeverReachThePromptBeneath) {
    SecondTicked();
    // As the test above shows, ShowHelp itself leaves such keys waiting. Here ReadKeyIdle opened
    // the help, and by the time it returns the Esc must be gone: the result is the x typed after
    // the window had closed.
    script.Extended(ScanF1)
        .Key(KeyEnter)
        .Seconds(2)
        .Check([] { EXPECT_EQ(Text(11, 4, 5), "Sorry"); })
        .Key(KeyEsc)
        .Seconds(2)
        .Check([] { EXPECT_NE(Text(11, 4, 5), "Sorry") << "the window has closed by itself"; })
        .Keys("x");
    std::uint8_t key = 0;
    Run([&key] { key = ReadKeyIdle(); });
    EXPECT_TRUE(script.ScriptDone());
    EXPECT_EQ(key, 'x');
    EXPECT_FALSE(ExtendedKey);
}

// A name that is no regular file would hold the viewer for ever (a FIFO
// waits for a writer, /dev/zero never ends): it counts as not found.
TEST_F(HelpViewerTest, AHelpNameThatIsNoRegularFileCountsAsNotFound) {
    ASSERT_EQ(::mkfifo("fifo", 0644), 0);
    std::filesystem::create_directory("folder");
    const struct {
        const char* name;
        // Each function makes the name .hlp anew, as a different kind of entry. A failed assertion
        // ends only that function, not the test.
        std::function<void()> make;
    } cases[] = {
        {"FIFO", [] { ASSERT_EQ(::mkfifo(".hlp", 0644), 0); }},
        {"link to a FIFO", [] { std::filesystem::create_symlink("fifo", ".hlp"); }},
        {"device", [] { std::filesystem::create_symlink("/dev/zero", ".hlp"); }},
        {"directory", [] { std::filesystem::create_directory(".hlp"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the entry of the case before; in the first round there is none, which is no
        // error. Of a link only the link goes, so "fifo" stays for the next use.
        std::filesystem::remove(".hlp");
        c.make();
        script = platform::VirtualBackend();
        SecondTicked();
        script.Key(KeyEnter)
            .Check([] {
                EXPECT_EQ(Text(11, 4, 52), "Sorry, help file was not found in current directory!");
                EXPECT_EQ(Text(11, 6, 43), "No help is available without the file .hlp.");
            })
            .Seconds(4);
        Run([] { ShowHelp(""); });
        EXPECT_TRUE(script.ScriptDone());
    }
}

TEST_F(HelpViewerTest, PartialRecordAtTheEndIsIgnored) {
    // Three full records of 71 bytes and 30 more make 243 bytes, which hold two lines after the
    // placeholder. The cut record still contains its length and the word GHOST, so it would be
    // noticed if row 5 showed it.
    WriteHelpFile(".hlp", NumberedLines(2), HelpRecord("GHOST").substr(0, 30));
    ASSERT_EQ(std::filesystem::file_size(".hlp"), 71u * 3 + 30);
    ViewAreaHelp({Scan(ScanEnd), Scan(ScanDown), Scan(ScanPgDn)}, [] {
        ExpectPage(1, 2);
        EXPECT_EQ(Text(5, 5, 20), std::string(20, ' ')) << "the 30 trailing bytes are never shown";
    });
}

TEST_F(HelpViewerTest, LengthByteOverSeventyShowsSeventyCharacters) {
    std::vector<std::string> lines = NumberedLines(19);
    std::string longRecord = HelpRecord(std::string(70, 'A'));
    longRecord[0] = static_cast<char>(255);
    WriteHelpFile(".hlp", lines, longRecord + HelpRecord("Help line 21"));
    ViewAreaHelp({}, [] {
        // All 70 columns can be compared here, as the scroll bar ends in row 20.
        EXPECT_EQ(Text(5, 22, 70), std::string(70, 'A'));
        EXPECT_EQ(CharacterAt(75, 22), ' ');
        EXPECT_EQ(Text(5, 21, 12), "Help line 19");
    });
}

TEST_F(HelpViewerTest, UnreadableLineShowsTheBufferAsItStands) {
    WriteHelpFile(".hlp", NumberedLines(3));
    // The open, the size, line 1, then line 2 fails.
    platform::FailFileOperation(4, platform::DosShortRead);
    ViewAreaHelp({}, [] {
        EXPECT_EQ(Text(5, 3, 12), "Help line 1 ");
        EXPECT_EQ(Text(5, 4, 12), "Help line 1 ");
        EXPECT_EQ(Text(5, 5, 12), "Help line 3 ");
    });
}

TEST_F(HelpViewerTest, WriteProtectedHelpFileIsShown) {
    // Root may write to a file whatever its mode says, so the case can only be tried as another
    // user.
    if (!testing_support::CanBecomeNobody()) {
        GTEST_SKIP() << "needs root to become an unprivileged user";
    }
    ::chmod(directory.c_str(), 0755);
    WriteHelpFile(".hlp", {"read only help"});
    ::chmod(".hlp", 0444);
    EXPECT_EQ(testing_support::RunAsNobody([] { return platform::DosFile().OpenReadWrite(".hlp"); }),
              platform::DosAccessDenied)
        << "the file really may not be written to";

    // The outcome comes back as a number, and the check is made on that number outside. When the
    // script runs out the viewer is still waiting for a key, which is reported as 2 instead of an
    // exception.
    const int shown = testing_support::RunAsNobody([this] {
        bool seen = false;
        script.Key(KeyEnter).Check([&] { seen = Text(5, 3, 14) == "read only help"; }).Key(KeyEsc);
        try {
            ShowHelp("");
        } catch (const platform::ScriptExhausted&) {
            return 2;
        }
        return seen ? 0 : 1;
    });
    EXPECT_EQ(shown, 0) << "1: not shown, 2: the viewer kept waiting";
}

// An installed program must never read help from the tree it was built in:
// beside the working directory, only PREFIX/share/sparked of the program
// that runs (here the test program) is looked in.
TEST_F(HelpViewerTest, TheOnlyDataDirectoryIsTheOneBesideTheProgram) {
    // The link names the running program. Two steps up from PREFIX/bin/test lead to PREFIX, to
    // which the share directory is then added.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe");
    const std::vector<std::string> expected = {(program.parent_path().parent_path() / "share" / "sparked").string()};
    EXPECT_EQ(DefaultDirectories(), expected);
}

TEST_F(HelpViewerTest, LookupGoesFromTheCurrentDirectoryToTheDataDirectories) {
    std::filesystem::create_directory("first");
    std::filesystem::create_directory("second");
    // The order of the list is the order of the search. The directory that does not exist stands
    // in the middle to show that it is passed over and does not end the search.
    HelpDirectories = {(directory / "first").string(), (directory / "missing").string(),
                       (directory / "second").string()};
    WriteHelpFile(".hlp", {"from the current directory"});
    WriteHelpFile("first/.HLP", {"from the first data directory"});
    WriteHelpFile("second/.hlp", {"from the second data directory"});
    WriteHelpFile("second/0.hlp", {"prompts from the second"});

    // Opens help with the given keys and returns the first text line. Each test file has its own
    // text, so that line tells which directory was used.
    const auto firstLineShown = [this](std::vector<PressedKey> keys) {
        script = platform::VirtualBackend();
        for (const PressedKey& key : keys) {
            Press(key);
        }
        std::string shown;
        script.Check([&] { shown = Text(5, 3, 30); }).Key(KeyEsc);
        Run([] { ShowHelp(""); });
        return shown;
    };
    const std::vector<PressedKey> area = {Plain(KeyEnter)};
    EXPECT_EQ(firstLineShown(area), PadRight("from the current directory", 30));
    // Only the second directory has this file, so the search must go on past the places that have
    // just the other one.
    EXPECT_EQ(firstLineShown({Plain('I')}), PadRight("prompts from the second", 30));
    // Taking away the file found first lets the same lookup fall through to the next directory.
    std::filesystem::remove(".hlp");
    EXPECT_EQ(firstLineShown(area), PadRight("from the first data directory", 30)) << "names match ignoring case";
    std::filesystem::remove("first/.HLP");
    EXPECT_EQ(firstLineShown(area), PadRight("from the second data directory", 30));
}

TEST_F(HelpViewerTest, LeavingRestoresScreenCursorShapeAndPosition) {
    WriteHelpFile(".hlp", NumberedLines(30));
    DrawBusyScreen();
    // A shape and a position unlike the hidden cursor of the help window, so that putting them
    // back can be seen.
    SetCursorShape(6, 7);
    GotoXY(12, 7);
    const platform::CellArray before = platform::Cells();
    // A small q leaves the page view, although the menu ignores it. Paging first makes sure that
    // the screen is restored from the saved copy after several redraws.
    script.Key(KeyEnter).Extended(ScanPgDn).Extended(ScanUp).Key('q');
    Run([] { ShowHelp(""); });
    EXPECT_TRUE(script.ScriptDone());
    ExpectScreen(before, false);
    EXPECT_EQ(GetCursorShape(), (CursorShape{6, 7}));
    EXPECT_EQ(platform::WhereX(), 12);
    EXPECT_EQ(platform::WhereY(), 7);
    EXPECT_EQ(RegionDepth(), 0);
}

TEST_F(HelpViewerTest, BottomRowIsRestoredOnlyInColumnsFourToSeventySeven) {
    // Fills the whole bottom row, so the 74 cells that come back can be told from the three at
    // either end that do not.
    ShowPrompt(std::string(80, '#'), 15, 1);
    script.Key(KeyEsc);
    Run([] { ShowHelp(""); });
    EXPECT_EQ(Text(4, 25, 74), std::string(74, '#'));
    EXPECT_EQ(AttributeAt(4, 25), LegendAttribute);
    EXPECT_EQ(AttributeAt(77, 25), LegendAttribute);
    EXPECT_EQ(Text(1, 25, 3), " Re") << "the hint stays outside the saved area";
    EXPECT_EQ(Text(78, 25, 3), "   ");
    EXPECT_EQ(AttributeAt(1, 25), Attribute(NormalColors));
    EXPECT_EQ(AttributeAt(80, 25), Attribute(NormalColors));
}

TEST_F(HelpViewerTest, NestedHelpRestoresTheOuterHelpExactly) {
    DrawBusyScreen();
    const platform::CellArray before = platform::Cells();
    platform::CellArray outer{};
    // Moves the outer bar off its first entry. The nested menu starting on Current Area can then
    // be told from the outer one still showing.
    script.Extended(ScanDown)
        .Check([&] { outer = platform::Cells(); })
        .Extended(ScanF1)
        .Check([] {
            EXPECT_EQ(RegionDepth(), 2);
            EXPECT_EQ(Row(25), PadRight(CurrentAreaHint, 80)) << "the nested menu starts on Current Area";
            EXPECT_EQ(AttributeAt(21, 6), Attribute(BarColors));
        })
        .Key(KeyEsc)
        .Check([&] {
            EXPECT_EQ(RegionDepth(), 1);
            // Here the unsaved cells count too: no page was opened, so no arrow stands in row 1,
            // and the two hints are equal in columns 1 to 3 and 78 to 80.
            ExpectScreen(outer);
        })
        .Key(KeyEsc);
    Run([] { ShowHelp(""); });
    EXPECT_TRUE(script.ScriptDone());
    ExpectScreen(before, false);
    EXPECT_EQ(RegionDepth(), 0);
}

TEST_F(HelpViewerTest, F1WithTheRegionStackFullDoesNothing) {
    // Fills the stack up to one free place, which the outer help takes. F1 inside it finds none,
    // and without a place to save the screen the nested help must not draw.
    for (int level = 1; level < MaxRegionDepth; ++level) {
        PushRegion(1, 1, 80, 25);
    }
    DrawBusyScreen();
    platform::CellArray menu{};
    script.Check([&] { menu = platform::Cells(); })
        .Extended(ScanF1)
        .Check([&] {
            EXPECT_EQ(RegionDepth(), MaxRegionDepth);
            ExpectScreen(menu);
        })
        .Key(KeyEsc);
    Run([] { ShowHelp(""); });
    // One Esc was enough, so no second menu had opened.
    EXPECT_TRUE(script.ScriptDone());
    EXPECT_EQ(RegionDepth(), MaxRegionDepth - 1);
}

TEST_F(HelpViewerTest, FullRegionStackReturnsAtOnce) {
    for (int level = 0; level < MaxRegionDepth; ++level) {
        PushRegion(1, 1, 80, 25);
    }
    DrawBusyScreen();
    const platform::CellArray before = platform::Cells();
    // The check is on the whole screen, unsaved cells included: the call has to return before it
    // draws anything.
    Run([] { ShowHelp(""); });
    EXPECT_EQ(script.Waits, 0) << "no key is read";
    ExpectScreen(before);
}

TEST_F(HelpViewerTest, F1InTheKeyReaderOpensHelpWithTheTopic) {
    // The topic becomes the file name, again matched without regard to case: "MAIN" finds
    // Main.hlp.
    HelpTopic = "MAIN";
    WriteHelpFile("Main.hlp", {"main menu help"});
    std::string shown;
    script.Extended(ScanF1).Key(KeyEnter).Check([&] { shown = Text(5, 3, 14); }).Key(KeyEsc).Key('x');
    // F1 is handled inside the reader. It opens help, goes on waiting once Esc has closed it, and
    // returns the x, so its caller never sees the F1.
    Run([] { EXPECT_EQ(ReadKeyIdle(), 'x'); });
    EXPECT_EQ(shown, "main menu help");
    // The topic is global; emptied again, it makes later tests look for ".hlp".
    HelpTopic.clear();
}

TEST_F(HelpViewerTest, AClickOnAMenuEntryOpensItAndTheWheelScrollsThePageThreeLines) {
    using platform::MouseAction;
    WriteHelpFile(".hlp", NumberedLines(30));
    WriteHelpFile("0.hlp", {"the prompts' help"});
    script.Click(25, 7).Check([] { EXPECT_EQ(Text(5, 3, 20), PadRight("the prompts' help", 20)); }).Key(KeyEsc);
    Run([] { ShowHelp(""); });
    EXPECT_TRUE(script.ScriptDone());

    // Beside the menu: nothing; then the first entry.
    script.Click(40, 7).Click(20, 6);
    script.Wheel(MouseAction::WheelDown, 30, 10).Check([] { ExpectPage(4, 30); });
    script.Wheel(MouseAction::WheelDown, 30, 10).Wheel(MouseAction::WheelDown, 1, 1).Check([] { ExpectPage(10, 30); });
    // The last page stops the wheel as it stops Down.
    script.Wheel(MouseAction::WheelDown, 30, 10).Check([] { ExpectPage(11, 30); });
    script.Wheel(MouseAction::WheelUp, 30, 10).Click(30, 10).Check([] { ExpectPage(8, 30); }).Key(KeyEsc);
    Run([] { ShowHelp(""); });
    EXPECT_TRUE(script.ScriptDone());
    EXPECT_EQ(RegionDepth(), 0);
}

TEST_F(HelpViewerTest, AClickOnExitHelpLeaves) {
    script.Click(22, 8);
    Run([] { ShowHelp(""); });
    EXPECT_TRUE(script.ScriptDone());
    EXPECT_EQ(RegionDepth(), 0);
}

}  // namespace
