// make_demo: prepares a directory of demo data for the editor.
//
// Usage: make_demo QUESTIONS.txt DIR
//
// Reads the question text file (ten lines per question, as the editor's
// export writes it) and creates DIR/QUESTION.DAT holding the placeholder
// record 0 and those questions, DIR/PLAYERS.DAT with a few sample players
// and DIR/SPARKIT.CFG for an invented board. DIR is created when
// missing. Existing data files are never replaced: the tool refuses and
// changes nothing, so a demo directory that has been played with is kept.

#include <cstdint>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

#include "config/game_config.h"
#include "data/data_files.h"
#include "platform/dos_error.h"
#include "platform/dos_file.h"
#include "platform/text_file.h"
#include "data/question_import.h"

namespace {

constexpr int ExitFailure = 1;
constexpr int ExitUsage = 2;

bool Exists(const std::string& path) {
    std::error_code ignored;
    return std::filesystem::exists(platform::ResolveDosName(path), ignored);
}

int Fail(const std::string& what, int dosError) {
    std::cerr << "make_demo: " << what << ": error #" << dosError << "\n";
    return ExitFailure;
}

int MakeQuestionBank(platform::TextReader& text, const std::string& bankName) {
    if (const int error = data::QuestionBank.Create(bankName)) return Fail(bankName, error);
    int error = data::ReadQuestionsIntoBank(text, 1).error;
    if (error != platform::DosOk) {
        data::QuestionBank.Close();
        return Fail(bankName, error);
    }
    std::cout << "make_demo: " << bankName << ": " << data::QuestionCount() << " questions\n";
    error = data::QuestionBank.Close();
    return error == platform::DosOk ? 0 : Fail(bankName, error);
}

struct SamplePlayer {
    const char* name;
    const char* lastPlayed;
    std::int32_t right;
    std::int32_t wrong;
    std::int32_t lastQuestion;
    std::uint8_t turnOnFactor;
    std::uint8_t recycled;
    std::uint8_t playerSex;
    std::uint8_t partnerSex;
};

// Invented players; the last question stays within the demo bank.
constexpr SamplePlayer SamplePlayers[] = {
    {"Corwin Ashdale", "03/14/2025", 212, 47, 52, 18, 1, 0, 1},
    {"Melisande Brook", "03/12/2025", 187, 61, 41, 12, 0, 1, 0},
    {"Toby Fennimore", "02/28/2025", 95, 88, 30, 4, 0, 0, 1},
    {"Rosalind Quill", "03/15/2025", 143, 20, 37, 25, 0, 1, 1},
    {"Jasper Nightingale", "01/09/2025", 31, 40, 12, 0, 0, 0, 1},
    {"Odessa Marchbank", "03/02/2025", 176, 59, 57, 9, 1, 1, 0},
};

// The placeholder record 0, then the sample players.
int MakePlayerFile(const std::string& playerName) {
    if (const int error = data::PlayerFile.Create(playerName)) return Fail(playerName, error);
    data::PlayerRecord placeholder;
    data::BlankPlayer(placeholder);
    int error = data::EnsurePlaceholder(data::PlayerFile, data::EncodePlayer(placeholder));
    std::int32_t position = 1;
    for (const SamplePlayer& sample : SamplePlayers) {
        if (error != platform::DosOk) break;
        data::PlayerRecord player;
        data::BlankPlayer(player);
        player.PlayerNumber = static_cast<std::uint16_t>(position);
        player.PlayerName.Set(sample.name);
        player.LastPlayed.Set(sample.lastPlayed);
        player.TimesRight = sample.right;
        player.TimesWrong = sample.wrong;
        player.LastQuestion = sample.lastQuestion;
        player.TurnOnFactor = sample.turnOnFactor;
        player.Recycled = sample.recycled;
        player.PlayerSex = sample.playerSex;
        player.PartnerSex = sample.partnerSex;
        error = data::WritePlayer(position++, player);
    }
    const int closed = data::PlayerFile.Close();
    if (error == platform::DosOk) error = closed;
    return error == platform::DosOk ? 0 : Fail(playerName, error);
}

// An invented board, written as the configuration editor writes it.
int MakeGameConfig(const std::string& configName) {
    config::GameConfig values = config::DefaultGameConfig();
    values.BbsName = "Harbor Lights BBS";
    values.SysopName = "Tamsin Greaves";
    values.MinutesAllowed = 30;
    const int error = config::WriteGameConfig(values, configName);
    return error == platform::DosOk ? 0 : Fail(configName, error);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: make_demo QUESTIONS.txt DIR\n";
        return ExitUsage;
    }
    const std::string textName = argv[1];
    const std::filesystem::path directory = argv[2];
    const std::string bankName = (directory / "QUESTION.DAT").string();
    const std::string playerName = (directory / "PLAYERS.DAT").string();
    const std::string configName = (directory / config::ConfigFileName).string();

    for (const std::string& name : {bankName, playerName, configName}) {
        if (Exists(name)) {
            std::cerr << "make_demo: " << name << " exists already; nothing changed\n";
            return ExitFailure;
        }
    }
    platform::TextReader text;
    if (const int opened = text.Open(textName)) return Fail(textName, opened);
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    if (error) {
        std::cerr << "make_demo: " << directory.string() << ": " << error.message() << "\n";
        return ExitFailure;
    }

    // A half-made directory would be refused next time, so a failure takes
    // back whatever this run created.
    int result = MakeQuestionBank(text, bankName);
    text.Close();
    if (result == 0) result = MakePlayerFile(playerName);
    if (result == 0) result = MakeGameConfig(configName);
    if (result != 0) {
        std::filesystem::remove(bankName, error);
        std::filesystem::remove(playerName, error);
        std::filesystem::remove(configName, error);
    }
    return result;
}
