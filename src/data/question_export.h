// Writing the whole question bank as a question text file. No screen here:
// the export screen and the command line share it, so the two write the same
// bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/question_text.h"
#include "platform/text_file.h"

namespace data {

// What the export finds in the bank that the file will not give back as it
// stands. The questions whose texts hold codes that the file cannot carry:
// in code page 437 a CR or an LF (it ends a line), a Ctrl-Z (it ends the
// file) or an Esc (it drives the terminal showing the file); in either
// encoding a NUL (a file with one is no text file). UTF-8 writes the others
// as their glyphs, which read back as the same codes. And a code page 437
// file whose bytes happen to say UTF-8 to an import that looks (see
// Utf8Evidence, cp437.h), which only reading it as code page 437 gives back.
struct ExportFindings {
    std::int32_t unsafeQuestions = 0;        // how many hold such codes
    std::vector<std::int32_t> firstUnsafe;   // the numbers of the first of them
    bool looksLikeUtf8 = false;
};

bool HoldsUnsafeCodes(const QuestionRecord& record, platform::TextEncoding encoding);

// What the user is told of them: the lines, empty when there is nothing to tell.
std::vector<std::string> ExportReport(const ExportFindings& findings);

// Writes every question of QuestionBank, read through QuestionBuffer, as its
// block, noting in findings (when given) what the file in encoding will not
// give back. Stops after the first failed read or write and returns its
// error number (0 when all went well). Progress is reported in questions.
int WriteAllQuestions(const LineSink& sink, const ProgressReport& progress = {}, ExportFindings* findings = nullptr,
                      platform::TextEncoding encoding = platform::TextEncoding::Cp437);

// The export into a named file: written beside the old one and put in its
// place only when complete, so a failed export never costs the old file. An
// old file it replaces is kept as its backup (name~, backup_file.h), made
// once the new file is complete; a backup that cannot be made stops the
// export with the old file in place.
class QuestionFileExport {
public:
    // Creates the file; an open data file is refused as one that may not be
    // written (5), since writing text over it would throw the bank or the
    // players away. The error number, or 0.
    int Create(const std::string& name);
    // A file of that name was there before Create.
    bool Replacing() const { return replacing_; }
    // Writes the bank, keeps the old file in its backup and puts the new
    // file in place; on failure the old file is kept. The first error
    // number, or 0.
    int WriteBank(platform::TextEncoding encoding, const ProgressReport& progress = {});
    // What was written that the file will not give back as it was.
    const ExportFindings& Findings() const { return findings_; }

private:
    platform::TextWriter file_;
    bool replacing_ = false;
    ExportFindings findings_;
};

}  // namespace data
