// sparked check over a table of damaged files: each fault is found and
// named, a sound directory is clean, and no file changes.
#include "commands/check_command.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "data/player_record.h"
#include "data/question_import.h"
#include "data/question_record.h"
#include "support/child_process.h"
#include "support/file_bytes.h"
#include "support/question_bank_bytes.h"
#include "support/toolkit_fixture.h"

namespace {

using testing_support::FileBytes;
using testing_support::PutFile;

// A question takes 483 bytes and a player 65, as the expected messages below show. Record n starts
// at n * Q, and record 0 is the placeholder, so b[2 * Q + 154] is byte 154 of question 2.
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
        for (int i = 0; i < 4; ++i) question.Answers[i].Set(std::string("answer ") + static_cast<char>('A' + i));
        question.CorrectAnswer = 2;
        bytes += Encoded(question);
    }
    return bytes;
}

// LastQuestion is 3, the highest number in SoundBank, and the two must be kept in step: with fewer
// questions in the bank the check reports the player too, as several cases below expect.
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

std::string Repeated(const std::string& text, int count) {
    std::string repeated;
    for (int i = 0; i < count; ++i) repeated += text;
    return repeated;
}

// Question n of the bank's bytes, changed by change.
void EditQuestion(std::string& bank, int n, const std::function<void(data::QuestionRecord&)>& change) {
    data::QuestionBytes bytes{};
    const std::size_t at = static_cast<std::size_t>(n) * Q;
    std::copy_n(bank.begin() + static_cast<std::ptrdiff_t>(at), Q, bytes.begin());
    data::QuestionRecord question = data::DecodeQuestion(bytes);
    change(question);
    bank.replace(at, Q, Encoded(question));
}

void EditPlayer(std::string& players, const std::function<void(data::PlayerRecord&)>& change) {
    data::PlayerBytes bytes{};
    std::copy_n(players.begin() + static_cast<std::ptrdiff_t>(P), P, bytes.begin());
    data::PlayerRecord player = data::DecodePlayer(bytes);
    change(player);
    players.replace(P, P, Encoded(player));
}

// A damage to the bank alone: question n changed.
std::function<void(std::string&, std::string&, std::string&)> InQuestion(
    int n, std::function<void(data::QuestionRecord&)> change) {
    return [n, change](std::string& bank, std::string&, std::string&) { EditQuestion(bank, n, change); };
}

// A damage to player 1 alone.
std::function<void(std::string&, std::string&, std::string&)> InPlayer(std::function<void(data::PlayerRecord&)> change) {
    return [change](std::string&, std::string& players, std::string&) { EditPlayer(players, change); };
}

// damage edits the contents in memory before they are written, and gets all three so that a case
// can touch whichever it needs. A bank or configuration set to the word missing is not written at
// all. findings holds the lines in the order the check prints them, without their newlines.
struct Damage {
    const char* description;
    std::function<void(std::string& bank, std::string& players, std::string& config)> damage;
    std::vector<std::string> findings;
};

class CheckCommandTest : public testing_support::ToolkitTest {
protected:
    int Check() {
        out.str("");
        errors.str("");
        return commands::RunCheck(out, errors);
    }

    // The sound files with the damage done: every line check writes, its
    // exit status, and no file changed by it.
    void ExpectFindings(const Damage& c) {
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

        EXPECT_EQ(Check(), c.findings.empty() ? 0 : 1);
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

    std::ostringstream out;
    std::ostringstream errors;
};

// An import that a kill cut short is undone before the check, which then
// finds the bank as it was; standard error says so.
TEST_F(CheckCommandTest, AnImportCutShortIsUndoneFirst) {
    PutFile("QUESTION.DAT", SoundBank());
    PutFile("PLAYERS.DAT", SoundPlayers());
    PutFile("SPARKIT.CFG", SoundConfig);
    std::string text;
    for (int n = 1; n <= 2000; ++n) text += "New " + std::to_string(n) + "\r\n\r\na\r\nb\r\nc\r\nd\r\n1\r\n0\r\n0\r\n\r\n";
    PutFile("new.txt", text);
    ASSERT_TRUE(testing_support::KillAnImportPartWay(data::ImportMode::Append, "new.txt", 600));
    ASSERT_NE(FileBytes("QUESTION.DAT"), SoundBank());

    EXPECT_EQ(Check(), 0) << out.str();
    EXPECT_EQ(errors.str(), "sparked: check: QUESTION.DAT: an import that was cut short is undone; it holds its 3 "
                            "questions of before\n");
    EXPECT_EQ(FileBytes("QUESTION.DAT"), SoundBank());
    EXPECT_FALSE(std::filesystem::exists(".QUESTION.DAT.import"));
}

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
        // The text file carries a tab, as a blank
        {"a tab in an answer", [](auto& b, auto&, auto&) { b[Q + 155 + 1 + 2] = '\t'; }, {}},
        {"an escape in an answer", [](auto& b, auto&, auto&) { b[Q + 155 + 1 + 2] = '\x1b'; },
         {"QUESTION.DAT: question 1: answer 1 holds the code 27, which the question text file cannot carry"}},
        {"no bank at all", [](auto& b, auto&, auto&) { b = "missing"; },
         {"QUESTION.DAT: file not found (DOS error 2)",
          "PLAYERS.DAT: player 1: the last question 3 is outside the bank's questions 0 to 0"}},
        {"a partial player record", [](auto&, auto& p, auto&) { p.pop_back(); },
         {"PLAYERS.DAT: the last record is cut short (64 of 65 bytes)"}},
        {"a player name past its room", [](auto&, auto& p, auto&) { p[P + 2] = 36; },
         {"PLAYERS.DAT: player 1: the length of the name is 36, past its room of 35",
          // read as its whole room, which holds the zeros past the name
          "PLAYERS.DAT: player 1: the name \"Corwin Ashdale" + Repeated("\\x00", 21) +
              "\" holds control codes, which would reach every caller's terminal"}},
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
    for (const Damage& c : cases) ExpectFindings(c);
}

// What spoils the game for callers, each kind planted beside a sound twin
// that differs from it as little as can be and must not be reported.
TEST_F(CheckCommandTest, WhatSpoilsTheGameIsNamedAndItsSoundTwinIsNot) {
    using data::PlayerRecord;
    using data::QuestionRecord;
    const auto clearTexts = [](QuestionRecord& q) {
        q.QuestionLine1.Set("");
        q.QuestionLine2.Set("");
        for (auto& answer : q.Answers) answer.Set("");
    };
    const Damage cases[] = {
        // Empty questions
        {"an empty question, as Ins and Exit without Save leave it", InQuestion(2, clearTexts),
         {"QUESTION.DAT: question 2: is empty: no question text and no answer"}},
        {"a question of blanks only", InQuestion(2, [](QuestionRecord& q) {
             q.QuestionLine1.Set("   ");
             q.QuestionLine2.Set(" \t ");
             for (auto& answer : q.Answers) answer.Set(" ");
         }),
         {"QUESTION.DAT: question 2: is empty: no question text and no answer"}},
        {"answers without question text", InQuestion(2, [](QuestionRecord& q) { q.QuestionLine1.Set(""); }),
         {"QUESTION.DAT: question 2: has no question text"}},
        {"twin: the text on the second line only", InQuestion(2, [](QuestionRecord& q) {
             q.QuestionLine1.Set("");
             q.QuestionLine2.Set("Question 2");
         }),
         {}},
        // Repeated questions
        {"a repeat, case and runs of blanks aside", InQuestion(3, [](QuestionRecord& q) {
             q.QuestionLine1.Set("  QUESTION   1 ");
         }),
         {"QUESTION.DAT: question 3: repeats question 1"}},
        {"two repeats of one question", [](auto& b, auto&, auto&) {
             for (int n : {2, 3}) EditQuestion(b, n, [](QuestionRecord& q) { q.QuestionLine1.Set("question 1"); });
         },
         {"QUESTION.DAT: question 2: repeats question 1", "QUESTION.DAT: question 3: repeats question 1"}},
        {"twin: a mark apart", InQuestion(3, [](QuestionRecord& q) { q.QuestionLine1.Set("Question 1."); }), {}},
        {"twin: the same first line, another second one", InQuestion(3, [](QuestionRecord& q) {
             q.QuestionLine1.Set("Question 1");
             q.QuestionLine2.Set("in the north");
         }),
         {}},
        {"twin: two empty questions repeat nothing", [&](auto& b, auto&, auto&) {
             EditQuestion(b, 1, clearTexts);
             EditQuestion(b, 3, clearTexts);
         },
         {"QUESTION.DAT: question 1: is empty: no question text and no answer",
          "QUESTION.DAT: question 3: is empty: no question text and no answer"}},
        // Answer keys the callers contradict
        {"right 1 of 37 times", InQuestion(1, [](QuestionRecord& q) {
             q.TimesRight = 1;
             q.TimesWrong = 36;
         }),
         {"QUESTION.DAT: question 1: right 1 of 37 times; is answer 2 the right one?"}},
        {"twin: right 11 of 40 times", InQuestion(1, [](QuestionRecord& q) {
             q.TimesRight = 11;
             q.TimesWrong = 29;
         }),
         {}},
        {"twin: never right, but only 19 answers", InQuestion(1, [](QuestionRecord& q) { q.TimesWrong = 19; }), {}},
        {"twin: counts the game never leaves", InQuestion(1, [](QuestionRecord& q) {
             q.TimesRight = -1;
             q.TimesWrong = 30000;
         }),
         {}},
        // The answers themselves
        {"a right answer that is empty", InQuestion(2, [](QuestionRecord& q) { q.Answers[1].Set(""); }),
         {"QUESTION.DAT: question 2: the right answer 2 is empty"}},
        {"twin: an empty answer that is not the right one",
         InQuestion(2, [](QuestionRecord& q) { q.Answers[2].Set(""); }), {}},
        {"an answer given twice, case aside", InQuestion(1, [](QuestionRecord& q) {
             q.Answers[0].Set("Paris");
             q.Answers[3].Set("PARIS");
         }),
         {"QUESTION.DAT: question 1: answer 4 repeats answer 1 (\"PARIS\")"}},
        {"twin: a true-or-false question, two answers left empty", InQuestion(1, [](QuestionRecord& q) {
             q.Answers[0].Set("True");
             q.Answers[1].Set("False");
             q.Answers[2].Set("");
             q.Answers[3].Set("");
         }),
         {}},
        {"an answer given twice, shown without its escape", InQuestion(3, [](QuestionRecord& q) {
             q.Answers[0].Set("A\x1b[2J\\");
             q.Answers[1].Set("a\x1b[2j\\");
         }),
         {"QUESTION.DAT: question 3: answer 1 holds the code 27, which the question text file cannot carry",
          "QUESTION.DAT: question 3: answer 2 holds the code 27, which the question text file cannot carry",
          "QUESTION.DAT: question 3: answer 2 repeats answer 1 (\"a\\x1b[2j\\\\\")"}},
        // Several in one bank come in the order of the questions
        {"faults of three questions", [](auto& b, auto&, auto&) {
             EditQuestion(b, 3, [](QuestionRecord& q) { q.QuestionLine1.Set("Question 2"); });
             EditQuestion(b, 2, [](QuestionRecord& q) {
                 q.Answers[1].Set("");
                 q.TimesWrong = 20;
             });
             EditQuestion(b, 1, [](QuestionRecord& q) { q.CorrectAnswer = 0; });
         },
         {"QUESTION.DAT: question 1: the right answer is 0, not 1 to 4",
          "QUESTION.DAT: question 2: the right answer 2 is empty",
          "QUESTION.DAT: question 2: right 0 of 20 times; is answer 2 the right one?",
          "QUESTION.DAT: question 3: repeats question 2"}},
        // Players the game would show wrongly
        {"an escape sequence in a name", InPlayer([](PlayerRecord& p) { p.PlayerName.Set("Corwin\x1b[31m\x7f"); }),
         {"PLAYERS.DAT: player 1: the name \"Corwin\\x1b[31m\\x7f\" holds control codes, which would reach every "
          "caller's terminal"}},
        {"twin: a name in code page 437 letters", InPlayer([](PlayerRecord& p) { p.PlayerName.Set("Andr\x82 [31m"); }),
         {}},
        {"a turn-on factor of 26", InPlayer([](PlayerRecord& p) { p.TurnOnFactor = 26; }),
         {"PLAYERS.DAT: player 1: the turn-on factor is 26, not 0 to 25"}},
        {"twin: a turn-on factor of 25", InPlayer([](PlayerRecord& p) { p.TurnOnFactor = 25; }), {}},
        {"a sex byte of 2", InPlayer([](PlayerRecord& p) { p.PlayerSex = 2; }),
         {"PLAYERS.DAT: player 1: the sex byte is 2, not 0 (male) or 1 (female)"}},
        {"twin: a female player", InPlayer([](PlayerRecord& p) { p.PlayerSex = 1; }), {}},
        {"a partner's sex byte of 255", InPlayer([](PlayerRecord& p) { p.PartnerSex = 255; }),
         {"PLAYERS.DAT: player 1: the partner's sex byte is 255, not 0 (male) or 1 (female)"}},
        {"twin: a female partner", InPlayer([](PlayerRecord& p) { p.PartnerSex = 1; }), {}},
        {"a last question past the bank", InPlayer([](PlayerRecord& p) { p.LastQuestion = 4; }),
         {"PLAYERS.DAT: player 1: the last question 4 is outside the bank's questions 0 to 3"}},
        {"twin: the bank's last question", InPlayer([](PlayerRecord& p) { p.LastQuestion = 3; }), {}},
        // The question text file carries a tab; it does not carry an escape
        {"a tab in the question", InQuestion(1, [](QuestionRecord& q) { q.QuestionLine2.Set("a\tb"); }), {}},
        {"an escape in the question", InQuestion(1, [](QuestionRecord& q) { q.QuestionLine2.Set("a\x1b" "b"); }),
         {"QUESTION.DAT: question 1: question line 2 holds the code 27, which the question text file cannot carry"}},
    };
    for (const Damage& c : cases) ExpectFindings(c);
}

// The game counts 32767 questions and 32767 players; a full bank of sound
// questions is sound, and one more is too many.
TEST_F(CheckCommandTest, The32767thQuestionAndPlayerFitAndThe32768thDoNot) {
    data::QuestionRecord question;
    data::BlankQuestion(question);
    std::string bank = Encoded(question);
    data::PlayerRecord player;
    data::BlankPlayer(player);
    std::string players = Encoded(player);
    const auto addQuestion = [&](int n) {
        question.QuestionNumber = static_cast<std::uint16_t>(n);
        question.QuestionLine1.Set("Question " + std::to_string(n));
        for (int i = 0; i < 4; ++i) question.Answers[i].Set(std::to_string(n * 4 + i));
        bank += Encoded(question);
    };
    const auto addPlayer = [&](int n) {
        player.PlayerNumber = static_cast<std::uint16_t>(n);
        player.PlayerName.Set("Player " + std::to_string(n));
        players += Encoded(player);
    };
    for (int n = 1; n <= 32767; ++n) {
        addQuestion(n);
        addPlayer(n);
    }
    PutFile("SPARKIT.CFG", SoundConfig);
    PutFile("QUESTION.DAT", bank);
    PutFile("PLAYERS.DAT", players);
    EXPECT_EQ(Check(), 0);
    EXPECT_EQ(out.str(), "");

    addQuestion(32768);
    PutFile("QUESTION.DAT", bank);
    EXPECT_EQ(Check(), 1);
    EXPECT_EQ(out.str(), "QUESTION.DAT: holds 32768 questions, more than the 32767 the game can count\n");

    addPlayer(32768);
    PutFile("PLAYERS.DAT", players);
    EXPECT_EQ(Check(), 1);
    EXPECT_EQ(out.str(),
              "QUESTION.DAT: holds 32768 questions, more than the 32767 the game can count\n"
              "PLAYERS.DAT: holds 32768 players, more than the 32767 the game can count\n");
    EXPECT_EQ(FileBytes("QUESTION.DAT"), bank);
    EXPECT_EQ(FileBytes("PLAYERS.DAT"), players);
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
