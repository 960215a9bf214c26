// What the commands tell the user on standard error: one line per message,
// each starting with the program's name.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

namespace commands {

// Writes "sparked: " + text and a line end.
void Tell(std::ostream& errors, std::string_view text);

// The failure of a write to the named file (DosFailureText), saying so when
// the cause is a file system mounted read-only.
std::string WriteFailureText(const std::string& name, int dosError);

}  // namespace commands
