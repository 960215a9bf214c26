#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "config/config_form.h"
#include "config_file_texts.h"
#include "console/keys.h"
#include "console/region_stack.h"
#include "console/screen.h"
#include "console/text.h"
#include "console/toolkit.h"
#include "platform/dos_error.h"
#include "support/file_bytes.h"
#include "support/toolkit_fixture.h"

namespace {

using namespace console;
using config::ConfigRow;
using config::EditConfiguration;
using config_tests::DefaultFile;
using config_tests::ExplanatoryTail;
using testing_support::FileBytes;
using testing_support::PutFile;

// An input field that is open fills its unused cells with character 176. The minutes field is
// three cells wide, so a 0 waiting for input reads as "0" and two of these, while a closed field
// is padded with blanks.
const std::string Fill(1, static_cast<char>(176));

class ConfigFormTest : public testing_support::ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        // EditConfiguration leaves its last row in ConfigRow. Without this reset a test that runs
        // after another would open on row 8, and its scripted arrow keys would land on the wrong
        // rows.
        ConfigRow = 1;
    }

    // Value column 36 of form row 1..7.
    static std::string Value(int formRow, int length) { return Text(36, 4 + formRow, length); }
};

TEST_F(ConfigFormTest, WithoutAFileShowsTheDefaultsAndEscWritesThem) {
    script
        .Check([] {
            EXPECT_EQ(Text(12, 4, 22), "[ Edit Configuration ]");
            EXPECT_EQ(AttributeAt(13, 4), Attribute(TitleColors));
            // The label fills 24 cells from column 12, so the value starts at 12 + 24 = 36, the
            // column that Value reads.
            EXPECT_EQ(Text(12, 5, 24), "BBS Name              : ");
            EXPECT_EQ(Value(1, 23), "NorVale University BBS ");
            EXPECT_EQ(AttributeAt(36, 5), Attribute(TitleColors));
            EXPECT_EQ(Value(2, 11), "Ilse Marrow");
            EXPECT_EQ(Value(3, 19), "C:\\BBS\\BULLET10.ASC");
            EXPECT_EQ(Value(4, 19), "C:\\BBS\\BULLET10.ANS");
            EXPECT_EQ(Text(12, 9, 30), "Init/Deinit Fossil    : TRUE  ");
            EXPECT_EQ(Text(12, 10, 26), "Time Allowed in Door  : 0 ");
            EXPECT_EQ(Text(12, 11, 30), "Reset Game Monthly?   : TRUE  ");
            EXPECT_EQ(Text(12, 12, 19), "Return to Main Menu");
            EXPECT_EQ(Row(25), PadRight(" The name of your BBS (Case Sensitive)", 80));
            // Column 11 lies just left of the labels, so its colour tells which row the selection
            // bar is on without depending on any text.
            EXPECT_EQ(AttributeAt(11, 5), Attribute(BarColors));
            // Opening the form on a missing file must not create it; the defaults reach the disk
            // only when the form is left.
            EXPECT_FALSE(std::filesystem::exists("SPARKIT.CFG"));
        })
        .Key(KeyEsc);
    // Taken before the form covers this row, so that the comparison after Run shows the old screen
    // contents were put back.
    const std::string before = Row(5);
    Run([] { EditConfiguration(); });
    EXPECT_EQ(FileBytes("SPARKIT.CFG"), DefaultFile);
    EXPECT_EQ(Row(5), before);
    EXPECT_EQ(RegionDepth(), 0);
    // A single Esc on row 1 ends the form and still leaves ConfigRow at 8, the "Return to Main
    // Menu" row.
    EXPECT_EQ(ConfigRow, 8);
}

// The form can only be left from its last row, so that is where it reopens;
// a row set from outside (the start value) is where it first opens.
TEST_F(ConfigFormTest, TheFormReopensOnTheRowLastUsed) {
    // Form row 5 is drawn on screen row 4 + 5 = 9, which is where the bar is expected.
    ConfigRow = 5;
    script.Check([] { EXPECT_EQ(AttributeAt(11, 9), Attribute(BarColors)); }).Key(KeyEsc);
    Run([] { EditConfiguration(); });
    // The second call opens on row 8, screen row 12. That row brings no hint of its own: after Up
    // to row 7 and Down again, the bottom line still shows the hint of row 7.
    script
        .Check([] {
            EXPECT_EQ(AttributeAt(11, 12), Attribute(BarColors));
            EXPECT_EQ(AttributeAt(11, 9), Attribute(NormalColors));
        })
        .Extended(ScanUp)
        .Check([] { EXPECT_EQ(Text(1, 25, 40), PadRight(" Should Sparkit reset itsself eveymonth?", 40)); })
        .Extended(ScanDown)
        .Check([] { EXPECT_EQ(Text(1, 25, 40), PadRight(" Should Sparkit reset itsself eveymonth?", 40)); })
        .Key(KeyEnter);
    Run([] { EditConfiguration(); });
    EXPECT_EQ(ConfigRow, 8);
}

// A click on a row's name or value chooses it; a click beside the frame does nothing.
TEST_F(ConfigFormTest, AClickOnARowChoosesItAsEnterOnItWould) {
    script.Click(75, 9).Check([] { EXPECT_EQ(AttributeAt(11, 5), Attribute(BarColors)); });
    script.Click(40, 9).Check([] { EXPECT_EQ(Value(5, 6), "FALSE "); });
    script.Click(15, 12);
    Run([] { EditConfiguration(); });
    EXPECT_EQ(FileBytes("SPARKIT.CFG"),
              "NorVale University BBS\r\nIlse Marrow\r\nC:\\BBS\\BULLET10.ASC\r\nC:\\BBS\\BULLET10.ANS\r\nN\r\n0\r\nY\r\n" +
                  ExplanatoryTail);
}

TEST_F(ConfigFormTest, TogglesShowTrueAndFalseInTurnAndWriteYAndN) {
    // Four Downs lead from row 1 to row 5. Three toggles there end on FALSE, and one toggle on row
    // 7 does the same, so both lines are written as N. The blank after FALSE and the two after
    // TRUE keep the texts equally wide, so no letter of the longer word stays behind.
    script.Extended(ScanDown).Extended(ScanDown).Extended(ScanDown).Extended(ScanDown)
        .Key(KeyEnter)
        .Check([] {
            EXPECT_EQ(Value(5, 6), "FALSE ");
            EXPECT_EQ(Row(25), PadRight(" Force Sparkit to Initialize Fossil Routines (TRUE is Recommended)", 80));
        })
        .Key(KeyEnter)
        .Check([] { EXPECT_EQ(Value(5, 6), "TRUE  "); })
        .Key(KeyEnter)
        .Extended(ScanDown)
        .Extended(ScanDown)
        .Key(KeyEnter)
        .Check([] { EXPECT_EQ(Value(7, 6), "FALSE "); })
        .Extended(ScanDown)
        .Key(KeyEnter);
    Run([] { EditConfiguration(); });
    EXPECT_EQ(FileBytes("SPARKIT.CFG"),
              "NorVale University BBS\r\nIlse Marrow\r\nC:\\BBS\\BULLET10.ASC\r\nC:\\BBS\\BULLET10.ANS\r\nN\r\n0\r\nN\r\n" +
                  ExplanatoryTail);
}

TEST_F(ConfigFormTest, MinutesReopenOnALetterAndKeepTheNumberTyped) {
    // End goes to row 8 and two Ups to row 6. Enter on "x" does not close the field but reopens it
    // on 0, and the digits typed next replace that 0 instead of following it, giving 45.
    script.Extended(ScanEnd).Extended(ScanUp).Extended(ScanUp)
        .Key(KeyEnter)
        .Keys("x")
        .Key(KeyEnter)
        .Check([] { EXPECT_EQ(Value(6, 3), "0" + Fill + Fill); })
        .Keys("45")
        .Key(KeyEnter)
        .Check([] { EXPECT_EQ(Value(6, 3), "45 "); })
        .Key(KeyEsc);
    Run([] { EditConfiguration(); });
    EXPECT_EQ(FileBytes("SPARKIT.CFG"),
              "NorVale University BBS\r\nIlse Marrow\r\nC:\\BBS\\BULLET10.ASC\r\nC:\\BBS\\BULLET10.ANS\r\nY\r\n45\r\nY\r\n" +
                  ExplanatoryTail);
}

TEST_F(ConfigFormTest, MinutesTypedWithLeadingZerosShowAsStored) {
    // The three digits fill the field, yet what is shown afterwards comes from the stored number:
    // 007 becomes 7 with two blanks, and the file gets a plain 7.
    script.Extended(ScanEnd).Extended(ScanUp).Extended(ScanUp)
        .Key(KeyEnter)
        .Keys("007")
        .Key(KeyEnter)
        .Check([] { EXPECT_EQ(Value(6, 3), "7  "); })
        .Key(KeyEsc);
    Run([] { EditConfiguration(); });
    EXPECT_NE(FileBytes("SPARKIT.CFG").find("\r\n7\r\n"), std::string::npos);
}

TEST_F(ConfigFormTest, EscInTheMinutesFieldReopensItOnZero) {
    // The minutes start at 30 so that a 0 in the saved file can only come from Esc. The file also
    // lacks the explanatory lines, which the save adds.
    PutFile("SPARKIT.CFG", "b\r\ns\r\na\r\nn\r\nY\r\n30\r\nY\r\n");
    ConfigRow = 6;
    // The first Enter opens the field and Esc reopens it on 0 without leaving the form. The second
    // Enter accepts that 0, and only then does Esc end the form.
    script.Key(KeyEnter)
        .Key(KeyEsc)
        .Check([] { EXPECT_EQ(Value(6, 3), "0" + Fill + Fill); })
        .Key(KeyEnter)
        .Key(KeyEsc);
    Run([] { EditConfiguration(); });
    EXPECT_EQ(FileBytes("SPARKIT.CFG"), "b\r\ns\r\na\r\nn\r\nY\r\n0\r\nY\r\n" + ExplanatoryTail);
}

TEST_F(ConfigFormTest, EditingTheBbsNameAndEscEmptyingIt) {
    // The typed name replaces the default as a whole. Both prefixes compared in this test are 15
    // bytes long: 13 letters and blanks plus a line end here, and 2 + 11 + 2 in the second half.
    script.Key(KeyEnter).Keys("Rainy Day BBS").Key(KeyEnter).Key(KeyEsc);
    Run([] { EditConfiguration(); });
    EXPECT_EQ(FileBytes("SPARKIT.CFG").substr(0, 15), "Rainy Day BBS\r\n");

    // The first call left ConfigRow at 8, so it has to go back to the name row.
    ConfigRow = 1;
    // The first Esc empties the open field and closes it; the second one leaves the form and saves
    // the empty line.
    script.Key(KeyEnter).Key(KeyEsc).Key(KeyEsc);
    Run([] { EditConfiguration(); });
    EXPECT_EQ(FileBytes("SPARKIT.CFG").substr(0, 15), "\r\nIlse Marrow\r\n");
}

TEST_F(ConfigFormTest, ALongValueStaysInsideTheBoxAndIsKeptWhole) {
    const std::string path(120, 'p');
    PutFile("SPARKIT.CFG", "Board\r\nSysop\r\n" + path + "\r\n\r\nY\r\n5\r\nY\r\n");
    // Gives the cells outside the box a known character, so that text spilling over them would
    // show.
    FillBackground(15, 1);
    script
        .Check([&] {
            // Columns 36 to 70 hold 35 characters, and the frame stands in column 71. Written in
            // full from column 36, the 120 letters would use the 45 cells up to column 80 and run
            // on through column 75 of the next row, which is why column 5 of row 8 is looked at
            // too.
            EXPECT_EQ(Value(3, 35), std::string(35, 'p'));
            EXPECT_EQ(CharacterAt(71, 7), 186) << "the frame stays";
            EXPECT_EQ(CharacterAt(75, 7), 176) << "nothing beside the box";
            EXPECT_EQ(CharacterAt(5, 8), 176) << "nothing wraps to the next row";
        })
        .Key(KeyEsc);
    Run([] { EditConfiguration(); });
    // The two short lines take 7 bytes each, and the path 120 plus its line end: 14 + 122 = 136.
    EXPECT_EQ(FileBytes("SPARKIT.CFG").substr(0, 136), "Board\r\nSysop\r\n" + path + "\r\n");
}

TEST_F(ConfigFormTest, AFailedWriteShowsTheErrorBoxAndKeepsTheOldFile) {
    // The operation numbers count the steps of one save: 1 creates, 2 to 20 write the 19 lines,
    // and 21 commits. Operation 5 is therefore the fourth line.
    const struct {
        const char* step;
        int operation;
        int error;
    } cases[] = {
        {"create", 1, platform::DosAccessDenied},
        {"a line", 5, platform::DosShortWrite},
        {"commit", 21, platform::DosShortWrite},
    };
    for (const auto& c : cases) {
        const std::string old = "Old BBS\r\nOld Sysop\r\n";
        PutFile("SPARKIT.CFG", old);
        const std::string line1 = "Error #" + std::to_string(c.error) + " during write on file SPARKIT.CFG";
        // The failure is armed after the form has read the file and the name has been edited, so
        // the count begins with the save that Esc starts. The last Enter dismisses the error box.
        script.Key(KeyEnter)
            .Keys("New BBS")
            .Key(KeyEnter)
            .Check([&] { platform::FailFileOperation(c.operation, c.error); })
            .Key(KeyEsc)
            .Check([&] {
                EXPECT_NE(Row(11).find(line1), std::string::npos) << c.step << ": " << Row(11);
                EXPECT_NE(Row(12).find("SPARKIT.CFG *NOT* saved!"), std::string::npos) << c.step;
                EXPECT_EQ(AttributeAt(3, 10), Attribute(AlertColors));
            })
            .Key(KeyEnter);
        ConfigRow = 1;
        Run([] { EditConfiguration(); });
        EXPECT_EQ(FileBytes("SPARKIT.CFG"), old) << c.step;
        // A single directory entry means that the broken save left no partly written file beside
        // the old one.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(directory), {}), 1) << c.step;
        EXPECT_EQ(RegionDepth(), 0);
    }
}

TEST_F(ConfigFormTest, AnUnopenableFileShowsTheErrorBoxAndNoForm) {
    // A directory under the file's name makes the open fail, whichever user runs the test.
    std::filesystem::create_directory("SPARKIT.CFG");
    script
        .Check([] {
            EXPECT_NE(Row(11).find("Error #5 in opening SPARKIT.CFG"), std::string::npos) << Row(11);
            EXPECT_NE(Row(12).find("File unopenable."), std::string::npos) << Row(12);
            EXPECT_EQ(Row(4).find("Edit Configuration"), std::string::npos);
        })
        .Key(KeyEnter);
    Run([] { EditConfiguration(); });
    EXPECT_TRUE(std::filesystem::is_directory("SPARKIT.CFG"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(directory), {}), 1);
    // Leaving the form would have set this to 8, so the 1 confirms that no form was run.
    EXPECT_EQ(ConfigRow, 1);
}

// Saved as a Windows editor's "Unicode", the file reads as no lines at all:
// the form would show nothing of it and then write its blanks over it.
TEST_F(ConfigFormTest, AFileInUtf16IsNotOpenedAndKeptAsItIs) {
    for (const std::string start : {"\xFF\xFE", "\xFE\xFF"}) {
        std::string file = start;
        // The braces append two bytes for each character, the zero included; appending a string
        // literal would stop at the zero.
        for (const char character : std::string("My BBS\r\nSys Op\r\n")) file += {character, '\0'};
        PutFile("SPARKIT.CFG", file);
        script
            .Check([] {
                EXPECT_NE(Row(11).find("Error #13 in opening SPARKIT.CFG"), std::string::npos) << Row(11);
                EXPECT_NE(Row(12).find("File unopenable: it is in UTF-16."), std::string::npos) << Row(12);
                EXPECT_EQ(Row(4).find("Edit Configuration"), std::string::npos);
            })
            .Key(KeyEnter);
        Run([] { EditConfiguration(); });
        EXPECT_EQ(FileBytes("SPARKIT.CFG"), file);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(directory), {}), 1);
        EXPECT_EQ(RegionDepth(), 0);
    }
}

}  // namespace
