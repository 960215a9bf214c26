// The reader takes the file a piece at a time; whatever falls on the seam of
// two pieces (a CR LF, a UTF-8 character, a Ctrl-Z, a long line) reads as it
// would from the whole text at once.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/cp437.h"
#include "platform/dos_error.h"
#include "platform/text_file.h"
#include "support/child_process.h"
#include "support/scratch_directory.h"

namespace platform {
namespace {

constexpr std::size_t Seam = 64 * 1024;  // where the reader's first piece ends

// The text as UTF-8 line by line, so that no line is cut after its decoding.
std::string Utf8ToCp437(const std::string& text, std::int64_t& unmappable) {
    return Utf8TextToCp437(text, 4 * text.size(), unmappable);
}

// The lines of the whole text by the rules, read in one go.
std::vector<std::string> WholeTextLines(std::string text) {
    text = text.substr(0, text.find('\x1a'));
    // In a file of CR LF lines an LF alone is a character.
    const bool lineFeedIsText = text.find("\r\n") != std::string::npos;
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t at = 0; at < text.size();) {
        const char c = text[at++];
        if (c == '\r' || (c == '\n' && !lineFeedIsText)) {
            if (c == '\r' && at < text.size() && text[at] == '\n') ++at;
            lines.push_back(line);
            line.clear();
        } else if (line.size() < MaxLineLength) {
            line += c;
        }
    }
    if (!text.empty() && text.back() != '\r' && text.back() != '\n') lines.push_back(line);
    return lines;
}

std::vector<std::string> ReaderLines(TextReader& reader) {
    std::vector<std::string> lines;
    while (!reader.AtEnd()) {
        std::string line;
        EXPECT_EQ(reader.ReadLine(line), DosOk);
        lines.push_back(line);
        if (lines.size() > 100000) break;
    }
    return lines;
}

// Filler of short lines, then what goes on the seam starting at offset from it.
std::string OnTheSeam(const std::string& what, int offset, const std::string& after = "\r\nend\r\n") {
    std::string text;
    while (text.size() + 40 < Seam) text += "a line of filler text, 30 bytes\r\n";
    text += std::string(static_cast<std::size_t>(static_cast<int>(Seam) + offset) - text.size(), 'x');
    return text + what + after;
}

TEST(TextReaderPiecesTest, WhatFallsOnTheSeamOfTwoPiecesReadsAsFromTheWholeText) {
    const struct {
        const char* name;
        std::string what;
    } seams[] = {
        {"CR LF", "\r\n"},
        {"lone CR", "\rnext"},
        {"lone LF", "\nnext"},
        {"two-byte character", "caf\xC3\xA9"},
        {"three-byte character", "\xE2\x80\x99 quote"},
        {"four-byte character", "\xF0\x9F\x98\x80 smile"},
        {"broken character", "\xE2\x80 broken"},
        {"Ctrl-Z", "\x1a" "after the end"},
        {"long line", std::string(70000, 'L')},
    };
    testing_support::ScratchDirectory dir;
    for (const auto& seam : seams) {
        for (int offset = -4; offset <= 2; ++offset) {
            for (const bool byteOrderMark : {false, true}) {
                SCOPED_TRACE(std::string(seam.name) + " at " + std::to_string(offset) + (byteOrderMark ? " after a BOM" : ""));
                const std::string text = OnTheSeam(seam.what, offset);
                dir.Write("t.txt", (byteOrderMark ? "\xEF\xBB\xBF" : "") + text);
                for (const TextEncoding encoding : {TextEncoding::Cp437, TextEncoding::Utf8}) {
                    TextReader reader;
                    ASSERT_EQ(reader.Open(dir / "t.txt"), DosOk);
                    std::int64_t unmappable = 0;
                    std::string expected = text.substr(0, text.find('\x1a'));
                    if (encoding == TextEncoding::Utf8) expected = Utf8ToCp437(expected, unmappable);
                    reader.Decode(encoding);
                    ASSERT_EQ(ReaderLines(reader), WholeTextLines(expected));
                    EXPECT_EQ(reader.Unmappable(), unmappable);
                }
            }
        }
    }
}

// Auto decides on the whole text, though only its second piece is UTF-8.
TEST(TextReaderPiecesTest, AutoLooksAtTheWholeFile) {
    testing_support::ScratchDirectory dir;
    const struct {
        const char* name;
        std::string text;
        bool utf8;
    } cases[] = {
        {"UTF-8 only after the seam", OnTheSeam("caf\xC3\xA9", 10), true},
        {"UTF-8, then a stray byte after the seam", "caf\xC3\xA9\r\n" + OnTheSeam("\x82", 10), true},
        {"UTF-8, then code page 437 corners after the seam", "caf\xC3\xA9\r\n" + OnTheSeam("\xC9\xBB", 10), false},
        {"code page 437 after a Ctrl-Z has no say", "caf\xC3\xA9\r\n" + OnTheSeam("\x1a\x82", 10), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dir.Write("t.txt", c.text);
        TextReader reader;
        ASSERT_EQ(reader.Open(dir / "t.txt"), DosOk);
        reader.Decode(TextEncoding::Auto);
        std::int64_t unmappable = 0;
        std::string expected = c.text.substr(0, c.text.find('\x1a'));
        if (c.utf8) expected = Utf8ToCp437(expected, unmappable);
        EXPECT_EQ(ReaderLines(reader), WholeTextLines(expected));
    }
}

TEST(TextReaderPiecesTest, RewindReadsTheFileAgainFromItsFirstLine) {
    testing_support::ScratchDirectory dir;
    const std::string text = "\xEF\xBB\xBF" + OnTheSeam("\r\n", -1);
    dir.Write("t.txt", text);
    TextReader reader;
    ASSERT_EQ(reader.Open(dir / "t.txt"), DosOk);
    const std::vector<std::string> first = ReaderLines(reader);
    reader.Rewind();
    EXPECT_EQ(ReaderLines(reader), first);
    EXPECT_EQ(first, WholeTextLines(text.substr(3)));
    EXPECT_EQ(reader.BytesRead(), reader.Size());
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// Standard input may be a pipe, which reads only once: the reader keeps it
// in an unnamed temporary file, so the import's look at the first question
// and its second pass both see the whole text.
TEST(TextReaderPiecesTest, StandardInputFromAPipeReadsTwice) {
    std::string text;
    for (int n = 0; n < 20000; ++n) text += "line " + std::to_string(n) + "\r\n";
    const int result = testing_support::RunInChild([&] {
        int ends[2];
        if (::pipe(ends) != 0 || ::dup2(ends[0], STDIN_FILENO) < 0) return 1;
        ::close(ends[0]);
        std::thread writer([&] {
            for (std::size_t done = 0; done < text.size();) {
                const ssize_t moved = ::write(ends[1], text.data() + done, text.size() - done);
                if (moved <= 0) break;
                done += static_cast<std::size_t>(moved);
            }
            ::close(ends[1]);
        });
        TextReader reader;
        const int opened = reader.OpenStandardInput();
        writer.join();
        if (opened != DosOk) return 2;
        const std::vector<std::string> first = ReaderLines(reader);
        reader.Rewind();
        if (ReaderLines(reader) != first) return 3;
        return first == WholeTextLines(text) ? 0 : 4;
    });
    EXPECT_EQ(result, 0);
}

// A file redirected to standard input is read through the copy, but is
// still the file the reader stands for: the import refuses a data file
// given so (import - < QUESTION.DAT) as it refuses one given by name.
TEST(TextReaderPiecesTest, StandardInputFromAFileIsThatFile) {
    testing_support::ScratchDirectory dir;
    dir.Write("QUESTION.DAT", std::string(483, '\0'));
    const std::string bank = dir / "QUESTION.DAT";
    const int result = testing_support::RunInChild([&] {
        const int file = ::open(bank.c_str(), O_RDONLY);
        if (file < 0 || ::dup2(file, STDIN_FILENO) < 0) return 1;
        TextReader reader;
        if (reader.OpenStandardInput() != DosOk) return 2;
        return reader.Identity() == IdentityOf(bank) ? 0 : 3;
    });
    EXPECT_EQ(result, 0);
}

}  // namespace
}  // namespace platform
