// The room of every text field the user types into, reached from the main
// menu of the whole program: each field filled exactly and typed past, with
// the value it keeps, the cells it draws while it is edited and the bytes
// that end up in the files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "console/keys.h"
#include "console/text.h"
#include "platform/video.h"
#include "data/player_record.h"
#include "data/question_record.h"
#include "questions/question_bank_fixture.h"
#include "questions/question_state.h"
#include "shell/program.h"
#include "shell/shutdown.h"
#include "support/file_bytes.h"

namespace {

using namespace console;
using platform::VirtualBackend;
using testing_support::FileBytes;
using testing_support::PutFile;

constexpr std::uint8_t FillCharacter = 176;
constexpr std::int32_t BankSize = 20;
// Every question carries a wrong number, so that a shuffle's passes show in
// the numbers they put right.
constexpr std::uint16_t WrongNumber = 999;
const std::string ConfigLines = "Board\r\nSysop\r\nC:\\BBS\r\nDoor\r\nY\r\n5\r\nY\r\n";

// Letters that tell every position of a field apart.
std::string Letters(std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += static_cast<char>('a' + i % 26);
    return text;
}

struct FieldRoomCase {
    const char* field;
    int column;
    int row;
    std::size_t room;
    std::string filling;  // room characters
    // Typed after the filling. The keyboard starts in overtype, where a full
    // field's cursor rests on its last slot: this replaces the last character.
    // Number prompts repeat their last digit, so that they go on alike.
    char past;
    std::function<void(VirtualBackend&)> open;   // from the main menu until the field waits
    std::function<void(VirtualBackend&)> close;  // after Enter in the field, back to the main menu
    std::function<void(const std::string& kept)> expectKept;  // once the program has ended
    std::function<void(const std::string& kept)> prepare = nullptr;  // files the field's value needs
};

// The question bank helpers of the question screens' tests, without their fixture.
struct Bank : testing_support::QuestionBankTest {
    using QuestionBankTest::BankBytes;
    using QuestionBankTest::SampleQuestions;
};

std::vector<data::QuestionRecord> Questions() {
    std::vector<data::QuestionRecord> questions = Bank::SampleQuestions(BankSize);
    for (data::QuestionRecord& question : questions) question.QuestionNumber = WrongNumber;
    return questions;
}

std::string QuestionFile(const std::vector<data::QuestionRecord>& questions) {
    const std::vector<std::uint8_t> bytes = Bank::BankBytes(questions);
    return {bytes.begin(), bytes.end()};
}

data::PlayerRecord Player() {
    data::PlayerRecord player;
    data::BlankPlayer(player);
    player.PlayerNumber = 1;
    player.PlayerName.Set("Old Name");
    player.LastPlayed.Set("12/24/2025");
    player.TimesRight = 7;
    return player;
}

std::string PlayerFile(const data::PlayerRecord& player) {
    data::PlayerRecord placeholder;
    data::BlankPlayer(placeholder);
    const data::PlayerBytes first = data::EncodePlayer(placeholder);
    const data::PlayerBytes second = data::EncodePlayer(player);
    return std::string(first.begin(), first.end()) + std::string(second.begin(), second.end());
}

void ExpectFilesUnchanged(bool questions, bool players, bool config) {
    if (questions) {
        EXPECT_EQ(FileBytes("QUESTION.DAT"), QuestionFile(Questions())) << "QUESTION.DAT";
    }
    if (players) {
        EXPECT_EQ(FileBytes("PLAYERS.DAT"), PlayerFile(Player())) << "PLAYERS.DAT";
    }
    if (config) {
        EXPECT_EQ(FileBytes("SPARKIT.CFG").substr(0, ConfigLines.size()), ConfigLines) << "SPARKIT.CFG";
    }
}

// Question 1 with one text changed (0, 1 the lines, 2..5 the answers), every
// other byte of the bank as it was.
void ExpectQuestionText(std::size_t text, const std::string& kept) {
    std::vector<data::QuestionRecord> expected = Questions();
    data::QuestionRecord& question = expected[0];
    if (text == 0) question.QuestionLine1.Set(kept);
    if (text == 1) question.QuestionLine2.Set(kept);
    if (text >= 2) question.Answers[text - 2].Set(kept);
    EXPECT_EQ(FileBytes("QUESTION.DAT"), QuestionFile(expected));
    ExpectFilesUnchanged(false, true, true);
}

void ExpectConfigLine(std::size_t line, const std::string& kept) {
    std::vector<std::string> lines = {"Board", "Sysop", "C:\\BBS", "Door", "Y", "5", "Y"};
    lines[line - 1] = kept;
    std::string expected;
    for (const std::string& value : lines) expected += value + "\r\n";
    EXPECT_EQ(FileBytes("SPARKIT.CFG").substr(0, expected.size()), expected);
    ExpectFilesUnchanged(true, true, false);
}

// Questions whose number a shuffle's pass has put right.
int QuestionsRenumbered() {
    const std::string bytes = FileBytes("QUESTION.DAT");
    int renumbered = 0;
    for (std::int32_t n = 1; n <= BankSize; ++n) {
        const std::size_t at = static_cast<std::size_t>(n) * data::QuestionRecordSize;
        const int number = static_cast<std::uint8_t>(bytes[at]) + 256 * static_cast<std::uint8_t>(bytes[at + 1]);
        if (number == n) ++renumbered;
    }
    return renumbered;
}

// From the main menu to the form of question 1, then the keys that open one of its texts.
std::function<void(VirtualBackend&)> OpenQuestionText(std::size_t text) {
    return [text](VirtualBackend& script) {
        script.Keys("qe").Key(KeyEnter);
        if (text == 1) {
            script.Extended(ScanDown).Key(KeyEnter);
        } else {
            script.Keys(text == 0 ? "q" : std::string(1, static_cast<char>('1' + text - 2)));
        }
    };
}

// Save and Exit, then out of the list and the question file menu.
void SaveQuestionAndLeave(VirtualBackend& script) {
    script.Extended(ScanEnd).Extended(ScanUp).Key(KeyEnter).Key(KeyEsc).Key(KeyEsc);
}

void LeaveListAndMenu(VirtualBackend& script) { script.Key(KeyEsc).Key(KeyEsc); }

std::function<void(VirtualBackend&)> OpenConfigRow(int row) {
    return [row](VirtualBackend& script) {
        script.Keys("c");
        for (int down = 1; down < row; ++down) script.Extended(ScanDown);
        script.Key(KeyEnter);
    };
}

// Esc leaves the configuration form and writes the file.
void LeaveConfig(VirtualBackend& script) { script.Key(KeyEsc); }

FieldRoomCase QuestionTextCase(const char* field, std::size_t text) {
    return {field, 5, 5 + static_cast<int>(text), data::QuestionTextRoom, Letters(75), 'Z', OpenQuestionText(text),
            SaveQuestionAndLeave, [text](const std::string& kept) { ExpectQuestionText(text, kept); }};
}

FieldRoomCase ConfigTextCase(const char* field, std::size_t line) {
    return {field, 36, 4 + static_cast<int>(line), 35, Letters(35), 'Z', OpenConfigRow(static_cast<int>(line)),
            LeaveConfig, [line](const std::string& kept) { ExpectConfigLine(line, kept); }};
}

std::vector<FieldRoomCase> FieldRoomCases() {
    return {
        QuestionTextCase("question line 1", 0),
        QuestionTextCase("question line 2", 1),
        QuestionTextCase("answer 1", 2),
        QuestionTextCase("answer 2", 3),
        QuestionTextCase("answer 3", 4),
        QuestionTextCase("answer 4", 5),
        {"player name", 32, 5, data::PlayerNameRoom, Letters(35), 'Z',
         [](VirtualBackend& script) { script.Keys("p").Key(KeyEnter).Key(KeyEnter); },
         [](VirtualBackend& script) { script.Extended(ScanEnd).Extended(ScanUp).Key(KeyEnter).Key(KeyEsc); },
         [](const std::string& kept) {
             data::PlayerRecord expected = Player();
             expected.PlayerName.Set(kept);
             EXPECT_EQ(FileBytes("PLAYERS.DAT"), PlayerFile(expected));
             ExpectFilesUnchanged(true, false, true);
         }},
        ConfigTextCase("BBS name", 1),
        ConfigTextCase("SYSOP name", 2),
        ConfigTextCase("configuration line 3", 3),
        ConfigTextCase("configuration line 4", 4),
        {"minutes", 36, 10, 3, "123", '3', OpenConfigRow(6), LeaveConfig,
         [](const std::string& kept) { ExpectConfigLine(6, kept); }},
        {"text file name of the export", 28, 4, 51, Letters(51), 'Z',
         [](VirtualBackend& script) { script.Keys("qw"); },
         [](VirtualBackend& script) { script.Key(KeyEsc); },
         [](const std::string& kept) {
             EXPECT_EQ(questions::TextFileName, kept);
             EXPECT_EQ(FileBytes(kept).substr(0, 27), "Question 1\r\nSecond line 1\r\n");
             EXPECT_FALSE(std::filesystem::exists(kept + "Z"));
             ExpectFilesUnchanged(true, true, true);
         }},
        {"text file name of the import", 28, 4, 51, Letters(51), 'Z',
         [](VirtualBackend& script) { script.Keys("qra"); },
         [](VirtualBackend& script) { script.Key(KeyEsc); },
         [](const std::string& kept) {
             EXPECT_EQ(questions::TextFileName, kept);
             // The bank as it was, and the question of that file appended.
             const std::string bytes = FileBytes("QUESTION.DAT");
             const std::string before = QuestionFile(Questions());
             ASSERT_EQ(bytes.size(), before.size() + data::QuestionRecordSize);
             EXPECT_EQ(bytes.substr(0, before.size()), before);
             data::QuestionBytes last{};
             std::copy(bytes.end() - static_cast<std::ptrdiff_t>(last.size()), bytes.end(), last.begin());
             const data::QuestionRecord imported = data::DecodeQuestion(last);
             EXPECT_EQ(imported.QuestionNumber, BankSize + 1);
             EXPECT_EQ(imported.QuestionLine1.Value(), "Imported");
             EXPECT_EQ(imported.CorrectAnswer, 2);
             ExpectFilesUnchanged(false, true, true);
         },
         [](const std::string& kept) { PutFile(kept, "Imported\r\n\r\n\r\n\r\n\r\n\r\n2\r\n0\r\n0\r\n\r\n"); }},
        {"search text", 22, 6, 31, Letters(31), 'Z',
         [](VirtualBackend& script) { script.Keys("qef"); },
         LeaveListAndMenu,
         [](const std::string& kept) {
             EXPECT_EQ(questions::SearchText, CapitalizeWords(kept));
             ExpectFilesUnchanged(true, true, true);
         }},
        {"go to", 17, 12, 5, "00015", '5',
         [](VirtualBackend& script) { script.Keys("qeg"); },
         [](VirtualBackend& script) {
             script.Check([] { EXPECT_EQ(platform::ScreenRow(2).substr(60, 13), "   15 /    20"); });
             LeaveListAndMenu(script);
         },
         [](const std::string&) { ExpectFilesUnchanged(true, true, true); }},
        {"number of passes", 17, 12, 5, "00001", '1',
         [](VirtualBackend& script) { script.Keys("qer"); },
         LeaveListAndMenu,
         [](const std::string&) {
             const int renumbered = QuestionsRenumbered();
             EXPECT_TRUE(renumbered == 1 || renumbered == 2) << "one pass renumbers one or two questions, not "
                                                             << renumbered;
             ExpectFilesUnchanged(false, true, true);
         }},
    };
}

class FieldRoomTest : public testing_support::ToolkitTest {
protected:
    void TearDown() override {
        shell::CloseDataFiles();
        ToolkitTest::TearDown();
    }
};

TEST_F(FieldRoomTest, EveryFieldTakesItsRoomAndNotOneCharacterMore) {
    for (const FieldRoomCase& field : FieldRoomCases()) {
        ASSERT_EQ(field.filling.size(), field.room) << field.field;
        for (const bool typedPast : {false, true}) {
            SCOPED_TRACE(std::string(field.field) + (typedPast ? ", typed past" : ", filled exactly"));
            // A fresh working directory: no file of an earlier case stays.
            std::filesystem::remove_all(directory);
            std::filesystem::create_directory(directory);
            std::filesystem::current_path(directory);
            PutFile("QUESTION.DAT", QuestionFile(Questions()));
            PutFile("PLAYERS.DAT", PlayerFile(Player()));
            PutFile("SPARKIT.CFG", ConfigLines);
            const std::string kept = typedPast ? field.filling.substr(0, field.room - 1) + field.past : field.filling;
            if (field.prepare) field.prepare(kept);

            const int column = field.column;
            const int row = field.row;
            const int room = static_cast<int>(field.room);
            const std::string first = field.filling.substr(0, 1);
            // What stands just past the field before it is typed into; the field never reaches it.
            std::uint8_t beside = 0;
            field.open(script);
            script.Check([&] { beside = CharacterAt(column + room, row); });
            script.Keys(first);
            script.Check([&] {
                EXPECT_EQ(Text(column, row, room), first + std::string(field.room - 1, static_cast<char>(FillCharacter)));
                EXPECT_EQ(CharacterAt(column + room, row), beside);
            });
            script.Keys(field.filling.substr(1));
            if (typedPast) script.Key(static_cast<std::uint8_t>(field.past));
            script.Check([&] {
                EXPECT_EQ(Text(column, row, room), kept);
                EXPECT_EQ(CharacterAt(column + room, row), beside);
            });
            script.Key(KeyEnter);
            field.close(script);
            script.Key(KeyEsc);  // the main menu: the program ends
            Run(shell::RunProgram);
            field.expectKept(kept);
        }
    }
}

}  // namespace
