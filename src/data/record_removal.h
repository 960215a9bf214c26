// Removing a record from a file of records: each later record moves down by
// one, carrying its new position in its number field, and the last is cut
// off. A failure part way would leave one record in two places; the moves
// made are then undone, so that the file is as it was, and the caller is
// told when even that failed. Against that, and against a kill in the
// middle, the removal is first noted in a small journal beside the file
// (".<file name>.delete": the position, the count and the removed record),
// made exclusively and never through a link, and removed when the file is
// whole again; the next start-up finishes a removal it finds there.
#pragma once

#include <cstdint>
#include <string>

#include "data/record_file.h"

namespace data {

struct RemovalOutcome {
    int error = 0;               // the first failure, or 0
    bool failedReading = false;  // that failure was a read (else a write or the cut)
    bool fileAsBefore = true;    // after a failure: nothing was changed, or it was undone
    bool mayBeDamaged = false;   // not undone after a write that may have torn a record
};

// Removes record position of the file's count records (the placeholder not
// counted) and cuts the file at count.
RemovalOutcome RemoveRecord(RecordFile& file, std::int32_t position, std::int32_t count);

enum class RemovalRecovery {
    NothingToDo,  // no journal (or one of a removal that is whole now)
    Finished,     // the removal it names is done now
    SetAside,     // it does not fit the file and was renamed ...delete.set-aside
    Unreadable,   // a file this user cannot open or read: kept, untouched, for a start that can
    Failed,       // the error number tells; the journal stays for the next start
};

struct RemovalRecoveryOutcome {
    RemovalRecovery result = RemovalRecovery::NothingToDo;
    int error = 0;
};

// At start-up, with the file open (and this editor the only one on it).
// Every intermediate state of a removal, its undo included, is the file it
// is to become with one record standing twice, side by side; that pair is
// found and the removal finished from it. Where it cannot be told (no such
// pair, or more than one), the journal is set aside, not applied.
RemovalRecoveryOutcome RecoverInterruptedRemoval(RecordFile& file);

// The journal's name for the file, and what a journal set aside is renamed to.
std::string RemovalJournalName(const std::string& fileName);
std::string RemovalJournalName(const RecordFile& file);
std::string SetAsideRemovalJournalName(const RecordFile& file);

}  // namespace data
