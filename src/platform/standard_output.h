// Text lines written to standard output (an export to "-"): gathered and written in
// blocks, each line ended with CR LF as in a question text file.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Standard output is a terminal, where the raw bytes of a file could act as
// the terminal's commands (set its title, write its clipboard).
bool StandardOutputIsTerminal();

class StandardOutput {
public:
    // The DOS error number of the write, or 0.
    int WriteLine(std::string_view line);
    // Writes what is gathered; the first error number, or 0.
    int Flush();

private:
    std::string pending_;
};

}  // namespace platform
