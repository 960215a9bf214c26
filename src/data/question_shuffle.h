// The shuffle's swaps of two questions, kept whole against a failure or a
// kill between the two writes of a swap, which would otherwise lose one
// question and leave the other in the bank twice. Before the first write of
// each swap, its two positions and the records they held go into a small
// journal beside the bank; a failed second write puts the first record
// back; and a start-up after a kill finishes the swap the journal names.
// The journal is made exclusively and never through a link; only one whose
// positions lie inside the bank, with one of its two questions standing at
// each (whatever the game has counted for them since), is applied. Any other is set aside (renamed), not applied; one this
// user cannot read is left as it is. The game never reads it.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/dos_file.h"
#include "platform/dos_file_mapping.h"

namespace data {

constexpr std::string_view ShuffleJournalName = ".QUESTION.DAT.shuffle";
constexpr std::string_view SetAsideJournalName = ".QUESTION.DAT.shuffle.set-aside";

// The size of the journal's one entry (laid out in question_shuffle.cpp).
constexpr std::size_t ShuffleJournalEntrySize = 986;

struct SwapOutcome {
    int error = 0;             // the first failure, or 0
    bool bankAsBefore = true;  // after a failure: each question still stands once
};

class QuestionShuffle {
public:
    // Makes the journal; the error number, or 0 (a journal already there is 5).
    int Start();
    // Swaps questions a and b of QuestionBank, each carrying its new
    // position. A failed read or journal write changes nothing.
    SwapOutcome Swap(std::int32_t a, std::int32_t b);
    // Syncs the bank, then removes the journal, unless a failed swap left
    // the bank needing it at the next start. A sync the disk refuses leaves
    // the journal too, and is the error number returned (else 0): the next
    // start then finishes the last swap again.
    int Finish();

private:
    platform::DosFile journal_;
    // Its entry, written for every swap: a copy, not a system call.
    platform::DosFileMapping journalEntry_;
    bool neededAtStart_ = false;
};

enum class ShuffleRecovery {
    NothingToDo,   // no journal, or one of a shuffle that had swapped nothing
    SwapFinished,  // the swap it names has been finished
    SetAside,      // it does not fit the bank and was renamed
    Unreadable,    // a file this user cannot open or read: kept, untouched, for a start that can
    Failed,        // the error number tells; the journal stays for the next start
};

struct RecoveryOutcome {
    ShuffleRecovery result = ShuffleRecovery::NothingToDo;
    int error = 0;
};

// At start-up, with QuestionBank open (and this editor the only one on it).
RecoveryOutcome RecoverInterruptedShuffle();

}  // namespace data
