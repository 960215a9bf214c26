// sparked check: what the game or the editor may trip on in QUESTION.DAT,
// PLAYERS.DAT and SPARKIT.CFG, one line each; changes nothing.
#pragma once

#include <ostream>

namespace commands {

// The findings go to out; 0 when there is none, 1 otherwise.
int RunCheck(std::ostream& out);

}  // namespace commands
