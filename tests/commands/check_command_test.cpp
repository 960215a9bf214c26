// sparked check over a table of damaged files: each fault is found and
// named, a sound directory is clean, and no file changes.
#include "commands/check_command.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "data/player_record.h"
#include "data/question_record.h"
#include "support/child_process.h"
#include "support/file_bytes.h"
#include "support/toolkit_fixture.h"

namespace {

using testing_support::FileBytes;
using testing_support::PutFile;

constexpr std::size_t Q = data::QuestionRecordSize;
constexpr std::size_t P = data::PlayerRecordSize;

std::string Encoded(const data::QuestionRecord& question) {
    const data::QuestionBytes bytes = data::EncodeQuestion(question);
    return {bytes.begin(), bytes.end()};
}

std::string Encoded(const data::PlayerRecord& player) {
    const data::PlayerBytes bytes = data::EncodePlayer(player);
    return {bytes.begin(), bytes.end()};
}

std::string SoundBank() {
    data::QuestionRecord question;
    data::BlankQuestion(question);
    std::string bytes = Encoded(question);
    for (int n = 1; n <= 3; ++n) {
        question.QuestionNumber = static_cast<std::uint16_t>(n);
        question.QuestionLine1.Set("Question " + std::to_string(n));
        for (int i = 0; i < 4; ++i) question.Answers[i].Set("answer");
        question.CorrectAnswer = 2;
        bytes += Encoded(question);
    }
    return bytes;
}

std::string SoundPlayers() {
    data::PlayerRecord player;
    data::BlankPlayer(player);
    std::string bytes = Encoded(player);
    player.PlayerNumber = 1;
    player.PlayerName.Set("Corwin Ashdale");
    player.LastQuestion = 3;
    return bytes + Encoded(player);
}

const std::string SoundConfig = "My BBS\r\nSysop\r\nA\r\nB\r\nY\r\n30\r\nN\r\nexplanations\r\n";

struct Damage {
    const char* description;
    std::function<void(std::string& bank, std::string& players, std::string& config)> damage;
    std::vector<std::string> findings;
};

class CheckCommandTest : public testing_support::ToolkitTest {
protected:
    int Check() {
        out.str("");
        return commands::RunCheck(out);
    }
    std::ostringstream out;
};

TEST_F(CheckCommandTest, SoundFilesAreClean) {
    PutFile("QUESTION.DAT", SoundBank());
    PutFile("PLAYERS.DAT", SoundPlayers());
    PutFile("SPARKIT.CFG", SoundConfig);
    EXPECT_EQ(Check(), 0);
    EXPECT_EQ(out.str(), "");
}

TEST_F(CheckCommandTest, EachPlantedFaultIsFoundAndNoFileChanges) {
    const Damage cases[] = {
        {"a partial last record", [](auto& b, auto&, auto&) { b += std::string(100, 'x'); },
         {"QUESTION.DAT: the last record is cut short (100 of 483 bytes)"}},
        {"no placeholder record", [](auto& b, auto&, auto&) { b.clear(); },
         {"QUESTION.DAT: has no placeholder record 0",
          "PLAYERS.DAT: player 1: the last question 3 is outside the bank's questions 0 to 0"}},
        {"a question in record 0", [](auto& b, auto&, auto&) { b = b.substr(Q); },
         {"QUESTION.DAT: record 0 is not the blank placeholder", "QUESTION.DAT: question 1: holds the number 2",
          "QUESTION.DAT: question 2: holds the number 3",
          "PLAYERS.DAT: player 1: the last question 3 is outside the bank's questions 0 to 2"}},
        {"a length byte past the room", [](auto& b, auto&, auto&) { b[Q + 2] = 80; },
         {"QUESTION.DAT: question 1: the length of question line 1 is 80, past its room of 75",
          // read as its whole room, which holds the zeros past the text
          "QUESTION.DAT: question 1: question line 1 holds the code 0, which the question text file cannot carry"}},
        {"a right answer of 0", [](auto& b, auto&, auto&) { b[2 * Q + 154] = 0; },
         {"QUESTION.DAT: question 2: the right answer is 0, not 1 to 4"}},
        {"a right answer of 5", [](auto& b, auto&, auto&) { b[3 * Q + 154] = 5; },
         {"QUESTION.DAT: question 3: the right answer is 5, not 1 to 4"}},
        {"a question number off its place", [](auto& b, auto&, auto&) { b[2 * Q] = 9; },
         {"QUESTION.DAT: question 2: holds the number 9"}},
        {"a tab in an answer", [](auto& b, auto&, auto&) { b[Q + 155 + 1 + 2] = '\t'; },
         {"QUESTION.DAT: question 1: answer 1 holds the code 9, which the question text file cannot carry"}},
        {"no bank at all", [](auto& b, auto&, auto&) { b = "missing"; },
         {"QUESTION.DAT: file not found (DOS error 2)",
          "PLAYERS.DAT: player 1: the last question 3 is outside the bank's questions 0 to 0"}},
        {"a partial player record", [](auto&, auto& p, auto&) { p.pop_back(); },
         {"PLAYERS.DAT: the last record is cut short (64 of 65 bytes)"}},
        {"a player name past its room", [](auto&, auto& p, auto&) { p[P + 2] = 36; },
         {"PLAYERS.DAT: player 1: the length of the name is 36, past its room of 35"}},
        {"a player's last question past the bank", [](auto&, auto& p, auto&) { p[P + 39] = 4; },
         {"PLAYERS.DAT: player 1: the last question 4 is outside the bank's questions 0 to 3"}},
        {"a player numbered wrongly", [](auto&, auto& p, auto&) { p[P] = 7; },
         {"PLAYERS.DAT: player 1: holds the number 7"}},
        {"a configuration of four lines", [](auto&, auto&, auto& c) { c = "a\r\nb\r\nc\r\nd\r\n"; },
         {"SPARKIT.CFG: has 4 of its 7 value lines"}},
        {"minutes that are no number", [](auto&, auto&, auto& c) { c = "a\r\nb\r\nc\r\nd\r\nY\r\nall\r\nN\r\n"; },
         {"SPARKIT.CFG: line 6: the minutes \"all\" are no whole number (read as 0)"}},
        {"minutes past 16 bits", [](auto&, auto&, auto& c) { c = "a\r\nb\r\nc\r\nd\r\nY\r\n70000\r\nN\r\n"; },
         {"SPARKIT.CFG: line 6: the minutes 70000 do not fit the game's 16 bits"}},
        {"flags that are neither Y nor N", [](auto&, auto&, auto& c) { c = "a\r\nb\r\nc\r\nd\r\nT\r\n5\r\n\r\n"; },
         {"SPARKIT.CFG: line 5: \"T\" is neither Y nor N", "SPARKIT.CFG: line 7: \"\" is neither Y nor N"}},
        {"a configuration in UTF-16", [](auto&, auto&, auto& c) { c = std::string("\xFF\xFE" "a\0", 4); },
         {"SPARKIT.CFG: is in UTF-16, which the game cannot read"}},
        {"no configuration", [](auto&, auto&, auto& c) { c = "missing"; },
         {"SPARKIT.CFG: file not found (DOS error 2)"}},
    };
    for (const Damage& c : cases) {
        SCOPED_TRACE(c.description);
        std::string bank = SoundBank();
        std::string players = SoundPlayers();
        std::string config = SoundConfig;
        c.damage(bank, players, config);
        std::filesystem::remove("QUESTION.DAT");
        std::filesystem::remove("SPARKIT.CFG");
        if (bank != "missing") PutFile("QUESTION.DAT", bank);
        PutFile("PLAYERS.DAT", players);
        if (config != "missing") PutFile("SPARKIT.CFG", config);

        EXPECT_EQ(Check(), 1);
        std::string expected;
        for (const std::string& finding : c.findings) expected += finding + "\n";
        EXPECT_EQ(out.str(), expected);
        if (bank != "missing") {
            EXPECT_EQ(FileBytes("QUESTION.DAT"), bank);
        }
        EXPECT_EQ(FileBytes("PLAYERS.DAT"), players);
        if (config != "missing") {
            EXPECT_EQ(FileBytes("SPARKIT.CFG"), config);
        }
    }
}

// SPARKIT.CFG's lines are the game's user's to write: one holding a
// terminal's commands (ESC ] 52 writes the SYSOP's clipboard, ESC ] 0 the
// title) reaches the terminal, or cron's mail, only as visible escapes.
TEST_F(CheckCommandTest, TerminalCommandsInAFileAreShownAsEscapes) {
    const struct {
        const char* description;
        std::string line;
        std::string shown;
    } cases[] = {
        {"a clipboard write", "\x1b]52;c;ZWNobyBvd25lZA==\x07", "\\x1b]52;c;ZWNobyBvd25lZA==\\x07"},
        {"a title", "\x1b]0;root\x1b\\", "\\x1b]0;root\\x1b\\"},
        {"a delete and a tab", "\x7F\t", "\\x7f\\x09"},
        {"a C1 control in UTF-8", "\xC2\x9B" "2J", "\\u009b2J"},
        {"a C1 control as a byte", "\x9B" "2J\x90", "\\x9b2J\\x90"},
        {"letters of UTF-8 and of code page 437", "caf\xC3\xA9 \xE9\xA0", "caf\xC3\xA9 \xE9\xA0"},
        // Code page 437's letters of 128 to 159 are C1 controls to an 8-bit terminal.
        {"a code page 437 letter that is a C1 control", "caf\x82", "caf\\x82"},
    };
    PutFile("QUESTION.DAT", SoundBank());
    PutFile("PLAYERS.DAT", SoundPlayers());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        PutFile("SPARKIT.CFG", "a\r\nb\r\nc\r\nd\r\n" + c.line + "\r\n30\r\nN\r\n");
        EXPECT_EQ(Check(), 1);
        EXPECT_EQ(out.str(), "SPARKIT.CFG: line 5: \"" + c.shown + "\" is neither Y nor N\n");
    }
}

// Root made or replaced a data file the game, which runs as the owner of the
// board directory, cannot write: check says so.
TEST_F(CheckCommandTest, ADataFileTheDirectorysOwnerCannotWriteIsReported) {
    if (!testing_support::CanBecomeNobody()) GTEST_SKIP() << "needs root to own files";
    PutFile("QUESTION.DAT", SoundBank());
    PutFile("PLAYERS.DAT", SoundPlayers());
    PutFile("SPARKIT.CFG", SoundConfig);
    ::chmod("QUESTION.DAT", 0644);
    ::chmod("PLAYERS.DAT", 0644);
    ASSERT_EQ(::chown(directory.c_str(), testing_support::Nobody, testing_support::Nobody), 0);
    ASSERT_EQ(::chown("PLAYERS.DAT", testing_support::Nobody, testing_support::Nobody), 0);
    EXPECT_EQ(Check(), 1);
    const std::string owner = ::getpwuid(testing_support::Nobody) != nullptr ? ::getpwuid(testing_support::Nobody)->pw_name
                                                                            : std::to_string(testing_support::Nobody);
    EXPECT_EQ(out.str(), "QUESTION.DAT: the owner of its directory (" + owner +
                             ") cannot write it, so the game, running as that user, cannot update it\n");
    // Writable by the game's group, or the game's own: clean.
    ASSERT_EQ(::chown("QUESTION.DAT", 0, testing_support::Nobody), 0);
    ::chmod("QUESTION.DAT", 0664);
    const bool inItsGroup = ::getpwuid(testing_support::Nobody) != nullptr &&
                            ::getpwuid(testing_support::Nobody)->pw_gid == testing_support::Nobody;
    if (inItsGroup) {
        EXPECT_EQ(Check(), 0);
        EXPECT_EQ(out.str(), "");
    }
    ASSERT_EQ(::chown("QUESTION.DAT", testing_support::Nobody, testing_support::Nobody), 0);
    EXPECT_EQ(Check(), 0);
    EXPECT_EQ(out.str(), "");
}

// A journal left beside a file says that a shuffle or a delete was cut
// short: until the editor finishes it a record may stand in the file twice.
TEST_F(CheckCommandTest, AJournalOfWorkCutShortIsFoundAndLeftAlone) {
    const struct {
        const char* journal;
        const char* finding;
    } cases[] = {
        {".QUESTION.DAT.shuffle",
         "QUESTION.DAT: a shuffle was cut short, or is under way (.QUESTION.DAT.shuffle is there); until SparkEd is "
         "started to finish it, a question may stand in it twice"},
        {".QUESTION.DAT.delete",
         "QUESTION.DAT: a delete was cut short, or is under way (.QUESTION.DAT.delete is there); until SparkEd is "
         "started to finish it, a question may stand in it twice"},
        {".PLAYERS.DAT.delete",
         "PLAYERS.DAT: a delete was cut short, or is under way (.PLAYERS.DAT.delete is there); until SparkEd is "
         "started to finish it, a player may stand in it twice"},
    };
    PutFile("QUESTION.DAT", SoundBank());
    PutFile("PLAYERS.DAT", SoundPlayers());
    PutFile("SPARKIT.CFG", SoundConfig);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.journal);
        const std::string journal(300, 'j');
        PutFile(c.journal, journal);
        EXPECT_EQ(Check(), 1);
        EXPECT_EQ(out.str(), std::string(c.finding) + "\n");
        EXPECT_EQ(FileBytes(c.journal), journal);
        std::filesystem::remove(c.journal);
    }
    // One set aside has been dealt with at a start, with a box that said so.
    PutFile(".QUESTION.DAT.shuffle.set-aside", "j");
    EXPECT_EQ(Check(), 0);
    EXPECT_EQ(out.str(), "");
}

}  // namespace
