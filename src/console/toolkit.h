// The toolkit's colour pairs and globals, shared by every screen.
#pragma once

#include <cstdint>
#include <string>

namespace console {

struct ColorPair {
    std::uint8_t Fore = 7;
    std::uint8_t Back = 0;
};

constexpr std::uint8_t Attribute(ColorPair pair) {
    return static_cast<std::uint8_t>(pair.Fore + 16 * pair.Back);
}

inline ColorPair NormalColors{7, 0};
inline ColorPair BarColors{0, 7};
inline ColorPair TitleColors{2, 0};
inline ColorPair AlertColors{15, 4};
inline ColorPair LegendColors{15, 1};

inline std::string ProgramTitle;
inline std::uint8_t LastKey = 0;
inline bool ExtendedKey = false;
inline bool AbortFlag = false;
inline std::string HelpTopic;
inline std::int32_t IdleBlankSeconds = 120;

// Clears the screen and gives the globals and colour pairs their start values.
void SetToolkitDefaults();

}  // namespace console
