/*
 * Pins down the byte layout of question and player records, then the file operations that store
 * them by position. The layout tests build a record or a byte array, pass it through the encode
 * and decode functions, and compare single offsets or the whole array. The RecordFile tests run on
 * real files in a scratch directory, with failures brought on by an injected fault or by a size
 * limit in a child process. The last tests use the QuestionBank and PlayerFile objects through the
 * typed read and write functions, so those objects have to be opened or created first and closed
 * afterwards.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>

#include "data/data_files.h"
#include "data/player_record.h"
#include "data/question_record.h"
#include "data/record_file.h"
#include "platform/dos_error.h"
#include "support/child_process.h"
#include "support/scratch_directory.h"

namespace data {
namespace {

using testing_support::ScratchDirectory;

// Gives an array with one repeated value, used as a background on which changed bytes stand out
// and as a record recognisable by its number.
template <std::size_t Size>
std::array<std::uint8_t, Size> Filled(std::uint8_t value) {
    std::array<std::uint8_t, Size> bytes;
    bytes.fill(value);
    return bytes;
}

// Every byte different from its neighbours, so that a field read from or
// written to the wrong offset shows.
template <std::size_t Size>
std::array<std::uint8_t, Size> Pattern() {
    std::array<std::uint8_t, Size> bytes;
    // The step 37 is odd, so values repeat only after 256 bytes: the array starts 11, 48, 85, and
    // byte 256 is 11 again.
    for (std::size_t i = 0; i < Size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 37 + 11);
    return bytes;
}

TEST(QuestionRecordTest, BlankQuestionIsZeroWhereItMattersAndLeavesTheCharacterAreas) {
    // Starting from 0xAA rather than zero shows which bytes BlankQuestion really sets: a zero
    // afterwards must come from it, and a surviving 0xAA was left alone.
    QuestionRecord record = DecodeQuestion(Filled<QuestionRecordSize>(0xAA));
    BlankQuestion(record);
    const QuestionBytes bytes = EncodeQuestion(record);
    EXPECT_EQ(bytes[0], 0);
    EXPECT_EQ(bytes[1], 0);
    // These are the length bytes of the two question lines and four answers. Each is followed by
    // 75 characters, so 2 leads to 78; 78 + 76 = 154 is the correct answer's single byte, and the
    // answers then start at 155 in steps of 76.
    for (const std::size_t lengthByte : {2, 78, 155, 231, 307, 383}) EXPECT_EQ(bytes[lengthByte], 0) << lengthByte;
    EXPECT_EQ(bytes[154], 1);
    // From 459 to the end lie the two counts and the reserved bytes, which have to be zero in
    // full.
    for (std::size_t i = 459; i < QuestionRecordSize; ++i) EXPECT_EQ(bytes[i], 0) << i;
    EXPECT_EQ(bytes[3], 0xAA);  // the character areas are not significant and stay as they were
    EXPECT_EQ(bytes[458], 0xAA);
}

TEST(QuestionRecordTest, FieldsSitAtTheirOffsetsLittleEndian) {
    QuestionRecord record;
    BlankQuestion(record);
    record.QuestionNumber = 0x1234;
    record.QuestionLine1.Set(std::string(80, 'L'));  // cut to the room of 75
    record.QuestionLine2.Set("two");
    record.CorrectAnswer = 4;
    for (std::size_t i = 0; i < 4; ++i) record.Answers[i].Set(std::string(1, static_cast<char>('A' + i)));
    // Each answer gets a different letter, so answers stored in the wrong order would show.
    record.TimesRight = -2;
    record.TimesWrong = 0x0102;
    record.Reserved[0] = 0x55;
    record.Reserved[19] = 0x66;

    const QuestionBytes bytes = EncodeQuestion(record);
    EXPECT_EQ(bytes[0], 0x34);
    EXPECT_EQ(bytes[1], 0x12);
    // The length byte holds the cut length, 75, not the 80 characters that were given.
    EXPECT_EQ(bytes[2], 75);
    EXPECT_TRUE(std::all_of(bytes.begin() + 3, bytes.begin() + 78, [](std::uint8_t b) { return b == 'L'; }));
    EXPECT_EQ(bytes[78], 3);
    EXPECT_EQ(bytes[79], 't');
    EXPECT_EQ(bytes[154], 4);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(bytes[155 + 76 * i], 1) << i;
        EXPECT_EQ(bytes[156 + 76 * i], 'A' + i) << i;
    }
    // -2 as a 16-bit two's complement number is 0xFFFE, stored low byte first as FE FF.
    EXPECT_EQ(bytes[459], 0xFE);
    EXPECT_EQ(bytes[460], 0xFF);
    EXPECT_EQ(bytes[461], 0x02);
    EXPECT_EQ(bytes[462], 0x01);
    EXPECT_EQ(bytes[463], 0x55);
    // Reserved[19] lands on 463 + 19 = 482, the last byte of the 483-byte record, so the layout
    // has no gap or tail after it.
    EXPECT_EQ(bytes[482], 0x66);
    EXPECT_EQ(DecodeQuestion(bytes), record);
}

TEST(QuestionRecordTest, CountsAreSigned) {
    QuestionBytes bytes{};
    bytes[459] = 0xFF;
    bytes[460] = 0xFF;
    // Only the high byte of TimesWrong is set, giving 0x8000, the lowest 16-bit value; read as
    // unsigned it would be 32768.
    bytes[462] = 0x80;
    const QuestionRecord record = DecodeQuestion(bytes);
    EXPECT_EQ(record.TimesRight, -1);
    EXPECT_EQ(record.TimesWrong, -32768);
}

TEST(QuestionRecordTest, RecordReadAndWrittenBackKeepsEveryByte) {
    QuestionBytes bytes = Pattern<QuestionRecordSize>();
    bytes[2] = 200;  // a length beyond the room of a damaged or foreign file
    bytes[78] = 5;   // bytes past this length carry leftovers
    const QuestionRecord record = DecodeQuestion(bytes);
    // The value is limited to the 75 bytes of room although the length byte says 200, so decoding
    // does not run into the next field.
    EXPECT_EQ(record.QuestionLine1.Value(), std::string(bytes.begin() + 3, bytes.begin() + 78));
    EXPECT_EQ(record.QuestionLine2.Value().size(), 5u);
    // Both the impossible length 200 and the leftovers after the five used characters have to
    // survive. Storing only the visible text would change bytes of a record that was merely read
    // and written back.
    EXPECT_EQ(EncodeQuestion(record), bytes);
}

TEST(PlayerRecordTest, BlankPlayerIsByteForByteTheGamesBlank) {
    PlayerRecord record = DecodePlayer(Filled<PlayerRecordSize>(0xAA));
    BlankPlayer(record);
    const PlayerBytes bytes = EncodePlayer(record);
    EXPECT_EQ(bytes[0], 0);
    EXPECT_EQ(bytes[1], 0);
    EXPECT_EQ(bytes[2], 0);
    // The check resumes at 38, after the name's character area, and covers the turn-on factor,
    // last question, both counts and the sex.
    for (std::size_t i = 38; i <= 51; ++i) EXPECT_EQ(bytes[i], 0) << i;
    // A blank date is not an empty string: its length is 10, with the slashes already in place
    // between spaces.
    EXPECT_EQ(bytes[52], 10);
    EXPECT_EQ(std::string(bytes.begin() + 53, bytes.begin() + 63), "  /  /    ");
    EXPECT_EQ(bytes[63], 0);
    EXPECT_EQ(bytes[64], 0);
    EXPECT_EQ(record.LastPlayed.Value(), "  /  /    ");
}

TEST(PlayerRecordTest, FieldsSitAtTheirOffsetsLittleEndian) {
    PlayerRecord record;
    BlankPlayer(record);
    record.PlayerNumber = 0x0201;
    record.PlayerName.Set("Ann");
    record.TurnOnFactor = 25;
    // Four different bytes make the order visible: 0x04030201 has to be stored as 1, 2, 3, 4.
    // Unlike a question's 16-bit counts, a player's counts take four bytes each.
    record.LastQuestion = 0x04030201;
    record.TimesRight = -1;
    record.TimesWrong = 0x7F000010;
    record.PlayerSex = 2;
    record.LastPlayed.Set("01/02/1995");
    record.Recycled = 1;
    record.PartnerSex = 3;

    const PlayerBytes bytes = EncodePlayer(record);
    EXPECT_EQ(bytes[0], 0x01);
    EXPECT_EQ(bytes[1], 0x02);
    EXPECT_EQ(bytes[2], 3);
    EXPECT_EQ(std::string(bytes.begin() + 3, bytes.begin() + 6), "Ann");
    EXPECT_EQ(bytes[38], 25);
    EXPECT_EQ((std::array<std::uint8_t, 4>{bytes[39], bytes[40], bytes[41], bytes[42]}),
              (std::array<std::uint8_t, 4>{1, 2, 3, 4}));
    EXPECT_EQ((std::array<std::uint8_t, 4>{bytes[43], bytes[44], bytes[45], bytes[46]}),
              (std::array<std::uint8_t, 4>{0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ((std::array<std::uint8_t, 4>{bytes[47], bytes[48], bytes[49], bytes[50]}),
              (std::array<std::uint8_t, 4>{0x10, 0, 0, 0x7F}));
    EXPECT_EQ(bytes[51], 2);
    EXPECT_EQ(bytes[52], 10);
    EXPECT_EQ(std::string(bytes.begin() + 53, bytes.begin() + 63), "01/02/1995");
    EXPECT_EQ(bytes[63], 1);
    EXPECT_EQ(bytes[64], 3);
    EXPECT_EQ(DecodePlayer(bytes), record);
}

TEST(PlayerRecordTest, RecordReadAndWrittenBackKeepsEveryByte) {
    PlayerBytes bytes = Pattern<PlayerRecordSize>();
    // Byte 52 is the date's length. As with question lines, the value is limited to its room while
    // the stored 200 is kept for writing back.
    bytes[52] = 200;
    const PlayerRecord record = DecodePlayer(bytes);
    EXPECT_EQ(record.LastPlayed.Value().size(), DateRoom);
    EXPECT_EQ(EncodePlayer(record), bytes);
}

// Gives each test its own directory and clears any armed file failure afterwards, so that it
// cannot strike an operation of a later test.
class RecordFileTest : public ::testing::Test {
protected:
    void TearDown() override { platform::FailFileOperation(0, 0); }

    // A file of the given length whose bytes are numbered.
    std::string FileOfLength(std::size_t length) {
        // Each call overwrites the same records.dat, so an earlier file of this fixture does not
        // outlive the next call.
        std::string bytes(length, '\0');
        for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<char>(i % 251);
        dir.Write("records.dat", bytes);
        return dir / "records.dat";
    }

    ScratchDirectory dir;
};

TEST_F(RecordFileTest, CountsWholeRecordsOnly) {
    // The lengths sit on both sides of the 483-byte boundaries: 482 is one byte short of a record,
    // 965 one short of two, and 483 * 5 + 100 = 2515 still counts as 5.
    const struct {
        std::size_t length;
        std::int32_t records;
    } cases[] = {{0, 0}, {482, 0}, {483, 1}, {484, 1}, {965, 1}, {966, 2}, {483 * 5 + 100, 5}};
    for (const auto& c : cases) {
        RecordFile file(QuestionRecordSize);
        ASSERT_EQ(file.Open(FileOfLength(c.length)), platform::DosOk);
        EXPECT_EQ(file.RecordCount(), c.records) << c.length << " bytes";
    }
    // A file that was never opened counts as empty rather than as an error.
    RecordFile closed(QuestionRecordSize);
    EXPECT_EQ(closed.RecordCount(), 0);
}

TEST_F(RecordFileTest, ReadsWritesAppendsAndTruncatesByPosition) {
    RecordFile file(PlayerRecordSize);
    ASSERT_EQ(file.Create(dir / "PLAYERS.DAT"), platform::DosOk);
    for (std::uint8_t n = 0; n < 3; ++n) {
        const auto record = Filled<PlayerRecordSize>(n);
        // Positions start at 0, so the record count is the position just past the end, and writing
        // there lengthens the file by one record.
        ASSERT_EQ(file.Write(file.RecordCount(), record), platform::DosOk);  // appends
    }
    EXPECT_EQ(file.RecordCount(), 3);
    EXPECT_EQ(std::filesystem::file_size(dir / "PLAYERS.DAT"), 3 * PlayerRecordSize);

    ASSERT_EQ(file.Write(1, Filled<PlayerRecordSize>(9)), platform::DosOk);  // in place
    PlayerBytes read{};
    ASSERT_EQ(file.Read(1, read), platform::DosOk);
    EXPECT_EQ(read, Filled<PlayerRecordSize>(9));
    // Record 2 is read as well, to show that the write at position 1 did not spill into its
    // neighbour.
    ASSERT_EQ(file.Read(2, read), platform::DosOk);
    EXPECT_EQ(read, Filled<PlayerRecordSize>(2));
    EXPECT_EQ(file.Read(3, read), platform::DosShortRead);

    // The argument is the number of records to keep, so position 0 stays and position 1 is now
    // past the end.
    ASSERT_EQ(file.Truncate(1), platform::DosOk);
    EXPECT_EQ(file.RecordCount(), 1);
    EXPECT_EQ(file.Read(1, read), platform::DosShortRead);
    ASSERT_EQ(file.Close(), platform::DosOk);
    EXPECT_EQ(std::filesystem::file_size(dir / "PLAYERS.DAT"), PlayerRecordSize);
}

TEST_F(RecordFileTest, AppendThatFailsPartWayLeavesOnlyWholeRecords) {
    const std::string path = FileOfLength(2 * QuestionRecordSize);
    const std::string before = dir.Read("records.dat");
    // A file size limit lets the disk take part of the record, as a full one does.
    const int result = testing_support::RunInChild([&] {
        // By default SIGXFSZ ends the process when a write passes the size limit. Ignored, it lets
        // the write come back with a result the code can report.
        std::signal(SIGXFSZ, SIG_IGN);
        // The file already holds 966 bytes, so the limit of 1141 leaves room for 175 of the new
        // record's 483. It is set in the child because it holds for the whole process and would
        // hamper the tests that follow.
        const rlimit limit{2 * QuestionRecordSize + 175, 2 * QuestionRecordSize + 175};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        RecordFile file(QuestionRecordSize);
        // The added 200 keeps a failure to open apart from the error of the write under test.
        if (const int error = file.Open(path)) return 200 + error;
        return file.Write(2, Pattern<QuestionRecordSize>());
    });
    EXPECT_EQ(result, platform::DosShortWrite);
    // The 175 bytes that fitted must be gone again, or the file would end in a partial record.
    EXPECT_EQ(dir.Read("records.dat"), before);
}

TEST_F(RecordFileTest, ReadOfAPartialLastRecordIsAShortRead) {
    RecordFile file(QuestionRecordSize);
    // Position 0 is a whole record; position 1 has only 100 bytes behind it.
    ASSERT_EQ(file.Open(FileOfLength(QuestionRecordSize + 100)), platform::DosOk);
    QuestionBytes read{};
    EXPECT_EQ(file.Read(1, read), platform::DosShortRead);
}

TEST_F(RecordFileTest, OpenOfAMissingFileIsFileNotFound) {
    RecordFile file(QuestionRecordSize);
    EXPECT_EQ(file.Open(dir / "QUESTION.DAT"), platform::DosFileNotFound);
    EXPECT_FALSE(file.IsOpen());
}

TEST_F(RecordFileTest, EachOperationIsOneFileOperation) {
    RecordFile file(PlayerRecordSize);
    ASSERT_EQ(file.Open(FileOfLength(2 * PlayerRecordSize)), platform::DosOk);
    PlayerBytes read{};
    // Counting starts here, after the open, so the second read is the one that fails. The fault
    // strikes once: the same read succeeds when repeated.
    platform::FailFileOperation(2, platform::DosShortRead);
    EXPECT_EQ(file.Read(0, read), platform::DosOk);
    EXPECT_EQ(file.Read(1, read), platform::DosShortRead);
    EXPECT_EQ(file.Read(1, read), platform::DosOk);
}

// QuestionBank and PlayerFile are not members of the fixture and keep their state from test to
// test, so they are closed here before the base class clears the injected failure.
class DataFilesTest : public RecordFileTest {
protected:
    void TearDown() override {
        QuestionBank.Close();
        PlayerFile.Close();
        RecordFileTest::TearDown();
    }
};

TEST_F(DataFilesTest, CountsAreRecordsMinusThePlaceholderNeverBelowZero) {
    dir.Write("QUESTION.DAT", "");
    dir.Write("PLAYERS.DAT", std::string(PlayerRecordSize * 4 + 7, '\0'));
    ASSERT_EQ(QuestionBank.Open(dir / "QUESTION.DAT"), platform::DosOk);
    ASSERT_EQ(PlayerFile.Open(dir / "PLAYERS.DAT"), platform::DosOk);
    // An empty file has no placeholder to subtract, and the count stays at 0 instead of becoming
    // -1.
    EXPECT_EQ(QuestionCount(), 0);
    EXPECT_EQ(PlayerFile.RecordCount(), 4);

    // The file is rewritten while QuestionBank stays open, so the count has to follow the present
    // length and not one remembered from the open. One record and a stray byte is just the
    // placeholder, hence 0.
    dir.Write("QUESTION.DAT", std::string(QuestionRecordSize + 1, '\0'));
    EXPECT_EQ(QuestionCount(), 0);
    dir.Write("QUESTION.DAT", std::string(QuestionRecordSize * 2, '\0'));
    EXPECT_EQ(QuestionCount(), 1);
}

TEST_F(DataFilesTest, TypedRecordsGoThroughTheirFiles) {
    ASSERT_EQ(QuestionBank.Create(dir / "QUESTION.DAT"), platform::DosOk);
    ASSERT_EQ(PlayerFile.Create(dir / "PLAYERS.DAT"), platform::DosOk);

    QuestionRecord question;
    BlankQuestion(question);
    // The placeholder at position 0 goes in first, which makes position 1 the end of the file and
    // the next write an append.
    ASSERT_EQ(WriteQuestion(0, question), platform::DosOk);
    question.QuestionNumber = 1;
    question.QuestionLine1.Set("Which planet is known as");
    question.TimesWrong = -1;
    ASSERT_EQ(WriteQuestion(1, question), platform::DosOk);
    EXPECT_EQ(std::filesystem::file_size(dir / "QUESTION.DAT"), 2 * QuestionRecordSize);
    EXPECT_EQ(QuestionCount(), 1);

    QuestionRecord readQuestion;
    ASSERT_EQ(ReadQuestion(1, readQuestion), platform::DosOk);
    EXPECT_EQ(readQuestion, question);

    PlayerRecord player;
    BlankPlayer(player);
    player.PlayerName.Set("Ann");
    ASSERT_EQ(WritePlayer(0, player), platform::DosOk);
    PlayerRecord readPlayer;
    ASSERT_EQ(ReadPlayer(0, readPlayer), platform::DosOk);
    EXPECT_EQ(readPlayer, player);

    // A failed read leaves the record as it was.
    PlayerRecord untouched = readPlayer;
    // Only position 0 was written, so this read is past the end.
    EXPECT_EQ(ReadPlayer(1, untouched), platform::DosShortRead);
    EXPECT_EQ(untouched, readPlayer);
}

}  // namespace
}  // namespace data
