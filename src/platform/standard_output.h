// Text lines written to standard output (an export to "-"): gathered and written in
// blocks, each line ended with CR LF as in a question text file.
#pragma once

#include <string>
#include <string_view>

namespace platform {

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
