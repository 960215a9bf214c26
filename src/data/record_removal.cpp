#include "data/record_removal.h"

#include <algorithm>
#include <vector>

#include "data/little_endian.h"
#include "data/record_identity.h"
#include "data/record_runs.h"
#include "platform/dos_error.h"
#include "platform/dos_file.h"

namespace data {

namespace {

using Bytes = std::vector<std::uint8_t>;

// Both kinds of record begin with their own position as 16 bits.
void Renumber(Bytes& record, std::int32_t position) { StoreUint16(record, 0, static_cast<std::uint16_t>(position)); }

// Moves made on positions first..next-1 go back: each record there came
// from one position higher, and the removed one goes back to first.
bool UndoMoves(RecordFile& file, std::int32_t first, std::int32_t next, const Bytes& removed) {
    Bytes record(removed.size());
    for (std::int32_t to = next - 1; to > first; --to) {
        if (file.Read(to - 1, record) != platform::DosOk) return false;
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

std::uint32_t Checksum(std::span<const std::uint8_t> bytes) {
    std::uint32_t hash = 2166136261u;
    for (const std::uint8_t byte : bytes) hash = (hash ^ byte) * 16777619u;
    return hash;
}

Bytes MakeEntry(std::int32_t position, std::int32_t count, const Bytes& removed) {
    Bytes entry(HeaderSize + removed.size() + 4);
    std::copy(std::begin(Magic), std::end(Magic), entry.begin());
    StoreUint32(entry, 8, static_cast<std::uint32_t>(removed.size()));
    StoreUint32(entry, 12, static_cast<std::uint32_t>(position));
    StoreUint32(entry, 16, static_cast<std::uint32_t>(count));
    std::copy(removed.begin(), removed.end(), entry.begin() + HeaderSize);
    const std::size_t end = HeaderSize + removed.size();
    StoreUint32(entry, end, Checksum(std::span(entry).first(end)));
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
        LoadUint32(entry, end) != Checksum(std::span(entry).first(end))) {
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

// Where a removal stands: the first position from which its moves are to
// be made again, or 0 when that cannot be told. Either nothing was moved
// yet (the removed record still stands at its position) or one record
// stands twice side by side; more than one of those is not told apart.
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
    if (noted != platform::DosOk) {
        if (journal.IsOpen()) {
            journal.Close();
            platform::RemoveFile(journalName);
        }
        return {noted, false, true};
    }
    // Closed, and gone unless the file still needs it at the next start.
    const auto done = [&](RemovalOutcome outcome) {
        journal.Close();
        if (outcome.error == platform::DosOk || outcome.fileAsBefore) platform::RemoveFile(journalName);
        return outcome;
    };

    const auto failed = [&](int error, bool reading, std::int32_t next, bool damaged) {
        const bool undone = UndoMoves(file, position, next, removed);
        return done(RemovalOutcome{error, reading, undone && !damaged});
    };
    // The moves go a window and a run at a time, in the order of one by one.
    RecordReader reader(file, position + 1);
    RecordWriter writer(file, position);
    const auto failedWrite = [&](int error) {
        return failed(error, false, writer.FailedPosition(), file.LastWriteDamaged());
    };
    for (std::int32_t to = position; to < count; ++to) {
        if (const int error = reader.Next(moving)) {
            if (const int earlier = writer.Flush()) return failedWrite(earlier);
            return failed(error, true, to, false);
        }
        Renumber(moving, to);
        if (const int error = writer.Put(moving)) return failedWrite(error);
    }
    if (const int error = writer.Flush()) return failedWrite(error);
    if (const int error = file.Truncate(count)) return failed(error, false, count, false);
    return done({});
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
