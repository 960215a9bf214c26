/*
 * Tests whether the screen fits the terminal and wraps the notice greedily: words gather in one
 * pending line, which is stored when the next word would overflow it.
 */
#include "platform/terminal/size_notice.h"

#include <algorithm>

#include "platform/video.h"

namespace platform {

bool TerminalTooSmall(int columns, int rows) { return columns < ScreenColumns || rows < ScreenRows; }

std::vector<std::string> SizeNoticeLines(int columns, int rows) {
    const std::string text = "SparkEd needs a terminal of at least " + std::to_string(ScreenColumns) + " x " +
                             std::to_string(ScreenRows) + "; this one is " + std::to_string(columns) + " x " +
                             std::to_string(rows) + ". Please enlarge it.";
    // At least 1: with a width of 0 the cutting loop would erase nothing and never end.
    const std::size_t width = static_cast<std::size_t>(std::max(columns, 1));
    std::vector<std::string> lines;
    std::string line;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string word = text.substr(start, end - start);
        start = end + 1;
        // A word wider than the terminal is cut into pieces that fit.
        while (word.size() > width) {
            // The pending line goes out first, so the pieces stay behind the words before them.
            if (!line.empty()) {
                lines.push_back(line);
                line.clear();
            }
            lines.push_back(word.substr(0, width));
            word.erase(0, width);
        }
        // The 1 is the joining blank: at width 10, "SparkEd" (7) and "needs" (5) would take 13, so
        // "needs" starts a new line.
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            lines.push_back(line);
            line.clear();
        }
        line += line.empty() ? word : " " + word;
    }
    if (!line.empty()) {
        lines.push_back(line);
    }
    return lines;
}

}  // namespace platform
