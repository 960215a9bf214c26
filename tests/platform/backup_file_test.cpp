#include "platform/backup_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/dos_error.h"
#include "support/child_process.h"
#include "support/scratch_directory.h"

namespace platform {
namespace {

using testing_support::ScratchDirectory;

struct stat StatusOf(const std::string& path) {
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    return status;
}

class BackupFileTest : public ::testing::Test {
protected:
    void TearDown() override { FailFileOperation(0, 0); }
    ScratchDirectory dir;
};

TEST_F(BackupFileTest, CopiesTheBytesModeOwnerAndGroupBesideTheFile) {
    std::string bytes;
    for (int i = 0; i < 3000; ++i) bytes += std::string(1, static_cast<char>(i)) + "line\r\n";
    dir.Write("Question.Txt", bytes, 0640);
    ASSERT_EQ(::chown((dir / "Question.Txt").c_str(), 1234, 5678), 0);

    EXPECT_EQ(MakeBackup(dir / "Question.Txt"), DosOk);
    EXPECT_EQ(BackupName(dir / "Question.Txt"), dir / "Question.Txt~");
    EXPECT_EQ(dir.Read("Question.Txt~"), bytes);
    EXPECT_EQ(dir.Read("Question.Txt"), bytes);
    const struct stat backup = StatusOf(dir / "Question.Txt~");
    EXPECT_EQ(backup.st_mode & 07777, 0640u);
    EXPECT_EQ(backup.st_uid, 1234u);
    EXPECT_EQ(backup.st_gid, 5678u);
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"Question.Txt", "Question.Txt~"}));
}

TEST_F(BackupFileTest, TheSetIdBitsAreNeverCarriedOver) {
    dir.Write("Question.Txt", "\x7f" "ELF program\n", 06755);
    ASSERT_EQ(StatusOf(dir / "Question.Txt").st_mode & 07777, 06755u);
    EXPECT_EQ(MakeBackup(dir / "Question.Txt"), DosOk);
    EXPECT_EQ(StatusOf(dir / "Question.Txt~").st_mode & 07777, 0755u);
    EXPECT_EQ(dir.Read("Question.Txt~"), "\x7f" "ELF program\n");
}

// A file of a few bytes that reads as 64 MB of zeros (truncate -s) costs
// its backup no more room than it takes itself.
TEST_F(BackupFileTest, AFileWithHolesIsCopiedWithoutFillingThem) {
    const off_t size = off_t{64} * 1024 * 1024;
    dir.Write("Question.Txt", "start\r\n");
    ASSERT_EQ(::truncate((dir / "Question.Txt").c_str(), size), 0);
    {
        std::FILE* file = std::fopen((dir / "Question.Txt").c_str(), "r+");
        ASSERT_NE(file, nullptr);
        std::fseek(file, size / 2, SEEK_SET);
        std::fputs("middle\r\n", file);
        std::fseek(file, size - 5, SEEK_SET);
        std::fputs("end\r\n", file);
        std::fclose(file);
    }
    EXPECT_EQ(MakeBackup(dir / "Question.Txt"), DosOk);
    const struct stat backup = StatusOf(dir / "Question.Txt~");
    EXPECT_EQ(backup.st_size, size + 0);
    EXPECT_LT(backup.st_blocks * 512, 4 * 1024 * 1024) << "the holes were filled";
    EXPECT_EQ(dir.Read("Question.Txt~"), dir.Read("Question.Txt"));
}

// A file far larger than the game can use (truncate -s 5G, planted by the
// game's user) is not copied: that could fill the disk, root's reserve too.
TEST_F(BackupFileTest, AFileFarLargerThanAnyTheGameUsesIsNotBackedUp) {
    dir.Write("Question.Txt", "old\r\n");
    ASSERT_EQ(std::system(("truncate -s 5G " + dir / "Question.Txt").c_str()), 0);
    EXPECT_EQ(MakeBackup(dir / "Question.Txt"), DosFileTooLarge);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"Question.Txt"});
    // The largest the game could use is still backed up.
    ASSERT_EQ(::truncate((dir / "Question.Txt").c_str(), LargestFileBackedUp), 0);
    EXPECT_EQ(MakeBackup(dir / "Question.Txt"), DosOk);
    EXPECT_EQ(StatusOf(dir / "Question.Txt~").st_size, LargestFileBackedUp);
}

// One generation: the next backup replaces the last, mode and owner included.
TEST_F(BackupFileTest, TheNextBackupReplacesTheLast) {
    dir.Write("QUESTION.DAT~", "the backup before", 0600);
    dir.Write("QUESTION.DAT", "", 0664);
    EXPECT_EQ(MakeBackup(dir / "QUESTION.DAT"), DosOk);
    EXPECT_EQ(dir.Read("QUESTION.DAT~"), "");
    EXPECT_EQ(StatusOf(dir / "QUESTION.DAT~").st_mode & 07777, 0664u);

    dir.Write("QUESTION.DAT", "second", 0644);
    EXPECT_EQ(MakeBackup(dir / "QUESTION.DAT"), DosOk);
    EXPECT_EQ(dir.Read("QUESTION.DAT~"), "second");
    EXPECT_EQ(StatusOf(dir / "QUESTION.DAT~").st_mode & 07777, 0644u);
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"QUESTION.DAT", "QUESTION.DAT~"}));
}

// Whatever step fails, the file and the older backup are as they were and no
// partial copy is left: the open, the temporary copy, the copying, the sync
// of the copy, the rename. The sync of the directory comes after the rename:
// a failure there leaves the new backup whole in place, and still fails the
// backup, as the step that follows must not go on without it on the disk.
TEST_F(BackupFileTest, AFailureAtAnyStepLeavesTheOlderBackupAndNoTrace) {
    for (int step = 1; step <= 5; ++step) {
        SCOPED_TRACE(step);
        dir.Write("Question.Txt", "new text\r\n", 0644);
        dir.Write("Question.Txt~", "old backup\r\n", 0600);
        FailFileOperation(step, DosShortWrite);
        EXPECT_EQ(MakeBackup(dir / "Question.Txt"), DosShortWrite);
        FailFileOperation(0, 0);
        EXPECT_EQ(dir.Read("Question.Txt"), "new text\r\n");
        EXPECT_EQ(dir.Read("Question.Txt~"), "old backup\r\n");
        EXPECT_EQ(StatusOf(dir / "Question.Txt~").st_mode & 07777, 0600u);
        EXPECT_EQ(dir.Names(), (std::vector<std::string>{"Question.Txt", "Question.Txt~"}));
    }
    FailFileOperation(6, DosShortWrite);
    EXPECT_EQ(MakeBackup(dir / "Question.Txt"), DosShortWrite);
    FailFileOperation(0, 0);
    EXPECT_EQ(dir.Read("Question.Txt~"), "new text\r\n");
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"Question.Txt", "Question.Txt~"}));
    // A seventh operation is not part of a backup.
    dir.Write("Question.Txt", "newer text\r\n", 0644);
    FailFileOperation(7, DosShortWrite);
    EXPECT_EQ(MakeBackup(dir / "Question.Txt"), DosOk);
    FailFileOperation(0, 0);
    EXPECT_EQ(dir.Read("Question.Txt~"), "newer text\r\n");
}

TEST_F(BackupFileTest, WhatCannotBeBackedUpSaysWhy) {
    ASSERT_EQ(::mkdir((dir / "folder").c_str(), 0755), 0);
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0644), 0);
    EXPECT_EQ(MakeBackup(dir / "missing.txt"), DosFileNotFound);
    EXPECT_EQ(MakeBackup(dir / "nowhere/file.txt"), DosPathNotFound);
    EXPECT_EQ(MakeBackup(dir / "folder"), DosAccessDenied);
    EXPECT_EQ(MakeBackup(dir / "pipe"), DosAccessDenied);
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"folder", "pipe"}));
}

// Denied for real: an unprivileged user in a directory that takes no new
// file, or with a file it may not read.
TEST_F(BackupFileTest, ADeniedBackupLeavesEverythingAsItWas) {
    if (!testing_support::CanBecomeNobody()) GTEST_SKIP() << "needs root to become another user";
    ASSERT_EQ(::mkdir((dir / "shut").c_str(), 0755), 0);
    dir.Write("shut/Question.Txt", "text\r\n", 0666);
    dir.Write("secret.txt", "secret\r\n", 0600);
    EXPECT_EQ(testing_support::RunAsNobody([&] { return MakeBackup(dir / "shut/Question.Txt"); }), DosAccessDenied);
    EXPECT_EQ(testing_support::RunAsNobody([&] { return MakeBackup(dir / "secret.txt"); }), DosAccessDenied);
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"secret.txt", "shut"}));
    EXPECT_EQ(dir.Read("shut/Question.Txt"), "text\r\n");
    EXPECT_EQ(StatusOf(dir / "shut").st_nlink, 2u);  // nothing new in it
}

// A user who may not give a file away keeps the copy as their own.
TEST_F(BackupFileTest, ABackupByAnotherUserIsTheirs) {
    if (!testing_support::CanBecomeNobody()) GTEST_SKIP() << "needs root to become another user";
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0777), 0);
    dir.Write("Question.Txt", "bytes", 0644);
    EXPECT_EQ(testing_support::RunAsNobody([&] { return MakeBackup(dir / "Question.Txt"); }), DosOk);
    const struct stat backup = StatusOf(dir / "Question.Txt~");
    EXPECT_EQ(backup.st_uid, testing_support::Nobody);
    EXPECT_EQ(backup.st_mode & 07777, 0644u);
    EXPECT_EQ(dir.Read("Question.Txt~"), "bytes");
}

// A killed backup leaves its temporary behind; the next backup clears it.
TEST_F(BackupFileTest, TheNextBackupClearsWhatAKilledOneLeft) {
    dir.Write("Question.Txt", "text");
    dir.Write(".Question.Txt~.sparked-999999999-abcdef", "half a copy");
    EXPECT_EQ(MakeBackup(dir / "Question.Txt"), DosOk);
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"Question.Txt", "Question.Txt~"}));
}

// A link another user planted does not lead the backup to a file of root's.
TEST_F(BackupFileTest, ALinkOfAnotherUserIsNotFollowed) {
    dir.Write("secret", "root's own");
    ASSERT_EQ(::symlink((dir / "secret").c_str(), (dir / "Question.Txt").c_str()), 0);
    ASSERT_EQ(::lchown((dir / "Question.Txt").c_str(), testing_support::Nobody, testing_support::Nobody), 0);
    EXPECT_EQ(MakeBackup(dir / "Question.Txt"), DosAccessDenied);
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"Question.Txt", "secret"}));
}

TEST_F(BackupFileTest, AFullDiskLeavesNoPartialCopy) {
    dir.Write("QUESTION.DAT", std::string(5000, 'q'));
    dir.Write("QUESTION.DAT~", "older");
    // A file size limit makes the disk refuse the copy the way a full one does.
    const int result = testing_support::RunInChild([&] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{1000, 1000};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        return MakeBackup(dir / "QUESTION.DAT");
    });
    EXPECT_EQ(result, DosShortWrite);
    EXPECT_EQ(dir.Read("QUESTION.DAT~"), "older");
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"QUESTION.DAT", "QUESTION.DAT~"}));
}

}  // namespace
}  // namespace platform
