// Modal boxes: the error box, the press-Enter bar and the Yes/No confirmation.
#pragma once

#include <string>
#include <string_view>

namespace console {

void ErrorBox(int row, std::string_view line1, std::string_view line2);
void PressEnter(int column, int row);
// "Y" or "N".
std::string ConfirmBox(std::string_view question);

}  // namespace console
