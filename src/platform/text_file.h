// DOS text files. Reading goes line by line: a line ends at CR (an LF right
// after it belongs to that line end) or, in a file whose lines do not end in
// CR LF, at a lone LF; a Ctrl-Z ends the file;
// at most 255 characters of a line are kept and the rest of it is skipped;
// reading past the end gives empty lines. A UTF-8 byte order mark at the
// start is no part of the text. Writing puts CR LF after every line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_file.h"
#include "platform/file_replacement.h"

namespace platform {

constexpr std::size_t MaxLineLength = 255;

// Far above any text the game can use (a full bank's export is some 16 MB):
// reading a larger file (a sparse one of gigabytes of zeros, say) would take
// minutes to come to nothing.
constexpr std::int64_t LargestTextFile = std::int64_t{256} * 1024 * 1024;

// How the bytes of a text file stand for code page 437 text: as they are,
// as UTF-8, as Latin-1 or Windows-1252, or (Auto) as UTF-8 when what the
// file holds says so (Utf8Evidence, cp437.h), else as they are.
enum class TextEncoding { Auto, Cp437, Utf8, Latin1, Windows1252 };

// What a look through the whole file found, before any line is read. Line
// numbers count lines as text editors show them (a CR, an LF or a CR LF
// ends one).
struct TextSurvey {
    TextEncoding encoding = TextEncoding::Cp437;  // what the text is read as (never Auto)
    bool holdsNul = false;                        // a NUL byte: no text file at all
    bool beyondAscii = false;                     // bytes past ASCII, which the encoding decides
    // A line ends at CR alone, an LF on its own being a character, in a
    // file that ends its lines with CR LF; else at CR or LF.
    bool lineFeedIsText = false;
    std::int64_t ctrlZLine = 0;        // the line of a Ctrl-Z that more than blank lines follow; 0 when none
    std::int64_t linesAfterCtrlZ = 0;  // the lines after it, which are not read
    // Read as UTF-8: the bytes that are not, taken as Windows-1252, and the lines they are on.
    std::int64_t strayBytes = 0;
    std::int64_t strayLines = 0;
    std::vector<std::int64_t> firstStrayLines;  // the first few of those lines

    // As many stray lines as a line of a report has room to name.
    static constexpr std::size_t StrayLinesNamed = 5;
};

// The file is read a piece at a time, so a reader holds little memory
// whatever the size of the file.
class TextReader {
public:
    TextReader() = default;
    ~TextReader();
    TextReader(const TextReader&) = delete;
    TextReader& operator=(const TextReader&) = delete;

    // Opens for reading only; anything but a regular file (a directory, a
    // FIFO, a device) or an unreadable file fails here (5), a missing one
    // with 2, one larger than LargestTextFile with 8.
    int Open(const std::string& name);
    // Reads standard input to its end, whatever it is (a pipe, a file), into
    // an unnamed temporary file, so that it reads like any other file; past
    // LargestTextFile bytes it stops with 8.
    int OpenStandardInput();
    // The file starts as UTF-16 does (FF FE or FE FF), which no line of it
    // can be read as.
    bool IsUtf16() const;
    // Looks through the file and says how its text is to be turned into
    // code page 437 (see TextEncoding), before any line is read.
    const TextSurvey& Decode(TextEncoding encoding);
    const TextSurvey& Survey() const { return survey_; }
    // Reads the next line into line (without its line end). A failed read of
    // the file gives its error number.
    int ReadLine(std::string& line);
    // No character left, or the next one is Ctrl-Z.
    bool AtEnd();
    // Back to the first line, for a second pass over a file looked at first.
    void Rewind();
    // Characters of the lines read so far that code page 437 cannot show
    // and that were read as "?".
    std::int64_t Unmappable() const { return unmappable_; }
    int Close();
    // How far reading has come, in bytes of the file, for progress reports.
    std::int64_t BytesRead() const;
    std::int64_t Size() const { return fileSize_ - start_; }
    // The file that was read, to tell it from the files being written.
    const FileIdentity& Identity() const { return identity_; }

private:
    int Begin(int descriptor);
    // The next piece of the file into text_; nothing there means the end.
    int Fill();
    void Release();
    std::string InCodePage437(std::string_view bytes);

    int descriptor_ = -1;
    std::int64_t fileSize_ = 0;
    std::int64_t start_ = 0;    // the first byte of text, after a byte order mark
    std::int64_t taken_ = 0;    // bytes of the file read so far, from start_
    bool utf16_ = false;
    bool decoded_ = false;      // survey_ holds what Decode found
    TextEncoding asked_ = TextEncoding::Cp437;
    TextSurvey survey_;
    bool ended_ = false;        // the end of the file, or its Ctrl-Z, has been read
    std::string piece_;         // the bytes of the last read
    std::string text_;          // bytes not yet read as lines
    std::size_t position_ = 0;  // in text_
    std::string bytes_;         // the bytes of the line being read
    int failure_ = 0;           // a read that failed, for the next ReadLine to report
    std::int64_t unmappable_ = 0;
    FileIdentity identity_;
};

// Writes a whole text file line by line, putting CR LF after every line,
// through a FileReplacement (file_replacement.h): the named file is replaced
// only by a successful Commit; without it, or when it fails, the old file
// stays as it was and no temporary file is left.
class TextWriter {
public:
    // A new file is made by the rule.
    int Create(const std::string& name, const NewFileRule& rule = {}) { return file_.Begin(name, rule); }
    int WriteLine(std::string_view line);
    int Complete() { return file_.Complete(); }
    int Commit() { return file_.Commit(); }
    void Abandon() { file_.Abandon(); }
    // See FileReplacement::Replacing and BackUpOldFile.
    bool Replacing() const { return file_.Replacing(); }
    int BackUpOldFile() { return file_.BackUpOldFile(); }
    // See FileReplacement::LeftDamaged.
    bool LeftDamaged() const { return file_.LeftDamaged(); }

private:
    FileReplacement file_;
    std::string line_;
};

}  // namespace platform
