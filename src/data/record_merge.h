// What a form's save puts into the file when the game may have changed the
// record while the form was open: each field the SYSOP changed (its value at
// the save differs from the one the form opened with) as the form has it,
// every other field as the file holds it now. So the counters the game
// keeps survive an edit of the texts, and the game's own updates of a field
// give way only where the SYSOP edited that field.
#pragma once

#include "data/player_record.h"
#include "data/question_record.h"

namespace data {

QuestionRecord MergeQuestion(const QuestionRecord& opened, const QuestionRecord& edited,
                             const QuestionRecord& current);
PlayerRecord MergePlayer(const PlayerRecord& opened, const PlayerRecord& edited, const PlayerRecord& current);

}  // namespace data
