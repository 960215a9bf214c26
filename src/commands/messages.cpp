#include "commands/messages.h"

#include "platform/dos_error.h"
#include "platform/dos_file.h"

namespace commands {

void Tell(std::ostream& errors, std::string_view text) { errors << "sparked: " << text << '\n' << std::flush; }

std::string WriteFailureText(const std::string& name, int dosError) {
    const bool readOnly = dosError == platform::DosAccessDenied && platform::IsOnReadOnlyFileSystem(name);
    return platform::DosFailureText(name, dosError) + (readOnly ? ": the file system is read-only" : "");
}

}  // namespace commands
