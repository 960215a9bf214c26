// The single-line masked field editor. A mask blank is a slot for a value
// character, "_" shows a blank, anything else shows itself.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace console {

// Edits Value at the cursor; returns the key that ended the edit (ExtendedKey tells).
std::uint8_t EditField(std::string& value, char kind, std::string_view mask);
// Until Enter or Esc.
void EditFieldUntilDone(std::string& value, char kind, std::string_view mask);
// A free-text field of width characters; empty after Esc.
void EditText(std::string& value, int width);
std::string MergeMask(std::string_view value, std::string_view mask);

}  // namespace console
