#include "commands/check_command.h"

#include <string>
#include <vector>

#include "commands/command_line.h"
#include "commands/messages.h"
#include "config/config_check.h"
#include "data/data_files.h"
#include "data/file_check.h"
#include "platform/directory_owner.h"

namespace commands {

namespace {

// Root may have made or replaced a data file that the game, running as the
// owner of the board directory, can then no longer update.
void CheckGameCanWrite(const std::string& name, std::vector<std::string>& findings) {
    const platform::DirectoryOwnerAccess access = platform::AccessOfDirectoryOwner(name);
    if (!access.known || access.canWrite) return;
    findings.push_back(name + ": the owner of its directory (" + access.ownerName +
                       ") cannot write it, so the game, running as that user, cannot update it");
}

}  // namespace

int RunCheck(std::ostream& out) {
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

}  // namespace commands
