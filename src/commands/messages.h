// What the commands tell the user on standard error: one line per message,
// each starting with the program's name.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

namespace commands {

// The text with every control code (below 32, 127, and 128 to 159 as UTF-8
// or as a byte of its own) shown as a visible escape, \x1b and \u009b: a
// text from a data file may hold a terminal's commands, which must not
// reach the SYSOP's terminal, nor a cron mail, as commands.
std::string VisibleText(std::string_view text);

// Writes "sparked: " + text (made visible) and a line end.
void Tell(std::ostream& errors, std::string_view text);

// Why an export or a check gave up waiting for the bank.
std::string WorkUnderWay(const std::string& bankName);

// The failure of an open or a write of the named file (DosFailureText),
// saying so when the cause is a link of another user that was not followed,
// or a file system mounted read-only.
std::string FailureText(const std::string& name, int dosError);

}  // namespace commands
