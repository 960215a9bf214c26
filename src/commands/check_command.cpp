#include "commands/check_command.h"

#include <string>
#include <vector>

#include "commands/command_line.h"
#include "commands/interrupted_import.h"
#include "commands/messages.h"
#include "config/config_check.h"
#include "data/data_files.h"
#include "data/file_check.h"
#include "data/import_journal.h"
#include "platform/directory_owner.h"
#include "platform/dos_error.h"
#include "platform/dos_file.h"
#include "platform/held_signals.h"

namespace commands {

namespace {

// Only where no editor has the bank: an editor under way undid it at its
// start, or is the import that the journal is of.
void UndoInterruptedImportOf(const std::string& bank, std::ostream& errors) {
    if (!platform::IsPlainFile(std::string(data::ImportJournalName))) return;
    if (data::QuestionBank.Open(bank) != platform::DosOk) return;
    if (data::QuestionBank.LockAgainstOtherEditors()) UndoInterruptedImport(errors, "check", "");
    data::QuestionBank.Close();
}

// Root may have made or replaced a data file that the game, running as the
// owner of the board directory, can then no longer update.
void CheckGameCanWrite(const std::string& name, std::vector<std::string>& findings) {
    const platform::DirectoryOwnerAccess access = platform::AccessOfDirectoryOwner(name);
    if (!access.known || access.canWrite) return;
    findings.push_back(name + ": the owner of its directory (" + access.ownerName +
                       ") cannot write it, so the game, running as that user, cannot update it");
}

int Check(std::ostream& out) {
    const std::string bank(data::QuestionBankName);
    std::vector<std::string> findings = data::CheckQuestionBank(bank);
    for (const std::string& finding : data::CheckPlayerFile(std::string(data::PlayerFileName),
                                                            data::QuestionsInFile(bank))) {
        findings.push_back(finding);
    }
    for (const std::string& finding : config::CheckGameConfig()) findings.push_back(finding);
    CheckGameCanWrite(bank, findings);
    CheckGameCanWrite(std::string(data::PlayerFileName), findings);
    for (const std::string& finding : findings) out << VisibleText(finding) << '\n';
    out.flush();
    return findings.empty() ? ExitDone : ExitFailed;
}

}  // namespace

int RunCheck(std::ostream& out, std::ostream& errors) {
    // A signal is acted on once an import that is being undone is undone.
    const platform::HeldEndSignals signals;
    const std::string bank(data::QuestionBankName);
    // Held shared for the whole check, so that no import or shuffle starts
    // half way through it either.
    platform::DosFile reading;
    if (reading.OpenReadOnly(bank) == platform::DosOk &&
        !reading.LockForWork(platform::DosFile::WorkLock::Reading, data::WaitForOtherWorkMilliseconds)) {
        Tell(errors, "check: " + WorkUnderWay(bank));
        return ExitFailed;
    }
    UndoInterruptedImportOf(bank, errors);
    const int code = Check(out);
    const int signal = signals.Received();
    return signal != 0 ? platform::ExitStatusAfterSignal(signal) : code;
}

}  // namespace commands
