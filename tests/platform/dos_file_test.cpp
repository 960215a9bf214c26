#include "platform/dos_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <functional>
#include <vector>

#include "platform/dos_error.h"
#include "support/child_process.h"
#include "support/scratch_directory.h"

namespace platform {
namespace {

using testing_support::ScratchDirectory;

std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

class DosFileTest : public ::testing::Test {
protected:
    // Disarms the hook, since a fault that a test armed but never reached would otherwise hit the
    // first file operation of the next test in the same process.
    void TearDown() override { FailFileOperation(0, 0); }

    // Reads count bytes at offset, or an empty vector when that fails.
    std::vector<std::uint8_t> ReadBack(DosFile& file, std::int64_t offset, std::size_t count) {
        std::vector<std::uint8_t> data(count);
        // A failed read gives an empty vector, so a comparison with non-empty expected bytes fails
        // too and callers need no separate check. The read counts as a file operation, so a
        // pending fault can hit it.
        return file.ReadAt(offset, data) == DosOk ? data : std::vector<std::uint8_t>{};
    }

    ScratchDirectory dir;
};

TEST(DosErrorTest, ErrnoTableGivesTheNumbersCallersTellApart) {
    // Several errno values share one DOS number, for instance ENOTDIR, ENAMETOOLONG and ELOOP, so
    // the mapping cannot be turned round to recover the errno.
    const struct {
        int error;
        int expected;
    } cases[] = {
        {0, DosOk},
        {ENOENT, DosFileNotFound},
        {ENOTDIR, DosPathNotFound},
        {ENAMETOOLONG, DosPathNotFound},
        {ELOOP, DosPathNotFound},
        {EMFILE, DosTooManyOpenFiles},
        {ENFILE, DosTooManyOpenFiles},
        {EACCES, DosAccessDenied},
        {EPERM, DosAccessDenied},
        {EISDIR, DosAccessDenied},
        {EROFS, DosAccessDenied},
        {ETXTBSY, DosAccessDenied},
        {ENOSPC, DosShortWrite},
        {EDQUOT, DosShortWrite},
        {EFBIG, DosShortWrite},
        {EPIPE, DosShortWrite},
        {EBADF, 6},  // invalid handle
        {EIO, DosAccessDenied},
    };
    for (const auto& c : cases) EXPECT_EQ(DosErrorFromErrno(c.error), c.expected) << "errno " << c.error;
}

TEST_F(DosFileTest, FaultHookFailsOnlyTheKthOperationAndThatOneDoesNothing) {
    dir.Write("f.dat", "abcdef");
    DosFile file;
    // Armed before the open, so the open itself is counted as operation 1. Moving this line below
    // the open would shift the fault from the first write to the second.
    FailFileOperation(3, DosShortWrite);
    ASSERT_EQ(file.OpenReadWrite(dir / "f.dat"), DosOk);             // 1
    std::int64_t size = 0;
    ASSERT_EQ(file.Size(size), DosOk);                                // 2
    const auto xyz = Bytes("xyz");
    EXPECT_EQ(file.WriteAt(0, xyz), DosShortWrite);                   // 3
    EXPECT_EQ(file.WriteAt(3, xyz), DosOk);                           // 4: the hook has fired
    // Bytes 0 to 2 are still "abc" because the failed write moved nothing, and the write at 3
    // replaced "def". Had the third operation written before reporting its error, this would read
    // "xyzxyz".
    EXPECT_EQ(ReadBack(file, 0, 6), Bytes("abcxyz"));
}

// A write the disk breaks off part way leaves no record half new, half old:
// the bytes it had written over are put back, and a file it made longer
// is cut back.
TEST_F(DosFileTest, AWriteBrokenOffPartWayPutsTheOldBytesBack) {
    // The file has nine bytes, at 0 to 8. Six bytes at offset 2 stay inside it (2 to 7), at 6 they
    // cover three old bytes and add three (6 to 11), and at 9 they are all new. Recovery therefore
    // has to restore, restore and cut, or just cut.
    const struct {
        const char* description;
        std::int64_t offset;
        const char* bytes;
    } cases[] = {
        {"over old bytes", 2, "ABCDEF"},
        {"over the end", 6, "ABCDEF"},
        {"appending", 9, "ABCDEF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        dir.Write("f.dat", "012345678");
        DosFile file;
        ASSERT_EQ(file.OpenReadWrite(dir / "f.dat"), DosOk);
        // Armed after the open, so the count of 1 means the write below.
        InjectFileFault(1, DosShortWrite, FaultKind::Short);
        EXPECT_EQ(file.WriteAt(c.offset, Bytes(c.bytes)), DosShortWrite);
        // The write failed but the old contents went back, and the damage flag reports just the
        // case where that recovery did not succeed.
        EXPECT_FALSE(file.LastWriteDamaged());
        ASSERT_EQ(file.Close(), DosOk);
        EXPECT_EQ(dir.Read("f.dat"), "012345678");
    }
}

// A write over bytes the caller has just read takes those bytes as the old
// ones: they go back when the write is broken off, and a refused write
// changes nothing.
TEST_F(DosFileTest, AWriteOverKnownBytesPutsThemBackWhenBrokenOff) {
    // The fault number doubles as the expected result, since 0 is also DosOk. When it is 0 nothing
    // is armed and the kind in that row is not used.
    const struct {
        const char* description;
        int fault;  // 0: none
        FaultKind kind;
        const char* after;
    } cases[] = {
        {"written", 0, FaultKind::Refused, "01ABCDEF8"},
        {"refused", DosAccessDenied, FaultKind::Refused, "012345678"},
        {"broken off part way", DosShortWrite, FaultKind::Short, "012345678"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        dir.Write("f.dat", "012345678");
        DosFile file;
        ASSERT_EQ(file.OpenReadWrite(dir / "f.dat"), DosOk);
        if (c.fault != 0) InjectFileFault(1, c.fault, c.kind);
        // The new bytes come first and the old ones second. "234567" is what really stands at
        // offsets 2 to 7, and it must match the file, because these bytes are what goes back when
        // the write breaks off.
        EXPECT_EQ(file.WriteOver(2, Bytes("ABCDEF"), Bytes("234567")), c.fault);
        EXPECT_FALSE(file.LastWriteDamaged());
        ASSERT_EQ(file.Close(), DosOk);
        EXPECT_EQ(dir.Read("f.dat"), c.after);
    }
}

TEST_F(DosFileTest, FaultKindsShowAsTheDiskWouldShowThem) {
    dir.Write("f.dat", "0123456789");
    DosFile file;
    ASSERT_EQ(file.OpenReadWrite(dir / "f.dat"), DosOk);
    // The filler shows which bytes the read left untouched. A short fault on four bytes moves two,
    // giving "01" followed by two dashes.
    std::vector<std::uint8_t> data(4, '-');
    InjectFileFault(1, DosShortRead, FaultKind::Short);
    EXPECT_EQ(file.ReadAt(0, data), DosShortRead);
    EXPECT_EQ(data, Bytes("01--"));  // half of it moved

    // The count starts afresh here: Size is operation 1 and succeeds, the first write is operation
    // 2 and fails, and so do the writes after it until the hook is cleared.
    InjectFileFault(2, DosAccessDenied, FaultKind::FromThenOn);
    std::int64_t size = 0;
    EXPECT_EQ(file.Size(size), DosOk);
    // Operations that the hook refuses are still counted, so three failed writes raise the counter
    // by three.
    const long before = FileOperationCount();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(file.WriteAt(0, Bytes("xy")), DosAccessDenied);
    EXPECT_EQ(FileOperationCount(), before + 3);
    // Without this the fault would also hit the read below, and ReadBack would return an empty
    // vector.
    FailFileOperation(0, 0);
    EXPECT_EQ(ReadBack(file, 0, 10), Bytes("0123456789"));
}

TEST_F(DosFileTest, FaultHookWithZeroClearsAPendingFault) {
    dir.Write("f.dat", "abc");
    FailFileOperation(1, DosAccessDenied);
    FailFileOperation(0, 0);
    DosFile file;
    EXPECT_EQ(file.OpenReadWrite(dir / "f.dat"), DosOk);
    EXPECT_EQ(InjectedFault(), DosOk);
}

TEST_F(DosFileTest, EveryOperationConsultsTheFaultHookAndLeavesTheFileAlone) {
    // Wraps calls of different shapes in one signature so that a single loop can run them.
    // Operations on an already open file ignore the path.
    const struct {
        const char* name;
        std::function<int(DosFile&, const std::string&)> operation;
    } operations[] = {
        {"OpenReadWrite", [](DosFile& f, const std::string& path) { return f.OpenReadWrite(path); }},
        {"OpenReadOnly", [](DosFile& f, const std::string& path) { return f.OpenReadOnly(path); }},
        {"Create", [](DosFile& f, const std::string& path) { return f.Create(path); }},
        {"ReadAt",
         [](DosFile& f, const std::string&) {
             std::vector<std::uint8_t> data(2);
             return f.ReadAt(0, data);
         }},
        {"WriteAt", [](DosFile& f, const std::string&) { return f.WriteAt(0, Bytes("zz")); }},
        {"Size",
         [](DosFile& f, const std::string&) {
             std::int64_t size = 0;
             return f.Size(size);
         }},
        {"Truncate", [](DosFile& f, const std::string&) { return f.Truncate(0); }},
        {"Close", [](DosFile& f, const std::string&) { return f.Close(); }},
    };
    for (const auto& op : operations) {
        SCOPED_TRACE(op.name);
        dir.Write("f.dat", "abcdef");
        DosFile file;
        // The file is opened before the fault is armed, so the three openers run on an object that
        // already holds a file. A refused opener must keep that earlier file open, and a refused
        // Close must not let go of it.
        ASSERT_EQ(file.OpenReadWrite(dir / "f.dat"), DosOk);
        FailFileOperation(1, 42);
        // Getting 42 back unchanged shows that the number came from the hook and not from the
        // system call.
        EXPECT_EQ(op.operation(file, dir / "f.dat"), 42);
        EXPECT_TRUE(file.IsOpen());
        // Create, Truncate(0) and WriteAt would each have changed these six bytes had they reached
        // the disk before consulting the hook.
        EXPECT_EQ(dir.Read("f.dat"), "abcdef");
    }
}

TEST_F(DosFileTest, OpenErrorsAreDosNumbers) {
    dir.Write("plain.dat", "x");
    std::filesystem::create_directory(dir / "sub");
    // The two links point at each other, so following either one never ends and the system reports
    // ELOOP.
    std::filesystem::create_symlink("loop-b", dir / "loop-a");
    std::filesystem::create_symlink("loop-a", dir / "loop-b");
    // 300 characters exceed the 255 bytes that common Linux file systems allow for one name, which
    // gives ENAMETOOLONG.
    const std::string tooLong = dir / std::string(300, 'n');
    using Opener = int (DosFile::*)(const std::string&);
    // Two groups of rows need more than the errno table. The system reports ENOENT for a missing
    // directory as well as for a missing file, yet they must give different numbers here. Opening
    // a directory read-only succeeds on POSIX systems, yet it must be refused with access denied.
    const struct {
        const char* opener;
        Opener open;
        std::string path;
        int expected;
    } cases[] = {
        {"read/write, missing file", &DosFile::OpenReadWrite, dir / "missing.dat", DosFileNotFound},
        {"read-only, missing file", &DosFile::OpenReadOnly, dir / "missing.dat", DosFileNotFound},
        {"read/write, missing directory", &DosFile::OpenReadWrite, dir / "nodir/q.dat", DosPathNotFound},
        {"read-only, missing directory", &DosFile::OpenReadOnly, dir / "nodir/q.dat", DosPathNotFound},
        {"create, missing directory", &DosFile::Create, dir / "nodir/q.dat", DosPathNotFound},
        {"read/write, a file used as a directory", &DosFile::OpenReadWrite, dir / "plain.dat/q.dat", DosPathNotFound},
        {"read/write, a directory", &DosFile::OpenReadWrite, dir / "sub", DosAccessDenied},
        {"read-only, a directory", &DosFile::OpenReadOnly, dir / "sub", DosAccessDenied},
        {"create, a directory", &DosFile::Create, dir / "sub", DosAccessDenied},
        {"read/write, a name too long", &DosFile::OpenReadWrite, tooLong, DosPathNotFound},
        {"read-only, a name too long", &DosFile::OpenReadOnly, tooLong, DosPathNotFound},
        {"create, a name too long", &DosFile::Create, tooLong, DosPathNotFound},
        {"read/write, a loop of links", &DosFile::OpenReadWrite, dir / "loop-a", DosPathNotFound},
        {"read-only, a loop of links", &DosFile::OpenReadOnly, dir / "loop-a", DosPathNotFound},
        {"create, a loop of links", &DosFile::Create, dir / "loop-a", DosPathNotFound},
    };
    for (const auto& c : cases) {
        DosFile file;
        EXPECT_EQ((file.*c.open)(c.path), c.expected) << c.opener;
        EXPECT_FALSE(file.IsOpen()) << c.opener;
    }
}

TEST_F(DosFileTest, OpeningPastTheLimitOfOpenFilesIsTooManyOpenFiles) {
    dir.Write("f.dat", "abc");
    // Runs in a child because a lowered hard limit cannot be raised again by an ordinary process
    // and would starve the tests that follow. The results 200 and 201 mark a failed setup and stay
    // apart from the DOS numbers.
    const int result = testing_support::RunInChild([&] {
        // No descriptor is left for the open: the lowest free one is the limit.
        const int next = ::open("/dev/null", O_RDONLY);
        if (next < 0) return 201;
        // The limit is one above the highest descriptor allowed. If 0 to 2 are in use, next is 3,
        // and a limit of 3 leaves just those three. It has to be closed again first, but the limit
        // keeps its number out of reach.
        const rlimit limit{static_cast<rlim_t>(next), static_cast<rlim_t>(next)};
        ::close(next);
        if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) return 200;
        return DosFile().OpenReadWrite(dir / "f.dat");
    });
    EXPECT_EQ(result, DosTooManyOpenFiles);
    EXPECT_EQ(dir.Read("f.dat"), "abc");
}

TEST_F(DosFileTest, ReadOnlyFileRefusesReadWriteButOpensForReadingForAnUnprivilegedUser) {
    // Root passes over permission bits, so the refusals below show only for an ordinary user, and
    // switching to one needs root.
    if (!testing_support::CanBecomeNobody()) GTEST_SKIP() << "needs root to switch users";
    dir.Write("locked.dat", "abc", 0444);
    EXPECT_EQ(testing_support::RunAsNobody([&] { return DosFile().OpenReadWrite(dir / "locked.dat"); }),
              DosAccessDenied);
    EXPECT_EQ(testing_support::RunAsNobody([&] { return DosFile().Create(dir / "locked.dat"); }), DosAccessDenied);
    EXPECT_EQ(testing_support::RunAsNobody([&] {
                  DosFile file;
                  std::vector<std::uint8_t> data(3);
                  if (const int error = file.OpenReadOnly(dir / "locked.dat")) return error;
                  if (const int error = file.ReadAt(0, data)) return error;
                  // 99 marks a read that succeeded with the wrong bytes, so it cannot be taken for
                  // one of the DOS errors returned above.
                  return data == Bytes("abc") ? DosOk : 99;
              }),
              DosOk);
    EXPECT_EQ(dir.Read("locked.dat"), "abc");
}

TEST_F(DosFileTest, ResolvesNamesIgnoringCase) {
    // An exact match is taken even when another name sorts before it: "q.dat" wins over "Q.DAT".
    // Otherwise the lowest name in byte order is chosen, where capitals precede small letters, so
    // "QUESTION.dat" comes before "Question.dat" and "question.DAT". Trailing blanks go before the
    // comparison, so "SP.TXT  " still finds "sp.txt".
    const struct {
        const char* description;
        std::vector<std::string> present;
        std::string asked;
        std::string expected;
    } cases[] = {
        {"other case found", {"question.dat"}, "QUESTION.DAT", "question.dat"},
        {"exact name wins", {"Q.DAT", "q.dat", "q.DAT"}, "q.dat", "q.dat"},
        {"first in byte order", {"question.DAT", "Question.dat", "QUESTION.dat"}, "Question.Dat", "QUESTION.dat"},
        {"no match: as written", {"questions.dat"}, "QUESTION.DAT", "QUESTION.DAT"},
        {"empty directory: as written", {}, "New.Dat", "New.Dat"},
        {"trailing blanks dropped", {"sp.txt"}, "SP.TXT  ", "sp.txt"},
        {"trailing blanks dropped from a new name", {}, "sp.txt  ", "sp.txt"},
        {"inner blanks kept", {}, "my sp.txt ", "my sp.txt"},
    };
    for (const auto& c : cases) {
        // A fresh directory for each row, since a file left by an earlier row could match the name
        // asked for in a later one.
        ScratchDirectory scratch;
        for (const auto& name : c.present) scratch.Write(name, name);
        EXPECT_EQ(ResolveDosName(scratch / c.asked), scratch / c.expected) << c.description;
    }
    // A directory that cannot be listed is no error here: the path comes back as given, and the
    // open that follows reports the problem.
    EXPECT_EQ(ResolveDosName(dir / "nodir/Q.DAT"), dir / "nodir/Q.DAT");
}

TEST_F(DosFileTest, OpenersUseTheFileOfAnyCaseAndCreateReplacesIt) {
    dir.Write("question.dat", "old contents");
    DosFile file;
    ASSERT_EQ(file.OpenReadWrite(dir / "QUESTION.DAT"), DosOk);
    EXPECT_EQ(ReadBack(file, 0, 3), Bytes("old"));
    // The object still holds the file from the read/write open. Opening again replaces that hold,
    // so no Close is needed in between.
    ASSERT_EQ(file.OpenReadOnly(dir / "Question.Dat"), DosOk);
    EXPECT_EQ(ReadBack(file, 4, 8), Bytes("contents"));

    ASSERT_EQ(file.Create(dir / "QUESTION.DAT"), DosOk);
    ASSERT_EQ(file.WriteAt(0, Bytes("new")), DosOk);
    ASSERT_EQ(file.Close(), DosOk);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"question.dat"});
    // Shows that Create emptied the existing file. Had it kept the old bytes, writing "new" at 0
    // would leave "new contents".
    EXPECT_EQ(dir.Read("question.dat"), "new");

    ASSERT_EQ(file.Create(dir / "PLAYERS.DAT"), DosOk);
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"PLAYERS.DAT", "question.dat"}));
}

TEST_F(DosFileTest, NameWithTrailingBlanksCreatesTheNameWithout) {
    DosFile file;
    ASSERT_EQ(file.Create(dir / "sp.txt  "), DosOk);
    ASSERT_EQ(file.Close(), DosOk);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"sp.txt"});
}

TEST_F(DosFileTest, ReadsAndWritesExactlyAtOffsets) {
    DosFile file;
    ASSERT_EQ(file.Create(dir / "f.dat"), DosOk);
    ASSERT_EQ(file.WriteAt(0, Bytes("0123456789")), DosOk);
    ASSERT_EQ(file.WriteAt(10, Bytes("ab")), DosOk);  // at the end: appends
    ASSERT_EQ(file.WriteAt(2, Bytes("xy")), DosOk);
    std::int64_t size = 0;
    ASSERT_EQ(file.Size(size), DosOk);
    EXPECT_EQ(size, 12);
    // Traced: ten digits, then "ab" at 10 makes 12 bytes, then "xy" replaces the "2" and "3"
    // without moving anything after them.
    EXPECT_EQ(ReadBack(file, 0, 12), Bytes("01xy456789ab"));

    std::vector<std::uint8_t> data(4);
    // A read that cannot fill the whole buffer is an error, even when some bytes were available.
    // Callers need not compare lengths.
    EXPECT_EQ(file.ReadAt(10, data), DosShortRead);  // only two bytes left
    EXPECT_EQ(file.ReadAt(12, data), DosShortRead);  // at the end
    EXPECT_EQ(file.ReadAt(100, data), DosShortRead);

    ASSERT_EQ(file.Truncate(5), DosOk);
    ASSERT_EQ(file.Size(size), DosOk);
    EXPECT_EQ(size, 5);
    EXPECT_EQ(file.Close(), DosOk);
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(dir.Read("f.dat"), "01xy4");
}

TEST_F(DosFileTest, WriteToAFullDiskIsAShortWriteAndLeavesNoPartOfIt) {
    dir.Write("f.dat", "0123");
    // A file size limit makes the disk take part of the write and refuse the
    // rest, the way a full one does.
    const int result = testing_support::RunInChild([&] {
        // Writing past the size limit raises SIGXFSZ, which by default kills the process. With the
        // signal ignored, the write fails with EFBIG instead, and the errno table turns that into
        // DosShortWrite.
        std::signal(SIGXFSZ, SIG_IGN);
        // The file has 4 bytes and the write wants 6 more, up to 10. With a limit of 6 the disk
        // takes "ab" and refuses the rest, so those two bytes must be cut off again.
        const rlimit limit{6, 6};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        DosFile file;
        if (const int error = file.OpenReadWrite(dir / "f.dat")) return 200 + error;
        return file.WriteAt(4, Bytes("abcdef"));
    });
    EXPECT_EQ(result, DosShortWrite);
    EXPECT_EQ(dir.Read("f.dat"), "0123");
}

TEST_F(DosFileTest, OperationsOnAClosedFileFailWithAnInvalidHandle) {
    // The same number that the errno table gives for EBADF. Closing a file that was never opened
    // is an error too, not a silent success.
    constexpr int DosInvalidHandle = 6;
    DosFile file;
    std::int64_t size = 0;
    std::vector<std::uint8_t> data(1);
    EXPECT_EQ(file.Size(size), DosInvalidHandle);
    EXPECT_EQ(file.ReadAt(0, data), DosInvalidHandle);
    EXPECT_EQ(file.WriteAt(0, data), DosInvalidHandle);
    EXPECT_EQ(file.Truncate(0), DosInvalidHandle);
    EXPECT_EQ(file.Close(), DosInvalidHandle);
}

TEST_F(DosFileTest, MovedFileKeepsItsDescriptor) {
    dir.Write("f.dat", "abc");
    DosFile first;
    ASSERT_EQ(first.OpenReadOnly(dir / "f.dat"), DosOk);
    DosFile second = std::move(first);
    // The descriptor must have one owner. If the source kept it as well, its destructor would
    // close the file under the new owner.
    EXPECT_FALSE(first.IsOpen());
    EXPECT_EQ(ReadBack(second, 0, 3), Bytes("abc"));
}

// The editor lock: one holder per file, whatever name or link it is opened
// by, in this process or another, and gone with the open that held it.
TEST_F(DosFileTest, EditorLockAdmitsOneOpenOfTheFileAtATime) {
    dir.Write("QUESTION.DAT", std::string(483, 'q'));
    ASSERT_EQ(::symlink((dir / "QUESTION.DAT").c_str(), (dir / "bank.lnk").c_str()), 0);
    DosFile first;
    ASSERT_EQ(first.OpenReadWrite(dir / "QUESTION.DAT"), DosOk);
    ASSERT_TRUE(first.LockAgainstOtherEditors());

    // The name in other letters and the link both lead to the same file, so the lock has to follow
    // the file and not its path. Each second open is closed at the end of its round, and that must
    // not release the lock held by the first, as it would with classic POSIX record locks.
    for (const char* name : {"QUESTION.DAT", "question.dat", "bank.lnk"}) {
        DosFile second;
        ASSERT_EQ(second.OpenReadWrite(dir / name), DosOk) << name;
        EXPECT_FALSE(second.LockAgainstOtherEditors()) << name;
    }
    const int otherProcess = testing_support::RunInChild([&] {
        DosFile other;
        if (other.OpenReadWrite(dir / "QUESTION.DAT") != DosOk) return 2;
        // 0 means the lock was refused, as wanted, 1 that the child got it, and 2 that the open
        // failed, so a failed open cannot pass for a refusal.
        return other.LockAgainstOtherEditors() ? 1 : 0;
    });
    EXPECT_EQ(otherProcess, 0) << "another process took the lock";

    ASSERT_EQ(first.Close(), DosOk);
    DosFile after;
    ASSERT_EQ(after.OpenReadWrite(dir / "QUESTION.DAT"), DosOk);
    EXPECT_TRUE(after.LockAgainstOtherEditors());
    // Taking and releasing the lock leaves no mark in the file's contents.
    EXPECT_EQ(dir.Read("QUESTION.DAT"), std::string(483, 'q'));
}

// The work lock: bulk work holds it alone, readers share it, and each side
// waits for the other no longer than it was told; it is apart from the
// editor lock, and readers may hold it through a read-only open.
TEST_F(DosFileTest, WorkLockKeepsReadersAndWorkApart) {
    dir.Write("QUESTION.DAT", std::string(483, 'q'));
    DosFile work;
    ASSERT_EQ(work.OpenReadWrite(dir / "QUESTION.DAT"), DosOk);
    ASSERT_TRUE(work.LockAgainstOtherEditors());
    ASSERT_TRUE(work.LockForWork(DosFile::WorkLock::Work, 0));

    DosFile reader;
    ASSERT_EQ(reader.OpenReadOnly(dir / "QUESTION.DAT"), DosOk);
    EXPECT_FALSE(reader.LockForWork(DosFile::WorkLock::Reading, 100));
    DosFile otherWork;
    ASSERT_EQ(otherWork.OpenReadWrite(dir / "QUESTION.DAT"), DosOk);
    EXPECT_FALSE(otherWork.LockForWork(DosFile::WorkLock::Work, 0));

    work.UnlockWork();
    EXPECT_TRUE(work.IsOpen());
    ASSERT_TRUE(reader.LockForWork(DosFile::WorkLock::Reading, 0));
    DosFile secondReader;
    ASSERT_EQ(secondReader.OpenReadOnly(dir / "QUESTION.DAT"), DosOk);
    EXPECT_TRUE(secondReader.LockForWork(DosFile::WorkLock::Reading, 0));
    EXPECT_FALSE(work.LockForWork(DosFile::WorkLock::Work, 100));

    // A reader that ends lets the work in, in another process too.
    ASSERT_EQ(reader.Close(), DosOk);
    ASSERT_EQ(secondReader.Close(), DosOk);
    const int otherProcess = testing_support::RunInChild([&] {
        DosFile other;
        if (other.OpenReadWrite(dir / "QUESTION.DAT") != DosOk) return 2;
        return other.LockForWork(DosFile::WorkLock::Work, 0) ? 1 : 0;
    });
    EXPECT_EQ(otherProcess, 1);
}

TEST_F(DosFileTest, EditorLockOfAProcessThatEndedBlocksNobody) {
    dir.Write("QUESTION.DAT", std::string(483, 'q'));
    const int child = testing_support::RunInChild([&] {
        DosFile holder;
        if (holder.OpenReadWrite(dir / "QUESTION.DAT") != DosOk) return 2;
        // Ends holding the lock, without closing the file.
        ::_exit(holder.LockAgainstOtherEditors() ? 0 : 1);
    });
    // Confirms that the child really held the lock when it ended. Otherwise the success below
    // would prove nothing.
    ASSERT_EQ(child, 0);
    DosFile file;
    ASSERT_EQ(file.OpenReadWrite(dir / "QUESTION.DAT"), DosOk);
    EXPECT_TRUE(file.LockAgainstOtherEditors());
}

// The game reads and writes records, and may lock them (up to a 32-bit
// length from any record), in another process while the editor holds its lock.
TEST_F(DosFileTest, EditorLockLeavesTheGamesRecordsAndLocksAlone) {
    dir.Write("QUESTION.DAT", std::string(3 * 483, 'q'));
    DosFile editor;
    ASSERT_EQ(editor.OpenReadWrite(dir / "QUESTION.DAT"), DosOk);
    ASSERT_TRUE(editor.LockAgainstOtherEditors());

    // Uses plain system calls in place of DosFile, to stand for a program that knows nothing of
    // the editor's lock. The results 1 to 4 tell which step failed.
    const int game = testing_support::RunInChild([&] {
        const int descriptor = ::open((dir / "QUESTION.DAT").c_str(), O_RDWR);
        if (descriptor < 0) return 1;
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        lock.l_start = 483;
        // From 483 this length reaches byte 4294967777, far past the end of the file. An editor
        // lock that conflicted with record locks anywhere in that range would make the call below
        // fail.
        lock.l_len = 0xFFFFFFFF;
        if (::fcntl(descriptor, F_SETLK, &lock) != 0) return 2;
        char record[483];
        if (::pread(descriptor, record, sizeof record, 483) != 483) return 3;
        // Offset 942 lies in the second record, bytes 483 to 965, which the child has just locked
        // and read. The editor's lock must not block the write either.
        if (::pwrite(descriptor, "RW", 2, 483 + 459) != 2) return 4;
        return 0;
    });
    EXPECT_EQ(game, 0);
    EXPECT_EQ(dir.Read("QUESTION.DAT").substr(483 + 459, 2), "RW");
}

}  // namespace
}  // namespace platform
