#include "data/record_removal.h"

#include <vector>

#include "data/little_endian.h"
#include "data/record_runs.h"
#include "platform/dos_error.h"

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

}  // namespace

RemovalOutcome RemoveRecord(RecordFile& file, std::int32_t position, std::int32_t count) {
    Bytes removed(file.RecordSize());
    Bytes moving(file.RecordSize());
    if (const int error = file.Read(position, removed)) return {error, true, true};

    const auto failed = [&](int error, bool reading, std::int32_t next, bool damaged) {
        const bool undone = UndoMoves(file, position, next, removed);
        return RemovalOutcome{error, reading, undone && !damaged};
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
    return {};
}

}  // namespace data
