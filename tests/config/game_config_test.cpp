#include "config/game_config.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "config_file_texts.h"
#include "platform/dos_error.h"
#include "support/child_process.h"
#include "support/file_bytes.h"
#include "support/toolkit_fixture.h"

namespace {

using namespace config;
using config_tests::DefaultFile;
using config_tests::ExplanatoryTail;
using testing_support::FileBytes;
using testing_support::PutFile;

// The base class supplies the directory that relative names such as SPARKIT.CFG end up in, which
// lets tests count its entries to find leftovers.
class GameConfigTest : public testing_support::ToolkitTest {};

TEST_F(GameConfigTest, DefaultsAreWrittenByteForByte) {
    EXPECT_EQ(WriteGameConfig(DefaultGameConfig()), platform::DosOk);
    EXPECT_EQ(FileBytes("SPARKIT.CFG"), DefaultFile);
}

TEST_F(GameConfigTest, MissingFileIsErrorTwoAndLeavesTheValues) {
    GameConfig values;
    // A value other than the default shows that a failed read neither clears the caller's values
    // nor fills in defaults.
    values.BbsName = "kept";
    EXPECT_EQ(ReadGameConfig(values), platform::DosFileNotFound);
    EXPECT_EQ(values.BbsName, "kept");
}

// One file and the three values expected from it. The first and fourth lines are "b" and "n" in
// every case, so the loop checks those names directly.
struct ReadCase {
    const char* description;
    std::string bytes;
    bool initFossil;
    std::int16_t minutes;
    bool monthlyReset;
};

// The two flags lean opposite ways: line five is Yes unless it starts with n or N, even when empty
// or missing, while line seven is No unless it holds y or Y. The minutes are the first word of
// line six, and a word that is not wholly a number gives 0. A $ marks hexadecimal, so $1F is 16 +
// 15 = 31, and only 16 bits are kept, so 70000 becomes 70000 - 65536 = 4464.
TEST_F(GameConfigTest, ReadsTheFlagsAndTheMinutesByTheirRules) {
    const ReadCase cases[] = {
        {"plain values", "b\r\ns\r\na\r\nn\r\nY\r\n30\r\nY\r\n", true, 30, true},
        {"lower-case n is No", "b\r\ns\r\na\r\nn\r\nno\r\n0\r\nN\r\n", false, 0, false},
        {"other letters are Yes", "b\r\ns\r\na\r\nn\r\nxyz\r\n0\r\ny\r\n", true, 0, true},
        {"empty fifth and seventh lines", "b\r\ns\r\na\r\nn\r\n\r\n5\r\n\r\n", true, 5, false},
        {"seventh line other letter is No", "b\r\ns\r\na\r\nn\r\nN\r\n5\r\nTrue\r\n", false, 5, false},
        {"a word after the minutes", "b\r\ns\r\na\r\nn\r\nY\r\n45 minutes\r\nY\r\n", true, 45, true},
        {"blanks and tabs before the minutes", "b\r\ns\r\na\r\nn\r\nY\r\n \t 12\tx\r\nY\r\n", true, 12, true},
        {"a signed number", "b\r\ns\r\na\r\nn\r\nY\r\n-15\r\nY\r\n", true, -15, true},
        {"hexadecimal minutes", "b\r\ns\r\na\r\nn\r\nY\r\n$1F\r\nY\r\n", true, 31, true},
        {"the low 16 bits", "b\r\ns\r\na\r\nn\r\nY\r\n70000\r\nY\r\n", true, 4464, true},
        {"empty sixth line, seventh still read", "b\r\ns\r\na\r\nn\r\nY\r\n\r\nY\r\n", true, 0, true},
        {"sixth line a word, seventh still read", "b\r\ns\r\na\r\nn\r\nY\r\nall\r\ny\r\n", true, 0, true},
        {"digits then letters are no number", "b\r\ns\r\na\r\nn\r\nY\r\n45min\r\nY\r\n", true, 0, true},
        {"a sign alone is no number", "b\r\ns\r\na\r\nn\r\nY\r\n- 5\r\nY\r\n", true, 0, true},
        {"only four lines", "b\r\ns\r\na\r\nn\r\n", true, 0, false},
        {"later lines do not count", "b\r\ns\r\na\r\nn\r\nN\r\n9\r\nN\r\nY\r\n99\r\nY\r\n", false, 9, false},
        {"Ctrl-Z ends the file", "b\r\ns\r\na\r\nn\r\nN\x1a\r\n9\r\nY\r\n", false, 0, false},
        {"a byte order mark is no part of the BBS name", "\xEF\xBB\xBF" "b\r\ns\r\na\r\nn\r\nN\r\n9\r\nY\r\n", false,
         9, true},
    };
    for (const auto& c : cases) {
        PutFile("SPARKIT.CFG", c.bytes);
        // Starting from the defaults shows that missing lines are set too and not skipped: the
        // default for the monthly reset is Yes, yet a file of only four lines must end with No.
        GameConfig values = DefaultGameConfig();
        ASSERT_EQ(ReadGameConfig(values), platform::DosOk) << c.description;
        EXPECT_EQ(values.BbsName, "b") << c.description;
        EXPECT_EQ(values.AnsiBulletinPath, "n") << c.description;
        EXPECT_EQ(values.InitFossil, c.initFossil) << c.description;
        EXPECT_EQ(values.MinutesAllowed, c.minutes) << c.description;
        EXPECT_EQ(values.MonthlyReset, c.monthlyReset) << c.description;
    }
}

TEST_F(GameConfigTest, TextLinesAreTakenWholeAndWrittenBack) {
    // The third line ends in a bare line feed, which also counts as a line end. Blanks around and
    // inside the name are kept. Writing normalises the rest: CR LF everywhere, "n" as N, "-7 and
    // more" as -7, and the explanatory text in place of the eighth line.
    PutFile("SPARKIT.CFG", "  My  BBS \r\n\r\nD:\\RANK\nX\r\nn\r\n-7 and more\r\ny\r\nwhatever\r\n");
    GameConfig values;
    ASSERT_EQ(ReadGameConfig(values), platform::DosOk);
    EXPECT_EQ(values.BbsName, "  My  BBS ");
    EXPECT_EQ(values.SysopName, "");
    EXPECT_EQ(WriteGameConfig(values), platform::DosOk);
    EXPECT_EQ(FileBytes("SPARKIT.CFG"), "  My  BBS \r\n\r\nD:\\RANK\r\nX\r\nN\r\n-7\r\nY\r\n" + ExplanatoryTail);
}

// Root saving the game user's file must leave it the game user's, or the
// game could no longer read it.
TEST_F(GameConfigTest, ReplacingKeepsTheOldFilesOwnerGroupAndMode) {
    PutFile("SPARKIT.CFG", "old\r\n");
    ::chmod("SPARKIT.CFG", 0600);
    // Only root can give a file to another user, so the owner and group are compared in that case
    // alone; the mode is checked for every user.
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown("SPARKIT.CFG", testing_support::Nobody, testing_support::Nobody), 0);
    }
    EXPECT_EQ(WriteGameConfig(DefaultGameConfig()), platform::DosOk);
    EXPECT_EQ(FileBytes("SPARKIT.CFG"), DefaultFile);
    struct stat status {};
    ASSERT_EQ(::stat("SPARKIT.CFG", &status), 0);
    // The mask drops the file type bits, which st_mode carries along with the permissions.
    EXPECT_EQ(status.st_mode & 07777, 0600u);
    if (root) {
        EXPECT_EQ(status.st_uid, testing_support::Nobody);
        EXPECT_EQ(status.st_gid, testing_support::Nobody);
    }
}

// Root's first save in a new board directory of the game's user: the game,
// running as that user, must be able to read and update the file.
TEST_F(GameConfigTest, ANewFileRootSavesIsTheDirectoryOwners) {
    if (!testing_support::CanBecomeNobody()) GTEST_SKIP() << "needs root to change owners";
    ASSERT_EQ(::chown(directory.c_str(), testing_support::Nobody, testing_support::Nobody), 0);
    EXPECT_EQ(WriteGameConfig(DefaultGameConfig()), platform::DosOk);
    struct stat status {};
    ASSERT_EQ(::stat("SPARKIT.CFG", &status), 0);
    EXPECT_EQ(status.st_uid, testing_support::Nobody);
    EXPECT_EQ(status.st_gid, testing_support::Nobody);
}

// A file no one may write stays as it is, whoever saves: root included.
TEST_F(GameConfigTest, AFileWithoutAnyWriteBitIsNotWritten) {
    PutFile("SPARKIT.CFG", "kept\r\n");
    ::chmod("SPARKIT.CFG", 0444);
    EXPECT_EQ(WriteGameConfig(DefaultGameConfig()), platform::DosAccessDenied);
    EXPECT_EQ(FileBytes("SPARKIT.CFG"), "kept\r\n");
}

// Create is the first operation, then one per line (19), then Commit.
TEST_F(GameConfigTest, AFailedWriteLeavesTheOldFileAsItWas) {
    const struct {
        const char* step;
        int operation;
        int error;
    } cases[] = {
        {"create", 1, platform::DosAccessDenied},
        {"first line", 2, platform::DosShortWrite},
        {"last line", 20, platform::DosShortWrite},
        {"commit", 21, platform::DosShortWrite},
    };
    for (const auto& c : cases) {
        PutFile("SPARKIT.CFG", "old contents\r\n");
        platform::FailFileOperation(c.operation, c.error);
        EXPECT_EQ(WriteGameConfig(DefaultGameConfig()), c.error) << c.step;
        // Operations are counted from 1, so 0 matches none and the injected failure cannot reach
        // the next case.
        platform::FailFileOperation(0, 0);
        EXPECT_EQ(FileBytes("SPARKIT.CFG"), "old contents\r\n") << c.step;
        // The old file must be the only entry, so whatever the failed save had created is gone
        // again.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(directory), {}), 1) << c.step;
    }
}

TEST_F(GameConfigTest, AnUnreadableFileIsRefusedAtTheOpen) {
    std::filesystem::create_directory("SPARKIT.CFG");
    GameConfig values;
    // The error has to come from the open itself, since a directory can be opened on some systems
    // and fail only when it is read.
    EXPECT_EQ(ReadGameConfig(values), platform::DosAccessDenied);
}

// In a directory that takes no new files the file is rewritten in place: a
// disk that refuses part of the new lines gets the old ones back, and when
// even they do not all fit, the caller learns that the file may be damaged.
TEST_F(GameConfigTest, ASaveInPlaceThatFailsPutsTheOldFileBackOrSaysItMayBeDamaged) {
    // Permission bits do not hold root back, so the save must run as an ordinary user, and only
    // root can switch to one.
    if (!testing_support::CanBecomeNobody()) GTEST_SKIP() << "needs root to switch users";
    ::chmod(".", 0755);
    std::filesystem::create_directory("shut");
    GameConfig values = DefaultGameConfig();
    // Four lines of 255 characters with their line ends make 4 * 257 = 1028 bytes. The three short
    // lines add 9, and the explanatory text then carries the file past the 1200 bytes allowed
    // below, so the save fails partway through.
    values.BbsName = std::string(255, 'B');
    values.SysopName = std::string(255, 'S');
    values.AsciiBulletinPath = std::string(255, 'A');
    values.AnsiBulletinPath = std::string(255, 'N');
    const struct {
        const char* description;
        std::string old;
        int expected;  // the error, plus 50 when the file may be damaged
    } cases[] = {
        {"the old lines fit", std::string(500, 'o'), platform::DosShortWrite},
        {"not even the old lines fit", std::string(3000, 'o'), platform::DosShortWrite + 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        ::chmod("shut", 0755);
        // The save is forced in place by the modes set after this: 0666 lets the other user write
        // the file, while 0555 on the directory stops a new file from being created beside it.
        PutFile("shut/SPARKIT.CFG", c.old);
        ::chmod("shut/SPARKIT.CFG", 0666);
        ::chmod("shut", 0555);
        const int result = testing_support::RunAsNobody([&] {
            // Writing past the size limit raises SIGXFSZ, which ends the process by default. When
            // it is ignored, the write fails with an error that WriteGameConfig can report.
            std::signal(SIGXFSZ, SIG_IGN);
            // The old 500 bytes fit under this limit and can be put back; the old 3000 do not, so
            // restoring them fails as well.
            const rlimit limit{1200, 1200};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            bool damaged = false;
            const int error = WriteGameConfig(values, "shut/SPARKIT.CFG", &damaged);
            // Only one integer comes back from the other user's run, so the damage flag travels as
            // an extra 50 on top of the error code.
            return error + (damaged ? 50 : 0);
        });
        EXPECT_EQ(result, c.expected);
        // When the file is reported as possibly damaged, its contents are not promised, so they
        // are compared only in the case where the old lines fit.
        if (c.expected == platform::DosShortWrite) {
            EXPECT_EQ(FileBytes("shut/SPARKIT.CFG"), c.old);
        }
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator("shut"), {}), 1);
    }
    ::chmod("shut", 0755);
}

}  // namespace
