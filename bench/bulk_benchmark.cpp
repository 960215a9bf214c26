// Every figure of the bulk work on the full bank, each beside its reference
// measured in the same run, as medians of several runs; then the terminal
// output of one list move and the program's appetite while it waits.
//   bulk_benchmark SPARKED [RUNS (5)] [IDLE SECONDS (30)]
// The files go to a fresh directory under $TMPDIR (or /tmp), removed at the end.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "data/question_record.h"
#include "full_bank.h"
#include "pty_session.h"

// The environment handed on by Run, so spawned commands see the same PATH and settings as the
// benchmark itself.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const std::string Enter = "\r";
// Down and End use the ESC O form of the application cursor mode. Such a sequence has to go
// through PtySession::Key, which writes it whole; Text would send it as separate keys.
const std::string Down = "\x1bOB";
const std::string End = "\x1bOF";
const std::string PageDown = "\x1b[6~";

// Works on its own copy, so the caller's order of runs survives the sort. Five values give index
// 2, the middle one; four also give index 2, the upper of the two middle ones, with no averaging.
// No values give 0.
double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Uses the steady clock, so a change of the system time cannot bend a result. For a spawned
// command the time includes starting the process and waiting for its end.
double MillisecondsOf(const std::function<void()>& work) {
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Runs a command to its end, its output and errors (when a path is given) going there.
void Run(const std::vector<std::string>& command, const char* outputPath = nullptr) {
    std::vector<char*> arguments;
    // The pointers lead into the caller's strings, which stay alive and unchanged until the spawn
    // is done.
    for (const std::string& argument : command) arguments.push_back(const_cast<char*>(argument.c_str()));
    // The argument array has to end in a null pointer.
    arguments.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (outputPath != nullptr) {
        // Opened without O_CREAT, so the path must already exist; the callers here pass /dev/null.
        posix_spawn_file_actions_addopen(&actions, 1, outputPath, O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, outputPath, O_WRONLY, 0);
    }
    pid_t pid = 0;
    // Returns an error number instead of setting errno. A bare name such as cp is looked up in
    // PATH, while a path with a slash is taken as it is.
    const int failed = posix_spawnp(&pid, arguments[0], &actions, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    // The order matters: the wait happens only after a successful spawn, and the status is read
    // only after a successful wait. A signal or a non-zero exit throws, so a command that failed
    // early cannot pass for a fast one.
    if (failed != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error("command failed: " + command[0]);
    }
}

// The shuffle's reference: the same kind of swaps, two reads and two writes
// a pass, and nothing else.
void MinimalSwaps(const std::string& path, int passes) {
    const int file = open(path.c_str(), O_RDWR);
    if (file < 0) throw std::runtime_error("cannot open " + path);
    // The fixed seed gives the same sequence of swaps in each run, so the runs differ in speed and
    // not in work.
    std::minstd_rand random(1);
    const off_t size = lseek(file, 0, SEEK_END);
    // Record 0 is the blank one and takes no part. A file of 32768 records gives a count of 32767
    // and picks from 1 to 32767.
    const int count = static_cast<int>(size / data::QuestionRecordSize) - 1;
    std::uniform_int_distribution<int> pick(1, count);
    unsigned char first[data::QuestionRecordSize];
    unsigned char second[data::QuestionRecordSize];
    for (int pass = 0; pass < passes; ++pass) {
        // The cast comes before the multiplication, so the offset is computed in off_t and not in
        // int.
        const off_t a = static_cast<off_t>(pick(random)) * data::QuestionRecordSize;
        const off_t b = static_cast<off_t>(pick(random)) * data::QuestionRecordSize;
        // Positioned reads and writes spare a seek before each access. Both records are in memory
        // before either is written, and a short transfer counts as a failure. When both picks are
        // equal, the record is written back onto itself.
        if (pread(file, first, sizeof first, a) != sizeof first || pread(file, second, sizeof second, b) != sizeof second ||
            pwrite(file, second, sizeof second, a) != sizeof second || pwrite(file, first, sizeof first, b) != sizeof first) {
            throw std::runtime_error("swap failed");
        }
    }
    close(file);
}

// One row of the first table. The two vectors hold milliseconds, one entry a run; a figure that
// shares a side with another gets that side copied in after the runs.
struct Figure {
    std::string Name;
    std::string ReferenceName;
    double Goal;  // the highest ratio the goal allows
    std::vector<double> Ours;
    std::vector<double> Reference;
};

class Bench {
public:
    Bench(std::string sparked, int runs, int idleSeconds)
        : sparked_(std::move(sparked)), runs_(runs), idleSeconds_(idleSeconds) {
        const char* temporary = std::getenv("TMPDIR");
        std::string pattern = std::string(temporary ? temporary : "/tmp") + "/sparked-bench-XXXXXX";
        // mkdtemp replaces the X characters in place, so afterwards the pattern holds the real
        // name of the directory.
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary directory");
        root_ = pattern;
        master_ = root_ + "/full";
        fs::create_directory(master_);
        std::fprintf(stderr, "Writing the full bank into %s ...\n", master_.c_str());
        bench::WriteFullDataFiles(master_);
        bench::WriteFullQuestionText(master_ + "/Question.Txt");
        // 50u << 20 is 52428800 bytes, which FileMegabytes counts as 50.
        bench::WriteOversizedQuestionText(master_ + "/Oversized.Txt", 50u << 20);
    }
    // Also runs when RunAll throws, as main catches the exception outside the object's scope. The
    // error code form of remove_all keeps a failed removal from throwing out of the destructor.
    ~Bench() {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    void RunAll() {
        Figure exportFigure{"Export of the full bank to a new file", "cp of QUESTION.DAT", 3, {}, {}};
        Figure exportSynced{"Export of the full bank to a new file", "cp then sync of QUESTION.DAT", 3, {}, {}};
        // Over a file, the export keeps the old one as its backup first, a copy on disk.
        Figure exportOver{"Export over Question.Txt, kept as Question.Txt~",
                          "cp then sync of the text file and of QUESTION.DAT", 3, {}, {}};
        Figure commandExport{"Command line: sparked export to a new file", "cp then sync of QUESTION.DAT", 3, {}, {}};
        Figure commandImport{"Command line: sparked import --overwrite",
                             "cp of the text file, cp then sync of QUESTION.DAT", 3, {}, {}};
        // check reads both data files record by record and weighs every question.
        Figure commandCheck{"Command line: sparked check of the full files, sound",
                            "cat of QUESTION.DAT and PLAYERS.DAT", 25, {}, {}};
        Figure import{"Import, Overwrite, of that export", "cp of the text file", 3, {}, {}};
        // Overwrite keeps the bank in its backup first, a copy on disk.
        Figure importWithBackup{"Import, Overwrite, of that export",
                                "cp of the text file, cp then sync of QUESTION.DAT", 3, {}, {}};
        Figure erase{"Delete of question 1", "cp of QUESTION.DAT", 3, {}, {}};
        Figure find{"Find of a text found nowhere", "cat QUESTION.DAT > /dev/null", 2, {}, {}};
        Figure shuffle{"Shuffle, 32767 passes", "the same swaps, minimal", 1.5, {}, {}};
        for (int run = 1; run <= runs_; ++run) {
            std::fprintf(stderr, "Run %d of %d\n", run, runs_);
            const std::string bank = master_ + "/QUESTION.DAT";
            exportFigure.Ours.push_back(TimeInSparked({"Q", "W"}, Enter, nullptr, false));
            exportOver.Ours.push_back(TimeInSparked({"Q", "W"}, Enter));
            exportOver.Reference.push_back(MillisecondsOf([&] {
                Run({"cp", master_ + "/Question.Txt", Scratch("backup")});
                Run({"sync", Scratch("backup")});
                Run({"cp", bank, Scratch("copy")});
                Run({"sync", Scratch("copy")});
            }));
            commandExport.Ours.push_back(TimeCommand({"export", "New.Txt"}));
            commandImport.Ours.push_back(TimeCommand({"import", "--overwrite", "Question.Txt"}));
            // A finding would fail the run: the full files must be sound.
            commandCheck.Ours.push_back(TimeCommand({"check"}));
            commandCheck.Reference.push_back(MillisecondsOf([&] {
                Run({"cat", bank, master_ + "/PLAYERS.DAT"}, "/dev/null");
            }));
            exportFigure.Reference.push_back(MillisecondsOf([&] { Run({"cp", bank, Scratch("copy")}); }));
            exportSynced.Reference.push_back(MillisecondsOf([&] {
                Run({"cp", bank, Scratch("copy")});
                Run({"sync", Scratch("copy")});
            }));
            import.Ours.push_back(TimeInSparked({"Q", "R", "O"}, Enter, &importPeak_));
            import.Reference.push_back(
                MillisecondsOf([&] { Run({"cp", master_ + "/Question.Txt", Scratch("copy")}); }));
            importWithBackup.Reference.push_back(MillisecondsOf([&] {
                Run({"cp", master_ + "/Question.Txt", Scratch("copy")});
                Run({"cp", bank, Scratch("backup")});
                Run({"sync", Scratch("backup")});
            }));
            erase.Ours.push_back(TimeInSparked({"Q", "E", "D"}, "Y"));
            erase.Reference.push_back(MillisecondsOf([&] { Run({"cp", bank, Scratch("copy")}); }));
            find.Ours.push_back(TimeInSparked({"Q", "E", "F", bench::TextFoundNowhere}, Enter));
            find.Reference.push_back(MillisecondsOf([&] { Run({"cat", bank}, "/dev/null"); }));
            shuffle.Ours.push_back(TimeInSparked({"Q", "E", "R", "32767"}, Enter));
            Run({"cp", bank, Scratch("copy")});
            shuffle.Reference.push_back(MillisecondsOf([&] { MinimalSwaps(Scratch("copy"), bench::FullCount); }));
        }
        exportSynced.Ours = exportFigure.Ours;
        importWithBackup.Ours = import.Ours;
        commandExport.Reference = exportSynced.Reference;
        commandImport.Reference = importWithBackup.Reference;
        figures_ = {exportFigure,     exportSynced, exportOver, import, importWithBackup, erase, find,
                    shuffle,          commandExport, commandImport, commandCheck};
        MeasureOversizedImport();
        MeasureListMoves("xterm-256color");
        MeasureListMoves("tmux-256color");
        MeasureRest();
    }

    // Writes Markdown tables to standard output, while progress and errors go to standard error,
    // so the tables can be redirected alone. Goals are printed beside the results and not checked:
    // 30 ms against 12 ms shows as x2.5 next to x3.0, and the exit code does not depend on it.
    void PrintTable() const {
        std::printf("| Operation | SparkEd | Reference | Ratio | Goal |\n|---|---|---|---|---|\n");
        for (const Figure& figure : figures_) {
            const double ours = Median(figure.Ours);
            const double reference = Median(figure.Reference);
            std::printf("| %s | %.1f ms | %s %.1f ms | x%.1f | x%.1f |\n", figure.Name.c_str(), ours,
                        figure.ReferenceName.c_str(), reference, ours / reference, figure.Goal);
        }
        std::printf("\n| Memory | SparkEd | Goal |\n|---|---|---|\n");
        // The peak is in kilobytes, so 7680 prints as 7.5 MB. The file size is read from the
        // master directory, which has to exist still.
        std::printf("| Peak resident size after the import of the full export (%.1f MB) | %.1f MB | < 8 MB |\n",
                    FileMegabytes("Question.Txt"), importPeak_ / 1024.0);
        std::printf("| Peak resident size after the import of an oversized file (%.1f MB) | %.1f MB | < 8 MB |\n",
                    FileMegabytes("Oversized.Txt"), oversizedPeak_ / 1024.0);
        std::printf("\n| Terminal | Bytes | write calls | Goal |\n|---|---|---|---|\n");
        for (const std::string& line : terminalRows_) std::printf("%s\n", line.c_str());
        std::printf("\n| At rest for %d s | CPU | Wake-ups a second | Goal |\n|---|---|---|---|\n", idleSeconds_);
        for (const std::string& line : restRows_) std::printf("%s\n", line.c_str());
    }

private:
    // Targets for the reference copies, beside the run directories. The same names serve again and
    // again, each cp replacing the content before.
    std::string Scratch(const std::string& name) const { return root_ + "/" + name; }

    double FileMegabytes(const std::string& name) const {
        return static_cast<double>(fs::file_size(master_ + "/" + name)) / (1 << 20);
    }

    // A fresh directory holding copies of the full files.
    std::string FreshDirectory(bool withTextFile = true) {
        const std::string directory = root_ + "/run" + std::to_string(++directories_);
        fs::create_directory(directory);
        for (const char* name : {"QUESTION.DAT", "PLAYERS.DAT", "SPARKIT.CFG"}) fs::copy_file(master_ + "/" + name, directory + "/" + name);
        if (withTextFile) fs::copy_file(master_ + "/Question.Txt", directory + "/Question.Txt");
        return directory;
    }

    // The command line, from start to end, in a fresh directory.
    double TimeCommand(const std::vector<std::string>& arguments) {
        const std::string directory = FreshDirectory();
        std::vector<std::string> command = {sparked_, "-C", directory};
        command.insert(command.end(), arguments.begin(), arguments.end());
        // Making and removing the directory stay outside the timer, but the start of the process
        // is part of the figure.
        const double milliseconds = MillisecondsOf([&] { Run(command, "/dev/null"); });
        RemoveDirectory(directory);
        return milliseconds;
    }

    // A failure is ignored, since the directory lies under root_ and the destructor tries once
    // more.
    void RemoveDirectory(const std::string& directory) {
        std::error_code ignored;
        fs::remove_all(directory, ignored);
    }

    // Leads sparked there with the keys (texts typed one key a character),
    // then times the last key.
    double TimeInSparked(const std::vector<std::string>& keys, const std::string& timedKey,
                         std::int64_t* peakKilobytes = nullptr, bool withTextFile = true) {
        const std::string directory = FreshDirectory(withTextFile);
        double milliseconds = 0;
        {
            // The inner scope ends the session, and with it sparked, before its working directory
            // is removed.
            bench::PtySession session(sparked_, directory, "xterm-256color");
            for (const std::string& key : keys) session.Text(key);
            milliseconds = session.Key(timedKey);
            // Has to be read while sparked is alive, as the numbers come from its entries in
            // /proc. Each call starts a new process, so the peak belongs to this sequence of keys
            // alone.
            if (peakKilobytes != nullptr) *peakKilobytes = session.Counters().PeakKilobytes;
        }
        RemoveDirectory(directory);
        return milliseconds;
    }

    void MeasureOversizedImport() {
        const std::string directory = FreshDirectory();
        {
            bench::PtySession session(sparked_, directory, "xterm-256color");
            for (const char* key : {"Q", "R", "O"}) session.Text(key);
            // The name field offers "Question.Txt": End, then a Backspace for
            // each of its characters.
            session.Key(End);
            // 0x7f is the byte a terminal commonly sends for Backspace; "Question.Txt" has 12
            // characters.
            for (int i = 0; i < 12; ++i) session.Key("\x7f");
            // The file must be in place before the Enter below starts the import.
            fs::copy_file(master_ + "/Oversized.Txt", directory + "/Oversized.Txt");
            session.Text("Oversized.Txt");
            session.Key(Enter);
            oversizedPeak_ = session.Counters().PeakKilobytes;
        }
        RemoveDirectory(directory);
    }

    void MeasureListMoves(const std::string& term) {
        const std::string directory = FreshDirectory();
        {
            bench::PtySession session(sparked_, directory, term);
            session.Text("Q");
            session.Text("E");
            session.Key(End);
            // Lets the output of opening the list be counted now, so it does not fall into the
            // first measurement.
            session.SettleOutput();
            // The presses share one session, so each starts where the one before left the list,
            // and the PgDn series starts where the Down series ended.
            const auto measure = [&](const std::string& key, const char* name, const char* goal) {
                std::vector<double> bytes;
                std::vector<double> writes;
                for (int run = 0; run < runs_; ++run) {
                    const bench::ProcessCounters before = session.Counters();
                    const std::int64_t bytesBefore = session.OutputBytes();
                    session.Key(key);
                    // Key returns when sparked waits again, but the reader thread may still have
                    // output to fetch; without this pause those bytes would count for the next
                    // press.
                    session.SettleOutput();
                    bytes.push_back(static_cast<double>(session.OutputBytes() - bytesBefore));
                    writes.push_back(static_cast<double>(session.Counters().WriteCalls - before.WriteCalls));
                }
                char row[256];
                std::snprintf(row, sizeof row, "| %s, %s | %.0f | %.0f | %s |", name, term.c_str(), Median(bytes),
                              Median(writes), goal);
                terminalRows_.push_back(row);
            };
            measure(Down, "One Down that scrolls the list", "<= 300 bytes, 1 write");
            measure(PageDown, "One PgDn", "<= 1.5 KB, 1 write");
        }
        RemoveDirectory(directory);
    }

    void MeasureRest() {
        const std::string directory = FreshDirectory();
        {
            bench::PtySession session(sparked_, directory, "xterm-256color");
            const auto measure = [&](const char* where) {
                // Drawing must be over before the first reading, or its work would count as idle
                // work.
                session.SettleOutput();
                const bench::ProcessCounters before = session.Counters();
                // Three places are measured one after another, so the default of 30 seconds makes
                // this part last at least 90.
                std::this_thread::sleep_for(std::chrono::seconds(idleSeconds_));
                const bench::ProcessCounters after = session.Counters();
                char row[256];
                // Both figures are differences between the two readings. With 30 seconds of rest,
                // 45 context switches show as 1.5 a second.
                std::snprintf(row, sizeof row, "| %s | %.2f s | %.1f | <= 0.05 s, <= 1 a second |", where,
                              after.CpuSeconds - before.CpuSeconds,
                              static_cast<double>(after.ContextSwitches - before.ContextSwitches) / idleSeconds_);
                restRows_.push_back(row);
            };
            measure("Main menu");
            session.Text("Q");
            session.Text("E");
            measure("Question list");
            // Leaves the list for the next place to measure; the session goes on, so the order of
            // these steps matters.
            session.Key(Enter);
            session.Text("Q");
            measure("A form's text field");
        }
        RemoveDirectory(directory);
    }

    std::string sparked_;
    int runs_;
    int idleSeconds_;
    std::string root_;
    std::string master_;
    int directories_ = 0;
    std::vector<Figure> figures_;
    // In kilobytes, set anew by each import run, so the table shows the last run's value.
    std::int64_t importPeak_ = 0;
    std::int64_t oversizedPeak_ = 0;
    // Rows are formatted where they are measured and kept here until PrintTable, so the tables
    // come out together at the end.
    std::vector<std::string> terminalRows_;
    std::vector<std::string> restRows_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bulk_benchmark SPARKED [RUNS] [IDLE SECONDS]\n");
        return 2;
    }
    try {
        // The path is made absolute because sparked starts in another directory, where a relative
        // path would no longer lead to it.
        Bench bench(fs::absolute(argv[1]).string(), argc > 2 ? std::atoi(argv[2]) : 5,
                    argc > 3 ? std::atoi(argv[3]) : 30);
        bench.RunAll();
        // Printed while the object is alive, since its destructor removes the files whose sizes
        // the table shows.
        bench.PrintTable();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bulk_benchmark: %s\n", error.what());
        return 1;
    }
    return 0;
}
