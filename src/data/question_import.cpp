#include "data/question_import.h"

#include <algorithm>
#include <string>

#include "data/data_files.h"
#include "platform/dos_error.h"

namespace data {

std::int32_t FirstImportPosition(ImportMode mode) {
    return mode == ImportMode::Overwrite ? 1 : QuestionBank.RecordCount();
}

ImportResult ReadQuestionsIntoBank(platform::TextReader& file, std::int32_t position,
                                   const ProgressReport& progress) {
    ImportResult result;
    // Without its placeholder nothing is written and the bank keeps what it held.
    QuestionRecord placeholder;
    BlankQuestion(placeholder);
    result.error = EnsurePlaceholder(QuestionBank, EncodeQuestion(placeholder));
    if (result.error != platform::DosOk) return result;
    position = std::max(position, 1);

    BlankQuestion(QuestionBuffer);
    std::string firstLine;
    int error = file.ReadLine(firstLine);
    while (error == platform::DosOk && !file.AtEnd()) {
        // A block that could not be read or written whole is not kept: the
        // cut below starts at it.
        error = ReadRestOfBlock(file, firstLine, QuestionBuffer);
        if (error != platform::DosOk) break;
        QuestionBuffer.QuestionNumber = static_cast<std::uint16_t>(position);
        error = WriteQuestion(position, QuestionBuffer);
        if (error != platform::DosOk) break;
        ++position;
        ++result.stored;
        if (progress) progress(file.BytesRead(), file.Size());

        std::string separator;
        error = file.ReadLine(separator);
        BlankQuestion(QuestionBuffer);
        if (error == platform::DosOk) error = file.ReadLine(firstLine);
    }
    BlankQuestion(QuestionBuffer);

    const int cut = QuestionBank.Truncate(position);
    result.error = error != platform::DosOk ? error : cut;
    return result;
}

}  // namespace data
