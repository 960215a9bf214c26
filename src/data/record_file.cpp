/*
 * Turns record positions into byte offsets and passes the work to one DosFile, whose error numbers
 * go back to the caller unchanged. Counting divides the file's length by the record size and keeps
 * the result, which later stands in when the length cannot be had. Keeping positions within the
 * file is the caller's part.
 */
#include "data/record_file.h"

#include <algorithm>
#include <limits>

#include "platform/dos_error.h"

namespace data {

namespace {

std::int64_t OffsetOf(std::int32_t position, std::size_t recordSize) {
    // Both factors are widened before multiplying: position 5,000,000 with 500-byte records gives
    // 2,500,000,000, which 32 bits signed cannot hold.
    return static_cast<std::int64_t>(position) * static_cast<std::int64_t>(recordSize);
}

}  // namespace

int RecordFile::Open(const std::string& name) {
    // Set even when the open fails, so Name and IsReplaced then speak of the name last tried.
    name_ = name;
    return file_.OpenReadWrite(name);
}

int RecordFile::OpenReadOnly(const std::string& name) {
    name_ = name;
    return file_.OpenReadOnly(name);
}

int RecordFile::Create(const std::string& name) {
    name_ = name;
    return file_.Create(name);
}

int RecordFile::Close() { return file_.Close(); }

// Taken as an empty file, a size that could not be had would make a list
// write its "first blank row" over question 1 (and the placeholder over
// record 0); the count seen last is far nearer the truth.
std::int32_t RecordFile::RecordCount() {
    std::int32_t records = 0;
    return CountRecords(records) == platform::DosOk ? records : lastCount_;
}

int RecordFile::CountRecords(std::int32_t& records) {
    std::int64_t size = 0;
    records = 0;
    if (const int error = file_.Size(size)) return error;
    // The division drops an unfinished record at the end: 1,050 bytes of 500-byte records count as
    // 2.
    const std::int64_t count = size / static_cast<std::int64_t>(recordSize_);
    records = static_cast<std::int32_t>(std::min<std::int64_t>(count, std::numeric_limits<std::int32_t>::max()));
    lastCount_ = records;
    return platform::DosOk;
}

int RecordFile::Read(std::int32_t position, std::span<std::uint8_t> record) {
    return file_.ReadAt(OffsetOf(position, recordSize_), record);
}

int RecordFile::Write(std::int32_t position, std::span<const std::uint8_t> record) {
    return file_.WriteAt(OffsetOf(position, recordSize_), record);
}

int RecordFile::WriteOver(std::int32_t position, std::span<const std::uint8_t> record,
                          std::span<const std::uint8_t> old) {
    return file_.WriteOver(OffsetOf(position, recordSize_), record, old);
}

int RecordFile::ReadRun(std::int32_t position, std::span<std::uint8_t> records, std::int32_t& got) {
    std::size_t moved = 0;
    const int error = file_.ReadUpTo(OffsetOf(position, recordSize_), records, moved);
    // Set on an error too; a record read only in part is not counted.
    got = static_cast<std::int32_t>(moved / recordSize_);
    return error;
}

int RecordFile::WriteRun(std::int32_t position, std::span<const std::uint8_t> records, int fault, std::size_t wanted) {
    // The default wanted, SIZE_MAX, comes down to the whole run here.
    return file_.WriteDrawn(OffsetOf(position, recordSize_), records, fault, std::min(wanted, records.size()));
}

int RecordFile::Truncate(std::int32_t position) { return file_.Truncate(OffsetOf(position, recordSize_)); }

int EnsurePlaceholder(RecordFile& file, std::span<const std::uint8_t> blankRecord) {
    if (file.RecordCount() > 0) return platform::DosOk;
    return file.Write(0, blankRecord);
}

}  // namespace data
