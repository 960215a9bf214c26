// DOS text files. Reading goes line by line: a line ends at CR (an LF right
// after it belongs to that line end) or at a lone LF; a Ctrl-Z ends the file;
// at most 255 characters of a line are kept and the rest of it is skipped;
// reading past the end gives empty lines. Writing puts CR LF after every line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

constexpr std::size_t MaxLineLength = 255;

class TextReader {
public:
    // Opens for reading only and reads the whole file; anything but a regular
    // file (a directory, a FIFO, a device) or an unreadable file fails here
    // (5), a missing one with 2.
    int Open(const std::string& name);
    // Reads the next line into line (without its line end).
    int ReadLine(std::string& line);
    // No character left, or the next one is Ctrl-Z.
    bool AtEnd() const;
    int Close();
    // How far reading has come, in bytes of the file, for progress reports.
    std::int64_t BytesRead() const { return static_cast<std::int64_t>(position_); }
    std::int64_t Size() const { return static_cast<std::int64_t>(content_.size()); }

private:
    std::vector<std::uint8_t> content_;
    std::size_t position_ = 0;
    bool open_ = false;
};

// Writes a whole text file through a temporary file beside it, which is put
// in place of the named file only by a successful Commit (keeping the old
// file's permissions). Without Commit, or when it fails, the old file stays
// as it was and no temporary file is left. Where the directory refuses the
// temporary file but the named file may be written, the lines are held until
// Commit rewrites that file itself; only a failure during that rewrite can
// leave it cut short.
class TextWriter {
public:
    TextWriter() = default;
    ~TextWriter();
    TextWriter(const TextWriter&) = delete;
    TextWriter& operator=(const TextWriter&) = delete;

    int Create(const std::string& name);
    int WriteLine(const std::string& line);
    // Flushes, closes and renames into place.
    int Commit();
    // Drops the temporary file.
    void Abandon();

private:
    int CommitInPlace();

    std::string target_;
    std::string temporary_;
    int descriptor_ = -1;
    std::string pending_;   // lines not yet written to the temporary file
    bool inPlace_ = false;  // no temporary file: Commit rewrites the target itself
    int failure_ = 0;       // the first error; once set, Commit refuses
};

}  // namespace platform
