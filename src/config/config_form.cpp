#include "config/config_screen.h"

namespace config {

void EditConfiguration() {}

}  // namespace config
