#include "data/record_runs.h"

#include <algorithm>

#include "platform/dos_error.h"

namespace data {

namespace {

// Some hundreds of records: a handful of system calls for a whole bank,
// little memory for any of them.
constexpr std::size_t RunBytes = 256 * 1024;

std::size_t RunRecords(const RecordFile& file) { return std::max<std::size_t>(1, RunBytes / file.RecordSize()); }

}  // namespace

RecordReader::RecordReader(RecordFile& file, std::int32_t first)
    : file_(file), next_(first), window_(RunRecords(file) * file.RecordSize()) {}

int RecordReader::Next(std::span<std::uint8_t> record) {
    const std::int32_t position = next_++;
    std::size_t wanted = file_.RecordSize();
    if (const int fault = platform::InjectedFault(wanted)) return fault;
    const bool inWindow = position >= windowFirst_ && position < windowFirst_ + windowRecords_;
    if (!inWindow) {
        if (const int error = Fill(position)) return error;
        if (windowRecords_ == 0) return platform::DosShortRead;
    }
    const std::size_t size = file_.RecordSize();
    const auto from = window_.begin() + static_cast<std::ptrdiff_t>(position - windowFirst_) * static_cast<std::ptrdiff_t>(size);
    std::copy_n(from, size, record.begin());
    return platform::DosOk;
}

int RecordReader::Fill(std::int32_t position) {
    windowFirst_ = position;
    windowRecords_ = 0;
    if (file_.ReadRun(position, window_, windowRecords_) == platform::DosOk) return platform::DosOk;
    // The failure may lie anywhere in the window: this record alone tells
    // whether it is this record's own.
    windowRecords_ = 0;
    return file_.ReadRun(position, std::span(window_).first(file_.RecordSize()), windowRecords_);
}

RecordWriter::RecordWriter(RecordFile& file, std::int32_t first) : file_(file), first_(first) {
    queue_.reserve(RunRecords(file) * file.RecordSize());
}

RecordWriter::~RecordWriter() { Flush(); }

int RecordWriter::Put(std::span<const std::uint8_t> record) {
    if (error_ != platform::DosOk) return error_;
    const std::int32_t position = first_ + static_cast<std::int32_t>(queue_.size() / file_.RecordSize());
    std::size_t wanted = record.size();
    if (const int fault = platform::InjectedFault(wanted)) {
        // The records before it reach the file first, and this one fails as
        // a write of its own would.
        if (const int error = Flush()) return error;
        file_.WriteRun(position, record, fault, wanted);
        return Fail(fault, position, record, file_.LastWriteDamaged());
    }
    queue_.insert(queue_.end(), record.begin(), record.end());
    return queue_.size() < RunRecords(file_) * file_.RecordSize() ? platform::DosOk : Flush();
}

int RecordWriter::Flush() {
    if (error_ != platform::DosOk || queue_.empty()) return error_;
    const std::size_t size = file_.RecordSize();
    const std::int32_t count = static_cast<std::int32_t>(queue_.size() / size);
    if (file_.WriteRun(first_, queue_) != platform::DosOk) {
        // A run broken off that could not put its old bytes back may have
        // left any of its records torn; those written again below are whole.
        const bool runDamaged = file_.LastWriteDamaged();
        // Written again one record at a time, so that the failure found is
        // the first failing record's own.
        for (std::int32_t k = 0; k < count; ++k) {
            const auto record = std::span(queue_).subspan(static_cast<std::size_t>(k) * size, size);
            if (const int error = file_.WriteRun(first_ + k, record)) {
                const auto rest = std::span(queue_).subspan(static_cast<std::size_t>(k) * size,
                                                            runDamaged ? queue_.size() - static_cast<std::size_t>(k) * size : size);
                return Fail(error, first_ + k, rest, runDamaged || file_.LastWriteDamaged());
            }
        }
    }
    first_ += count;
    queue_.clear();
    return platform::DosOk;
}

int RecordWriter::Fail(int error, std::int32_t position, std::span<const std::uint8_t> unwritten, bool damaged) {
    error_ = error;
    failedAt_ = position;
    damaged_ = damaged;
    unwritten_.assign(unwritten.begin(), unwritten.end());
    spannedEnd_ = position + static_cast<std::int32_t>(unwritten_.size() / file_.RecordSize());
    queue_.clear();
    return error;
}

}  // namespace data
