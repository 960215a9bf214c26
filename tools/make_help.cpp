// make_help: turns a plain text file into a help file for the F1 help viewer.
//
// A help file is a sequence of 71-byte records: a length byte n (0..70) and
// 70 character bytes of which the first n count. Record 0 is a placeholder
// the viewer never shows; line i of the text becomes record i.
//
// Usage: make_help INPUT.txt OUTPUT.hlp
//
// Lines may end in LF or CR LF; a last line without a line end still counts.
// Lines are taken as code page 437 bytes, one byte per character. A line
// longer than 70 characters, or one holding a tab, is refused: a tab has no
// width the viewer could agree on, so the author has to choose the blanks.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace {

constexpr std::size_t HelpLineWidth = 70;
constexpr std::size_t HelpRecordSize = HelpLineWidth + 1;

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        return std::nullopt;
    }
    return bytes;
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        const bool hasLineEnd = end != std::string::npos;
        if (!hasLineEnd) {
            end = text.size();
        }
        std::string line = text.substr(start, end - start);
        if (hasLineEnd && !line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(std::move(line));
        start = hasLineEnd ? end + 1 : end;
    }
    return lines;
}

// Returns the complaint about a line that cannot become a help line, or
// nothing when the line is fine.
std::optional<std::string> FindLineFault(const std::string& line) {
    const std::size_t tab = line.find('\t');
    if (tab != std::string::npos) {
        return "line holds a tab at column " + std::to_string(tab + 1) +
               "; use blanks instead";
    }
    if (line.size() > HelpLineWidth) {
        return "line is " + std::to_string(line.size()) +
               " characters long; help lines hold at most " + std::to_string(HelpLineWidth);
    }
    return std::nullopt;
}

void AppendRecord(std::string& out, const std::string& line) {
    std::string record(HelpRecordSize, '\0');
    record[0] = static_cast<char>(static_cast<std::uint8_t>(line.size()));
    line.copy(record.data() + 1, line.size());
    out += record;
}

std::string BuildHelpFile(const std::vector<std::string>& lines) {
    std::string out;
    out.reserve((lines.size() + 1) * HelpRecordSize);
    AppendRecord(out, "");
    for (const std::string& line : lines) {
        AppendRecord(out, line);
    }
    return out;
}

// Writes beside the target and renames over it, so that a reader (or a
// build interrupted halfway) never sees a half-written help file.
bool WriteAtomically(const std::filesystem::path& target, const std::string& bytes) {
    std::filesystem::path temp = target;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(temp, ignored);
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temp, target, error);
    if (error) {
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: make_help INPUT.txt OUTPUT.hlp\n";
        return 1;
    }
    const std::string inputName = argv[1];
    const std::filesystem::path outputPath = argv[2];

    const std::optional<std::string> text = ReadWholeFile(inputName);
    if (!text) {
        std::cerr << "make_help: cannot read " << inputName << "\n";
        return 1;
    }

    // Every faulty line is named, so that one run shows the author all of them.
    const std::vector<std::string> lines = SplitLines(*text);
    bool refused = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (const std::optional<std::string> fault = FindLineFault(lines[i])) {
            std::cerr << inputName << ":" << i + 1 << ": " << *fault << "\n";
            refused = true;
        }
    }
    if (refused) {
        // An older output no longer matches its source; leaving it would
        // let the next build take it for up to date.
        std::error_code ignored;
        std::filesystem::remove(outputPath, ignored);
        return 1;
    }

    if (!WriteAtomically(outputPath, BuildHelpFile(lines))) {
        std::cerr << "make_help: cannot write " << outputPath.string() << "\n";
        return 1;
    }
    return 0;
}
