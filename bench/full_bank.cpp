#include "full_bank.h"

#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "data/player_record.h"
#include "data/question_record.h"

namespace bench {

namespace {

// Words of lower-case letters and digits, never a "#", so TextFoundNowhere
// is found nowhere and the search has to read every record.
std::string FullLine(std::int32_t question, const char* what) {
    char start[32];
    std::snprintf(start, sizeof start, "Q%05d %s ", question, what);
    std::string line = start;
    static const char* const words[] = {"alpha", "bravo", "charlie", "delta", "echo", "foxtrot", "golf"};
    // Starts at a word chosen by the number, so neighbours differ: question 8 starts at 8 % 7 = 1,
    // "bravo". Words are added until the room is filled, and the resize below cuts the last one to
    // fit.
    for (std::size_t word = static_cast<std::size_t>(question); line.size() < data::QuestionTextRoom; ++word) {
        line += words[word % 7];
        line += ' ';
    }
    line.resize(data::QuestionTextRoom);
    return line;
}

data::QuestionRecord FullQuestion(std::int32_t n) {
    data::QuestionRecord record;
    data::BlankQuestion(record);
    record.QuestionNumber = static_cast<std::uint16_t>(n);
    record.QuestionLine1.Set(FullLine(n, "first"));
    record.QuestionLine2.Set(FullLine(n, "second"));
    // Sound as check sees it: four different answers, and callers right a
    // little less often than guessing, so that each count is weighed.
    static const char* const answers[] = {"answerA", "answerB", "answerC", "answerD"};
    for (int answer = 0; answer < 4; ++answer) record.Answers[answer].Set(FullLine(n, answers[answer]));
    record.CorrectAnswer = static_cast<std::uint8_t>(n % 4 + 1);
    record.TimesRight = static_cast<std::int16_t>(n % 1000);
    record.TimesWrong = static_cast<std::int16_t>(3 * (n % 1000) + 2);
    return record;
}

// A stream stays failed after its first error, so one call after the close covers the open, the
// writes and the flush.
void WriteOrThrow(std::ofstream& out, const std::string& path) {
    if (!out) throw std::runtime_error("cannot write " + path);
}

// The first line comes separately, so that the oversized file can pass one longer than a record
// holds.
std::string Block(const data::QuestionRecord& record, const std::string& firstLine) {
    std::string text;
    const auto line = [&](const std::string& value) {
        text += value;
        text += "\r\n";
    };
    line(firstLine);
    line(record.QuestionLine2.Value());
    for (const auto& answer : record.Answers) line(answer.Value());
    line(std::to_string(record.CorrectAnswer));
    line(std::to_string(record.TimesRight));
    line(std::to_string(record.TimesWrong));
    line("");
    return text;
}

}  // namespace

void WriteFullDataFiles(const std::string& directory) {
    const std::string bankPath = directory + "/QUESTION.DAT";
    std::ofstream bank(bankPath, std::ios::binary | std::ios::trunc);
    data::QuestionRecord blank;
    data::BlankQuestion(blank);
    const auto blankBytes = data::EncodeQuestion(blank);
    bank.write(reinterpret_cast<const char*>(blankBytes.data()), blankBytes.size());
    for (std::int32_t n = 1; n <= FullCount; ++n) {
        const auto bytes = data::EncodeQuestion(FullQuestion(n));
        bank.write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    bank.close();
    WriteOrThrow(bank, bankPath);

    const std::string playersPath = directory + "/PLAYERS.DAT";
    std::ofstream players(playersPath, std::ios::binary | std::ios::trunc);
    for (std::int32_t n = 0; n <= FullCount; ++n) {
        data::PlayerRecord player;
        data::BlankPlayer(player);
        if (n > 0) {
            player.PlayerNumber = static_cast<std::uint16_t>(n);
            char name[40];
            std::snprintf(name, sizeof name, "Player %05d of the full file here", n);
            player.PlayerName.Set(name);
            player.LastPlayed.Set("12/22/2026");
            player.TimesRight = n;
            player.TimesWrong = n / 2;
        }
        const auto bytes = data::EncodePlayer(player);
        players.write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    players.close();
    WriteOrThrow(players, playersPath);

    const std::string configPath = directory + "/SPARKIT.CFG";
    std::ofstream config(configPath, std::ios::binary | std::ios::trunc);
    config << "The Full Board\r\nSysop\r\nA\r\nB\r\nY\r\n30\r\nN\r\n";
    config.close();
    WriteOrThrow(config, configPath);
}

void WriteFullQuestionText(const std::string& path) {
    std::ofstream text(path, std::ios::binary | std::ios::trunc);
    for (std::int32_t n = 1; n <= FullCount; ++n) {
        const data::QuestionRecord record = FullQuestion(n);
        text << Block(record, record.QuestionLine1.Value());
    }
    text.close();
    WriteOrThrow(text, path);
}

void WriteOversizedQuestionText(const std::string& path, std::size_t minimumBytes) {
    // Rounds up past the division: 52428800 / 32767 is 1600, plus 1 gives 1601, and 32767 blocks
    // of 1601 bytes make 52459967.
    const std::size_t perBlock = minimumBytes / FullCount + 1;
    std::ofstream text(path, std::ios::binary | std::ios::trunc);
    for (std::int32_t n = 1; n <= FullCount; ++n) {
        const data::QuestionRecord record = FullQuestion(n);
        // Grows by 10 characters a step, so with 1601 asked for, a block ends between 1601 and
        // 1610 bytes.
        std::string firstLine = record.QuestionLine1.Value();
        while (Block(record, firstLine).size() < perBlock) firstLine += " and so on";
        text << Block(record, firstLine);
    }
    text.close();
    WriteOrThrow(text, path);
}

}  // namespace bench
