// A text from a data file shown on a terminal: whatever a file holds must
// reach the SYSOP's screen as characters, never as a code the terminal acts
// on (an escape sequence planted in a player's name, say).
#pragma once

#include <string>
#include <string_view>

namespace data {

// Printable ASCII as it stands, a backslash doubled, every other byte as
// \xNN in hexadecimal; so what is shown also tells apart texts that look alike.
std::string ShownSafely(std::string_view text);

}  // namespace data
