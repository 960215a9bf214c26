#include "commands/messages.h"

#include "data/data_files.h"

namespace commands {

void Tell(std::ostream& errors, std::string_view text) { errors << "sparked: " << text << '\n' << std::flush; }

std::string WorkUnderWay(const std::string& bankName) {
    return bankName + ": an import or a shuffle is under way and did not end within " +
           std::to_string(data::WaitForOtherWorkMilliseconds / 1000) + " seconds; try again once it is done";
}

}  // namespace commands
