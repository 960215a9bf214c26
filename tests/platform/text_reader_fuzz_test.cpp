// Reading damaged and random text files: whatever the bytes, lines stay within
// their bounds, the end is reached and no character is made up or lost.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/dos_error.h"
#include "platform/text_file.h"
#include "support/fuzz_input.h"
#include "support/scratch_directory.h"

namespace platform {
namespace {

using testing_support::Printable;

constexpr char CtrlZ = '\x1a';

const std::vector<std::string> Corpus = {
    "Question one\r\nSecond line\r\nA\r\nB\r\nC\r\nD\r\n2\r\n14\r\n3\r\n\r\n",
    "unix\nlines\n\nend\n",
    "old mac\rlines\r\r",
    "no line end at the end",
    "text\r\n\x1a" "after the end\r\n",
    std::string(300, 'x') + "\r\nshort\r\n" + std::string(255, 'y') + "\n",
    "",
    "\r\n\n\r\r\n",
};

// What the reader must give when no line is cut: the characters before the
// first Ctrl-Z, without the line ends.
std::string TextBeforeCtrlZ(const std::string& bytes) {
    std::string text;
    for (const char c : bytes.substr(0, bytes.find(CtrlZ))) {
        if (c != '\r' && c != '\n') text += c;
    }
    return text;
}

// Reads the whole file as a caller would, and a few lines past its end.
void ExpectBoundedLinesUpToTheEnd(const std::string& path, const std::string& bytes) {
    TextReader reader;
    ASSERT_EQ(reader.Open(path), DosOk);
    std::string line;
    std::string joined;
    bool anyLineCut = false;
    // Each line but the last uses up at least its line end.
    std::size_t reads = 0;
    while (!reader.AtEnd() && reads <= bytes.size()) {
        ASSERT_EQ(reader.ReadLine(line), DosOk);
        ++reads;
        ASSERT_LE(line.size(), MaxLineLength);
        ASSERT_EQ(line.find_first_of(std::string("\r\n\x1a", 3)), std::string::npos);
        anyLineCut = anyLineCut || line.size() == MaxLineLength;
        joined += line;
    }
    ASSERT_TRUE(reader.AtEnd()) << "after " << reads << " lines";
    ASSERT_LE(joined.size(), bytes.size());
    if (!anyLineCut) {
        ASSERT_EQ(joined, TextBeforeCtrlZ(bytes));
    }
    for (int extra = 0; extra < 3; ++extra) {
        line = "stale";
        ASSERT_EQ(reader.ReadLine(line), DosOk);
        ASSERT_EQ(line, "");
        ASSERT_TRUE(reader.AtEnd());
    }
    ASSERT_EQ(reader.Close(), DosOk);
}

TEST(TextReaderFuzzTest, AnyBytesReadAsBoundedLinesUpToTheEnd) {
    testing_support::ScratchDirectory dir;
    testing_support::FuzzInput input(20240611, std::string("\r\n\x1a\x00\xff", 5));
    for (int iteration = 0; iteration < 2000; ++iteration) {
        const std::string bytes = input.Next(Corpus, 2048);
        // A new file each time: ext4 flushes a file emptied by truncation
        // when it is closed, which would cost more than all the reading.
        std::filesystem::remove(dir / "fuzz.txt");
        dir.Write("fuzz.txt", bytes);
        ExpectBoundedLinesUpToTheEnd(dir / "fuzz.txt", bytes);
        if (HasFailure()) {
            FAIL() << "file bytes: " << Printable(bytes);
        }
    }
}

}  // namespace
}  // namespace platform
