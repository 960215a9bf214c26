// The commands run on real files in a scratch directory: what they write,
// what they say and their exit codes, and every byte of the files after a
// failure.
#include "commands/run_command.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "data/data_files.h"
#include "data/question_record.h"
#include "platform/dos_error.h"
#include "platform/dos_file.h"
#include "support/child_process.h"
#include "support/file_bytes.h"
#include "support/hard_links.h"
#include "support/scratch_directory.h"
#include "support/question_bank_bytes.h"
#include "support/toolkit_fixture.h"

namespace {

using commands::Command;
using commands::CommandLine;
using testing_support::FileBytes;
using testing_support::PutFile;

// The number stays as BlankQuestion sets it, because BankBytes numbers the questions. The answers
// are a, b, c and d, the same that Block writes, so Question("one") and Block("one") describe one
// question in the two formats.
data::QuestionRecord Question(const std::string& text, std::uint8_t right = 2) {
    data::QuestionRecord question;
    data::BlankQuestion(question);
    question.QuestionLine1.Set(text);
    for (int i = 0; i < 4; ++i) question.Answers[i].Set(std::string(1, static_cast<char>('a' + i)));
    question.CorrectAnswer = right;
    return question;
}

// Works on a copy and numbers it by position from 1, whatever number a record had before, so a
// test just lists the questions in the order the bank should hold them.
std::string BankBytes(const std::vector<data::QuestionRecord>& questions) {
    std::vector<data::QuestionRecord> numbered = questions;
    for (std::size_t n = 0; n < numbered.size(); ++n) numbered[n].QuestionNumber = static_cast<std::uint16_t>(n + 1);
    return testing_support::QuestionBankBytes(numbered);
}

// What a bank file holds that counts: its size and each record's fields as
// read back (bytes past a string's length carry no meaning).
struct BankContents {
    // Compared as well as the records, because a last record that is cut short adds nothing to
    // them and would go unnoticed.
    std::size_t size = 0;
    std::vector<data::QuestionRecord> records;
    bool operator==(const BankContents&) const = default;
};

// GoogleTest finds this by its name and the argument's type, and uses it to print a failed
// comparison as a size, numbers and first lines rather than raw bytes.
void PrintTo(const BankContents& bank, std::ostream* os) {
    *os << bank.size << " bytes:";
    for (const data::QuestionRecord& record : bank.records) {
        *os << " [" << record.QuestionNumber << " " << record.QuestionLine1.Value() << "]";
    }
}

// Decodes the whole records and drops a remainder: 1000 bytes give records at 0 and 483, and the
// last 34 bytes show only in size. Each record is rebuilt on a blank one from its values, so
// leftover bytes behind a short string cannot make two equal questions differ.
BankContents Contents(const std::string& bytes) {
    BankContents bank;
    bank.size = bytes.size();
    for (std::size_t at = 0; at + data::QuestionRecordSize <= bytes.size(); at += data::QuestionRecordSize) {
        data::QuestionBytes record{};
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), record.size(), record.begin());
        data::QuestionRecord question = data::DecodeQuestion(record);
        // Only what the length bytes cover is compared.
        data::QuestionRecord cleaned;
        data::BlankQuestion(cleaned);
        cleaned.QuestionNumber = question.QuestionNumber;
        cleaned.QuestionLine1.Set(question.QuestionLine1.Value());
        cleaned.QuestionLine2.Set(question.QuestionLine2.Value());
        for (std::size_t i = 0; i < 4; ++i) cleaned.Answers[i].Set(question.Answers[i].Value());
        cleaned.CorrectAnswer = question.CorrectAnswer;
        cleaned.TimesRight = question.TimesRight;
        cleaned.TimesWrong = question.TimesWrong;
        cleaned.Reserved = question.Reserved;
        bank.records.push_back(cleaned);
    }
    return bank;
}

BankContents BankFile() { return Contents(FileBytes("QUESTION.DAT")); }

// One question as the text file holds it, in ten lines: the question, an empty second line, four
// answers, the right answer, two zeros and an empty closing line. right is a string so that a test
// can put a blank or a tab after the digit.
std::string Block(const std::string& text, const std::string& right = "2") {
    return text + "\r\n\r\na\r\nb\r\nc\r\nd\r\n" + right + "\r\n0\r\n0\r\n\r\n";
}

class CommandTest : public testing_support::ToolkitTest {
protected:
    // The fault is cleared first, so that neither the close nor the base class meets it when a
    // test ended early. QuestionBank is global, so one left open would reach the next test.
    void TearDown() override {
        platform::FailFileOperation(0, 0);
        if (data::QuestionBank.IsOpen()) data::QuestionBank.Close();
        testing_support::ToolkitTest::TearDown();
    }

    // Clears both streams, so that the expectations after it see only the last run.
    int RunLine(const CommandLine& line) {
        out.str("");
        errors.str("");
        return commands::RunCommand(line, out, errors, false);
    }

    static CommandLine Export(const std::string& file,
                              platform::TextEncoding encoding = platform::TextEncoding::Cp437) {
        CommandLine line;
        line.command = Command::Export;
        line.file = file;
        line.encoding = encoding;
        return line;
    }

    // Auto is the default here and Cp437 in Export, the same defaults that the command line gives
    // these two commands.
    static CommandLine Import(data::ImportMode mode, const std::string& file,
                              platform::TextEncoding encoding = platform::TextEncoding::Auto) {
        CommandLine line;
        line.command = Command::Import;
        line.mode = mode;
        line.file = file;
        line.encoding = encoding;
        return line;
    }

    // Sorted, because a directory is listed in no fixed order and the lists are compared whole.
    // Equal lists before and after a run show that no temporary, backup or journal was left
    // behind.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(directory)) names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::ostringstream out;
    std::ostringstream errors;
};

// In code page 437 the byte 0x82 is an e with an acute accent and 0x7F the house sign, so the
// UTF-8 file must hold C3 A9 and E2 8C 82 where the Cp437 file keeps the bytes as they are. The
// first question is spelled out in full because its answers are 1 to 4, while Block writes a to d.
TEST_F(CommandTest, ExportWritesTheScreensBytesInEitherEncoding) {
    data::QuestionRecord question = Question("A?", 3);
    for (int i = 0; i < 4; ++i) question.Answers[i].Set(std::string(1, static_cast<char>('1' + i)));
    data::QuestionRecord accented = Question("caf\x82 \x7F", 1);
    PutFile("QUESTION.DAT", BankBytes({question, accented}));
    const std::string bank = FileBytes("QUESTION.DAT");

    EXPECT_EQ(RunLine(Export("q.txt")), commands::ExitDone);
    EXPECT_EQ(errors.str(), "");
    EXPECT_EQ(FileBytes("q.txt"), "A?\r\n\r\n1\r\n2\r\n3\r\n4\r\n3\r\n0\r\n0\r\n\r\n" + Block("caf\x82 \x7F", "1"));

    EXPECT_EQ(RunLine(Export("u.txt", platform::TextEncoding::Utf8)), commands::ExitDone);
    EXPECT_EQ(FileBytes("u.txt"),
              "A?\r\n\r\n1\r\n2\r\n3\r\n4\r\n3\r\n0\r\n0\r\n\r\n" + Block("caf\xC3\xA9 \xE2\x8C\x82", "1"));
    EXPECT_EQ(FileBytes("QUESTION.DAT"), bank);
    EXPECT_FALSE(data::QuestionBank.IsOpen());
}

// A question holding a code that a code page 437 file cannot give back is
// still written, but named, and the export exits 1; in UTF-8 the same
// codes go as their glyphs and the export succeeds.
TEST_F(CommandTest, ExportNamesTheQuestionsWhoseCodesDoNotReadBack) {
    PutFile("QUESTION.DAT", BankBytes({Question("plain"), Question("two\r\nlines"), Question("esc \x1b[2J")}));
    EXPECT_EQ(RunLine(Export("q.txt")), commands::ExitFailed);
    EXPECT_EQ(errors.str(),
              "sparked: export: 2 questions hold codes (CR, LF, Ctrl-Z, Esc or NUL) that\n"
              "sparked: export: the file cannot give back as they are: 2, 3.\n");
    EXPECT_EQ(FileBytes("q.txt"), Block("plain") + Block("two\r\nlines") + Block("esc \x1b[2J"));

    EXPECT_EQ(RunLine(Export("u.txt", platform::TextEncoding::Utf8)), commands::ExitDone);
    EXPECT_EQ(errors.str(), "");
    EXPECT_NE(FileBytes("u.txt").find("two\xE2\x99\xAA\xE2\x97\x99lines\r\n"), std::string::npos);
    EXPECT_NE(FileBytes("u.txt").find("esc \xE2\x86\x90[2J\r\n"), std::string::npos);

    // Read back as UTF-8, the codes are the bytes they were.
    EXPECT_EQ(RunLine(Import(data::ImportMode::Overwrite, "u.txt")), commands::ExitDone);
    EXPECT_EQ(BankFile(), Contents(BankBytes({Question("plain"), Question("two\r\nlines"), Question("esc \x1b[2J")})));
}

// No case may change the directory, so all of them share one set of files. The end of the message
// tells the outcomes apart: the old file is kept when there was one to replace, and no file is
// written when the target was new.
TEST_F(CommandTest, ExportFailuresSayWhatFailedAndLeaveEveryFileAsItWas) {
    PutFile("QUESTION.DAT", BankBytes({Question("one"), Question("two")}));
    PutFile("PLAYERS.DAT", "players");
    PutFile("old.txt", "the old file\r\n");
    PutFile("SPARKIT.CFG", "NorVale BBS\r\n");
    const struct {
        const char* description;
        std::string file;
        int failAt;  // the file operation that fails, 0 for none
        int error;
        std::string message;
    } cases[] = {
        {"a data file", "players.dat", 0, 0, "sparked: export: players.dat: is a data file, never written over; nothing written\n"},
        {"the game's configuration", "SPARKIT.CFG", 0, 0,
         "sparked: export: SPARKIT.CFG: is a data file, never written over; nothing written\n"},
        {"a missing directory", "nodir/q.txt", 0, 0,
         "sparked: export: nodir/q.txt: path not found (DOS error 3); nothing written\n"},
        {"a full disk on the old file", "old.txt", 8, platform::DosShortWrite,
         "sparked: export: old.txt: write failed or disk full (DOS error 101); the old file is kept\n"},
        {"a failed read of the bank", "new.txt", 6, platform::DosShortRead,
         "sparked: export: new.txt: read failed (DOS error 100); no file written\n"},
    };
    const std::vector<std::string> names = Names();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        const std::string bank = FileBytes("QUESTION.DAT");
        // With FromThenOn the operations after the chosen one fail as well, as on a disk that
        // stays full. failAt counts file operations, so a change in how many an export makes moves
        // these numbers.
        if (c.failAt > 0) platform::InjectFileFault(c.failAt, c.error, platform::FaultKind::FromThenOn);
        EXPECT_EQ(RunLine(Export(c.file)), commands::ExitFailed);
        platform::FailFileOperation(0, 0);
        EXPECT_EQ(errors.str(), c.message);
        EXPECT_EQ(FileBytes("QUESTION.DAT"), bank);
        EXPECT_EQ(FileBytes("PLAYERS.DAT"), "players");
        EXPECT_EQ(FileBytes("old.txt"), "the old file\r\n");
        EXPECT_EQ(FileBytes("SPARKIT.CFG"), "NorVale BBS\r\n");
        EXPECT_EQ(Names(), names);
    }
}

// The export must not create the bank it fails to find, nor leave an empty q.txt.
TEST_F(CommandTest, ExportWithoutABankCreatesNothing) {
    EXPECT_EQ(RunLine(Export("q.txt")), commands::ExitFailed);
    EXPECT_EQ(errors.str(), "sparked: export: QUESTION.DAT: file not found (DOS error 2); nothing written\n");
    EXPECT_EQ(Names(), std::vector<std::string>{});
}

// Starts from three questions: Append makes five, then Overwrite leaves only the two of the file.
// Both runs report 2, the number stored and not the number the bank holds.
TEST_F(CommandTest, ImportStoresAsTheScreenDoesAndSaysHowMany) {
    PutFile("QUESTION.DAT", BankBytes({Question("old 1"), Question("old 2"), Question("old 3")}));
    const std::string before = FileBytes("QUESTION.DAT");
    PutFile("in.txt", Block("new 1") + Block("new 2"));

    EXPECT_EQ(RunLine(Import(data::ImportMode::Append, "in.txt")), commands::ExitDone);
    EXPECT_EQ(errors.str(), "sparked: import: stored 2 questions\n");
    const std::string appended = FileBytes("QUESTION.DAT");
    EXPECT_EQ(Contents(appended), Contents(BankBytes({Question("old 1"), Question("old 2"), Question("old 3"),
                                                      Question("new 1"), Question("new 2")})));
    EXPECT_EQ(appended.substr(0, before.size()), before);  // the old questions are not touched

    EXPECT_EQ(RunLine(Import(data::ImportMode::Overwrite, "in.txt")), commands::ExitDone);
    EXPECT_EQ(errors.str(), "sparked: import: stored 2 questions\n");
    EXPECT_EQ(BankFile(), Contents(BankBytes({Question("new 1"), Question("new 2")})));
    EXPECT_FALSE(data::QuestionBank.IsOpen());
    // The backup is the bank as it stood just before the Overwrite, with five questions, not the
    // first one with three. A run with nothing to warn of does not mention it in its messages.
    EXPECT_EQ(FileBytes("QUESTION.DAT~"), appended);
}

// An import journal that is not one SparkEd wrote whole is set aside, not
// applied, and the import goes on into the bank as it stands.
TEST_F(CommandTest, ImportSetsAsideAnImportJournalThatDoesNotFit) {
    PutFile("QUESTION.DAT", BankBytes({Question("old")}));
    PutFile(".QUESTION.DAT.import", "not a journal of SparkEd's making");
    PutFile("in.txt", Block("new"));
    EXPECT_EQ(RunLine(Import(data::ImportMode::Append, "in.txt")), commands::ExitDone);
    EXPECT_EQ(errors.str(),
              "sparked: import: QUESTION.DAT: an import journal that does not fit it or its backup was set aside as "
              ".QUESTION.DAT.import.set-aside; the bank may be half imported\n"
              "sparked: import: stored 1 question\n");
    EXPECT_EQ(BankFile(), Contents(BankBytes({Question("old"), Question("new")})));
    EXPECT_EQ(FileBytes(".QUESTION.DAT.import.set-aside"), "not a journal of SparkEd's making");
    EXPECT_FALSE(std::filesystem::exists(".QUESTION.DAT.import"));
}

TEST_F(CommandTest, ImportIntoAMissingBankCreatesItAsTheEditorWould) {
    PutFile("in.txt", Block("only"));
    EXPECT_EQ(RunLine(Import(data::ImportMode::Append, "in.txt")), commands::ExitDone);
    EXPECT_EQ(BankFile(), Contents(BankBytes({Question("only")})));
}

TEST_F(CommandTest, ImportOfUtf8CountsWhatCodePage437CannotShow) {
    PutFile("QUESTION.DAT", BankBytes({}));
    PutFile("in.txt", "\xEF\xBB\xBF" + Block("It\xE2\x80\x99s caf\xC3\xA9 \xE2\x82\xAC" "5"));
    EXPECT_EQ(RunLine(Import(data::ImportMode::Append, "in.txt")), commands::ExitDone);
    EXPECT_EQ(errors.str(),
              "sparked: import: Read as UTF-8.\n"
              "sparked: import: 1 character of the file is not in code page 437\n"
              "sparked: import: and was stored as \"?\"; the first is in question 1.\n"
              "sparked: import: stored 1 question\n");
    EXPECT_EQ(BankFile(), Contents(BankBytes({Question("It's caf\x82 ?5")})));

    // Read as code page 437 the same file keeps its bytes.
    EXPECT_EQ(RunLine(Import(data::ImportMode::Overwrite, "in.txt", platform::TextEncoding::Cp437)),
              commands::ExitDone);
    EXPECT_EQ(BankFile(), Contents(BankBytes({Question("It\xE2\x80\x99s caf\xC3\xA9 \xE2\x82\xAC" "5")})));
}

// Two DOS packs joined with cat: the questions before the Ctrl-Z are stored,
// and the command says what was left unread and exits 1.
TEST_F(CommandTest, ImportStoppedByACtrlZSaysSoAndFails) {
    PutFile("QUESTION.DAT", BankBytes({}));
    PutFile("joined.txt", Block("one") + Block("two") + "\x1a" + Block("three"));
    EXPECT_EQ(RunLine(Import(data::ImportMode::Append, "joined.txt")), commands::ExitFailed);
    EXPECT_EQ(errors.str(),
              "sparked: import: The file ends at a Ctrl-Z on line 21;\n"
              "sparked: import: 10 lines after it were not read.\n"
              "sparked: import: stored 2 questions\n");
    EXPECT_EQ(BankFile(), Contents(BankBytes({Question("one"), Question("two")})));
}

TEST_F(CommandTest, ImportReadsTheEncodingAsked) {
    PutFile("QUESTION.DAT", BankBytes({}));
    PutFile("win.txt", Block("Caf\xE9 \x93noir\x94"));
    EXPECT_EQ(RunLine(Import(data::ImportMode::Overwrite, "win.txt", platform::TextEncoding::Windows1252)),
              commands::ExitDone);
    EXPECT_EQ(BankFile(), Contents(BankBytes({Question("Caf\x82 \"noir\"")})));
    EXPECT_EQ(RunLine(Import(data::ImportMode::Overwrite, "win.txt", platform::TextEncoding::Latin1)),
              commands::ExitDone);
    EXPECT_EQ(errors.str(),
              "sparked: import: Read as Latin-1.\n"
              "sparked: import: 2 characters of the file are not in code page 437\n"
              "sparked: import: and were stored as \"?\"; the first is in question 1.\n"
              "sparked: import: The previous bank is kept in QUESTION.DAT~.\n"
              "sparked: import: stored 1 question\n");
    EXPECT_EQ(BankFile(), Contents(BankBytes({Question("Caf\x82 ?noir?")})));
}

// With -C the file is looked for in that directory: a name not found says
// where it was looked for.
TEST_F(CommandTest, AFileNotFoundUnderMinusCNamesThePathLookedAt) {
    PutFile("QUESTION.DAT", BankBytes({}));
    CommandLine line = Import(data::ImportMode::Append, "pack1.txt");
    line.directory = "/srv/bbs";
    EXPECT_EQ(RunLine(line), commands::ExitFailed);
    EXPECT_EQ(errors.str(), "sparked: import: pack1.txt: file not found (DOS error 2); looked for as " +
                                (std::filesystem::current_path() / "pack1.txt").string() +
                                "; the bank is unchanged\n");
}

TEST_F(CommandTest, ImportRefusalsLeaveTheBankUntouched) {
    std::filesystem::create_directory("adir");
    PutFile("wide.txt", std::string("\xFF\xFEQ\0u\0", 6));
    PutFile("empty.txt", "");
    PutFile("SPARKIT.CFG", "My BBS\r\nSYSOP\r\n5\r\n");
    PutFile("pack.zip", std::string("PK\x03\x04\x14\0\0\0\x08\0", 10) + Block("inside"));
    PutFile("wide16.txt", std::string("Q\0u\0\r\0\n\0", 8));
    const struct {
        const char* description;
        data::ImportMode mode;
        std::string file;
        std::string message;
    } cases[] = {
        {"a missing file", data::ImportMode::Append, "missing.txt",
         "sparked: import: missing.txt: file not found (DOS error 2); the bank is unchanged\n"},
        {"a directory", data::ImportMode::Overwrite, "adir",
         "sparked: import: adir: access denied (DOS error 5); the bank is unchanged\n"},
        {"UTF-16", data::ImportMode::Overwrite, "wide.txt",
         "sparked: import: wide.txt: is in UTF-16; save it as UTF-8 (DOS error 13); the bank is unchanged\n"},
        {"no question to overwrite with", data::ImportMode::Overwrite, "empty.txt",
         "sparked: import: empty.txt: no question found; the bank is unchanged\n"},
        {"the bank itself", data::ImportMode::Overwrite, "./QUESTION.DAT",
         "sparked: import: ./QUESTION.DAT: is a data file, never read as questions; the bank is unchanged\n"},
        {"the bank by another case", data::ImportMode::Append, "question.dat",
         "sparked: import: question.dat: is a data file, never read as questions; the bank is unchanged\n"},
        {"the game's configuration", data::ImportMode::Append, "SPARKIT.CFG",
         "sparked: import: SPARKIT.CFG: is a data file, never read as questions; the bank is unchanged\n"},
        {"an archive never unpacked", data::ImportMode::Append, "pack.zip",
         "sparked: import: pack.zip is not a text file; the bank is unchanged\n"},
        {"UTF-16 without its byte order mark", data::ImportMode::Overwrite, "wide16.txt",
         "sparked: import: wide16.txt is not a text file; the bank is unchanged\n"},
    };
    PutFile("QUESTION.DAT", BankBytes({Question("kept")}));
    const std::string bank = FileBytes("QUESTION.DAT");
    const std::vector<std::string> names = Names();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        EXPECT_EQ(RunLine(Import(c.mode, c.file)), commands::ExitFailed);
        EXPECT_EQ(errors.str(), c.message);
        EXPECT_EQ(FileBytes("QUESTION.DAT"), bank);
        EXPECT_EQ(Names(), names);
    }
    // Nothing was there to import into: the bank is not made either.
    std::filesystem::remove("QUESTION.DAT");
    EXPECT_EQ(RunLine(Import(data::ImportMode::Append, "missing.txt")), commands::ExitFailed);
    EXPECT_FALSE(std::filesystem::exists("QUESTION.DAT"));
}

// A shuffle a kill cut short mid-swap is finished before the questions are
// added, as the editor's start-up would finish it.
TEST_F(CommandTest, ImportFinishesAShuffleCutShortFirst) {
    PutFile("QUESTION.DAT", BankBytes({Question("one"), Question("two"), Question("three")}));
    PutFile("in.txt", Block("new"));
    // Leaves the swap of questions 1 and 3 half done, with its journal in place. Once the import
    // has completed it, "three" is first, "two" still second and "one" third, and the new question
    // gets number 4.
    testing_support::CutAShuffleShort(1, 3);
    EXPECT_EQ(RunLine(Import(data::ImportMode::Append, "in.txt")), commands::ExitDone);
    EXPECT_EQ(errors.str(),
              "sparked: import: QUESTION.DAT: the last swap of a shuffle that was cut short is finished\n"
              "sparked: import: stored 1 question\n");
    data::QuestionRecord first = Question("three");
    data::QuestionRecord third = Question("one");
    first.QuestionNumber = 1;
    third.QuestionNumber = 3;
    data::QuestionRecord second = Question("two");
    second.QuestionNumber = 2;
    data::QuestionRecord added = Question("new");
    added.QuestionNumber = 4;
    // Compares the bytes and not just the Contents, so the finished swap must leave whole,
    // correctly numbered records.
    EXPECT_EQ(FileBytes("QUESTION.DAT"), BankBytes({first, second, third, added}));
    EXPECT_FALSE(std::filesystem::exists(".QUESTION.DAT.shuffle"));
}

// A bank a kill left in the middle of a swap holds one question twice: its
// export would carry that on, so it is refused until the editor's start (or
// an import) has finished the swap.
TEST_F(CommandTest, ExportRefusesABankWithAShuffleCutShort) {
    PutFile("QUESTION.DAT", BankBytes({Question("one"), Question("two"), Question("three")}));
    testing_support::CutAShuffleShort(1, 3);
    const std::string bank = FileBytes("QUESTION.DAT");
    const std::string journal = FileBytes(".QUESTION.DAT.shuffle");
    const std::vector<std::string> names = Names();
    for (const std::string file : {"q.txt", "-"}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(RunLine(Export(file)), commands::ExitFailed);
        EXPECT_EQ(errors.str(),
                  "sparked: export: QUESTION.DAT: a shuffle was cut short, or is under way (.QUESTION.DAT.shuffle "
                  "is there); until SparkEd is started to finish it, a question may stand in it twice; nothing "
                  "written\n");
        EXPECT_EQ(out.str(), "");
        EXPECT_EQ(FileBytes("QUESTION.DAT"), bank);
        EXPECT_EQ(FileBytes(".QUESTION.DAT.shuffle"), journal);
        EXPECT_EQ(Names(), names);
    }
}

// So does it while a kill has left an import's journal: the bank may be
// half imported until SparkEd, an import or a check undoes it.
TEST_F(CommandTest, ExportRefusesABankWithAnImportCutShort) {
    PutFile("QUESTION.DAT", BankBytes({Question("one")}));
    PutFile(".QUESTION.DAT.import", "an import's journal");
    const std::vector<std::string> names = Names();
    EXPECT_EQ(RunLine(Export("q.txt")), commands::ExitFailed);
    EXPECT_EQ(errors.str(),
              "sparked: export: QUESTION.DAT: an import was cut short, or is under way (.QUESTION.DAT.import is "
              "there); until SparkEd, sparked import or sparked check undoes it, it may be half imported; nothing "
              "written\n");
    EXPECT_EQ(FileBytes("QUESTION.DAT"), BankBytes({Question("one")}));
    EXPECT_EQ(Names(), names);
}

// A second RecordFile in this same process plays the editor, so the test needs a lock that keeps
// two opens of one file apart even within a process. The refusal must come before an Overwrite has
// changed a byte.
TEST_F(CommandTest, ImportIsRefusedWhileAnEditorHoldsTheBank) {
    PutFile("QUESTION.DAT", BankBytes({Question("kept")}));
    PutFile("in.txt", Block("new"));
    data::RecordFile editor{data::QuestionRecordSize};
    ASSERT_EQ(editor.Open("QUESTION.DAT"), platform::DosOk);
    ASSERT_TRUE(editor.LockAgainstOtherEditors());
    EXPECT_EQ(RunLine(Import(data::ImportMode::Overwrite, "in.txt")), commands::ExitFailed);
    EXPECT_EQ(errors.str(), "sparked: import: QUESTION.DAT: in use by another SparkEd; nothing imported\n");
    EXPECT_EQ(FileBytes("QUESTION.DAT"), BankBytes({Question("kept")}));
    editor.Close();
}

// A bank that cannot take the second question is left as the import
// screen leaves it: cut after the questions stored, the old bank in its backup.
TEST_F(CommandTest, FailedImportSaysWhereItStoppedAndWhatTheBankHolds) {
    PutFile("QUESTION.DAT", BankBytes({Question("old 1"), Question("old 2"), Question("old 3")}));
    const std::string before = FileBytes("QUESTION.DAT");
    PutFile("in.txt", Block("new 1") + Block("new 2") + Block("new 3"));

    // Each file operation in turn fails, until the one that is the second
    // question's write: how many come before it is the units' business.
    bool failed = false;
    // Tries k = 1, 2, 3 and so on until the message is the wanted one, a failed write to
    // QUESTION.DAT after 1 question. Runs that fail elsewhere, or not at all, are passed over. The
    // limit of 80 keeps the loop finite if that message never comes.
    for (int k = 1; k < 80 && !failed; ++k) {
        // An earlier pass may have changed the bank or made a backup. Both are put back, since a
        // leftover backup could satisfy the check on QUESTION.DAT~ by itself.
        PutFile("QUESTION.DAT", before);
        std::filesystem::remove("QUESTION.DAT~");
        platform::FailFileOperation(k, platform::DosShortWrite);
        const int code = RunLine(Import(data::ImportMode::Overwrite, "in.txt"));
        platform::FailFileOperation(0, 0);
        if (code != commands::ExitFailed || errors.str().find("QUESTION.DAT: write failed") == std::string::npos ||
            errors.str().find("after 1 question") == std::string::npos) {
            continue;
        }
        failed = true;
        EXPECT_EQ(errors.str(),
                  "sparked: import: The previous bank is kept in QUESTION.DAT~.\n"
                  "sparked: import: QUESTION.DAT: write failed or disk full (DOS error 101); the import stopped "
                  "after 1 question and the bank now holds 1 question\n");
        EXPECT_EQ(BankFile(), Contents(BankBytes({Question("new 1")})));
        EXPECT_EQ(FileBytes("QUESTION.DAT~"), before);
    }
    // Without this the test would pass when no k hit the wanted write, since the expectations
    // inside the loop would not have run.
    EXPECT_TRUE(failed) << "no file operation failed the second question's write";
}

// Root is not held back by file permissions, so the import runs as an unprivileged user. The bank
// is 0444, which that user can read but not write, and the directory is 0755, where it can create
// nothing.
TEST_F(CommandTest, ImportOfADeniedBankFailsForAnUnprivilegedUser) {
    if (!testing_support::CanBecomeNobody()) GTEST_SKIP() << "needs root to become an unprivileged user";
    PutFile("QUESTION.DAT", BankBytes({Question("kept")}));
    PutFile("in.txt", Block("new"));
    ::chmod("QUESTION.DAT", 0444);
    std::filesystem::permissions(directory, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                                std::filesystem::perms::group_exec |
                                                std::filesystem::perms::others_read |
                                                std::filesystem::perms::others_exec);
    // The result is returned as 0 or 1 instead of being tested inside the lambda, because the code
    // is what comes back to this test. Only the right exit code together with the exact message
    // gives 0.
    const int code = testing_support::RunAsNobody([this] {
        const int result = RunLine(Import(data::ImportMode::Append, "in.txt"));
        return result == commands::ExitFailed &&
                       errors.str() == "sparked: import: QUESTION.DAT: access denied (DOS error 5); nothing imported\n"
                   ? 0
                   : 1;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(FileBytes("QUESTION.DAT"), BankBytes({Question("kept")}));
}

// An export over a file keeps that file as its backup, as the screen does.
TEST_F(CommandTest, ExportOverAFileKeepsItAsItsBackup) {
    PutFile("QUESTION.DAT", BankBytes({Question("one")}));
    PutFile("Question.Txt", "the SYSOP's own file\r\n");
    ::chmod("Question.Txt", 0640);
    EXPECT_EQ(RunLine(Export("Question.Txt")), commands::ExitDone);
    EXPECT_EQ(FileBytes("Question.Txt"), Block("one"));
    EXPECT_EQ(FileBytes("Question.Txt~"), "the SYSOP's own file\r\n");
    struct stat status {};
    ASSERT_EQ(::stat("Question.Txt~", &status), 0);
    // The mask drops the file type: a regular file's mode 0100640 becomes 0640. The backup must
    // keep the rights the old file had, not those of a newly made one.
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(Names(), (std::vector<std::string>{"QUESTION.DAT", "Question.Txt", "Question.Txt~"}));
}

// The export holds every question and answer: a new file may be read by no
// one who may not read the bank.
TEST_F(CommandTest, ANewExportFileTakesTheBanksPermissions) {
    const mode_t umask = ::umask(022);
    for (const mode_t bank : {0600u, 0640u, 0644u, 0666u}) {
        SCOPED_TRACE(bank);
        PutFile("QUESTION.DAT", BankBytes({Question("secret")}));
        ::chmod("QUESTION.DAT", bank);
        std::filesystem::remove("new.txt");
        EXPECT_EQ(RunLine(Export("new.txt")), commands::ExitDone);
        struct stat status {};
        ASSERT_EQ(::stat("new.txt", &status), 0);
        EXPECT_EQ(status.st_mode & 07777, bank & ~mode_t{022});
    }
    ::umask(umask);
}

// A file no one may write is not replaced, root's export included.
TEST_F(CommandTest, ExportOverAFileWithoutWriteBitsIsRefused) {
    PutFile("QUESTION.DAT", BankBytes({Question("one")}));
    PutFile("Question.Txt", "the SYSOP's kept file\r\n");
    ::chmod("Question.Txt", 0444);
    EXPECT_EQ(RunLine(Export("Question.Txt")), commands::ExitFailed);
    EXPECT_EQ(errors.str(), "sparked: export: Question.Txt: access denied (DOS error 5); nothing written\n");
    EXPECT_EQ(FileBytes("Question.Txt"), "the SYSOP's kept file\r\n");
    EXPECT_EQ(Names(), (std::vector<std::string>{"QUESTION.DAT", "Question.Txt"}));
}

// With protected_hardlinks off, the game's user names a set-uid program of
// root's Question.Txt in the game's directory: root's export (or its cron
// line) must not leave a set-uid root file of the game's user's choosing.
TEST_F(CommandTest, ExportOverASecondNameOfARootProgramIsRefused) {
    if (!testing_support::CanBecomeNobody()) GTEST_SKIP() << "needs root to own files";
    const testing_support::ScratchDirectory elsewhere;
    elsewhere.Write("program", "\x7f" "ELF root's program\n", 04755);
    ASSERT_EQ(::chown(directory.c_str(), testing_support::Nobody, testing_support::Nobody), 0);
    PutFile("QUESTION.DAT", BankBytes({Question("#!/bin/sh")}));
    ASSERT_EQ(testing_support::LinkAsNobody(elsewhere / "program", (directory / "Question.Txt").string()), 0);

    EXPECT_EQ(RunLine(Export("Question.Txt")), commands::ExitFailed);
    EXPECT_EQ(errors.str(), "sparked: export: Question.Txt: access denied (DOS error 5): another user's link, not followed; nothing written\n");
    EXPECT_EQ(elsewhere.Read("program"), "\x7f" "ELF root's program\n");
    struct stat status {};
    ASSERT_EQ(::stat((elsewhere / "program").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 04755u);
    EXPECT_EQ(Names(), (std::vector<std::string>{"QUESTION.DAT", "Question.Txt"}));

    // A second name of a root file as the bank: its bytes go nowhere.
    std::filesystem::remove("QUESTION.DAT");
    elsewhere.Write("secret", BankBytes({Question("root's secret")}), 0600);
    ASSERT_EQ(testing_support::LinkAsNobody(elsewhere / "secret", (directory / "QUESTION.DAT").string()), 0);
    EXPECT_EQ(RunLine(Export("out.txt")), commands::ExitFailed);
    EXPECT_EQ(errors.str(), "sparked: export: QUESTION.DAT: access denied (DOS error 5): another user's link, not followed; nothing written\n");
    EXPECT_FALSE(std::filesystem::exists("out.txt"));
}

// texts -> a directory of root's, planted by the game's user in the game's
// directory: neither an export nor an import gets through it.
TEST_F(CommandTest, ADirectoryLinkOfTheGamesUserIsNotFollowed) {
    if (!testing_support::CanBecomeNobody()) GTEST_SKIP() << "needs root to own files";
    const testing_support::ScratchDirectory root;
    ::chmod(root.Path().c_str(), 0700);
    root.Write("Question.Txt", Block("root's question"), 0600);
    ASSERT_EQ(::chown(directory.c_str(), testing_support::Nobody, testing_support::Nobody), 0);
    PutFile("QUESTION.DAT", BankBytes({Question("one")}));
    const std::string bank = FileBytes("QUESTION.DAT");
    ASSERT_EQ(testing_support::RunAsNobody([&] { return ::symlink(root.Path().c_str(), "texts") == 0 ? 0 : errno; }), 0);

    EXPECT_EQ(RunLine(Export("texts/Question.Txt")), commands::ExitFailed);
    EXPECT_EQ(errors.str(), "sparked: export: texts/Question.Txt: access denied (DOS error 5): another user's link, not followed; nothing written\n");
    EXPECT_EQ(RunLine(Export("texts/new.txt")), commands::ExitFailed);
    EXPECT_EQ(RunLine(Import(data::ImportMode::Append, "texts/Question.Txt")), commands::ExitFailed);
    EXPECT_NE(errors.str().find("texts/Question.Txt: access denied (DOS error 5): another user's link, not followed"), std::string::npos) << errors.str();
    EXPECT_EQ(FileBytes("QUESTION.DAT"), bank);
    EXPECT_EQ(root.Names(), std::vector<std::string>{"Question.Txt"});
    EXPECT_EQ(root.Read("Question.Txt"), Block("root's question"));
}

// The bank's bytes go out raw: to a terminal they could be its commands.
// A pipe or a file takes them as before.
TEST_F(CommandTest, ExportToATerminalIsRefused) {
    PutFile("QUESTION.DAT", BankBytes({Question("\x1B]52;c;b3duZWQ=\x07")}));
    const int terminal = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    ASSERT_EQ(::grantpt(terminal), 0);
    ASSERT_EQ(::unlockpt(terminal), 0);
    const std::string side = ::ptsname(terminal);
    const int code = testing_support::RunInChild([&] {
        const int opened = ::open(side.c_str(), O_RDWR | O_NOCTTY);
        if (opened < 0 || ::dup2(opened, STDOUT_FILENO) < 0) return 200;
        const int exit = RunLine(Export("-"));
        return errors.str() == "sparked: export: standard output is a terminal; nothing written\n" ? exit : 201;
    });
    EXPECT_EQ(code, commands::ExitFailed);
    ::fcntl(terminal, F_SETFL, O_NONBLOCK);
    char byte = 0;
    EXPECT_LT(::read(terminal, &byte, 1), 1) << "something reached the terminal";
    ::close(terminal);

    int pipeEnds[2] = {-1, -1};
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const int piped = testing_support::RunInChild([&] {
        if (::dup2(pipeEnds[1], STDOUT_FILENO) < 0) return 200;
        return RunLine(Export("-"));
    });
    ::close(pipeEnds[1]);
    // Written whole; the exit status says that the Esc in the question does
    // not read back from a question text file.
    EXPECT_EQ(piped, commands::ExitFailed);
    std::string received(4096, '\0');
    const ssize_t got = ::read(pipeEnds[0], received.data(), received.size());
    ::close(pipeEnds[0]);
    EXPECT_EQ(received.substr(0, static_cast<std::size_t>(std::max<ssize_t>(got, 0))), Block("\x1B]52;c;b3duZWQ=\x07"));
}

// The lines the import screen shows in its box go to standard error, before
// the count of what was stored.
TEST_F(CommandTest, ImportTellsWhatTheScreensBoxWouldTell) {
    PutFile("QUESTION.DAT", BankBytes({Question("old")}));
    PutFile("in.txt", Block("one", "2") + Block("two", "0") + Block("three", "7 ") + Block("four", "4\t"));
    EXPECT_EQ(RunLine(Import(data::ImportMode::Overwrite, "in.txt")), commands::ExitDone);
    EXPECT_EQ(errors.str(),
              "sparked: import: Stored 4 questions; 2 have no right answer 1 to 4.\n"
              "sparked: import: The first of them is question 2.\n"
              "sparked: import: The previous bank is kept in QUESTION.DAT~.\n"
              "sparked: import: stored 4 questions\n");
    EXPECT_EQ(BankFile(), Contents(BankBytes({Question("one"), Question("two", 0), Question("three", 7),
                                              Question("four", 4)})));

    // A full bank takes nothing more and says how much was left out; the
    // import has not done its job, so a script must not take it for done.
    PutFile("QUESTION.DAT", "");
    // Growing an empty file fills it with zeros, which makes 32768 records in one step. Record 0
    // is the placeholder, so the bank counts 32767 questions and neither of the file's two fits.
    std::filesystem::resize_file("QUESTION.DAT", 32768 * data::QuestionRecordSize);
    PutFile("in.txt", Block("one") + Block("two"));
    EXPECT_EQ(RunLine(Import(data::ImportMode::Append, "in.txt")), commands::ExitFailed);
    EXPECT_EQ(errors.str(),
              "sparked: import: The question bank is full (32767 questions).\n"
              "sparked: import: 2 questions of the file were left out.\n"
              "sparked: import: stored 0 questions\n");
    EXPECT_EQ(std::filesystem::file_size("QUESTION.DAT"), 32768 * data::QuestionRecordSize);

    // Room for one: it is stored, and the one left out still fails the import.
    std::filesystem::resize_file("QUESTION.DAT", 32767 * data::QuestionRecordSize);
    // One record less means 32766 questions, so the first question of the file takes the last
    // place and the second is left out.
    EXPECT_EQ(RunLine(Import(data::ImportMode::Append, "in.txt")), commands::ExitFailed);
    EXPECT_EQ(errors.str(),
              "sparked: import: The question bank is full (32767 questions).\n"
              "sparked: import: 1 question of the file was left out.\n"
              "sparked: import: stored 1 question\n");
    EXPECT_EQ(std::filesystem::file_size("QUESTION.DAT"), 32768 * data::QuestionRecordSize);
}

// A pack of seven, four of them in the bank already: --append stores all
// seven and says so, naming the first; --skip-duplicates stores the three
// new ones.
TEST_F(CommandTest, ImportTellsHowManyOfItsQuestionsTheBankHeldAlready) {
    const std::string bank = BankBytes({Question("old 1"), Question("old 2"), Question("old 3")});
    PutFile("in.txt", Block("new 1") + Block("OLD 2") + Block("old  3") + Block("new 2") + Block("old 1") +
                          Block("new 3") + Block("Old 2"));
    PutFile("QUESTION.DAT", bank);
    EXPECT_EQ(RunLine(Import(data::ImportMode::Append, "in.txt")), commands::ExitDone);
    EXPECT_EQ(errors.str(),
              "sparked: import: Stored 7 questions; 4 of them were in the bank already.\n"
              "sparked: import: The first of them is question 5, the same as question 2.\n"
              "sparked: import: stored 7 questions\n");
    EXPECT_EQ(BankFile().records.size(), 11u);

    PutFile("QUESTION.DAT", bank);
    CommandLine skipping = Import(data::ImportMode::Append, "in.txt");
    skipping.repeats = data::RepeatHandling::Skip;
    EXPECT_EQ(RunLine(skipping), commands::ExitDone);
    EXPECT_EQ(errors.str(),
              "sparked: import: 4 questions of the file were in the bank already and were not stored.\n"
              "sparked: import: The first of them is question 2 of the bank.\n"
              "sparked: import: stored 3 questions\n");
    EXPECT_EQ(BankFile(), Contents(BankBytes({Question("old 1"), Question("old 2"), Question("old 3"),
                                              Question("new 1"), Question("new 2"), Question("new 3")})));
    EXPECT_EQ(FileBytes("QUESTION.DAT").substr(0, bank.size()), bank);
}

// A directory that takes no backup keeps the bank from an Overwrite.
TEST_F(CommandTest, OverwriteWithoutRoomForTheBackupLeavesTheBank) {
    if (!testing_support::CanBecomeNobody()) GTEST_SKIP() << "needs root to become an unprivileged user";
    PutFile("QUESTION.DAT", BankBytes({Question("kept")}));
    // This user may write the bank itself, which is 0666, but the directory is 0755 and takes no
    // new file from it. So it is the backup that fails, and the import must give up before it
    // changes a bank it could have written.
    PutFile("in.txt", Block("new"));
    ::chmod("QUESTION.DAT", 0666);
    std::filesystem::permissions(directory, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                                std::filesystem::perms::group_exec |
                                                std::filesystem::perms::others_read |
                                                std::filesystem::perms::others_exec);
    const std::vector<std::string> names = Names();
    const int code = testing_support::RunAsNobody([this] {
        const int result = RunLine(Import(data::ImportMode::Overwrite, "in.txt"));
        return result == commands::ExitFailed &&
                       errors.str() == "sparked: import: QUESTION.DAT~: access denied (DOS error 5): no backup of "
                                       "the bank could be made; the bank is unchanged\n"
                   ? 0
                   : 1;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(FileBytes("QUESTION.DAT"), BankBytes({Question("kept")}));
    EXPECT_EQ(Names(), names);
}

}  // namespace
