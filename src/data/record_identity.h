// Whether two records of a data file hold the same question or player,
// whatever position they carry and whatever the game has done with them
// since: the game goes on playing while SparkEd is not running, and
// rewrites in place a question's right and wrong counts, and a player's
// counts, last question, date, turn-on factor and recycled mark. What a
// start-up finds in the file after a kill is told apart by the rest.
#pragma once

#include <cstdint>
#include <span>

namespace data {

// Records of the question bank or of the player file (by their size);
// records of any other size are compared whole but for their position.
bool SameRecordWhateverThePlay(std::span<const std::uint8_t> x, std::span<const std::uint8_t> y);

}  // namespace data
