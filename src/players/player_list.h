// The player list: the shared record list over PLAYERS.DAT. It differs from
// the question list in its texts and its rows only; it has no commands of
// its own (no Find, no Shuffle).
#pragma once

namespace players {

void PlayerList();

}  // namespace players
