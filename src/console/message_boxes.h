// Modal boxes: the error box and its longer form, the press-Enter bar and the Yes/No confirmation.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console/mouse.h"

namespace console {

void ErrorBox(int row, std::string_view line1, std::string_view line2);
// The error box with any number of lines, each centred on its own row; the
// box grows downwards from row by one row per line beyond two.
void MessageBox(int row, const std::vector<std::string>& lines);
// A data file was replaced or removed while the program had it open; outcome
// says what was not done (its change was not written, say).
void ReplacedFileBox(std::string_view fileName, std::string_view outcome = "Changes NOT saved.");
// A click on the bar, or anywhere in box, is Enter.
void PressEnter(int column, int row, const ScreenArea& box = {});
// "Y" or "N".
std::string ConfirmBox(std::string_view question);

}  // namespace console
