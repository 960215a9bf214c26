#include "platform/dos_file_mapping.h"

#include <sys/mman.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "platform/dos_error.h"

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
    return DosOk;
}

int DosFileMapping::WriteOver(std::size_t offset, std::span<const std::uint8_t> data,
                              std::span<const std::uint8_t> old) {
    if (offset > bytes_.size() || data.size() > bytes_.size() - offset || old.size() != data.size()) {
        return DosShortWrite;
    }
    std::size_t wanted = data.size();
    const int fault = InjectedFault(wanted);
    if (fault != DosOk && wanted == 0) return fault;
    const auto target = bytes_.subspan(offset, data.size());
    std::copy_n(data.begin(), wanted, target.begin());
    if (fault != DosOk) std::copy(old.begin(), old.end(), target.begin());
    return fault;
}

void DosFileMapping::Unmap() {
    if (bytes_.empty()) return;
    ::munmap(bytes_.data(), bytes_.size());
    bytes_ = {};
}

}  // namespace platform
