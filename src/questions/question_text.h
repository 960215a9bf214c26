// The question text file: ten lines per question (two question lines, four
// answers, the right answer, the two counts, an empty separator), written
// with CR LF, and its reading into the open question bank. No screen here:
// the import screen and the demo-data tool share it.
#pragma once

#include <cstdint>

#include "data/question_record.h"
#include "platform/text_file.h"

namespace questions {

// Writes the ten lines of record's block; the first failed write's error, or 0.
int WriteQuestionBlock(platform::TextWriter& file, const data::QuestionRecord& record);

// Reads every block of the open file into QuestionBank through
// QuestionBuffer, the first at record position (at least 1), and cuts the
// bank after the last block stored. Stops at the first read or write
// failure and returns its error number (0 when all went well).
int ReadQuestionsIntoBank(platform::TextReader& file, std::int32_t position);

}  // namespace questions
