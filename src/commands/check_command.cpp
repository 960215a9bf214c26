/*
 * Runs three checks, of the bank, the player file and the configuration, and joins their findings
 * in that order; an empty list becomes ExitDone, anything else ExitFailed.
 */
#include "commands/check_command.h"

#include <string>
#include <vector>

#include "commands/command_line.h"
#include "config/config_check.h"
#include "data/data_files.h"
#include "data/file_check.h"

namespace commands {

int RunCheck(std::ostream& out) {
    const std::string bank(data::QuestionBankName);
    std::vector<std::string> findings = data::CheckQuestionBank(bank);
    // The player check also gets what QuestionsInFile returns for the bank, so its findings can
    // depend on both files.
    for (const std::string& finding : data::CheckPlayerFile(std::string(data::PlayerFileName),
                                                            data::QuestionsInFile(bank))) {
        findings.push_back(finding);
    }
    for (const std::string& finding : config::CheckGameConfig()) findings.push_back(finding);
    for (const std::string& finding : findings) out << finding << '\n';
    out.flush();
    return findings.empty() ? ExitDone : ExitFailed;
}

}  // namespace commands
