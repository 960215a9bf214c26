#include "platform/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string_view>
#include <utility>

#include "platform/cp437.h"
#include "platform/dos_error.h"
#include "platform/dos_file.h"
#include "platform/retry_interrupted.h"
#include "platform/trusted_open.h"

namespace platform {

namespace {

constexpr std::uint8_t CarriageReturn = 13;
constexpr std::uint8_t LineFeed = 10;
constexpr std::uint8_t CtrlZ = 26;

constexpr std::size_t ReadChunk = 64 * 1024;

// Only a regular file is read: a FIFO or a device typed as the name (say
// /dev/zero) would wait for ever or never end, so it is refused like a
// directory, as DOS refuses a name that is no file.
int LoadWholeFile(int descriptor, bool regularFileOnly, std::vector<std::uint8_t>& content) {
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) return DosErrorFromErrno(errno);
    if (regularFileOnly && !S_ISREG(status.st_mode)) return DosAccessDenied;
    if (S_ISREG(status.st_mode)) content.reserve(static_cast<std::size_t>(status.st_size) + ReadChunk);

    for (;;) {
        const std::size_t filled = content.size();
        content.resize(filled + ReadChunk);
        const ssize_t moved = RetryInterrupted([&] { return ::read(descriptor, content.data() + filled, ReadChunk); });
        const int error = errno;
        content.resize(filled + static_cast<std::size_t>(moved > 0 ? moved : 0));
        if (moved == 0) return DosOk;
        if (moved < 0) return DosErrorFromErrno(error);
    }
}

}  // namespace

int TextReader::Open(const std::string& name) {
    if (const int fault = InjectedFault()) return fault;
    const std::string path = ResolveDosName(name);
    // Non-blocking, so that a FIFO without a writer cannot hold up the open;
    // a regular file, the only kind read, reads the same either way.
    std::string target;
    const int descriptor = OpenTrusted(path, O_RDONLY | O_NOCTTY | O_NONBLOCK, 0, target);
    if (descriptor < 0) return DosOpenError(target, errno);
    const int error = Load(descriptor, true);
    ::close(descriptor);
    return error;
}

int TextReader::OpenStandardInput() {
    if (const int fault = InjectedFault()) return fault;
    return Load(STDIN_FILENO, false);
}

int TextReader::Load(int descriptor, bool regularFileOnly) {
    std::vector<std::uint8_t> content;
    if (const int error = LoadWholeFile(descriptor, regularFileOnly, content)) return error;
    content_ = std::move(content);
    identity_ = IdentityOf(descriptor);
    // A byte order mark that Linux and Windows editors put first would
    // otherwise become the first characters of the first line.
    if (content_.size() >= 3 && content_[0] == 0xEF && content_[1] == 0xBB && content_[2] == 0xBF) {
        content_.erase(content_.begin(), content_.begin() + 3);
    }
    position_ = 0;
    open_ = true;
    return DosOk;
}

bool TextReader::IsUtf16() const {
    return content_.size() >= 2 && ((content_[0] == 0xFF && content_[1] == 0xFE) ||
                                    (content_[0] == 0xFE && content_[1] == 0xFF));
}

std::int64_t TextReader::Decode(TextEncoding encoding) {
    // Nothing after a Ctrl-Z is part of the file, so it has no say in how the rest reads.
    const auto end = std::find(content_.begin(), content_.end(), CtrlZ);
    content_.erase(end, content_.end());
    const std::span<char> text(reinterpret_cast<char*>(content_.data()), content_.size());
    if (encoding == TextEncoding::Cp437 ||
        (encoding == TextEncoding::Auto && !LooksLikeUtf8(std::string_view(text.data(), text.size())))) {
        return 0;
    }
    std::int64_t unmappable = 0;
    content_.resize(Utf8TextToCp437InPlace(text, unmappable));
    position_ = 0;
    return unmappable;
}

int TextReader::ReadLine(std::string& line) {
    if (const int fault = InjectedFault()) return fault;
    if (!open_) return DosErrorFromErrno(EBADF);
    line.clear();
    while (position_ < content_.size()) {
        const std::uint8_t byte = content_[position_];
        if (byte == CtrlZ) break;  // stays unread: everything after it is not part of the file
        ++position_;
        if (byte == CarriageReturn) {
            if (position_ < content_.size() && content_[position_] == LineFeed) ++position_;
            break;
        }
        // Files written by editors that end lines with LF alone read line by
        // line too, instead of as one long line cut at 255 characters.
        if (byte == LineFeed) break;
        if (line.size() < MaxLineLength) line.push_back(static_cast<char>(byte));
    }
    return DosOk;
}

bool TextReader::AtEnd() const {
    return !open_ || position_ >= content_.size() || content_[position_] == CtrlZ;
}

int TextReader::Close() {
    if (const int fault = InjectedFault()) return fault;
    if (!open_) return DosErrorFromErrno(EBADF);
    content_ = {};
    position_ = 0;
    open_ = false;
    return DosOk;
}

int TextWriter::WriteLine(const std::string& line) { return file_.Append(line + "\r\n"); }

}  // namespace platform
