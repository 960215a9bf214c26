/*
 * Compares two records byte by byte over chosen ranges, picked by record size, so that bytes
 * outside them may differ without making the records different.
 */
#include "data/record_identity.h"

#include <algorithm>

#include "data/player_record.h"
#include "data/question_record.h"

namespace data {

namespace {

struct ByteRange {
    std::size_t begin;
    std::size_t end;
};

// From the first field after the number to the end, less what the game writes.
constexpr ByteRange QuestionKept[] = {{2, 459}, {463, QuestionRecordSize}};
// Ends are exclusive: bytes 38 to 50 and 52 to 63 are skipped, while byte 51 counts.
constexpr ByteRange PlayerKept[] = {{2, 38}, {51, 52}, {64, PlayerRecordSize}};

}  // namespace

bool SameRecordWhateverThePlay(std::span<const std::uint8_t> x, std::span<const std::uint8_t> y) {
    // Needed before std::equal, which takes y's length on trust.
    if (x.size() != y.size()) return false;
    const ByteRange whole[] = {{2, x.size()}};
    std::span<const ByteRange> kept = whole;
    if (x.size() == QuestionRecordSize) kept = QuestionKept;
    if (x.size() == PlayerRecordSize) kept = PlayerKept;
    return std::all_of(kept.begin(), kept.end(), [&](const ByteRange& range) {
        return std::equal(x.begin() + range.begin, x.begin() + range.end, y.begin() + range.begin);
    });
}

}  // namespace data
