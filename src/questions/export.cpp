#include "questions/export.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "console/field_editor.h"
#include "console/frame.h"
#include "console/message_boxes.h"
#include "console/progress_box.h"
#include "console/region_stack.h"
#include "console/screen.h"
#include "console/text.h"
#include "console/toolkit.h"
#include "data/data_files.h"
#include "platform/dos_error.h"
#include "platform/dos_file.h"
#include "platform/text_file.h"
#include "questions/question_state.h"
#include "questions/question_text.h"

namespace questions {

namespace {

constexpr int ErrorBoxRow = 7;
constexpr int ProgressRow = 10;
constexpr int CreateErrorRow = 10;

bool FileExists(const std::string& name) {
    std::error_code ignored;
    return std::filesystem::exists(platform::ResolveDosName(name), ignored);
}

// Writes every question into the file; the first error number, or 0.
int WriteAllQuestions(platform::TextWriter& file) {
    const std::int32_t count = data::QuestionCount();
    int error = platform::DosOk;
    for (std::int32_t n = 1; n <= count && error == platform::DosOk; ++n) {
        error = data::ReadQuestion(n, data::QuestionBuffer);
        if (error == platform::DosOk) error = WriteQuestionBlock(file, data::QuestionBuffer);
        console::ProgressStep(ProgressRow, n, count);
    }
    return error;
}

void WriteTextFile() {
    // The file is written beside the old one and put in its place only when
    // complete, so a failed export never costs the old file.
    const bool replacing = FileExists(TextFileName);
    platform::TextWriter file;
    // Writing the text over an open data file would throw the bank or the
    // players away; the file counts as one that may not be written.
    const int createError = data::IsDataFile(TextFileName) ? platform::DosAccessDenied : file.Create(TextFileName);
    if (createError != platform::DosOk) {
        console::ErrorBox(CreateErrorRow, "Error #" + console::NumberText(createError) + " opening file!",
                          "File NOT written");
        return;
    }
    console::ShowPrompt(" ", console::BarColors.Fore, console::BarColors.Back);
    console::ProgressOpen(ProgressRow, "Working " + TextFileName + ".  Please Wait...");
    int error = WriteAllQuestions(file);
    if (error == platform::DosOk) {
        error = file.Commit();
    } else {
        file.Abandon();
    }
    if (error != platform::DosOk) {
        console::ErrorBox(ErrorBoxRow,
                          "Error #" + console::NumberText(error) + " occured creating " + TextFileName + "!",
                          replacing ? "Operation Failed.  Old file kept." : "Operation Failed.");
    }
    console::ProgressClose(ProgressRow);
}

}  // namespace

void ExportQuestions() {
    using console::NormalColors;
    console::PushRegion(1, 3, 80, 6);
    console::DrawFrame(1, 3, 79, 5, NormalColors.Fore, NormalColors.Back);
    console::DrawFrameTitle(3, 3, " Write Question File ");
    console::SetColors(NormalColors);
    console::GotoXY(3, 4);
    console::Write("Enter name of text file: ");
    console::EditText(TextFileName, 51);

    if (!TextFileName.empty()) WriteTextFile();
    console::PopRegion(1, 3, 80, 6);
}

}  // namespace questions
