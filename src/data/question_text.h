// The question text file's blocks: ten lines per question (two question
// lines, four answers, the right answer, the two counts, an empty
// separator). Writing and reading one block; the bank-wide export and import
// are built on these.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "data/question_record.h"
#include "platform/text_file.h"

namespace data {

// Where written lines go (a text file, standard output): writes one line and
// gives the error number of that write.
using LineSink = std::function<int(std::string_view line)>;

// How far a long job has come: done out of total steps. Callers show it as
// they like; an empty one is not called.
using ProgressReport = std::function<void(std::int64_t done, std::int64_t total)>;

// The sink for lines of code page 437 text written in encoding (Auto writes
// code page 437).
LineSink EncodedSink(LineSink sink, platform::TextEncoding encoding);

// Writes the ten lines of record's block; the first failed write's error, or 0.
int WriteQuestionBlock(const LineSink& sink, const QuestionRecord& record);

// What reading a block found besides its fields.
struct BlockReading {
    int error = 0;         // the first read error, or 0
    int cutLines = 0;      // text lines longer than their field, cut to it
    bool blank = true;     // nothing but empty (or blank) lines: no question
    bool whole = true;     // all its lines were in the file
};

// Reads lines 2 to 9 of a block whose first line has been read already into
// record; the separator is left to the caller. A file that ends early reads
// as empty lines.
BlockReading ReadRestOfBlock(platform::TextReader& file, const std::string& firstLine, QuestionRecord& record);

}  // namespace data
