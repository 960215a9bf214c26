#include "config/config_check.h"

#include <limits>
#include <optional>
#include <string_view>

#include "platform/dos_error.h"
#include "platform/text_file.h"
#include "platform/whole_number.h"

namespace config {

namespace {

constexpr int ValueLines = 7;
constexpr int InitFossilLine = 5;
constexpr int MinutesLine = 6;
constexpr int MonthlyResetLine = 7;

// Only the first character counts: Yes and no pass, while an empty line or one that starts with a
// blank fails.
bool IsYesOrNo(const std::string& line) {
    return !line.empty() && (line[0] == 'Y' || line[0] == 'y' || line[0] == 'N' || line[0] == 'n');
}

// The first word of the line, as the minutes are read.
std::string_view FirstWord(std::string_view line) {
    const std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string_view::npos) return {};
    const std::size_t end = line.find_first_of(" \t", start);
    return line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

void CheckMinutes(const std::string& where, const std::string& line, std::vector<std::string>& findings) {
    const std::string_view word = FirstWord(line);
    // Only the first word is parsed, so a line such as 45 min is judged as 45; the finding below
    // quotes the whole line.
    const std::optional<std::int32_t> minutes = platform::ParseWholeNumber(word);
    if (!minutes) {
        findings.push_back(where + ": the minutes \"" + line + "\" are no whole number (read as 0)");
    } else if (*minutes < std::numeric_limits<std::int16_t>::min() || *minutes > std::numeric_limits<std::int16_t>::max()) {
        // The range is -32768 to 32767, so 40000 ends up here.
        findings.push_back(where + ": the minutes " + std::string(word) + " do not fit the game's 16 bits");
    }
}

}  // namespace

std::vector<std::string> CheckGameConfig(const std::string& fileName) {
    std::vector<std::string> findings;
    platform::TextReader reader;
    if (const int error = reader.Open(fileName)) {
        findings.push_back(platform::DosFailureText(fileName, error));
        return findings;
    }
    if (reader.IsUtf16()) {
        findings.push_back(fileName + ": is in UTF-16, which the game cannot read");
        return findings;
    }
    for (int number = 1; number <= ValueLines; ++number) {
        // number is the line about to be read, so a file that ends after four lines is found out
        // at 5 and reported as having 4 of 7.
        if (reader.AtEnd()) {
            findings.push_back(fileName + ": has " + std::to_string(number - 1) + " of its " +
                               std::to_string(ValueLines) + " value lines");
            break;
        }
        std::string line;
        if (const int error = reader.ReadLine(line)) {
            findings.push_back(platform::DosFailureText(fileName, error));
            break;
        }
        const std::string where = fileName + ": line " + std::to_string(number);
        if ((number == InitFossilLine || number == MonthlyResetLine) && !IsYesOrNo(line)) {
            findings.push_back(where + ": \"" + line + "\" is neither Y nor N");
        }
        if (number == MinutesLine) CheckMinutes(where, line, findings);
    }
    reader.Close();
    return findings;
}

}  // namespace config
