#include "data/import_journal.h"

#include <algorithm>
#include <array>
#include <span>

#include "data/data_files.h"
#include "data/fnv_checksum.h"
#include "data/little_endian.h"
#include "data/record_runs.h"
#include "platform/backup_file.h"
#include "platform/dos_error.h"
#include "platform/dos_file.h"
#include "platform/durable_steps.h"

namespace data {

namespace {

using platform::DosOk;

// The journal is one entry:
//   0  8 bytes  "SPKIMP01"
//   8  4        1 Overwrite, 2 Append
//  12  4        the bank's record count before the import (the placeholder counted)
//  16  4        Overwrite: the checksum of as many records of the backup
//  20  4        FNV-1a of bytes 0..19, which a torn entry does not match
constexpr std::array<std::uint8_t, 8> Magic = {'S', 'P', 'K', 'I', 'M', 'P', '0', '1'};
constexpr std::size_t ChecksumOffset = 20;
constexpr std::size_t EntrySize = ChecksumOffset + 4;
using Entry = std::array<std::uint8_t, EntrySize>;

std::string JournalPath() { return std::string(ImportJournalName); }

Entry MakeEntry(ImportMode mode, std::int32_t records, std::uint32_t backupChecksum) {
    Entry entry{};
    std::copy(Magic.begin(), Magic.end(), entry.begin());
    StoreUint32(entry, 8, mode == ImportMode::Overwrite ? 1 : 2);
    StoreUint32(entry, 12, static_cast<std::uint32_t>(records));
    StoreUint32(entry, 16, backupChecksum);
    StoreUint32(entry, ChecksumOffset, FnvChecksum(std::span(entry).first(ChecksumOffset)));
    return entry;
}

struct Noted {
    ImportMode mode = ImportMode::Append;
    std::int32_t records = 0;
    std::uint32_t backupChecksum = 0;
};

// What the journal's bytes hold, or the error number of a failed read.
struct EntryRead {
    int error = DosOk;
    bool empty = false;  // killed before the entry was written: nothing moved
    bool whole = false;  // an entry this program wrote whole
};

EntryRead ReadEntry(platform::DosFile& journal, Noted& noted) {
    std::int64_t size = 0;
    Entry entry{};
    if (const int error = journal.Size(size)) return {error};
    if (size == 0) return {.empty = true};
    if (size != static_cast<std::int64_t>(EntrySize)) return {};
    if (const int error = journal.ReadAt(0, entry)) return {error};
    const std::uint32_t mode = LoadUint32(entry, 8);
    const std::uint32_t records = LoadUint32(entry, 12);
    if (!std::equal(Magic.begin(), Magic.end(), entry.begin()) || (mode != 1 && mode != 2) ||
        records > static_cast<std::uint32_t>(MostQuestions) + 1 ||
        LoadUint32(entry, ChecksumOffset) != FnvChecksum(std::span(entry).first(ChecksumOffset))) {
        return {};
    }
    noted.mode = mode == 1 ? ImportMode::Overwrite : ImportMode::Append;
    noted.records = static_cast<std::int32_t>(records);
    noted.backupChecksum = LoadUint32(entry, 16);
    return {.whole = true};
}

// A record in the backup's checksum: FNV-1a's step over four bytes at a
// time. A whole bank is sixteen megabytes, and a step a byte is a chain of
// sixteen million multiplications.
std::uint32_t RecordChecksum(std::span<const std::uint8_t> record, std::uint32_t hash) {
    std::size_t at = 0;
    for (; at + 4 <= record.size(); at += 4) hash = (hash ^ LoadUint32(record, at)) * FnvPrime;
    return FnvChecksum(record.subspan(at), hash);
}

// The checksum of the backup's records; false when it cannot be read or
// holds another count of them.
bool BackupChecksum(const std::string& backupName, std::int32_t records, std::uint32_t& checksum, int& error) {
    RecordFile backup(QuestionRecordSize);
    error = backup.OpenReadOnly(backupName);
    std::int32_t count = 0;
    if (error == DosOk) error = backup.CountRecords(count);
    if (error == DosOk && count != records) error = platform::DosInvalidData;
    checksum = FnvStart;
    RecordReader reader(backup, 0);
    QuestionBytes record{};
    for (std::int32_t n = 0; n < records && error == DosOk; ++n) {
        error = reader.Next(record);
        checksum = RecordChecksum(record, checksum);
    }
    if (backup.IsOpen()) backup.Close();
    return error == DosOk;
}

// The backup's records over the bank's first ones.
int CopyBackBackup(const std::string& backupName, std::int32_t records) {
    RecordFile backup(QuestionRecordSize);
    if (const int error = backup.OpenReadOnly(backupName)) return error;
    int error = DosOk;
    {
        RecordReader reader(backup, 0);
        RecordWriter bank(QuestionBank, 0);
        QuestionBytes record{};
        for (std::int32_t n = 0; n < records && error == DosOk; ++n) {
            error = reader.Next(record);
            if (error == DosOk) error = bank.Put(record);
        }
        if (error == DosOk) error = bank.Flush();
    }
    backup.Close();
    return error;
}

// The bank as the journal noted it, on the disk.
int PutBack(const Noted& noted, const std::string& backupName) {
    if (noted.mode == ImportMode::Overwrite) {
        if (const int error = CopyBackBackup(backupName, noted.records)) return error;
    }
    if (const int error = QuestionBank.Truncate(noted.records)) return error;
    return QuestionBank.Sync();
}

std::string BackupOfTheBank() { return platform::BackupName(platform::ResolveDosName(std::string(QuestionBankName))); }

}  // namespace

ImportJournal::~ImportJournal() {
    if (held_) QuestionBank.UnlockWork();
}

bool ImportJournal::Hold() {
    held_ = QuestionBank.LockForWork(platform::DosFile::WorkLock::Work, WaitForOtherWorkMilliseconds);
    return held_;
}

int ImportJournal::Begin(ImportMode kind, const std::string& backupName) {
    kind_ = kind;
    backupName_ = backupName;
    backupChecksum_ = 0;
    int error = QuestionBank.CountRecords(records_);
    if (error == DosOk && kind == ImportMode::Overwrite) {
        BackupChecksum(backupName, records_, backupChecksum_, error);
    }
    if (error != DosOk) return error;
    platform::DosFile journal;
    if (const int made = journal.CreatePrivate(JournalPath())) return made;
    error = journal.WriteAt(0, MakeEntry(kind, records_, backupChecksum_));
    if (error == DosOk) error = journal.Sync();
    const int closed = journal.Close();
    if (error == DosOk) error = closed;
    // Its name too, before the first question is stored.
    if (error == DosOk) error = platform::SyncDirectoryOf(JournalPath());
    if (error != DosOk) {
        platform::RemoveFile(JournalPath());
        return error;
    }
    open_ = true;
    return DosOk;
}

int ImportJournal::Finish() {
    if (!open_) return DosOk;
    if (const int error = QuestionBank.Sync()) return error;
    open_ = false;
    platform::RemoveFile(JournalPath());
    return DosOk;
}

int ImportJournal::Undo() {
    if (!open_) return DosOk;
    if (const int error = PutBack({kind_, records_, backupChecksum_}, backupName_)) return error;
    open_ = false;
    platform::RemoveFile(JournalPath());
    return DosOk;
}

namespace {

ImportRecoveryOutcome SetAside() {
    const int error = platform::RenameFile(JournalPath(), std::string(SetAsideImportJournalName));
    return {error == DosOk ? ImportRecovery::SetAside : ImportRecovery::Failed, error};
}

}  // namespace

ImportRecoveryOutcome RecoverInterruptedImport() {
    platform::DosFile journal;
    const int opened = journal.OpenReadOnlyWithoutLinks(JournalPath());
    if (opened == platform::DosFileNotFound) return {};
    // One this user may not open may be sound all the same: it waits,
    // untouched, for a start that can read it.
    if (opened != DosOk && platform::IsPlainFile(JournalPath())) return {ImportRecovery::Unreadable, opened};
    Noted noted;
    const EntryRead read = opened == DosOk ? ReadEntry(journal, noted) : EntryRead{};
    // One another user could have written is no record of this program's:
    // applied, it would let that user cut the bank short at will.
    const bool own = journal.IsPrivate();
    if (journal.IsOpen()) journal.Close();
    if (read.error != DosOk) return {ImportRecovery::Unreadable, read.error};
    if (!own && opened == DosOk) return SetAside();
    if (read.empty) {
        platform::RemoveFile(JournalPath());
        return {};
    }
    // An Append only ever made the bank longer; an Overwrite is put back only
    // from the very backup it noted.
    const std::string backupName = BackupOfTheBank();
    std::int32_t records = 0;
    std::uint32_t checksum = 0;
    int ignored = DosOk;
    const bool fits = read.whole && QuestionBank.CountRecords(records) == DosOk &&
                      (noted.mode == ImportMode::Append
                           ? records >= noted.records
                           : BackupChecksum(backupName, noted.records, checksum, ignored) &&
                                 checksum == noted.backupChecksum);
    if (!fits) return SetAside();
    if (const int error = PutBack(noted, backupName)) return {ImportRecovery::Failed, error, noted.mode};
    platform::RemoveFile(JournalPath());
    return {ImportRecovery::Undone, DosOk, noted.mode, std::max(0, noted.records - 1)};
}

}  // namespace data
