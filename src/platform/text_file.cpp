#include "platform/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cstdlib>
#include <optional>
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
constexpr char CtrlZCharacter = static_cast<char>(CtrlZ);

// The length of bytes without an unfinished UTF-8 character at their end,
// which the next piece of the file may finish: a character read whole then
// decodes as it would in the whole text.
std::size_t FinishedUtf8Length(std::string_view bytes) {
    for (std::size_t back = 1; back <= 3 && back <= bytes.size(); ++back) {
        const auto byte = static_cast<unsigned char>(bytes[bytes.size() - back]);
        if ((byte & 0xC0) == 0x80) continue;  // a continuation byte: its lead is further back
        const std::size_t length = byte >= 0xF8 ? 1 : byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return length > back ? bytes.size() - back : bytes.size();
    }
    return bytes.size();
}

bool IsPrintableAscii(std::uint8_t byte) { return byte >= 0x20 && byte < 0x80; }

// Counts what Decode reports, the file's bytes in order, a piece at a time.
class FileSurveyor {
public:
    // Bytes before the Ctrl-Z that ends the file; a UTF-8 character is
    // never cut between two calls.
    void Text(std::string_view bytes) {
        for (std::size_t at = 0; at < bytes.size();) {
            // Printable ASCII, most of any text, tells nothing but that the
            // line goes on: a run of it is passed over in one go.
            const std::size_t runStart = at;
            while (at < bytes.size() && IsPrintableAscii(static_cast<std::uint8_t>(bytes[at]))) ++at;
            if (at > runStart) {
                afterReturn_ = false;
                continue;
            }
            const auto byte = static_cast<std::uint8_t>(bytes[at]);
            if (byte < 0x80) {
                CountLineEnd(byte);
                ++at;
                continue;
            }
            afterReturn_ = false;
            const std::int64_t strayBefore = evidence_.stray;
            at += evidence_.Count(bytes, at);
            if (evidence_.stray > strayBefore && strayLine_ != line_) {
                strayLine_ = line_;
                if (firstStrayLines_.size() < TextSurvey::StrayLinesNamed) firstStrayLines_.push_back(line_);
                ++strayLines_;
            }
        }
    }

    // Bytes after that Ctrl-Z.
    void AfterEnd(std::string_view bytes) {
        if (!ended_) ctrlZLine_ = line_;
        ended_ = true;
        for (const char c : bytes) {
            const auto byte = static_cast<std::uint8_t>(c);
            const std::int64_t before = line_;
            CountLineEnd(byte);
            if (line_ != before) {
                lineOpen_ = false;
            } else if (byte != LineFeed) {
                lineOpen_ = true;
            }
            const bool blank = byte == ' ' || byte == '\t' || byte == CtrlZ || byte == CarriageReturn || byte == LineFeed;
            afterText_ = afterText_ || !blank;
        }
    }

    TextSurvey Result(TextEncoding asked) const {
        TextSurvey survey;
        survey.holdsNul = nul_;
        survey.beyondAscii = evidence_.BeyondAscii();
        survey.lineFeedIsText = lineEndsWithReturnAndFeed_;
        if (afterText_) {
            survey.ctrlZLine = ctrlZLine_;
            survey.linesAfterCtrlZ = line_ - ctrlZLine_ + (lineOpen_ ? 1 : 0);
        }
        const bool utf8 = evidence_.SaysUtf8();
        survey.encoding = asked != TextEncoding::Auto ? asked : utf8 ? TextEncoding::Utf8 : TextEncoding::Cp437;
        if (survey.encoding == TextEncoding::Utf8) {
            survey.strayBytes = evidence_.stray;
            survey.strayLines = strayLines_;
            survey.firstStrayLines = firstStrayLines_;
        }
        return survey;
    }

private:
    // Lines as a text editor counts them: CR, LF and CR LF each end one.
    void CountLineEnd(std::uint8_t byte) {
        nul_ = nul_ || byte == 0;
        if (byte == LineFeed && afterReturn_) {
            lineEndsWithReturnAndFeed_ = lineEndsWithReturnAndFeed_ || !ended_;
        } else if (byte == LineFeed || byte == CarriageReturn) {
            ++line_;
        }
        afterReturn_ = byte == CarriageReturn;
    }

    std::int64_t line_ = 1;
    bool afterReturn_ = false;
    bool lineEndsWithReturnAndFeed_ = false;
    bool nul_ = false;
    Utf8Evidence evidence_;
    std::int64_t strayLines_ = 0;
    std::int64_t strayLine_ = 0;
    std::vector<std::int64_t> firstStrayLines_;
    bool ended_ = false;
    std::int64_t ctrlZLine_ = 0;
    bool lineOpen_ = false;     // the last line after the Ctrl-Z has no line end yet
    bool afterText_ = false;    // anything but blank lines follows the Ctrl-Z
};

// Standard input into an unnamed temporary file, read from its start.
int SpoolStandardInput(int& spooled) {
    const char* directory = std::getenv("TMPDIR");
    std::string pattern = std::string(directory != nullptr && *directory != '\0' ? directory : "/tmp") + "/sparked-XXXXXX";
    const int descriptor = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (descriptor < 0) return DosErrorFromErrno(errno);
    ::unlink(pattern.c_str());
    std::string bytes(ReadChunk, '\0');
    std::int64_t total = 0;
    for (;;) {
        const ssize_t got = RetryInterrupted([&] { return ::read(STDIN_FILENO, bytes.data(), bytes.size()); });
        if (got == 0) break;
        total += got > 0 ? got : 0;
        // An endless input (< /dev/zero) would fill the disk of temporary files.
        int error = got < 0 ? DosErrorFromErrno(errno) : total > LargestTextFile ? DosFileTooLarge : DosOk;
        for (ssize_t done = 0; error == DosOk && done < got;) {
            const ssize_t moved = RetryInterrupted(
                [&] { return ::write(descriptor, bytes.data() + done, static_cast<std::size_t>(got - done)); });
            if (moved <= 0) error = moved < 0 ? DosErrorFromErrno(errno) : DosShortWrite;
            done += moved > 0 ? moved : 0;
        }
        if (error != DosOk) {
            ::close(descriptor);
            return error;
        }
    }
    if (::lseek(descriptor, 0, SEEK_SET) != 0) {
        const int error = DosErrorFromErrno(errno);
        ::close(descriptor);
        return error;
    }
    spooled = descriptor;
    return DosOk;
}

}  // namespace

TextReader::~TextReader() { Release(); }

void TextReader::Release() {
    if (descriptor_ >= 0) ::close(descriptor_);
    descriptor_ = -1;
    piece_ = {};
    text_ = {};
    bytes_ = {};
    position_ = 0;
}

int TextReader::Open(const std::string& name) {
    if (const int fault = InjectedFault()) return fault;
    const std::string path = ResolveDosName(name);
    // Non-blocking, so that a FIFO without a writer cannot hold up the open;
    // a regular file, the only kind read, reads the same either way.
    std::string target;
    const int descriptor = OpenTrusted(path, O_RDONLY | O_NOCTTY | O_NONBLOCK, 0, target);
    if (descriptor < 0) return DosOpenError(target, errno);
    // Only a regular file is read: a FIFO or a device typed as the name (say
    // /dev/zero) would wait for ever or never end, so it is refused like a
    // directory, as DOS refuses a name that is no file.
    struct stat status {};
    const int error = ::fstat(descriptor, &status) != 0 ? DosErrorFromErrno(errno)
                      : !S_ISREG(status.st_mode)      ? DosAccessDenied
                      : status.st_size > LargestTextFile ? DosFileTooLarge
                                                      : DosOk;
    if (error != DosOk) {
        ::close(descriptor);
        return error;
    }
    return Begin(descriptor);
}

int TextReader::OpenStandardInput() {
    if (const int fault = InjectedFault()) return fault;
    // The copy is a file of its own; the file redirected to standard input is
    // the one that must not be a data file (import - < QUESTION.DAT).
    const FileIdentity given = IdentityOf(STDIN_FILENO);
    int descriptor = -1;
    if (const int error = SpoolStandardInput(descriptor)) return error;
    const int begun = Begin(descriptor);
    if (begun == DosOk) identity_ = given;
    return begun;
}

int TextReader::Begin(int descriptor) {
    Release();
    struct stat status {};
    unsigned char head[5] = {};
    const ssize_t headBytes = RetryInterrupted([&] { return ::pread(descriptor, head, sizeof head, 0); });
    if (::fstat(descriptor, &status) != 0 || headBytes < 0) {
        const int error = DosErrorFromErrno(errno);
        ::close(descriptor);
        return error;
    }
    descriptor_ = descriptor;
    fileSize_ = status.st_size;
    identity_ = IdentityOf(descriptor);
    // A byte order mark that Linux and Windows editors put first would
    // otherwise become the first characters of the first line.
    start_ = headBytes >= 3 && head[0] == 0xEF && head[1] == 0xBB && head[2] == 0xBF ? 3 : 0;
    const unsigned char* text = head + start_;
    utf16_ = headBytes - start_ >= 2 && ((text[0] == 0xFF && text[1] == 0xFE) || (text[0] == 0xFE && text[1] == 0xFF));
    decoded_ = false;
    survey_ = {};
    Rewind();
    return DosOk;
}

bool TextReader::IsUtf16() const { return descriptor_ >= 0 && utf16_; }

void TextReader::Rewind() {
    if (descriptor_ >= 0) ::lseek(descriptor_, start_, SEEK_SET);
    taken_ = 0;
    ended_ = false;
    text_.clear();
    position_ = 0;
    failure_ = DosOk;
    unmappable_ = 0;
}

// The text up to the first Ctrl-Z decides the encoding; what comes after it
// is looked at only to say what is not read.
const TextSurvey& TextReader::Decode(TextEncoding encoding) {
    if (descriptor_ < 0 || (decoded_ && asked_ == encoding)) return survey_;
    Rewind();
    FileSurveyor surveyor;
    std::string pending;
    bool ended = false;
    for (bool end = false; !end;) {
        const ssize_t got = RetryInterrupted([&] {
            piece_.resize(ReadChunk);
            return ::read(descriptor_, piece_.data(), piece_.size());
        });
        // A file that cannot be read through is judged by what could be read;
        // reading its lines reports the failure.
        piece_.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
        end = got <= 0;
        if (ended) {
            surveyor.AfterEnd(piece_);
            continue;
        }
        const std::size_t ctrlZ = piece_.find(CtrlZCharacter);
        ended = ctrlZ != std::string::npos;
        pending += std::string_view(piece_).substr(0, ctrlZ);
        const std::size_t finished = end || ended ? pending.size() : FinishedUtf8Length(pending);
        surveyor.Text(std::string_view(pending).substr(0, finished));
        pending.erase(0, finished);
        if (ended) surveyor.AfterEnd(std::string_view(piece_).substr(ctrlZ + 1));
    }
    Rewind();
    survey_ = surveyor.Result(encoding);
    asked_ = encoding;
    decoded_ = true;
    return survey_;
}

int TextReader::Fill() {
    text_.clear();
    position_ = 0;
    while (text_.empty() && !ended_) {
        piece_.resize(ReadChunk);
        const ssize_t got = RetryInterrupted([&] { return ::read(descriptor_, piece_.data(), piece_.size()); });
        if (got < 0) return DosErrorFromErrno(errno);
        piece_.resize(static_cast<std::size_t>(got));
        taken_ += got;
        // A Ctrl-Z ends the file: everything after it is not part of it.
        const std::size_t ctrlZ = piece_.find(CtrlZCharacter);
        if (got == 0 || ctrlZ != std::string::npos) ended_ = true;
        if (ctrlZ != std::string::npos) piece_.resize(ctrlZ);
        text_.swap(piece_);
    }
    return DosOk;
}

std::string TextReader::InCodePage437(std::string_view bytes) {
    switch (survey_.encoding) {
        case TextEncoding::Utf8: return Utf8TextToCp437(bytes, MaxLineLength, unmappable_);
        case TextEncoding::Latin1: return Latin1TextToCp437(bytes, MaxLineLength, unmappable_);
        case TextEncoding::Windows1252: return Windows1252TextToCp437(bytes, MaxLineLength, unmappable_);
        case TextEncoding::Auto:
        case TextEncoding::Cp437: break;
    }
    return std::string(bytes);
}

int TextReader::ReadLine(std::string& line) {
    if (const int fault = InjectedFault()) return fault;
    if (descriptor_ < 0) return DosErrorFromErrno(EBADF);
    line.clear();
    if (failure_ != DosOk) return std::exchange(failure_, DosOk);
    // Enough bytes for 255 characters in any encoding (a UTF-8 character
    // takes up to four); the rest of a longer line is skipped.
    const std::size_t mostBytes = survey_.encoding == TextEncoding::Cp437 ? MaxLineLength : 4 * MaxLineLength;
    bytes_.clear();
    for (;;) {
        if (position_ == text_.size()) {
            if (const int error = Fill()) return error;
            if (text_.empty()) break;  // past the end: an empty line
        }
        const char* const begin = text_.data() + position_;
        const std::size_t left = text_.size() - position_;
        const auto* carriageReturn = static_cast<const char*>(std::memchr(begin, CarriageReturn, left));
        const std::size_t beforeReturn = carriageReturn != nullptr ? static_cast<std::size_t>(carriageReturn - begin) : left;
        // Files written by editors that end lines with LF alone read line by
        // line too, instead of as one long line cut at 255 characters; in a
        // file of CR LF lines an LF alone is a character of its line.
        const auto* lineFeed = survey_.lineFeedIsText
                                   ? nullptr
                                   : static_cast<const char*>(std::memchr(begin, LineFeed, beforeReturn));
        const std::size_t length = lineFeed != nullptr ? static_cast<std::size_t>(lineFeed - begin) : beforeReturn;
        bytes_.append(begin, std::min(length, mostBytes - std::min(bytes_.size(), mostBytes)));
        position_ += length;
        if (position_ == text_.size()) continue;  // the line goes on in the next piece
        const bool endsAtReturn = text_[position_] == static_cast<char>(CarriageReturn);
        ++position_;
        // An LF right after the CR belongs to the line end, in the next piece too.
        if (endsAtReturn && position_ == text_.size()) failure_ = Fill();
        if (endsAtReturn && position_ < text_.size() && text_[position_] == static_cast<char>(LineFeed)) ++position_;
        break;
    }
    line = InCodePage437(bytes_);
    return DosOk;
}

bool TextReader::AtEnd() {
    if (descriptor_ < 0) return true;
    if (position_ < text_.size()) return false;
    if (failure_ == DosOk) failure_ = Fill();
    // A read that failed leaves something to report, so it is no end.
    return failure_ == DosOk && text_.empty();
}

std::int64_t TextReader::BytesRead() const {
    return std::max<std::int64_t>(0, taken_ - static_cast<std::int64_t>(text_.size() - position_));
}

int TextReader::Close() {
    if (const int fault = InjectedFault()) return fault;
    if (descriptor_ < 0) return DosErrorFromErrno(EBADF);
    Release();
    return DosOk;
}

// Each line is one write of the file, its line end included; the room for
// them is kept from line to line.
int TextWriter::WriteLine(std::string_view line) {
    line_.assign(line);
    line_ += "\r\n";
    return file_.Append(line_);
}

}  // namespace platform
