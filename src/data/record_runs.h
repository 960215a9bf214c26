// Bulk work over many records in a row (export, find, removal, import): a
// window of records read ahead with one system call, and a run of records in
// a row written with one. Each record still counts as one file operation for
// the fault hook, in the order the records are handled, and a failure is the
// failing record's own, with its own DOS error number: the file ends as the
// same work done one record at a time would have left it. Readers and
// writers live only as long as one piece of bulk work, so nothing read ahead
// outlives it (the game may change a record at any time).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "data/record_file.h"

namespace data {

// Reads the records one after another from a first position.
class RecordReader {
public:
    RecordReader(RecordFile& file, std::int32_t first);

    // The record at the next position into record (one record's size); the
    // error of reading it, or 0. The position moves on either way.
    int Next(std::span<std::uint8_t> record);

private:
    int Fill(std::int32_t position);

    RecordFile& file_;
    std::int32_t next_;
    std::vector<std::uint8_t> window_;
    std::int32_t windowFirst_ = 0;
    std::int32_t windowRecords_ = 0;
};

// Writes records one after another from a first position, a run at a time.
class RecordWriter {
public:
    RecordWriter(RecordFile& file, std::int32_t first);
    // Writes what is still queued; a failure there reaches no one, so every
    // caller that needs to know Flushes first.
    ~RecordWriter();
    RecordWriter(const RecordWriter&) = delete;
    RecordWriter& operator=(const RecordWriter&) = delete;

    // Queues the record for the next position. The error of this record or
    // of an earlier one (FailedPosition says which), or 0. After a failure
    // nothing more is written.
    int Put(std::span<const std::uint8_t> record);
    // Writes every queued record; the error, or 0, as for Put.
    int Flush();
    // The first position not written, once Put or Flush has failed.
    std::int32_t FailedPosition() const { return failedAt_; }
    // The failed write was broken off and could not put the old bytes back:
    // a record from FailedPosition on, up to SpannedEnd, may be torn (part
    // old, part new) or new.
    bool LeftDamaged() const { return damaged_; }
    std::int32_t SpannedEnd() const { return damaged_ ? spannedEnd_ : failedAt_; }
    // The records from FailedPosition up to SpannedEnd as they were to be
    // written, so that the caller can tell what they were before.
    std::span<const std::uint8_t> UnwrittenRecords() const { return unwritten_; }

private:
    // The write that failed at position spanned the records of unwritten
    // and may have left them damaged.
    int Fail(int error, std::int32_t position, std::span<const std::uint8_t> unwritten, bool damaged);

    RecordFile& file_;
    std::int32_t first_;  // the position of the first queued record
    std::vector<std::uint8_t> queue_;
    int error_ = 0;
    std::int32_t failedAt_ = 0;
    std::int32_t spannedEnd_ = 0;
    bool damaged_ = false;
    std::vector<std::uint8_t> unwritten_;
};

}  // namespace data
