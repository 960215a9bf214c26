#include "players/player_screens.h"

namespace players {

void PlayerList() {}

}  // namespace players
