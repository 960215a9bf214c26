#include "config/game_config.h"

#include <array>
#include <optional>
#include <string_view>

#include "console/keys.h"
#include "console/text.h"
#include "platform/dos_error.h"
#include "platform/text_file.h"
#include "platform/whole_number.h"

namespace config {

namespace {

// The game reads only the first seven lines; these are for the SYSOP who
// opens the file in a text editor. Their spelling is the game's own.
constexpr std::array<const char*, 11> ExplanatoryLines = {
    "Line 1: BBS Name (Case Matters!  NorVale and Norvale are two different words!",
    "Line 2: Your (SYSOP's) name",
    "Line 3: Path and filename to ASCII player bulletin. If left blank, this game",
    "        will defualt to RANK.ASC",
    "Line 4: Path and filename to ANSI  player bulletin.  If left blank, this game",
    "        will defualt to RANK.ANS",
    "Line 5: Initialize Fossil Routines.  Y or N.  Use Y unless users experience line",
    "        garbage.",
    "Line 6: Time to allow user in this door.  0 = time left on the board",
    "Line 7: Reset the game at the end of the month?  Y resets the top players to 0",
    "for montly competition.",
};

// A line that cannot be read counts as an empty one, as past the end of the file.
// The first failed read is kept in error: values read in its place would be
// written back over the file when the form is left.
std::string NextLine(platform::TextReader& reader, int& error) {
    std::string line;
    const int read = reader.ReadLine(line);
    if (read != platform::DosOk) {
        line.clear();
        if (error == platform::DosOk) error = read;
    }
    return line;
}

bool StartsWith(const std::string& line, char upperCaseLetter) {
    return !line.empty() && console::UpCase(static_cast<std::uint8_t>(line[0])) == upperCaseLetter;
}

bool IsSeparator(char character) { return character == ' ' || character == '\t'; }

const char* YesOrNo(bool flag) { return flag ? "Y" : "N"; }

// The minutes of a sixth line: the first word, taken as a whole number and
// cut to 16 bits; 0 when the line is empty or its first word is no number.
std::int16_t MinutesFromLine(std::string_view line) {
    std::size_t start = 0;
    while (start < line.size() && IsSeparator(line[start])) ++start;
    std::size_t end = start;
    while (end < line.size() && !IsSeparator(line[end])) ++end;
    const std::optional<std::int32_t> number = platform::ParseWholeNumber(line.substr(start, end - start));
    if (!number) return 0;
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(*number));
}

}  // namespace

GameConfig DefaultGameConfig() {
    GameConfig values;
    values.BbsName = "NorVale University BBS";
    values.SysopName = "Ilse Marrow";
    values.AsciiBulletinPath = "C:\\BBS\\BULLET10.ASC";
    values.AnsiBulletinPath = "C:\\BBS\\BULLET10.ANS";
    values.InitFossil = true;
    values.MinutesAllowed = 0;
    values.MonthlyReset = true;
    return values;
}

int ReadGameConfig(GameConfig& values, const std::string& fileName) {
    platform::TextReader reader;
    if (const int error = reader.Open(fileName)) return error;
    // No line of it could be read, and the form would write its blanks over it.
    if (reader.IsUtf16()) {
        reader.Close();
        return platform::DosInvalidData;
    }
    int error = platform::DosOk;
    values.BbsName = NextLine(reader, error);
    values.SysopName = NextLine(reader, error);
    values.AsciiBulletinPath = NextLine(reader, error);
    values.AnsiBulletinPath = NextLine(reader, error);
    values.InitFossil = !StartsWith(NextLine(reader, error), 'N');
    values.MinutesAllowed = MinutesFromLine(NextLine(reader, error));
    values.MonthlyReset = StartsWith(NextLine(reader, error), 'Y');
    reader.Close();
    return error;
}

int WriteGameConfig(const GameConfig& values, const std::string& fileName, bool* leftDamaged) {
    platform::TextWriter writer;
    // The game, running as the owner of its directory, reads it.
    if (const int error = writer.Create(fileName, {.forDirectoryOwner = true})) return error;
    const std::array<std::string, 7> valueLines = {
        values.BbsName,
        values.SysopName,
        values.AsciiBulletinPath,
        values.AnsiBulletinPath,
        YesOrNo(values.InitFossil),
        console::NumberText(values.MinutesAllowed),
        YesOrNo(values.MonthlyReset),
    };
    for (const std::string& line : valueLines) {
        if (const int error = writer.WriteLine(line)) return error;
    }
    for (const char* line : ExplanatoryLines) {
        if (const int error = writer.WriteLine(line)) return error;
    }
    if (const int error = writer.WriteLine("")) return error;
    const int error = writer.Commit();
    if (leftDamaged) *leftDamaged = writer.LeftDamaged();
    return error;
}

}  // namespace config
