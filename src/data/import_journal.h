// An import into the bank is all or nothing. Before its first question is
// written, a small journal beside the bank notes what the bank was: its
// record count and, for Overwrite, that its backup QUESTION.DAT~ holds it
// (the backup's records and their checksum). An import told to stop puts the
// bank back from it; a kill or a power loss leaves the journal, and the next
// start, import or check puts the bank back: cut back to its old count after
// an Append, copied back from the backup after an Overwrite. The journal is
// made exclusively and never through a link, and is on the disk before the
// first question moves; the bank is on the disk before the journal goes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "data/question_import.h"

namespace data {

constexpr std::string_view ImportJournalName = ".QUESTION.DAT.import";
constexpr std::string_view SetAsideImportJournalName = ".QUESTION.DAT.import.set-aside";

class ImportJournal {
public:
    ImportJournal() = default;
    // Lets go of the bank. One that neither finished nor was undone (a
    // failure of both) leaves its journal for the next start.
    ~ImportJournal();
    ImportJournal(const ImportJournal&) = delete;
    ImportJournal& operator=(const ImportJournal&) = delete;

    // Takes the bank for the import, so that an export or a check started
    // meanwhile waits for it to end; waits a while itself for one under
    // way. False when that one holds it still.
    bool Hold();
    // Notes QuestionBank as it stands (with Overwrite, the backup at
    // backupName holding it). The error number, or 0 (a journal already
    // there is 5); on failure no journal is left.
    int Begin(ImportMode kind, const std::string& backupName = {});
    // The import is whole: the bank goes to the disk, then the journal.
    // The sync's error, or 0; the journal stays on a failure.
    int Finish();
    // Puts the bank back as the journal noted it and removes the journal.
    // The error number, or 0; the journal stays on a failure.
    int Undo();

private:
    ImportMode kind_ = ImportMode::Append;
    std::int32_t records_ = 0;
    std::string backupName_;
    std::uint32_t backupChecksum_ = 0;
    bool open_ = false;
    bool held_ = false;
};

enum class ImportRecovery {
    NothingToDo,  // no journal, or one of an import that had written nothing
    Undone,       // the bank is as it was before the import
    SetAside,     // it does not fit the bank or its backup and was renamed
    Unreadable,   // a file this user cannot open or read: kept, untouched, for a start that can
    Failed,       // the error number tells; the journal stays for the next start
};

struct ImportRecoveryOutcome {
    ImportRecovery result = ImportRecovery::NothingToDo;
    int error = 0;
    ImportMode kind = ImportMode::Append;  // of the import undone
    std::int32_t questions = 0;            // the bank holds again
};

// With QuestionBank open (and this process the only editor on it).
ImportRecoveryOutcome RecoverInterruptedImport();

}  // namespace data
