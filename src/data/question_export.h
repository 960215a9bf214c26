// Writing the whole question bank as a question text file. No screen here:
// the export screen and the command line share it, so the two write the same
// bytes.
#pragma once

#include <string>

#include "data/question_text.h"
#include "platform/text_file.h"

namespace data {

// Writes every question of QuestionBank, read through QuestionBuffer, as its
// block. Stops after the first failed read or write and returns its error
// number (0 when all went well). Progress is reported in questions.
int WriteAllQuestions(const LineSink& sink, const ProgressReport& progress = {});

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

private:
    platform::TextWriter file_;
    bool replacing_ = false;
};

}  // namespace data
