// The first bytes of a file open for reading and writing, mapped shared, for
// a small entry written over itself very often (the shuffle's journal): a
// write is then a copy in memory instead of a system call, and the kernel
// keeps the pages it changed for the file even when the process is killed
// straight after. A mapping never extends a file: only bytes the file
// already has on the disk are mapped, so no write into them waits for space
// or faults for it.
#pragma once

#include <cstdint>
#include <span>

#include "platform/dos_file.h"

namespace platform {

class DosFileMapping {
public:
    DosFileMapping() = default;
    ~DosFileMapping();
    DosFileMapping(const DosFileMapping&) = delete;
    DosFileMapping& operator=(const DosFileMapping&) = delete;

    // Maps the file's first size bytes (a file shorter than that is 100).
    // Not a file operation of the fault hook: it moves no bytes of the file.
    int Map(const DosFile& file, std::size_t size);
    // Writes an entry into the mapped bytes: one file operation, which the
    // fault hook may refuse or cut short. The entry is one that a kill must
    // never leave looking whole when it is not: a kill can stop a copy part
    // way, but not a single store. The
    // 8 bytes at keyOffset (a multiple of 8 within data) are set to zero
    // first, in one store; then the rest is copied; then the key's new bytes
    // are stored, in one store. An entry whose key is zero thus holds nothing
    // to trust. A write the fault hook cuts short stops as a kill would:
    // the key zero, the rest part old, part new.
    int WriteKeyed(std::size_t offset, std::span<const std::uint8_t> data, std::size_t keyOffset);
    void Unmap();

private:
    std::span<std::uint8_t> bytes_;
    int descriptor_ = -1;  // of the file mapped, to name it to the step recorder
};

}  // namespace platform
