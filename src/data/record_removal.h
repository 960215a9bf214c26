// Removing a record from a file of records: each later record moves down by
// one, carrying its new position in its number field, and the last is cut
// off. A failure part way would leave one record in two places; the moves
// made are then undone, so that the file is as it was, and the caller is
// told when even that failed.
#pragma once

#include <cstdint>

#include "data/record_file.h"

namespace data {

struct RemovalOutcome {
    int error = 0;               // the first failure, or 0
    bool failedReading = false;  // that failure was a read (else a write or the cut)
    bool fileAsBefore = true;    // after a failure: nothing was changed, or it was undone
};

// Removes record position of the file's count records (the placeholder not
// counted) and cuts the file at count.
RemovalOutcome RemoveRecord(RecordFile& file, std::int32_t position, std::int32_t count);

}  // namespace data
