// sparked check: what the game or the editor may trip on in QUESTION.DAT,
// PLAYERS.DAT and SPARKIT.CFG, one line each; changes nothing but an import
// a kill cut short, which it undoes first, as the editor's start would.
#pragma once

#include <ostream>

namespace commands {

// The findings go to out, what was undone to errors; 0 when there is no
// finding, 1 otherwise (also when an import or a shuffle under way did not
// end within a few seconds).
int RunCheck(std::ostream& out, std::ostream& errors);

}  // namespace commands
