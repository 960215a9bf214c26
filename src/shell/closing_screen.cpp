#include "shell/closing_screen.h"

#include <vector>

#include "platform/cp437.h"
#include "platform/video.h"

namespace shell {

namespace {

bool IsBlank(std::uint8_t character) { return character == ' ' || character == 0; }

std::string TrimmedRow(int row) {
    std::string text = platform::ScreenRow(row);
    while (!text.empty() && IsBlank(static_cast<std::uint8_t>(text.back()))) text.pop_back();
    return text;
}

std::string Shown(const std::string& cp437, bool unicode) {
    if (unicode) return platform::Cp437ToUtf8(cp437);
    std::string ascii;
    for (const char character : cp437) {
        ascii.push_back(platform::Cp437Fallback(static_cast<std::uint8_t>(character)).Ascii);
    }
    return ascii;
}

}  // namespace

std::string ClosingScreenText(bool unicode) {
    std::vector<std::string> rows;
    for (int row = 1; row <= platform::ScreenRows; ++row) rows.push_back(TrimmedRow(row));
    while (!rows.empty() && rows.back().empty()) rows.pop_back();
    std::string text;
    for (const std::string& row : rows) text += Shown(row, unicode) + "\n";
    return text;
}

}  // namespace shell
