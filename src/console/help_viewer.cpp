#include "console/help_viewer.h"

namespace console {

void ShowHelp(const std::string&) {}

void DrawScrollBar(int, int, int, std::int32_t, std::int32_t) {}

}  // namespace console
