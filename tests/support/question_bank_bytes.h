// Question bank files as tests lay them down: the blank placeholder record,
// then the given questions as records 1, 2, ...; and banks that a kill left
// in the middle of a swap of the shuffle or of an import.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/data_files.h"
#include "data/question_import.h"
#include "data/question_record.h"
#include "data/question_shuffle.h"
#include "platform/dos_error.h"
#include "platform/text_file.h"
#include "support/child_process.h"

namespace testing_support {

inline std::string QuestionBankBytes(const std::vector<data::QuestionRecord>& questions) {
    data::QuestionRecord placeholder;
    data::BlankQuestion(placeholder);
    std::string bytes;
    const auto append = [&bytes](const data::QuestionRecord& record) {
        const data::QuestionBytes encoded = data::EncodeQuestion(record);
        bytes.append(encoded.begin(), encoded.end());
    };
    append(placeholder);
    for (const data::QuestionRecord& question : questions) append(question);
    return bytes;
}

// QUESTION.DAT (in the working directory) as a kill between the two writes
// of swapping questions a and b leaves it: a holds b's question, b still its
// own, and the journal beside the bank names the swap.
inline void CutAShuffleShort(std::int32_t a, std::int32_t b) {
    ASSERT_EQ(data::QuestionBank.Open("QUESTION.DAT"), platform::DosOk);
    {
        data::QuestionShuffle shuffle;
        ASSERT_EQ(shuffle.Start(), platform::DosOk);
        // read a, read b, the journal entry, write a; then write b and all after it fail.
        platform::InjectFileFault(5, platform::DosShortWrite, platform::FaultKind::FromThenOn);
        shuffle.Swap(a, b);
        platform::FailFileOperation(0, 0);
    }
    data::QuestionBank.Close();
}

// QUESTION.DAT (in the working directory) as a kill -9 leaves an import of
// the named text file: the process ends on the spot once the bank holds
// more than records records. False when the import ended before that.
inline bool KillAnImportPartWay(data::ImportMode mode, const std::string& textFile, std::int32_t records) {
    const int status = RunInChild([&] {
        platform::TextReader file;
        if (file.Open(textFile) != platform::DosOk || data::QuestionBank.Open("QUESTION.DAT") != platform::DosOk) {
            return 1;
        }
        data::ImportQuestionFile(file, mode, platform::TextEncoding::Auto, [records](std::int64_t, std::int64_t) {
            if (data::QuestionBank.RecordCount() > records) ::_exit(0);
        });
        return 2;
    });
    return status == 0;
}

}  // namespace testing_support
