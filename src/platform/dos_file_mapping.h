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
    // DosFile::WriteOver into the mapped bytes: one file operation, which
    // the fault hook may refuse or cut short; a write cut short puts old
    // back, so the bytes are their old selves or the new ones.
    int WriteOver(std::size_t offset, std::span<const std::uint8_t> data, std::span<const std::uint8_t> old);
    void Unmap();

private:
    std::span<std::uint8_t> bytes_;
};

}  // namespace platform
