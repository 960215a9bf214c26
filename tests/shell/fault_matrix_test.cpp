// The fault matrix: each journey through the real program (start-up, the
// screens, shutdown) is run once cleanly to count its file operations, then
// again with operation n failed for every n, three ways: refused with error
// 5, broken off half way (a short write or read), and refused from n on.
// After each run (and a clean restart when a journal is left for one) it
// counts what a user or the game would suffer: a crash, a hang, a failure
// that changed the outcome without a box saying so, a record (or a text file)
// that is neither its old self nor its new one, a question or player lost or
// doubled, and a file left behind. It prints one line of those counts.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/keys.h"
#include "data/data_files.h"
#include "data/player_record.h"
#include "data/question_record.h"
#include "platform/dos_error.h"
#include "platform/video.h"
#include "shell/program.h"
#include "shell/shutdown.h"
#include "support/child_process.h"
#include "support/file_bytes.h"
#include "support/toolkit_fixture.h"

namespace {

using testing_support::FileBytes;
using testing_support::PutFile;

// A key of a journey: a character, or an extended key's scan code.
struct JourneyKey {
    std::uint8_t code;
    bool extended = false;
};

std::vector<JourneyKey> Keys(std::string_view characters) {
    std::vector<JourneyKey> keys;
    for (const char c : characters) keys.push_back({static_cast<std::uint8_t>(c)});
    return keys;
}

std::vector<JourneyKey> operator+(std::vector<JourneyKey> a, const std::vector<JourneyKey>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const std::vector<JourneyKey> Enter = {{console::KeyEnter}};
const std::vector<JourneyKey> Down = {{console::ScanDown, true}};
// From any entry of a record form: End reaches "Exit without Save", Up then "Save and Exit".
const std::vector<JourneyKey> SaveForm = {{console::ScanEnd, true}, {console::ScanUp, true}, {console::KeyEnter}};

enum class BankRule {
    OldOrNew,         // the whole bank as it was, or as the clean run left it
    OverwritePrefix,  // or anything, with the old bank kept whole in its backup
    AppendPrefix,     // the old questions, then the first ones of the text file
};

struct Journey {
    const char* name;
    bool startsEmpty;  // no files at all: start-up creates them
    std::vector<JourneyKey> keys;
    BankRule bankRule = BankRule::OldOrNew;
    // Run as an ordinary user in a directory that takes no new files, where
    // a whole file can only be rewritten in place.
    bool inShutDirectory = false;
};

std::string QuestionBytesOf(const std::string& line1, std::uint16_t number) {
    data::QuestionRecord record;
    data::BlankQuestion(record);
    record.QuestionNumber = number;
    record.QuestionLine1.Set(line1);
    record.Answers[0].Set("yes");
    record.Answers[1].Set("no");
    record.CorrectAnswer = 2;
    const data::QuestionBytes bytes = data::EncodeQuestion(record);
    return std::string(bytes.begin(), bytes.end());
}

std::string PlayerBytesOf(const std::string& name, std::uint16_t number) {
    data::PlayerRecord record;
    data::BlankPlayer(record);
    record.PlayerNumber = number;
    record.PlayerName.Set(name);
    record.TimesRight = number * 10;
    const data::PlayerBytes bytes = data::EncodePlayer(record);
    return std::string(bytes.begin(), bytes.end());
}

// The files every journey but start-up begins with.
void LayDownFiles() {
    PutFile("QUESTION.DAT", QuestionBytesOf("", 0) + QuestionBytesOf("Old one?", 1) + QuestionBytesOf("Old two?", 2) +
                                QuestionBytesOf("Old three?", 3));
    PutFile("PLAYERS.DAT", PlayerBytesOf("", 0) + PlayerBytesOf("Ann", 1) + PlayerBytesOf("Bob", 2) +
                               PlayerBytesOf("Cy", 3));
    PutFile("SPARKIT.CFG", "Old BBS\r\nOld Sysop\r\nA.ASC\r\nA.ANS\r\nN\r\n15\r\nN\r\n");
    PutFile("Question.Txt",
            "Text one?\r\n\r\nA\r\nB\r\nC\r\nD\r\n1\r\n0\r\n0\r\n\r\n"
            "Text two?\r\n\r\nA\r\nB\r\nC\r\nD\r\n3\r\n5\r\n6\r\n\r\n");
}

using Files = std::map<std::string, std::string>;

Files FilesNow() {
    Files files;
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
        const std::string name = entry.path().filename();
        files[name] = entry.is_regular_file() ? FileBytes(name) : std::string("(not a file)");
    }
    return files;
}

void ClearDirectory() {
    for (const auto& entry : std::filesystem::directory_iterator(".")) std::filesystem::remove_all(entry.path());
}

// A string field as it counts: its length and characters, not the bytes
// past them, which carry no meaning.
template <typename Field>
void Canonical(Field& field) {
    const std::string value = field.Value();
    field = Field{};
    field.Set(value);
}

// What a record holds that a user or the game would see, without its own
// number (bytes 0..1), which a move rewrites.
std::string Significant(const std::string& bytes, std::size_t size) {
    std::string canonical;
    if (size == data::QuestionRecordSize) {
        data::QuestionBytes raw{};
        std::copy(bytes.begin(), bytes.end(), raw.begin());
        data::QuestionRecord record = data::DecodeQuestion(raw);
        Canonical(record.QuestionLine1);
        Canonical(record.QuestionLine2);
        for (auto& answer : record.Answers) Canonical(answer);
        const data::QuestionBytes encoded = data::EncodeQuestion(record);
        canonical.assign(encoded.begin(), encoded.end());
    } else {
        data::PlayerBytes raw{};
        std::copy(bytes.begin(), bytes.end(), raw.begin());
        data::PlayerRecord record = data::DecodePlayer(raw);
        Canonical(record.PlayerName);
        Canonical(record.LastPlayed);
        const data::PlayerBytes encoded = data::EncodePlayer(record);
        canonical.assign(encoded.begin(), encoded.end());
    }
    return canonical.substr(2);
}

std::vector<std::string> Contents(const std::string& bytes, std::size_t size) {
    std::vector<std::string> records;
    for (std::size_t at = size; at + size <= bytes.size(); at += size) {
        records.push_back(Significant(bytes.substr(at, size), size));
    }
    return records;
}

std::multiset<std::string> AsSet(const std::vector<std::string>& records) { return {records.begin(), records.end()}; }

bool StartsWith(const std::vector<std::string>& whole, const std::vector<std::string>& part) {
    return part.size() <= whole.size() && std::equal(part.begin(), part.end(), whole.begin());
}

struct Counts {
    int runs = 0;
    int crashes = 0;
    int hangs = 0;
    int silentFailures = 0;
    int damagedRecords = 0;
    int lostRecords = 0;
    int filesLeft = 0;
};

struct Hang {};

constexpr int MostWaits = 400;

// Files that hold the same for a user or the game: the data files (and their
// backups) record by record as they count, every other file byte for byte.
bool SameOutcome(const Files& a, const Files& b) {
    if (a.size() != b.size()) return false;
    for (const auto& [name, bytes] : a) {
        const auto other = b.find(name);
        if (other == b.end()) return false;
        const std::size_t size = name.starts_with("QUESTION.DAT") ? data::QuestionRecordSize
                                 : name.starts_with("PLAYERS.DAT") ? data::PlayerRecordSize
                                                                   : 0;
        if (size == 0 ? bytes != other->second
                      : bytes.size() != other->second.size() || Contents(bytes, size) != Contents(other->second, size)) {
            return false;
        }
    }
    return true;
}

class FaultMatrixTest : public testing_support::ToolkitTest {
protected:
    // Runs the program through the journey; true when it ended by itself.
    // Boxes that wait on "Press ENTER to Continue" are answered with Enter
    // (their text noted in boxes); the journey's keys come in between; when
    // they run out, Esc until the program ends.
    // A box the clean run did not show reports a failure: the user stops
    // the journey there and leaves with Esc.
    bool RunJourney(const Journey& journey, std::vector<std::string>& boxes,
                    const std::vector<std::string>* expectedBoxes = nullptr) {
        std::size_t next = 0;
        int waits = 0;
        std::function<void()> step;
        step = [&] {
            if (++waits > MostWaits) throw Hang{};
            if (const std::optional<std::string> box = WaitingBox()) {
                boxes.push_back(*box);
                if (expectedBoxes && std::find(expectedBoxes->begin(), expectedBoxes->end(), *box) == expectedBoxes->end()) {
                    next = journey.keys.size();
                }
                script.Key(console::KeyEnter);
            } else if (next < journey.keys.size()) {
                const JourneyKey key = journey.keys[next++];
                key.extended ? script.Extended(key.code) : script.Key(key.code);
            } else {
                script.Key(console::KeyEsc);
            }
            script.Check(step);
        };
        script.Check(step);
        // The same time of day seeds the shuffle the same way in every run.
        script.SetTime({10, 0, 0, 0});
        bool ended = true;
        try {
            shell::RunProgram();
        } catch (const Hang&) {
            ended = false;
        }
        script.DropSteps();
        platform::FailFileOperation(0, 0);
        shell::CloseDataFiles();
        return ended;
    }

    // The text of an error or message box that waits for Enter, if one does.
    static std::optional<std::string> WaitingBox() {
        for (int row = 3; row <= 25; ++row) {
            if (Row(row).find(" Press ENTER to Continue ") == std::string::npos) continue;
            std::string text;
            for (int line = 2; line <= row - 1; ++line) {
                if (AttributeAt(4, line) == 0x4F) text += Row(line) + "\n";
            }
            return text;
        }
        return std::nullopt;
    }

    static bool JournalLeft() {
        return std::filesystem::exists(".QUESTION.DAT.shuffle") || std::filesystem::exists(".QUESTION.DAT.delete") ||
               std::filesystem::exists(".PLAYERS.DAT.delete") || std::filesystem::exists(".QUESTION.DAT.import");
    }

    void Prepare(const Journey& journey) {
        ::chmod(".", 0700);
        ClearDirectory();
        if (!journey.startsEmpty) LayDownFiles();
        if (journey.inShutDirectory) {
            for (const auto& entry : std::filesystem::directory_iterator(".")) ::chmod(entry.path().c_str(), 0666);
            ::chmod(".", 0555);
        }
    }

    // RunJourney, in a child process as user 65534 for a journey in the shut
    // directory; the operations it made are added to operations.
    bool Run(const Journey& journey, std::vector<std::string>& boxes, const std::vector<std::string>* expected,
             long& operations) {
        if (!journey.inShutDirectory) {
            const long first = platform::FileOperationCount();
            const bool ended = RunJourney(journey, boxes, expected);
            operations += platform::FileOperationCount() - first;
            return ended;
        }
        int channel[2];
        if (::pipe(channel) != 0) throw std::runtime_error("no pipe");
        std::fflush(nullptr);
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(channel[0]);
            if (::setgroups(0, nullptr) != 0 || ::setresgid(testing_support::Nobody, testing_support::Nobody,
                                                            testing_support::Nobody) != 0 ||
                ::setresuid(testing_support::Nobody, testing_support::Nobody, testing_support::Nobody) != 0) {
                ::_exit(testing_support::PrivilegeDropFailed);
            }
            std::vector<std::string> childBoxes;
            const long first = platform::FileOperationCount();
            const bool ended = RunJourney(journey, childBoxes, expected);
            std::string report = std::string(ended ? "ended" : "hung") + '\0' +
                                 std::to_string(platform::FileOperationCount() - first) + '\0';
            for (const std::string& box : childBoxes) report += box + '\0';
            for (std::size_t done = 0; done < report.size();) {
                const ssize_t written = ::write(channel[1], report.data() + done, report.size() - done);
                if (written <= 0) ::_exit(1);
                done += static_cast<std::size_t>(written);
            }
            ::_exit(0);
        }
        ::close(channel[1]);
        std::string report;
        char buffer[4096];
        for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;) report.append(buffer, static_cast<std::size_t>(got));
        ::close(channel[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("the journey's process died");
        std::vector<std::string> fields;
        for (std::size_t at = 0; at < report.size();) {
            const std::size_t end = report.find('\0', at);
            fields.push_back(report.substr(at, end - at));
            at = end + 1;
        }
        operations += std::stol(fields.at(1));
        boxes.insert(boxes.end(), fields.begin() + 2, fields.end());
        return fields.at(0) == "ended";
    }

    void CountRun(const Journey& journey, const Files& old, const Files& clean,
                  const std::vector<std::string>& cleanBoxes, int n, platform::FaultKind kind, Counts& counts) {
        Prepare(journey);
        std::vector<std::string> boxes;
        ++counts.runs;
        bool ended = false;
        try {
            platform::InjectFileFault(n, platform::DosAccessDenied, kind);
            if (kind == platform::FaultKind::Short) platform::InjectFileFault(n, platform::DosShortWrite, kind);
            long operations = 0;
            ended = Run(journey, boxes, &cleanBoxes, operations);
            // The disk is well again; a journal left for the next start is
            // what that start is for.
            if (ended && JournalLeft()) {
                std::vector<std::string> restartBoxes;
                Journey restart{"restart", false, {}};
                restart.inShutDirectory = journey.inShutDirectory;
                ended = Run(restart, restartBoxes, nullptr, operations);
            }
        } catch (...) {
            ++counts.crashes;
            ADD_FAILURE() << journey.name << ": operation " << n << " crashed";
            shell::CloseDataFiles();
            return;
        }
        if (!ended) {
            ++counts.hangs;
            ADD_FAILURE() << journey.name << ": operation " << n << " hung";
            return;
        }
        Check(journey, old, clean, cleanBoxes, boxes, n, kind, counts);
    }

    static void Check(const Journey& journey, const Files& old, const Files& clean,
                      const std::vector<std::string>& cleanBoxes, const std::vector<std::string>& boxes, int n,
                      platform::FaultKind kind, Counts& counts) {
        const Files now = FilesNow();
        const std::string where = std::string(journey.name) + ", operation " + std::to_string(n) +
                                  (kind == platform::FaultKind::Refused ? " refused"
                                   : kind == platform::FaultKind::Short ? " cut short"
                                                                        : " and all after it refused");
        const bool told = std::any_of(boxes.begin(), boxes.end(), [&](const std::string& box) {
            return std::find(cleanBoxes.begin(), cleanBoxes.end(), box) == cleanBoxes.end();
        });
        if (!SameOutcome(now, clean) && !told) {
            ++counts.silentFailures;
            std::string differences;
            for (const auto& [name, bytes] : now) {
                if (!clean.contains(name) || clean.at(name) != bytes) differences += " " + name;
            }
            for (const auto& [name, bytes] : clean) {
                if (!now.contains(name)) differences += " (" + name + " missing)";
            }
            ADD_FAILURE() << where << ": the outcome changed (" << differences << " ) and no box said so";
        }
        for (const auto& [name, bytes] : now) {
            if (!old.contains(name) && !clean.contains(name)) {
                ++counts.filesLeft;
                ADD_FAILURE() << where << ": " << name << " was left";
            }
        }
        const auto bytesIn = [](const Files& files, const std::string& name) {
            const auto found = files.find(name);
            return found == files.end() ? std::optional<std::string>() : found->second;
        };
        // The text files are whole: as they were, or as the clean run wrote them.
        for (const char* name : {"SPARKIT.CFG", "Question.Txt"}) {
            const auto bytes = bytesIn(now, name);
            if (bytes != bytesIn(old, name) && bytes != bytesIn(clean, name)) {
                ++counts.damagedRecords;
                ADD_FAILURE() << where << ": " << name << " is neither old nor new";
            }
        }
        CheckRecordFile(journey, "QUESTION.DAT", data::QuestionRecordSize, old, clean, now, where, counts);
        Journey players = journey;
        players.bankRule = BankRule::OldOrNew;
        CheckRecordFile(players, "PLAYERS.DAT", data::PlayerRecordSize, old, clean, now,
                        where, counts);
    }

    static void CheckRecordFile(const Journey& journey, const std::string& name, std::size_t size, const Files& old,
                                const Files& clean, const Files& now, const std::string& where, Counts& counts) {
        const auto get = [&name](const Files& files) {
            const auto found = files.find(name);
            return found == files.end() ? std::string() : found->second;
        };
        const std::string bytes = get(now);
        const std::vector<std::string> before = Contents(get(old), size);
        const std::vector<std::string> after = Contents(get(clean), size);
        const std::vector<std::string> records = Contents(bytes, size);
        // Every record is one the file held or the clean run wrote, and every
        // one stands where its own number says.
        std::set<std::string> known(before.begin(), before.end());
        known.insert(after.begin(), after.end());
        int damaged = bytes.size() % size != 0 ? 1 : 0;
        for (std::size_t i = 0; i < records.size(); ++i) {
            const std::size_t at = (i + 1) * size;
            const unsigned number = static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8;
            if (!known.contains(records[i]) || number != i + 1) ++damaged;
        }
        if (damaged > 0) {
            counts.damagedRecords += damaged;
            ADD_FAILURE() << where << ": " << damaged << " records of " << name << " are damaged";
        }
        bool whole = AsSet(records) == AsSet(before) || AsSet(records) == AsSet(after);
        if (bytes.empty() && journey.startsEmpty) whole = true;  // start-up failed and made nothing
        if (name == "QUESTION.DAT" && journey.bankRule == BankRule::OverwritePrefix) {
            const auto backup = now.find("QUESTION.DAT~");
            const std::vector<std::string> kept =
                Contents(backup == now.end() ? std::string() : backup->second, size);
            // A failed overwrite leaves what it had stored (and, if the cut
            // failed too, old questions after it); the whole old bank is in
            // the backup, as its box says.
            whole = whole || kept == before;
        }
        if (name == "QUESTION.DAT" && journey.bankRule == BankRule::AppendPrefix) {
            std::vector<std::string> added(records.begin() + static_cast<std::ptrdiff_t>(std::min(before.size(), records.size())),
                                           records.end());
            std::vector<std::string> added_clean(after.begin() + static_cast<std::ptrdiff_t>(before.size()), after.end());
            whole = whole || (StartsWith(records, before) && StartsWith(added_clean, added));
        }
        if (!whole) {
            ++counts.lostRecords;
            ADD_FAILURE() << where << ": a record of " << name << " is lost or doubled";
        }
    }
};

TEST_F(FaultMatrixTest, EveryFileOperationOfEveryJourneyFailedInTurn) {
    const std::vector<JourneyKey> questionList = Keys("qe");
    const std::vector<JourneyKey> playerList = Keys("p");
    std::vector<Journey> journeys = {
        {"start-up creating both files", true, {}},
        {"edit a question", false, questionList + Enter + Keys("qNew text") + Enter + SaveForm},
        {"insert a question", false, questionList + Keys("iqInserted") + Enter + SaveForm},
        {"delete a question", false, questionList + Down + Keys("dy")},
        {"shuffle", false, questionList + Keys("r5") + Enter},
        {"export", false, Keys("qw") + Enter},
        {"import with Overwrite", false, Keys("qro") + Enter, BankRule::OverwritePrefix},
        {"import with Append", false, Keys("qra") + Enter, BankRule::AppendPrefix},
        {"edit a player", false, playerList + Enter + Enter + Keys("Zed") + Enter + SaveForm},
        {"insert a player", false, playerList + Keys("i") + Enter + Keys("Dee") + Enter + SaveForm},
        {"delete a player", false, playerList + Down + Keys("dy")},
        {"configuration save", false, Keys("c") + Enter + Keys("New BBS") + Enter},
        {"help", false, {{console::ScanF1, true}}},
    };
    if (testing_support::CanBecomeNobody()) {
        Journey shut{"configuration save in a directory that takes no new files", false,
                     Keys("c") + Enter + Keys("New BBS") + Enter};
        shut.inShutDirectory = true;
        journeys.push_back(shut);
    }
    Counts counts;
    for (const Journey& journey : journeys) {
        Prepare(journey);
        const Files old = FilesNow();
        std::vector<std::string> cleanBoxes;
        long operations = 0;
        ASSERT_TRUE(Run(journey, cleanBoxes, nullptr, operations)) << journey.name << " hangs without a fault";
        const Files clean = FilesNow();
        if (journey.inShutDirectory) {
            ASSERT_NE(clean.at("SPARKIT.CFG"), old.at("SPARKIT.CFG")) << "the save in place did not happen";
            ASSERT_EQ(clean.size(), old.size()) << "a file was made in the shut directory";
        }
        for (int n = 1; n <= operations; ++n) {
            for (const platform::FaultKind kind :
                 {platform::FaultKind::Refused, platform::FaultKind::Short, platform::FaultKind::FromThenOn}) {
                CountRun(journey, old, clean, cleanBoxes, n, kind, counts);
            }
        }
    }
    std::printf("fault matrix: %zu journeys, %d runs, %d crashes, %d hangs, %d silent failures, %d damaged records, "
                "%d lost records, %d files left\n",
                journeys.size(), counts.runs, counts.crashes, counts.hangs, counts.silentFailures,
                counts.damagedRecords, counts.lostRecords, counts.filesLeft);
}

}  // namespace
