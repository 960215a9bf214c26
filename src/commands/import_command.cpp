#include "commands/import_command.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "commands/interrupted_import.h"
#include "commands/messages.h"
#include "commands/progress_meter.h"
#include "data/data_files.h"
#include "data/import_journal.h"
#include "data/question_import.h"
#include "data/question_shuffle.h"
#include "data/record_removal.h"
#include "platform/dos_error.h"
#include "platform/held_signals.h"
#include "platform/text_file.h"

namespace commands {

namespace {

const std::string BankName(data::QuestionBankName);

// Work a kill cut short is finished or undone first, as the editor's
// start-up does, so that the questions added go into a whole bank.
bool FinishInterruptedWork(std::ostream& errors) {
    if (UndoInterruptedImport(errors, "import", "; nothing imported") != platform::DosOk) {
        data::QuestionBank.Close();
        return false;
    }
    const data::RemovalRecoveryOutcome removal = data::RecoverInterruptedRemoval(data::QuestionBank);
    const data::RecoveryOutcome shuffle = data::RecoverInterruptedShuffle();
    if (removal.result == data::RemovalRecovery::Finished) {
        Tell(errors, "import: " + BankName + ": a delete that was cut short is finished");
    }
    if (shuffle.result == data::ShuffleRecovery::SwapFinished) {
        Tell(errors, "import: " + BankName + ": the last swap of a shuffle that was cut short is finished");
    }
    if (removal.result == data::RemovalRecovery::SetAside || shuffle.result == data::ShuffleRecovery::SetAside) {
        Tell(errors, "import: " + BankName + ": a journal that does not fit it was set aside");
    }
    // A journal this user cannot read is kept; the bank may hold a record
    // twice until a start that can read it, so nothing goes in before that.
    const std::string unreadable = removal.result == data::RemovalRecovery::Unreadable
                                       ? platform::DosFailureText(data::RemovalJournalName(data::QuestionBank), removal.error)
                                   : shuffle.result == data::ShuffleRecovery::Unreadable
                                       ? platform::DosFailureText(data::ShuffleJournalName, shuffle.error)
                                       : std::string();
    if (!unreadable.empty()) {
        Tell(errors, "import: " + unreadable + "; the journal is kept for a later start; nothing imported");
        data::QuestionBank.Close();
        return false;
    }
    const int error = removal.result == data::RemovalRecovery::Failed ? removal.error
                      : shuffle.result == data::ShuffleRecovery::Failed ? shuffle.error
                                                                        : platform::DosOk;
    if (error == platform::DosOk) return true;
    Tell(errors, "import: " + platform::DosFailureText(BankName, error) +
                     " while finishing work that was cut short; nothing imported");
    data::QuestionBank.Close();
    return false;
}

// The bank as the editor opens it: created with its placeholder when it is
// missing, held against a second editor, and whole.
bool OpenBank(std::ostream& errors) {
    data::QuestionRecord blank;
    data::BlankQuestion(blank);
    if (const int error = data::OpenOrCreate(data::QuestionBank, BankName, data::EncodeQuestion(blank))) {
        Tell(errors, "import: " + FailureText(BankName, error) + "; nothing imported");
        return false;
    }
    if (!data::QuestionBank.LockAgainstOtherEditors()) {
        Tell(errors, "import: " + BankName + ": in use by another SparkEd; nothing imported");
        data::QuestionBank.Close();
        return false;
    }
    return FinishInterruptedWork(errors);
}

data::QuestionFileOpening OpenTextFile(platform::TextReader& file, const std::string& name,
                                       platform::TextEncoding encoding) {
    if (name != "-") return data::OpenQuestionFile(file, name, encoding);
    if (const int error = file.OpenStandardInput()) return {error, data::FileRefusal::None};
    return data::CheckQuestionFile(file, encoding);
}

// Why the text file is not read, as the command line says it.
std::string OpeningFailure(const std::string& shown, const std::string& directory,
                           const data::QuestionFileOpening& opening) {
    switch (opening.refusal) {
        case data::FileRefusal::DataFile: return shown + ": is a data file, never read as questions";
        case data::FileRefusal::Utf16: return shown + ": is in UTF-16; save it as UTF-8 (DOS error 13)";
        case data::FileRefusal::NotText: return shown + " is not a text file";
        case data::FileRefusal::None: break;
    }
    // With -C a relative name is looked for in that directory, which the
    // user may not have thought of: the path looked at says so.
    const bool notFound = opening.error == platform::DosFileNotFound || opening.error == platform::DosPathNotFound;
    if (notFound && !directory.empty() && shown != "standard input" && shown.front() != '/') {
        std::error_code ignored;
        return platform::DosFailureText(shown, opening.error) + "; looked for as " +
               std::filesystem::absolute(shown, ignored).string();
    }
    return FailureText(shown, opening.error);
}

std::string TextFileShown(const std::string& name) { return name == "-" ? "standard input" : name; }

std::string WhatTheBankHolds() { return "the bank now holds " + data::Questions(data::QuestionCount()); }

int Import(const CommandLine& line, platform::TextReader& file, std::ostream& errors, bool showProgress,
           const platform::HeldEndSignals& signals) {
    const std::string shown = TextFileShown(line.file);
    ProgressMeter progress(errors, showProgress, "import");
    const data::ImportResult result = data::ImportQuestionFile(file, line.mode, line.encoding, progress.Report(),
                                                               line.repeats,
                                                               [&signals] { return signals.Received() != 0; });
    progress.Finish();
    if (result.stopped) {
        const std::string signal = "signal " + std::to_string(signals.Received());
        if (result.error != platform::DosOk) {
            Tell(errors, "import: stopped by " + signal + "; " + platform::DosFailureText(BankName, result.error) +
                             " while undoing it; the next start of SparkEd undoes it");
        } else {
            Tell(errors, "import: stopped by " + signal + "; nothing imported, the bank is as it was");
        }
        return ExitFailed;
    }
    if (result.noQuestion) {
        Tell(errors, "import: " + shown + ": no question found; the bank is unchanged");
        return ExitFailed;
    }
    if (result.backupError != platform::DosOk) {
        Tell(errors, "import: " + FailureText(BankName + "~", result.backupError) +
                         ": no backup of the bank could be made; the bank is unchanged");
        return ExitFailed;
    }
    if (result.bankBusy) {
        Tell(errors, "import: " + BankName + ": an export or a check held it for more than " +
                         std::to_string(data::WaitForOtherWorkMilliseconds / 1000) + " seconds; the bank is unchanged");
        return ExitFailed;
    }
    if (result.journalError != platform::DosOk) {
        Tell(errors, "import: " + platform::DosFailureText(std::string(data::ImportJournalName), result.journalError) +
                         ": the import's journal could not be made; the bank is unchanged");
        return ExitFailed;
    }
    if (result.notText) {
        Tell(errors, "import: " + shown + " is not a text file; the bank is unchanged");
        return ExitFailed;
    }
    for (const std::string& report : data::ImportReport(result)) Tell(errors, "import: " + report);
    if (result.error != platform::DosOk) {
        Tell(errors, "import: " + platform::DosFailureText(result.textFileFailed ? shown : BankName, result.error) +
                         "; the import stopped after " + data::Questions(result.stored) + " and " +
                         WhatTheBankHolds());
        return ExitFailed;
    }
    Tell(errors, "import: stored " + data::Questions(result.stored));
    // A script that goes on after success (removing the file it imported,
    // say) would lose the questions the file held but the bank did not take.
    return data::ImportLeftSomethingOut(result) ? ExitFailed : ExitDone;
}

}  // namespace

int RunImport(const CommandLine& line, std::ostream& errors, bool showProgress) {
    // A signal is acted on once the bank is whole: imported, or as it was.
    const platform::HeldEndSignals signals;
    const auto exitStatus = [&signals](int code) {
        const int signal = signals.Received();
        return signal != 0 ? platform::ExitStatusAfterSignal(signal) : code;
    };
    // The text file first, so that one that cannot be read leaves even a
    // missing bank uncreated.
    platform::TextReader file;
    const data::QuestionFileOpening opening = OpenTextFile(file, line.file, line.encoding);
    if (opening.error != platform::DosOk) {
        Tell(errors, "import: " + OpeningFailure(TextFileShown(line.file), line.directory, opening) +
                         "; the bank is unchanged");
        return exitStatus(ExitFailed);
    }
    if (!OpenBank(errors)) return exitStatus(ExitFailed);
    const int code = Import(line, file, errors, showProgress, signals);
    file.Close();
    data::QuestionBank.Close();
    return exitStatus(code);
}

}  // namespace commands
