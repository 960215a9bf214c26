#include "questions/export.h"

#include <cstdint>
#include <string>
#include <vector>

#include "console/field_editor.h"
#include "console/frame.h"
#include "console/message_boxes.h"
#include "console/progress_box.h"
#include "console/region_stack.h"
#include "console/screen.h"
#include "console/text.h"
#include "console/toolkit.h"
#include "data/data_files.h"
#include "data/question_export.h"
#include "platform/dos_error.h"
#include "platform/dos_file.h"
#include "questions/question_state.h"

namespace questions {

namespace {

constexpr int ErrorBoxRow = 7;
constexpr int ProgressRow = 10;
constexpr int CreateErrorRow = 10;

void WriteTextFile() {
    // The bank read would be one that nobody reads any more.
    if (data::QuestionBank.IsReplaced()) {
        console::ReplacedFileBox("QUESTION.DAT", "File NOT written.");
        return;
    }
    data::QuestionFileExport file;
    if (const int error = file.Create(platform::TypedFileName(TextFileName))) {
        console::ErrorBox(CreateErrorRow, "Error #" + console::NumberText(error) + " opening file!",
                          "File NOT written");
        return;
    }
    console::ShowPrompt(" ", console::BarColors.Fore, console::BarColors.Back);
    console::ProgressOpen(ProgressRow, "Working " + TextFileName + ".  Please Wait...");
    const int error = file.WriteBank(platform::TextEncoding::Cp437, [](std::int64_t done, std::int64_t total) {
        console::ProgressStep(ProgressRow, static_cast<std::int32_t>(done), static_cast<std::int32_t>(total));
    });
    if (error != platform::DosOk) {
        console::ErrorBox(ErrorBoxRow,
                          "Error #" + console::NumberText(error) + " occured creating " + TextFileName + "!",
                          file.Replacing() ? "Operation Failed.  Old file kept." : "Operation Failed.");
    } else if (const std::vector<std::string> report = data::ExportReport(file.Findings()); !report.empty()) {
        console::MessageBox(ErrorBoxRow, report);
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

    // Emptying the field is the way to give up: without a name no file is created.
    if (!TextFileName.empty()) WriteTextFile();
    console::PopRegion(1, 3, 80, 6);
}

}  // namespace questions
