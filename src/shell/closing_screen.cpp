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

// Converts one cell at a time, after the trimming, because a single cell may become several bytes
// in UTF-8 and the row lengths count cells.
std::string Shown(std::uint8_t character, bool unicode) {
    if (unicode) return platform::Cp437ToUtf8(std::string(1, static_cast<char>(character)));
    return std::string(1, platform::Cp437Fallback(character).Ascii);
}

std::string ShownRow(int row, std::size_t length, bool unicode, const platform::TextColours& colours) {
    std::string text;
    bool coloured = false;
    int current = -1;
    for (std::size_t column = 0; column < length; ++column) {
        const platform::Cell cell = platform::ReadCell(static_cast<int>(column), row - 1);
        const std::string& sequence = colours.ForAttribute[cell.Attribute];
        // A blank shows its background, which is the terminal's own for light
        // grey on black and an explicit black for the other colours on black.
        if (cell.Attribute != current && !sequence.empty()) {
            text += sequence;
            current = cell.Attribute;
            coloured = true;
        }
        text += Shown(cell.Character, unicode);
    }
    if (coloured) text += colours.Reset;
    return text;
}

}  // namespace

std::string ClosingScreenText(bool unicode, const platform::TextColours& colours) {
    // Lengths of 10, 0, 5, 0 and 0 lose the last two; the empty row in the middle stays as a bare
    // newline.
    std::vector<std::size_t> lengths;
    for (int row = 1; row <= platform::ScreenRows; ++row) lengths.push_back(TrimmedRow(row).size());
    while (!lengths.empty() && lengths.back() == 0) lengths.pop_back();
    std::string text;
    for (std::size_t row = 0; row < lengths.size(); ++row) {
        text += ShownRow(static_cast<int>(row + 1), lengths[row], unicode, colours) + "\n";
    }
    return text;
}

}  // namespace shell
