// A file of fixed-size records addressed by position; record n starts at byte
// n x size. Each operation returns the DOS error number of its one file
// operation (0 on success); reading at or past the end gives 100. Record 0 of
// every data file is a blank placeholder that holds no record of its own.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/dos_file.h"

namespace data {

class RecordFile {
public:
    explicit RecordFile(std::size_t recordSize) : recordSize_(recordSize) {}

    int Open(const std::string& name);    // existing file, read/write
    int OpenReadOnly(const std::string& name);  // existing file, for what only reads it
    int Create(const std::string& name);  // new empty file
    int CreateNew(const std::string& name) { return file_.CreateNew(name); }  // none may be there yet
    int Close();
    bool IsOpen() const { return file_.IsOpen(); }
    // The name it was opened or created by.
    const std::string& Name() const { return name_; }
    std::size_t RecordSize() const { return recordSize_; }
    platform::FileIdentity Identity() const { return file_.Identity(); }
    // Its permission bits (0666 when they cannot be had).
    mode_t Permissions() const { return file_.Permissions(); }
    platform::FileStamp Stamp() const { return file_.Stamp(); }
    bool IsFile(const std::string& name) const { return file_.IsFile(name); }
    // The name the file was opened or created by no longer leads to it: the
    // file was replaced (a backup put back with mv, a checkout) or removed, and
    // a write would go into a file that nobody reads any more.
    bool IsReplaced() const { return !file_.IsFile(name_); }
    // See platform::DosFile: false when another SparkEd has the file open.
    bool LockAgainstOtherEditors() { return file_.LockAgainstOtherEditors(); }
    // See platform::DosFile.
    bool LockForWork(platform::DosFile::WorkLock kind, int waitMilliseconds) {
        return file_.LockForWork(kind, waitMilliseconds);
    }
    void UnlockWork() { file_.UnlockWork(); }

    // File length div record size; when the size cannot be had, the number
    // counted last (0 before any).
    std::int32_t RecordCount();
    // The same for work that must not take a failure for an empty file (an
    // export would write an empty file, an append would write over record 1).
    int CountRecords(std::int32_t& records);
    int Read(std::int32_t position, std::span<std::uint8_t> record);
    // A failed write leaves the record as it was, unless LastWriteDamaged.
    int Write(std::int32_t position, std::span<const std::uint8_t> record);
    // Write over a record just read, whose bytes are old (see
    // platform::DosFile::WriteOver).
    int WriteOver(std::int32_t position, std::span<const std::uint8_t> record, std::span<const std::uint8_t> old);
    bool LastWriteDamaged() const { return file_.LastWriteDamaged(); }
    int Truncate(std::int32_t position);
    int Sync() { return file_.Sync(); }

    // Many records in one system call, for the bulk work of record_runs.h,
    // which counts each record as one file operation itself. ReadRun reads
    // the whole records there are from position on, up to the room of
    // records (got says how many). WriteRun writes records from position on
    // as Write does, with the fault drawn for them (see platform::DosFile).
    int ReadRun(std::int32_t position, std::span<std::uint8_t> records, std::int32_t& got);
    int WriteRun(std::int32_t position, std::span<const std::uint8_t> records, int fault = 0,
                 std::size_t wanted = SIZE_MAX);

private:
    std::size_t recordSize_;
    std::int32_t lastCount_ = 0;
    std::string name_;
    platform::DosFile file_;
};

// A file without even its placeholder gets blankRecord as record 0 first, so
// that no record is ever stored in position 0. The error of the write, or 0.
int EnsurePlaceholder(RecordFile& file, std::span<const std::uint8_t> blankRecord);

}  // namespace data
