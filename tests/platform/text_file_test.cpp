#include "platform/text_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/dos_error.h"
#include "support/child_process.h"
#include "support/scratch_directory.h"

namespace platform {
namespace {

using namespace std::string_literals;
using testing_support::ScratchDirectory;

// The mask drops the file type bits and keeps the permissions with setuid, setgid and sticky. The
// status starts zeroed, so a failed stat gives 0, which matches none of the modes expected here.
mode_t ModeOf(const std::string& path) {
    struct stat status {};
    ::stat(path.c_str(), &status);
    return status.st_mode & 07777;
}

class TextFileTest : public ::testing::Test {
protected:
    // Clears a fault that is still armed, for example after a failed ASSERT ended the test early,
    // so that it cannot hit a file operation of the next test.
    void TearDown() override { FailFileOperation(0, 0); }
    ScratchDirectory dir;
};

TEST_F(TextFileTest, ReadsLinesByTheDosRules) {
    // 255 characters are the most a line gives back, so one more character is the first to be
    // skipped.
    const std::string x255(255, 'x');
    // A CR takes an LF directly after it into the same line end; any other CR or LF ends a line by
    // itself. So "a\r\n\nb" gives "a", then an empty line for the second LF, then "b". A last line
    // needs no line end, but a line end at the very end starts no further line. Literals with a
    // NUL inside need the s suffix, or the string would stop at the NUL.
    const struct {
        const char* description;
        std::string bytes;
        std::vector<std::string> lines;
    } cases[] = {
        {"CR LF", "one\r\ntwo\r\n", {"one", "two"}},
        {"CR only", "one\rtwo\r", {"one", "two"}},
        {"LF only", "one\ntwo\n", {"one", "two"}},
        {"mixed line ends", "a\r\nb\rc\nd", {"a", "b", "c", "d"}},
        {"an LF after CR LF is a line of its own", "a\r\n\nb", {"a", "", "b"}},
        {"LF CR is two line ends", "a\n\rb", {"a", "", "b"}},
        {"CR CR LF is two line ends", "a\r\r\nb", {"a", "", "b"}},
        {"no line end at the end", "last", {"last"}},
        {"a line end alone", "\r\n", {""}},
        {"an empty line at the end", "a\r\n\r\n", {"a", ""}},
        {"empty file", "", {}},
        {"Ctrl-Z ends the file", "a\r\nb\x1a\r\nc\r\n", {"a", "b"}},
        {"Ctrl-Z after the last line end", "a\r\n\x1a", {"a"}},
        {"Ctrl-Z first", "\x1a" "a\r\n", {}},
        {"255 characters kept", x255 + "\r\nnext", {x255, "next"}},
        {"the 256th character is skipped", x255 + "y\r\nnext", {x255, "next"}},
        {"the rest of a long line is skipped", x255 + std::string(300, 'y') + "\nnext", {x255, "next"}},
        {"bytes are kept as they are", "\x80\xff\0\tz \r\n"s, {"\x80\xff\0\tz "s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        dir.Write("t.txt", c.bytes);
        TextReader reader;
        ASSERT_EQ(reader.Open(dir / "t.txt"), DosOk);
        for (const std::string& expected : c.lines) {
            EXPECT_FALSE(reader.AtEnd());
            // The old content shows that ReadLine replaces the string, even when the line read is
            // empty.
            std::string line = "stale";
            EXPECT_EQ(reader.ReadLine(line), DosOk);
            EXPECT_EQ(line, expected);
        }
        EXPECT_TRUE(reader.AtEnd());
        // Reading past the end is no error: it gives DosOk and an empty line, and does so again on
        // the second try.
        for (int pastEnd = 0; pastEnd < 2; ++pastEnd) {
            std::string line = "stale";
            EXPECT_EQ(reader.ReadLine(line), DosOk);
            EXPECT_EQ(line, "");
            EXPECT_TRUE(reader.AtEnd());
        }
        EXPECT_EQ(reader.Close(), DosOk);
    }
}

TEST_F(TextFileTest, ReaderSkipsAByteOrderMarkAndTellsUtf16Apart) {
    // Only a UTF-8 mark at the very start is taken out of the text. A UTF-16 mark is reported but
    // stays in the first line, and the row with two FF bytes shows that a first byte of FF alone
    // does not make a file UTF-16.
    const struct {
        const char* description;
        std::string bytes;
        std::string firstLine;
        bool utf16;
    } cases[] = {
        {"a UTF-8 byte order mark", "\xEF\xBB\xBFline\r\n", "line", false},
        {"only a byte order mark", "\xEF\xBB\xBF", "", false},
        {"the same bytes later are text", "a\xEF\xBB\xBF\r\n", "a\xEF\xBB\xBF", false},
        {"UTF-16 little-endian", "\xFF\xFEl\0i\0"s, "\xFF\xFEl\0i\0"s, true},
        {"UTF-16 big-endian", "\xFE\xFF\0l\0i"s, "\xFE\xFF\0l\0i"s, true},
        {"code page 437 text", "\xFF\xFF\r\n", "\xFF\xFF", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        dir.Write("t.txt", c.bytes);
        TextReader reader;
        ASSERT_EQ(reader.Open(dir / "t.txt"), DosOk);
        // The answer is there right after Open, before any Decode or ReadLine.
        EXPECT_EQ(reader.IsUtf16(), c.utf16);
        std::string line;
        EXPECT_EQ(reader.ReadLine(line), DosOk);
        EXPECT_EQ(line, c.firstLine);
    }
}

TEST_F(TextFileTest, ReaderTakesTheTextInTheEncodingAsked) {
    const struct {
        const char* description;
        std::string bytes;
        TextEncoding encoding;
        TextEncoding readAs;
        std::vector<std::string> lines;
        std::int64_t unmappable;
    } cases[] = {
        {"auto: UTF-8", "caf\xC3\xA9\r\n\xE2\x80\x99\r\n", TextEncoding::Auto, TextEncoding::Utf8, {"caf\x82", "'"}, 0},
        {"auto: UTF-8 after a byte order mark", "\xEF\xBB\xBF\xC3\xA9\r\n", TextEncoding::Auto, TextEncoding::Utf8,
         {"\x82"}, 0},
        {"auto: code page 437 stays as it is", "caf\x82\r\n\xC9\xCD\xBB\r\n", TextEncoding::Auto, TextEncoding::Cp437,
         {"caf\x82", "\xC9\xCD\xBB"}, 0},
        {"auto: code page 437 corners that make UTF-8 stay as they are", "\xC9\xBB and \xC8\xBC are corners\r\n",
         TextEncoding::Auto, TextEncoding::Cp437, {"\xC9\xBB and \xC8\xBC are corners"}, 0},
        {"auto: UTF-8 with a Latin-1 line", "\xC3\xA9t\xC3\xA9\r\nCaf\xE9\r\nna\xC3\xAFve\r\n", TextEncoding::Auto,
         TextEncoding::Utf8, {"\x82t\x82", "Caf\x82", "na\x8Bve"}, 0},
        {"auto: wholly Latin-1 is no UTF-8", "Caf\xE9\r\n\xE0 la\r\n", TextEncoding::Auto, TextEncoding::Cp437,
         {"Caf\xE9", "\xE0 la"}, 0},
        {"auto: ASCII stays as it is", "plain\r\n", TextEncoding::Auto, TextEncoding::Cp437, {"plain"}, 0},
        {"auto: nothing after Ctrl-Z counts", "\xC3\xA9\r\n\x1a\x82", TextEncoding::Auto, TextEncoding::Utf8, {"\x82"}, 0},
        {"code page 437 asked: UTF-8 bytes stay", "\xC3\xA9\r\n", TextEncoding::Cp437, TextEncoding::Cp437,
         {"\xC3\xA9"}, 0},
        {"UTF-8 asked: a stray byte is Windows-1252", "\x82\r\n", TextEncoding::Utf8, TextEncoding::Utf8, {"'"}, 0},
        {"UTF-8 asked: what code page 437 lacks is counted", "\xE2\x82\xAC \xE4\xB8\xAD\r\n", TextEncoding::Utf8,
         TextEncoding::Utf8, {"? ?"}, 2},
        {"UTF-8: 255 characters of a line, not bytes", std::string(100, 'a') + "\xC3\xA9" + std::string(154, 'b') + "xy\r\n",
         TextEncoding::Utf8, TextEncoding::Utf8, {std::string(100, 'a') + "\x82" + std::string(154, 'b')}, 0},
        {"Latin-1", "Caf\xE9 \x92\r\n", TextEncoding::Latin1, TextEncoding::Latin1, {"Caf\x82 ?"}, 1},
        {"Windows-1252", "Caf\xE9 \x92 \x85\r\n", TextEncoding::Windows1252, TextEncoding::Windows1252,
         {"Caf\x82 ' ..."}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        dir.Write("t.txt", c.bytes);
        TextReader reader;
        ASSERT_EQ(reader.Open(dir / "t.txt"), DosOk);
        EXPECT_EQ(reader.Decode(c.encoding).encoding, c.readAs);
        for (const std::string& expected : c.lines) {
            std::string line;
            EXPECT_EQ(reader.ReadLine(line), DosOk);
            EXPECT_EQ(line, expected);
        }
        EXPECT_TRUE(reader.AtEnd());
        EXPECT_EQ(reader.Unmappable(), c.unmappable);
    }
}

// What the look through the file finds and the reading does not show: the
// lines after a Ctrl-Z, NUL bytes, the stray bytes of a UTF-8 file and
// where they are, and whether an LF alone ends a line.
TEST_F(TextFileTest, TheSurveySaysWhatTheLinesDoNotShow) {
    const struct {
        const char* description;
        std::string bytes;
        TextSurvey expected;
    } cases[] = {
        {"a plain file", "a\r\nb\r\n", {.lineFeedIsText = true}},
        {"lines ended by LF alone", "a\nb\n", {}},
        {"a Ctrl-Z that blank lines follow", "a\r\n\x1a\r\n \r\n\x1a\x1a", {.lineFeedIsText = true}},
        {"a Ctrl-Z that questions follow", "a\r\nb\r\n\x1aQ\r\nA\r\nB",
         {.lineFeedIsText = true, .ctrlZLine = 3, .linesAfterCtrlZ = 3}},
        {"a Ctrl-Z within a line", "a\r\nb\x1a" "c\r\n", {.lineFeedIsText = true, .ctrlZLine = 2, .linesAfterCtrlZ = 1}},
        {"a NUL byte", "PK\x03\x04\x14\0\0\0"s, {.holdsNul = true}},
        {"a NUL byte after the Ctrl-Z", "a\r\n\x1a\0"s, {.holdsNul = true, .lineFeedIsText = true, .ctrlZLine = 2,
                                                        .linesAfterCtrlZ = 1}},
        {"UTF-16 without a byte order mark", "a\0\r\0\n\0"s, {.holdsNul = true}},
        {"stray bytes of a UTF-8 file", "\xC3\xA9\xC3\xA9\xC3\xA9\r\nok\r\nCaf\xE9 \xE0\r\n\xC3\xA9\n\xE8\r\n",
         {.encoding = TextEncoding::Utf8, .beyondAscii = true, .lineFeedIsText = true, .strayBytes = 3,
          .strayLines = 2, .firstStrayLines = {3, 5}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        dir.Write("t.txt", c.bytes);
        TextReader reader;
        ASSERT_EQ(reader.Open(dir / "t.txt"), DosOk);
        const TextSurvey& survey = reader.Decode(TextEncoding::Auto);
        EXPECT_EQ(survey.encoding, c.expected.encoding);
        EXPECT_EQ(survey.holdsNul, c.expected.holdsNul);
        EXPECT_EQ(survey.beyondAscii, c.expected.beyondAscii);
        EXPECT_EQ(survey.lineFeedIsText, c.expected.lineFeedIsText);
        EXPECT_EQ(survey.ctrlZLine, c.expected.ctrlZLine);
        EXPECT_EQ(survey.linesAfterCtrlZ, c.expected.linesAfterCtrlZ);
        EXPECT_EQ(survey.strayBytes, c.expected.strayBytes);
        EXPECT_EQ(survey.strayLines, c.expected.strayLines);
        EXPECT_EQ(survey.firstStrayLines, c.expected.firstStrayLines);
    }
}

// A file of CR LF lines reads by CR, so that an LF alone (a question that
// holds one) is a character of its line; a file without CR LF reads by LF.
TEST_F(TextFileTest, AnLfAloneEndsALineOnlyInAFileWithoutCrLf) {
    const struct {
        const char* description;
        std::string bytes;
        std::vector<std::string> lines;
    } cases[] = {
        {"CR LF file", "one\ntwo\r\nthree\r\n", {"one\ntwo", "three"}},
        {"LF file", "one\ntwo\nthree\n", {"one", "two", "three"}},
        {"CR file", "one\rtwo\r", {"one", "two"}},
        {"CR LF only after the seam of two pieces", std::string(70000, 'x') + "\na\r\n",
         {std::string(255, 'x'), }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        dir.Write("t.txt", c.bytes);
        TextReader reader;
        ASSERT_EQ(reader.Open(dir / "t.txt"), DosOk);
        reader.Decode(TextEncoding::Cp437);
        for (const std::string& expected : c.lines) {
            std::string line;
            EXPECT_EQ(reader.ReadLine(line), DosOk);
            EXPECT_EQ(line, expected);
        }
        EXPECT_TRUE(reader.AtEnd());
    }
}

TEST_F(TextFileTest, ReaderOpenErrorsAreDosNumbers) {
    std::filesystem::create_directory(dir / "sub");
    // A missing last name and a missing directory on the way to it give different numbers.
    const struct {
        const char* description;
        std::string path;
        int expected;
    } cases[] = {
        {"missing file", dir / "missing.txt", DosFileNotFound},
        {"missing directory", dir / "nodir/a.txt", DosPathNotFound},
        {"a directory", dir / "sub", DosAccessDenied},
    };
    for (const auto& c : cases) {
        TextReader reader;
        EXPECT_EQ(reader.Open(c.path), c.expected) << c.description;
        // A reader that failed to open counts as being at its end, so a loop on AtEnd stops
        // without reading.
        EXPECT_TRUE(reader.AtEnd()) << c.description;
    }
}

// A FIFO without a writer would hold the open for ever and /dev/zero would be
// read without end; each runs in a child that an alarm ends, so a reader that
// waits shows as a failure instead of a test that hangs.
TEST_F(TextFileTest, ReaderRefusesWhatIsNoRegularFile) {
    ASSERT_EQ(::mkfifo((dir / "pipe.txt").c_str(), 0644), 0);
    for (const std::string& path : {dir / "pipe.txt", std::string("/dev/zero")}) {
        const int result = testing_support::RunInChild([&] {
            ::alarm(10);
            return TextReader().Open(path);
        });
        EXPECT_EQ(result, DosAccessDenied) << path;
    }
}

// truncate -s 5G Question.Txt by the game's user: an import of it would read
// zeros for minutes with no way to stop it; it is refused at once.
TEST_F(TextFileTest, ReaderRefusesAFileFarLargerThanAnyTheGameUses) {
    dir.Write("Question.Txt", "What?\r\n");
    ASSERT_EQ(std::system(("truncate -s 5G " + dir / "Question.Txt").c_str()), 0);
    EXPECT_EQ(TextReader().Open(dir / "Question.Txt"), DosFileTooLarge);
    EXPECT_EQ(DosFailureText("Question.Txt", DosFileTooLarge), "Question.Txt: file too large (DOS error 8)");
    ASSERT_EQ(::truncate((dir / "Question.Txt").c_str(), LargestTextFile), 0);
    TextReader reader;
    ASSERT_EQ(reader.Open(dir / "Question.Txt"), DosOk);
    std::string line;
    EXPECT_EQ(reader.ReadLine(line), DosOk);
    EXPECT_EQ(line, "What?");
}

// Standard input without an end (< /dev/zero) is read no further than the
// largest text file, instead of filling the disk with its copy.
TEST_F(TextFileTest, StandardInputFarLargerThanAnyTheGameUsesIsRefused) {
    EXPECT_EQ(testing_support::RunInChild([] {
                  const int zeros = ::open("/dev/zero", O_RDONLY | O_CLOEXEC);
                  if (zeros < 0 || ::dup2(zeros, STDIN_FILENO) < 0) return 200;
                  return TextReader().OpenStandardInput();
              }),
              DosFileTooLarge);
}

TEST_F(TextFileTest, ReaderFindsTheFileOfAnyCase) {
    dir.Write("question.txt", "found\r\n");
    TextReader reader;
    // The name differs from the one on disk in case only. A plain open on a case-sensitive file
    // system would not find it.
    ASSERT_EQ(reader.Open(dir / "Question.Txt"), DosOk);
    std::string line;
    EXPECT_EQ(reader.ReadLine(line), DosOk);
    EXPECT_EQ(line, "found");
}

TEST_F(TextFileTest, UnreadableFileFailsAtOpenForAnUnprivilegedUser) {
    // Root may read a file whatever its mode, so the refusal can only be seen as another user.
    if (!testing_support::CanBecomeNobody()) GTEST_SKIP() << "needs root to switch users";
    dir.Write("secret.txt", "x\r\n", 0600);
    dir.Write("open.txt", "x\r\n", 0444);
    EXPECT_EQ(testing_support::RunAsNobody([&] { return TextReader().Open(dir / "secret.txt"); }), DosAccessDenied);
    // The counterpart: the same user can reach the directory and read an open file, so the refusal
    // above comes from the mode 0600.
    EXPECT_EQ(testing_support::RunAsNobody([&] { return TextReader().Open(dir / "open.txt"); }), DosOk);
}

TEST_F(TextFileTest, ReaderOperationsConsultTheFaultHook) {
    dir.Write("t.txt", "one\r\ntwo\r\n");
    TextReader reader;
    // A count of 1 makes the next file operation fail, once: the same Open succeeds on the second
    // call.
    FailFileOperation(1, DosAccessDenied);
    EXPECT_EQ(reader.Open(dir / "t.txt"), DosAccessDenied);
    ASSERT_EQ(reader.Open(dir / "t.txt"), DosOk);

    std::string line;
    FailFileOperation(1, DosShortRead);
    EXPECT_EQ(reader.ReadLine(line), DosShortRead);
    EXPECT_EQ(reader.ReadLine(line), DosOk);
    EXPECT_EQ(line, "one");  // the failed read took nothing

    FailFileOperation(1, DosAccessDenied);
    EXPECT_EQ(reader.Close(), DosAccessDenied);
    // The failed Close left the reader open and at its place, so the second line still follows.
    EXPECT_EQ(reader.ReadLine(line), DosOk);
    EXPECT_EQ(line, "two");
}

TEST_F(TextFileTest, WriterPutsCrLfAfterEveryLineAndLeavesNoTemporary) {
    TextWriter writer;
    ASSERT_EQ(writer.Create(dir / "out.txt"), DosOk);
    for (const std::string line : {"A?", "", " padded  ", "\x80\xb0"}) ASSERT_EQ(writer.WriteLine(line), DosOk);
    const std::vector<std::string> beforeCommit = dir.Names();
    ASSERT_EQ(beforeCommit.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    // The rest of the temporary's name is left open.
    EXPECT_EQ(beforeCommit[0].rfind(".out.txt.", 0), 0u) << "a hidden temporary beside the target";
    ASSERT_EQ(writer.Commit(), DosOk);
    EXPECT_EQ(dir.Read("out.txt"), "A?\r\n\r\n padded  \r\n\x80\xb0\r\n");
    // Commit turned the temporary into the target; nothing else remains beside it.
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"out.txt"});
}

TEST_F(TextFileTest, WriterDropsTrailingBlanksOfTheName) {
    TextWriter writer;
    // The two blanks at the end are cut from the name, so the file on disk is "sp.txt".
    ASSERT_EQ(writer.Create(dir / "sp.txt  "), DosOk);
    ASSERT_EQ(writer.WriteLine("line"), DosOk);
    ASSERT_EQ(writer.Commit(), DosOk);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"sp.txt"});
}

TEST_F(TextFileTest, WriterWithNoLinesGivesAnEmptyFile) {
    dir.Write("out.txt", "old\r\n");
    TextWriter writer;
    ASSERT_EQ(writer.Create(dir / "out.txt"), DosOk);
    // A commit without lines is still a full replacement: the old text goes and the file is left
    // with 0 bytes.
    ASSERT_EQ(writer.Commit(), DosOk);
    EXPECT_EQ(dir.Read("out.txt"), "");
}

TEST_F(TextFileTest, WriterKeepsEveryLineOfALargeFile) {
    std::string expected;
    TextWriter writer;
    ASSERT_EQ(writer.Create(dir / "big.txt"), DosOk);
    // The lines come to 588,890 bytes, so losing, repeating or reordering a block on its way to
    // the disk would show in the comparison.
    for (int i = 0; i < 50000; ++i) {
        const std::string line = "line " + std::to_string(i);
        ASSERT_EQ(writer.WriteLine(line), DosOk);
        expected += line + "\r\n";
    }
    ASSERT_EQ(writer.Commit(), DosOk);
    EXPECT_EQ(dir.Read("big.txt"), expected);
}

TEST_F(TextFileTest, WriterReplacesTheFileOfAnyCaseKeepingItsPermissions) {
    dir.Write("question.txt", "old\r\n", 0640);
    TextWriter writer;
    ASSERT_EQ(writer.Create(dir / "Question.Txt"), DosOk);
    ASSERT_EQ(writer.WriteLine("new"), DosOk);
    ASSERT_EQ(writer.Commit(), DosOk);
    // The file keeps the spelling it has on disk, not the one passed to Create, and no second file
    // appears beside it.
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"question.txt"});
    EXPECT_EQ(dir.Read("question.txt"), "new\r\n");
    // The replacement takes over the old file's mode instead of getting one from the umask as a
    // new file does.
    EXPECT_EQ(ModeOf(dir / "question.txt"), 0640u);
}

TEST_F(TextFileTest, WriterThroughALinkReplacesTheFileItPointsTo) {
    dir.Write("real.cfg", "old\r\n");
    std::filesystem::create_symlink(dir / "real.cfg", dir / "link.cfg");
    TextWriter writer;
    ASSERT_EQ(writer.Create(dir / "link.cfg"), DosOk);
    ASSERT_EQ(writer.WriteLine("new"), DosOk);
    ASSERT_EQ(writer.Commit(), DosOk);
    // The link has to survive: renaming the new file onto the link's own name would replace the
    // link and leave real.cfg with its old text.
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.cfg"));
    EXPECT_EQ(dir.Read("real.cfg"), "new\r\n");
}

TEST_F(TextFileTest, NewFileGetsTheModeTheUmaskAllows) {
    // The umask belongs to the whole process, so it is put back before the first ASSERT, which
    // could leave the test. With 027 a new file gets 0666 & ~027 = 0640.
    const mode_t previous = ::umask(027);
    TextWriter writer;
    const int created = writer.Create(dir / "New.Txt");
    const int committed = writer.Commit();
    ::umask(previous);
    ASSERT_EQ(created, DosOk);
    ASSERT_EQ(committed, DosOk);
    EXPECT_EQ(ModeOf(dir / "New.Txt"), 0640u);
}

TEST_F(TextFileTest, FailedOrUnfinishedWriteLeavesTheOldFileAndNoTemporary) {
    const struct {
        const char* description;
        // Each case gets the path of an existing file and must leave it unchanged. An ASSERT
        // inside such a function leaves only that function, so the checks in the loop below still
        // run.
        std::function<void(const std::string&)> write;
    } cases[] = {
        {"a line fails, commit refuses",
         [](const std::string& path) {
             TextWriter writer;
             ASSERT_EQ(writer.Create(path), DosOk);
             ASSERT_EQ(writer.WriteLine("first"), DosOk);
             FailFileOperation(1, DosShortWrite);
             EXPECT_EQ(writer.WriteLine("lost"), DosShortWrite);
             // The fault was used up by the line before, yet this line and Commit fail with the
             // same error: the first failure sticks, so a file with a line missing can never be
             // committed.
             EXPECT_EQ(writer.WriteLine("after"), DosShortWrite);
             EXPECT_EQ(writer.Commit(), DosShortWrite);
         }},
        {"the commit fails",
         [](const std::string& path) {
             TextWriter writer;
             ASSERT_EQ(writer.Create(path), DosOk);
             ASSERT_EQ(writer.WriteLine("new"), DosOk);
             // Armed only after the line is written, so the fault lands in Commit itself.
             FailFileOperation(1, DosShortWrite);
             EXPECT_EQ(writer.Commit(), DosShortWrite);
         }},
        {"the create fails",
         [](const std::string& path) {
             TextWriter writer;
             FailFileOperation(1, DosAccessDenied);
             EXPECT_EQ(writer.Create(path), DosAccessDenied);
             // Without a successful Create there is nothing to commit, and Commit must say so.
             EXPECT_NE(writer.Commit(), DosOk);
         }},
        {"no commit",
         [](const std::string& path) {
             TextWriter writer;
             ASSERT_EQ(writer.Create(path), DosOk);
             // The writer goes out of scope here without a Commit, so its destructor has to remove
             // the temporary.
             ASSERT_EQ(writer.WriteLine("new"), DosOk);
         }},
        {"abandoned",
         [](const std::string& path) {
             TextWriter writer;
             ASSERT_EQ(writer.Create(path), DosOk);
             ASSERT_EQ(writer.WriteLine("new"), DosOk);
             writer.Abandon();
             EXPECT_NE(writer.Commit(), DosOk);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        dir.Write("keep.txt", "old\r\n");
        // The writer is local to the case and destroyed by the time this returns, so the directory
        // is checked after all its cleaning up.
        c.write(dir / "keep.txt");
        // Clears a fault the case did not use up, so that it cannot spill into the next one.
        FailFileOperation(0, 0);
        EXPECT_EQ(dir.Read("keep.txt"), "old\r\n");
        EXPECT_EQ(dir.Names(), std::vector<std::string>{"keep.txt"});
    }
}

TEST_F(TextFileTest, WriteErrorOfTheDiskShowsAtTheLatestInCommit) {
    dir.Write("keep.txt", "old\r\n");
    // A file size limit makes the disk refuse the lines the way a full one does.
    const int result = testing_support::RunInChild([&] {
        // By default a write beyond the limit kills the process with SIGXFSZ; ignored, the signal
        // leaves the write to fail with an error that the writer can report.
        std::signal(SIGXFSZ, SIG_IGN);
        // Both the soft and the hard limit are lowered, and for the whole process, which is why
        // this runs in a child.
        const rlimit limit{100, 100};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        TextWriter writer;
        // Adding 200 keeps a failed Create apart from the result of Commit.
        if (const int error = writer.Create(dir / "keep.txt")) return 200 + error;
        // Each line takes 26 + 2 bytes, so the fourth passes the 100 allowed (4 * 28 = 112). The
        // results are ignored because a buffered line may well succeed; the error has to come out
        // of Commit at the latest.
        for (int i = 0; i < 20; ++i) writer.WriteLine("a line of twenty-odd bytes");
        return writer.Commit();
    });
    EXPECT_EQ(result, DosShortWrite);
    EXPECT_EQ(dir.Read("keep.txt"), "old\r\n");
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"keep.txt"});
}

TEST_F(TextFileTest, WriterCreateErrorsAreDosNumbers) {
    std::filesystem::create_directory(dir / "sub");
    // The name "SUB" is matched to the directory "sub" and refused as that one is. A name of
    // blanks only has nothing left once they are cut, and gives file not found.
    const struct {
        const char* description;
        std::string path;
        int expected;
    } cases[] = {
        {"missing directory", dir / "nodir/out.txt", DosPathNotFound},
        {"a directory", dir / "sub", DosAccessDenied},
        {"a directory of another case", dir / "SUB", DosAccessDenied},
        {"only blanks", "  ", DosFileNotFound},
    };
    for (const auto& c : cases) {
        TextWriter writer;
        EXPECT_EQ(writer.Create(c.path), c.expected) << c.description;
    }
    // A refused Create leaves no temporary behind, neither beside the target nor inside the
    // directory named.
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"sub"});
    EXPECT_TRUE(std::filesystem::is_empty(dir / "sub"));
}

TEST_F(TextFileTest, WriterIsRefusedWhereTheUserCouldNotWriteTheFile) {
    if (!testing_support::CanBecomeNobody()) GTEST_SKIP() << "needs root to switch users";
    // Two separate obstacles: a file whose own mode forbids writing, and a directory that takes no
    // new names.
    dir.Write("locked.txt", "old\r\n", 0444);
    std::filesystem::create_directory(dir / "closed");
    ::chmod((dir / "closed").c_str(), 0555);
    const auto createAndCommit = [](const std::string& path) {
        // The inner function keeps its own copy of the path, as the outer parameter is only a
        // reference. It gives the error of Create or, if that succeeded, the result of Commit.
        return [path] {
            TextWriter writer;
            if (const int error = writer.Create(path)) return error;
            return writer.Commit();
        };
    };
    EXPECT_EQ(testing_support::RunAsNobody(createAndCommit(dir / "locked.txt")), DosAccessDenied);
    EXPECT_EQ(testing_support::RunAsNobody(createAndCommit(dir / "closed/new.txt")), DosAccessDenied);
    EXPECT_EQ(dir.Read("locked.txt"), "old\r\n");
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"closed", "locked.txt"}));
    EXPECT_TRUE(std::filesystem::is_empty(dir / "closed"));
}

TEST_F(TextFileTest, WriterRewritesInPlaceWhereTheDirectoryTakesNoNewFiles) {
    if (!testing_support::CanBecomeNobody()) GTEST_SKIP() << "needs root to switch users";
    std::filesystem::create_directory(dir / "shut");
    const std::string old = "old\r\n";
    // The file may be written by anyone, but its directory will be 0555, so no temporary can be
    // put beside it and renamed over it. The writer then has to write into the file itself.
    dir.Write("shut/SPARKIT.CFG", old, 0666);
    dir.Write("shut/locked.txt", old, 0444);
    ::chmod((dir / "shut").c_str(), 0555);

    constexpr int LineCount = 10000;  // more than one block of lines
    std::string expected;
    for (int i = 0; i < LineCount; ++i) expected += "line " + std::to_string(i) + "\r\n";
    // Only the last ending may change the file; the other two must leave it as it was even though
    // there is no temporary to throw away.
    enum class Ending { Abandoned, FailedLine, Committed };
    // Until Commit the old file must stay as it was, so it is read back first.
    const auto save = [&](Ending ending) {
        // The ending is copied because it is a parameter of save and gone once save returns; the
        // other names refer to locals of the test, which outlive the call.
        return [&, ending] {
            TextWriter writer;
            if (const int error = writer.Create(dir / "shut/Sparkit.Cfg")) return error;
            for (int i = 0; i < LineCount; ++i) {
                // Errors of a line come back as 200 and up, and an early change of the file as
                // 240, so neither can be taken for the result of Commit.
                if (const int error = writer.WriteLine("line " + std::to_string(i))) return 200 + error;
            }
            // All 10,000 lines, 108,890 bytes, have been accepted by now, and none may have
            // reached the file.
            if (dir.Read("shut/SPARKIT.CFG") != old) return 240;
            if (ending == Ending::Abandoned) return DosOk;
            if (ending == Ending::FailedLine) {
                FailFileOperation(1, DosShortWrite);
                // The result is ignored on purpose: Commit has to report the failed line by itself
                // and leave the file alone.
                writer.WriteLine("lost");
            }
            return writer.Commit();
        };
    };
    EXPECT_EQ(testing_support::RunAsNobody(save(Ending::Abandoned)), DosOk);
    EXPECT_EQ(dir.Read("shut/SPARKIT.CFG"), old);
    EXPECT_EQ(testing_support::RunAsNobody(save(Ending::FailedLine)), DosShortWrite);
    EXPECT_EQ(dir.Read("shut/SPARKIT.CFG"), old);

    EXPECT_EQ(testing_support::RunAsNobody(save(Ending::Committed)), DosOk);
    EXPECT_EQ(dir.Read("shut/SPARKIT.CFG"), expected);
    // Written in place, the file keeps its mode.
    EXPECT_EQ(ModeOf(dir / "shut/SPARKIT.CFG"), 0666u);

    // Only a file that is there and may be written goes in place.
    const auto create = [](const std::string& path) { return [path] { return TextWriter().Create(path); }; };
    EXPECT_EQ(testing_support::RunAsNobody(create(dir / "shut/new.txt")), DosAccessDenied);
    EXPECT_EQ(testing_support::RunAsNobody(create(dir / "shut/locked.txt")), DosAccessDenied);
    EXPECT_EQ(dir.Read("shut/locked.txt"), old);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir / "shut")) names.push_back(entry.path().filename());
    // A directory is listed in no particular order. Sorted by bytes, capitals come before small
    // letters, so SPARKIT.CFG is first.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"SPARKIT.CFG", "locked.txt"}));
}

}  // namespace
}  // namespace platform
