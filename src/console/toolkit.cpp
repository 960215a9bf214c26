/*
 * Assigns start values to toolkit globals at run time, repeating their header initializers, so a
 * new default must be changed in both places.
 */
#include "console/toolkit.h"

#include "platform/video.h"

namespace console {

void SetToolkitDefaults() {
    platform::ClearScreen();
    ProgramTitle.clear();
    LastKey = 0;
    IdleBlankSeconds = 120;
    HelpTopic.clear();
    AbortFlag = false;
    NormalColors = {7, 0};
    AlertColors = {15, 4};
    BarColors = {0, 7};
    TitleColors = {2, 0};
    LegendColors = {15, 1};
}

}  // namespace console
