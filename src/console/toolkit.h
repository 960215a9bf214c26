// The toolkit's colour pairs and globals, shared by every screen.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/colors.h"

namespace console {

inline ColorPair NormalColors{7, 0};
inline ColorPair BarColors{0, 7};
inline ColorPair TitleColors{2, 0};
inline ColorPair AlertColors{15, 4};
inline ColorPair LegendColors{15, 1};

// A legend that names the arrow keys starts with them: a blank, then up and down.
constexpr std::string_view LegendArrows = " \x18\x19";

inline std::string ProgramTitle;
inline std::uint8_t LastKey = 0;
inline bool ExtendedKey = false;
inline bool AbortFlag = false;
inline std::string HelpTopic;
inline std::int32_t IdleBlankSeconds = 120;

// Clears the screen and gives the globals and colour pairs their start values.
void SetToolkitDefaults();

}  // namespace console
