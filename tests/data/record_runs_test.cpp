#include <gtest/gtest.h>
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

// After the read of the removed record, each move is a read of record i + 1
// and a write of record i. When every operation from the failing one on
// fails, nothing can be undone, so the file shows how far the moves came:
// as far as one-by-one moves would have come, on either side of the
// boundaries between windows and runs.
TEST_F(RecordRunsTest, AFailureStopsTheMovesWhereOneByOneMovesWouldHaveStopped) {
    const struct {
        int operation;
        bool reading;
    } cases[] = {{2, true}, {3, false}, {4, true}, {1084, true}, {1085, false}, {1086, true}, {2598, true}, {2599, false}};
    Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.operation);
        dir.Write("QUESTION.DAT", Records(0, ManyRecords));
        platform::InjectFileFault(c.operation, platform::DosAccessDenied, platform::FaultKind::FromThenOn);
        const RemovalOutcome outcome = RemoveRecord(file, 1, ManyRecords);
        platform::FailFileOperation(0, 0);
        EXPECT_EQ(outcome.error, platform::DosAccessDenied);
        EXPECT_EQ(outcome.failedReading, c.reading);
        const std::int32_t movesMade = (c.operation - 2) / 2;
        EXPECT_EQ(outcome.fileAsBefore, movesMade == 0);
        EXPECT_EQ(Bytes(), MovedOneByOne(1, ManyRecords, movesMade));
    }
}

// A single failure is undone, far into the bank too: the file is as before.
TEST_F(RecordRunsTest, AFailedRemovalIsUndoneWholeFarIntoTheBank) {
    const struct {
        int operation;
        platform::FaultKind kind;
    } cases[] = {{1085, platform::FaultKind::Refused}, {1085, platform::FaultKind::Short}, {2000, platform::FaultKind::Refused}};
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
}  // namespace data
