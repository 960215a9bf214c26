// Reading a question text file into the open question bank, over its
// questions or after them. No screen here: the import screen, the command
// line and the demo-data tool share it.
#pragma once

#include <cstdint>

#include "data/question_text.h"
#include "platform/text_file.h"

namespace data {

enum class ImportMode { Overwrite, Append };

struct ImportResult {
    int error = 0;             // the first failure's error number, 0 when all went well
    std::int32_t stored = 0;   // questions written to the bank
};

// Where the first imported question goes: question 1 when overwriting,
// after the last question when appending.
std::int32_t FirstImportPosition(ImportMode mode);

// Reads every block of the open file into QuestionBank through
// QuestionBuffer, the first at record position (at least 1), and cuts the
// bank after the last block stored. Stops at the first read or write
// failure; the block being handled then is not kept. Progress is reported
// in bytes of the file after each block.
ImportResult ReadQuestionsIntoBank(platform::TextReader& file, std::int32_t position,
                                   const ProgressReport& progress = {});

}  // namespace data
