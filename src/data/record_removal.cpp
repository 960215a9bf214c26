#include "data/record_removal.h"

#include <algorithm>
#include <vector>

#include "data/fnv_checksum.h"
#include "data/little_endian.h"
#include "data/record_identity.h"
#include "data/record_runs.h"
#include "platform/dos_error.h"
#include "platform/dos_file.h"
#include "platform/durable_steps.h"

namespace data {

namespace {

using Bytes = std::vector<std::uint8_t>;

// Both kinds of record begin with their own position as 16 bits.
void Renumber(Bytes& record, std::int32_t position) { StoreUint16(record, 0, static_cast<std::uint16_t>(position)); }

// The records a failed write was to put from position from on, which may
// not be in the file whole.
struct Unwritten {
    std::int32_t from = 0;
    std::span<const std::uint8_t> records;
};

// Moves made on positions first..next-1 go back: each record there came
// from one position higher, and the removed one goes back to first. Where a
// failed write may have torn one, its record is taken as it was to be
// written instead.
bool UndoMoves(RecordFile& file, std::int32_t first, std::int32_t next, const Bytes& removed,
               const Unwritten& unwritten = {}) {
    Bytes record(removed.size());
    for (std::int32_t to = next - 1; to > first; --to) {
        const std::int32_t moved = to - 1;
        if (moved >= unwritten.from && unwritten.from > 0) {
            const auto bytes = unwritten.records.subspan(static_cast<std::size_t>(moved - unwritten.from) * record.size(),
                                                         record.size());
            std::copy(bytes.begin(), bytes.end(), record.begin());
        } else if (file.Read(moved, record) != platform::DosOk) {
            return false;
        }
        Renumber(record, to);
        if (file.Write(to, record) != platform::DosOk) return false;
    }
    return next == first || file.Write(first, removed) == platform::DosOk;
}

// The journal is one entry:
//   0  8 bytes  "SPKDEL01"
//   8  4        record size
//  12  4        position removed
//  16  4        count of records before (the placeholder not counted)
//  20  size     the removed record
//  20+size 4    FNV-1a of all before it, which a torn entry does not match
constexpr std::uint8_t Magic[8] = {'S', 'P', 'K', 'D', 'E', 'L', '0', '1'};
constexpr std::size_t HeaderSize = 20;

Bytes MakeEntry(std::int32_t position, std::int32_t count, const Bytes& removed) {
    Bytes entry(HeaderSize + removed.size() + 4);
    std::copy(std::begin(Magic), std::end(Magic), entry.begin());
    StoreUint32(entry, 8, static_cast<std::uint32_t>(removed.size()));
    StoreUint32(entry, 12, static_cast<std::uint32_t>(position));
    StoreUint32(entry, 16, static_cast<std::uint32_t>(count));
    std::copy(removed.begin(), removed.end(), entry.begin() + HeaderSize);
    const std::size_t end = HeaderSize + removed.size();
    StoreUint32(entry, end, FnvChecksum(std::span(entry).first(end)));
    return entry;
}

struct Removal {
    std::int32_t position = 0;
    std::int32_t count = 0;
    Bytes removed;
};

// The entry, or false when it is not one written whole for this file.
// Whether the journal's bytes make an entry, or the error number of a failed read.
struct EntryRead {
    int error = platform::DosOk;
    bool whole = false;
    bool empty = false;  // killed before the entry was written: nothing moved
};

EntryRead ReadEntry(platform::DosFile& journal, std::size_t recordSize, Removal& removal) {
    std::int64_t size = 0;
    Bytes entry(HeaderSize + recordSize + 4);
    if (const int error = journal.Size(size)) return {error};
    if (size == 0) return {.empty = true};
    if (size != static_cast<std::int64_t>(entry.size())) return {};
    if (const int error = journal.ReadAt(0, entry)) return {error};
    const std::size_t end = HeaderSize + recordSize;
    if (!std::equal(std::begin(Magic), std::end(Magic), entry.begin()) || LoadUint32(entry, 8) != recordSize ||
        LoadUint32(entry, end) != FnvChecksum(std::span(entry).first(end))) {
        return {};
    }
    removal.position = static_cast<std::int32_t>(LoadUint32(entry, 12));
    removal.count = static_cast<std::int32_t>(LoadUint32(entry, 16));
    removal.removed.assign(entry.begin() + HeaderSize, entry.begin() + static_cast<std::ptrdiff_t>(end));
    return {platform::DosOk, true};
}

// Moves the records from position from + 1 on down by one, up to count,
// and cuts the file at count; the first error, or 0.
int MoveDownFrom(RecordFile& file, std::int32_t from, std::int32_t count) {
    Bytes record(file.RecordSize());
    for (std::int32_t to = from; to < count; ++to) {
        if (const int error = file.Read(to + 1, record)) return error;
        Renumber(record, to);
        if (const int error = file.Write(to, record)) return error;
    }
    if (const int error = file.Truncate(count)) return error;
    return file.Sync();
}

// A record that a write broke off, and could not put back, while it moved
// the record after it over this one: its first bytes are those of the
// record after it, the rest those of the record it was, which the one
// before it holds whole now (its number field aside).
bool TornBetween(const Bytes& torn, const Bytes& before, const Bytes& after) {
    constexpr std::size_t NumberSize = 2;
    std::size_t newPart = NumberSize;
    while (newPart < torn.size() && torn[newPart] == after[newPart]) ++newPart;
    std::size_t oldPart = torn.size();
    while (oldPart > NumberSize && torn[oldPart - 1] == before[oldPart - 1]) --oldPart;
    return oldPart <= newPart;
}

// The one record that a broken-off move tore, or 0 when there is none or
// more than one could be. Each record around it still has a whole copy:
// the torn one is the one to drop.
std::int32_t TornPosition(RecordFile& file, const Removal& removal) {
    Bytes before = removal.removed;
    Bytes current(file.RecordSize());
    Bytes after(file.RecordSize());
    if (file.Read(removal.position, current) != platform::DosOk) return 0;
    std::int32_t torn = 0;
    int found = 0;
    for (std::int32_t at = removal.position; at < removal.count; ++at) {
        if (file.Read(at + 1, after) != platform::DosOk) return 0;
        if (TornBetween(current, before, after)) {
            torn = at;
            ++found;
        }
        before.swap(current);
        current.swap(after);
    }
    return found == 1 ? torn : 0;
}

// Where a removal stands: the first position from which its moves are to
// be made again, or 0 when that cannot be told. Either nothing was moved
// yet (the removed record still stands at its position), or one record
// stands twice side by side, or (after a write that the disk broke off) one
// record is torn between the two it stands between; more than one of those
// is not told apart.
std::int32_t PositionToGoOnFrom(RecordFile& file, const Removal& removal) {
    Bytes previous(file.RecordSize());
    Bytes current(file.RecordSize());
    if (file.Read(removal.position, previous) != platform::DosOk) return 0;
    const bool untouched = SameRecordWhateverThePlay(previous, removal.removed);
    std::int32_t pair = untouched ? removal.position : 0;
    int pairs = untouched ? 1 : 0;
    for (std::int32_t at = removal.position + 1; at <= removal.count; ++at) {
        if (file.Read(at, current) != platform::DosOk) return 0;
        if (SameRecordWhateverThePlay(previous, current)) {
            pair = at;
            ++pairs;
        }
        previous.swap(current);
    }
    if (pairs == 0) return TornPosition(file, removal);
    return pairs == 1 ? pair : 0;
}

}  // namespace

std::string RemovalJournalName(const std::string& fileName) {
    const std::string directory = platform::DirectoryOf(fileName);
    return directory + "." + fileName.substr(directory.size()) + ".delete";
}

std::string RemovalJournalName(const RecordFile& file) { return RemovalJournalName(file.Name()); }

std::string SetAsideRemovalJournalName(const RecordFile& file) { return RemovalJournalName(file) + ".set-aside"; }

namespace {

RemovalRecoveryOutcome SetAside(const RecordFile& file) {
    const int error = platform::RenameFile(RemovalJournalName(file), SetAsideRemovalJournalName(file));
    return {error == platform::DosOk ? RemovalRecovery::SetAside : RemovalRecovery::Failed, error};
}

}  // namespace

RemovalOutcome RemoveRecord(RecordFile& file, std::int32_t position, std::int32_t count) {
    Bytes removed(file.RecordSize());
    Bytes moving(file.RecordSize());
    if (const int error = file.Read(position, removed)) return {error, true, true};

    platform::DosFile journal;
    const std::string journalName = RemovalJournalName(file);
    int noted = journal.CreatePrivate(journalName);
    if (noted == platform::DosOk) noted = journal.WriteAt(0, MakeEntry(position, count, removed));
    if (noted == platform::DosOk) noted = journal.Sync();
    // Its name too, before the first record moves.
    if (noted == platform::DosOk) noted = platform::SyncDirectoryOf(journalName);
    if (noted != platform::DosOk) {
        if (journal.IsOpen()) {
            journal.Close();
            platform::RemoveFile(journalName);
        }
        return {noted, false, true};
    }
    // Closed, and gone unless the file still needs it at the next start.
    // What was written (the moves, or their undo) reaches the disk before
    // the journal that guards it goes. A disk that refuses that is a failed
    // undo: the journal stays, for the next start to finish the removal
    // from whatever the disk holds then.
    const auto done = [&](RemovalOutcome outcome, bool written) {
        journal.Close();
        if (outcome.error != platform::DosOk && !outcome.fileAsBefore) return outcome;
        if (const int error = written ? file.Sync() : platform::DosOk) {
            if (outcome.error == platform::DosOk) outcome.error = error;
            outcome.fileAsBefore = false;
            return outcome;
        }
        platform::RemoveFile(journalName);
        return outcome;
    };

    // Only a read that failed before the first move leaves nothing written.
    const auto failed = [&](int error, bool reading, std::int32_t next) {
        const bool undone = UndoMoves(file, position, next, removed);
        return done(RemovalOutcome{error, reading, undone}, !reading || next != position);
    };
    // The moves go a window and a run at a time, in the order of one by one.
    RecordReader reader(file, position + 1);
    RecordWriter writer(file, position);
    // The undo covers every record the failed write spanned; where it fails
    // after a write that may have torn one, the journal stays for the next
    // start, which drops the torn record.
    const auto failedWrite = [&](int error) {
        const bool undone = UndoMoves(file, position, writer.SpannedEnd(), removed,
                                      {writer.FailedPosition(), writer.UnwrittenRecords()});
        return done(RemovalOutcome{error, false, undone, writer.LeftDamaged() && !undone}, true);
    };
    for (std::int32_t to = position; to < count; ++to) {
        if (const int error = reader.Next(moving)) {
            if (const int earlier = writer.Flush()) return failedWrite(earlier);
            return failed(error, true, to);
        }
        Renumber(moving, to);
        if (const int error = writer.Put(moving)) return failedWrite(error);
    }
    if (const int error = writer.Flush()) return failedWrite(error);
    if (const int error = file.Truncate(count)) return failed(error, false, count);
    return done({}, true);
}

RemovalRecoveryOutcome RecoverInterruptedRemoval(RecordFile& file) {
    const std::string journalName = RemovalJournalName(file);
    platform::DosFile journal;
    const int opened = journal.OpenReadOnlyWithoutLinks(journalName);
    if (opened == platform::DosFileNotFound) return {};
    // One this user may not open may be sound all the same: it waits,
    // untouched, for a start that can read it.
    if (opened != platform::DosOk && platform::IsPlainFile(journalName)) return {RemovalRecovery::Unreadable, opened};
    Removal removal;
    const EntryRead read = opened == platform::DosOk ? ReadEntry(journal, file.RecordSize(), removal) : EntryRead{};
    // One another user could have written is no record of this program's:
    // applied, it would let that user delete players at will.
    const bool own = journal.IsPrivate();
    journal.Close();
    if (read.error != platform::DosOk) return {RemovalRecovery::Unreadable, read.error};
    if (!own && opened == platform::DosOk) return SetAside(file);
    if (read.empty) {
        platform::RemoveFile(journalName);
        return {};
    }
    const bool whole = read.whole;

    std::int32_t records = 0;
    const bool counted = file.CountRecords(records) == platform::DosOk;
    const bool inside = whole && counted && removal.position >= 1 && removal.position <= removal.count;
    if (inside && records == removal.count) {  // cut already: the removal is whole
        platform::RemoveFile(journalName);
        return {};
    }
    // Records past the removal's own are the game's, appended since (a
    // caller's first game adds a player): they move down with the rest.
    const std::int32_t from = inside && records > removal.count ? PositionToGoOnFrom(file, removal) : 0;
    if (from == 0) return SetAside(file);
    if (const int error = MoveDownFrom(file, from, records - 1)) return {RemovalRecovery::Failed, error};
    platform::RemoveFile(journalName);
    return {RemovalRecovery::Finished, platform::DosOk};
}

}  // namespace data
