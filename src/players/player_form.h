// The player form: one player's name, date, counts and flags, edited in place
// in the record it is given and put back on "Exit without Save".
// True when the form was left keeping its changes, so that the caller has
// something to save; after "Exit without Save" there is nothing to write.
#pragma once

#include "data/player_record.h"

namespace players {

bool EditPlayer(data::PlayerRecord& record);

}  // namespace players
