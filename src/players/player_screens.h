// Entry points of the player editor.
#pragma once

#include "data/player_record.h"

namespace players {

void PlayerList();
void DrawPlayerRows();
void EditPlayer(data::PlayerRecord& record);

}  // namespace players
