#include "commands/interrupted_import.h"

#include <cstdint>

#include "commands/messages.h"
#include "data/data_files.h"
#include "data/import_journal.h"
#include "data/question_import.h"
#include "platform/dos_error.h"

namespace commands {

int UndoInterruptedImport(std::ostream& errors, const std::string& command, const std::string& consequence) {
    const data::ImportRecoveryOutcome outcome = data::RecoverInterruptedImport();
    const std::string bank(data::QuestionBankName);
    const std::string journal(data::ImportJournalName);
    const std::string questions = data::Questions(outcome.questions);
    switch (outcome.result) {
    case data::ImportRecovery::NothingToDo: return platform::DosOk;
    case data::ImportRecovery::Undone:
        Tell(errors, command + ": " + bank + ": an import that was cut short is undone" +
                         (outcome.kind == data::ImportMode::Overwrite ? " (copied back from " + bank + "~)" : "") +
                         "; it holds its " + questions + " of before");
        return platform::DosOk;
    case data::ImportRecovery::SetAside:
        Tell(errors, command + ": " + bank + ": an import journal that does not fit it or its backup was set aside as " +
                         std::string(data::SetAsideImportJournalName) + "; the bank may be half imported");
        return platform::DosOk;
    case data::ImportRecovery::Unreadable:
        Tell(errors, command + ": " + platform::DosFailureText(journal, outcome.error) +
                         "; the journal is kept for a later start" + consequence);
        return outcome.error;
    case data::ImportRecovery::Failed:
        Tell(errors, command + ": " + platform::DosFailureText(bank, outcome.error) +
                         " while undoing an import that was cut short" + consequence);
        return outcome.error;
    }
    return platform::DosOk;
}

}  // namespace commands
