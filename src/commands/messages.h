// What the commands tell the user on standard error: one line per message,
// each starting with the program's name.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

namespace commands {

// Writes "sparked: " + text and a line end.
void Tell(std::ostream& errors, std::string_view text);

// Why an export or a check gave up waiting for the bank.
std::string WorkUnderWay(const std::string& bankName);

}  // namespace commands
