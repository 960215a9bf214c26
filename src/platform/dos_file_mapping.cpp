#include "platform/dos_file_mapping.h"

#include <sys/mman.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

#include "platform/dos_error.h"
#include "platform/durable_steps.h"

namespace platform {

DosFileMapping::~DosFileMapping() { Unmap(); }

int DosFileMapping::Map(const DosFile& file, std::size_t size) {
    Unmap();
    struct stat status {};
    if (::fstat(file.descriptor_, &status) != 0) return DosErrorFromErrno(errno);
    if (status.st_size < static_cast<off_t>(size)) return DosShortRead;
    void* mapped = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, file.descriptor_, 0);
    if (mapped == MAP_FAILED) return DosErrorFromErrno(errno);
    bytes_ = std::span(static_cast<std::uint8_t*>(mapped), size);
    descriptor_ = file.descriptor_;
    return DosOk;
}

int DosFileMapping::WriteKeyed(std::size_t offset, std::span<const std::uint8_t> data, std::size_t keyOffset) {
    constexpr std::size_t KeySize = sizeof(std::uint64_t);
    if (offset > bytes_.size() || data.size() > bytes_.size() - offset || (offset + keyOffset) % KeySize != 0 ||
        keyOffset > data.size() || data.size() - keyOffset < KeySize) {
        return DosShortWrite;
    }
    std::size_t wanted = data.size();
    const int fault = InjectedFault(wanted);
    if (fault != DosOk && wanted == 0) return fault;
    NoteFileStep(FileStep::Write, descriptor_);
    const auto target = bytes_.subspan(offset, data.size());
    // The mapping starts on a page, so the key's 8 bytes are aligned for one store.
    std::atomic_ref<std::uint64_t> key(*reinterpret_cast<std::uint64_t*>(target.data() + keyOffset));
    key.store(0, std::memory_order_relaxed);
    // A kill lands between two instructions of this thread, as a signal
    // handler would: the fences keep the copy after the first store and
    // before the last.
    std::atomic_signal_fence(std::memory_order_seq_cst);
    const auto copy = [&](std::size_t from, std::size_t to) {
        std::copy(data.begin() + static_cast<std::ptrdiff_t>(from), data.begin() + static_cast<std::ptrdiff_t>(to),
                  target.begin() + static_cast<std::ptrdiff_t>(from));
    };
    copy(0, std::min(wanted, keyOffset));
    if (wanted > keyOffset + KeySize) copy(keyOffset + KeySize, wanted);
    if (fault != DosOk) return fault;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    std::uint64_t newKey = 0;
    std::memcpy(&newKey, data.data() + keyOffset, KeySize);
    key.store(newKey, std::memory_order_relaxed);
    return DosOk;
}

void DosFileMapping::Unmap() {
    if (bytes_.empty()) return;
    ::munmap(bytes_.data(), bytes_.size());
    bytes_ = {};
    descriptor_ = -1;
}

}  // namespace platform
