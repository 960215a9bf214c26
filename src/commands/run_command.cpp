#include "commands/run_command.h"

#include "commands/check_command.h"
#include "commands/export_command.h"
#include "commands/import_command.h"

namespace commands {

int RunCommand(const CommandLine& line, std::ostream& out, std::ostream& errors, bool showProgress) {
    switch (line.command) {
    case Command::Export: return RunExport(line, errors, showProgress);
    case Command::Import: return RunImport(line, errors, showProgress);
    case Command::Check: return RunCheck(out, errors);
    case Command::None: break;
    }
    return ExitUsage;
}

}  // namespace commands
