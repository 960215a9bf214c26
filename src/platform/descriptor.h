// A file descriptor that is closed when its holder goes.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/dos_error.h"

namespace platform {

class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
    ~Descriptor() { Close(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    Descriptor(Descriptor&& other) noexcept : descriptor_(other.Release()) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        if (this != &other) {
            Close();
            descriptor_ = other.Release();
        }
        return *this;
    }

    int Get() const { return descriptor_; }
    bool IsOpen() const { return descriptor_ >= 0; }
    // The descriptor, which the caller now closes.
    int Release() { return std::exchange(descriptor_, -1); }
    // The DOS error number of the close, 0 when it went well.
    int Close() {
        if (descriptor_ < 0) return DosOk;
        // The descriptor is gone after close() whatever it reports, EINTR included.
        const int result = ::close(std::exchange(descriptor_, -1));
        return result != 0 && errno != EINTR ? DosErrorFromErrno(errno) : DosOk;
    }

private:
    int descriptor_ = -1;
};

}  // namespace platform
