#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "console/keys.h"
#include "console/record_list.h"
#include "console/region_stack.h"
#include "console/screen.h"
#include "console/text.h"
#include "console/toolkit.h"
#include "support/toolkit_fixture.h"

namespace {

using namespace console;
using testing_support::ToolkitTest;

// A list of names kept in memory, drawn as the player list draws its rows:
// a row past the end still shows its number.
struct Name {
    std::int32_t Number = 0;
    std::string Text;
};

// Entry 0 is a placeholder that the screen does not count: four entries are shown as 3 names. A
// record's position is its index here.
std::vector<Name> names;
Name buffer;
int writeError = 0;
// Counts calls of WriteName, failed ones included, so zero proves that the list never got as far
// as writing.
int writes = 0;
// What the form does: whether it saves, and what the game changes meanwhile.
bool formSaves = true;
// Runs inside EditName, after the text is typed and before the form answers; when empty, nothing
// else touches names meanwhile.
std::function<void()> whileTheFormIsOpen;
int mergeError = 0;
bool writeDamaged = false;
// An error of 0 lets RemoveName do its work; otherwise this whole value is returned as the outcome
// and names stays as it was.
RecordRemoval removalFailure;
bool fileReplaced = false;
std::vector<std::pair<std::uint8_t, bool>> extraKeys;

bool NamesReplaced() { return fileReplaced; }

std::int32_t NameCount() { return static_cast<std::int32_t>(names.size()); }

// Here count is the size left afterwards, placeholder included: removing position 2 of four
// entries goes with count 3, and the resize then changes nothing. A larger count would add blank
// entries, which the comparison with Texts would show.
RecordRemoval RemoveName(std::int32_t position, std::int32_t count) {
    if (removalFailure.error != 0) return removalFailure;
    names.erase(names.begin() + position);
    names.resize(static_cast<std::size_t>(count));
    // Numbers must follow positions again once the gap is closed: with Bob gone from 2, Cy moves
    // from 3 to 2.
    for (std::size_t i = 0; i < names.size(); ++i) names[i].Number = static_cast<std::int32_t>(i);
    return {};
}

bool WriteDamaged() { return writeDamaged; }

int reads = 0;
// Stands for the file's size and time: what the test's "game" changes when it writes.
std::int64_t fileWrites = 0;

platform::FileStamp NameStamp() { return platform::FileStamp{fileWrites, 0, 0, true}; }

int ReadName(std::int32_t position) {
    ++reads;
    if (position >= NameCount()) return 100;
    buffer = names[static_cast<std::size_t>(position)];
    return 0;
}

// A position equal to the count appends; any other must be that of an existing entry. An injected
// error returns before names is touched, so a failed write leaves the list unchanged.
int WriteName(std::int32_t position) {
    ++writes;
    if (writeError != 0) return writeError;
    if (position == NameCount()) {
        names.push_back(buffer);
    } else {
        names[static_cast<std::size_t>(position)] = buffer;
    }
    return 0;
}

void BlankName(std::int32_t number) { buffer = Name{number, ""}; }

// Changes the number alone, so an insert that lands later than planned keeps the form's text:
// planned as 4, stored as 5.
void RenumberName(std::int32_t number) { buffer.Number = number; }

// The text goes into buffer whether or not the form saves; only the returned value tells the list
// to go on to writing.
bool EditName() {
    buffer.Text = "edited";
    if (whileTheFormIsOpen) whileTheFormIsOpen();
    return formSaves;
}

// ReadName overwrites the whole buffer, so the form's text is set aside first and put back after.
// If Number became 41 while the form was open, buffer ends as 41 with "edited". An injected error
// returns before buffer changes.
int MergeName(std::int32_t position) {
    if (mergeError != 0) return mergeError;
    const std::string text = buffer.Text;
    ReadName(position);
    buffer.Text = text;
    return 0;
}

// Drawing a row reads its record into the shared buffer, replacing what was there. Past the end
// nothing is read: 5 columns of number and 68 blanks make a row of 73.
std::string NameRow(std::int32_t position, std::int32_t count) {
    if (position > count) return RightAligned(position, 5) + std::string(68, ' ');
    ReadName(position);
    return RightAligned(position, 5) + "  " + PadRight(buffer.Text, 20);
}

// The list puts a blank and two arrow characters before this line, so 71 here comes out as 74 on
// screen, as wide as the other two.
const std::string Legend1 = PadRight(" Legend one", 71);
const std::string Legend2 = PadRight(" Legend two", 74);
const std::string Header = PadRight(" ##### Name", 74);

void NoteExtraKey() { extraKeys.emplace_back(LastKey, ExtendedKey); }

// Returned by value, so a test can change its own copy, such as MostRecords or ExtraCommands,
// which is left unset here.
RecordList NameList() {
    return RecordList{
        .Title = " Select Name ",
        .LegendLine1 = Legend1,
        .LegendLine2 = Legend2,
        .Header = Header,
        .DeleteQuestion = " Erase this name?  Are you sure? ",
        .GotoLabel = " Goto name #       ",
        .GotoHint = " Move to a name",
        .FileName = "PLAYERS.DAT",
        .MostRecords = 100,
        .FullLine1 = "The name list is full.",
        .FullLine2 = "Name NOT added.",
        .RecordCount = NameCount,
        .Remove = RemoveName,
        .FileReplaced = NamesReplaced,
        .Read = ReadName,
        .Write = WriteName,
        .WriteDamaged = WriteDamaged,
        .Blank = BlankName,
        .Renumber = RenumberName,
        .Edit = EditName,
        .MergeWithFile = MergeName,
        .RowText = NameRow,
    };
}

class RecordListTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        names = {{0, ""}, {1, "Ann"}, {2, "Bob"}, {3, "Cy"}};
        writeError = 0;
        writes = 0;
        formSaves = true;
        whileTheFormIsOpen = nullptr;
        mergeError = 0;
        writeDamaged = false;
        removalFailure = {};
        fileReplaced = false;
        extraKeys.clear();
        reads = 0;
        fileWrites = 0;
    }

    // The list as the screens give it: following its file.
    static RecordList FollowingNameList() {
        RecordList list = NameList();
        list.Stamp = NameStamp;
        return list;
    }

    // What the game does at a moment of the script: changes the names and,
    // with that, the file's stamp.
    void GameWrites(std::function<void()> change) {
        script.Check([change = std::move(change)] {
            change();
            ++fileWrites;
        });
    }

    static void SetNames(int count) {
        names = {{0, ""}};
        for (int i = 1; i <= count; ++i) names.push_back({i, "Name" + std::to_string(i)});
    }

    // Queue the script before calling this. Besides running the list, it checks that no step was
    // left over and that each saved screen region was given back.
    void RunList(const RecordList& list) {
        Run([&list] { RunRecordList(list); });
        EXPECT_TRUE(script.ScriptDone());
        EXPECT_EQ(RegionDepth(), 0);
    }

    // Pairs number and text, as in "1:Ann", so one comparison catches a wrong order, a wrong
    // number and a lost edit alike.
    static std::vector<std::string> Texts() {
        std::vector<std::string> texts;
        for (const Name& name : names) texts.push_back(console::NumberText(name.Number) + ":" + name.Text);
        return texts;
    }

    // Screen row 4 is list row 1; a row takes clicks from column 4 to 77.
    static std::function<void()> BarOnRow(int listRow, const std::string& position) {
        return [listRow, position] {
            EXPECT_EQ(AttributeAt(5, 3 + listRow), Attribute(BarColors)) << "bar on row " << listRow;
            EXPECT_EQ(Text(61, 2, 13), position);
        };
    }
};

TEST_F(RecordListTest, DrawsTheDescribedTextsAndRowsPastTheEndWithTheirNumbers) {
    const std::vector<std::string> before = Texts();
    script.Check([&] {
        EXPECT_EQ(Text(5, 2, 15), "[ Select Name ]");
        EXPECT_EQ(Text(4, 20, 74), " \x18\x19" + Legend1);
        EXPECT_EQ(Text(4, 21, 74), Legend2);
        EXPECT_EQ(Text(4, 3, 74), Header);
        // The right-hand figure leaves out the placeholder: four entries, 3 names.
        EXPECT_EQ(Text(61, 2, 13), "    1 /     3");
        EXPECT_EQ(Text(5, 4, 10), "    1  Ann");
        EXPECT_EQ(Text(5, 6, 9), "    3  Cy");
        // Position n is drawn on row n + 3, so row 7 is position 4, the first without a name, and
        // row 19 is position 16.
        EXPECT_EQ(Text(5, 7, 73), "    4" + std::string(68, ' '));
        EXPECT_EQ(Text(5, 19, 5), "   16");
    });
    // Without extra commands F and R are nothing.
    script.Key('f').Key('r');
    script.Check([this] { EXPECT_EQ(Row(25), std::string(80, ' ')); });
    script.Key(KeyEsc);
    RunList(NameList());
    EXPECT_EQ(Texts(), before);
}

TEST_F(RecordListTest, ExtraCommandsSeeTheKeyAsTheSharedStepsLeftIt) {
    RecordList list = NameList();
    list.ExtraCommands = NoteExtraKey;
    script.Key('x').Extended(ScanIns).Extended(63).Key(KeyEsc);
    RunList(list);
    // Letters arrive in upper case and Ins arrives as a plain I, while a key with no such meaning
    // keeps its extended flag. Esc is passed on too, before the list ends.
    const std::vector<std::pair<std::uint8_t, bool>> expected = {
        {'X', false}, {'I', false}, {63, true}, {KeyEsc, false}};
    EXPECT_EQ(extraKeys, expected);
    ASSERT_EQ(names.size(), 5U);  // Ins became I and inserted
    EXPECT_EQ(names[4].Number, 4);
    EXPECT_EQ(names[4].Text, "edited");
}

TEST_F(RecordListTest, AFailedWriteNamesTheListsFile) {
    const std::vector<std::string> before = Texts();
    writeError = 5;
    script.Key(KeyEnter);
    script.Check([this] {
        EXPECT_NE(Row(11).find("Error #5 writing PLAYERS.DAT"), std::string::npos);
        EXPECT_NE(Row(12).find("Changes NOT saved."), std::string::npos);
    });
    // The first key closes the error box; the second leaves the list.
    script.Key(KeyEnter).Key(KeyEsc);
    RunList(NameList());
    EXPECT_EQ(Texts(), before);
}

// The form's save goes over the record as the file holds it then; a form
// left without saving, or a record that can no longer be read, writes nothing.
TEST_F(RecordListTest, EditWritesOnlyASavedFormOverTheRecordAsItIsNow) {
    // The change made meanwhile and the form's text touch different fields, so both must survive:
    // 41 from the list, "edited" from the form.
    whileTheFormIsOpen = [] { names[1].Number = 41; };
    script.Key(KeyEnter).Key(KeyEsc);
    RunList(NameList());
    EXPECT_EQ(Texts(), (std::vector<std::string>{"0:", "41:edited", "2:Bob", "3:Cy"}));

    // SetUp does not run between the parts of one test, so the state the first part changed is put
    // back by hand.
    names = {{0, ""}, {1, "Ann"}, {2, "Bob"}, {3, "Cy"}};
    whileTheFormIsOpen = nullptr;
    formSaves = false;
    writes = 0;
    script.Key(KeyEnter).Key(KeyEsc);
    RunList(NameList());
    EXPECT_EQ(writes, 0);

    formSaves = true;
    // The form saves this time, but the failed merge must stop the command before WriteName is
    // called.
    mergeError = 100;
    script.Key(KeyEnter);
    script.Check([this] {
        EXPECT_NE(Row(11).find("Error #100 reading PLAYERS.DAT"), std::string::npos);
        EXPECT_NE(Row(12).find("Changes NOT saved."), std::string::npos);
    });
    script.Key(KeyEnter).Key(KeyEsc);
    RunList(NameList());
    EXPECT_EQ(writes, 0);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"0:", "1:Ann", "2:Bob", "3:Cy"}));
}

// Every command that writes looks first whether the file is still the one
// its name leads to; when it is not, it says so and writes nothing.
TEST_F(RecordListTest, NothingIsWrittenToAFileThatWasReplaced) {
    struct Case {
        const char* name;
        std::function<void()> keys;
        bool backToTheList;  // the list's rows would be drawn again next
    };
    const Case cases[] = {
        {"Enter on a name", [this] { script.Key(KeyEnter); }, true},
        {"Enter on the first blank row",
         [this] { script.Extended(ScanDown).Extended(ScanDown).Extended(ScanDown).Key(KeyEnter); }, true},
        {"Insert", [this] { script.Key('i'); }, false},
        {"Delete", [this] { script.Key('d').Key('y'); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        names = {{0, ""}, {1, "Ann"}, {2, "Bob"}, {3, "Cy"}};
        writes = 0;
        fileReplaced = false;
        // Replaced while the list is shown.
        script.Check([this] { fileReplaced = true; });
        c.keys();
        script.Check([this] {
            EXPECT_EQ(AttributeAt(4, 10), 0x4F);
            EXPECT_EQ(Text(8, 11, 63), "PLAYERS.DAT was replaced or removed; restart SparkEd to see it.");
            EXPECT_EQ(Text(31, 12, 18), "Changes NOT saved.");
        });
        script.Key(KeyEnter);
        if (c.backToTheList) {
            // Its rows are not drawn again from the file nobody reads any more.
            script.Check([this] { EXPECT_NE(Row(12).find("The list is closed."), std::string::npos) << Row(12); });
            script.Key(KeyEnter);
        } else {
            script.Key(KeyEsc);
        }
        RunList(NameList());
        fileReplaced = false;
        EXPECT_EQ(writes, 0);
        EXPECT_EQ(Texts(), (std::vector<std::string>{"0:", "1:Ann", "2:Bob", "3:Cy"}));
    }
}

// A list opened on a file that was replaced since start-up shows none of
// its rows.
TEST_F(RecordListTest, AListOfAFileThatWasReplacedIsNotShown) {
    fileReplaced = true;
    script.Check([this] {
        EXPECT_EQ(AttributeAt(4, 10), 0x4F);
        EXPECT_EQ(Text(8, 11, 63), "PLAYERS.DAT was replaced or removed; restart SparkEd to see it.");
        EXPECT_NE(Row(12).find("The list is closed."), std::string::npos) << Row(12);
        EXPECT_EQ(Row(4).find("Ann"), std::string::npos) << Row(4);
    });
    script.Key(KeyEnter);
    RunList(NameList());
    fileReplaced = false;
}

// A record the game appends while the insert's form is open stays; the new
// one goes after it, carrying its own position.
TEST_F(RecordListTest, InsertAppendsAfterWhatWasAddedWhileTheFormWasOpen) {
    // Dee takes position 4, which the insert was opened for. The new record must move on to 5,
    // shown on row 8; writing it at 4 would replace Dee.
    whileTheFormIsOpen = [] { names.push_back({4, "Dee"}); };
    script.Key('i');
    script.Check([this] { EXPECT_EQ(Text(5, 8, 13), "    5  edited"); });
    script.Key(KeyEsc);
    RunList(NameList());
    EXPECT_EQ(Texts(), (std::vector<std::string>{"0:", "1:Ann", "2:Bob", "3:Cy", "4:Dee", "5:edited"}));
}

// The second line says "Changes NOT saved." only when that is so.
TEST_F(RecordListTest, AFailureThatMayHaveChangedTheFileSaysSo) {
    const std::vector<std::string> before = Texts();
    const struct {
        const char* description;
        int writeError;
        bool writeDamaged;
        RecordRemoval removal;
        const char* keys;  // Enter edits, D then Y deletes
        const char* line1;
        const char* line2;
    } cases[] = {
        {"write torn", 101, true, {}, "\r", "Error #101 writing PLAYERS.DAT", "The record may be damaged!"},
        {"removal undone", 0, false, {5, false, true}, "DY", "Error #5 writing PLAYERS.DAT", "Changes NOT saved."},
        {"removal read undone", 0, false, {100, true, true}, "DY", "Error #100 reading PLAYERS.DAT",
         "Changes NOT saved."},
        {"removal not undone", 0, false, {5, false, false}, "DY", "Error #5 writing PLAYERS.DAT",
         "A record may be stored twice!"},
        {"removal torn and not undone", 0, false, {101, false, false, true}, "DY", "Error #101 writing PLAYERS.DAT",
         "The file may be damaged! The next start finishes the delete."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        writeError = c.writeError;
        writeDamaged = c.writeDamaged;
        removalFailure = c.removal;
        script.Keys(c.keys);
        script.Check([&] {
            EXPECT_NE(Row(11).find(c.line1), std::string::npos) << Row(11);
            EXPECT_NE(Row(12).find(c.line2), std::string::npos) << Row(12);
        });
        script.Key(KeyEnter).Key(KeyEsc);
        RunList(NameList());
        EXPECT_EQ(Texts(), before);
    }
}

// At its limit the list adds nothing, by Insert or by Enter on the first
// blank row, and says why; what it holds can still be edited and deleted.
// Over its limit (a file made elsewhere) it is the same.
TEST_F(RecordListTest, AFullListAddsNothingButStillEditsAndDeletes) {
    // With names up to 3, a limit of 3 is exactly full and a limit of 2 is already exceeded.
    for (const std::int32_t most : {3, 2}) {
        SCOPED_TRACE(most);
        names = {{0, ""}, {1, "Ann"}, {2, "Bob"}, {3, "Cy"}};
        RecordList list = NameList();
        list.MostRecords = most;
        // Queues the check and the key that closes the box. Row 7 must still show a bare 4,
        // proving that no name was added behind the box.
        const auto expectFullBox = [this] {
            script.Check([this] {
                EXPECT_EQ(AttributeAt(4, 10), 0x4F);
                EXPECT_EQ(Text(29, 11, 22), "The name list is full.");
                EXPECT_EQ(Text(32, 12, 15), "Name NOT added.");
                EXPECT_EQ(Text(5, 7, 5), "    4");
            });
            script.Key(KeyEnter);
        };
        script.Key('i');
        expectFullBox();
        script.Extended(ScanIns);
        expectFullBox();
        script.Extended(ScanDown).Extended(ScanDown).Extended(ScanDown).Key(KeyEnter);
        // The selection may stand one past the last name, so the counter reads 4 of 3.
        script.Check([this] { EXPECT_EQ(Text(61, 2, 13), "    4 /     3"); });
        expectFullBox();
        // After the box the list goes on: the first name is edited, the second deleted.
        script.Extended(ScanHome).Key(KeyEnter);
        // Bob is deleted, so Cy moves up to row 5 and is numbered 2.
        script.Extended(ScanDown).Key('d').Key('y');
        script.Check([this] {
            EXPECT_EQ(Text(5, 4, 13), "    1  edited");
            EXPECT_EQ(Text(5, 5, 9), "    2  Cy");
        });
        script.Key(KeyEsc);
        RunList(list);
        const std::vector<std::string> after = {"0:", "1:edited", "2:Cy"};
        EXPECT_EQ(Texts(), after);
    }
}

TEST_F(RecordListTest, AClickOnARowMovesTheBarThereAndADoubleClickEditsIt) {
    script.Click(40, 6).Check(BarOnRow(3, "    3 /     3"));
    // On the frame, beside the rows, on the header and the legend: nothing.
    script.Click(3, 5).Click(78, 5).Click(40, 3).Click(40, 20).Check(BarOnRow(3, "    3 /     3"));
    script.Seconds(1).Click(77, 5).Check(BarOnRow(2, "    2 /     3")).Click(77, 5);
    script.Check([] { EXPECT_EQ(Text(5, 5, 13), "    2  edited"); }).Key(KeyEsc);
    RunList(NameList());
    EXPECT_EQ(Texts(), (std::vector<std::string>{"0:", "1:Ann", "2:edited", "3:Cy"}));
}

TEST_F(RecordListTest, TwoClicksOnARowASecondApartAreNoDoubleClick) {
    script.Click(20, 5).Seconds(1).Click(20, 5).Check(BarOnRow(2, "    2 /     3")).Key(KeyEsc);
    RunList(NameList());
    EXPECT_EQ(writes, 0);
}

TEST_F(RecordListTest, ADoubleClickOnTheFirstBlankRowAddsARecord) {
    script.Click(20, 7).Click(20, 7).Key(KeyEsc);
    RunList(NameList());
    ASSERT_EQ(names.size(), 5U);
    EXPECT_EQ(names[4].Text, "edited");
}

TEST_F(RecordListTest, TheWheelMovesTheBarThreeRowsANotchAndScrollsAtTheEdges) {
    names.clear();
    for (int i = 0; i <= 40; ++i) names.push_back({i, "Name" + std::to_string(i)});
    using platform::MouseAction;
    script.Wheel(MouseAction::WheelDown, 40, 10).Check(BarOnRow(4, "    4 /    40"));
    for (int notch = 0; notch < 5; ++notch) script.Wheel(MouseAction::WheelDown, 40, 10);
    // 18 rows down: the page has moved two lines, the bar is on the last row.
    script.Check(BarOnRow(16, "   19 /    40")).Check([] { EXPECT_EQ(Text(5, 4, 11), "    4  Name"); });
    script.Wheel(MouseAction::WheelUp, 40, 10).Check(BarOnRow(13, "   16 /    40"));
    // Anywhere on the screen, as the arrows are.
    script.Wheel(MouseAction::WheelUp, 1, 25).Check(BarOnRow(10, "   13 /    40")).Key(KeyEsc);
    RunList(NameList());
    EXPECT_EQ(writes, 0);
}

TEST_F(RecordListTest, ARecordTheGameAppendsAppearsAtTheNextTickWithTheCount) {
    GameWrites([] { names.push_back({4, "Dee"}); });
    script.Check([] { EXPECT_EQ(Text(5, 7, 73), "    4" + std::string(68, ' ')) << "not before the tick"; });
    script.Seconds(1).Check([] {
        EXPECT_EQ(Text(5, 7, 10), "    4  Dee");
        EXPECT_EQ(Text(61, 2, 13), "    1 /     4");
    });
    script.Check(BarOnRow(1, "    1 /     4")).Key(KeyEsc);
    RunList(FollowingNameList());
    EXPECT_EQ(writes, 0);
}

TEST_F(RecordListTest, ARecordTheGameChangesIsRedrawnAndTheBarStaysOnItsRecord) {
    script.Extended(ScanDown).Extended(ScanDown);
    GameWrites([] { names[1].Text = "Anna"; });
    script.Seconds(1).Check([] { EXPECT_EQ(Text(5, 4, 11), "    1  Anna"); }).Check(BarOnRow(3, "    3 /     3"));
    // Enter still opens the record the bar is on.
    script.Key(KeyEnter).Key(KeyEsc);
    RunList(FollowingNameList());
    EXPECT_EQ(Texts(), (std::vector<std::string>{"0:", "1:Anna", "2:Bob", "3:edited"}));
}

TEST_F(RecordListTest, RecordsRemovedUnderTheBarLeaveItOnTheLastOne) {
    script.Extended(ScanDown).Extended(ScanDown);
    GameWrites([] { names.resize(2); });
    script.Seconds(1).Check(BarOnRow(1, "    1 /     1")).Check([] {
        EXPECT_EQ(Text(5, 5, 73), "    2" + std::string(68, ' '));
    });
    script.Key(KeyEsc);
    RunList(FollowingNameList());
}

TEST_F(RecordListTest, APageBeyondAListGrownShorterComesBackToItsEnd) {
    SetNames(40);
    script.Extended(ScanPgDn).Extended(ScanDown).Check(BarOnRow(2, "   18 /    40"));
    GameWrites([] { names.resize(21); });
    // Records 5 to 20 fill the page; the bar is still on record 18.
    script.Seconds(1).Check(BarOnRow(14, "   18 /    20")).Check([] {
        EXPECT_EQ(Text(5, 4, 11), "    5  Name");
        EXPECT_EQ(Text(5, 19, 12), "   20  Name2");
    });
    script.Key(KeyEsc);
    RunList(FollowingNameList());
}

TEST_F(RecordListTest, ABarOnABlankRowStaysThereWhenTheGameFillsIt) {
    script.Extended(ScanDown).Extended(ScanDown).Extended(ScanDown).Check(BarOnRow(4, "    4 /     3"));
    GameWrites([] { names.push_back({4, "Dee"}); });
    script.Seconds(1).Check(BarOnRow(4, "    4 /     4")).Key(KeyEsc);
    RunList(FollowingNameList());
}

TEST_F(RecordListTest, TheFileIsAskedOnlyAtTheTickAndOnlyTheRowsOnTheScreenAreReadAgain) {
    SetNames(400);
    int readsBefore = 0;
    script.Check([&] { readsBefore = reads; }).Seconds(3).Check([&] {
        EXPECT_EQ(reads, readsBefore) << "nothing read while the file stays as it was";
    });
    GameWrites([] { names[200].Text = "far off"; });
    script.Seconds(1).Check([&] { EXPECT_EQ(reads, readsBefore + ListPageRows); }).Key(KeyEsc);
    RunList(FollowingNameList());
}

TEST_F(RecordListTest, AScreenOverTheListIsNotDisturbedAndTheListCatchesUpAfterIt) {
    // F1's help menu waits within the list's own wait for a key.
    script.Extended(ScanF1).Check([] { EXPECT_EQ(Text(20, 5, 12), "[ Help on: ]"); });
    GameWrites([] { names.push_back({4, "Dee"}); });
    script.Seconds(2).Check([] {
        EXPECT_EQ(Text(20, 5, 12), "[ Help on: ]");
        EXPECT_EQ(Text(21, 6, 12), "Current Area");
    });
    script.Key(KeyEsc).Seconds(1).Check([] { EXPECT_EQ(Text(5, 7, 10), "    4  Dee"); }).Key(KeyEsc);
    RunList(FollowingNameList());
}

TEST_F(RecordListTest, WithoutAStampTheListShowsTheFileAsItReadIt) {
    GameWrites([] { names.push_back({4, "Dee"}); });
    script.Seconds(1).Check([] {
        EXPECT_EQ(Text(61, 2, 13), "    1 /     3");
        EXPECT_EQ(Text(5, 7, 10), "    4     ");
    });
    script.Key(KeyEsc);
    RunList(NameList());
}

// The SYSOP is away while the game writes: its changes are no keys, and the
// blanker still comes after its seconds without one.
TEST_F(RecordListTest, TheBlankerStillComesWhileTheGameKeepsWriting) {
    const std::int32_t blankSeconds = IdleBlankSeconds;
    IdleBlankSeconds = 4;
    for (int second = 0; second < 3; ++second) {
        GameWrites([] { names[1].Text += "+"; });
        script.Seconds(1);
    }
    script.Check([] { EXPECT_EQ(Text(5, 4, 10), "    1  Ann"); }).Seconds(1);
    script.Check([] { EXPECT_EQ(Row(4), std::string(80, ' ')) << "blanked"; }).Key('x');
    script.Seconds(1).Check([] { EXPECT_EQ(Text(5, 4, 13), "    1  Ann+++"); }).Key(KeyEsc);
    RunList(FollowingNameList());
    IdleBlankSeconds = blankSeconds;
}

}  // namespace
