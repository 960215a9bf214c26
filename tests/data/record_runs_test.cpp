#include <gtest/gtest.h>

#include <filesystem>
#include <sys/resource.h>

#include <csignal>
#include <string>
#include <vector>

#include "data/player_record.h"
#include "data/question_record.h"
#include "data/record_file.h"
#include "data/record_removal.h"
#include "data/record_runs.h"
#include "platform/dos_error.h"
#include "support/child_process.h"
#include "support/scratch_directory.h"

namespace data {
namespace {

using testing_support::ScratchDirectory;

// Far more records than one window or run holds, so that every boundary
// between windows is crossed.
constexpr std::int32_t ManyRecords = 1300;

// Record n: its number, then bytes that differ from record to record and
// from byte to byte.
std::string RecordBytes(std::int32_t n) {
    std::string bytes(QuestionRecordSize, '\0');
    bytes[0] = static_cast<char>(n & 0xFF);
    bytes[1] = static_cast<char>(n >> 8);
    for (std::size_t i = 2; i < bytes.size(); ++i) bytes[i] = static_cast<char>((n * 7 + static_cast<int>(i)) % 251);
    return bytes;
}

std::string Records(std::int32_t first, std::int32_t last) {
    std::string bytes;
    for (std::int32_t n = first; n <= last; ++n) bytes += RecordBytes(n);
    return bytes;
}

std::string Renumbered(std::string record, std::int32_t position) {
    record[0] = static_cast<char>(position & 0xFF);
    record[1] = static_cast<char>(position >> 8);
    return record;
}

// The bank after the gap at position has been closed one record at a time,
// the moves stopping before move number stop (0-based; count - position for all).
std::string MovedOneByOne(std::int32_t position, std::int32_t count, std::int32_t stop) {
    std::string bytes = Records(0, count);
    for (std::int32_t i = position; i < position + stop; ++i) {
        bytes.replace(static_cast<std::size_t>(i) * QuestionRecordSize, QuestionRecordSize,
                      Renumbered(RecordBytes(i + 1), i));
    }
    return bytes;
}

class RecordRunsTest : public ::testing::Test {
protected:
    void SetUp() override { dir.Write("QUESTION.DAT", Records(0, ManyRecords)); }
    void TearDown() override {
        file.Close();
        platform::FailFileOperation(0, 0);
    }

    void Open() { ASSERT_EQ(file.Open(dir / "QUESTION.DAT"), platform::DosOk); }
    std::string Bytes() const { return dir.Read("QUESTION.DAT"); }

    ScratchDirectory dir;
    RecordFile file{QuestionRecordSize};
};

std::string AsString(const QuestionBytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

TEST_F(RecordRunsTest, ReaderGivesEveryRecordInTurnAndAShortReadPastTheEnd) {
    // A partial record at the end is no record.
    dir.Write("QUESTION.DAT", Records(0, ManyRecords) + std::string(100, 'x'));
    Open();
    RecordReader reader(file, 1);
    QuestionBytes read{};
    for (std::int32_t n = 1; n <= ManyRecords; ++n) {
        ASSERT_EQ(reader.Next(read), platform::DosOk) << n;
        ASSERT_EQ(AsString(read), RecordBytes(n)) << n;
    }
    EXPECT_EQ(reader.Next(read), platform::DosShortRead);
    EXPECT_EQ(reader.Next(read), platform::DosShortRead);
}

TEST_F(RecordRunsTest, ReaderCountsOneFileOperationPerRecord) {
    Open();
    RecordReader reader(file, 1);
    QuestionBytes read{};
    platform::FailFileOperation(700, platform::DosAccessDenied);
    for (std::int32_t n = 1; n < 700; ++n) ASSERT_EQ(reader.Next(read), platform::DosOk) << n;
    EXPECT_EQ(reader.Next(read), platform::DosAccessDenied);
    ASSERT_EQ(reader.Next(read), platform::DosOk);
    EXPECT_EQ(AsString(read), RecordBytes(701));
}

TEST_F(RecordRunsTest, RemovalMovesEveryLaterRecordDownRenumberedAndCutsTheLast) {
    Open();
    for (const std::int32_t position : {1, 3, ManyRecords}) {
        SCOPED_TRACE(position);
        dir.Write("QUESTION.DAT", Records(0, ManyRecords));
        const RemovalOutcome outcome = RemoveRecord(file, position, ManyRecords);
        EXPECT_EQ(outcome.error, platform::DosOk);
        EXPECT_EQ(Bytes(), MovedOneByOne(position, ManyRecords, ManyRecords - position)
                               .substr(0, static_cast<std::size_t>(ManyRecords) * QuestionRecordSize));
    }
}

// After the read of the removed record and the five steps of the journal,
// each move is a read of record i + 1 and a write of record i. When every
// operation from the failing one on fails, nothing can be undone, so the
// file shows how far the moves came: as far as one-by-one moves would have
// come, on either side of the boundaries between windows and runs. Once a
// write was tried, the sync that would let the journal go fails too, so the
// journal stays; only a first read that fails leaves the file untouched.
TEST_F(RecordRunsTest, AFailureStopsTheMovesWhereOneByOneMovesWouldHaveStopped) {
    const struct {
        int operation;
        bool reading;
    } cases[] = {{6, true}, {7, false}, {8, true}, {1088, true}, {1089, false}, {1090, true}, {2602, true}, {2603, false}};
    Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.operation);
        dir.Write("QUESTION.DAT", Records(0, ManyRecords));
        platform::InjectFileFault(c.operation, platform::DosAccessDenied, platform::FaultKind::FromThenOn);
        const RemovalOutcome outcome = RemoveRecord(file, 1, ManyRecords);
        platform::FailFileOperation(0, 0);
        EXPECT_EQ(outcome.error, platform::DosAccessDenied);
        EXPECT_EQ(outcome.failedReading, c.reading);
        // The removed record is read, its journal made, written and synced,
        // its directory synced; then the moves read and write.
        const std::int32_t movesMade = (c.operation - 6) / 2;
        EXPECT_EQ(outcome.fileAsBefore, c.operation == 6);
        EXPECT_EQ(Bytes(), MovedOneByOne(1, ManyRecords, movesMade));
        // The journal stays for the next start exactly when the file needs it.
        EXPECT_EQ(std::filesystem::exists(dir / ".QUESTION.DAT.delete"), !outcome.fileAsBefore);
        std::filesystem::remove(dir / ".QUESTION.DAT.delete");
    }
}

// A single failure is undone, far into the bank too: the file is as before.
TEST_F(RecordRunsTest, AFailedRemovalIsUndoneWholeFarIntoTheBank) {
    const struct {
        int operation;
        platform::FaultKind kind;
    } cases[] = {{1088, platform::FaultKind::Refused}, {1088, platform::FaultKind::Short}, {2003, platform::FaultKind::Refused}};
    Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.operation);
        dir.Write("QUESTION.DAT", Records(0, ManyRecords));
        platform::InjectFileFault(c.operation, platform::DosShortWrite, c.kind);
        const RemovalOutcome outcome = RemoveRecord(file, 1, ManyRecords);
        platform::FailFileOperation(0, 0);
        EXPECT_EQ(outcome.error, platform::DosShortWrite);
        EXPECT_TRUE(outcome.fileAsBefore);
        EXPECT_EQ(Bytes(), Records(0, ManyRecords));
    }
}

// A move that the disk breaks off part way, and that cannot put its old
// bytes back either, leaves a record half of one and half of the next; the
// undo covers it too, so that the file is as before once the disk lets it.
TEST_F(RecordRunsTest, AMoveTornByTheDiskIsUndoneWithTheTornRecord) {
    Open();
    // The write of the first move, one far in, and the last.
    for (const int operation : {7, 1089, 2603}) {
        SCOPED_TRACE(operation);
        dir.Write("QUESTION.DAT", Records(0, ManyRecords));
        const long first = platform::FileOperationCount();
        platform::InjectFileFault(operation, platform::DosShortWrite, platform::FaultKind::Short);
        // The putting back, the operation after it, is refused once.
        platform::WatchFileOperations([first, operation] {
            if (platform::FileOperationCount() == first + operation + 1) {
                platform::InjectFileFault(1, platform::DosShortWrite, platform::FaultKind::Refused);
            }
        });
        const RemovalOutcome outcome = RemoveRecord(file, 1, ManyRecords);
        platform::WatchFileOperations({});
        platform::FailFileOperation(0, 0);
        EXPECT_EQ(outcome.error, platform::DosShortWrite);
        EXPECT_TRUE(outcome.fileAsBefore);
        EXPECT_FALSE(outcome.mayBeDamaged);
        EXPECT_TRUE(Bytes() == Records(0, ManyRecords));
        EXPECT_FALSE(std::filesystem::exists(dir / ".QUESTION.DAT.delete"));
    }
}

// When every write after the torn one fails as well, the undo cannot be
// made: the outcome says the file may be damaged, the journal stays, and the
// next start finishes the removal, dropping the torn record, of which each
// record around it still has a whole copy.
TEST_F(RecordRunsTest, AMoveTornByADiskThatThenFailsIsFinishedByTheNextStart) {
    Open();
    const std::string removed = MovedOneByOne(1, ManyRecords, ManyRecords - 1)
                                    .substr(0, static_cast<std::size_t>(ManyRecords) * QuestionRecordSize);
    for (const int operation : {7, 1089, 2603}) {
        SCOPED_TRACE(operation);
        dir.Write("QUESTION.DAT", Records(0, ManyRecords));
        platform::InjectFileFault(operation, platform::DosShortWrite, platform::FaultKind::ShortThenOn);
        const RemovalOutcome outcome = RemoveRecord(file, 1, ManyRecords);
        platform::FailFileOperation(0, 0);
        EXPECT_EQ(outcome.error, platform::DosShortWrite);
        EXPECT_FALSE(outcome.fileAsBefore);
        EXPECT_TRUE(outcome.mayBeDamaged);
        ASSERT_TRUE(std::filesystem::exists(dir / ".QUESTION.DAT.delete"));
        // The moves before the torn one are made; the torn one is part of
        // each of its two records.
        const std::int32_t torn = (operation - 6) / 2 + 1;
        const std::string tornRecord = Bytes().substr(static_cast<std::size_t>(torn) * QuestionRecordSize,
                                                      QuestionRecordSize);
        EXPECT_NE(tornRecord.substr(2), RecordBytes(torn).substr(2));
        EXPECT_NE(tornRecord.substr(2), RecordBytes(torn + 1).substr(2));

        const RemovalRecoveryOutcome recovery = RecoverInterruptedRemoval(file);
        EXPECT_EQ(recovery.result, RemovalRecovery::Finished);
        EXPECT_TRUE(Bytes() == removed);
        EXPECT_FALSE(std::filesystem::exists(dir / ".QUESTION.DAT.delete"));
    }
}

// A file size limit makes the disk take only part of a run, as a full disk
// does: the records before the failing one are written, the failing one is
// no part record, and the failure is its own.
TEST_F(RecordRunsTest, AWriteRunCutShortIsReportedAtTheRecordThatDidNotFit) {
    dir.Write("QUESTION.DAT", Records(0, 0));
    const std::string path = dir / "QUESTION.DAT";
    const int result = testing_support::RunInChild([&] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{700 * QuestionRecordSize + 200, 700 * QuestionRecordSize + 200};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        RecordFile bank(QuestionRecordSize);
        if (bank.Open(path) != platform::DosOk) return 1;
        RecordWriter writer(bank, 1);
        for (std::int32_t n = 1; n <= ManyRecords; ++n) {
            const std::string record = RecordBytes(n);
            const std::vector<std::uint8_t> bytes(record.begin(), record.end());
            if (const int error = writer.Put(bytes)) return error == platform::DosShortWrite && writer.FailedPosition() == 700 ? 0 : 2;
        }
        const int error = writer.Flush();
        return error == platform::DosShortWrite && writer.FailedPosition() == 700 ? 0 : 3;
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Bytes(), Records(0, 699));
}

TEST_F(RecordRunsTest, WriterCountsOneFileOperationPerRecordAndWritesThoseBeforeAFailure) {
    dir.Write("QUESTION.DAT", Records(0, 0));
    Open();
    platform::FailFileOperation(601, platform::DosShortWrite);
    {
        RecordWriter writer(file, 1);
        for (std::int32_t n = 1; n <= 600; ++n) {
            const std::string record = RecordBytes(n);
            ASSERT_EQ(writer.Put(std::vector<std::uint8_t>(record.begin(), record.end())), platform::DosOk) << n;
        }
        const std::string record = RecordBytes(601);
        EXPECT_EQ(writer.Put(std::vector<std::uint8_t>(record.begin(), record.end())), platform::DosShortWrite);
        EXPECT_EQ(writer.FailedPosition(), 601);
        // Nothing more is written once a record has failed.
        EXPECT_EQ(writer.Put(std::vector<std::uint8_t>(record.begin(), record.end())), platform::DosShortWrite);
        EXPECT_EQ(writer.Flush(), platform::DosShortWrite);
    }
    EXPECT_EQ(Bytes(), Records(0, 600));
}

TEST_F(RecordRunsTest, WorksForPlayerRecordsToo) {
    std::string players;
    for (int n = 0; n <= 3000; ++n) players += std::string(PlayerRecordSize, static_cast<char>(n % 250));
    dir.Write("PLAYERS.DAT", players);
    RecordFile playerFile(PlayerRecordSize);
    ASSERT_EQ(playerFile.Open(dir / "PLAYERS.DAT"), platform::DosOk);
    EXPECT_EQ(RemoveRecord(playerFile, 1, 3000).error, platform::DosOk);
    const std::string after = dir.Read("PLAYERS.DAT");
    ASSERT_EQ(after.size(), players.size() - PlayerRecordSize);
    for (int n = 1; n < 3000; ++n) {
        const std::string record = after.substr(static_cast<std::size_t>(n) * PlayerRecordSize, PlayerRecordSize);
        std::string expected(PlayerRecordSize, static_cast<char>((n + 1) % 250));
        expected[0] = static_cast<char>(n & 0xFF);
        expected[1] = static_cast<char>(n >> 8);
        ASSERT_EQ(record, expected) << n;
    }
}

}  // namespace
// A removal the disk broke off (or a kill cut short) at any point is
// finished by the next start from the journal it left, its undo's own
// breaking off included; one the journal does not fit is set aside.
TEST_F(RecordRunsTest, TheNextStartFinishesARemovalCutShort) {
    Open();
    const std::string removed = MovedOneByOne(1, ManyRecords, ManyRecords - 1)
                                    .substr(0, static_cast<std::size_t>(ManyRecords) * QuestionRecordSize);
    // The journal's three operations, moves near the start, far in, and the cut.
    for (const int operation : {5, 6, 9, 1088, 2602, 2603}) {
        SCOPED_TRACE(operation);
        dir.Write("QUESTION.DAT", Records(0, ManyRecords));
        platform::InjectFileFault(operation, platform::DosAccessDenied, platform::FaultKind::FromThenOn);
        const RemovalOutcome outcome = RemoveRecord(file, 1, ManyRecords);
        platform::FailFileOperation(0, 0);
        ASSERT_NE(outcome.error, platform::DosOk);
        const RemovalRecoveryOutcome recovery = RecoverInterruptedRemoval(file);
        if (outcome.fileAsBefore) {
            EXPECT_EQ(recovery.result, RemovalRecovery::NothingToDo);
            EXPECT_EQ(Bytes(), Records(0, ManyRecords));
        } else {
            EXPECT_EQ(recovery.result, RemovalRecovery::Finished);
            EXPECT_EQ(Bytes(), removed);
        }
        EXPECT_FALSE(std::filesystem::exists(dir / ".QUESTION.DAT.delete"));
    }

    // Two records side by side that are the same can not be told from the
    // one a removal left twice.
    dir.Write("QUESTION.DAT", Records(0, ManyRecords));
    platform::InjectFileFault(1088, platform::DosAccessDenied, platform::FaultKind::FromThenOn);
    ASSERT_FALSE(RemoveRecord(file, 1, ManyRecords).fileAsBefore);
    platform::FailFileOperation(0, 0);
    std::string bank = Bytes();
    bank.replace(1200 * QuestionRecordSize + 2, QuestionRecordSize - 2, bank.substr(1201 * QuestionRecordSize + 2, QuestionRecordSize - 2));
    dir.Write("QUESTION.DAT", bank);
    EXPECT_EQ(RecoverInterruptedRemoval(file).result, RemovalRecovery::SetAside);
    EXPECT_EQ(Bytes(), bank);
    EXPECT_TRUE(std::filesystem::exists(dir / ".QUESTION.DAT.delete.set-aside"));
}

// Killed after the journal was made but before its entry was written: no
// record has moved yet, and the journal goes without a word.
TEST_F(RecordRunsTest, AnEmptyJournalIsRemovedQuietly) {
    Open();
    dir.Write("QUESTION.DAT", Records(0, 5));
    dir.Write(".QUESTION.DAT.delete", "");
    EXPECT_EQ(RecoverInterruptedRemoval(file).result, RemovalRecovery::NothingToDo);
    EXPECT_EQ(Bytes(), Records(0, 5));
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"QUESTION.DAT"});
}

// The game goes on playing between a kill and the next start: it writes
// into the record the removal left twice, and appends a new player. The
// pair is found all the same by what the game never writes, and the removal
// finished with the game's bytes, its new record moved down with the rest.
TEST_F(RecordRunsTest, ARemovalCutShortIsFinishedThoughTheGamePlayedOnMeanwhile) {
    struct ByteRange {
        std::size_t begin;
        std::size_t end;
    };
    const struct {
        const char* description;
        std::size_t size;
        std::vector<ByteRange> played;
    } cases[] = {
        {"a question's right and wrong counts", QuestionRecordSize, {{459, 463}}},
        {"a player's turn-on factor, last question, counts, date and recycled mark", PlayerRecordSize,
         {{38, 51}, {52, 64}}},
    };
    constexpr std::int32_t Count = 200;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        const auto record = [&c](std::int32_t n, std::int32_t position) {
            std::string bytes(c.size, '\0');
            for (std::size_t i = 2; i < bytes.size(); ++i) bytes[i] = static_cast<char>((n * 7 + static_cast<int>(i)) % 251);
            return Renumbered(bytes, position);
        };
        std::string records;
        for (std::int32_t n = 0; n <= Count; ++n) records += record(n, n);
        dir.Write("DATA.DAT", records);
        RecordFile data(c.size);
        ASSERT_EQ(data.Open(dir / "DATA.DAT"), platform::DosOk);
        platform::InjectFileFault(100, platform::DosAccessDenied, platform::FaultKind::FromThenOn);
        ASSERT_FALSE(RemoveRecord(data, 1, Count).fileAsBefore);
        platform::FailFileOperation(0, 0);

        // The record left twice: k - 1 is its new place, k its old one.
        std::string bank = dir.Read("DATA.DAT");
        const auto at = [&c](std::int32_t n) { return static_cast<std::size_t>(n) * c.size; };
        std::int32_t k = 2;
        while (k <= Count && bank.compare(at(k - 1) + 2, c.size - 2, bank, at(k) + 2, c.size - 2) != 0) ++k;
        ASSERT_LE(k, Count);
        std::string played = bank.substr(at(k - 1), c.size);
        for (const ByteRange& range : c.played) {
            for (std::size_t i = range.begin; i < range.end; ++i) played[i] = static_cast<char>(played[i] ^ 0x55);
        }
        bank.replace(at(k - 1), c.size, played);

        // And a caller's first game appended one more.
        bank += record(Count + 1, Count + 1);
        dir.Write("DATA.DAT", bank);

        EXPECT_EQ(RecoverInterruptedRemoval(data).result, RemovalRecovery::Finished);
        std::string expected = record(0, 0);
        for (std::int32_t n = 1; n <= Count; ++n) expected += n == k - 1 ? played : record(n + 1, n);
        EXPECT_EQ(dir.Read("DATA.DAT"), expected);
        EXPECT_FALSE(std::filesystem::exists(dir / ".DATA.DAT.delete"));
        EXPECT_FALSE(std::filesystem::exists(dir / ".DATA.DAT.delete.set-aside"));
        data.Close();
    }
}

// A journal this user cannot open or read may be sound: it is neither
// applied nor set aside, and a later start that can read it finishes the removal.
TEST_F(RecordRunsTest, AJournalThatCannotBeReadIsKeptForALaterStart) {
    Open();
    const std::string removed = MovedOneByOne(1, ManyRecords, ManyRecords - 1)
                                    .substr(0, static_cast<std::size_t>(ManyRecords) * QuestionRecordSize);
    // The open, the size, the read.
    for (const int operation : {1, 2, 3}) {
        SCOPED_TRACE(operation);
        dir.Write("QUESTION.DAT", Records(0, ManyRecords));
        platform::InjectFileFault(1088, platform::DosAccessDenied, platform::FaultKind::FromThenOn);
        ASSERT_FALSE(RemoveRecord(file, 1, ManyRecords).fileAsBefore);
        platform::FailFileOperation(0, 0);
        const std::string bank = Bytes();
        const std::string journal = dir.Read(".QUESTION.DAT.delete");
        platform::FailFileOperation(operation, platform::DosAccessDenied);
        const RemovalRecoveryOutcome outcome = RecoverInterruptedRemoval(file);
        platform::FailFileOperation(0, 0);
        EXPECT_EQ(outcome.result, RemovalRecovery::Unreadable);
        EXPECT_EQ(outcome.error, platform::DosAccessDenied);
        EXPECT_EQ(Bytes(), bank);
        EXPECT_EQ(dir.Read(".QUESTION.DAT.delete"), journal);
        EXPECT_FALSE(std::filesystem::exists(dir / ".QUESTION.DAT.delete.set-aside"));

        EXPECT_EQ(RecoverInterruptedRemoval(file).result, RemovalRecovery::Finished);
        EXPECT_EQ(Bytes(), removed);
        EXPECT_FALSE(std::filesystem::exists(dir / ".QUESTION.DAT.delete"));
    }
}

}  // namespace data
