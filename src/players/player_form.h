// The player form: one player's name, date, counts and flags, edited in place
// in the record it is given and put back on "Exit without Save".
#pragma once

#include "data/player_record.h"

namespace players {

void EditPlayer(data::PlayerRecord& record);

}  // namespace players
