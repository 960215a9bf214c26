#include "platform/file_replacement.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/dos_error.h"
#include "support/child_process.h"
#include "support/scratch_directory.h"

namespace platform {
namespace {

using testing_support::Nobody;
using testing_support::ScratchDirectory;

// Uses lstat so that a symbolic link is described itself and not what it points to. The status
// starts zeroed, so a failed call gives zeros instead of stray memory.
struct stat StatusOf(const std::string& path) {
    struct stat status {};
    ::lstat(path.c_str(), &status);
    return status;
}

// A process id that is no longer running: a child that has ended.
pid_t EndedProcess() {
    const pid_t child = ::fork();
    // Ends at once with _exit, so the child does not run the exit handlers and buffered output it
    // inherited from the test program.
    if (child == 0) ::_exit(0);
    // The wait is needed: until the child is reaped it stays as a zombie, and its process id still
    // counts as existing.
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

class FileReplacementTest : public ::testing::Test {
protected:
    void TearDown() override { FailFileOperation(0, 0); }
    ScratchDirectory dir;
};

TEST_F(FileReplacementTest, ReplacesTheFileAndLeavesNothingElse) {
    dir.Write("Question.Txt", "old\r\n");
    ASSERT_EQ(ReplaceWholeFile(dir / "Question.Txt", "new contents\r\n"), DosOk);
    EXPECT_EQ(dir.Read("Question.Txt"), "new contents\r\n");
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"Question.Txt"});
}

TEST_F(FileReplacementTest, TheTemporaryNamesTheFileAndTheProcess) {
    dir.Write("SPARKIT.CFG", "old\r\n");
    FileReplacement replacement;
    ASSERT_EQ(replacement.Begin(dir / "SPARKIT.CFG"), DosOk);
    // The temporary exists as soon as Begin returns, before anything is appended. Its leading dot
    // sorts before the "S", so it is the first of the two names.
    const std::vector<std::string> names = dir.Names();
    ASSERT_EQ(names.size(), 2u);
    // The process id in the name lets a later save tell a leftover of a dead process from a save
    // still running. The six characters checked below follow it.
    const std::string prefix = ".SPARKIT.CFG.sparked-" + std::to_string(::getpid()) + "-";
    EXPECT_TRUE(names[0].starts_with(prefix)) << names[0];
    EXPECT_EQ(names[0].size(), prefix.size() + 6) << names[0];
    replacement.Abandon();
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"SPARKIT.CFG"});
}

TEST_F(FileReplacementTest, NoRegularFileIsEverReplaced) {
    std::filesystem::create_directory(dir / "folder");
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0644), 0);
    ASSERT_EQ(::mknod((dir / "null").c_str(), S_IFCHR | 0666, ::makedev(1, 3)), 0);
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = dir / "socket";
    // Copies at most one byte less than the field holds. The address was zeroed, so the path stays
    // terminated.
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    std::filesystem::create_symlink(dir / "null", dir / "to-null");
    for (const char* name : {"folder", "pipe", "null", "socket", "to-null"}) {
        SCOPED_TRACE(name);
        // Taken before the attempt so that the identity can be compared afterwards. Putting a new
        // file in the old one's place would change the inode number even if the mode looked the
        // same.
        const struct stat before = StatusOf(dir / name);
        // A FIFO must be refused without waiting for a reader.
        const int result = testing_support::RunInChild([&] {
            ::alarm(10);
            // Opening a FIFO for writing waits until a reader appears. The alarm ends the child in
            // that case, so a blocking open shows as a wrong result and does not hang the run.
            return ReplaceWholeFile(dir / name, "271 bytes of question text\r\n");
        });
        EXPECT_EQ(result, DosAccessDenied);
        const struct stat after = StatusOf(dir / name);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_rdev, before.st_rdev);
    }
    ::close(sock);
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"folder", "null", "pipe", "socket", "to-null"}));
    EXPECT_TRUE(std::filesystem::is_empty(dir / "folder"));
}

TEST_F(FileReplacementTest, KeepsTheOwnerGroupAndModeOfTheOldFile) {
    if (!testing_support::CanBecomeNobody()) GTEST_SKIP() << "needs root to change owners";
    dir.Write("SPARKIT.CFG", "old\r\n", 0600);
    // The test runs as root, so a new file would belong to root. Finding Nobody as owner
    // afterwards shows that the owner was carried over.
    ASSERT_EQ(::chown((dir / "SPARKIT.CFG").c_str(), Nobody, Nobody), 0);
    ASSERT_EQ(ReplaceWholeFile(dir / "SPARKIT.CFG", "new\r\n"), DosOk);
    const struct stat saved = StatusOf(dir / "SPARKIT.CFG");
    EXPECT_EQ(saved.st_uid, Nobody);
    EXPECT_EQ(saved.st_gid, Nobody);
    EXPECT_EQ(saved.st_mode & 07777, 0600u);
    EXPECT_EQ(dir.Read("SPARKIT.CFG"), "new\r\n");
}

// A set-uid program of root's planted under the name (a second name of it,
// say) must not come back as a set-uid file whose bytes SparkEd wrote.
TEST_F(FileReplacementTest, TheSetIdBitsAreNeverCarriedOver) {
    for (const mode_t mode : {04755u, 02755u, 06775u}) {
        SCOPED_TRACE(mode);
        dir.Write("Question.Txt", "\x7f" "ELF program\n", mode);
        ASSERT_EQ(StatusOf(dir / "Question.Txt").st_mode & 07777, mode);
        ASSERT_EQ(ReplaceWholeFile(dir / "Question.Txt", "new\r\n"), DosOk);
        EXPECT_EQ(StatusOf(dir / "Question.Txt").st_mode & 07777, mode & 0777);
        EXPECT_EQ(dir.Read("Question.Txt"), "new\r\n");
    }
}

// No write bit says no one is to write the file, root included, as DOS
// never wrote a read-only file.
TEST_F(FileReplacementTest, AFileWithoutAnyWriteBitIsNotReplaced) {
    for (const mode_t mode : {0444u, 0400u, 0555u}) {
        SCOPED_TRACE(mode);
        dir.Write("SPARKIT.CFG", "kept\r\n", mode);
        EXPECT_EQ(ReplaceWholeFile(dir / "SPARKIT.CFG", "new\r\n"), DosAccessDenied);
        EXPECT_EQ(dir.Read("SPARKIT.CFG"), "kept\r\n");
        EXPECT_EQ(StatusOf(dir / "SPARKIT.CFG").st_mode & 07777, mode);
        EXPECT_EQ(dir.Names(), std::vector<std::string>{"SPARKIT.CFG"});
    }
    // One write bit is enough, as it was.
    dir.Write("SPARKIT.CFG", "kept\r\n", 0644);
    EXPECT_EQ(ReplaceWholeFile(dir / "SPARKIT.CFG", "new\r\n"), DosOk);
}

// A new file gets the permission bits asked for, as far as the umask
// allows; the temporary it is written in is the process's own till then.
TEST_F(FileReplacementTest, ANewFileTakesThePermissionsAskedForWithinTheUmask) {
    const struct {
        mode_t asked;
        mode_t umask;
        mode_t made;
    } cases[] = {{0666, 022, 0644}, {0600, 022, 0600}, {0640, 077, 0600}, {0660, 002, 0660}, {04777, 0, 0777}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        const mode_t before = ::umask(c.umask);
        FileReplacement replacement;
        ASSERT_EQ(replacement.Begin(dir / "new.txt", {.permissions = c.asked}), DosOk);
        std::string temporary;
        for (const std::string& name : dir.Names()) {
            if (name != "new.txt") temporary = name;
        }
        EXPECT_EQ(StatusOf(dir / temporary).st_mode & 07777, 0600u);
        ASSERT_EQ(replacement.Append("text\r\n"), DosOk);
        ASSERT_EQ(replacement.Commit(), DosOk);
        ::umask(before);
        EXPECT_EQ(StatusOf(dir / "new.txt").st_mode & 07777, c.made);
        std::filesystem::remove(dir / "new.txt");
    }
}

// Root's new file for the game, in the game's directory, is the game's, so
// the game can update it; any other stays root's, and the game's user's own
// new file stays its own.
TEST_F(FileReplacementTest, ANewFileRootMakesForTheGameGoesToTheDirectorysOwner) {
    if (!testing_support::CanBecomeNobody()) GTEST_SKIP() << "needs root to change owners";
    std::filesystem::create_directory(dir / "game");
    ASSERT_EQ(::chown((dir / "game").c_str(), Nobody, Nobody), 0);
    ASSERT_EQ(ReplaceWholeFile(dir / "game/SPARKIT.CFG", "new\r\n", {.forDirectoryOwner = true}), DosOk);
    EXPECT_EQ(StatusOf(dir / "game/SPARKIT.CFG").st_uid, Nobody);
    EXPECT_EQ(StatusOf(dir / "game/SPARKIT.CFG").st_gid, Nobody);
    ASSERT_EQ(ReplaceWholeFile(dir / "game/export.txt", "new\r\n"), DosOk);
    EXPECT_EQ(StatusOf(dir / "game/export.txt").st_uid, 0u);
    // An old file keeps its owner.
    dir.Write("game/old.txt", "old\r\n");
    ASSERT_EQ(ReplaceWholeFile(dir / "game/old.txt", "new\r\n", {.forDirectoryOwner = true}), DosOk);
    EXPECT_EQ(StatusOf(dir / "game/old.txt").st_uid, 0u);
    ::chmod(dir.Path().c_str(), 0777);
    EXPECT_EQ(testing_support::RunAsNobody(
                  [&] { return ReplaceWholeFile(dir / "mine.txt", "new\r\n", {.forDirectoryOwner = true}); }),
              DosOk);
    EXPECT_EQ(StatusOf(dir / "mine.txt").st_uid, Nobody);
}

// Once found, the file is replaced and backed up in the directory it was
// found in: a link in the path turned elsewhere meanwhile changes nothing.
TEST_F(FileReplacementTest, EveryStepWorksInTheDirectoryFoundAtTheStart) {
    std::filesystem::create_directory(dir / "found");
    std::filesystem::create_directory(dir / "other");
    dir.Write("found/Question.Txt", "old\r\n");
    dir.Write("other/Question.Txt", "other's\r\n");
    std::filesystem::create_symlink(dir / "found", dir / "texts");
    FileReplacement replacement;
    ASSERT_EQ(replacement.Begin(dir / "texts/Question.Txt"), DosOk);
    EXPECT_TRUE(replacement.Replacing());
    std::filesystem::remove(dir / "texts");
    std::filesystem::create_symlink(dir / "other", dir / "texts");
    ASSERT_EQ(replacement.Append("new\r\n"), DosOk);
    ASSERT_EQ(replacement.BackUpOldFile(), DosOk);
    ASSERT_EQ(replacement.Commit(), DosOk);
    EXPECT_EQ(dir.Read("found/Question.Txt"), "new\r\n");
    EXPECT_EQ(dir.Read("found/Question.Txt~"), "old\r\n");
    EXPECT_EQ(dir.Read("other/Question.Txt"), "other's\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "other"), {}), 1);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "found"), {}), 2);
}

TEST_F(FileReplacementTest, AnOrdinaryUserKeepsTheGroupItCanAndTheMode) {
    if (!testing_support::CanBecomeNobody()) GTEST_SKIP() << "needs root to switch users";
    ::chmod(dir.Path().c_str(), 0777);
    dir.Write("shared.txt", "old\r\n", 0664);
    // Owner root and group Nobody split the two cases: an ordinary user cannot give a file to
    // root, but can keep a group it belongs to.
    ASSERT_EQ(::chown((dir / "shared.txt").c_str(), 0, Nobody), 0);
    ::chmod((dir / "shared.txt").c_str(), 0666);
    EXPECT_EQ(testing_support::RunAsNobody([&] { return ReplaceWholeFile(dir / "shared.txt", "new\r\n"); }), DosOk);
    const struct stat saved = StatusOf(dir / "shared.txt");
    EXPECT_EQ(saved.st_uid, Nobody);  // cannot be given to root
    EXPECT_EQ(saved.st_gid, Nobody);
    // A file created under the common umask of 022 would end up as 0644, so the mode has to be set
    // explicitly after creation.
    EXPECT_EQ(saved.st_mode & 07777, 0666u);
    EXPECT_EQ(dir.Read("shared.txt"), "new\r\n");
}

TEST_F(FileReplacementTest, RemovesOnlyTheStaleTemporariesOfTheSameFile) {
    dir.Write("Question.Txt", "old\r\n");
    dir.Write("elsewhere", "not ours\r\n");
    const std::string dead = std::to_string(EndedProcess());
    // The parent of the test process is certainly another process and still running, so it stands
    // for a save in progress elsewhere.
    const std::string alive = std::to_string(::getppid());
    const std::vector<std::string> stale = {
        ".Question.Txt.sparked-" + dead + "-a1B2c3",
        ".Question.Txt.sparked-" + dead + "-link00",
    };
    // Each name misses the stale pattern in one respect. For example "toolong" has seven
    // characters where six are expected, and "x" is no process id.
    const std::vector<std::string> kept = {
        ".Other.Txt.sparked-" + dead + "-a1B2c3",     // another file's
        ".Question.Txt.sparked-" + alive + "-a1B2c3",  // a save still running
        ".Question.Txt.sparked-" + dead + "-toolong",
        ".Question.Txt.sparked-x-a1B2c3",
        ".Question.Txt.sparked-" + dead + "-dir000",  // not a file
    };
    dir.Write(stale[0], "half an export");
    std::filesystem::create_symlink(dir / "elsewhere", dir / stale[1]);
    // Stops before the last name, which is made as a directory below.
    for (std::size_t i = 0; i + 1 < kept.size(); ++i) dir.Write(kept[i], "keep");
    std::filesystem::create_directory(dir / kept.back());

    ASSERT_EQ(ReplaceWholeFile(dir / "Question.Txt", "new\r\n"), DosOk);
    std::vector<std::string> expected = kept;
    expected.push_back("Question.Txt");
    expected.push_back("elsewhere");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(dir.Names(), expected);
    // The second stale name was a link to this file. Removing it must delete the link and leave
    // its target alone.
    EXPECT_EQ(dir.Read("elsewhere"), "not ours\r\n");
}

// Where the directory takes no new files the file is rewritten in place,
// and a write the disk cuts short puts the old bytes back.
TEST_F(FileReplacementTest, InPlaceRewriteGivesBackTheOldBytesOnAFailure) {
    if (!testing_support::CanBecomeNobody()) GTEST_SKIP() << "needs root to switch users";
    std::filesystem::create_directory(dir / "shut");
    std::string old;
    // Ten lines of 12 bytes and ninety of 13 make 1290 bytes, so the doubled content has 2580. The
    // first limit below is then 1300, which leaves room to put the old bytes back, and the later
    // one is 645, which does not.
    for (int i = 0; i < 100; ++i) old += "old line " + std::to_string(i) + "\r\n";
    const std::string bigger = old + old;
    dir.Write("shut/SPARKIT.CFG", old, 0666);
    ::chmod((dir / "shut").c_str(), 0555);

    // Saves as an ordinary user, because root could create files in the closed directory and would
    // never reach the in-place path. A sizeLimit of 0 means no limit.
    const auto save = [&](const std::string& content, long sizeLimit) {
        return testing_support::RunAsNobody([&] {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{static_cast<rlim_t>(sizeLimit), static_cast<rlim_t>(sizeLimit)};
            if (sizeLimit > 0) ::setrlimit(RLIMIT_FSIZE, &limit);
            FileReplacement replacement;
            if (const int error = replacement.Begin(dir / "shut/SPARKIT.CFG")) return 200 + error;
            if (const int error = replacement.Append(content)) return 210 + error;
            const int error = replacement.Commit();
            // LeftDamaged is asked after Commit, which does the rewriting. The offsets 50, 200 and
            // 210 keep damage and the failing step apart within one exit status.
            return error + (replacement.LeftDamaged() ? 50 : 0);  // an exit status has 8 bits
        });
    };
    // A real disk that takes part of the new bytes, then refuses.
    EXPECT_EQ(save(bigger, static_cast<long>(old.size() + 10)), DosShortWrite);
    EXPECT_EQ(dir.Read("shut/SPARKIT.CFG"), old);
    // The fault hook's short write does the same.
    EXPECT_EQ(testing_support::RunAsNobody([&] {
                  FileReplacement replacement;
                  if (replacement.Begin(dir / "shut/SPARKIT.CFG") || replacement.Append("new\r\n")) return 200;
                  // Armed after Begin and Append so that their file operations are not counted and
                  // the fault falls on the first one in Commit.
                  InjectFileFault(1, DosShortWrite, FaultKind::Short);
                  return replacement.Commit();
              }),
              DosShortWrite);
    EXPECT_EQ(dir.Read("shut/SPARKIT.CFG"), old);

    // A disk that takes less than even the old bytes: they cannot all go
    // back, and the caller is told the file may be damaged.
    EXPECT_EQ(save(bigger, static_cast<long>(old.size() / 2)), DosShortWrite + 50);
    // Restores the known contents after the damaging run. This works despite the closed directory
    // because the test process is root.
    dir.Write("shut/SPARKIT.CFG", old, 0666);

    // Seven bytes replace 1290, so the in-place rewrite must also shorten the file, or the tail of
    // the old lines would remain.
    EXPECT_EQ(save("short\r\n", 0), DosOk);
    EXPECT_EQ(dir.Read("shut/SPARKIT.CFG"), "short\r\n");
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"shut"});
    EXPECT_EQ(std::filesystem::directory_iterator(dir / "shut")->path().filename(), "SPARKIT.CFG");
}

}  // namespace
}  // namespace platform
